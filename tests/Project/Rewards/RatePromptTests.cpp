// The rate prompt through the real garage: which entries of a run open it, and what a rating opens
// (an opener that records, so no browser starts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Project/Rewards/RewardGarage.h"
#include "Scripts/Rewards/RatePopUp.h"
#include "Scripts/UI/LinkOpener.h"

namespace {

using namespace TestSupport;

TEST(RatePrompt, OpensOnTheThirdGarageEntryOfARunOnly) {
    RewardGarage run;
    std::vector<bool> shown{run.Shown("RatePopUp")};
    for (int entry = 1; entry < 4; ++entry) {
        run.Reenter([](Platform::PrefsStore&) {});
        shown.push_back(run.Shown("RatePopUp"));
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false}));
}

TEST(RatePrompt, AHighRatingOpensTheGamesPageOnceAndALowOneNothing) {
    const struct {
        int stars;
        size_t opened;
    } cases[] = {{3, 0}, {5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        RewardGarage run;
        std::vector<std::string> opened;
        Vordane::SetLinkOpener(run.t.runtime, [&](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        run.Reenter([](Platform::PrefsStore& store) { store.SetInt(Vordane::GarageReturnsKey, 1); });
        ASSERT_TRUE(run.Shown("RatePopUp"));
        ASSERT_TRUE(run.Click("Star2"));
        ASSERT_TRUE(run.Click("Star" + std::to_string(c.stars)));
        int lit = 0;
        for (int n = 1; n <= 5; ++n) lit += run.Find("Star" + std::to_string(n))->GetComponent<Vordane::Menu::Star>()->IsLit();
        EXPECT_EQ(lit, c.stars);
        ASSERT_TRUE(run.Click("RateButton"));
        run.Frame();
        EXPECT_EQ(opened.size(), c.opened);
        if (!opened.empty()) {
            EXPECT_EQ(opened[0], Vordane::Menu::RatePage::Of(run.t.runtime));
        }
        EXPECT_EQ(run.Int(Vordane::IsFirstLaunchKey, 0), 1);
        EXPECT_FALSE(run.Shown("RatePopUp")) << "an answer closes it";
        // Rated: the prompt is done with, also on the entry that would show it.
        run.Reenter([](Platform::PrefsStore& store) { store.SetInt(Vordane::GarageReturnsKey, 1); });
        EXPECT_EQ(run.Shown("RatePopUp"), c.opened == 0);
    }
}

} // namespace
