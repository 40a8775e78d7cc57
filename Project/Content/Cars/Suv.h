#pragma once
#include "Content/Cars/CarShape.h"

namespace Vordane {

// An SUV: tall body, roof rails, bull bar and a spare wheel on the tailgate.
CarShape SuvShape();

} // namespace Vordane
