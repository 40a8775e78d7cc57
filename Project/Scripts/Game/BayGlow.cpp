/*
 * Runs a cosine pulse on a clock that restarts at each enable and writes the alpha into the rims'
 * property blocks, leaving their materials alone.
 */
#include "Scripts/Game/BayGlow.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"

namespace Vordane::Game {

using namespace Platform;

void BayGlow::OnEnable() {
    _clock = 0.0f;
    Apply();
}

void BayGlow::Update() {
    _clock += GetTime().DeltaTime();
    Apply();
}

void BayGlow::Apply() {
    // A period of zero or less holds the rim at minAlpha. With period 1.1, a clock of 0.55 gives
    // phase 0.5, wave 1 and so maxAlpha.
    const float phase = period > 0.0f ? std::fmod(_clock, period) / period : 0.0f;
    const float wave = 0.5f - 0.5f * std::cos(phase * 6.2831853f); // 0 at the start, 1 halfway
    _alpha = minAlpha + (maxAlpha - minAlpha) * wave;
    Color c = color;
    c.a *= _alpha;
    for (const auto& ref : rims)
        if (MeshRenderer* r = ref.Get()) {
            MaterialPropertyBlock block;
            r->GetPropertyBlock(block);
            block.SetColor("_Color", c);
            r->SetPropertyBlock(block);
        }
}

} // namespace Vordane::Game
