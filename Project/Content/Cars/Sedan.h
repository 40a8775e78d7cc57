#pragma once
#include "Content/Cars/CarSpec.h"

namespace Vordane {

// A 1,420 kg three-box family saloon: long, calm and planted.
CarSpec SedanSpec();

} // namespace Vordane
