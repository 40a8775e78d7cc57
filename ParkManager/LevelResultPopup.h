#pragma once
// What the judge opens when a level ends: told whether the car finished in time.
#include "platform/core/Component.h"

class LevelResultPopup : public Platform::Component {
public:
    virtual void Init(bool success) = 0;

protected:
    LevelResultPopup() = default;
};
