/*
 * Draws a frame in OpenGL: every enabled camera's view of the scene, then the 2D overlays on top.
 * Render first has GatherScene collect lights, projectors, contact shadows and environment once,
 * then RenderCamera builds the shared RenderQueue for each camera in depth order and draws its
 * opaque items, contact shadows, sky and blended items, in that order. The scene may go to a
 * smaller offscreen target that is stretched onto the window before the overlays are drawn at full
 * resolution. Impl holds the GL objects and the per-frame lists that these steps share, so the
 * steps depend on running in sequence on a thread whose GL context is current.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlShaders.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/StripRenderer.h"
#include "platform/render/TextureFactory.h"

namespace Platform {
namespace {

// Size of the projector uniform arrays filled in Draw. A draw touched by more projectors than this
// shows just the first ones in gathering order.
constexpr int MaxProjectorsPerDraw = 2;

// GL gives location -1 to a uniform that a program does not use, so one routine can set the same
// values on every program and skip what each lacks.
void SetColor3(GLint location, Color c) {
    if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}
void SetVector3(GLint location, Vector3 v) {
    if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}

// A point or spot light as GatherScene reduces it for the frame. Directional lights don't become
// one of these: they feed towardsSun and sunColor instead.
struct LightInfo {
    Vector3 position;
    float range = 0.0f;
    Color color; // times intensity
    Vector3 direction;
    float cosHalfAngle = -2.0f; // -2: a point light
    // Intensity times the brightest colour channel, used to rank lights in PickLights. Intensity 2
    // with colour (1, 0.5, 0.2) gives 2.
    float strength = 0.0f;
};

// A projector as gathered for the frame. An entry here has strength above zero and has its bounds
// in influences too, so the queue can mark what it touches.
struct ProjectorInfo {
    Matrix4x4 worldToClip;
    Color color; // a: strength
    Vector3 direction;
    bool additive = true;
    Bounds bounds;
};

} // namespace

// GL objects, shader programs and per-frame working lists behind Renderer. The vectors are members
// so that their memory is reused from one frame to the next.
struct Renderer::Impl {
    GpuCache cache;
    // Variants by what the draw needs per pixel: bit 0 point/spot lights, bit 1 projectors, bit 2 a
    // texture (software rasterisers pay dearly for every fetch, even of plain white).
    static constexpr int LightsBit = 1, ProjectorsBit = 2, TextureBit = 4;
    // lit is indexed by the sum of the bits above: a textured draw with lights but no projector
    // uses lit[1 + 4], that is lit[5]. unlit is indexed by 0 for plain and 1 for textured.
    GlProgram lit[8], unlit[2], glass, sky, overlay, fill, shadow;
    // emptyVao has no attributes. A core profile refuses to draw with no vertex array bound, even
    // when the vertex shader reads no buffer, as in CountFragments.
    GLuint instanceBuffer = 0, overlayVao = 0, overlayVbo = 0, overlayIbo = 0, emptyVao = 0;
    // The sky: a grid of SkyTile-pixel tiles over the viewport, drawn where the occlusion buffer
    // says something may show it.
    static constexpr int SkyTile = 32;
    GLuint skyVao = 0, skyVbo = 0, skyIbo = 0;
    int skyGridWidth = 0, skyGridHeight = 0; // pixels the grid was made for
    std::vector<uint32_t> skyIndices;
    // Contact shadows: placed once a frame, culled and drawn per camera in one instanced draw.
    GLuint shadowVao = 0, shadowQuad = 0, shadowIndices = 0, shadowInstanceBuffer = 0;
    // Filled once a frame in world space by GatherScene; shadowInstances is refilled for each
    // camera with the quads which that camera can see.
    std::vector<ContactShadow::Quad> shadowQuads;
    std::vector<float> shadowInstances;
    void DrawContactShadows(const ViewInfo& view, const Matrix4x4& viewProjection, Vector3 eye, Vector3 forward);
    RenderQueue queue;
    // Pointers to lists owned by the callers of SubmitOverlay. They must stay alive until
    // DrawOverlays has run, which empties this vector.
    std::vector<const DrawList2D*> overlays;
    RenderStats stats;
    std::shared_ptr<Texture> puff;
    MaterialPtr defaultParticles, defaultStrips;
    // A pool of meshes for particle billboards. particleMeshesUsed goes back to zero once per
    // Render and not per camera, so two cameras that see the same system fill two separate meshes
    // within a frame.
    std::vector<std::unique_ptr<Mesh>> particleMeshes;
    size_t particleMeshesUsed = 0;
    std::vector<LightInfo> lights;
    std::vector<ProjectorInfo> projectors;
    std::vector<Reach> influences; // what the lights and projectors reach
    EnvironmentSettings env;
    Vector3 towardsSun;
    Color sunColor;
    // The program last bound through UseProgram. Binding a program by any other route within a
    // frame would leave this stale and send later uniforms to the wrong program.
    const GlProgram* current = nullptr;
    int width = 0, height = 0;
    float renderScale = 1.0f;
    // Set when the scale is automatic; fed the real interval between frames.
    std::optional<DynamicResolution> dynamicScale;
    // A zero time means no frame has been timed yet, so the first Render has no interval to feed
    // to the dynamic scale.
    std::chrono::steady_clock::time_point lastFrame{};
    float reportedWork = -1.0f; // seconds; < 0 until a loop reports
    bool software = false;
    bool occlusionCulling = true;
    // The smaller target the 3D scene draws into when renderScale < 1 (or to count fragments).
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;
    // Makes the offscreen target w by h, or keeps it if it already has that size. On success
    // sceneFbo can be drawn into; on failure the caller draws straight to the window.
    bool SceneTarget(int w, int h);
    FragmentCount countFragments = FragmentCount::Off;
    int CountFragments(int w, int h);

    bool workedOutMips = false; // MipSelection::WorkedOut in effect
    // Per camera: log2 metres per pixel at a view depth of 1 m (orthographic: everywhere), and 1 for
    // a perspective camera, 0 for an orthographic one.
    float lodMetresPerPixel = 0.0f, lodPerspective = 1.0f;

    bool Init();
    // Runs GL calls, so the context that made these objects must still be current when the
    // renderer is destroyed.
    ~Impl() {
        // Zero names are ignored by GL, so a half-made renderer frees cleanly too.
        const GLuint buffers[] = {instanceBuffer, overlayVbo, overlayIbo, skyVbo, skyIbo, shadowQuad, shadowIndices, shadowInstanceBuffer};
        glDeleteBuffers(GLsizei(std::size(buffers)), buffers);
        const GLuint arrays[] = {overlayVao, skyVao, emptyVao, shadowVao};
        glDeleteVertexArrays(GLsizei(std::size(arrays)), arrays);
        glDeleteFramebuffers(1, &sceneFbo);
        const GLuint renderbuffers[] = {sceneColor, sceneDepth};
        glDeleteRenderbuffers(GLsizei(std::size(renderbuffers)), renderbuffers);
    }
    // Lets RenderCamera tell whether this camera's instances fit into the storage already
    // allocated.
    size_t instanceCapacity = 0; // bytes allocated in instanceBuffer
    void GatherScene(const Runtime& runtime);
    void FrameUniforms(const GlProgram& p, const Matrix4x4& viewProjection, Vector3 cameraPos,
                       Vector3 cameraForward = Vector3::Forward());
    void RenderCamera(const Runtime& runtime, const Camera* camera, float scale);
    void DrawSky(const Matrix4x4& viewProjection, Vector3 cameraPos, int width, int height,
                 const OcclusionBuffer* occlusion);
    void Draw(const DrawItem& item, const Mesh& mesh);
    int PickLights(const Bounds& bounds, const LightInfo* picked[]) const;
    int PickProjectors(const Bounds& bounds, const ProjectorInfo* picked[]) const;
    void DrawOverlays();
    // Skips the bind when the program is already current. Uniform calls act on the bound program,
    // so this has to come before them.
    void UseProgram(const GlProgram& p) {
        if (current != &p) {
            p.Use();
            current = &p;
        }
    }
};

// Builds every shader program, the fixed vertex array layouts and the default materials.
// workedOutMips must be decided before this runs, since it is compiled into the textured programs.
// Returns false if a program fails to build, before creating the buffers; the destructor copes
// with the names left at zero.
bool Renderer::Impl::Init() {
    using namespace GlShaders;
    bool ok = true;
    const std::string mips = workedOutMips ? "#define EXPLICIT_LOD\n" : "";
    // The bits of v choose the defines, so the index Draw computes lands on the matching program:
    // v = 5 is 1 + 4 and gets LIGHTS and TEXTURED but not PROJECTORS.
    for (int v = 0; v < 8; ++v) {
        const std::string defines = std::string("#define LIT\n") + (v & LightsBit ? "#define LIGHTS\n" : "") +
                                    (v & ProjectorsBit ? "#define PROJECTORS\n" : "") +
                                    (v & TextureBit ? "#define TEXTURED\n" : "") + mips;
        // Build stands to the left of && ok so that it runs even after an earlier failure. With
        // the operands swapped, one broken shader would keep the rest from being tried.
        ok = lit[v].Build(MeshVertex(defines), MeshFragment(defines), "lit " + std::to_string(v)) && ok;
    }
    const std::string glassDefines = "#define LIT\n#define LIGHTS\n#define PROJECTORS\n#define GLASS\n#define TEXTURED\n" + mips;
    ok = glass.Build(MeshVertex(glassDefines), MeshFragment(glassDefines), "glass") && ok;
    // The plain unlit program fetches no texture, so it takes no mip define.
    ok = unlit[0].Build(MeshVertex(""), MeshFragment(""), "unlit") && ok;
    ok = unlit[1].Build(MeshVertex("#define TEXTURED\n" + mips), MeshFragment("#define TEXTURED\n" + mips), "unlit textured") && ok;
    ok = sky.Build(SkyVertex(), SkyFragment(), "sky") && ok;
    ok = overlay.Build(OverlayVertex(), OverlayFragment(), "overlay") && ok;
    ok = fill.Build(FillVertex(), FillFragment(), "fill") && ok;
    ok = shadow.Build(ShadowVertex(), ShadowFragment(), "contact shadow") && ok;
    if (!ok) return false;
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceBuffer);

    glGenVertexArrays(1, &skyVao);
    glGenBuffers(1, &skyVbo);
    glGenBuffers(1, &skyIbo);
    // The vertex array remembers the element buffer bound while it is bound, and each attribute
    // remembers the array buffer bound at the time of glVertexAttribPointer. DrawSky can therefore
    // bind just skyVao and upload indices.
    glBindVertexArray(skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // The contact shadow quad; its instances stream into their own buffer, 16 floats each.
    glGenVertexArrays(1, &shadowVao);
    glGenBuffers(1, &shadowQuad);
    glGenBuffers(1, &shadowIndices);
    glGenBuffers(1, &shadowInstanceBuffer);
    glBindVertexArray(shadowVao);
    // Corners of a square from -1 to 1, which the half extents of each instance scale. The two
    // triangles share the diagonal from corner 0 to corner 2.
    const float corners[] = {-1, -1, -1, 1, 1, 1, 1, -1};
    const uint16_t quadIndices[] = {0, 1, 2, 0, 2, 3};
    glBindBuffer(GL_ARRAY_BUFFER, shadowQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quadIndices), quadIndices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceBuffer);
    // Attributes 1 to 4 each take four of the sixteen floats, at byte offsets 0, 16, 32 and 48.
    // The order must match what DrawContactShadows writes: centre and alpha, right and half width,
    // forward and half depth, then half size, corner radius and blur. Divisor 1 advances them once
    // per instance instead of once per vertex.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float), (void*)(size_t(i) * 4 * sizeof(float)));
        glVertexAttribDivisor(1 + i, 1);
    }

    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
    const auto stride = GLsizei(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, uv));
    glEnableVertexAttribArray(2);
    // Four bytes normalised to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex2D, color));
    glBindVertexArray(0);

    puff = TextureFactory::SoftDisc(64);
    defaultParticles = Material::Create(ShaderKind::Unlit, Color::White());
    defaultParticles->SetBlend(BlendMode::Alpha);
    defaultParticles->SetMainTexture(puff);
    defaultParticles->cullBackFaces = false;
    defaultStrips = Material::Create(ShaderKind::Unlit, Color(0.08f, 0.08f, 0.09f, 0.55f));
    defaultStrips->SetBlend(BlendMode::Alpha);
    defaultStrips->renderQueue = Material::TransparentQueue - 500;
    defaultStrips->cullBackFaces = false;
    return true;
}

// Rebuilds everything that does not depend on a camera. It runs before the cameras are drawn,
// because RenderCamera hands influences to the queue and Draw picks from lights and projectors.
void Renderer::Impl::GatherScene(const Runtime& runtime) {
    env = RenderEnvironment::Current(runtime);
    towardsSun = -env.sunDirection.Normalized();
    // A zero sun direction would leave the lighting with no direction, so the sun then stands
    // straight overhead.
    if (towardsSun.SqrMagnitude() == 0.0f) towardsSun = Vector3::Up();
    sunColor = env.sunColor * env.sunIntensity;
    bool haveSun = false;
    lights.clear();
    for (const Light* l : Light::Enabled(runtime)) {
        // Written as a negated comparison so that a NaN intensity is dropped along with zero and
        // negative ones.
        if (!l->IsActiveAndEnabled() || !(l->intensity > 0.0f)) continue;
        const Transform& t = l->GetTransform();
        // The first lit directional light replaces the environment's sun in both direction and
        // colour. Further ones are ignored, as the shaders receive one sun. Without any, the
        // environment's values set above stay in force.
        if (l->type == LightType::Directional) {
            if (haveSun) continue;
            haveSun = true;
            towardsSun = -t.Forward();
            sunColor = l->color * l->intensity;
            continue;
        }
        LightInfo info;
        info.position = t.Position();
        // Draw sends 1 / range², so the range is kept above zero: at the floor of 0.01 that is
        // 10000, where a range of 0 would give infinity.
        info.range = std::max(l->range, 0.01f);
        info.color = l->color * l->intensity;
        info.direction = t.Forward();
        // Half the cone angle as a cosine: a 60 degree spot gives cos 30, about 0.866. The clamp
        // keeps the half angle between 0.5 and 89.5 degrees, so the cosine stays positive. A point
        // light keeps -2, which is below any cosine.
        if (l->type == LightType::Spot)
            info.cosHalfAngle = std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Math::Deg2Rad);
        info.strength = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
        lights.push_back(info);
    }
    shadowQuads.clear();
    for (const ContactShadow* c : ContactShadow::Enabled(runtime)) {
        if (!c->IsActiveAndEnabled()) continue;
        const ContactShadow::Quad q = c->PlaceOnGround();
        // An alpha of 1/255 or less could darken an 8-bit channel by one step at most, so such a
        // shadow is not worth drawing.
        if (q.alpha > 1.0f / 255.0f) shadowQuads.push_back(q);
    }
    // Influences are made from the finished light list and the accepted projectors. A light or
    // projector missing here would not mark the items it reaches, and Draw would then skip picking
    // for them.
    influences.clear();
    for (const LightInfo& l : lights) influences.push_back(Reach::Sphere(l.position, l.range));
    projectors.clear();
    for (const Projector* p : Projector::Enabled(runtime)) {
        if (!p->IsActiveAndEnabled() || !p->material) continue;
        const Material& m = *p->material;
        ProjectorInfo info;
        info.worldToClip = p->WorldToProjectorClip();
        const Color c = m.GetColor();
        info.color = Color(c.r, c.g, c.b, c.a * m.GetFloat(ShaderProperty::Intensity));
        // Strength is the colour's alpha times the material's intensity. One with no strength is
        // dropped before either list is touched, so it costs no separate batches and no place
        // among the projectors of a draw.
        if (!(info.color.a > 0.0f)) continue;
        info.direction = p->GetTransform().Forward();
        info.additive = m.Blend() == BlendMode::Additive;
        info.bounds = p->WorldBounds();
        projectors.push_back(info);
        influences.push_back(Reach::Box(info.bounds));
    }
}

// Sets the values that hold for a whole camera. GL keeps uniforms inside each program object, so
// RenderCamera calls this for every program that Draw may choose, and Draw then sets just the
// per-item ones. It leaves p bound.
void Renderer::Impl::FrameUniforms(const GlProgram& p, const Matrix4x4& viewProjection, Vector3 cameraPos,
                                   Vector3 cameraForward) {
    UseProgram(p);
    const auto& u = p.u;
    if (u.viewProjection >= 0) glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.Data());
    // The test also saves the matrix inversion for programs that have no use for it.
    if (u.inverseViewProjection >= 0)
        glUniformMatrix4fv(u.inverseViewProjection, 1, GL_FALSE, viewProjection.Inverse().Data());
    SetVector3(u.cameraPos, cameraPos);
    SetVector3(u.cameraForward, cameraForward);
    SetColor3(u.fogColor, env.fogColor);
    if (u.fogParams >= 0) {
        const float span = std::max(env.fogEnd - env.fogStart, 0.01f);
        // Sends the start, the inverse of the span and an on/off flag. Fog from 50 to 150 gives
        // (50, 0.01, 1). The floor on the span keeps the inverse finite when start and end
        // coincide.
        glUniform3f(u.fogParams, env.fogStart, 1.0f / span, env.fog ? 1.0f : 0.0f);
    }
    SetColor3(u.skyZenith, env.skyZenith);
    SetColor3(u.skyHorizon, env.skyHorizon);
    SetColor3(u.skyGround, env.skyGround);
    SetVector3(u.sunDir, towardsSun);
    SetColor3(u.sunColor, sunColor);
    if (u.sunDisc >= 0) glUniform1f(u.sunDisc, std::max(env.sunDiscSize, 0.0f));
    SetColor3(u.ambientSky, env.ambientSky);
    SetColor3(u.ambientEquator, env.ambientEquator);
    SetColor3(u.ambientGround, env.ambientGround);
}

// After the opaque pass and before the sky (which then paints over any that hang past an edge):
// no depth writes, a small depth offset towards the eye, and what is under them multiplied by
// 1 - alpha.
void Renderer::Impl::DrawContactShadows(const ViewInfo& view, const Matrix4x4& viewProjection, Vector3 eye,
                                        Vector3 forward) {
    shadowInstances.clear();
    int count = 0;
    for (const ContactShadow::Quad& q : shadowQuads) {
        // The box around a turned rectangle: on each axis the half extents add up by the absolute
        // parts of both edge vectors. Half extents of 2 by 1 turned by 45 degrees give 1.41 + 0.71
        // = 2.12 along x and z. Bounds takes a full size, hence the doubling, and 0.05 gives the
        // flat quad a little height.
        const Vector3 r = q.right * q.halfExtent.x, f = q.forward * q.halfExtent.y;
        const Bounds box(q.center, Vector3(std::fabs(r.x) + std::fabs(f.x), 0.05f, std::fabs(r.z) + std::fabs(f.z)) * 2.0f);
        if (!view.frustum.Intersects(box)) continue;
        // The depth of the box's nearest point is that of its centre minus its reach along the
        // view direction. With the centre 205 ahead, a reach of 2 and fogEnd 200, the nearest
        // point is at 203 and the shadow is lost in fog. The thin vertical extent is left out of
        // the sum.
        if (view.fogEnd > 0.0f && Vector3::Dot(q.center - view.position, view.forward) -
                                          (box.extents.x * std::fabs(view.forward.x) + box.extents.z * std::fabs(view.forward.z)) >
                                      view.fogEnd)
            continue;
        // Uses the buffer left by the last queue.Build, so this method must follow the Build for
        // the same camera.
        if (!queue.Occlusion().IsVisible(box)) continue;
        // Sixteen floats per shadow, in the order of the attribute layout set in Init. A change to
        // one needs the same change in the other, and in the stride.
        shadowInstances.insert(shadowInstances.end(),
                               {q.center.x, q.center.y, q.center.z, q.alpha, q.right.x, q.right.y, q.right.z, q.halfExtent.x,
                                q.forward.x, q.forward.y, q.forward.z, q.halfExtent.y, q.halfSize.x, q.halfSize.y,
                                q.cornerRadius, q.blur});
        ++count;
    }
    if (count == 0) return;
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceBuffer);
    // Fresh storage for each camera, so the driver need not wait for an earlier draw that still
    // reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(shadowInstances.size() * sizeof(float)), shadowInstances.data(), GL_STREAM_DRAW);
    FrameUniforms(shadow, viewProjection, eye, forward);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glEnable(GL_BLEND);
    // The source colour is ignored and the target is scaled by 1 - alpha: a shadow alpha of 0.4
    // leaves 60% of the ground colour. The target's own alpha is kept as it was.
    glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, count);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    // Depth writes go back on for what is drawn next; the cull mode stays off, as Draw sets it for
    // each item.
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.contactShadows += count;
}

// Last of the opaque pass, at the far plane with no depth write, so it shades only the pixels
// nothing covers; tiles the occlusion buffer knows to be covered are not even rasterised.
void Renderer::Impl::DrawSky(const Matrix4x4& viewProjection, Vector3 cameraPos, int width, int height,
                             const OcclusionBuffer* occlusion) {
    constexpr float SkyDepth = 0.99999f; // NDC, as the vertex shader places it
    // Rounds up so a partial tile still covers the edge: 1000 pixels make (1000 + 31) / 32 = 32
    // columns, the last of them 8 pixels wide.
    const int columns = (width + SkyTile - 1) / SkyTile, rows = (height + SkyTile - 1) / SkyTile;
    if (columns <= 0 || rows <= 0) return;
    glBindVertexArray(skyVao);
    // The corners depend on the viewport size alone, so they are uploaded again just when it
    // changes. Cameras with viewports of different sizes make it change within a frame.
    if (skyGridWidth != width || skyGridHeight != height) {
        // Corners in NDC; the last column and row end at the viewport's edge.
        std::vector<float> corners;
        corners.reserve(size_t(columns + 1) * size_t(rows + 1) * 2);
        for (int y = 0; y <= rows; ++y)
            for (int x = 0; x <= columns; ++x)
                corners.insert(corners.end(), {float(std::min(x * SkyTile, width)) / float(width) * 2.0f - 1.0f,
                                               float(std::min(y * SkyTile, height)) / float(height) * 2.0f - 1.0f});
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(float)), corners.data(), GL_STATIC_DRAW);
        skyGridWidth = width;
        skyGridHeight = height;
    }
    // Chosen anew on every call, because what hides the sky differs by camera. A null occlusion
    // buffer draws every tile.
    skyIndices.clear();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            if (occlusion && occlusion->RectHidden(x * SkyTile, y * SkyTile, (x + 1) * SkyTile, (y + 1) * SkyTile, SkyDepth))
                continue;
            // The grid has one more corner than tiles in each row. With 40 columns, tile (2, 1)
            // starts at corner 1 * 41 + 2 = 43, and the corner one row further up is 84.
            const auto a = uint32_t(y * (columns + 1) + x), b = a + 1, c = a + uint32_t(columns + 1), d = c + 1;
            // Clockwise on screen (front faces), though culling is off for the sky.
            skyIndices.insert(skyIndices.end(), {a, c, d, a, d, b});
        }
    // Everything is covered, so there is nothing to draw and no state to change.
    if (skyIndices.empty()) return;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(skyIndices.size() * sizeof(uint32_t)), skyIndices.data(), GL_STREAM_DRAW);
    FrameUniforms(sky, viewProjection, cameraPos);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDrawElements(GL_TRIANGLES, GLsizei(skyIndices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
}

// Fills picked with up to MaxLightsPerDraw lights and returns how many; entries beyond that count
// are left unset. The pointers lead into lights, so they hold until the next GatherScene.
int Renderer::Impl::PickLights(const Bounds& bounds, const LightInfo* picked[]) const {
    // The strongest lights that reach the box.
    float scores[GlShaders::MaxLightsPerDraw];
    int n = 0;
    for (const LightInfo& l : lights) {
        const float d2 = bounds.SqrDistance(l.position);
        // The same strict test as Reach::Touches, so picking and batching agree on which lights
        // reach a box.
        if (d2 >= l.range * l.range) continue;
        // Strength falls with squared distance from the box, and the 1 keeps the score finite at
        // distance zero. Strength 2 at distance 0 scores 2, ahead of strength 8 at distance 3,
        // which scores 8 / 10 = 0.8.
        const float score = l.strength / (1.0f + d2);
        if (n < GlShaders::MaxLightsPerDraw) {
            picked[n] = &l;
            scores[n++] = score;
            continue;
        }
        // With all slots full, the newcomer takes the place of the lowest score if it beats it. A
        // tie keeps the light found earlier.
        const int weakest = int(std::min_element(scores, scores + n) - scores);
        if (scores[weakest] < score) {
            picked[weakest] = &l;
            scores[weakest] = score;
        }
    }
    return n;
}

// Projectors have no ranking: the first that meet the box win, in the order GatherScene stored
// them.
int Renderer::Impl::PickProjectors(const Bounds& bounds, const ProjectorInfo* picked[]) const {
    int n = 0;
    for (const ProjectorInfo& p : projectors)
        if (n < MaxProjectorsPerDraw && p.bounds.Intersects(bounds)) picked[n++] = &p;
    return n;
}

// Turns one queue entry into one instanced draw call. It expects the camera's FrameUniforms to be
// set already and the entry's instances to be in instanceBuffer. mesh is passed separately because
// a particle entry has none of its own.
void Renderer::Impl::Draw(const DrawItem& item, const Mesh& mesh) {
    const Material* mat = item.material;
    if (!mat) mat = item.particles ? defaultParticles.get() : defaultStrips.get();
    const ShaderKind kind = mat->Shader();
    const LightInfo* pickedLights[GlShaders::MaxLightsPerDraw];
    const ProjectorInfo* pickedProjectors[MaxProjectorsPerDraw];
    int lightCount = 0, projectorCount = 0;
    // The queue has already tested the item against every influence, so an untouched one skips
    // both searches and gets the cheaper program variants.
    if (kind != ShaderKind::Unlit && item.influenced) {
        lightCount = PickLights(item.bounds, pickedLights);
        projectorCount = PickProjectors(item.bounds, pickedProjectors);
    }
    const Texture* texture = item.texture;
    // The soft disc belongs to the default particle material alone. A particle system with its own
    // material but no texture is drawn untextured.
    if (!texture && item.particles && !item.material) texture = puff.get();
    // The glass program always samples, so it gets plain white when there is no texture.
    const int textured = texture || kind == ShaderKind::Glass ? TextureBit : 0;
    const GlProgram& p =
        kind == ShaderKind::Glass ? glass
        : kind == ShaderKind::Lit ? lit[(lightCount > 0 ? LightsBit : 0) | (projectorCount > 0 ? ProjectorsBit : 0) | textured]
                                  : unlit[textured ? 1 : 0];
    UseProgram(p);
    const auto& u = p.u;

    // Set for every item, since the item before may have left either state behind.
    if (mat->cullBackFaces && !item.particles)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    if (mat->IsTransparent()) {
        glEnable(GL_BLEND);
        // Additive adds the colour weighted by alpha and keeps the target's alpha. Alpha blending
        // mixes the colour by alpha and accumulates coverage: alpha 0.5 over a target alpha of 0.5
        // gives 0.5 + 0.5 * 0.5 = 0.75.
        if (mat->Blend() == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (u.additive >= 0) glUniform1f(u.additive, mat->Blend() == BlendMode::Additive ? 1.0f : 0.0f);

    if (textured) cache.BindTexture(texture);
    if (u.mainTexST >= 0)
        glUniform4f(u.mainTexST, item.textureScale.x, item.textureScale.y, item.textureOffset.x, item.textureOffset.y);
    if (u.lodParams >= 0) {
        // Texels per texture unit: the geometric mean of the two sides, as the density is.
        const float texels = texture ? float(texture->Width()) * float(texture->Height()) : 1.0f;
        const float scale = std::fabs(item.textureScale.x * item.textureScale.y);
        // Half the log2 of the area is the log2 of the geometric mean: 1024 by 256 texels at scale
        // 1 is 2^18 and gives 9, which stands for 512. The floor keeps a zero texture scale away
        // from log2(0).
        glUniform4f(u.lodParams, 0.5f * std::log2(std::max(texels * scale, 1e-12f)), lodMetresPerPixel, lodPerspective, 0.0f);
    }
    if (u.smoothness >= 0) glUniform1f(u.smoothness, std::clamp(mat->GetFloat(ShaderProperty::Smoothness), 0.0f, 1.0f));

    if (u.lightPosRange >= 0) {
        // Every slot is set: the shader always runs all four (unused ones have no colour).
        float posRange[4 * GlShaders::MaxLightsPerDraw] = {}, color[4 * GlShaders::MaxLightsPerDraw] = {},
              spot[4 * GlShaders::MaxLightsPerDraw] = {};
        // An unused slot would otherwise hold a cosine of 0, which reads as a spot with a half
        // angle of 90 degrees.
        for (int i = 0; i < GlShaders::MaxLightsPerDraw; ++i) spot[4 * i + 3] = -2.0f;
        for (int i = 0; i < lightCount; ++i) {
            const LightInfo& l = *pickedLights[i];
            // Four floats for each of the three uniform arrays, split up by the copies below:
            // position with inverse squared range, colour, then direction with cone cosine.
            const float values[12] = {l.position.x, l.position.y, l.position.z, 1.0f / (l.range * l.range),
                                      l.color.r,    l.color.g,    l.color.b,    1.0f,
                                      l.direction.x, l.direction.y, l.direction.z, l.cosHalfAngle};
            std::copy(values, values + 4, posRange + 4 * i);
            std::copy(values + 4, values + 8, color + 4 * i);
            std::copy(values + 8, values + 12, spot + 4 * i);
        }
        glUniform4fv(u.lightPosRange, GlShaders::MaxLightsPerDraw, posRange);
        glUniform4fv(u.lightColor, GlShaders::MaxLightsPerDraw, color);
        glUniform4fv(u.lightSpot, GlShaders::MaxLightsPerDraw, spot);
    }
    if (u.projectorMatrix >= 0) {
        float matrices[16 * MaxProjectorsPerDraw] = {}, colors[4 * MaxProjectorsPerDraw] = {},
              infos[4 * MaxProjectorsPerDraw] = {};
        for (int i = 0; i < MaxProjectorsPerDraw; ++i) matrices[16 * i + 15] = 1.0f; // w = 1 for unused slots
        for (int i = 0; i < projectorCount; ++i) {
            const ProjectorInfo& pr = *pickedProjectors[i];
            // Matrices go up without transposing, so the sixteen floats must already be in GL's
            // column-major order.
            std::copy(pr.worldToClip.m, pr.worldToClip.m + 16, matrices + 16 * i);
            const float values[8] = {pr.color.r,     pr.color.g,     pr.color.b,     pr.color.a,
                                     pr.direction.x, pr.direction.y, pr.direction.z, pr.additive ? 1.0f : 0.0f};
            std::copy(values, values + 4, colors + 4 * i);
            std::copy(values + 4, values + 8, infos + 4 * i);
        }
        glUniformMatrix4fv(u.projectorMatrix, MaxProjectorsPerDraw, GL_FALSE, matrices);
        glUniform4fv(u.projectorColor, MaxProjectorsPerDraw, colors);
        glUniform4fv(u.projectorInfo, MaxProjectorsPerDraw, infos);
    }

    // Binding the mesh comes before binding instanceBuffer: the attribute pointers below record
    // whichever array buffer is bound at that moment.
    const GpuCache::MeshBuffers* buffers = cache.Bind(mesh);
    if (!buffers) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // The draw call itself always starts at instance 0, so the attribute pointers are moved to the
    // item's first instance. For firstInstance 10 the base is 800 bytes and the colour starts at
    // 800 + 48 = 848.
    const size_t base = size_t(item.firstInstance) * sizeof(InstanceData);
    const auto stride = GLsizei(sizeof(InstanceData));
    using namespace GlShaders;
    for (GLuint row = 0; row < 3; ++row)
        glVertexAttribPointer(InstanceRow0Attribute + row, 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)(base + offsetof(InstanceData, row0) + row * 4 * sizeof(float)));
    glVertexAttribPointer(InstanceColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(InstanceEmissionAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(InstanceData, emission)));
    SubMesh sub = mesh.GetSubMesh(item.subMesh);
    if (item.indexCount > 0) {
        // A piece's range: the queue keeps it within the submesh, but never read past the indices.
        if (uint64_t(item.firstIndex) + item.indexCount > mesh.Indices().size()) return;
        sub = {item.firstIndex, item.indexCount};
    }
    // An empty submesh returns before the counters, so stats cover only draws really issued.
    if (sub.indexCount == 0) return;
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT,
                            (void*)(size_t(sub.firstIndex) * sizeof(uint32_t)), GLsizei(item.instanceCount));
    ++stats.drawCalls;
    ++stats.batches;
    stats.instances += int(item.instanceCount);
    // Triangles over all instances: 36 indices in 10 instances add 12 * 10 = 120.
    stats.triangles += int(sub.indexCount / 3 * item.instanceCount);
}

bool Renderer::Impl::SceneTarget(int w, int h) {
    // The usual case in a steady frame. A changed window size or render scale falls through and
    // gives the same names new storage.
    if (sceneFbo && sceneWidth == w && sceneHeight == h) return true;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    // Depth with stencil costs the same words as depth alone; the stencil counts fragments.
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves the window's framebuffer bound whether or not it worked; Render binds the scene
    // target itself afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("cannot make the scaled scene target; drawing at full resolution");
        // Falling back to full scale and dropping the automatic one stops later frames from trying
        // again for the sake of scaling.
        renderScale = 1.0f;
        dynamicScale.reset();
        return false;
    }
    sceneWidth = w;
    sceneHeight = h;
    return true;
}

// Draws one camera into the bound framebuffer. scale turns window pixels into target pixels: at
// 0.5 a 1280 by 720 rectangle becomes 640 by 360. The queue, instance buffer and frame uniforms
// are overwritten here, so a camera must be finished before the next begins.
void Renderer::Impl::RenderCamera(const Runtime& runtime, const Camera* camera, float scale) {
    float fx, fy, fw, fh;
    camera->PixelRect(fx, fy, fw, fh);
    fx *= scale;
    fy *= scale;
    fw *= scale;
    fh *= scale;
    const int x = int(std::lround(fx)), y = int(std::lround(fy)), w = int(std::lround(fw)), h = int(std::lround(fh));
    // A camera whose rectangle rounds away to nothing is skipped and not counted.
    if (w <= 0 || h <= 0) return;
    ++stats.cameras;
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor box. Without it, a camera covering part
    // of the screen would wipe what the others drew.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    GLbitfield clear = 0;
    switch (camera->clearFlags) {
    case CameraClear::Sky:
        glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        break;
    case CameraClear::SolidColor:
        glClearColor(camera->backgroundColor.r, camera->backgroundColor.g, camera->backgroundColor.b, 1.0f);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        break;
    case CameraClear::DepthOnly: clear = GL_DEPTH_BUFFER_BIT; break;
    case CameraClear::Nothing: break;
    }
    // glClear also obeys the depth mask, so depth writes must be on for the depth buffer to be
    // cleared.
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);

    const Matrix4x4 viewProjection = camera->ViewProjectionMatrix();
    // The projection's vertical scale: 1 / tan(half the field of view), or 1 / half the view height.
    const float verticalScale = std::fabs(camera->ProjectionMatrix().m[5]);
    // The view is 2 / verticalScale metres high at a depth of 1 m, spread over h pixels. A 90
    // degree view has scale 1, so with 1024 pixels it is 2 / 1024 = 1 / 512 m per pixel, stored as
    // -9. The floor avoids dividing by zero.
    lodMetresPerPixel = std::log2(2.0f / std::max(verticalScale * float(h), 1e-6f));
    lodPerspective = camera->orthographic ? 0.0f : 1.0f;
    const Vector3 eye = camera->GetTransform().Position();
    ViewInfo view{viewProjection, eye, Frustum(viewProjection)};
    view.forward = camera->GetTransform().Forward();
    if (occlusionCulling) {
        view.viewportWidth = w;
        view.viewportHeight = h;
    }
    // Linear fog is full at its end; a little margin keeps the cut out of sight.
    if (env.fog && env.fogEnd > env.fogStart) view.fogEnd = env.fogEnd * 1.02f;
    // Replaces the queue's lists with this camera's. Everything below, including the occlusion
    // tests for shadows and sky, reads the result of this call.
    queue.Build(view, MeshRenderer::Enabled(runtime), ParticleSystem::Enabled(runtime), StripRenderer::Enabled(runtime), &runtime,
                influences);
    stats.culled += queue.CulledCount() + queue.FoggedCount();
    stats.occluded += queue.OccludedCount();

    // Particle quads face this camera, so they are built per camera into the instance-free meshes.
    const Transform& ct = camera->GetTransform();
    const Vector3 right = ct.Right(), up = ct.Up();

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto& instances = queue.Instances();
    const size_t bytes = instances.size() * sizeof(InstanceData);
    // Overwritten in place (the window lets the previous frame finish first); grown by half when short.
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes + bytes / 2, size_t(64) * sizeof(InstanceData));
        // Makes room without filling it; the upload below does that. 100 instances are 8000 bytes
        // and reserve 12000, so the count can grow to 150 before the next allocation. The least
        // reserved is 64 instances.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
    const Vector3 forward = camera->GetTransform().Forward();
    // Every program is prepared, since which ones the items need is decided one by one in Draw.
    for (const GlProgram& p : lit) FrameUniforms(p, viewProjection, eye, forward);
    FrameUniforms(glass, viewProjection, eye, forward);
    for (const GlProgram& p : unlit) FrameUniforms(p, viewProjection, eye, forward);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Front faces are clockwise, the reverse of GL's default. With the default, culling would
    // remove the visible sides of solid meshes.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const DrawItem& item : queue.Opaque()) Draw(item, *item.mesh);

    // After the opaque pass, so only the pixels nothing covers pay for the sky.
    DrawContactShadows(view, viewProjection, eye, forward);
    if (camera->clearFlags == CameraClear::Sky) DrawSky(viewProjection, eye, w, h, &queue.Occlusion());

    // Blended items are tested against the opaque depth but don't write their own, so a pane or
    // particle cannot cut out another blended one drawn after it.
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : queue.Blended()) {
        if (item.particles) {
            // The pool grows when this frame needs more meshes than any before it. Holding them by
            // unique_ptr keeps each Mesh at its address while the vector grows.
            if (particleMeshesUsed == particleMeshes.size()) particleMeshes.push_back(std::make_unique<Mesh>("Particles"));
            Mesh& m = *particleMeshes[particleMeshesUsed++];
            m.Vertices().clear();
            m.Indices().clear();
            item.particles->BuildBillboards(right, up, m.Vertices(), m.Indices());
            m.Apply();
            Draw(item, m);
        } else if (item.mesh) {
            Draw(item, *item.mesh);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The stencil holds each pixel's count (up to 255). Its bits are added into the cleared colour one
// pass each, so the red channel ends up equal to the count, and that is read back and summed.
int Renderer::Impl::CountFragments(int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    // The stencil is only read here; keeping it unchanged lets all eight passes test the same
    // counts.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    UseProgram(fill);
    glBindVertexArray(emptyVao);
    for (int bit = 0; bit < 8; ++bit) {
        // Passes where the stencil has this bit set. A count of 5 passes for bits 1 and 4, so red
        // adds up to 1/255 + 4/255 and is read back as 5.
        glStencilFunc(GL_EQUAL, 1 << bit, GLuint(1 << bit));
        glUniform4f(fill.u.color, float(1 << bit) / 255.0f, 0, 0, 0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    std::vector<Color32> pixels(size_t(w) * size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    long long sum = 0;
    for (const Color32& c : pixels) sum += c.r;
    // Summed in 64 bits and capped, as a large target with many layers could go beyond an int.
    return int(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

// Draws the submitted lists in order, without depth, so later ones cover earlier ones. It works at
// window size in the bound framebuffer, which Render has set back to the window by then.
void Renderer::Impl::DrawOverlays() {
    if (overlays.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UseProgram(overlay);
    if (overlay.u.screenSize >= 0) glUniform2f(overlay.u.screenSize, float(width), float(height));
    // The element buffer binding belongs to the vertex array, so this must be bound before the
    // index uploads below for them to reach overlayIbo.
    glBindVertexArray(overlayVao);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawList2D* list : overlays) {
        if (list->Indices().empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->Vertices().size() * sizeof(Vertex2D)), list->Vertices().data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->Indices().size() * sizeof(uint32_t)),
                     list->Indices().data(), GL_STREAM_DRAW);
        const auto vertexCount = uint32_t(list->Vertices().size());
        for (const DrawCommand2D& cmd : list->Commands()) {
            if (cmd.indexCount == 0) continue;
            // A command reaching past the index list, or using an index past the vertex list, is
            // dropped whole; GL would otherwise read outside the buffers. The other commands of
            // the list still draw.
            if (size_t(cmd.firstIndex) + cmd.indexCount > list->Indices().size()) continue;
            bool inRange = true;
            for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount && inRange; ++i)
                inRange = list->Indices()[i] < vertexCount;
            if (!inRange) continue;
            // A negative clip width means no clipping, while a width of 0 is a real clip that lets
            // nothing through.
            if (cmd.clip.width >= 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(cmd.clip.x, cmd.clip.y, std::max(cmd.clip.width, 0), std::max(cmd.clip.height, 0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            cache.BindTexture(cmd.texture);
            glBindVertexArray(overlayVao);
            glDrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                           (void*)(size_t(cmd.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // The lists serve one frame: whoever wants an overlay submits it again for the next.
    overlays.clear();
}

Renderer::Renderer() = default;

// Recognises Mesa's and SwiftShader's CPU rasterisers by GL's renderer string. It needs a current
// context; without a string the answer is false.
bool IsSoftwareRasterizer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "SwiftShader"));
}

// Takes the render hook out first, since it captures this object and would otherwise be called
// after its end.
Renderer::~Renderer() { Uninstall(); }

// Returns null when the shaders do not build. Needs a current GL context, as both the rasteriser
// check and Init use it.
std::unique_ptr<Renderer> Renderer::Create(const RendererSettings& settings) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->impl_ = std::make_unique<Impl>();
    Impl& d = *r->impl_;
    d.software = IsSoftwareRasterizer();
    using Mips = RendererSettings::MipSelection;
    // Settled before Init, which compiles the choice into the shaders. Automatic takes the
    // worked-out mips on a software rasteriser only.
    d.workedOutMips = settings.mipSelection == Mips::WorkedOut || (settings.mipSelection == Mips::Automatic && d.software);
    if (!d.Init()) {
        Log::Error("the renderer cannot start: its shaders do not build on this GL context");
        return nullptr;
    }
    d.occlusionCulling = settings.occlusionCulling;
    float scale = settings.renderScale;
    // Zero, negative or NaN asks for an automatic scale. A positive one is fixed and clamped
    // below, so 0.1 becomes 0.25 and 2 becomes 1.
    if (!(scale > 0.0f)) {
        DynamicResolutionSettings dynamic;
        // From full resolution; lower only while that measurably shortens frames (a software
        // rasteriser pays a full-screen pass for the upscale, so often it does not).
        dynamic.minScale = d.software ? 0.5f : 0.6f;
        dynamic.maxScale = 1.0f;
        dynamic.startScale = 1.0f;
        d.dynamicScale.emplace(dynamic);
        scale = d.dynamicScale->Scale();
        Log::Info("3D drawn at " + std::to_string(int(std::lround(scale * 100.0f))) + "% of the window's resolution, kept between " +
                  std::to_string(int(std::lround(dynamic.minScale * 100.0f))) + "% and " +
                  std::to_string(int(std::lround(dynamic.maxScale * 100.0f))) + "% by the frame time, lower only where that pays" +
                  (d.software ? " (software rasteriser)" : ""));
    }
    d.renderScale = std::clamp(scale, 0.25f, 1.0f);
    if (!d.dynamicScale && d.renderScale < 1.0f)
        Log::Info("3D drawn at " + std::to_string(int(std::lround(d.renderScale * 100.0f))) + "% of the window's resolution");
    return r;
}

float Renderer::RenderScale() const { return impl_->renderScale; }
// Once a time of zero or more has been reported, Render feeds it to the dynamic scale in place of
// the interval between frames. The last report stays in use until another arrives.
void Renderer::ReportFrameWork(float seconds) { impl_->reportedWork = seconds; }
bool Renderer::IsSoftware() const { return impl_->software; }
void Renderer::SetCountFragments(FragmentCount count) { impl_->countFragments = count; }

// Moves the renderer to this runtime, leaving the previous one first. The hook holds this object
// and the runtime by pointer, so neither may go away before Uninstall.
void Renderer::Install(Runtime& runtime) {
    Uninstall();
    runtime_ = &runtime;
    runtime.SetService<Renderer>(this);
    hook_ = runtime.AddHook(FramePhase::Render, HookPriority::Default, [this] { Render(*runtime_); });
}

void Renderer::Uninstall() {
    if (!runtime_) return;
    runtime_->RemoveHook(hook_);
    // Clears the service only if it is still this renderer, so another one installed since is not
    // knocked out. Calling Uninstall twice does no harm, as the second call finds no runtime.
    if (runtime_->GetService<Renderer>() == this) runtime_->SetService<Renderer>(nullptr);
    runtime_ = nullptr;
    hook_ = 0;
}

// Keeps just the address: the list must live, with its final contents, until the next Render draws
// it. Lists appear in the order they were submitted.
void Renderer::SubmitOverlay(const DrawList2D& list) { impl_->overlays.push_back(&list); }

const RenderStats& Renderer::Stats() const { return impl_->stats; }

// Draws one whole frame: scale, scene gathering, cameras, copy to the window, then overlays. Stats
// start from zero here and describe this frame alone.
void Renderer::Render(const Runtime& runtime) {
    Impl& d = *impl_;
    d.stats = RenderStats{};
    d.cache.textureUploads = d.cache.meshUploads = 0;
    d.particleMeshesUsed = 0;
    // Other code may have bound a program since the last frame, so the first UseProgram must
    // really bind one.
    d.current = nullptr;
    d.width = Screen::Width();
    d.height = Screen::Height();
    if (d.dynamicScale) {
        const auto now = std::chrono::steady_clock::now();
        // Reported work is preferred over the time between frames. With neither, as on the first
        // frame, the scale stays where it started.
        if (d.reportedWork >= 0.0f)
            d.renderScale = d.dynamicScale->Update(d.reportedWork);
        else if (d.lastFrame.time_since_epoch().count() != 0)
            d.renderScale = d.dynamicScale->Update(std::chrono::duration<float>(now - d.lastFrame).count());
        d.lastFrame = now;
    }
    d.GatherScene(runtime);

    std::vector<const Camera*> cameras;
    for (const Camera* c : Camera::Enabled(runtime))
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    // Lower depth is drawn first, so higher cameras land on top. The stable sort keeps cameras of
    // equal depth in the order they are enabled.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // The 3D scene goes to the scaled target when there is one; the overlay always to the screen.
    const int sw = std::max(1, int(std::lround(float(d.width) * d.renderScale)));
    const int sh = std::max(1, int(std::lround(float(d.height) * d.renderScale)));
    // Counting needs the offscreen target even at full scale, because that is where the stencil
    // is. If the target cannot be made, the frame goes straight to the window and nothing is
    // counted.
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
        // The second operation applies when the depth test fails, the third when it passes.
        // Rasterised adds one in both cases, otherwise just the fragments that pass count. GL_INCR
        // stops at 255 instead of wrapping.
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
        // No queue was built for this view, so no occlusion buffer is passed and the whole sky is
        // drawn.
        d.DrawSky(vp, eye, scaled ? sw : d.width, scaled ? sh : d.height, nullptr);
    }
    for (const Camera* c : cameras) d.RenderCamera(runtime, c, scaled ? d.renderScale : 1.0f);
    // The copy and the overlays are not part of the count.
    if (counting) glDisable(GL_STENCIL_TEST);
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Equal sizes are copied pixel for pixel; otherwise linear filtering smooths the stretch
        // to the window's size.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT,
                          sw == d.width && sh == d.height ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ++d.stats.drawCalls;
    }
    // Comes after the copy, because counting wipes the scene target's colour.
    if (counting) d.stats.fragments = d.CountFragments(sw, sh);
    d.DrawOverlays();
    glBindVertexArray(0);
    d.stats.textureUploads = d.cache.textureUploads;
    d.stats.meshUploads = d.cache.meshUploads;
}

// Reads the window's framebuffer at the size of the last rendered frame, or the screen's size
// before there was one. On failure it returns false and leaves out untouched.
bool Renderer::ReadPixels(Image& out) const {
    const int w = impl_->width > 0 ? impl_->width : Screen::Width();
    const int h = impl_->height > 0 ? impl_->height : Screen::Height();
    if (w <= 0 || h <= 0) return false;
    std::vector<Color32> raw(size_t(w) * size_t(h));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows of four-byte pixels are multiples of 4 bytes long, so no padding is added and the
    // tightly packed vector fits exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
        Log::Error("cannot read back the frame");
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.resize(raw.size());
    // GL rows start at the bottom; images start at the top.
    for (int row = 0; row < h; ++row) {
        // Flips the rows: with h = 4, output row 0 comes from GL row 3. Alpha is set to 255, so
        // blending left in the framebuffer cannot make the image see-through.
        const Color32* src = raw.data() + size_t(h - 1 - row) * size_t(w);
        Color32* dst = out.pixels.data() + size_t(row) * size_t(w);
        for (int x = 0; x < w; ++x) dst[x] = Color32(src[x].r, src[x].g, src[x].b, 255);
    }
    return true;
}

// If the frame cannot be read, no file is written and the result is false, as it is when writing
// the PNG fails.
bool Renderer::SaveScreenshot(const std::string& path) const {
    Image image;
    return ReadPixels(image) && WritePng(path, image);
}

} // namespace Platform
