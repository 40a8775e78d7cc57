// The countdown digit over the driving view: white with a dark ring so it reads over sky, road and the
// car, and clear of the guide arrow the chase camera shows over the car, on a tablet, a 16:9 screen and
// a wide phone.
#include <gtest/gtest.h>

#include <algorithm>

#include "Project/Career/CareerRun.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace TestSupport;
using Platform::Ui::Rect;

// The arrow's vertices seen from the chase camera: the box round them in screen pixels.
Rect ArrowOnScreen(CareerRun& run) {
    Platform::GameObject& arrow = *run.t.runtime.Find("GuideArrow");
    const auto& camera = *run.t.runtime.Find("ChaseCamera")->GetComponent<Platform::Camera>();
    Platform::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Platform::Vertex& v : arrow.GetComponent<Platform::MeshRenderer>()->GetMesh()->Vertices()) {
        const Platform::Vector3 p = camera.WorldToScreenPoint(arrow.GetTransform().TransformPoint(v.position));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

// The ink of `text` at the countdown's largest size, in screen pixels.
Rect DigitOnScreen(Platform::Ui::Label& label, const Vordane::Game::LevelCountdown& countdown) {
    label.ForceLayout();
    const auto* box = Platform::Ui::RectTransform::Of(label.GetGameObject());
    const Platform::Vector2 centre = box->LocalToScreenPoint(box->LocalRect().Center());
    const Platform::Vector2 half = Platform::Vector2::Scale(label.PreferredSize(), countdown._maxTextSize) * (box->CanvasScale() * 0.5f);
    return Rect::MinMax(centre - half, centre + half);
}

bool Overlap(const Rect& a, const Rect& b) { return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax(); }

TEST(Countdown, TheDigitIsWhiteOutlinedAndClearOfTheGuideArrowOnEveryScreen) {
    CareerRun run(CareerOptions{}, 1.0);
    auto& label = *run.t.runtime.Find("CountdownText")->GetComponent<Platform::Ui::Label>();
    auto& countdown = *run.t.runtime.Find("Countdown")->GetComponent<Vordane::Game::LevelCountdown>();
    ASSERT_TRUE(run.RunUntil([&] { return countdown.Running(); }, 3.0));
    EXPECT_EQ(label.color, Platform::Color::White());
    EXPECT_GE(label.outlineColor.a, 0.6f);
    EXPECT_LT(label.outlineColor.r + label.outlineColor.g + label.outlineColor.b, 0.6f);
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2400, 1080}}) {
        run.t.runtime.SetScreenSize(w, h);
        run.Seconds(CityRun::Step);
        ASSERT_TRUE(run.Active("GuideArrow"));
        const Rect arrow = ArrowOnScreen(run);
        for (const char* text : {"3", "GO!"}) {
            label.SetText(text);
            const Rect digit = DigitOnScreen(label, countdown);
            EXPECT_FALSE(Overlap(digit, arrow)) << text << " at " << w << "x" << h << ": digit y " << digit.y << ".." << digit.YMax()
                                                << ", arrow y " << arrow.y << ".." << arrow.YMax();
            EXPECT_TRUE(digit.x >= 0 && digit.XMax() <= float(w) && digit.y >= 0 && digit.YMax() <= float(h)) << text << " at " << w << "x" << h;
        }
    }
}

// Every count stays opaque while it grows; only the ready text fades out.
TEST(Countdown, EachNumberStaysOpaqueUntilTheReadyText) {
    CareerRun run(CareerOptions{}, 1.0);
    auto& countdown = *run.t.runtime.Find("Countdown")->GetComponent<Vordane::Game::LevelCountdown>();
    auto& group = *countdown._group.Get();
    ASSERT_TRUE(run.RunUntil([&] { return countdown.Running(); }, 3.0));
    float least = 1.0f;
    while (countdown.Running() && countdown.Text() != countdown._readyText) {
        least = std::min(least, group.alpha);
        run.Seconds(CityRun::Step);
    }
    EXPECT_EQ(countdown.Text(), countdown._readyText);
    EXPECT_GE(least, 0.99f);
}

} // namespace
