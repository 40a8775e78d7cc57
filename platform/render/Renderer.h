#pragma once
// The forward renderer: a runtime service that draws every enabled camera of the runtime (in depth
// order) and then the 2D overlays submitted this frame, into the current GL ES 3 framebuffer of
// Screen::Width() x Screen::Height(). Opaque meshes that share mesh, material and texture go out as
// instanced draws (split by distance band, nearest first); blended ones are sorted back to front.
// Point lights and projectors cost per pixel only on the batches they reach. Needs a current GL
// context for its whole life, so headless runs never make one: game code reaches it with
// GetService<Renderer>() and does without when that is null.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/render/Png.h"

namespace Platform {

class DrawList2D;

// The current GL context is Mesa's llvmpipe or another CPU rasteriser rather than a GPU.
bool IsSoftwareRasterizer();

struct RendererSettings {
    // Fraction of the screen's resolution the 3D scene is drawn at, then scaled up (the 2D overlay
    // always draws at full resolution, so the UI stays crisp). 0.25..1, or 0: automatic
    // (DynamicResolution): from 1, going lower (to 0.6 on a GPU, 0.5 on a software rasteriser) only
    // while frames run over 1/60 s and a lower scale measurably shortens them.
    float renderScale = 0.0f;
    // Leave out what the nearest opaque meshes wholly hide (OcclusionBuffer) and draw the sky only
    // where something may show it. Off draws all the frustum and fog let through: for comparisons.
    bool occlusionCulling = true;
    // Leave out the 3D scene (and overlay quads) under an opaque overlay that fills the screen
    // (OverlayCover.h). Off draws them anyway: for comparisons.
    bool skipCoveredScene = true;
    // Draw what lies wholly nearer than the fog's start (all of it without fog) with programs that
    // leave the fog out, which a software rasteriser pays for per pixel even where it is nothing.
    // Off always works the fog out: for comparisons.
    bool fogFreePrograms = true;
    // How a texture's mip level is picked per pixel. From the derivatives of its coordinates is what
    // a GPU does for free; a software rasteriser spends a fifth of a city frame on it. Worked out
    // from the depth, the face's slant and each vertex's texture density (UvDensity.h) gives nearly
    // the same levels at a fraction of that. Automatic: worked out on a software rasteriser only.
    enum class MipSelection : uint8_t { Automatic, Derivatives, WorkedOut };
    MipSelection mipSelection = MipSelection::Automatic;
};

struct RenderStats {
    int drawCalls = 0;      // every GL draw: meshes, sky, overlay commands
    int batches = 0;        // mesh draws (each instanced)
    int instances = 0;      // mesh instances drawn
    int triangles = 0;
    int culled = 0;         // renderers outside every camera's view or lost in the fog
    int occluded = 0;       // renderers hidden behind nearer opaque meshes (OcclusionBuffer)
    int cameras = 0;
    int contactShadows = 0; // drawn, over all cameras
    int textureUploads = 0; // textures sent to the GPU this frame (new or changed)
    int meshUploads = 0;
    // An opaque overlay filled the screen (a loading screen, a closed shutter): no 3D scene was drawn.
    bool sceneCovered = false;
    // Fragments of the 3D scene (sky, shadows and blended ones included, the 2D overlay not), as
    // Renderer::SetCountFragments asks; -1 unless counting.
    int fragments = -1;
};

class Renderer {
public:
    // Compiles the shaders in the current context; null (with log lines) when it cannot.
    static std::unique_ptr<Renderer> Create(const RendererSettings& settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Becomes the runtime's Renderer service and draws in its Render phase; Uninstall (or the
    // destructor) undoes both.
    void Install(Runtime& runtime);
    void Uninstall();

    // Draws one frame; the Render hook calls it.
    void Render(const Runtime& runtime);
    // The list must stay unchanged until this frame's Render has run; lists draw in the order given,
    // after the 3D scene. Call between the frame's start and its Render phase (UI layout does).
    void SubmitOverlay(const DrawList2D& list);

    const RenderStats& Stats() const;
    // The scale the 3D scene is drawn at (settings resolved).
    float RenderScale() const;
    // A loop that sleeps between frames (a frame cap) reports how long each frame really worked, from
    // its start to its swap, so an automatic scale follows the work rather than the cap. Without
    // reports the scale follows the interval between frames.
    void ReportFrameWork(float seconds);
    // Mesa's llvmpipe or another CPU rasteriser rather than a GPU.
    bool IsSoftware() const;
    // Debug: count fragments each frame into Stats().fragments. ES 3.0 has no counting query, so the
    // stencil buffer of an own scene target counts them per pixel and is read back: that costs
    // full-screen passes and a read back per frame, so leave it off when timing.
    enum class FragmentCount : uint8_t {
        Off,
        Shaded,    // that passed the depth test: what a software rasteriser shades
        Rasterised // that reached the depth test, passed or not: what it walks
    };
    void SetCountFragments(FragmentCount count);
    // The frame just drawn (before the buffers are swapped), top row first, alpha opaque.
    bool ReadPixels(Image& out) const;
    bool SaveScreenshot(const std::string& path) const;

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Runtime* runtime_ = nullptr;
    HookId hook_ = 0;
};

} // namespace Platform
