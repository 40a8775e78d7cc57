#pragma once
#include "Content/Cars/CarShape.h"

namespace Vordane {

// A mid-engined sports car: low, wide and winged.
CarShape SportsCarShape();

} // namespace Vordane
