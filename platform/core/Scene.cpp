/*
 * Creates a scene's objects, holds them back until they may run, and frees the dead ones.
 * CreateObject makes an object live at once only in an activated scene outside a build; otherwise
 * it waits in pending_ until the outermost EndBuild hands the batch to the runtime. Dead objects
 * stay in objects_ until Sweep.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace Platform {

Scene::Scene(Runtime& runtime, std::string name, bool persistent, bool activated)
    : runtime_(&runtime), name_(std::move(name)), persistent_(persistent), activated_(activated) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    // A new child belongs to its parent's scene, whichever scene was asked.
    if (parent && &parent->GetGameObject().GetScene() != this)
        return parent->GetGameObject().GetScene().CreateObject(std::move(name), parent);
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject& object = *objects_.back();
    if (parent) object.GetTransform().SetParent(parent, false);
    if (activated_ && buildDepth_ == 0) {
        object.live_ = true;
        runtime_->RefreshActive(object);
    } else {
        pending_.push_back(&object);
    }
    return object;
}

void Scene::EndBuild() {
    if (buildDepth_ > 0) --buildDepth_;
    if (buildDepth_ == 0 && activated_ && !pending_.empty()) MakeAlive(pending_);
}

void Scene::MakeAlive(std::vector<GameObject*>& objects) {
    std::vector<GameObject*> batch;
    // Swapping first empties the member list, so objects queued while the runtime works go to a
    // later batch.
    batch.swap(objects);
    runtime_->MakeAlive(batch);
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_)
        if (!object->dead_ && !object->GetTransform().Parent()) roots.push_back(object.get());
    return roots;
}

void Scene::Sweep() {
    if (!hasDead_) return;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
    hasDead_ = false;
}

} // namespace Platform
