#pragma once
#include "Content/Cars/CarSpec.h"

namespace Vordane {

// A 1,400 kg mid-engined sports car: low, wide, winged and the quickest of the roster.
CarSpec SportsCarSpec();

} // namespace Vordane
