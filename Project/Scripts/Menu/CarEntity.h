#pragma once
// A roster entry as garage events pass it: the car's data and whether it is bought. Listeners learn
// whether a car is bought from which event they receive; IsUnlocked is the roster's own record.
#include "Scripts/CarData.h"

namespace Vordane {

class CarEntity {
public:
    explicit CarEntity(CarData data) : data_(std::move(data)) {}

    const CarData& Data() const { return data_; }
    bool IsUnlocked() const { return isUnlocked_; }
    void UnlockCar() { isUnlocked_ = true; }
    void SetCarLocked(bool isLocked) { isUnlocked_ = !isLocked; }

private:
    CarData data_;
    bool isUnlocked_ = false;
};

} // namespace Vordane
