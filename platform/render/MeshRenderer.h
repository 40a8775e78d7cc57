#pragma once
// Draws a mesh with one material per submesh at its object's transform. Works without a GL context:
// it only holds data, and the renderer (when there is one) reads it each frame.
//
// Shared versus own materials: SharedMaterial() is the material as assigned, seen by every renderer
// that uses it. GetMaterial() gives this renderer its own copy the first time it is called (and from
// then on returns that copy, which SharedMaterial() also returns). Property blocks override values
// without any copy.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registered.h"

namespace Platform {

class MeshRenderer : public Component, public Registered<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material);

    // Kept for the game's car and prop set-ups; there are no shadow maps (contact shadows are
    // darkening projectors).
    bool castShadows = true;
    bool receiveShadows = true;
    // Off: no projector's light or tint falls on it, so it never pays for them per pixel. For a
    // surface inside a projector's box where nothing it casts can show (the floor under a deck).
    bool receiveProjectors = true;
    // Not drawn once the nearest point of its bounds is farther than this from the camera (m; 0:
    // always drawn). For small props, whose triangles cost a software rasteriser as much up close as
    // far off in the fog.
    float cullDistance = 0.0f;
    // Level of detail: drawn only while the camera's distance to the origin of an ancestor,
    // lodOriginUp levels up from its object (0: the object itself; past the top: the topmost), is at
    // least lodMinDistance and less than lodMaxDistance (m; 0: that side is open). When every part of
    // a model measures from the same object, a detailed set and its distant stand-in change over in
    // the same frame, with no gap and no overlap.
    float lodMinDistance = 0.0f;
    float lodMaxDistance = 0.0f;
    int lodOriginUp = 0;
    // Multiplies the colour and emission it draws with, over the material and any property block, so
    // a look (a greyed-out model) composes with whatever colours the renderer already has.
    Color tint = Color::White();

    const MeshPtr& GetMesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

    // Slot 0, or null when there is none.
    MaterialPtr SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    const std::vector<MaterialPtr>& SharedMaterials() const { return materials_; }
    void SetSharedMaterial(MaterialPtr material);
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // This renderer's own copy of slot 0 (made on first use); null when there is no material.
    Material* GetMaterial();
    // Own copies of every slot (made on first use).
    const std::vector<MaterialPtr>& GetMaterials();
    bool OwnsMaterial(size_t slot) const { return slot < owned_.size() && owned_[slot]; }

    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Copies the current overrides into `out` (empty when none were set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool HasPropertyBlock() const { return !block_.IsEmpty(); }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }

    // The mesh's bounds in world space (empty at the object's position without a mesh).
    Bounds WorldBounds() const;

    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }

private:
    MaterialPtr& OwnCopy(size_t slot);

    MeshPtr mesh_;
    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;
    MaterialPropertyBlock block_;
};

} // namespace Platform
