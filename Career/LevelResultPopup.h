#pragma once
// What the judge opens when a level ends by its finish, given the level's result.
#include "Career/LevelResult.h"
#include "platform/core/Component.h"

class LevelResultPopup : public Platform::Component {
public:
    virtual void Init(const LevelResult& result) = 0;

protected:
    LevelResultPopup() = default;
};
