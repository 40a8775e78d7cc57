#pragma once
#include "Content/Cars/CarSpec.h"

namespace Vordane {

// The starter car: a small front-engined hatchback, light and forgiving.
CarShape HatchbackShape();
// The hatchback as the roster tunes and prices it (what the test track drives).
CarSpec HatchbackSpec();

} // namespace Vordane
