// The online mode through the real game: the named cars with their labels and the count in the city,
// the list of the nearest drivers behind the count, and the garage's first visit to the mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Project/CityRun.h"
#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Game/ModeSetter.h"
#include "Scripts/Online/NameBoard.h"
#include "Scripts/Online/NamedCars.h"
#include "Scripts/Online/OnlineSystem.h"
#include "Project/Shell/ShellRun.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/LaneGraph.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

using namespace Platform;
using Vordane::Analytics::AnalyticsEvents;
using Vordane::Analytics::SingleEventButtons;
using Vordane::Online::NameBoard;
using Vordane::Online::NamedCars;
using Vordane::Online::OnlineSystem;

void OnlineMode(TestSupport::CityRun& run) { run.prefs->SetString(Vordane::CurrentSceneKey, "Online"); }

// Each name rides over its own car (one name a car), at the pose the car is drawn at; a name without
// a car has its board hidden.
int ExpectLabelsOverTheirCars(TestSupport::CityRun& run) {
    const auto* traffic = run.t.runtime.FindFirst<OnlineSystem>();
    const auto* named = run.t.runtime.FindFirst<NamedCars>();
    EXPECT_NE(named, nullptr);
    if (!traffic || !named) return 0;
    EXPECT_GE(named->BoardCount(), 6);
    int shown = 0;
    std::set<int> cars;
    for (int n = 0; n < named->BoardCount(); ++n) {
        SCOPED_TRACE(traffic->NameOf(n));
        const GameObject* label = named->Board(n);
        const GameObject* car = traffic->CarShown(named->CarOf(n));
        EXPECT_EQ(label->ActiveSelf(), car != nullptr);
        if (!car) continue;
        EXPECT_TRUE(cars.insert(named->CarOf(n)).second) << "one name a car";
        EXPECT_EQ(label->GetComponent<NameBoard>()->Text(), traffic->NameOf(n));
        const Vector3 over = label->GetTransform().Position() - car->GetTransform().Position();
        const float roof = traffic->CarSize(named->CarOf(n)).y;
        EXPECT_LT(std::hypot(over.x, over.z), 0.01f);
        EXPECT_GT(over.y, roof);
        EXPECT_LT(over.y, roof + 2.0f);
        ++shown;
    }
    return shown;
}

// The names ride on the cars round the player's and stay with them while they are in sight; a name
// moves to another car only where nobody looks. The count shows through its template, in range.
TEST(OnlineCity, NamedCarsDriveInTrafficUnderTheirNamesAndTheCountShows) {
    TestSupport::CityRun run(0, OnlineMode, 1.0);
    EXPECT_EQ(ExpectLabelsOverTheirCars(run), 10) << "every name on a car near the spawn";
    const auto* traffic = run.t.runtime.FindFirst<OnlineSystem>();
    const auto* named = run.t.runtime.FindFirst<NamedCars>();
    std::vector<std::pair<int, unsigned>> was;
    for (int n = 0; n < named->BoardCount(); ++n) was.emplace_back(named->CarOf(n), traffic->CarSerial(named->CarOf(n)));
    // The player's car is put down on the street farthest off: the names left behind go to cars there.
    const LaneGraph& lanes = traffic->Lanes();
    const Vector3 start = run.CarTransform().Position();
    int farthest = -1;
    float farthestDistance = 0.0f;
    for (int lane = 0; lane < lanes.LaneCount(); ++lane) {
        if (!lanes.Usable(lane) || lanes.Length(lane) < 40.0f) continue;
        const Vector3 p = lanes.PointAt(lane, 20.0f);
        const float d = std::hypot(p.x - start.x, p.z - start.z);
        if (d > farthestDistance) {
            farthestDistance = d;
            farthest = lane;
        }
    }
    ASSERT_GT(farthestDistance, 250.0f);
    auto* body = run.Car().GetComponent<RigidBody>();
    body->SetPositionAndRotation(lanes.PointAt(farthest, 20.0f) + Vector3(0, 0.6f, 0),
                                 Quaternion::LookRotation(lanes.DirectionAt(farthest, 20.0f)));
    body->SetVelocity(Vector3::Zero());
    // The chase camera with it, so that what it sees there is in sight from the first frame.
    const Vector3 carAt = body->Position(), back = lanes.DirectionAt(farthest, 20.0f) * -6.5f;
    run.Camera().SetPositionAndRotation(carAt + back + Vector3(0, 2.3f, 0), Quaternion::LookRotation(-back));
    int moves = 0;
    for (int frame = 0; frame < 500; ++frame) {
        run.Seconds(0.02);
        for (int n = 0; n < named->BoardCount(); ++n) {
            const int car = named->CarOf(n);
            const std::pair<int, unsigned> now{car, traffic->CarSerial(car)};
            if (now == was[size_t(n)]) continue;
            if (car >= 0) {
                EXPECT_FALSE(traffic->InSight(traffic->CarPosition(car), traffic->CarSize(car).z)) << traffic->NameOf(n);
                ++moves;
            }
            was[size_t(n)] = now;
        }
    }
    EXPECT_GT(moves, 0) << "names left behind went to cars ahead";
    EXPECT_GE(ExpectLabelsOverTheirCars(run), 5);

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
    const auto* named = run.t.runtime.FindFirst<NamedCars>();
    const Vector3 at = run.CarTransform().Position();
    std::vector<std::pair<float, std::string>> near;
    for (int n = 0; n < named->BoardCount(); ++n)
        if (const GameObject* car = traffic->CarShown(named->CarOf(n)))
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
