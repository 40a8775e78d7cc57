// The shared UI pieces: pop-ups shown and hidden through their button roles, the self-locking
// button, the repeating text fill (and its bound), link buttons that only hand web addresses on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/UI/ExtendedButton.h"
#include "Scripts/UI/LinkButton.h"
#include "Scripts/UI/LinkOpener.h"
#include "Scripts/UI/PopUp.h"
#include "Scripts/UI/TextFill.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiTestSupport.h"

namespace {

using namespace Platform;
using namespace Platform::Ui;

// Counts the show requests and then runs the base version, so a test can tell one request from
// several. The object's active flag would look the same in both cases.
class CountingPopUp : public Vordane::PopUp {
public:
    int shown = 0;
    void EnablePopUp() override {
        ++shown;
        PopUp::EnablePopUp();
    }
};

// A cancel and an open button in the roles' shape; a real pair raises a hub event the pop-up hears.
class OpenButton : public Component, public Vordane::IShowPopUpButton {
public:
    Ref<CountingPopUp> target;
    void ShowPopUp() override { target->EnablePopUp(); }
};
class CancelButton : public Component, public Vordane::IHidePopUpButton {
public:
    Ref<CountingPopUp> target;
    void HidePopUp() override { target->DisablePopUp(); }
};

TEST(PopUps, ButtonRolesShowAndHideThePopUpsObject) {
    UiTest::UiFixture ui;
    CountingPopUp* popup = nullptr;
    Button* open = nullptr;
    Button* cancel = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s, "Screen");
        open = &CreateButton(canvas, "Pause", "Pause");
        popup = &CreateBox(canvas, "LeavePopUp").GetGameObject().AddComponent<CountingPopUp>();
        cancel = &CreateButton(popup->GetGameObject(), "Cancel", "Cancel");
        auto& opener = open->GetGameObject().AddComponent<OpenButton>();
        opener.target = popup;
        // `opener` is a reference to the component, so the handler refers to the component itself
        // and not to a local of the builder. It stays usable after the builder returns, for as
        // long as the component lives.
        open->onClick.AddCall([&opener] { opener.ShowPopUp(); });
        auto& closer = cancel->GetGameObject().AddComponent<CancelButton>();
        closer.target = popup;
        cancel->onClick.AddCall([&closer] { closer.HidePopUp(); });
        // Hidden last, once the child button and its handler are in place. The first click below
        // therefore has to bring the object back, and `shown` is still 0 at that point.
        popup->GetGameObject().SetActive(false);
    });
    open->Click();
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->shown, 1);
    cancel->Click();
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    // Nothing switches the cancel button off directly. It is a child of the pop-up's object, so
    // the inactive parent is what makes it unclickable.
    EXPECT_FALSE(cancel->IsClickable()) << "hidden with its pop-up";
}

class ExtendedButtonTest : public ::testing::Test {
protected:
    UiTest::UiFixture ui;
    Vordane::ExtendedButton* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        ui.Load([&](Scene& s) {
            GameObject& canvas = CreateCanvas(s, "Screen");
            button = &CreateBox(canvas, "Buy").GetGameObject().AddComponent<Vordane::ExtendedButton>();
            button->onClick.AddCall([this] { ++clicks; });
        });
    }
};

TEST_F(ExtendedButtonTest, DisableOnClickTakesExactlyOneClickUntilUnlocked) {
    // Set after the scene has loaded, so the first switch-on in the loop below is the first time
    // the button is enabled with this flag.
    button->DisableOnClick = true;
    // Switched off and on again: still one lock, set when enabled.
    for (int i = 0; i < 3; ++i) {
        button->GetGameObject().SetActive(false);
        button->GetGameObject().SetActive(true);
    }
    // The first click counts and locks the button; the second finds it locked and never reaches
    // the handler, so `clicks` stays at 1.
    button->Click();
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsInteractable());
    // Unlocking by hand arms the lock again: of the next two clicks one counts, taking `clicks`
    // from 1 to 2, and the other is dropped.
    button->SetInteractable(true);
    button->Click();
    button->Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ExtendedButtonTest, DisableForSecondsUnlocksOnRealTimeEvenWhenPaused) {
    // At scale 0 scaled time stands still, so a lock measured in it would never end. Only a span
    // counted in unscaled time can pass the checks below.
    ui.test.runtime.GetTime().SetTimeScale(0.0f);
    button->DisableForSeconds(2.0f);
    EXPECT_FALSE(button->IsInteractable());
    ui.test.Frames(110); // 1.83 s
    EXPECT_FALSE(button->IsInteractable());
    // 125 frames in all, about 2.08 s at 60 frames a second, just past the 2 s span.
    ui.test.Frames(15);
    EXPECT_TRUE(button->IsInteractable());

    // A second call restarts the span; the first does not unlock early.
    button->DisableForSeconds(1.0f);
    ui.test.Frames(30);
    button->DisableForSeconds(1.0f);
    // 70 frames (1.17 s) since the first call but only 40 (0.67 s) since the second. The first
    // span would have ended by now, so a button still locked shows that it was dropped; 25 more
    // frames make 65 (1.08 s) and end the second.
    ui.test.Frames(40);
    EXPECT_FALSE(button->IsInteractable());
    ui.test.Frames(25);
    EXPECT_TRUE(button->IsInteractable());
}

// Switching off abandons the countdown and keeps the lock: 0.5 s is 30 frames, and 60 pass both
// while off and after the return, yet the button stays locked. Code that switches a locked button
// off has to unlock it with SetInteractable(true).
TEST_F(ExtendedButtonTest, SwitchedOffWhileLockedItStaysLocked) {
    button->DisableForSeconds(0.5f);
    button->GetGameObject().SetActive(false);
    ui.test.Frames(60);
    button->GetGameObject().SetActive(true);
    ui.test.Frames(60);
    EXPECT_FALSE(button->IsInteractable());
    // The same for the button alone switched off.
    button->SetInteractable(true);
    button->DisableForSeconds(0.5f);
    button->SetEnabled(false);
    ui.test.Frames(60);
    button->SetEnabled(true);
    EXPECT_FALSE(button->IsInteractable());
}

class TextFillTest : public ::testing::Test {
protected:
    UiTest::UiFixture ui;

    struct Filled {
        Label* label;
        Vordane::UI::TextFill* fill;
    };
    // Loads a scene with one label in a box of the given size and a fill on the same object. Text
    // and font size are set before the fill is added, since it measures them. The tests read the
    // result without running a frame of their own, so the filling has to be finished when Load
    // returns.
    Filled Fill(const std::string& text, Vector2 size) {
        Filled out{};
        ui.Load([&](Scene& s) {
            GameObject& canvas = CreateCanvas(s, "Screen");
            RectTransform& box = CreateBox(canvas, "Backdrop");
            box.Place({0.5f, 0.5f}, {0, 0}, size);
            out.label = &box.GetGameObject().AddComponent<Label>();
            out.label->SetText(text);
            out.label->fontSize = 40.0f;
            out.fill = &box.GetGameObject().AddComponent<Vordane::UI::TextFill>();
        });
        return out;
    }
    // Counts matches that don't overlap, as each search resumes behind the whole previous match.
    // `text` must not be empty: an empty match would move the search on by nothing and the loop
    // would not end. The empty-text case below therefore relies on Copies() alone.
    static int CopiesOf(const Label& label, const std::string& text) {
        int n = 0;
        for (size_t at = label.Text().find(text); at != std::string_view::npos; at = label.Text().find(text, at + text.size())) ++n;
        return n;
    }
};

TEST_F(TextFillTest, RepeatsInPairsUntilTheBoxOverflowsThenAutoSizes) {
    const auto [label, fill] = Fill("DRIFT ", {300, 120});
    const int copies = CopiesOf(*label, "DRIFT ");
    // The component's own count is held against the text actually in the label, so the two can't
    // drift apart unnoticed.
    EXPECT_EQ(copies, fill->Copies());
    EXPECT_GT(copies, 2);
    EXPECT_EQ(copies % 2, 0);
    EXPECT_TRUE(label->autoSize);
    EXPECT_TRUE(label->wordWrap);
    EXPECT_EQ(label->overflow, TextOverflow::Truncate);
    const RectTransform* box = RectTransform::Of(label->GetGameObject());
    // Fill anchored the box at its centre. The component moves pivot and anchor to (0, 1), so the
    // extra width, 300 × 1.2 = 360, extends to the right from a fixed left edge.
    EXPECT_TRUE(box->pivot.ExactlyEquals({0.0f, 1.0f}));
    EXPECT_TRUE(box->anchorMin.ExactlyEquals({0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(box->sizeDelta.x, 360.0f); // a fifth wider
    EXPECT_FLOAT_EQ(box->sizeDelta.y, 120.0f);
}

TEST_F(TextFillTest, TextThatOverflowsWithTwoCopiesEndsWithTwo) {
    const std::string text = "A LONG LINE OF WORDS THAT FILLS THE SMALL BOX ";
    const auto [label, fill] = Fill(text, {200, 50});
    EXPECT_EQ(fill->Copies(), 2);
    EXPECT_EQ(CopiesOf(*label, text), 2);
}

TEST_F(TextFillTest, TextThatCanNeverFillEndsWithAWarning) {
    struct Case {
        const char* name;
        std::string text;
        Vector2 size;
    };
    // Two ways to never overflow: copies that add no length, and a box that would need more copies
    // than MaxCopies allows. Both must stop with an even count and one warning, and still leave
    // the label on automatic size.
    const Case cases[] = {{"empty text", "", {300, 120}}, {"box far larger than any text", "X", {4000, 100000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        const auto [label, fill] = Fill(c.text, c.size);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_LE(fill->Copies(), Vordane::UI::TextFill::MaxCopies);
        EXPECT_EQ(fill->Copies() % 2, 0);
        EXPECT_TRUE(label->autoSize);
    }
}

class Links : public ::testing::Test {
protected:
    TestSupport::TestRuntime test;
    std::vector<std::string> opened;
};

TEST_F(Links, OnlyWebAddressesReachTheOpener) {
    Vordane::SetLinkOpener(test.runtime, [this](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    struct Case {
        const char* address;
        bool opens;
    };
    // The two accepted addresses show that a query is allowed and that the scheme is matched
    // without regard to case. The others fail by a different scheme, by having no host after the
    // slashes, by a space or line break, or by being empty.
    const Case cases[] = {
        {"https://example.org/game?ref=garage", true},
        {"HTTP://example.org", true},
        {"market://details?id=game", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        opened.clear();
        TestSupport::LogCapture log;
        // A plain local that is never added to an object, so Open has to work without an owner.
        Vordane::Menu::LinkButton button;
        button._link = c.address;
        button.Open();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        // The opener must get the address unchanged, with its query and its original letter case.
        if (c.opens && !opened.empty()) { EXPECT_EQ(opened[0], c.address); }
        EXPECT_EQ(log.Count(LogLevel::Warning), c.opens ? 0 : 1);
    }
}

// This test sets no opener. The address itself is acceptable, so the refusal is logged as
// information and not as the warning a bad address gets.
TEST_F(Links, WithoutAWindowNothingIsStarted) {
    TestSupport::LogCapture log;
    EXPECT_FALSE(Vordane::OpenLink("https://example.org"));
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

} // namespace
