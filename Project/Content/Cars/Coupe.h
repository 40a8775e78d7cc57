#pragma once
#include "Content/Cars/CarSpec.h"

namespace Vordane {

// A 1,350 kg two-door coupé: a short sloping cabin, low and quick.
CarSpec CoupeSpec();

} // namespace Vordane
