#pragma once
// One car ready to build: its model's shape with the roster's tuning, name and price. The model
// builder (CarModel.h) turns a CarSpec into a car for a use, with the layout every car model shares.
#include <string>

#include "Content/Cars/CarShape.h"
#include "Scripts/Data/CarTuning.h"

namespace Vordane {

struct CarSpec : CarShape, CarTuning {
    std::string name = "Car";
    int price = 0; // dollars
};

} // namespace Vordane
