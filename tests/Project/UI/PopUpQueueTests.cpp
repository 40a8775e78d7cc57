// Pop-ups queue, never stack: a second one shown while the first is open waits, hidden, and opens
// as the first closes, in the order they were shown.
#include <gtest/gtest.h>

#include <string>

#include "Content/Style/Layout.h"
#include "Project/Career/CareerRun.h"
#include "Scripts/UI/PopUpQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTestSupport.h"

namespace {

using namespace Platform;

struct ThreeDialogs {
    UiTest::UiFixture ui;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
    ThreeDialogs() {
        ui.Load([this](Scene& s) {
            for (GameObject** d : {&a, &b, &c}) {
                Vordane::Kit::DialogSpec spec;
                spec.name = std::string("Dialog") + char('A' + (d - &a));
                spec.title = spec.name;
                spec.actions = {{"Ok", "OK"}};
                *d = Vordane::Kit::BuildDialog(s, spec).root;
            }
        });
        ui.Frame();
    }
    std::string Shown() const {
        std::string out;
        for (GameObject* d : {a, b, c}) out += d->ActiveInHierarchy() ? d->Name().back() : '-';
        return out;
    }
};

TEST(PopUpQueue, ASecondPopUpWaitsForTheFirstAndOpensInTurn) {
    ThreeDialogs d;
    EXPECT_EQ(d.Shown(), "---");
    d.a->SetActive(true);
    d.c->SetActive(true);
    d.b->SetActive(true);
    EXPECT_EQ(d.Shown(), "A--");
    EXPECT_TRUE(d.c->GetComponent<Vordane::QueuedPopUp>()->IsWaiting());
    d.a->SetActive(true); // shown again while open: still the one in front, nothing queued twice
    EXPECT_EQ(Vordane::QueuedPopUp::Queue(d.ui.test.runtime).waiting.size(), 2u);

    d.a->SetActive(false);
    EXPECT_EQ(d.Shown(), "--C") << "in the order they were shown";
    d.c->SetActive(false);
    EXPECT_EQ(d.Shown(), "-B-");
    d.b->SetActive(false);
    EXPECT_EQ(d.Shown(), "---");
    d.b->SetActive(true); // nothing open: shows at once
    EXPECT_EQ(d.Shown(), "-B-");
}

TEST(PopUpQueue, AWaitingPopUpWhoseObjectGoesIsDropped) {
    ThreeDialogs d;
    d.a->SetActive(true);
    d.b->SetActive(true);
    d.ui.test.runtime.Destroy(*d.b);
    d.ui.Frame();
    d.a->SetActive(false);
    EXPECT_FALSE(d.a->ActiveInHierarchy());
    EXPECT_TRUE(Vordane::QueuedPopUp::Queue(d.ui.test.runtime).waiting.empty());
    d.c->SetActive(true);
    EXPECT_TRUE(d.c->ActiveInHierarchy());
}

// In a level: the result arrives while the pause pop-up is open and waits until play goes on.
TEST(PopUpQueue, ALevelsResultWaitsForThePausePopUp) {
    TestSupport::CareerRun run({});
    run.Seconds(1.0);
    auto* pause = run.t.runtime.Find("PauseButton")->GetComponent<Ui::Button>();
    pause->Click();
    run.Seconds(TestSupport::CityRun::Step);
    ASSERT_TRUE(run.Active("LeavePopUp"));
    GameObject* status = nullptr;
    for (GameObject* root : run.t.runtime.ActiveScene()->RootObjects())
        if (root->Name() == "LevelStatusPopUp") status = root;
    ASSERT_NE(status, nullptr);
    status->SetActive(true);
    EXPECT_FALSE(status->ActiveInHierarchy()) << "not over the pause pop-up";
    run.t.runtime.Find("LeaveCancelButton")->GetComponent<Ui::Button>()->Click();
    run.Seconds(TestSupport::CityRun::Step);
    EXPECT_FALSE(run.Active("LeavePopUp"));
    EXPECT_TRUE(status->ActiveInHierarchy());
}

} // namespace
