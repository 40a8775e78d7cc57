#include "platform/city/KnockableProp.h"

#include <algorithm>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"

namespace Platform {

void KnockableProp::OnJointBreak(float /*breakForce*/) {
    if (knocked_) return;
    knocked_ = true;
    const Quaternion back = builtRotation.Inverse();
    for (int i = 0; i < partCount; ++i) {
        const Part& part = parts[size_t(i)];
        MeshRenderer* merged = part.merged.Get();
        if (!merged || !merged->GetMesh()) continue;
        Mesh& source = *merged->GetMesh();
        if (size_t(part.firstVertex) + part.vertexCount > source.Vertices().size() ||
            size_t(part.firstIndex) + part.indexCount > source.Indices().size() || part.indexCount == 0) {
            Log::Warning("city: prop \"" + Name() + "\" points past its merged mesh; it falls unseen");
            continue;
        }
        // Its own copy, in its own space...
        auto own = std::make_shared<Mesh>(Name());
        own->Vertices().reserve(part.vertexCount);
        for (uint32_t k = 0; k < part.vertexCount; ++k) {
            Vertex v = source.Vertices()[part.firstVertex + k];
            v.position = back * (v.position - builtPosition);
            v.normal = back * v.normal;
            own->Vertices().push_back(v);
        }
        own->Indices().reserve(part.indexCount);
        for (uint32_t k = 0; k < part.indexCount; ++k) own->Indices().push_back(source.Indices()[part.firstIndex + k] - part.firstVertex);
        own->Apply();
        // ...and out of the merged mesh: its triangles collapse to a point, which draws nothing.
        auto& indices = source.Indices();
        const uint32_t point = indices[part.firstIndex];
        std::fill(indices.begin() + part.firstIndex, indices.begin() + part.firstIndex + part.indexCount, point);
        source.Apply();

        GameObject& shown = GetGameObject().GetScene().CreateObject(i == 0 ? "Fallen" : "FallenHead", GetGameObject());
        shown.GetTransform().SetLocalPosition(Vector3::Zero());
        shown.GetTransform().SetLocalRotation(Quaternion::Identity());
        auto& renderer = shown.AddComponent<MeshRenderer>(std::move(own), merged->SharedMaterial());
        renderer.cullDistance = cullDistance;
    }
}

Routine PropSleeper::Settle() {
    co_await NextFrame(); // by then a physics step has put the bodies into the world
    for (const Ref<RigidBody>& ref : bodies)
        if (RigidBody* body = ref.Get()) body->Sleep();
    bodies.clear();
    bodies.shrink_to_fit();
}

} // namespace Platform
