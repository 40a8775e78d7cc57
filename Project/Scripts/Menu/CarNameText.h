#pragma once
// The shown car's name on the label beside it, from the roster entry the garage announces.
#include "Scripts/Menu/CarEntity.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Label.h"

namespace Vordane::Menu {

class CarNameText : public Platform::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Show(const CarEntity& car);

    Platform::Ref<Platform::Ui::Label> _label;
    Platform::Connection _locked, _unlocked;
};

} // namespace Vordane::Menu
