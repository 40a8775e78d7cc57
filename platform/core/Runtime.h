#pragma once
// The engine instance: time, scenes, objects, routines, frame hooks and application state, and the
// one frame loop that windowed runs, headless runs, tests and benchmarks all share.
//
// Frame order (RunFrame):
//   begin: posted tasks, pending scene switches
//   Input hooks (devices, then UI pointer routing)
//   fixed steps (0.02 s each, at most MaxFixedStepsPerFrame, the rest dropped):
//       pending starts, FixedUpdate, FixedStep hooks (physics step and its callbacks)
//   pending starts, Update
//   routines (waits on frames, game and real time, conditions)
//   Animation hooks (interpolated physics poses, tweens)
//   LateUpdate
//   destroy queue flushed (delayed destroys that are due, then everything queued)
//   Layout hooks (UI layout and draw list), Audio hooks, Render hooks, FrameEnd hooks (saving)
//   end-of-frame routines
// Within FixedUpdate, Update and LateUpdate components run by their type's ExecutionOrder band, then
// in creation order; hooks of one phase run by priority, then in the order they were added.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/PhaseList.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace Platform {

enum class FramePhase { Input, FixedStep, Animation, Layout, Audio, Render, FrameEnd, Count };

using HookId = uint64_t;

// Where a hook runs among the hooks of its phase: lower first, equal ones in the order they were added.
struct HookPriority {
    static constexpr int First = -1000;
    static constexpr int Early = -100;
    static constexpr int Default = 0;
    static constexpr int Late = 100;
    static constexpr int Last = 1000;
};

class Runtime {
public:
    static constexpr int DefaultMaxFixedStepsPerFrame = 8;

    // The clocks must outlive the runtime. Without a wall clock the system's local time is used.
    explicit Runtime(const Clock& clock, const WallClock* wallClock = nullptr);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // The most recently created runtime that still exists, or null (for code with no component at
    // hand). Never dangles, whatever order runtimes end in.
    static Runtime* Current();
    static size_t LiveCount();

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    const WallClock& GetWallClock() const { return *wallClock_; }
    void SetWallClock(const WallClock& clock) { wallClock_ = &clock; }
    RoutineScheduler& Routines() { return routines_; }
    int MaxFixedStepsPerFrame() const { return maxFixedSteps_; }
    void SetMaxFixedStepsPerFrame(int steps) { maxFixedSteps_ = steps < 1 ? 1 : steps; }

    // --- scenes -------------------------------------------------------------------------------
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    std::vector<std::string> SceneNames() const;
    // Leaves the active scene and builds the named one at the start of the next frame (never in the
    // middle of a frame, so no caller is destroyed under its own feet). False for an unknown name.
    bool LoadScene(std::string_view name);
    // Builds the scene in the background of the next frames; activation waits for the operation's
    // AllowSceneActivation. A newer request replaces an older one. Null for an unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    Scene* ActiveScene() const { return active_.get(); }
    // The scene an asynchronous load has built and holds back from activation; null when none.
    const Scene* StagedScene() const { return staged_.get(); }
    const std::string& ActiveSceneName() const;
    Scene& PersistentScene() { return *persistent_; }
    // Moves the object's whole tree to the persistent scene, which is never unloaded by a switch.
    void DontDestroyOnLoad(GameObject& object);

    Event<Scene&> SceneLoading;    // a scene is about to be built (its objects are not alive yet)
    Event<Scene&> SceneActivated;  // a scene became the active one and its objects came alive
    Event<Scene&> SceneUnloading;  // a scene is about to be destroyed

    // --- objects ------------------------------------------------------------------------------
    // In the parent's scene, else the active scene (the persistent one before any scene is loaded).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Builds the template at a world pose; its objects come alive together when it is built.
    GameObject& Instantiate(const Template& build, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Queued: the object (with its children) or component goes at this frame's destroy flush, or at
    // the first flush at least `delay` game seconds from now.
    void Destroy(GameObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);

    // Finds look at active objects of the active and persistent scenes, in creation order.
    template <class T>
    T* FindFirst() const {
        T* found = nullptr;
        ForEachActiveObject([&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> found;
        ForEachActiveObject([&](GameObject& go) {
            go.GetComponents<T>(found);
            return true;
        });
        return found;
    }
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Visits active objects until the visitor returns false.
    template <class F>
    void ForEachActiveObject(F&& visit) const {
        for (Scene* scene : {active_.get(), persistent_.get()}) {
            if (!scene) continue;
            for (size_t i = 0; i < scene->ObjectCount(); ++i) {
                GameObject& go = scene->ObjectAt(i);
                if (go.ActiveInHierarchy() && !visit(go)) return;
            }
        }
    }

    // --- frame --------------------------------------------------------------------------------
    void RunFrame();
    // A hook added during its own phase's pass first runs in the next pass. Removing one (itself
    // included) during a pass never makes another hook of that pass skip its turn.
    HookId AddHook(FramePhase phase, int priority, std::function<void()> hook);
    HookId AddHook(FramePhase phase, std::function<void()> hook) {
        return AddHook(phase, HookPriority::Default, std::move(hook));
    }
    void RemoveHook(HookId id);
    // Thread-safe; the task runs on the main thread at the start of the next frame.
    void Post(std::function<void()> task);

    // --- application --------------------------------------------------------------------------
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Quit notifications, then every scene unloaded (OnDisable, OnDestroy). Runs once.
    void Shutdown();
    Event<bool> ApplicationPaused;
    Event<> ApplicationQuitting;

    // --- services: platform systems the app installs (input, physics, audio ...) -------------
    template <class T>
    void SetService(T* service) {
        SetServicePointer(TypeKey<T>(), service);
    }
    template <class T>
    T* GetService() const {
        return static_cast<T*>(GetServicePointer(TypeKey<T>()));
    }

    // State that belongs to this runtime: made on first use, destroyed after every scene is gone (so
    // components may still reach it in OnDestroy). For what would otherwise be process-wide.
    template <class T>
    T& State() const {
        if (void* p = GetStatePointer(TypeKey<T>())) return *static_cast<T*>(p);
        auto made = std::make_shared<T>();
        T& ref = *made;
        states_.push_back({TypeKey<T>(), std::move(made)});
        return ref;
    }

    // --- screen: the drawable area in pixels; the window sets it, headless runs keep the default ---
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height) {
        if (width > 0 && height > 0) {
            screenWidth_ = width;
            screenHeight_ = height;
        }
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;

    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    void SetServicePointer(const void* key, void* service);
    void* GetServicePointer(const void* key) const;
    void* GetStatePointer(const void* key) const;

    // Lifecycle plumbing used by objects, components and scenes.
    void RefreshActive(GameObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void OnComponentAttached(Component& component);
    void MakeAlive(std::vector<GameObject*>& objects);
    void FlushStarts();
    void FlushDestroyed();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CollectTree(GameObject& root, std::vector<GameObject*>& out);
    void ProcessSceneRequests();
    void UnloadScene(std::unique_ptr<Scene>& scene);
    void BuildScene(Scene& scene);
    void RunHooks(FramePhase phase);
    void AdvanceTime();

    const Clock* clock_;
    const WallClock* wallClock_;
    std::unique_ptr<SystemWallClock> systemWallClock_;
    Time time_;
    double startSeconds_ = 0.0;
    double lastSeconds_ = 0.0;
    int maxFixedSteps_ = DefaultMaxFixedStepsPerFrame;

    RoutineScheduler routines_;
    PhaseList fixedUpdates_{0};
    PhaseList updates_{1};
    PhaseList lateUpdates_{2};
    std::vector<Ref<Component>> pendingStarts_;

    struct DelayedObject {
        Ref<GameObject> object;
        double due;
    };
    struct DelayedComponent {
        Ref<Component> component;
        double due;
    };
    std::vector<Ref<GameObject>> destroyObjects_, destroyObjectsScratch_;
    std::vector<Ref<Component>> destroyComponents_, destroyComponentsScratch_;
    std::vector<DelayedObject> delayedObjects_;
    std::vector<DelayedComponent> delayedComponents_;
    std::vector<GameObject*> treeScratch_;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> sceneBuilders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> staged_;
    std::string pendingLoad_;
    std::shared_ptr<AsyncOperation> pendingAsync_;

    struct Hook {
        HookId id;
        int priority;
        std::function<void()> run;
        bool dead = false;
    };
    struct HookList {
        std::vector<Hook> hooks;   // by priority, then id
        std::vector<Hook> waiting; // added during a pass of this phase
        int depth = 0;
        bool hasDead = false;
    };
    void InsertHook(HookList& list, Hook hook);
    HookList hooks_[size_t(FramePhase::Count)];
    HookId nextHookId_ = 1;
    uint64_t componentSequence_ = 0;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_, postedScratch_;

    std::vector<std::pair<const void*, void*>> services_;
    struct OwnedState {
        const void* key;
        std::shared_ptr<void> state; // keeps its type's deleter
    };
    mutable std::vector<OwnedState> states_; // made on first use, also through a const runtime
    int screenWidth_ = Screen::DefaultWidth;
    int screenHeight_ = Screen::DefaultHeight;

    bool paused_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

} // namespace Platform
