#pragma once
// The renderer's insides, shared by the files it is split into: Renderer.cpp (the frame),
// RendererPrograms.cpp (programs and GL objects), RendererScene.cpp (lights, projectors and contact
// shadows gathered once a frame), RendererPasses.cpp (a camera's passes, sky, shadows),
// RendererMeshDraw.cpp (one batch's draw call), RendererTargets.cpp (the scaled scene target, its
// upscale and fragment counting), RendererOverlay.cpp (2D lists), RendererScale.cpp (the render
// scale) and RendererReadback.cpp (reading the frame back). Include only from those.
#include <epoxy/gl.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/ContactShadow.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/OverlayCover.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/Renderer.h"

namespace Platform {

class Camera;
class Transform;

struct Renderer::Impl {
    static constexpr int MaxProjectorsPerDraw = 2;
    struct LightInfo {
        Vector3 position;
        float range = 0.0f;
        Color color; // times intensity
        Vector3 direction;
        float cosHalfAngle = -2.0f; // -2: a point light
        float strength = 0.0f;
    };
    struct ProjectorInfo {
        Matrix4x4 worldToClip;
        Color color; // a: strength
        Vector3 direction;
        bool additive = true;
        Bounds bounds;
    };

    GpuCache cache;
    // Variants by what the draw needs per pixel: its influence (point/spot lights or not, and how
    // many projectors, each a slot the shader runs), then a texture (software rasterisers pay dearly
    // for every fetch, even of plain white).
    static constexpr int LightsBit = 1, ProjectorStep = 2, InfluenceCount = ProjectorStep * (MaxProjectorsPerDraw + 1);
    static constexpr int TextureBit = InfluenceCount;
    static int Influence(int lightCount, int projectorCount) {
        return (lightCount > 0 ? LightsBit : 0) + ProjectorStep * projectorCount;
    }
    static std::string InfluenceDefines(int influence); // the shader's #defines for it
    GlProgram lit[2 * InfluenceCount], unlit[2], sky, overlay, overlayPlain, fill, shadow;
    GlProgram glass[MaxProjectorsPerDraw + 1]; // by the projectors (it always runs its lights)
    // The clear coat (RendererPaint.cpp): variants by influence, and the map of the surroundings it
    // reflects, on texture unit 1.
    GlProgram paint[InfluenceCount];
    // Lit and textured with the texture worked out in the shader (SurfacePattern, after None), by
    // influence.
    static constexpr int PatternCount = 3;
    GlProgram patterned[PatternCount][InfluenceCount];
    // The same without fog, for uninfluenced draws wholly nearer than the fog's start (or with the
    // fog off): most of a street's pixels, which would otherwise work out a fog of nothing.
    GlProgram litFogFree[2], patternedFogFree[PatternCount], paintFogFree; // lit: untextured, textured
    // `pattern`: the SurfacePattern's number, 0 for none.
    const GlProgram& FogFree(const GlProgram& p, const Bounds& bounds, ShaderKind kind, int pattern, bool textured) const;
    std::shared_ptr<Texture> reflectionMap;
    uint64_t reflectionKey = 0;
    bool reflectionBound = false;
    bool BuildPaintPrograms(const std::string& mips);
    void UpdateReflectionMap(const Runtime& runtime);
    void BindReflectionMap();
    GLuint instanceBuffer = 0, overlayVao = 0, overlayVbo = 0, overlayIbo = 0, emptyVao = 0;
    // The sky: a grid of SkyTile-pixel tiles over the viewport, drawn where the occlusion buffer
    // says something may show it.
    static constexpr int SkyTile = 32;
    GLuint skyVao = 0, skyVbo = 0, skyIbo = 0;
    int skyGridWidth = 0, skyGridHeight = 0; // pixels the grid was made for
    std::vector<uint32_t> skyIndices;
    // Contact shadows: placed once a frame, culled and drawn per camera in one instanced draw.
    GLuint shadowVao = 0, shadowQuad = 0, shadowIndices = 0, shadowInstanceBuffer = 0;
    std::vector<ContactShadow::Quad> shadowQuads;
    std::vector<float> shadowInstances;
    void DrawContactShadows(const ViewInfo& view, const Matrix4x4& viewProjection, Vector3 eye, Vector3 forward);
    RenderQueue queue;
    std::vector<const DrawList2D*> overlays;
    bool skipCoveredScene = true;
    // A covered frame uploads what the scene an asynchronous load holds back draws with, a little a
    // frame, so its first frames find their meshes and textures on the GPU.
    const Scene* warmScene = nullptr;
    size_t warmNext = 0; // renderers of warmScene already seen to
    std::vector<MeshRenderer*> warmRenderers;
    void WarmStagedScene(const Runtime& runtime, float budgetSeconds);
    bool previousCovered = false; // the frame before drew no 3D scene: its work says nothing of the scale
    RenderStats stats;
    std::shared_ptr<Texture> puff;
    MaterialPtr defaultParticles, defaultStrips;
    std::vector<std::unique_ptr<Mesh>> particleMeshes;
    size_t particleMeshesUsed = 0;
    std::vector<LightInfo> lights;
    std::vector<ProjectorInfo> projectors;
    std::vector<Reach> influences; // what the lights and projectors reach
    EnvironmentSettings env;
    Vector3 towardsSun;
    Color sunColor;
    const GlProgram* current = nullptr;
    int width = 0, height = 0;
    float renderScale = 1.0f;
    // Set when the scale is automatic; fed the real interval between frames.
    std::optional<DynamicResolution> dynamicScale;
    std::chrono::steady_clock::time_point lastFrame{};
    float reportedWork = -1.0f; // seconds; < 0 until a loop reports
    void ChooseScale(float requested);
    void FollowFrameTime();
    bool software = false;
    bool occlusionCulling = true;
    bool fogFreePrograms = true;
    // The smaller target the 3D scene draws into when renderScale < 1 (or to count fragments).
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;
    bool SceneTarget(int w, int h);
    void UpscaleScene(int sw, int sh);
    FragmentCount countFragments = FragmentCount::Off;
    void StartCountingFragments();
    int CountFragments(int w, int h);

    bool workedOutMips = false; // MipSelection::WorkedOut in effect
    // Per camera: log2 metres per pixel at a view depth of 1 m (orthographic: everywhere), and 1 for
    // a perspective camera, 0 for an orthographic one.
    float lodMetresPerPixel = 0.0f, lodPerspective = 1.0f;
    // The camera's eye and forward, and the view depth up to which its fog is nothing (infinite
    // without fog).
    Vector3 viewEye, viewForward;
    float fogFreeDepth = 0.0f;

    bool Init();
    bool BuildPrograms();
    void MakeSkyArrays();
    void MakeShadowArrays();
    void MakeOverlayArrays();
    void MakeDefaultMaterials();
    ~Impl();
    size_t instanceCapacity = 0; // bytes allocated in instanceBuffer
    void GatherScene(const Runtime& runtime);
    void FrameUniforms(const GlProgram& p, const Matrix4x4& viewProjection, Vector3 cameraPos,
                       Vector3 cameraForward = Vector3::Forward());
    void BeginFrame();
    void DrawSkyWithoutCamera(int w, int h);
    // A camera's frame, in the order RenderCamera takes its steps.
    void RenderCamera(const Runtime& runtime, const Camera* camera, float scale);
    void ClearCamera(const Camera& camera, int x, int y, int w, int h);
    ViewInfo CameraView(const Camera& camera, int w, int h);
    void QueueScene(const Runtime& runtime, const ViewInfo& view);
    void UploadInstances();
    void DrawOpaquePass();
    void DrawBlendedPass(const Transform& cameraTransform);
    void DrawSky(const Matrix4x4& viewProjection, Vector3 cameraPos, int width, int height,
                 const OcclusionBuffer* occlusion);
    // One batch: its program and state, its uniforms, then the draw.
    void Draw(const DrawItem& item, const Mesh& mesh);
    void SetCullAndBlend(const Material& mat, bool particles);
    void SetSurfaceUniforms(const GlProgram::Uniforms& u, const DrawItem& item, const Material& mat, const Texture* texture,
                            bool textured);
    void SetLightUniforms(const GlProgram::Uniforms& u, const LightInfo* const picked[], int count);
    void SetProjectorUniforms(const GlProgram::Uniforms& u, const ProjectorInfo* const picked[], int count);
    void DrawInstances(const DrawItem& item, const Mesh& mesh);
    int PickLights(const Bounds& bounds, const LightInfo* picked[]) const;
    int PickProjectors(const Bounds& bounds, const ProjectorInfo* picked[]) const;
    // Draws the lists from the covering quad on, or all of them.
    void DrawOverlays(const OverlayCover& cover);
    // Triangles [first, end) of the bound list, in the plain program or the textured one.
    void DrawOverlayRun(uint32_t first, uint32_t end, bool plain);
    void DrawOverlayLists(const OverlayCover& cover);
    // The overlay as last drawn, to tell a frame whose overlay has not changed (a garage left alone):
    // that one is drawn once into overlayTexture, premultiplied, and then only laid over the scene,
    // one quad a row of touched tiles, which spares a software rasteriser hundreds of small glyph
    // triangles a frame.
    struct OverlaySnapshot {
        std::vector<Vertex2D> vertices;
        std::vector<uint32_t> indices;
        std::vector<DrawCommand2D> commands;
        std::vector<uint64_t> versions; // of the commands' textures
    };
    std::vector<OverlaySnapshot> lastOverlays;
    uint64_t lastOverlayReleases = 0;
    int lastOverlayWidth = 0, lastOverlayHeight = 0;
    bool SameOverlaysAsLast();
    GLuint overlayFbo = 0, overlayTexture = 0;
    int overlayTextureWidth = 0, overlayTextureHeight = 0;
    bool overlayCached = false;
    std::vector<Vertex2D> overlayTiles; // the quads that lay the cached overlay over the scene
    std::vector<uint32_t> overlayTileIndices;
    bool CacheOverlays();
    void DrawCachedOverlays();
    void UseProgram(const GlProgram& p) {
        if (current != &p) {
            p.Use();
            current = &p;
        }
    }
};

} // namespace Platform
