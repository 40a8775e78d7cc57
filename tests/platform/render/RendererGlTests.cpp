// The renderer on a real GL ES 3 context (SDL's offscreen driver, Mesa llvmpipe where there is no
// GPU). Skipped where no such context can be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureFactory.h"
#include "platform/render/Window.h"
#include "support/OffscreenWindow.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

class RendererGl : public ::testing::Test {
protected:
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    TestSupport::TestRuntime t;

    void SetUp() override {
        window = TestSupport::OpenOffscreenWindow();
        if (!window) GTEST_SKIP() << "no GL ES 3 context here";
        renderer = Renderer::Create();
        ASSERT_NE(renderer, nullptr);
        renderer->Install(t.runtime);
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }
    Camera& AddCamera(Scene& scene) {
        GameObject& go = scene.CreateObject("Camera");
        go.SetTag("MainCamera");
        return go.AddComponent<Camera>();
    }
    // A camera and an unlit red box filling the middle of its view.
    void LoadRedBoxAhead() {
        t.Load([&](Scene& scene) {
            AddCamera(scene);
            GameObject& box = scene.CreateObject("Box");
            box.GetTransform().SetPosition({0, 0, 5});
            box.AddComponent<MeshRenderer>(MeshBuilder::Box({1, 1, 1}), Material::Create(ShaderKind::Unlit, Color(1, 0, 0)));
        });
    }
    // The same scene drawn again by a new renderer with these settings (one renderer, and GPU
    // cache, at a time).
    Image RedrawWith(const RendererSettings& settings) {
        renderer.reset();
        renderer = Renderer::Create(settings);
        EXPECT_NE(renderer, nullptr);
        Image image;
        if (!renderer) return image;
        renderer->Install(t.runtime);
        t.Frame();
        EXPECT_TRUE(renderer->ReadPixels(image));
        return image;
    }
    static int DifferingPixels(const Image& a, const Image& b) {
        EXPECT_EQ(a.pixels.size(), b.pixels.size());
        int differing = 0;
        for (size_t i = 0; i < std::min(a.pixels.size(), b.pixels.size()); ++i) differing += !(a.pixels[i] == b.pixels[i]);
        return differing;
    }
    Color32 Pixel(int x, int yFromTop) {
        Image image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        return image.At(x, yFromTop);
    }
};

TEST_F(RendererGl, DrawsMeshesOverTheSkyAndTheOverlayOnTop) {
    DrawList2D overlay;
    LoadRedBoxAhead();
    EXPECT_EQ(Screen::Width(), 320);
    overlay.AddRect({0, 0}, {40, 30}, Color32(0, 255, 0)); // bottom-left corner
    overlay.SetClip({300, 0, 20, 20});
    overlay.AddRect({280, 0}, {320, 40}, Color32(0, 0, 255)); // only its clipped part shows
    renderer->SubmitOverlay(overlay);
    t.Frame();
    EXPECT_TRUE(Pixel(160, 120) == Color32(255, 0, 0));
    const Color32 sky = Pixel(160, 5);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 150);
    EXPECT_TRUE(Pixel(10, 235) == Color32(0, 255, 0));
    EXPECT_TRUE(Pixel(310, 235) == Color32(0, 0, 255));
    EXPECT_FALSE(Pixel(290, 235) == Color32(0, 0, 255));
    // Overlays are per frame: without a new submission the corner shows the scene again.
    t.Frame();
    EXPECT_FALSE(Pixel(10, 235) == Color32(0, 255, 0));
}

// Plain quads skip the texture and textured ones sample it, drawn in their order all the same.
TEST_F(RendererGl, OverlayQuadsKeepTheirOrderWhetherTheyNeedTheirTextureOrNot) {
    LoadRedBoxAhead();
    auto texture = std::make_shared<Texture>(16, 16, Color32(255, 255, 255));
    for (int x = 0; x < 16; ++x) texture->SetPixel(x, 15, Color32(255, 0, 0)); // a red top row
    texture->Apply();
    const Vector2 whiteMin(0.25f, 0.25f), whiteMax(0.5f, 0.5f);
    DrawList2D overlay;
    overlay.AddRect({0, 0}, {320, 240}, Color32(0, 255, 0), texture.get(), whiteMin, whiteMax);
    overlay.AddRect({0, 0}, {160, 240}, Color32(255, 255, 255), texture.get(), {0, 0.25f}, {1, 1});
    overlay.AddRect({20, 20}, {60, 60}, Color32(0, 0, 255), texture.get(), whiteMin, whiteMax);
    renderer->SubmitOverlay(overlay);
    t.Frame();
    EXPECT_TRUE(Pixel(240, 120) == Color32(0, 255, 0));
    EXPECT_TRUE(Pixel(100, 120) == Color32(255, 255, 255));
    const Color32 top = Pixel(100, 0);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.g, 120);
    EXPECT_TRUE(Pixel(40, 199) == Color32(0, 0, 255));
}

// An overlay left as it was is drawn once into a copy and then laid over the scene from it: the
// picture stays as the lists draw it, and the first change shows.
TEST_F(RendererGl, AnUnchangedOverlayLooksTheSameFromItsCopyAndAChangeShows) {
    LoadRedBoxAhead();
    const auto shape = TextureFactory::RoundedRect(32, 8);
    DrawList2D overlay;
    const auto build = [&](float x) {
        overlay.Clear();
        overlay.AddRect({0, 0}, {320, 60}, Color32(10, 20, 40, 190));
        overlay.AddRect({x, 10}, {x + 80, 50}, Color32(255, 140, 30, 200), shape.get());
        overlay.SetClip({100, 0, 50, 240});
        overlay.AddRect({0, 100}, {320, 140}, Color32(0, 255, 0, 128)); // a column of it shows
        overlay.SetClip({});
    };
    const auto frame = [&](Image& image) {
        renderer->SubmitOverlay(overlay);
        t.Frame();
        EXPECT_TRUE(renderer->ReadPixels(image));
        return renderer->Stats().drawCalls;
    };
    build(20);
    Image direct, copied, laid;
    const int directDraws = frame(direct);
    frame(copied);
    const int laidDraws = frame(laid);
    EXPECT_LT(laidDraws, directDraws);
    int worst = 0;
    for (const Image* image : {&copied, &laid})
        for (int y = 0; y < direct.height; ++y)
            for (int x = 0; x < direct.width; ++x) {
                const Color32 a = direct.At(x, y), b = image->At(x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
    EXPECT_LE(worst, 2);
    build(200);
    Image moved;
    frame(moved);
    EXPECT_FALSE(moved.At(60, 210) == laid.At(60, 210));
    EXPECT_FALSE(moved.At(240, 210) == laid.At(240, 210));
}

// Each projector reaching a surface takes a slot of its own: one or two, each casts its own oval.
TEST_F(RendererGl, EveryProjectorReachingASurfaceCastsOnIt) {
    Camera* camera = nullptr;
    Projector* projectors[2] = {};
    t.Load([&](Scene& scene) {
        camera = &AddCamera(scene);
        camera->GetTransform().SetPosition({0, 6, -3});
        camera->GetTransform().LookAt({0, 0, 0});
        scene.CreateObject("Floor").AddComponent<MeshRenderer>(MeshBuilder::Plane(8, 8),
                                                               Material::Create(ShaderKind::Lit, Color(0.5f, 0.5f, 0.5f)));
        // A red tint on the left and a blue glow added on the right, both looking straight down.
        const Color colors[2] = {Color(1, 0, 0), Color(0, 0, 1)};
        for (int i = 0; i < 2; ++i) {
            GameObject& go = scene.CreateObject("Projector");
            go.GetTransform().SetPosition({i == 0 ? -1.5f : 1.5f, 1, 0});
            go.GetTransform().SetEulerAngles({90, 0, 0});
            auto& projector = go.AddComponent<Projector>();
            projector.material = Material::Create(ShaderKind::Unlit, colors[i]);
            if (i == 1) projector.material->SetBlend(BlendMode::Additive);
            projector.farClipPlane = 3;
            projectors[i] = &projector;
        }
    });
    const auto at = [&](float x) {
        const Vector3 s = camera->WorldToScreenPoint({x, 0, 0});
        return Pixel(int(s.x), 239 - int(s.y));
    };
    const Color32 bare = at(0);
    const auto tinted = [&] { return at(-1.5f).r > 30 && at(-1.5f).g < 5 && at(-1.5f).b < 5; };
    const auto glowing = [&] { return at(1.5f).b > bare.b + 60 && at(1.5f).r == bare.r; };
    EXPECT_TRUE(tinted());
    EXPECT_TRUE(glowing());
    projectors[0]->SetEnabled(false);
    t.Frame();
    EXPECT_TRUE(at(-1.5f) == bare);
    EXPECT_TRUE(glowing());
    projectors[0]->SetEnabled(true);
    projectors[1]->SetEnabled(false);
    t.Frame();
    EXPECT_TRUE(tinted());
    EXPECT_TRUE(at(1.5f) == bare);
}

TEST_F(RendererGl, AnOpaqueFullScreenOverlayLeavesOutTheSceneAndWhatLiesUnderIt) {
    DrawList2D overlay;
    LoadRedBoxAhead();
    const auto submit = [&](Color32 backdrop) {
        overlay.Clear();
        overlay.AddRect({0, 0}, {40, 30}, Color32(0, 255, 0)); // under the backdrop
        overlay.AddRect({0, 0}, {320, 240}, backdrop);
        overlay.AddRect({280, 210}, {320, 240}, Color32(0, 0, 255)); // over it
        renderer->SubmitOverlay(overlay);
        t.Frame();
    };
    submit(Color32(30, 30, 60));
    EXPECT_TRUE(renderer->Stats().sceneCovered);
    EXPECT_EQ(renderer->Stats().batches, 0);
    EXPECT_EQ(renderer->Stats().drawCalls, 1); // the backdrop and what follows it
    EXPECT_TRUE(Pixel(160, 120) == Color32(30, 30, 60));
    EXPECT_TRUE(Pixel(10, 235) == Color32(30, 30, 60));
    EXPECT_TRUE(Pixel(300, 10) == Color32(0, 0, 255));
    // Not quite opaque: the scene shows through.
    submit(Color32(30, 30, 60, 200));
    EXPECT_FALSE(renderer->Stats().sceneCovered);
    EXPECT_GT(renderer->Stats().batches, 0);
    EXPECT_GT(int(Pixel(160, 120).r), 60);
}

TEST_F(RendererGl, CoveredFramesUploadWhatAHeldBackSceneDrawsWith) {
    LoadRedBoxAhead();
    t.runtime.RegisterScene("Next", [this](Scene& scene) {
        AddCamera(scene);
        for (int i = 0; i < 3; ++i) {
            GameObject& go = scene.CreateObject("Crate");
            go.GetTransform().SetPosition({float(i) - 1.0f, 0, 5});
            auto material = Material::Create(ShaderKind::Unlit, Color::White());
            material->SetMainTexture(TextureFactory::Checker(16, 2, Color32(255, 255, 255), Color32(0, 0, 0)));
            go.AddComponent<MeshRenderer>(MeshBuilder::Box({0.5f, 0.5f, 0.5f}), material);
        }
        scene.CreateObject("Idle").SetActive(false); // inactive objects are seen to as well
    });
    auto load = t.runtime.LoadSceneAsync("Next");
    ASSERT_NE(load, nullptr);
    load->SetAllowSceneActivation(false);
    DrawList2D loadingScreen;
    loadingScreen.AddRect({0, 0}, {320, 240}, Color32(10, 10, 30));
    int meshes = 0, textures = 0;
    for (int i = 0; i < 3; ++i) {
        renderer->SubmitOverlay(loadingScreen);
        t.Frame(); // the first one builds the scene, held back
        meshes += renderer->Stats().meshUploads;
        textures += renderer->Stats().textureUploads;
    }
    EXPECT_EQ(meshes, 3);
    EXPECT_EQ(textures, 3);
    load->SetAllowSceneActivation(true);
    t.Frame();
    EXPECT_EQ(t.runtime.ActiveSceneName(), "Next");
    EXPECT_EQ(renderer->Stats().meshUploads, 0);
    EXPECT_EQ(renderer->Stats().textureUploads, 0);
    EXPECT_GT(renderer->Stats().batches, 0);
}

TEST_F(RendererGl, ATextureIsUploadedOnlyWhenItChanges) {
    // Kept outside the scene so that the test can repaint the same texture the material holds.
    auto texture = std::make_shared<Texture>(128, 128, Color32(255, 255, 255));
    t.Load([&](Scene& scene) {
        AddCamera(scene);
        auto material = Material::Create(ShaderKind::Unlit, Color::White());
        material->SetMainTexture(texture);
        GameObject& quad = scene.CreateObject("Quad");
        quad.GetTransform().SetPosition({0, 0, 2});
        // A plane lies flat facing up; turning it by -90 degrees about x stands it upright, facing
        // back along -z to the camera at the origin.
        quad.GetTransform().SetEulerAngles({-90, 0, 0});
        quad.AddComponent<MeshRenderer>(MeshBuilder::Plane(4, 4), material);
    });
    // No Frame() has been called yet, so this relies on Load having drawn a frame. The counters
    // cover one frame, which is why the next one must report 0 rather than 1 again.
    EXPECT_EQ(renderer->Stats().textureUploads, 1);
    t.Frame();
    EXPECT_EQ(renderer->Stats().textureUploads, 0);
    // After Fill and Apply the next frame has to upload exactly once, and the middle pixel proves
    // that the new contents reached the GPU.
    texture->Fill(Color32(0, 0, 255));
    texture->Apply();
    t.Frame();
    EXPECT_EQ(renderer->Stats().textureUploads, 1);
    EXPECT_TRUE(Pixel(160, 120) == Color32(0, 0, 255));
}

TEST_F(RendererGl, ThousandsOfBoxesGoOutInAFewInstancedDraws) {
    t.Load([&](Scene& scene) {
        Camera& camera = AddCamera(scene);
        camera.GetTransform().SetPosition({0, 30, -40});
        camera.GetTransform().LookAt({0, 0, 30});
        // All blocks share this one mesh and one of two materials; separate copies would leave
        // nothing to draw as instances of the same thing.
        auto box = MeshBuilder::Box({1, 1, 1});
        const MaterialPtr materials[] = {Material::Create(ShaderKind::Lit, Color(0.8f, 0.7f, 0.6f)),
                                         Material::Create(ShaderKind::Lit, Color(0.5f, 0.6f, 0.9f))};
        for (int i = 0; i < 3000; ++i) {
            GameObject& go = scene.CreateObject("Block");
            // Fills a grid of 60 columns by 50 rows, 2 m apart. Block 125 is column 5 of row 2, at
            // x = 5 * 2 - 60 = -50 and z = 4; i / 60 must stay an integer division.
            go.GetTransform().SetPosition({float(i % 60) * 2 - 60, 0.5f, float(i / 60) * 2});
            go.AddComponent<MeshRenderer>(box, materials[i % 2]);
        }
    });
    const RenderStats& stats = renderer->Stats();
    // Two materials, split at most into six distance bands each; the sky and the scaled-scene copy.
    EXPECT_LE(stats.batches, 2 * 6);
    // Every block is either drawn or counted as culled, so none may be lost or counted twice when
    // the batches are split.
    EXPECT_EQ(stats.instances + stats.culled, 3000);
    // With at most 12 batches this allows no more than 14 draw calls for the 3000 blocks.
    EXPECT_LE(stats.drawCalls, stats.batches + 2);
}

TEST_F(RendererGl, OcclusionCullingAndTheTiledSkyLeaveThePictureAsItWas) {
    t.Load([&](Scene& scene) {
        Camera& camera = AddCamera(scene);
        camera.GetTransform().SetPosition({0, 1.7f, -6});
        camera.GetTransform().LookAt({0, 2.5f, 20});
        auto grey = Material::Create(ShaderKind::Lit, Color(0.7f, 0.7f, 0.72f));
        scene.CreateObject("Ground").AddComponent<MeshRenderer>(MeshBuilder::Plane(200, 200), grey);
        const MeshPtr box = MeshBuilder::Box({1, 1, 1});
        for (int i = 0; i < 3; ++i) { // walls with gaps between them, buildings and glass behind
            GameObject& wall = scene.CreateObject("Wall");
            wall.GetTransform().SetPosition({float(i - 1) * 7.0f, 3, 10});
            wall.GetTransform().SetLocalScale({5.5f, 6, 1});
            wall.AddComponent<MeshRenderer>(box, Material::Create(ShaderKind::Lit, Color::HSVToRGB(0.1f * float(i), 0.5f, 0.8f)));
        }
        for (int i = 0; i < 12; ++i) {
            GameObject& block = scene.CreateObject("Behind");
            block.GetTransform().SetPosition({float(i % 6 - 3) * 5.0f, 4, 20.0f + 8.0f * float(i / 6)});
            block.GetTransform().SetLocalScale({3, 8, 3});
            block.AddComponent<MeshRenderer>(box, grey);
        }
        GameObject& pane = scene.CreateObject("Glass");
        pane.GetTransform().SetPosition({0, 2, 16});
        pane.GetTransform().SetLocalScale({2, 2, 0.1f});
        pane.AddComponent<MeshRenderer>(box, Material::Create(ShaderKind::Glass, Color(0.6f, 0.8f, 1.0f, 0.4f)));
    });
    Image culled;
    ASSERT_TRUE(renderer->ReadPixels(culled));
    EXPECT_GT(renderer->Stats().occluded, 0);

    RendererSettings settings;
    settings.occlusionCulling = false;
    const Image plain = RedrawWith(settings);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->Stats().occluded, 0);
    EXPECT_EQ(DifferingPixels(plain, culled), 0);
}

TEST_F(RendererGl, FogFreeProgramsLeaveThePictureAsItWas) {
    t.Load([&](Scene& scene) {
        auto& environment = scene.CreateObject("Environment").AddComponent<RenderEnvironment>();
        environment.settings.fogStart = 12.0f; // view depth; steep, so a missed fog shows plainly
        environment.settings.fogEnd = 20.0f;
        Camera& camera = AddCamera(scene);
        camera.GetTransform().SetPosition({0, 1.7f, -6});
        camera.GetTransform().LookAt({0, 1.0f, 20});
        // The ground runs into the fog; every box but the last lies wholly nearer than its start.
        scene.CreateObject("Ground").AddComponent<MeshRenderer>(MeshBuilder::Plane(200, 200),
                                                                Material::Create(ShaderKind::Lit, Color(0.7f, 0.7f, 0.72f)));
        auto textured = Material::Create(ShaderKind::Lit, Color(0.9f, 0.8f, 0.7f));
        textured->SetMainTexture(TextureFactory::Checker(64, 4, Color32(200, 60, 60), Color32(60, 60, 200)));
        auto patterned = Material::Create(ShaderKind::Lit, Color::White());
        patterned->SetMainTexture(TextureFactory::Checker(64, 4, Color32(220, 220, 220), Color32(90, 90, 90)));
        patterned->pattern = SurfacePattern::Paving;
        const MaterialPtr materials[] = {Material::Create(ShaderKind::Lit, Color(0.3f, 0.7f, 0.4f)), textured, patterned,
                                         Material::Create(ShaderKind::Paint, Color(0.8f, 0.1f, 0.1f))};
        const MeshPtr box = MeshBuilder::Box({1, 1, 1});
        for (int i = 0; i < 4; ++i) {
            GameObject& near = scene.CreateObject("Near");
            near.GetTransform().SetPosition({float(i) * 1.6f - 2.4f, 0.6f, 0.0f});
            near.AddComponent<MeshRenderer>(box, materials[i]);
        }
        // Its centre is nearer than the fog's start, its far end well inside the fog.
        GameObject& across = scene.CreateObject("Across");
        across.GetTransform().SetPosition({2.0f, 1.0f, 4.0f});
        across.GetTransform().SetLocalScale({1.0f, 2.0f, 8.0f});
        across.AddComponent<MeshRenderer>(box, materials[0]);
    });
    Image fogFree;
    ASSERT_TRUE(renderer->ReadPixels(fogFree));
    RendererSettings settings;
    settings.fogFreePrograms = false;
    EXPECT_EQ(DifferingPixels(RedrawWith(settings), fogFree), 0);
}

TEST_F(RendererGl, AContactShadowDarkensTheGroundUnderItsObjectOnly) {
    ContactShadow* shadow = nullptr;
    Camera* camera = nullptr;
    // Unlit, 0.6 comes out as 0.6 * 255 = 153, the value expected for plain ground below.
    const Color grey(0.6f, 0.6f, 0.6f);
    t.Load([&](Scene& scene) {
        camera = &AddCamera(scene);
        camera->GetTransform().SetPosition({0, 3, -4});
        camera->GetTransform().LookAt({0, 0, 0});
        scene.CreateObject("Ground").AddComponent<MeshRenderer>(MeshBuilder::Plane(20, 20), Material::Create(ShaderKind::Unlit, grey));
        GameObject& box = scene.CreateObject("Box");
        box.GetTransform().SetPosition({0, 0.5f, 0});
        box.AddComponent<MeshRenderer>(MeshBuilder::Box({1, 1, 1}), Material::Create(ShaderKind::Unlit, Color(0.9f, 0.2f, 0.2f)));
        shadow = &box.AddComponent<ContactShadow>(Vector2(1.6f, 1.6f));
        // The height of the box's centre when it stands on the ground, since the box is 1 m tall.
        shadow->restHeight = 0.5f;
    });
    // Finds the pixel where a world point appears and flips y, because screen points count from
    // the bottom: y = 0 becomes row 239. It reads whatever is drawn there, so the point must not
    // be hidden behind something.
    auto groundAt = [&](Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return Pixel(int(p.x), Screen::Height() - 1 - int(p.y));
    };
    // The box ends at z = -0.5 and the 1.6 m shadow at -0.8, so -0.65 is shadowed ground on the
    // camera's side of the box. The other point, at x = 2.5, is well outside the shadow.
    const Vector3 besideTheBox(0, 0, -0.65f), away(2.5f, 0, -1.5f);
    t.Frame();
    EXPECT_EQ(renderer->Stats().contactShadows, 1);
    const Color32 dark = groundAt(besideTheBox), lit = groundAt(away);
    EXPECT_NEAR(lit.r, 153, 2) << "plain ground";
    EXPECT_LT(dark.r, lit.r * 0.6f) << "under the shadow";
    // The middle of the box's top face, where 0.9 * 255 = 229.5 may round either way. A shadow
    // laid over the object as well as the ground would darken it.
    const Color32 top = groundAt({0, 1, 0});
    EXPECT_NEAR(top.r, 229, 1) << "the box's top stays as it was: " << int(top.r) << " " << int(top.g) << " " << int(top.b);

    // Lifted past its fade height the shadow is gone.
    shadow->GetTransform().SetPosition({0, 2.5f, 0});
    t.Frame();
    EXPECT_EQ(renderer->Stats().contactShadows, 0);
    // The lifted box cannot cover this spot: the view line from z = -4 ends at z = -0.65, before
    // the box's front face at -0.5.
    EXPECT_NEAR(groundAt(besideTheBox).r, lit.r, 2);
}

} // namespace

// A ground of one-texel checks seen from 2 m up: its finest level shows the checks, every coarser
// level is plain grey, so the row where the checks give way is where the mip level passes 0.5.
// Worked out per vertex (the software rasteriser's way) it must land where the GPU's derivatives put it.
TEST_F(RendererGl, WorkedOutMipLevelsChangeWhereTheGpusOwnDo) {
    auto checks = TextureFactory::Checker(64, 64, Color32(0, 0, 0), Color32(255, 255, 255));
    checks->mipmaps = true;
    struct Case {
        const char* what;
        float planeSize, objectScale, uvRepeats;
        Vector2 textureScale;
    } cases[] = {
        {"4 texels a metre", 200, 1, 12.5f, {1, 1}},
        {"8 texels a metre by the texture scale", 200, 1, 12.5f, {2, 2}},
        {"4 texels a metre on a scaled object", 2, 100, 12.5f, {1, 1}},
    };
    // The lowest row (from the top) that starts four rows whose middles show no checks (a single
    // row can fall between two rows of texels, where filtering greys the magnified checks too).
    auto firstPlainRow = [](const Image& image) {
        auto plain = [&](int y) {
            int lo = 255, hi = 0;
            for (int x = 40; x < image.width - 40; ++x) {
                lo = std::min<int>(lo, image.At(x, y).r);
                hi = std::max<int>(hi, image.At(x, y).r);
            }
            return hi - lo < 24;
        };
        for (int y = image.height - 1; y >= 3; --y)
            if (plain(y) && plain(y - 1) && plain(y - 2) && plain(y - 3)) return y;
        return -1;
    };
    for (const Case& c : cases) {
        int rows[2] = {0, 0};
        for (int mode = 0; mode < 2; ++mode) {
            renderer.reset();
            RendererSettings settings;
            settings.mipSelection = mode == 0 ? RendererSettings::MipSelection::Derivatives : RendererSettings::MipSelection::WorkedOut;
            settings.renderScale = 1.0f; // a loaded machine's slow frames must not change the scale
            renderer = Renderer::Create(settings);
            ASSERT_NE(renderer, nullptr);
            renderer->Install(t.runtime);
            t.Load([&](Scene& scene) {
                Camera& camera = AddCamera(scene);
                camera.GetTransform().SetPosition({0, 2, 0});
                camera.GetTransform().LookAt({0, 2, 10});
                auto material = Material::Create(ShaderKind::Unlit, Color::White());
                material->SetMainTexture(checks);
                material->SetMainTextureScale(c.textureScale);
                GameObject& ground = scene.CreateObject("Ground");
                ground.GetTransform().SetLocalScale(Vector3::One() * c.objectScale);
                ground.AddComponent<MeshRenderer>(MeshBuilder::Plane(c.planeSize, c.planeSize, 8, {c.uvRepeats, c.uvRepeats}),
                                                  material);
            });
            t.Frame();
            Image image;
            ASSERT_TRUE(renderer->ReadPixels(image));
            rows[mode] = firstPlainRow(image);
        }
        // At 4 texels a metre the level passes 0.5 about 12 m out, 35 rows under the horizon;
        // a whole level there is about 12 rows.
        EXPECT_GT(rows[0], 130) << c.what;
        EXPECT_LT(rows[0], 180) << c.what;
        EXPECT_NEAR(rows[1], rows[0], 4) << c.what;
    }
}
