#pragma once
// Starts and stops the horn: the audio source on the scene object named "HornSource".
#include "platform/core/Component.h"

namespace Platform {
class AudioSource;
}

class VehicleHorn : public Platform::Component {
public:
    Platform::Ref<Platform::AudioSource> hornSource;

    void HornOn();
    void HornOff();

    void Start() override;

private:
    Platform::Routine FindHorn();
};
