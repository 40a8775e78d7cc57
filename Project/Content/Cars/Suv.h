#pragma once
#include "Content/Cars/CarSpec.h"

namespace Vordane {

// A 1,850 kg SUV: tall body, roof rails, bull bar and a spare wheel on the tailgate.
CarSpec SuvSpec();

} // namespace Vordane
