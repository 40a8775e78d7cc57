// How the game reaches the runtime's services: a missing settings store is a loud fault, never a
// quiet store that would drop a player's earnings, and nothing set without one leaks into a later run.
#include <gtest/gtest.h>

#include "Scripts/Services.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

TEST(Services, AMissingSettingsStoreIsAnErrorAndItsValuesStayWithThatRuntime) {
    TestSupport::LogCapture log;
    {
        TestSupport::TestRuntime t;
        Vordane::Prefs(t.runtime).SetInt("Dollars", 500);
        Vordane::Prefs(t.runtime).SetInt("Coins", 3);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "said once, plainly";
        EXPECT_EQ(Vordane::Prefs(t.runtime).GetInt("Dollars"), 500);
    }
    TestSupport::TestRuntime next;
    EXPECT_FALSE(Vordane::Prefs(next.runtime).HasKey("Dollars"));
    auto store = PrefsStore::InMemory();
    next.runtime.SetService(store.get());
    EXPECT_EQ(&Vordane::Prefs(next.runtime), store.get());
    next.runtime.SetService<PrefsStore>(nullptr);
}

} // namespace
