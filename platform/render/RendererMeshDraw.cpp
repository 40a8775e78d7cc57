// One queued batch as one instanced draw call: its program by what it needs per pixel, blend and
// cull state, and the lights and projectors that reach it.
#include "platform/render/RendererImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlShaders.h"
#include "platform/render/Texture.h"

namespace Platform {

// Takes one queued batch from its bounds to a GL draw. Draw picks the lights and projectors that
// touch the box, and their counts, with the shader kind and texture, index the table of compiled
// variants. The chosen program is made current before any uniform is set, since glUniform calls
// write to the program in use. DrawInstances then points the instance attributes at the batch's
// rows and issues the call. The gathered lights and projectors, the camera's eye, forward, fog and
// mip terms, and the filled instance buffer are read as they stand, so they must be ready
// beforehand.
int Renderer::Impl::PickLights(const Bounds& bounds, const LightInfo* picked[]) const {
    // The strongest lights that reach the box.
    float scores[GlShaders::MaxLightsPerDraw];
    int n = 0;
    for (const LightInfo& l : lights) {
        const float d2 = bounds.SqrDistance(l.position);
        // A box exactly at the range is left out, and so is any light of range zero, which keeps
        // the division by range squared in SetLightUniforms finite.
        if (d2 >= l.range * l.range) continue;
        // Nearness counts as well as strength: strength 8 at a squared distance of 3 scores 2 and
        // loses to strength 3 at distance 0, which scores 3. The added one keeps the score finite
        // there.
        const float score = l.strength / (1.0f + d2);
        if (n < GlShaders::MaxLightsPerDraw) {
            picked[n] = &l;
            scores[n++] = score;
            continue;
        }
        const int weakest = int(std::min_element(scores, scores + n) - scores);
        // With the slots full, a newcomer must be strictly stronger than the weakest pick, so ties
        // keep the earlier light. The picks end up in no particular order.
        if (scores[weakest] < score) {
            picked[weakest] = &l;
            scores[weakest] = score;
        }
    }
    return n;
}

int Renderer::Impl::PickProjectors(const Bounds& bounds, const ProjectorInfo* picked[]) const {
    int n = 0;
    // Projectors are not ranked: the first ones in list order that touch the box win. The cap also
    // keeps the count a valid index into the program variants.
    for (const ProjectorInfo& p : projectors)
        if (n < MaxProjectorsPerDraw && p.bounds.Intersects(bounds)) picked[n++] = &p;
    return n;
}

void Renderer::Impl::Draw(const DrawItem& item, const Mesh& mesh) {
    const Material* mat = item.material;
    if (!mat) mat = item.particles ? defaultParticles.get() : defaultStrips.get();
    const ShaderKind kind = mat->Shader();
    const LightInfo* pickedLights[GlShaders::MaxLightsPerDraw];
    const ProjectorInfo* pickedProjectors[MaxProjectorsPerDraw];
    int lightCount = 0, projectorCount = 0;
    // Unlit or uninfluenced batches keep both counts at zero, which skips the box tests and
    // selects influence 0.
    if (kind != ShaderKind::Unlit && item.influenced) {
        lightCount = PickLights(item.bounds, pickedLights);
        projectorCount = item.projected ? PickProjectors(item.bounds, pickedProjectors) : 0;
    }
    const Texture* texture = item.texture;
    // Only particles without a material of their own fall back to the puff; with a material but no
    // texture they stay untextured.
    if (!texture && item.particles && !item.material) texture = puff.get();
    // The glass program always samples, so it gets plain white when there is no texture.
    const int textured = kind == ShaderKind::Paint ? 0 : texture || kind == ShaderKind::Glass ? TextureBit : 0;
    // Only whether there are lights matters here, not how many. Three lights and one projector
    // give 1 + 2 * 1 = 3, and a texture adds 6, so a lit draw takes lit[9] of the 12.
    const int influence = Influence(lightCount, projectorCount);
    const bool patternedDraw = kind == ShaderKind::Lit && textured && mat->pattern != SurfacePattern::None;
    const GlProgram& picked =
        kind == ShaderKind::Glass   ? glass[projectorCount]
        : kind == ShaderKind::Paint ? paint[influence]
        : patternedDraw             ? patterned[int(mat->pattern) - 1][influence]
        : kind == ShaderKind::Lit ? lit[influence + textured]
                                  : unlit[textured ? 1 : 0];
    // Fog-free twins exist for influence 0 only, so a batch with any light or projector keeps its
    // fogged program.
    const GlProgram& p = influence == 0 ? FogFree(picked, item.bounds, kind, patternedDraw ? int(mat->pattern) : 0, textured != 0) : picked;
    UseProgram(p);
    if (kind == ShaderKind::Paint) BindReflectionMap();
    SetCullAndBlend(*mat, item.particles != nullptr);
    // A negative location means the program has no such uniform; the same test guards the other
    // optional uniforms.
    if (p.u.additive >= 0) glUniform1f(p.u.additive, mat->Blend() == BlendMode::Additive ? 1.0f : 0.0f);
    SetSurfaceUniforms(p.u, item, *mat, texture, textured != 0);
    if (p.u.lightPosRange >= 0) SetLightUniforms(p.u, pickedLights, lightCount);
    if (p.u.projectorMatrix >= 0) SetProjectorUniforms(p.u, pickedProjectors, projectorCount);
    DrawInstances(item, mesh);
}

// The fog-free twin of an uninfluenced lit, patterned or paint program when the fog is nothing at
// the batch's farthest corner (fog grows with view depth only), else `p` itself.
const GlProgram& Renderer::Impl::FogFree(const GlProgram& p, const Bounds& bounds, ShaderKind kind, int pattern,
                                         bool textured) const {
    if (!fogFreePrograms || (kind != ShaderKind::Lit && kind != ShaderKind::Paint)) return p;
    const Vector3 e = bounds.extents;
    // Depth of the box's farthest corner along the view: the centre's depth plus each extent
    // weighted by the forward's absolute component. With forward (0.6, 0, 0.8), extents (1, 1, 2)
    // and a centre 10 deep, that is 10 + 0.6 + 1.6 = 12.2.
    const float farthest = Vector3::Dot(bounds.center - viewEye, viewForward) + std::fabs(viewForward.x) * e.x +
                           std::fabs(viewForward.y) * e.y + std::fabs(viewForward.z) * e.z;
    // Written as a negation so that a depth that is not a number keeps the fogged program.
    if (!(farthest <= fogFreeDepth)) return p;
    if (kind == ShaderKind::Paint) return paintFogFree;
    return pattern > 0 ? patternedFogFree[pattern - 1] : litFogFree[textured ? 1 : 0];
}

// Sets culling and blending outright for every batch, so nothing carries over from the one before.
// Particles show both faces whatever their material says.
void Renderer::Impl::SetCullAndBlend(const Material& mat, bool particles) {
    if (mat.cullBackFaces && !particles)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    if (mat.IsTransparent()) {
        glEnable(GL_BLEND);
        // Additive draws leave the target's alpha as it was, while ordinary blending accumulates
        // coverage: 0.5 over 0.5 gives 0.75.
        if (mat.Blend() == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// The texture (bound when the program samples one), its placement, its mip level terms and the
// material's smoothness.
void Renderer::Impl::SetSurfaceUniforms(const GlProgram::Uniforms& u, const DrawItem& item, const Material& mat,
                                        const Texture* texture, bool textured) {
    if (textured) cache.BindTexture(texture);
    if (u.mainTexST >= 0)
        glUniform4f(u.mainTexST, item.textureScale.x, item.textureScale.y, item.textureOffset.x, item.textureOffset.y);
    if (u.lodParams >= 0) {
        // Texels per texture unit: the geometric mean of the two sides, as the density is.
        const float texels = texture ? float(texture->Width()) * float(texture->Height()) : 1.0f;
        // The sign goes because a mirrored texture has the same density. Half the log of the area
        // is the log of the mean side: 256 x 256 texels at scale 2 x 2 give 0.5 * log2(262144) =
        // 9, or 512 texels. The floor of 1e-12 keeps a zero scale from yielding minus infinity.
        const float scale = std::fabs(item.textureScale.x * item.textureScale.y);
        glUniform4f(u.lodParams, 0.5f * std::log2(std::max(texels * scale, 1e-12f)), lodMetresPerPixel, lodPerspective, 0.0f);
    }
    if (u.smoothness >= 0) glUniform1f(u.smoothness, std::clamp(mat.GetFloat(ShaderProperty::Smoothness), 0.0f, 1.0f));
}

void Renderer::Impl::SetLightUniforms(const GlProgram::Uniforms& u, const LightInfo* const picked[], int count) {
    // Every slot is set: the shader always runs all four (unused ones have no colour).
    float posRange[4 * GlShaders::MaxLightsPerDraw] = {}, color[4 * GlShaders::MaxLightsPerDraw] = {},
          spot[4 * GlShaders::MaxLightsPerDraw] = {};
    // Unused slots are marked as point lights too: -2 lies below any cosine, whereas the zero from
    // the initialiser would be a real cone angle.
    for (int i = 0; i < GlShaders::MaxLightsPerDraw; ++i) spot[4 * i + 3] = -2.0f;
    for (int i = 0; i < count; ++i) {
        const LightInfo& l = *picked[i];
        // The range goes up as its inverse square, so a range of 10 is sent as 0.01.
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

void Renderer::Impl::SetProjectorUniforms(const GlProgram::Uniforms& u, const ProjectorInfo* const picked[], int count) {
    // The program has a slot for each of them.
    float matrices[16 * MaxProjectorsPerDraw], colors[4 * MaxProjectorsPerDraw], infos[4 * MaxProjectorsPerDraw];
    // Entries past the count stay uninitialised, which is why the uploads below pass the count
    // rather than the full array size.
    for (int i = 0; i < count; ++i) {
        const ProjectorInfo& pr = *picked[i];
        std::copy(pr.worldToClip.m, pr.worldToClip.m + 16, matrices + 16 * i);
        const float values[8] = {pr.color.r,     pr.color.g,     pr.color.b,     pr.color.a,
                                 pr.direction.x, pr.direction.y, pr.direction.z, pr.additive ? 1.0f : 0.0f};
        std::copy(values, values + 4, colors + 4 * i);
        std::copy(values + 4, values + 8, infos + 4 * i);
    }
    glUniformMatrix4fv(u.projectorMatrix, count, GL_FALSE, matrices);
    glUniform4fv(u.projectorColor, count, colors);
    glUniform4fv(u.projectorInfo, count, infos);
}

// The mesh's buffers, the batch's rows of the instance buffer, and the draw call.
void Renderer::Impl::DrawInstances(const DrawItem& item, const Mesh& mesh) {
    const GpuCache::MeshBuffers* buffers = cache.Bind(mesh);
    // Without buffers the batch is dropped and the statistics stay untouched.
    if (!buffers) return;
    // glVertexAttribPointer records whichever buffer is bound at the time of the call, so this
    // must come after the mesh's own binding and before the pointers below.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // ES 3.0 draws have no base instance, so the batch's first row is reached by shifting the
    // attribute pointers by this many bytes.
    const size_t base = size_t(item.firstInstance) * sizeof(InstanceData);
    const auto stride = GLsizei(sizeof(InstanceData));
    using namespace GlShaders;
    // The transform's three rows travel as three consecutive four-float attributes, each 16 bytes
    // after the last.
    for (GLuint row = 0; row < 3; ++row)
        glVertexAttribPointer(InstanceRow0Attribute + row, 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)(base + offsetof(InstanceData, row0) + row * 4 * sizeof(float)));
    glVertexAttribPointer(InstanceColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(InstanceEmissionAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(InstanceData, emission)));
    SubMesh sub = mesh.GetSubMesh(item.subMesh);
    // An index count of zero means the whole submesh. The sum is taken in 64 bits so that it
    // cannot wrap round and pass the check.
    if (item.indexCount > 0) {
        // A piece's range: the queue keeps it within the submesh, but never read past the indices.
        if (uint64_t(item.firstIndex) + item.indexCount > mesh.Indices().size()) return;
        sub = {item.firstIndex, item.indexCount};
    }
    if (sub.indexCount == 0) return;
    // GL takes the start as a byte offset into the bound index buffer: first index 300 becomes
    // 1200.
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT,
                            (void*)(size_t(sub.firstIndex) * sizeof(uint32_t)), GLsizei(item.instanceCount));
    ++stats.drawCalls;
    ++stats.batches;
    stats.instances += int(item.instanceCount);
    // Triangles count once per instance: 36 indices drawn 10 times add 120.
    stats.triangles += int(sub.indexCount / 3 * item.instanceCount);
}

} // namespace Platform
