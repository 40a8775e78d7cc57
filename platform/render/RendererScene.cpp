// What the scene holds for the renderer this frame: the sun, the point and spot lights, the
// projectors and where contact shadows lie; and what a held-back scene will draw with, uploaded early.
#include "platform/render/RendererImpl.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"

namespace Platform {

// Rebuilds the frame's lists from scratch. The environment's sun is the default and the first
// usable directional light replaces it. The order of influences matters: the lights come first, in
// the order of lights, then the projectors in theirs, so with 3 lights entry 3 belongs to
// projector 0.
void Renderer::Impl::GatherScene(const Runtime& runtime) {
    env = RenderEnvironment::Current(runtime);
    UpdateReflectionMap(runtime);
    towardsSun = -env.sunDirection.Normalized();
    if (towardsSun.SqrMagnitude() == 0.0f) towardsSun = Vector3::Up();
    sunColor = env.sunColor * env.sunIntensity;
    bool haveSun = false;
    lights.clear();
    for (const Light* l : Light::Enabled(runtime)) {
        // Written as a negated test so that a NaN intensity is dropped along with zero and
        // negative ones.
        if (!l->IsActiveAndEnabled() || !(l->intensity > 0.0f)) continue;
        const Transform& t = l->GetTransform();
        if (l->type == LightType::Directional) {
            // The first directional light wins; later ones are dropped here rather than falling
            // through to the local lights.
            if (haveSun) continue;
            haveSun = true;
            towardsSun = -t.Forward();
            sunColor = l->color * l->intensity;
            continue;
        }
        LightInfo info;
        info.position = t.Position();
        info.range = std::max(l->range, 0.01f);
        info.color = l->color * l->intensity;
        info.direction = t.Forward();
        // spotAngle is the full cone, so 60 degrees stores cos 30, about 0.866. The clamp keeps
        // the half angle under 90 degrees and the cosine above zero.
        if (l->type == LightType::Spot)
            info.cosHalfAngle = std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Math::Deg2Rad);
        info.strength = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
        lights.push_back(info);
    }
    shadowQuads.clear();
    for (const ContactShadow* c : ContactShadow::Enabled(runtime)) {
        if (!c->IsActiveAndEnabled()) continue;
        const ContactShadow::Quad q = c->PlaceOnGround();
        // Less than one step of an 8-bit channel would not show, so such a quad is not worth
        // drawing.
        if (q.alpha > 1.0f / 255.0f) shadowQuads.push_back(q);
    }
    influences.clear();
    for (const LightInfo& l : lights) influences.push_back(Reach::Sphere(l.position, l.range));
    projectors.clear();
    for (const Projector* p : Projector::Enabled(runtime)) {
        if (!p->IsActiveAndEnabled() || !p->material) continue;
        const Material& m = *p->material;
        ProjectorInfo info;
        info.worldToClip = p->WorldToProjectorClip();
        const Color c = m.GetColor();
        // Intensity scales the alpha, not the colour: alpha 0.5 at intensity 0.4 gives 0.2, and a
        // result of zero skips the projector.
        info.color = Color(c.r, c.g, c.b, c.a * m.GetFloat(ShaderProperty::Intensity));
        if (!(info.color.a > 0.0f)) continue;
        info.direction = p->GetTransform().Forward();
        info.additive = m.Blend() == BlendMode::Additive;
        info.bounds = p->WorldBounds();
        projectors.push_back(info);
        influences.push_back(Reach::Projector(info.bounds));
    }
}

// Spreads the uploads over several calls: warmNext remembers where the last one stopped and starts
// over when the staged scene changes. The time is checked before each renderer, so one large
// upload can overrun the budget.
void Renderer::Impl::WarmStagedScene(const Runtime& runtime, float budgetSeconds) {
    const Scene* staged = runtime.StagedScene();
    if (staged != warmScene) {
        warmScene = staged;
        warmNext = 0;
    }
    if (!staged) return;
    // Gathered again each time: a replaced load frees its scene's objects.
    warmRenderers.clear();
    // warmNext is a position in this list, so carrying on relies on the walk giving the same order
    // from call to call.
    for (GameObject* root : staged->RootObjects()) root->GetComponentsInChildren(warmRenderers, true);
    const auto start = std::chrono::steady_clock::now();
    for (; warmNext < warmRenderers.size(); ++warmNext) {
        if (std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count() > budgetSeconds) break;
        const MeshRenderer& r = *warmRenderers[warmNext];
        if (const Mesh* mesh = r.GetMesh().get()) cache.Bind(*mesh);
        for (const MaterialPtr& m : r.SharedMaterials())
            if (m && m->MainTexture()) cache.BindTexture(m->MainTexture().get());
    }
}

} // namespace Platform
