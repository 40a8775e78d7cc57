#pragma once
#include "Content/Cars/CarShape.h"

namespace Vordane {

// A pickup: short cab, open load bed, tall.
CarShape PickupShape();

} // namespace Vordane
