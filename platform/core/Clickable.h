#pragma once
// Implemented by controls that can be clicked by name from a headless input script.
namespace Platform {

class Clickable {
public:
    virtual ~Clickable() = default;
    virtual bool IsClickable() const = 0; // active and interactable
    virtual void Click() = 0;
};

} // namespace Platform
