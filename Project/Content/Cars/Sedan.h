#pragma once
#include "Content/Cars/CarShape.h"

namespace Vordane {

// A three-box family saloon: long and low-roofed.
CarShape SedanShape();

} // namespace Vordane
