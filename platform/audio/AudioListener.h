#pragma once
// Where 3D sources are heard from, normally on the camera. With several enabled, the first one enabled
// hears; with none, 3D sources play as 2D.
#include "platform/core/Component.h"

namespace Platform {

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Platform
