// The render scale: fixed as asked, or automatic (DynamicResolution) and fed each frame's time.
#include "platform/render/RendererImpl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace Platform {

// A fixed scale as asked, or 0 or below: automatic, from full resolution.
void Renderer::Impl::ChooseScale(float requested) {
    float scale = requested;
    if (!(scale > 0.0f)) {
        DynamicResolutionSettings dynamic;
        // From full resolution; lower only while that measurably shortens frames (a software
        // rasteriser pays a full-screen pass for the upscale, so often it does not).
        dynamic.minScale = software ? 0.5f : 0.6f;
        dynamic.maxScale = 1.0f;
        dynamic.startScale = 1.0f;
        dynamicScale.emplace(dynamic);
        scale = dynamicScale->Scale();
        Log::Info("3D drawn at " + std::to_string(int(std::lround(scale * 100.0f))) + "% of the window's resolution, kept between " +
                  std::to_string(int(std::lround(dynamic.minScale * 100.0f))) + "% and " +
                  std::to_string(int(std::lround(dynamic.maxScale * 100.0f))) + "% by the frame time, lower only where that pays" +
                  (software ? " (software rasteriser)" : ""));
    }
    renderScale = std::clamp(scale, 0.25f, 1.0f);
    if (!dynamicScale && renderScale < 1.0f)
        Log::Info("3D drawn at " + std::to_string(int(std::lround(renderScale * 100.0f))) + "% of the window's resolution");
}

// An automatic scale follows the work a loop reports, else the interval between frames.
void Renderer::Impl::FollowFrameTime() {
    if (!dynamicScale) return;
    const auto now = std::chrono::steady_clock::now();
    // A frame that drew no 3D scene says nothing of what a scale costs.
    if (!previousCovered) {
        if (reportedWork >= 0.0f)
            renderScale = dynamicScale->Update(reportedWork);
        else if (lastFrame.time_since_epoch().count() != 0)
            renderScale = dynamicScale->Update(std::chrono::duration<float>(now - lastFrame).count());
    }
    lastFrame = now;
}

} // namespace Platform
