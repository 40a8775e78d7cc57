#pragma once
// The set of driving cameras, found by the names of their objects, and cycling through them.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {
class Camera;
}

class CameraManager : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::Camera>> Cams;
    std::vector<std::string> camerasName; // objects carrying the cameras, in cycling order
    bool canChangeCamera = false;
    int CameraID = 0;

    // Next camera, wrapping from the last to the first.
    void NextCam();
    // Makes camera `index` the only enabled one.
    void ActivateCam(int index);

    void Start() override;

private:
    Platform::Routine FindCameras();
};
