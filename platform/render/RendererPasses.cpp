// One camera's frame: clear, cull and batch, then the opaque pass, contact shadows, sky and the
// blended pass.
#include "platform/render/RendererImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/StripRenderer.h"

namespace Platform {

// After the opaque pass and before the sky (which then paints over any that hang past an edge):
// no depth writes, a small depth offset towards the eye, and what is under them multiplied by
// 1 - alpha.
void Renderer::Impl::DrawContactShadows(const ViewInfo& view, const Matrix4x4& viewProjection, Vector3 eye,
                                        Vector3 forward) {
    shadowInstances.clear();
    int count = 0;
    for (const ContactShadow::Quad& q : shadowQuads) {
        const Vector3 r = q.right * q.halfExtent.x, f = q.forward * q.halfExtent.y;
        const Bounds box(q.center, Vector3(std::fabs(r.x) + std::fabs(f.x), 0.05f, std::fabs(r.z) + std::fabs(f.z)) * 2.0f);
        if (!view.frustum.Intersects(box)) continue;
        if (view.fogEnd > 0.0f && Vector3::Dot(q.center - view.position, view.forward) -
                                          (box.extents.x * std::fabs(view.forward.x) + box.extents.z * std::fabs(view.forward.z)) >
                                      view.fogEnd)
            continue;
        if (!queue.Occlusion().IsVisible(box)) continue;
        shadowInstances.insert(shadowInstances.end(),
                               {q.center.x, q.center.y, q.center.z, q.alpha, q.right.x, q.right.y, q.right.z, q.halfExtent.x,
                                q.forward.x, q.forward.y, q.forward.z, q.halfExtent.y, q.halfSize.x, q.halfSize.y,
                                q.cornerRadius, q.blur});
        ++count;
    }
    if (count == 0) return;
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(shadowInstances.size() * sizeof(float)), shadowInstances.data(), GL_STREAM_DRAW);
    FrameUniforms(shadow, viewProjection, eye, forward);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, count);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.contactShadows += count;
}

// Last of the opaque pass, at the far plane with no depth write, so it shades only the pixels
// nothing covers; tiles the occlusion buffer knows to be covered are not even rasterised.
void Renderer::Impl::DrawSky(const Matrix4x4& viewProjection, Vector3 cameraPos, int width, int height,
                             const OcclusionBuffer* occlusion) {
    constexpr float SkyDepth = 0.99999f; // NDC, as the vertex shader places it
    const int columns = (width + SkyTile - 1) / SkyTile, rows = (height + SkyTile - 1) / SkyTile;
    if (columns <= 0 || rows <= 0) return;
    glBindVertexArray(skyVao);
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
    skyIndices.clear();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            if (occlusion && occlusion->RectHidden(x * SkyTile, y * SkyTile, (x + 1) * SkyTile, (y + 1) * SkyTile, SkyDepth))
                continue;
            const auto a = uint32_t(y * (columns + 1) + x), b = a + 1, c = a + uint32_t(columns + 1), d = c + 1;
            // Clockwise on screen (front faces), though culling is off for the sky.
            skyIndices.insert(skyIndices.end(), {a, c, d, a, d, b});
        }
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

// Nothing looks at the scene: show the sky from eye height rather than a black screen.
void Renderer::Impl::DrawSkyWithoutCamera(int w, int h) {
    glDepthMask(GL_TRUE);
    glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    const Vector3 eye(0, 1.7f, 0);
    const Matrix4x4 vp =
        Matrix4x4::Perspective(60.0f, aspect, 0.3f, 1000.0f) * Matrix4x4::LookAtView(eye, eye + Vector3(0, 0.15f, 1.0f));
    glEnable(GL_DEPTH_TEST);
    DrawSky(vp, eye, w, h, nullptr);
}

void Renderer::Impl::RenderCamera(const Runtime& runtime, const Camera* camera, float scale) {
    float fx, fy, fw, fh;
    camera->PixelRect(fx, fy, fw, fh);
    fx *= scale;
    fy *= scale;
    fw *= scale;
    fh *= scale;
    const int x = int(std::lround(fx)), y = int(std::lround(fy)), w = int(std::lround(fw)), h = int(std::lround(fh));
    if (w <= 0 || h <= 0) return;
    ++stats.cameras;
    ClearCamera(*camera, x, y, w, h);
    const ViewInfo view = CameraView(*camera, w, h);
    QueueScene(runtime, view);
    UploadInstances();
    for (const GlProgram& p : lit) FrameUniforms(p, view.viewProjection, view.position, view.forward);
    for (const GlProgram& p : glass) FrameUniforms(p, view.viewProjection, view.position, view.forward);
    for (const GlProgram& p : paint) FrameUniforms(p, view.viewProjection, view.position, view.forward);
    for (const auto& variants : patterned)
        for (const GlProgram& p : variants) FrameUniforms(p, view.viewProjection, view.position, view.forward);
    for (const GlProgram& p : unlit) FrameUniforms(p, view.viewProjection, view.position, view.forward);
    for (const GlProgram& p : litFogFree) FrameUniforms(p, view.viewProjection, view.position, view.forward);
    for (const GlProgram& p : patternedFogFree) FrameUniforms(p, view.viewProjection, view.position, view.forward);
    FrameUniforms(paintFogFree, view.viewProjection, view.position, view.forward);
    DrawOpaquePass();
    // After the opaque pass, so only the pixels nothing covers pay for the sky.
    DrawContactShadows(view, view.viewProjection, view.position, view.forward);
    if (camera->clearFlags == CameraClear::Sky) DrawSky(view.viewProjection, view.position, w, h, &queue.Occlusion());
    DrawBlendedPass(camera->GetTransform());
}

// The camera's viewport (in the scene target), cleared as the camera asks.
void Renderer::Impl::ClearCamera(const Camera& camera, int x, int y, int w, int h) {
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    GLbitfield clear = 0;
    switch (camera.clearFlags) {
    case CameraClear::Sky:
        glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        break;
    case CameraClear::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.0f);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        break;
    case CameraClear::DepthOnly: clear = GL_DEPTH_BUFFER_BIT; break;
    case CameraClear::Nothing: break;
    }
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);
}

// What the queue culls against for a w x h viewport, and the mip level terms of this camera.
ViewInfo Renderer::Impl::CameraView(const Camera& camera, int w, int h) {
    const Matrix4x4 viewProjection = camera.ViewProjectionMatrix();
    // The projection's vertical scale: 1 / tan(half the field of view), or 1 / half the view height.
    const float verticalScale = std::fabs(camera.ProjectionMatrix().m[5]);
    lodMetresPerPixel = std::log2(2.0f / std::max(verticalScale * float(h), 1e-6f));
    lodPerspective = camera.orthographic ? 0.0f : 1.0f;
    const Vector3 eye = camera.GetTransform().Position();
    ViewInfo view{viewProjection, eye, Frustum(viewProjection)};
    view.forward = camera.GetTransform().Forward();
    if (occlusionCulling && camera.useOcclusionCulling) {
        view.viewportWidth = w;
        view.viewportHeight = h;
    }
    // Linear fog is full at its end; a little margin keeps the cut out of sight.
    if (env.fog && env.fogEnd > env.fogStart) view.fogEnd = env.fogEnd * 1.02f;
    viewEye = eye;
    viewForward = view.forward;
    fogFreeDepth = env.fog ? env.fogStart : std::numeric_limits<float>::infinity();
    return view;
}

void Renderer::Impl::QueueScene(const Runtime& runtime, const ViewInfo& view) {
    queue.Build(view, MeshRenderer::Enabled(runtime), ParticleSystem::Enabled(runtime), StripRenderer::Enabled(runtime), &runtime,
                influences);
    stats.culled += queue.CulledCount() + queue.FoggedCount();
    stats.occluded += queue.OccludedCount();
}

void Renderer::Impl::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto& instances = queue.Instances();
    const size_t bytes = instances.size() * sizeof(InstanceData);
    // Overwritten in place (the window lets the previous frame finish first); grown by half when short.
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes + bytes / 2, size_t(64) * sizeof(InstanceData));
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
}

void Renderer::Impl::DrawOpaquePass() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const DrawItem& item : queue.Opaque()) Draw(item, *item.mesh);
}

// Back to front, without depth writes. Particle quads face the camera, so they are built per
// camera into the instance-free meshes.
void Renderer::Impl::DrawBlendedPass(const Transform& cameraTransform) {
    const Vector3 right = cameraTransform.Right(), up = cameraTransform.Up();
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : queue.Blended()) {
        if (item.particles) {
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

} // namespace Platform
