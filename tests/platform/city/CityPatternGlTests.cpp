// The city's surfaces whose texture the shader works out, drawn on a real GL ES 3 context beside
// the texture itself. Skipped where no such context can be had.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/city/CityTextures.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "support/OffscreenWindow.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

class CityPatternGl : public ::testing::Test {
protected:
    std::unique_ptr<Window> window;
    TestSupport::TestRuntime t;

    void SetUp() override {
        window = TestSupport::OpenOffscreenWindow();
        if (!window) GTEST_SKIP() << "no GL ES 3 context here";
    }
    void TearDown() override {
        window.reset();
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }
    // A lit ground of the texture's cells from under the camera to far off, so one picture holds cells
    // magnified, about a texel a pixel and many to a pixel.
    Image Draw(RendererSettings::MipSelection mips, const std::shared_ptr<Texture>& texture, SurfacePattern pattern,
               Vector2 textureOffset) {
        RendererSettings settings;
        settings.mipSelection = mips;
        auto renderer = Renderer::Create(settings);
        EXPECT_NE(renderer, nullptr);
        renderer->Install(t.runtime);
        t.Load([&](Scene& scene) {
            GameObject& cam = scene.CreateObject("Camera");
            cam.SetTag("MainCamera");
            cam.AddComponent<Camera>();
            cam.GetTransform().SetPosition({0, 2, 0});
            cam.GetTransform().LookAt({0, 1, 10});
            auto material = Material::Create(ShaderKind::Lit, Color(0.8f, 0.7f, 0.6f));
            material->SetMainTexture(texture);
            material->SetMainTextureOffset(textureOffset);
            material->pattern = pattern;
            scene.CreateObject("Ground").AddComponent<MeshRenderer>(MeshBuilder::Plane(200, 200, 8, {60, 60}), material);
        });
        t.Frame();
        Image image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        renderer->Uninstall();
        return image;
    }
};

// Mean of |a - b| over the rows [top, bottom), all channels.
double MeanDifference(const Image& a, const Image& b, int top, int bottom) {
    double sum = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Color32 p = a.At(x, y), q = b.At(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * a.width * (bottom - top));
}

TEST_F(CityPatternGl, WorkedOutSurfacesMatchTheirTexturesNearAndFar) {
    const struct Surface {
        const char* what;
        std::shared_ptr<Texture> texture;
        SurfacePattern pattern;
    } surfaces[] = {{"windows", CityTextures::Window(), SurfacePattern::Windows},
                    {"paving", CityTextures::Paving(), SurfacePattern::Paving},
                    {"road", CityTextures::RoadAtlas(), SurfacePattern::Road}};
    // The rows from the horizon down: far (many cells to a pixel), middle, and near (magnified).
    struct Band {
        const char* what;
        int top, bottom;
    } bands[] = {{"far", 96, 120}, {"middle", 120, 160}, {"near", 160, 240}};
    for (const Surface& surface : surfaces)
        for (auto mips : {RendererSettings::MipSelection::Derivatives, RendererSettings::MipSelection::WorkedOut}) {
            const Image fetched = Draw(mips, surface.texture, SurfacePattern::None, {0, 0});
            const Image worked = Draw(mips, surface.texture, surface.pattern, {0, 0});
            // The same cells a tenth of a cell along: what a misplaced or flipped pattern would differ by.
            const Image shifted = Draw(mips, surface.texture, SurfacePattern::None, {0.1f, 0.1f});
            ASSERT_EQ(worked.width, fetched.width);
            for (const Band& band : bands) {
                const double off = MeanDifference(worked, fetched, band.top, band.bottom);
                EXPECT_LT(off, 6.0) << surface.what << " " << band.what << (mips == RendererSettings::MipSelection::WorkedOut ? " worked-out" : " derivatives");
                if (band.top >= 160) { // where the cells are big enough for a misplacement to show
                    EXPECT_LT(off * 3.0, MeanDifference(shifted, fetched, band.top, band.bottom)) << surface.what << " " << band.what;
                }
            }
        }
}

} // namespace
