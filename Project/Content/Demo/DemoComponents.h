#pragma once
#include <string>

#include "platform/core/Clickable.h"
#include "platform/core/Component.h"
#include "platform/core/TextSource.h"
#include "platform/core/WiredEvent.h"

namespace Vordane::Demo {

class Label : public Platform::Component, public Platform::TextSource {
public:
    std::string_view Text() const override { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

class Button : public Platform::Component, public Platform::Clickable {
public:
    bool interactable = true;
    Platform::WiredEvent<> onClick;

    bool IsClickable() const override { return interactable && IsActiveAndEnabled(); }
    void Click() override { onClick.Invoke(); }
};

// Counts clicks and keeps the count in the settings store.
class ClickCounter : public Platform::Component {
public:
    Platform::Ref<Label> label;

    void Start() override;
    void Increment();

private:
    void Show();
    int count_ = 0;
};

// Drives forward and back with "Vertical", turns with "Horizontal"; Space doubles the speed.
class Mover : public Platform::Component {
public:
    float speed = 5.0f;       // m/s
    float turnRate = 90.0f;   // degrees/s
    Platform::Ref<Label> label;

    void Update() override;
};

// Counts game seconds with a routine.
class SecondsClock : public Platform::Component {
public:
    Platform::Ref<Label> label;

    void Start() override;

private:
    Platform::Routine Tick();
    int seconds_ = 0;
};

} // namespace Vordane::Demo
