/*
 * Ties a transform, a set of owned components and the activation flags into one object, and
 * searches components on it, below it or above it. Searches walk the transform links and test
 * types with dynamic_cast, so a base class or interface also matches. Downward searches also
 * depend on the cached hierarchy flag, which starts false, so by default they find nothing until
 * the object has become active.
 */
#pragma once
// A scene object: a name, a tag, an activation flag, a transform and its components. Created by a
// Scene (or Runtime::CreateObject), destroyed through Runtime::Destroy at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Platform {

class Scene;
class Runtime;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every ancestor active, in a scene that has been activated.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }
    Runtime& GetRuntime() const;
    bool IsDestroyQueued() const { return destroyQueued_; }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        // Attach sets gameObject_ only after T's constructor has run, so that constructor must not
        // use anything that reads it, such as GetComponent.
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component), PhasesOf<T>(), ExecutionOrderOf<T>());
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        // Components are tried in the order they were attached; with several matches the earliest
        // wins.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        // Appends to out without clearing it, which lets GetComponentsInChildren pass one vector
        // down the whole tree.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then its descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole subtree. Only the object's flag is
        // tested here, not any state of the component found.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (size_t i = 0; i < transform_.ChildCount(); ++i)
            if (T* t = transform_.GetChild(i)->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (size_t i = 0; i < transform_.ChildCount(); ++i)
            transform_.GetChild(i)->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object itself and ignores activation, so a match on an inactive ancestor
        // is returned too.
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    size_t ComponentCount() const { return components_.size(); }
    // The index is not checked and must be below ComponentCount().
    Component& ComponentAt(size_t index) const { return *components_[index]; }

private:
    friend class Scene;
    friend class Runtime;
    friend class Transform;

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component, uint8_t phases, int executionOrder);
    void OnParentChanged();
    bool ComputeActive() const;

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_;
    int layer_ = 0;
    // The object's own switch, kept apart from the result below: under an inactive parent this can
    // be true while activeInHierarchy_ is false.
    bool activeSelf_ = true;
    // Cached activation result; children read it in ComputeActive instead of walking up to the
    // root.
    bool activeInHierarchy_ = false;
    bool live_ = false;          // its scene has been activated and it is not being built
    bool destroyQueued_ = false;
    bool dead_ = false;          // destroyed; removed from its scene at the next sweep
};

// These bodies need the complete GameObject, so they follow the class, and code that calls them
// must include this header. They go through gameObject_, so the component must already be
// attached.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

} // namespace Platform
