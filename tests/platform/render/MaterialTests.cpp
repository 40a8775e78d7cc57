// Materials, shared versus own copies, property blocks and property ids.
#include <gtest/gtest.h>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// Puts renderers a and b on one box mesh and one shared red material, so a test can change a and
// use b or the shared material as the control. GetMaterial puts a private copy in the slot, while
// SharedMaterial returns what the slot holds without copying; a property block lies over either.
// SetUp runs afresh for each fixture test, so edits to the shared material do not reach the next
// one. The last test works on a bare Material and needs no scene.
class MaterialTest : public ::testing::Test {
protected:
    TestSupport::TestRuntime t;
    MaterialPtr shared = Material::Create(ShaderKind::Lit, Color(1, 0, 0));
    // Not owned here: both point at components in the runtime's scene and are null until SetUp has
    // run.
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;

    void SetUp() override {
        t.Load([this](Scene& scene) {
            auto box = MeshBuilder::Box({1, 1, 1});
            a = &scene.CreateObject("A").AddComponent<MeshRenderer>(box, shared);
            b = &scene.CreateObject("B").AddComponent<MeshRenderer>(box, shared);
        });
    }
};

TEST_F(MaterialTest, ReadingARenderersMaterialCopiesItOnceAndLeavesTheSharedOneAlone) {
    // A raw pointer to the copy held in a's slot, so it is used only until the shared material is
    // assigned back below.
    Material* own = a->GetMaterial();
    ASSERT_NE(own, shared.get());
    EXPECT_TRUE(a->OwnsMaterial(0));
    EXPECT_EQ(a->GetMaterial(), own); // once only
    EXPECT_EQ(a->SharedMaterial().get(), own);
    own->SetFloat("_Intensity", 0.1f);
    own->SetColor(Color(0, 1, 0));
    // Nothing has set this on the shared material, so 1 is the value a Lit material starts with.
    EXPECT_FLOAT_EQ(shared->GetFloat("_Intensity"), 1.0f);
    EXPECT_TRUE(shared->GetColor() == Color(1, 0, 0));
    // Read through SharedMaterial on purpose: GetMaterial would give b a copy of its own and undo
    // what is being checked.
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_FALSE(b->OwnsMaterial(0));
    // Changing the shared material shows on every renderer that still uses it.
    shared->SetFloat("_Intensity", 0.0f);
    // Written by name and read by id: both lead to the same value.
    EXPECT_FLOAT_EQ(b->SharedMaterial()->GetFloat(ShaderProperty::Intensity), 0.0f);
    EXPECT_FLOAT_EQ(own->GetFloat(ShaderProperty::Intensity), 0.1f);
    // Assigning a shared material again gives up the copy.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->OwnsMaterial(0));
    EXPECT_EQ(a->SharedMaterial(), shared);
}

TEST_F(MaterialTest, EverySlotIsCopiedByGetMaterialsAndEmptyRenderersHaveNone) {
    auto second = Material::Create(ShaderKind::Glass, Color(0, 0, 1, 0.5f));
    a->SetSharedMaterials({shared, second});
    const auto& own = a->GetMaterials();
    // Must stop the test on failure, since both elements are indexed next.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    EXPECT_NE(own[1], second);
    EXPECT_EQ(own[1]->Shader(), ShaderKind::Glass);
    EXPECT_TRUE(own[1]->IsTransparent());
    EXPECT_TRUE(own[1]->GetColor() == Color(0, 0, 1, 0.5f));
    a->SetSharedMaterials({});
    // With no slot there is nothing to copy, so the caller gets null and has to check for it.
    EXPECT_EQ(a->GetMaterial(), nullptr);
    EXPECT_EQ(a->SharedMaterial(), nullptr);
}

TEST_F(MaterialTest, PropertyBlocksOverrideWithoutTouchingTheMaterial) {
    MaterialPropertyBlock block;
    EXPECT_TRUE(block.IsEmpty());
    block.SetColor("_Color", Color(0, 0, 1));
    block.SetFloat(ShaderProperty::Alpha, 0.24f);
    a->SetPropertyBlock(block);
    block.SetColor("_Color", Color(1, 1, 1)); // the renderer keeps its own copy
    MaterialPropertyBlock read;
    a->GetPropertyBlock(read);
    EXPECT_TRUE(read.GetColor(ShaderProperty::Color) == Color(0, 0, 1));
    EXPECT_FLOAT_EQ(read.GetFloat("_Alpha"), 0.24f);
    // Unlike GetMaterial, setting a block does not make the renderer copy its material.
    EXPECT_FALSE(a->OwnsMaterial(0));
    EXPECT_TRUE(shared->GetColor() == Color(1, 0, 0));
    EXPECT_FALSE(b->HasPropertyBlock());
    // Assigning an empty block is the way to remove one.
    a->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(a->HasPropertyBlock());
}

TEST(Material, PropertiesByNameAndIdDefaultsAndClones) {
    EXPECT_EQ(ShaderProperty::ToId("_Color"), ShaderProperty::Color);
    EXPECT_EQ(ShaderProperty::ToId("_Intensity"), ShaderProperty::Intensity);
    // A name not seen before gets an id on first use, and the same id from then on.
    const int custom = ShaderProperty::ToId("_Wobble");
    EXPECT_EQ(ShaderProperty::ToId("_Wobble"), custom);
    EXPECT_EQ(ShaderProperty::Name(custom), "_Wobble");
    EXPECT_EQ(ShaderProperty::Name(-1), "");

    Material m(ShaderKind::Lit, Color(0.5f, 0.5f, 0.5f));
    // An unset property reads as zero, with alpha 0 for a colour, rather than failing.
    EXPECT_TRUE(m.GetColor("_Nothing") == Color(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(m.GetFloat("_Nothing"), 0.0f);
    // Having an id is not having a value: the name was registered above, but this material has not
    // set it.
    EXPECT_FALSE(m.HasProperty("_Wobble"));
    const uint64_t before = m.Version();
    m.SetFloat(custom, 2.0f);
    EXPECT_GT(m.Version(), before);
    EXPECT_TRUE(m.HasProperty("_Wobble"));

    auto texture = std::make_shared<Texture>(4, 4);
    m.SetMainTexture(texture);
    m.SetMainTextureOffset({0.25f, 0});
    const MaterialPtr copy = m.Clone();
    EXPECT_EQ(copy->MainTexture(), texture); // shared, not copied
    EXPECT_TRUE(copy->MainTextureOffset() == Vector2(0.25f, 0));
    EXPECT_FLOAT_EQ(copy->GetFloat("_Wobble"), 2.0f);
    copy->SetMainTexture(nullptr); // painting a slot drops its texture on the copy only
    EXPECT_EQ(copy->MainTexture(), nullptr);
    EXPECT_EQ(m.MainTexture(), texture);

    // Changing the blend mode also moves the material to the matching queue, in both directions.
    m.SetBlend(BlendMode::Alpha);
    EXPECT_EQ(m.renderQueue, Material::TransparentQueue);
    m.SetBlend(BlendMode::Opaque);
    EXPECT_EQ(m.renderQueue, Material::OpaqueQueue);
}

} // namespace
