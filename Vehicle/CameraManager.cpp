/*
 * Resolves cameras from object names once the first frame ends, then keeps one enabled at a time.
 * Cams and camerasName share their indices, and a name that yields no camera keeps an empty slot.
 */
#include "Vehicle/CameraManager.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

using namespace Platform;

void CameraManager::Start() {
    Cams.assign(camerasName.size(), Ref<Camera>());
    canChangeCamera = true;
    StartRoutine(FindCameras());
}

Routine CameraManager::FindCameras() {
    co_await EndOfFrame();
    for (size_t i = 0; i < camerasName.size(); ++i) {
        GameObject* go = GetRuntime().Find(camerasName[i]);
        Camera* camera = go ? go->GetComponent<Camera>() : nullptr;
        if (!camera) Log::Error("CameraManager: no camera on an object named \"" + camerasName[i] + "\"");
        Cams[i] = camera;
    }
    // Uses the current CameraID, so a NextCam call made before the lookup finished still counts.
    ActivateCam(CameraID);
}

void CameraManager::NextCam() {
    if (!canChangeCamera || Cams.empty()) return;
    // With three cameras the index runs 0, 1, 2, 0.
    CameraID = CameraID >= int(Cams.size()) - 1 ? 0 : CameraID + 1;
    ActivateCam(CameraID);
}

void CameraManager::ActivateCam(int index) {
    for (const auto& ref : Cams)
        if (Camera* c = ref.Get()) c->SetEnabled(false);
    if (index >= 0 && size_t(index) < Cams.size())
        if (Camera* c = Cams[size_t(index)].Get()) c->SetEnabled(true);
}
