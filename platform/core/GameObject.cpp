/*
 * Works out whether an object counts as active and takes in new components, telling the runtime
 * after a flag change or an attachment.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace Platform {

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {}

GameObject::~GameObject() {
    // Components go before the transform they point at.
    components_.clear();
}

Runtime& GameObject::GetRuntime() const { return scene_->GetRuntime(); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    GetRuntime().RefreshActive(*this);
}

// Looks one level up only: the parent's cached activeInHierarchy_ stands for all its ancestors, so
// a parent must be refreshed before its children.
bool GameObject::ComputeActive() const {
    if (!live_ || dead_ || !activeSelf_) return false;
    const Transform* parent = transform_.Parent();
    return !parent || parent->GetGameObject().activeInHierarchy_;
}

void GameObject::OnParentChanged() {
    if (live_) GetRuntime().RefreshActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t phases, int executionOrder) {
    component->gameObject_ = this;
    component->phases_ = phases;
    component->executionOrder_ = executionOrder;
    // PhaseList sorts equal execution orders by this number, so it is set before the runtime hears
    // of the component.
    component->sequence_ = ++GetRuntime().componentSequence_;
    components_.push_back(std::move(component));
    GetRuntime().OnComponentAttached(*components_.back());
}

} // namespace Platform
