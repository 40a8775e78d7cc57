#include "Content/Cars/Hatchback.h"

namespace Vordane {

CarSpec HatchbackSpec() {
    CarSpec spec; // the defaults are the hatchback's
    spec.name = "Hatchback";
    return spec;
}

} // namespace Vordane
