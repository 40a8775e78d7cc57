#pragma once
#include "Content/Cars/CarSpec.h"

namespace Vordane {

// A 1,950 kg pickup: short cab, open load bed, tall and slow off the line.
CarSpec PickupSpec();

} // namespace Vordane
