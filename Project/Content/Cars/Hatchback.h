#pragma once
#include "Content/Cars/CarSpec.h"

namespace Vordane {

// The starter car: a 1,280 kg front-engined hatchback, light and forgiving.
CarSpec HatchbackSpec();

} // namespace Vordane
