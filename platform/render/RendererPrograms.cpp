// The renderer's programs, vertex arrays and buffers, made once in its context; and the uniforms
// every program shares, set once a camera.
#include "platform/render/RendererImpl.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "platform/render/DrawList2D.h"
#include "platform/render/GlShaders.h"
#include "platform/render/TextureFactory.h"

namespace Platform {
namespace {

// Alpha is dropped, since the uniform is a vec3. A location of -1 means the program has no such
// uniform, and the call is skipped.
void SetColor3(GLint location, Color c) {
    if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}
void SetVector3(GLint location, Vector3 v) {
    if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}

// A vertex array with its vertex and index buffers, left bound for the attributes to be set.
void MakeBoundArrays(GLuint& vao, GLuint& vertices, GLuint& indices) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vertices);
    glGenBuffers(1, &indices);
    // The vertex array is bound before the index buffer because it records the
    // GL_ELEMENT_ARRAY_BUFFER binding. The vertex buffer is only recorded later, by each
    // glVertexAttribPointer call.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
}

} // namespace

// Unpacks an influence number into shader defines: LightsBit switches LIGHTS on, and the quotient
// by ProjectorStep is the projector count. With no projectors PROJECTORS stays undefined rather
// than being 0.
std::string Renderer::Impl::InfluenceDefines(int influence) {
    const int projectors = influence / ProjectorStep;
    return std::string(influence & LightsBit ? "#define LIGHTS\n" : "") +
           (projectors > 0 ? "#define PROJECTORS " + std::to_string(projectors) + "\n" : "");
}

// Needs a current GL context. When a program fails to build it returns before any buffer or vertex
// array is made.
bool Renderer::Impl::Init() {
    if (!BuildPrograms()) return false;
    glGenVertexArrays(1, &emptyVao);
    // Only the name is made here; UploadInstances gives it storage once the instances outgrow
    // instanceCapacity.
    glGenBuffers(1, &instanceBuffer);
    MakeSkyArrays();
    MakeShadowArrays();
    MakeOverlayArrays();
    MakeDefaultMaterials();
    return true;
}

// Every program, each compiled even after one fails, so the log names all that do not build.
bool Renderer::Impl::BuildPrograms() {
    using namespace GlShaders;
    bool ok = true;
    const std::string mips = workedOutMips ? "#define EXPLICIT_LOD\n" : "";
    // The index is the influence, plus TextureBit for the textured half. This relies on TextureBit
    // being equal to InfluenceCount, so that the modulo strips it again.
    for (int v = 0; v < 2 * InfluenceCount; ++v) {
        const std::string defines = "#define LIT\n" + InfluenceDefines(v % InfluenceCount) +
                                    (v >= TextureBit ? "#define TEXTURED\n" : "") + mips;
        // Build stands to the left of && so that it runs even when ok is already false; the other
        // way round, the first failure would skip the rest.
        ok = lit[v].Build(MeshVertex(defines), MeshFragment(defines), "lit " + std::to_string(v)) && ok;
    }
    // The order here fixes the first index of patterned and the index of patternedFogFree.
    const char* const patternDefines[PatternCount] = {"#define WINDOWS\n", "#define PAVING\n", "#define ROAD\n"};
    for (int k = 0; k < PatternCount; ++k)
        for (int v = 0; v < InfluenceCount; ++v) {
            const std::string defines = std::string("#define LIT\n#define TEXTURED\n") + patternDefines[k] + InfluenceDefines(v) + mips;
            ok = patterned[k][v].Build(MeshVertex(defines), MeshFragment(defines), "patterned " + std::to_string(k) + "." + std::to_string(v)) && ok;
        }
    // The fog-free twins carry no LIGHTS or PROJECTORS define, so they match influence 0 only.
    // Index 1 is textured.
    for (int t = 0; t < 2; ++t) {
        const std::string defines = std::string("#define LIT\n#define NO_FOG\n") + (t ? "#define TEXTURED\n" : "") + mips;
        ok = litFogFree[t].Build(MeshVertex(defines), MeshFragment(defines), "lit fog-free " + std::to_string(t)) && ok;
    }
    for (int k = 0; k < PatternCount; ++k) {
        const std::string defines = std::string("#define LIT\n#define TEXTURED\n#define NO_FOG\n") + patternDefines[k] + mips;
        ok = patternedFogFree[k].Build(MeshVertex(defines), MeshFragment(defines), "patterned fog-free " + std::to_string(k)) && ok;
    }
    // Indexed by projector count alone. The bound is inclusive, so glass needs
    // MaxProjectorsPerDraw + 1 entries.
    for (int n = 0; n <= MaxProjectorsPerDraw; ++n) {
        const std::string defines = "#define LIT\n#define GLASS\n#define TEXTURED\n" + InfluenceDefines(Influence(1, n)) + mips;
        ok = glass[n].Build(MeshVertex(defines), MeshFragment(defines), "glass " + std::to_string(n)) && ok;
    }
    ok = BuildPaintPrograms(mips) && ok;
    ok = unlit[0].Build(MeshVertex(""), MeshFragment(""), "unlit") && ok;
    ok = unlit[1].Build(MeshVertex("#define TEXTURED\n" + mips), MeshFragment("#define TEXTURED\n" + mips), "unlit textured") && ok;
    ok = sky.Build(SkyVertex(), SkyFragment(), "sky") && ok;
    ok = overlay.Build(OverlayVertex(), OverlayFragment(), "overlay") && ok;
    ok = overlayPlain.Build(OverlayVertex(), OverlayPlainFragment(), "overlay plain") && ok;
    ok = fill.Build(FillVertex(), FillFragment(), "fill") && ok;
    ok = shadow.Build(ShadowVertex(), ShadowFragment(), "contact shadow") && ok;
    return ok;
}

// No data is uploaded here: DrawSky fills the corners when the viewport size changes and the
// indices at each draw. It binds only skyVao before uploading indices, so it depends on skyIbo
// being recorded in that vertex array.
void Renderer::Impl::MakeSkyArrays() {
    MakeBoundArrays(skyVao, skyVbo, skyIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
}

// The contact shadow quad; its instances stream into their own buffer, 16 floats each.
void Renderer::Impl::MakeShadowArrays() {
    glGenVertexArrays(1, &shadowVao);
    glGenBuffers(1, &shadowQuad);
    glGenBuffers(1, &shadowIndices);
    glGenBuffers(1, &shadowInstanceBuffer);
    glBindVertexArray(shadowVao);
    const float corners[] = {-1, -1, -1, 1, 1, 1, 1, -1};
    // Six 16-bit indices, two triangles sharing the diagonal from corner 0 to corner 2. The count
    // and type must agree with the draw call in DrawContactShadows.
    const uint16_t quadIndices[] = {0, 1, 2, 0, 2, 3};
    glBindBuffer(GL_ARRAY_BUFFER, shadowQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quadIndices), quadIndices, GL_STATIC_DRAW);
    // Attribute 0 keeps reading shadowQuad, because its pointer was set while that buffer was
    // bound. The pointers below take the instance buffer instead.
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceBuffer);
    // Four vec4 attributes, in the order DrawContactShadows writes its floats. For i = 2,
    // attribute 3 starts at byte 2 * 4 * 4 = 32, which is float 8: the quad's forward vector
    // followed by halfExtent.y.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float), (void*)(size_t(i) * 4 * sizeof(float)));
        // Steps once per instance, so all four corners of a quad read the same values.
        glVertexAttribDivisor(1 + i, 1);
    }
}

void Renderer::Impl::MakeOverlayArrays() {
    MakeBoundArrays(overlayVao, overlayVbo, overlayIbo);
    const auto stride = GLsizei(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, uv));
    glEnableVertexAttribArray(2);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex2D, color));
    // Unbound so that a later index buffer binding is not recorded in overlayVao.
    glBindVertexArray(0);
}

// What particles and strips without a material of their own draw with.
void Renderer::Impl::MakeDefaultMaterials() {
    puff = TextureFactory::SoftDisc(64);
    defaultParticles = Material::Create(ShaderKind::Unlit, Color::White());
    defaultParticles->SetBlend(BlendMode::Alpha);
    defaultParticles->SetMainTexture(puff);
    defaultParticles->cullBackFaces = false;
    defaultStrips = Material::Create(ShaderKind::Unlit, Color(0.08f, 0.08f, 0.09f, 0.55f));
    defaultStrips->SetBlend(BlendMode::Alpha);
    defaultStrips->renderQueue = Material::TransparentQueue - 500;
    // Drawn from both sides, so a strip does not vanish when its winding faces away from the
    // camera.
    defaultStrips->cullBackFaces = false;
}

// Must run with the GL context current. Only raw GL names are deleted here; reflectionMap and the
// particle meshes are held by smart pointers and are released after this body.
Renderer::Impl::~Impl() {
    // Zero names are ignored by GL, so a half-made renderer frees cleanly too.
    const GLuint buffers[] = {instanceBuffer, overlayVbo, overlayIbo, skyVbo, skyIbo, shadowQuad, shadowIndices, shadowInstanceBuffer};
    glDeleteBuffers(GLsizei(std::size(buffers)), buffers);
    const GLuint arrays[] = {overlayVao, skyVao, emptyVao, shadowVao};
    glDeleteVertexArrays(GLsizei(std::size(arrays)), arrays);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteFramebuffers(1, &overlayFbo);
    glDeleteTextures(1, &overlayTexture);
    const GLuint renderbuffers[] = {sceneColor, sceneDepth};
    glDeleteRenderbuffers(GLsizei(std::size(renderbuffers)), renderbuffers);
}

// Leaves p as the current program, and DrawSky and DrawContactShadows draw straight afterwards
// relying on that. Uniform values stay with their program, so RenderCamera can set them all first
// and draw later.
void Renderer::Impl::FrameUniforms(const GlProgram& p, const Matrix4x4& viewProjection, Vector3 cameraPos,
                                   Vector3 cameraForward) {
    UseProgram(p);
    const auto& u = p.u;
    if (u.viewProjection >= 0) glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.Data());
    // The inverse is computed only for programs that read it.
    if (u.inverseViewProjection >= 0)
        glUniformMatrix4fv(u.inverseViewProjection, 1, GL_FALSE, viewProjection.Inverse().Data());
    SetVector3(u.cameraPos, cameraPos);
    SetVector3(u.cameraForward, cameraForward);
    SetColor3(u.fogColor, env.fogColor);
    if (u.fogParams >= 0) {
        // The floor keeps the division finite when the fog's end is at or before its start. A fog
        // from 50 to 250 has a span of 200 and sends 50, 0.005 and 1; with fog off the last value
        // is 0.
        const float span = std::max(env.fogEnd - env.fogStart, 0.01f);
        glUniform3f(u.fogParams, env.fogStart, 1.0f / span, env.fog ? 1.0f : 0.0f);
    }
    SetColor3(u.skyZenith, env.skyZenith);
    SetColor3(u.skyHorizon, env.skyHorizon);
    SetColor3(u.skyGround, env.skyGround);
    // The sun's direction and colour come from the renderer's own members, not from env, so they
    // must be up to date before this is called.
    SetVector3(u.sunDir, towardsSun);
    SetColor3(u.sunColor, sunColor);
    if (u.sunDisc >= 0) glUniform1f(u.sunDisc, std::max(env.sunDiscSize, 0.0f));
    SetColor3(u.ambientSky, env.ambientSky);
    SetColor3(u.ambientEquator, env.ambientEquator);
    SetColor3(u.ambientGround, env.ambientGround);
}

} // namespace Platform
