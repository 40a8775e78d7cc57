// The online mode through the real game: the named cars with their labels and the count in the city,
// the list of the nearest drivers behind the count, and the garage's first visit to the mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Project/CityRun.h"
#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Game/ModeSetter.h"
#include "Scripts/Online/NameBoard.h"
#include "Scripts/Online/OnlineSystem.h"
#include "Project/Shell/ShellRun.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

using namespace Platform;
using Vordane::Analytics::AnalyticsEvents;
using Vordane::Analytics::SingleEventButtons;
using Vordane::Online::NameBoard;
using Vordane::Online::OnlineSystem;

void OnlineMode(TestSupport::CityRun& run) { run.prefs->SetString(Vordane::CurrentSceneKey, "Online"); }

// Each name rides over its own car, at the pose the car is drawn at, while the car drives; a car off
// the road has its label hidden.
void ExpectLabelsOverTheirCars(TestSupport::CityRun& run, int& shown) {
    const auto* traffic = run.t.runtime.FindFirst<OnlineSystem>();
    ASSERT_NE(traffic, nullptr);
    ASSERT_GE(traffic->NamedCount(), 6);
    shown = 0;
    for (int n = 0; n < traffic->NamedCount(); ++n) {
        SCOPED_TRACE(traffic->NameOf(n));
        GameObject* label = run.t.runtime.Find("NameLabel" + std::to_string(n + 1));
        const GameObject* car = traffic->CarShown(traffic->NamedCar(n));
        ASSERT_EQ(label != nullptr, car != nullptr);
        if (!car) continue;
        EXPECT_EQ(label->GetComponent<NameBoard>()->Text(), traffic->NameOf(n));
        const Vector3 over = label->GetTransform().Position() - car->GetTransform().Position();
        EXPECT_LT(std::hypot(over.x, over.z), 0.01f);
        EXPECT_GT(over.y, traffic->CarSize(traffic->NamedCar(n)).y);
        EXPECT_LT(over.y, traffic->CarSize(traffic->NamedCar(n)).y + 2.0f);
        ++shown;
    }
}

TEST(OnlineCity, NamedCarsDriveInTrafficUnderTheirNamesAndTheCountShows) {
    TestSupport::CityRun run(0, OnlineMode, 2.0);
    int shown = 0;
    ExpectLabelsOverTheirCars(run, shown);
    EXPECT_GE(shown, 3) << "named cars about the player's spawn";
    run.Seconds(20.0);
    ExpectLabelsOverTheirCars(run, shown);
    EXPECT_GE(shown, 3);

    GameObject* count = run.t.runtime.Find("OnlineCountButton");
    ASSERT_NE(count, nullptr);
    const std::string text(count->GetComponentInChildren<Ui::Label>()->Text());
    const int number = std::atoi(text.c_str());
    EXPECT_EQ(text, std::to_string(number) + " DRIVERS IN TOWN");
    EXPECT_GE(number, 140);
    EXPECT_LE(number, 420);
}

// The count opens the list of the nearest named drivers (reported as the online check), nearest
// first; a second press closes it.
TEST(OnlineCity, TheCountOpensTheNearestDriversNearestFirst) {
    TestSupport::CityRun run(0, OnlineMode, 2.0);
    std::vector<SingleEventButtons> said;
    auto heard = AnalyticsEvents::OnSingleEventButtonClicked.Connect([&](SingleEventButtons b) { said.push_back(b); });
    auto* button = run.t.runtime.Find("OnlineCountButton")->GetComponent<Ui::Button>();
    button->Click();
    run.Seconds(0.1);
    EXPECT_EQ(said, std::vector<SingleEventButtons>{SingleEventButtons::OnlineCheck});
    GameObject* panel = run.t.runtime.Find("DriversPanel");
    ASSERT_NE(panel, nullptr);

    const auto* traffic = run.t.runtime.FindFirst<OnlineSystem>();
    const Vector3 at = run.CarTransform().Position();
    std::vector<std::pair<float, std::string>> near;
    for (int n = 0; n < traffic->NamedCount(); ++n)
        if (const GameObject* car = traffic->CarShown(traffic->NamedCar(n)))
            near.emplace_back(Vector3::Distance(car->GetTransform().Position(), at), traffic->NameOf(n));
    ASSERT_GE(near.size(), 2u);
    std::sort(near.begin(), near.end());
    const std::string first(run.t.runtime.Find("DriverRow1")->GetComponent<Ui::Label>()->Text());
    const std::string second(run.t.runtime.Find("DriverRow2")->GetComponent<Ui::Label>()->Text());
    EXPECT_EQ(first.rfind(near[0].second + " ", 0), 0u) << first;
    EXPECT_EQ(second.rfind(near[1].second + " ", 0), 0u) << second;
    EXPECT_NE(first.find(" m"), std::string::npos);

    button->Click();
    run.Seconds(0.1);
    EXPECT_EQ(run.t.runtime.Find("DriversPanel"), nullptr);
}

TEST(OnlineCity, FreeRideAndTheCareerShowNoNames) {
    for (const char* mode : {"City", "Levels"}) {
        SCOPED_TRACE(mode);
        TestSupport::CityRun run(0, [mode](TestSupport::CityRun& r) { r.prefs->SetString(Vordane::CurrentSceneKey, mode); });
        EXPECT_EQ(run.t.runtime.Find("NameLabel1"), nullptr);
        EXPECT_EQ(run.t.runtime.Find("OnlineCountButton"), nullptr);
    }
}

// The first press of ONLINE on an installation takes the first-online path: reported as unlocking the
// mode beside the play, the flag saved, the "NEW" badge gone; later presses only play.
TEST(FirstOnline, TheFirstVisitUnlocksTheModeOnceAndTheBadgeGoes) {
    TestSupport::ShellRun run;
    ASSERT_TRUE(run.RunUntilScene("Garage"));
    std::vector<SingleEventButtons> said;
    auto heard = AnalyticsEvents::OnSingleEventButtonClicked.Connect([&](SingleEventButtons b) { said.push_back(b); });
    auto count = [&](SingleEventButtons b) { return std::count(said.begin(), said.end(), b); };
    auto badgeShown = [&] {
        GameObject* badge = run.Find("OnlineNewBadge");
        return badge && badge->ActiveInHierarchy();
    };

    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(run.Click("PlayButton"));
        EXPECT_EQ(badgeShown(), visit == 1);
        ASSERT_TRUE(run.Click("OnlineButton"));
        EXPECT_EQ(count(SingleEventButtons::PlayOnline), visit);
        EXPECT_EQ(count(SingleEventButtons::UnlockOnline), 1);
        EXPECT_EQ(run.prefs->GetString(Vordane::CurrentSceneKey), "Online");
        ASSERT_TRUE(run.RunUntilScene("City"));
        EXPECT_EQ(run.prefs->GetInt(Vordane::FirstOnlineKey), 1);
        EXPECT_EQ(run.t.runtime.FindFirst<Vordane::Game::ModeSetter>()->ChosenGroup(), 2);
        ASSERT_TRUE(run.Click("GarageButton"));
        ASSERT_TRUE(run.RunUntilScene("Garage"));
    }
}

} // namespace
