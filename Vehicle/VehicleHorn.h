#pragma once
// Starts and stops the horn: the audio source on the scene object named "HornSource", which the
// scene builder hands over. A held horn stops when the player's car changes.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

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
    Platform::Connection _carChanged;
};
