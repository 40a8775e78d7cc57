/*
 * Keeps one ownership flag in owned_ beside each slot of materials_, so a slot is cloned at most
 * once until a new assignment clears its flag.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"

namespace Platform {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)) {
    SetSharedMaterial(std::move(material));
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        // Only slot 0 changes; later slots keep their materials and flags.
        materials_[0] = std::move(material);
        owned_[0] = false;
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    // Sized from materials_ after the move, since the parameter no longer holds the list.
    owned_.assign(materials_.size(), false);
}

// The slot must exist, as callers ensure; a null material stays null and unowned.
MaterialPtr& MeshRenderer::OwnCopy(size_t slot) {
    if (!owned_[slot] && materials_[slot]) {
        materials_[slot] = materials_[slot]->Clone();
        owned_[slot] = true;
    }
    return materials_[slot];
}

Material* MeshRenderer::GetMaterial() {
    if (materials_.empty()) return nullptr;
    return OwnCopy(0).get();
}

const std::vector<MaterialPtr>& MeshRenderer::GetMaterials() {
    for (size_t i = 0; i < materials_.size(); ++i) OwnCopy(i);
    return materials_;
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }

// Nothing is cached here, so a new mesh counts from the next call.
Bounds MeshRenderer::WorldBounds() const {
    const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
    if (!mesh_) return Bounds(m.GetPosition(), Vector3::Zero());
    return mesh_->GetBounds().Transformed(m);
}

} // namespace Platform
