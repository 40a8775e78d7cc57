#pragma once
// A car tile's picture: the car drawn small above its name (CarPicture.h).
#include "Content/Cars/CarSpec.h"

namespace Platform {
class GameObject;
}

namespace Vordane {

void AddCarTilePicture(Platform::GameObject& tile, const CarSpec& spec);

} // namespace Vordane
