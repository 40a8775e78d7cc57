#pragma once
// The scene-flow hub: requests to load the level list, the garage or the city, and the go-ahead for a
// scene loaded in the background to become active. The scene loader listens; menus, the boot flow and
// the ad service raise. A raise with no loader listening is lost.
#include "platform/core/Event.h"
#include "platform/core/EventHubs.h"

class SceneEvents {
public:
    static inline Platform::Event<> OnLoadLevels;
    static inline Platform::Event<> OnLoadGarage;
    static inline Platform::Event<> OnLoadCity;
    static inline Platform::Event<> OnAllowSceneActivation;

    static void SendLoadLevels() { OnLoadLevels.Raise(); }
    static void SendLoadGarage() { OnLoadGarage.Raise(); }
    static void SendLoadCity() { OnLoadCity.Raise(); }
    // An ad break (or its absence) is over: a scene waiting in the background may come in.
    static void SendAllowSceneActivation() { OnAllowSceneActivation.Raise(); }

    static size_t ListenerCount() {
        return Platform::CountListeners(OnLoadLevels, OnLoadGarage, OnLoadCity, OnAllowSceneActivation);
    }
    static void Reset() { Platform::ClearListeners(OnLoadLevels, OnLoadGarage, OnLoadCity, OnAllowSceneActivation); }
    static inline const Platform::HubRegistration registration{"SceneEvents", &ListenerCount, &Reset};
};
