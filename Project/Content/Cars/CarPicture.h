#pragma once
// A small picture of a car model for its tile in the garage: the car seen from its front left, drawn
// once on the CPU (a tiny depth-buffered rasteriser over the same meshes the car is built from), so
// it costs the renderer no pass and no frame later. The pixels are kept for the process by the car's
// name and size.
#include <vector>

#include "Content/Cars/CarSpec.h"
#include "platform/math/Color.h"

namespace Vordane {

// Top row first; the background is transparent.
const std::vector<Platform::Color32>& CarPicturePixels(const CarSpec& spec, int width, int height);

} // namespace Vordane
