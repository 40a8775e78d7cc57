#pragma once
#include "Content/Cars/CarShape.h"

namespace Vordane {

// A two-door coupé: a short sloping cabin, low and quick.
CarShape CoupeShape();

} // namespace Vordane
