#pragma once
// A scene owns its objects. Objects created while the scene is being built (by its builder or a
// template) come alive together when the build ends, so every creation step of the build runs before
// any start step and a builder can set fields on components before they see OnCreate.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace Platform {

class Runtime;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;
// A template builds an object tree in the given scene and returns its root.
using Template = std::function<GameObject&(Scene&)>;

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name_; }
    Runtime& GetRuntime() const { return *runtime_; }
    // False while an asynchronous load holds it back; its objects are not alive yet.
    bool IsActivated() const { return activated_; }
    bool IsPersistent() const { return persistent_; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject& CreateObject(std::string name, GameObject& parent) {
        return CreateObject(std::move(name), &parent.GetTransform());
    }

    // Every object in creation order (including ones queued for destruction this frame).
    size_t ObjectCount() const { return objects_.size(); }
    GameObject& ObjectAt(size_t index) const { return *objects_[index]; }
    std::vector<GameObject*> RootObjects() const;

    // Objects built inside a Build call come alive when the outermost one returns.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

private:
    friend class Runtime;
    Scene(Runtime& runtime, std::string name, bool persistent, bool activated);
    void MakeAlive(std::vector<GameObject*>& objects);
    void Sweep();

    Runtime* runtime_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> pending_;
    int buildDepth_ = 0;
    bool persistent_;
    bool activated_;
    bool hasDead_ = false;
};

} // namespace Platform
