#include "Content/Cars/Hatchback.h"

#include "Content/Cars/CarModels.h"

namespace Vordane {

CarShape HatchbackShape() {
    return {}; // the shape's defaults are the hatchback's
}

CarSpec HatchbackSpec() { return RosterCarSpec("hatchback"); }

} // namespace Vordane
