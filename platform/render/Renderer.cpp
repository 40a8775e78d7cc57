// The renderer's face and its frame: start, cameras in depth order, the scaled target and the
// overlay. What each step does lives in the files RendererImpl.h lists.
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RendererImpl.h"

namespace Platform {
namespace {

// Inactive or disabled cameras are dropped here, so an empty result is possible and Render then
// draws the sky without a camera.
std::vector<const Camera*> CamerasInDepthOrder(const Runtime& runtime) {
    std::vector<const Camera*> cameras;
    for (const Camera* c : Camera::Enabled(runtime))
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    // Lower depth draws first, so a higher one lands on top. The sort is stable: cameras of equal
    // depth keep the order in which Camera::Enabled gave them, rather than swapping between
    // frames.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

} // namespace

Renderer::Renderer() = default;

// Needs a current GL context. A null name from glGetString counts as not software.
bool IsSoftwareRasterizer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "SwiftShader"));
}

Renderer::~Renderer() { Uninstall(); }

std::unique_ptr<Renderer> Renderer::Create(const RendererSettings& settings) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->impl_ = std::make_unique<Impl>();
    Impl& d = *r->impl_;
    d.software = IsSoftwareRasterizer();
    using Mips = RendererSettings::MipSelection;
    // Reads d.software, so it must come after the check above. An explicit WorkedOut applies on
    // any GL; Automatic gives it on software rasterizers only.
    d.workedOutMips = settings.mipSelection == Mips::WorkedOut || (settings.mipSelection == Mips::Automatic && d.software);
    if (!d.Init()) {
        Log::Error("the renderer cannot start: its shaders do not build on this GL context");
        return nullptr;
    }
    d.occlusionCulling = settings.occlusionCulling;
    d.fogFreePrograms = settings.fogFreePrograms;
    d.skipCoveredScene = settings.skipCoveredScene;
    d.ChooseScale(settings.renderScale);
    return r;
}

float Renderer::RenderScale() const { return impl_->renderScale; }
void Renderer::ReportFrameWork(float seconds) { impl_->reportedWork = seconds; }
bool Renderer::IsSoftware() const { return impl_->software; }
void Renderer::SetCountFragments(FragmentCount count) { impl_->countFragments = count; }

// Leaves the previous runtime first, so one renderer hooks into one runtime at a time. The hook
// captures this, so the renderer must outlive it; the destructor sees to that through Uninstall.
void Renderer::Install(Runtime& runtime) {
    Uninstall();
    runtime_ = &runtime;
    runtime.SetService<Renderer>(this);
    hook_ = runtime.AddHook(FramePhase::Render, HookPriority::Default, [this] { Render(*runtime_); });
}

void Renderer::Uninstall() {
    if (!runtime_) return;
    runtime_->RemoveHook(hook_);
    // Another renderer may have registered itself since; its entry is left alone.
    if (runtime_->GetService<Renderer>() == this) runtime_->SetService<Renderer>(nullptr);
    runtime_ = nullptr;
    hook_ = 0;
}

// Keeps the address, not a copy: the list must stay alive and in place until the frame has drawn
// its overlays.
void Renderer::SubmitOverlay(const DrawList2D& list) { impl_->overlays.push_back(&list); }

const RenderStats& Renderer::Stats() const { return impl_->stats; }

void Renderer::Impl::BeginFrame() {
    stats = RenderStats{};
    cache.textureUploads = cache.meshUploads = 0;
    particleMeshesUsed = 0;
    current = nullptr;
    width = Screen::Width();
    height = Screen::Height();
    FollowFrameTime();
}

void Renderer::Render(const Runtime& runtime) {
    Impl& d = *impl_;
    d.BeginFrame();
    // A loading screen or a closed shutter hides the scene: the frame is its overlay alone.
    const OverlayCover cover = d.skipCoveredScene ? FindOverlayCover(d.overlays, d.width, d.height) : OverlayCover{};
    d.previousCovered = cover.covered;
    d.stats.sceneCovered = cover.covered;
    if (cover.covered) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Well inside a frame at 60 fps beside the loading screen's own few milliseconds.
        d.WarmStagedScene(runtime, 0.004f);
        d.DrawOverlays(cover);
        glBindVertexArray(0);
        d.stats.textureUploads = d.cache.textureUploads;
        d.stats.meshUploads = d.cache.meshUploads;
        return;
    }
    d.GatherScene(runtime);
    const std::vector<const Camera*> cameras = CamerasInDepthOrder(runtime);

    // The 3D scene goes to the scaled target when there is one; the overlay always to the screen.
    const int sw = std::max(1, int(std::lround(float(d.width) * d.renderScale)));
    // Each side is rounded on its own and kept to at least one pixel: a height of 1080 at scale
    // 0.75 gives 810.
    const int sh = std::max(1, int(std::lround(float(d.height) * d.renderScale)));
    // Counting fragments needs the off-screen target even at full scale. If SceneTarget fails, the
    // scene goes straight to the screen at full size and nothing is counted.
    const bool scaled = (d.renderScale < 0.999f || d.countFragments != FragmentCount::Off) && d.SceneTarget(sw, sh);
    const bool counting = scaled && d.countFragments != FragmentCount::Off;
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? d.sceneFbo : 0);
    glViewport(0, 0, scaled ? sw : d.width, scaled ? sh : d.height);
    if (counting) d.StartCountingFragments();
    if (cameras.empty()) d.DrawSkyWithoutCamera(scaled ? sw : d.width, scaled ? sh : d.height);
    for (const Camera* c : cameras) d.RenderCamera(runtime, c, scaled ? d.renderScale : 1.0f);
    // Must be off before the upscale and the overlay, or their pixels would be put to the stencil
    // test too.
    if (counting) glDisable(GL_STENCIL_TEST);
    if (scaled) d.UpscaleScene(sw, sh);
    if (counting) d.stats.fragments = d.CountFragments(sw, sh);
    d.DrawOverlays(cover);
    glBindVertexArray(0);
    // Copied last so that uploads made while drawing the overlays are included; BeginFrame set
    // both counters to zero.
    d.stats.textureUploads = d.cache.textureUploads;
    d.stats.meshUploads = d.cache.meshUploads;
}

} // namespace Platform
