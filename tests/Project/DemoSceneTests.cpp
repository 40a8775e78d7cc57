/*
 * Loads the demo scene over an in-memory settings store, clicks its plus button once and checks
 * that the stored count and the label's text both moved on by one.
 */
#include <gtest/gtest.h>

#include "Content/Demo/DemoComponents.h"
#include "Content/Demo/DemoScene.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TestRuntime.h"

namespace {

TEST(DemoScene, ClicksAreCountedIntoTheSettingsStore) {
    auto prefs = Platform::PrefsStore::InMemory();
    // Seeded above zero, so a click that restarted the count at 1 would fail.
    prefs->SetInt(Vordane::DemoClicksKey, 41);
    TestSupport::TestRuntime t;
    t.runtime.SetService(prefs.get());
    t.Load(Vordane::BuildDemoScene, std::string(Vordane::DemoSceneName));
    auto* button = t.runtime.Find("PlusButton")->GetComponent<Vordane::Demo::Button>();
    button->Click();
    EXPECT_EQ(prefs->GetInt(Vordane::DemoClicksKey), 42);
    EXPECT_EQ(t.runtime.Find("ClicksLabel")->GetComponent<Vordane::Demo::Label>()->Text(), "Clicks: 42");
}

} // namespace
