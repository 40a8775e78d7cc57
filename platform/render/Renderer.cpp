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

Renderer::Renderer() = default;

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
    d.workedOutMips = settings.mipSelection == Mips::WorkedOut || (settings.mipSelection == Mips::Automatic && d.software);
    if (!d.Init()) {
        Log::Error("the renderer cannot start: its shaders do not build on this GL context");
        return nullptr;
    }
    d.occlusionCulling = settings.occlusionCulling;
    d.ChooseScale(settings.renderScale);
    return r;
}

float Renderer::RenderScale() const { return impl_->renderScale; }
void Renderer::ReportFrameWork(float seconds) { impl_->reportedWork = seconds; }
bool Renderer::IsSoftware() const { return impl_->software; }
void Renderer::SetCountFragments(FragmentCount count) { impl_->countFragments = count; }

void Renderer::Install(Runtime& runtime) {
    Uninstall();
    runtime_ = &runtime;
    runtime.SetService<Renderer>(this);
    hook_ = runtime.AddHook(FramePhase::Render, HookPriority::Default, [this] { Render(*runtime_); });
}

void Renderer::Uninstall() {
    if (!runtime_) return;
    runtime_->RemoveHook(hook_);
    if (runtime_->GetService<Renderer>() == this) runtime_->SetService<Renderer>(nullptr);
    runtime_ = nullptr;
    hook_ = 0;
}

void Renderer::SubmitOverlay(const DrawList2D& list) { impl_->overlays.push_back(&list); }

const RenderStats& Renderer::Stats() const { return impl_->stats; }

void Renderer::Render(const Runtime& runtime) {
    Impl& d = *impl_;
    d.stats = RenderStats{};
    d.cache.textureUploads = d.cache.meshUploads = 0;
    d.particleMeshesUsed = 0;
    d.current = nullptr;
    d.width = Screen::Width();
    d.height = Screen::Height();
    d.FollowFrameTime();
    d.GatherScene(runtime);

    std::vector<const Camera*> cameras;
    for (const Camera* c : Camera::Enabled(runtime))
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // The 3D scene goes to the scaled target when there is one; the overlay always to the screen.
    const int sw = std::max(1, int(std::lround(float(d.width) * d.renderScale)));
    const int sh = std::max(1, int(std::lround(float(d.height) * d.renderScale)));
    const bool scaled = (d.renderScale < 0.999f || d.countFragments != FragmentCount::Off) && d.SceneTarget(sw, sh);
    const bool counting = scaled && d.countFragments != FragmentCount::Off;
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? d.sceneFbo : 0);
    glViewport(0, 0, scaled ? sw : d.width, scaled ? sh : d.height);
    if (counting) {
        // Every fragment that passes the depth test (or reaches it) adds one to its pixel; the cameras
        // never clear it.
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        glStencilOp(GL_KEEP, d.countFragments == FragmentCount::Rasterised ? GL_INCR : GL_KEEP, GL_INCR);
    }
    if (cameras.empty()) {
        // Nothing looks at the scene: show the sky from eye height rather than a black screen.
        glDepthMask(GL_TRUE);
        glClearColor(d.env.skyHorizon.r, d.env.skyHorizon.g, d.env.skyHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const float aspect = d.height > 0 ? float(d.width) / float(d.height) : 1.0f;
        const Vector3 eye(0, 1.7f, 0);
        const Matrix4x4 vp = Matrix4x4::Perspective(60.0f, aspect, 0.3f, 1000.0f) *
                             Matrix4x4::LookAtView(eye, eye + Vector3(0, 0.15f, 1.0f));
        glEnable(GL_DEPTH_TEST);
        d.DrawSky(vp, eye, scaled ? sw : d.width, scaled ? sh : d.height, nullptr);
    }
    for (const Camera* c : cameras) d.RenderCamera(runtime, c, scaled ? d.renderScale : 1.0f);
    if (counting) glDisable(GL_STENCIL_TEST);
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT,
                          sw == d.width && sh == d.height ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ++d.stats.drawCalls;
    }
    if (counting) d.stats.fragments = d.CountFragments(sw, sh);
    d.DrawOverlays();
    glBindVertexArray(0);
    d.stats.textureUploads = d.cache.textureUploads;
    d.stats.meshUploads = d.cache.meshUploads;
}

} // namespace Platform
