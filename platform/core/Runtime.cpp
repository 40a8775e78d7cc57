/*
 * Drives one engine instance: RunFrame advances time, runs posted tasks, carries out scene
 * requests, then calls hooks, components and routines in a fixed order. Components come alive
 * through ActivateComponent, which enters them in the phase lists and queues their first Start for
 * FlushStarts. Destroy and the load calls only record requests; FlushDestroyed and
 * ProcessSceneRequests carry them out at set points of the frame, so a callback can ask for the
 * end of its own object and still return normally. Post takes a lock for its queue; the rest runs
 * unlocked on the main thread.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace Platform {
namespace {
// Live runtimes, oldest first; the current one is the newest. Runtimes are made and ended on the
// main thread, in any order.
std::vector<Runtime*>& LiveRuntimes() {
    // A function-local static is built on first use, so a runtime created during static
    // initialization still finds the list ready.
    static std::vector<Runtime*> live;
    return live;
}
// Limits a flush whose OnDestroy callbacks keep queuing more; what is left after 16 rounds stays
// queued for the next flush.
constexpr int MaxDestroyRounds = 16;
} // namespace

Runtime::Runtime(const Clock& clock, const WallClock* wallClock) : clock_(&clock), wallClock_(wallClock) {
    if (!wallClock_) {
        systemWallClock_ = std::make_unique<SystemWallClock>();
        wallClock_ = systemWallClock_.get();
    }
    // Both start from one reading, so real time counts from construction and the first frame's
    // delta covers only the time since then.
    startSeconds_ = lastSeconds_ = clock_->NowSeconds();
    persistent_.reset(new Scene(*this, "DontDestroyOnLoad", true, true));
    LiveRuntimes().push_back(this);
}

// The runtime leaves the live list last, so Current() can still return it while OnDestroy
// callbacks and state destructors run.
Runtime::~Runtime() {
    Shutdown();
    // Newest first: later state may refer to earlier.
    while (!states_.empty()) states_.pop_back();
    std::erase(LiveRuntimes(), this);
}

size_t Runtime::LiveCount() { return LiveRuntimes().size(); }

Runtime* Runtime::Current() {
    const auto& live = LiveRuntimes();
    return live.empty() ? nullptr : live.back();
}

// --- services ---------------------------------------------------------------------------------

void Runtime::SetServicePointer(const void* key, void* service) {
    // One entry per key: installing a service again replaces the pointer. The runtime does not own
    // it, and a stored null reads the same as no service.
    for (auto& entry : services_)
        if (entry.first == key) {
            entry.second = service;
            return;
        }
    services_.emplace_back(key, service);
}

void* Runtime::GetServicePointer(const void* key) const {
    for (const auto& entry : services_)
        if (entry.first == key) return entry.second;
    return nullptr;
}

void* Runtime::GetStatePointer(const void* key) const {
    for (const auto& entry : states_)
        if (entry.key == key) return entry.state.get();
    return nullptr;
}

// --- lifecycle --------------------------------------------------------------------------------

void Runtime::OnComponentAttached(Component& component) {
    // On an inactive object nothing happens yet, not even OnCreate; RefreshActive makes up for it
    // when the object becomes active.
    if (component.gameObject_->ActiveInHierarchy()) ActivateComponent(component);
}

// OnCreate runs once, at the first activation and even for a disabled component. The rest repeats
// each time the component goes live again, except Start, which FlushStarts calls a single time.
void Runtime::ActivateComponent(Component& c) {
    GameObject& owner = *c.gameObject_;
    if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
        // OnCreate may have deactivated its own object; going on would enable a component that
        // should be asleep.
        if (!owner.ActiveInHierarchy()) return;
    }
    if (!c.enabled_ || c.live_) return;
    // Set before OnEnable, so a nested activation from that callback returns early and does not
    // enter the component in the lists twice.
    c.live_ = true;
    if (c.phases_ & PhaseFixedUpdate) fixedUpdates_.Add(c);
    if (c.phases_ & PhaseUpdate) updates_.Add(c);
    if (c.phases_ & PhaseLateUpdate) lateUpdates_.Add(c);
    // A component switched off and on again before the flush is already queued, and the flag keeps
    // it from being added a second time.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.emplace_back(&c);
    }
    c.OnEnable();
}

void Runtime::DeactivateComponent(Component& c) {
    // Lets OnDisable run only for a component that went live, so repeated calls and never enabled
    // components pass through without effect.
    if (!c.live_) return;
    c.live_ = false;
    fixedUpdates_.Remove(c);
    updates_.Remove(c);
    lateUpdates_.Remove(c);
    c.OnDisable();
}

// Works down the tree and stops at an object whose state does not change. The new state is stored
// before any callback, so callbacks that ask see it already.
void Runtime::RefreshActive(GameObject& object) {
    const bool active = object.ComputeActive();
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (active) {
            ActivateComponent(c);
            if (!object.activeInHierarchy_) return; // a callback deactivated it again
        } else {
            // DeactivateComponent leaves routines running, so they are ended here, also for
            // components that were disabled and therefore not live.
            routines_.StopAll(&c);
            DeactivateComponent(c);
        }
    }
    Transform& t = object.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) RefreshActive(t.GetChild(i)->GetGameObject());
}

void Runtime::MakeAlive(std::vector<GameObject*>& objects) {
    // Every object of the batch counts as active before any of them sees OnCreate, so creation steps
    // can find each other; then components come alive in creation order.
    for (GameObject* go : objects) go->live_ = true;
    for (GameObject* go : objects) go->activeInHierarchy_ = go->ComputeActive();
    for (GameObject* go : objects) {
        // Callbacks of earlier objects in the batch may have destroyed or deactivated this one, so
        // its state is read again here and before each component.
        if (go->dead_ || !go->activeInHierarchy_) continue;
        for (size_t i = 0; i < go->components_.size() && go->activeInHierarchy_; ++i)
            ActivateComponent(*go->components_[i]);
    }
}

void Runtime::FlushStarts() {
    // Starts may create components whose starts run in the same flush.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].Get();
        if (!c) continue;
        // Cleared even when the component is not live now, so that enabling it later can queue its
        // Start again.
        c->startQueued_ = false;
        if (!c->live_ || c->started_) continue;
        // Set before the call, so a component that turns itself off and on inside Start is not
        // queued for another one.
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

// --- objects ----------------------------------------------------------------------------------

GameObject& Runtime::CreateObject(std::string name, Transform* parent) {
    if (parent) return parent->GetGameObject().GetScene().CreateObject(std::move(name), parent);
    Scene& scene = active_ ? *active_ : *persistent_;
    return scene.CreateObject(std::move(name));
}

GameObject& Runtime::Instantiate(const Template& build, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent) {
    Scene& scene = parent ? parent->GetGameObject().GetScene() : (active_ ? *active_ : *persistent_);
    scene.BeginBuild();
    GameObject& root = build(scene);
    // The pose is written after parenting, so the parent's transform cannot shift it, and before
    // EndBuild, so OnCreate already sees the final place.
    if (parent) root.GetTransform().SetParent(parent, false);
    root.GetTransform().SetPositionAndRotation(position, rotation);
    scene.EndBuild();
    return root;
}

void Runtime::Destroy(GameObject& object, float delay) {
    if (object.dead_) return;
    if (delay > 0.0f) {
        // With game time 10 and a delay of 2.5 the entry is due at 12.5. It does not set
        // destroyQueued_, so a call without delay can still take the object earlier.
        delayedObjects_.push_back({&object, time_.TimeSinceStart() + delay});
        return;
    }
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyObjects_.emplace_back(&object);
}

void Runtime::Destroy(Component& component, float delay) {
    if (delay > 0.0f) {
        delayedComponents_.push_back({&component, time_.TimeSinceStart() + delay});
        return;
    }
    if (component.destroyQueued_) return;
    component.destroyQueued_ = true;
    destroyComponents_.emplace_back(&component);
}

// Lists parents before their children, the order in which OnDisable and OnDestroy later reach
// them.
void Runtime::CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    Transform& t = root.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) CollectTree(t.GetChild(i)->GetGameObject(), out);
}

void Runtime::DestroyObjectNow(GameObject& root) {
    std::vector<GameObject*> tree;
    // Borrows the scratch buffer to reuse its memory; a nested call would find the member empty
    // and fill a list of its own.
    tree.swap(treeScratch_);
    tree.clear();
    CollectTree(root, tree);
    // The whole tree is disabled before any OnDestroy runs, so no component is still live when
    // another one of the tree cleans up.
    for (GameObject* go : tree) {
        go->activeInHierarchy_ = false;
        for (auto& c : go->components_) {
            routines_.StopAll(c.get());
            DeactivateComponent(*c);
        }
    }
    for (GameObject* go : tree) {
        // Objects are only marked here and stay in their scene's storage; nothing is freed while
        // callbacks may still hold pointers to them.
        go->dead_ = true;
        go->scene_->hasDead_ = true;
        // Index loop: OnDestroy may add components to objects not yet visited.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            // OnDisable may have started new routines since the first loop. OnDestroy is then kept
            // to components that had OnCreate, which leaves out those of a staged scene that never
            // came alive.
            routines_.StopAll(&c);
            if (c.created_) c.OnDestroy();
        }
    }
    // Without this a surviving parent would go on listing the dead object as a child.
    root.GetTransform().DetachFromParent();
    tree.swap(treeScratch_);
}

void Runtime::DestroyComponentNow(Component& component) {
    GameObject& owner = *component.gameObject_;
    routines_.StopAll(&component);
    DeactivateComponent(component);
    if (component.created_) component.OnDestroy();
    // Catches routines started by OnDisable or OnDestroy, which would otherwise outlive their
    // owner.
    routines_.StopAll(&component);
    auto& list = owner.components_;
    // Looked up after the callbacks, because they may have added components and moved the list's
    // storage.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void Runtime::FlushDestroyed() {
    const double now = time_.TimeSinceStart();
    if (!delayedObjects_.empty()) {
        // Destroy without a delay appends to the immediate queues only, so this vector does not
        // change under the loop. Due entries are emptied here and erased together afterwards.
        for (auto& d : delayedObjects_)
            if (d.due <= now) {
                if (GameObject* go = d.object.Get()) Destroy(*go);
                d.object.Reset();
            }
        std::erase_if(delayedObjects_, [](const DelayedObject& d) { return d.object.IsNull(); });
    }
    if (!delayedComponents_.empty()) {
        for (auto& d : delayedComponents_)
            if (d.due <= now) {
                if (Component* c = d.component.Get()) Destroy(*c);
                d.component.Reset();
            }
        std::erase_if(delayedComponents_, [](const DelayedComponent& d) { return d.component.IsNull(); });
    }
    // OnDestroy may queue more; those go in further rounds of the same flush.
    for (int round = 0; round < MaxDestroyRounds; ++round) {
        if (destroyObjects_.empty() && destroyComponents_.empty()) break;
        // The loops below walk the scratch lists while callbacks append to the emptied queues,
        // which the next round picks up.
        destroyObjectsScratch_.swap(destroyObjects_);
        destroyComponentsScratch_.swap(destroyComponents_);
        // A component whose object is already dead is skipped, since DestroyObjectNow has given it
        // its OnDestroy.
        for (const Ref<Component>& ref : destroyComponentsScratch_)
            if (Component* c = ref.Get(); c && !c->gameObject_->dead_) DestroyComponentNow(*c);
        for (const Ref<GameObject>& ref : destroyObjectsScratch_)
            if (GameObject* go = ref.Get(); go && !go->dead_) DestroyObjectNow(*go);
        destroyObjectsScratch_.clear();
        destroyComponentsScratch_.clear();
    }
    // Sweeping waits until the rounds are over, so the pointers used in them stay valid
    // throughout.
    for (Scene* scene : {persistent_.get(), active_.get(), staged_.get()})
        if (scene) scene->Sweep();
}

GameObject* Runtime::Find(std::string_view name) const {
    GameObject* found = nullptr;
    // Returning false ends the walk at the first match. The active scene is visited before the
    // persistent one, so its object wins when both have the name.
    ForEachActiveObject([&](GameObject& go) {
        if (go.Name() == name) found = &go;
        return found == nullptr;
    });
    return found;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachActiveObject([&](GameObject& go) {
        if (go.CompareTag(tag)) found = &go;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Runtime::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    ForEachActiveObject([&](GameObject& go) {
        if (go.CompareTag(tag)) found.push_back(&go);
        return true;
    });
    return found;
}

// --- scenes -----------------------------------------------------------------------------------

void Runtime::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a known name swaps its builder and keeps its place in SceneNames.
    for (auto& entry : sceneBuilders_)
        if (entry.name == name) {
            entry.builder = std::move(builder);
            return;
        }
    sceneBuilders_.push_back({std::move(name), std::move(builder)});
}

bool Runtime::HasScene(std::string_view name) const {
    return std::any_of(sceneBuilders_.begin(), sceneBuilders_.end(), [&](const auto& e) { return e.name == name; });
}

std::vector<std::string> Runtime::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& e : sceneBuilders_) names.push_back(e.name);
    return names;
}

const std::string& Runtime::ActiveSceneName() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return active_ ? active_->Name() : none;
}

bool Runtime::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("no scene named \"" + std::string(name) + "\"");
        return false;
    }
    // At most one kind of request is pending: this call drops an asynchronous one, and
    // LoadSceneAsync clears the name set here. The last caller wins, and holders of the dropped
    // operation see it as cancelled.
    pendingLoad_ = std::string(name);
    if (pendingAsync_) pendingAsync_->cancelled_ = true;
    pendingAsync_.reset();
    return true;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("no scene named \"" + std::string(name) + "\"");
        return nullptr;
    }
    if (pendingAsync_) pendingAsync_->cancelled_ = true;
    pendingAsync_ = std::make_shared<AsyncOperation>(std::string(name));
    pendingLoad_.clear();
    return pendingAsync_;
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.GetTransform().Root().GetGameObject();
    Scene& from = root.GetScene();
    if (&from == persistent_.get()) return;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* go : tree) {
        auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                               [go](const auto& p) { return p.get() == go; });
        if (it == from.objects_.end()) continue;
        // Ownership moves with the pointer, so the object keeps its address and its components
        // notice nothing; the emptied slot is then erased from the old scene.
        persistent_->objects_.push_back(std::move(*it));
        from.objects_.erase(it);
        go->scene_ = persistent_.get();
    }
}

void Runtime::BuildScene(Scene& scene) {
    const auto it = std::find_if(sceneBuilders_.begin(), sceneBuilders_.end(),
                                 [&](const auto& e) { return e.name == scene.Name(); });
    SceneLoading.Raise(scene);
    scene.BeginBuild();
    if (it != sceneBuilders_.end() && it->builder) it->builder(scene);
    scene.buildDepth_ = 0; // a builder that forgot an EndBuild does not keep its scene unborn
}

void Runtime::UnloadScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    // The scene is freed last, so handlers of this event and OnDestroy callbacks can still reach
    // it.
    SceneUnloading.Raise(*scene);
    for (GameObject* root : scene->RootObjects()) DestroyObjectNow(*root);
    FlushDestroyed(); // anything their OnDestroy queued
    scene.reset();
}

void Runtime::ProcessSceneRequests() {
    if (!pendingLoad_.empty()) {
        // Taken out before unloading, because a callback may call LoadScene again; that name then
        // stays pending for the next frame and is not overwritten.
        const std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        // LoadScene has cancelled the operation this scene was built for, so nothing would
        // activate it any more.
        UnloadScene(staged_);
        UnloadScene(active_);
        active_.reset(new Scene(*this, name, false, true));
        BuildScene(*active_);
        active_->MakeAlive(active_->pending_);
        SceneActivated.Raise(*active_);
        return;
    }
    if (!pendingAsync_) return;
    AsyncOperation& op = *pendingAsync_;
    // Building and activating take separate frames: a request made in Update of frame 5 is built
    // in frame 6 and goes active in frame 7 at the earliest.
    if (!op.built_) {
        // A replaced request may have left its finished scene here.
        UnloadScene(staged_);
        staged_.reset(new Scene(*this, op.SceneName(), false, false));
        BuildScene(*staged_);
        op.built_ = true;
        op.progress_ = 0.9f;
        return; // activation, when allowed, comes in a later frame
    }
    if (!op.AllowSceneActivation()) return;
    // Moving it out empties the member first, so a callback below can request another load without
    // having it taken for this one.
    std::shared_ptr<AsyncOperation> done = std::move(pendingAsync_);
    UnloadScene(active_);
    active_ = std::move(staged_);
    active_->activated_ = true;
    active_->MakeAlive(active_->pending_);
    // The operation reads as finished before either event is raised.
    done->progress_ = 1.0f;
    done->done_ = true;
    SceneActivated.Raise(*active_);
    done->Completed.Raise();
}

// --- frame ------------------------------------------------------------------------------------

HookId Runtime::AddHook(FramePhase phase, int priority, std::function<void()> hook) {
    const HookId id = nextHookId_++;
    HookList& list = hooks_[size_t(phase)];
    Hook entry{id, priority, std::move(hook)};
    // During a pass the hook waits, but its id is valid at once, since RemoveHook searches the
    // waiting list too.
    if (list.depth > 0)
        list.waiting.push_back(std::move(entry));
    else
        InsertHook(list, std::move(entry));
    return id;
}

void Runtime::InsertHook(HookList& list, Hook hook) {
    // Finds the first hook with a higher priority, so equal ones keep their order: adding 0 to
    // -100, 0, 0, 100 puts it at index 3.
    auto at = std::upper_bound(list.hooks.begin(), list.hooks.end(), hook.priority,
                               [](int priority, const Hook& h) { return priority < h.priority; });
    list.hooks.insert(at, std::move(hook));
}

void Runtime::RemoveHook(HookId id) {
    for (HookList& list : hooks_) {
        std::erase_if(list.waiting, [id](const Hook& h) { return h.id == id; });
        for (Hook& h : list.hooks)
            if (h.id == id && !h.dead) {
                h.dead = true;
                list.hasDead = true;
            }
        // Outside a pass the marked hooks go at once; during one the outermost RunHooks erases
        // them.
        if (list.depth == 0 && list.hasDead) {
            std::erase_if(list.hooks, [](const Hook& h) { return h.dead; });
            list.hasDead = false;
        }
    }
}

void Runtime::RunHooks(FramePhase phase) {
    HookList& list = hooks_[size_t(phase)];
    ++list.depth;
    // Nothing is inserted or erased during the pass (additions wait, removals only mark), so a hook
    // may remove itself or any other without freeing a running callable or shifting the next one.
    for (size_t i = 0; i < list.hooks.size(); ++i)
        if (!list.hooks[i].dead) list.hooks[i].run();
    // A hook may start another pass of its own phase; only the outermost one tidies the list, as
    // the outer loops still index into it.
    if (--list.depth > 0) return;
    if (list.hasDead) {
        std::erase_if(list.hooks, [](const Hook& h) { return h.dead; });
        list.hasDead = false;
    }
    if (!list.waiting.empty()) {
        std::vector<Hook> waiting = std::move(list.waiting);
        list.waiting.clear();
        for (Hook& h : waiting) InsertHook(list, std::move(h));
    }
}

void Runtime::Post(std::function<void()> task) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(task));
}

// Suppose the maximum is 0.25 and the scale 0.5: after a stall of 3 seconds the unscaled delta is
// 0.25 and the game delta 0.125, while real time moves on by the full 3.
void Runtime::AdvanceTime() {
    const double now = clock_->NowSeconds();
    double unscaled = now - lastSeconds_;
    // Stored before the limits apply, so time cut off by the maximum is lost and not carried into
    // the next frame.
    lastSeconds_ = now;
    // A clock that steps back gives a frame of zero length, which keeps game time from running
    // backwards.
    if (unscaled < 0.0) unscaled = 0.0;
    if (unscaled > time_.maximumDeltaTime_) unscaled = time_.maximumDeltaTime_;
    time_.realtime_ = now - startSeconds_;
    time_.unscaledDeltaTime_ = float(unscaled);
    time_.unscaledTime_ += unscaled;
    time_.deltaTime_ = float(unscaled * time_.timeScale_);
    // Adds the rounded float that components read, so their summed deltas agree with the game
    // time.
    time_.time_ += double(time_.deltaTime_);
    ++time_.frameCount_;
}

void Runtime::RunFrame() {
    AdvanceTime();
    {
        // The lock covers only the swap. Tasks run without it and may call Post themselves; such a
        // task waits for the next frame.
        std::lock_guard lock(postMutex_);
        postedScratch_.swap(posted_);
    }
    for (auto& task : postedScratch_) task();
    postedScratch_.clear();
    ProcessSceneRequests();

    RunHooks(FramePhase::Input);

    const double fixed = time_.fixedDeltaTime_;
    time_.fixedAccumulator_ += time_.deltaTime_;
    // With steps of 0.02, an accumulator of 0.05 gives two steps and keeps 0.01. At a limit of 8,
    // 0.25 runs eight steps, and the remaining 0.09 is cut to 0.01, so a slow frame does not pile
    // up work for later ones.
    for (int step = 0; time_.fixedAccumulator_ >= fixed; ++step) {
        if (step == maxFixedSteps_) {
            time_.fixedAccumulator_ = std::fmod(time_.fixedAccumulator_, fixed); // drop what is left over
            break;
        }
        time_.fixedAccumulator_ -= fixed;
        time_.fixedTime_ += fixed;
        time_.inFixedStep_ = true;
        // Flushed in each step, so a component made in the previous step has its Start before its
        // first FixedUpdate.
        FlushStarts();
        fixedUpdates_.Run([](Component& c) { c.FixedUpdate(); });
        RunHooks(FramePhase::FixedStep);
        time_.inFixedStep_ = false;
    }

    // Needed as well as the flush above, since a short frame may have no fixed step at all.
    FlushStarts();
    updates_.Run([](Component& c) { c.Update(); });
    routines_.ResumeAfterUpdate(time_);
    RunHooks(FramePhase::Animation);
    lateUpdates_.Run([](Component& c) { c.LateUpdate(); });
    // Comes before the layout and render hooks, so they no longer meet objects destroyed during
    // updates. A Destroy called from those hooks waits for a later flush.
    FlushDestroyed();
    RunHooks(FramePhase::Layout);
    RunHooks(FramePhase::Audio);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::FrameEnd);
    routines_.ResumeEndOfFrame(time_);
}

// --- application ------------------------------------------------------------------------------

void Runtime::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Targets are gathered first and held as references, because a callback may destroy components
    // or create objects during the calls.
    std::vector<Ref<Component>> targets;
    ForEachActiveObject([&](GameObject& go) {
        for (auto& c : go.components_)
            if (c->live_) targets.emplace_back(c.get());
        return true;
    });
    for (auto& ref : targets)
        if (Component* c = ref.Get()) c->OnApplicationPause(paused);
    ApplicationPaused.Raise(paused);
}

void Runtime::Shutdown() {
    if (shutDown_) return;
    // Set before any callback, so a nested call, or the destructor after an explicit shutdown,
    // returns at once.
    shutDown_ = true;
    std::vector<Ref<Component>> targets;
    ForEachActiveObject([&](GameObject& go) {
        for (auto& c : go.components_)
            if (c->live_) targets.emplace_back(c.get());
        return true;
    });
    for (auto& ref : targets)
        if (Component* c = ref.Get()) c->OnApplicationQuit();
    ApplicationQuitting.Raise();
    if (pendingAsync_) pendingAsync_->cancelled_ = true;
    pendingAsync_.reset();
    UnloadScene(staged_);
    UnloadScene(active_);
    // Unloaded last, so components of the other scenes can still use persistent objects in their
    // OnDestroy.
    UnloadScene(persistent_);
    routines_.StopEverything();
}

} // namespace Platform
