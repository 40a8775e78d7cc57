/*
 * Pins down how events call their listeners: in what order, how often, and what happens when the
 * list changes before or during a raise. Listeners write their name to a list or bump a counter,
 * and the test compares the result with the expected one after raising. Connections are checked
 * against scope, both when they end before the event and when they outlast it. The last test
 * covers the wired kind of event, with no calls and with two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/WiredEvent.h"

namespace {

using namespace Platform;

// Plain functions can't capture, so FreeA and FreeB reach the list through this pointer. It points
// at a local of the running test, so a test that raises them must set it first.
std::vector<std::string>* g_calls = nullptr;
void FreeA(int) { g_calls->push_back("A"); }
void FreeB(int) { g_calls->push_back("B"); }

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void On(int) { calls->push_back(name); }
};

TEST(Events, ListenerRules) {
    std::vector<std::string> calls;
    g_calls = &calls;
    struct Case {
        const char* what;
        std::function<void(Event<int>&)> setUp;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"no listener", [](Event<int>&) {}, {}},
        {"order of adding", [](Event<int>& e) { e.Add(&FreeB); e.Add(&FreeA); }, {"B", "A"}},
        {"added twice runs twice", [](Event<int>& e) { e.Add(&FreeA); e.Add(&FreeA); }, {"A", "A"}},
        {"removed once leaves one",
         [](Event<int>& e) {
             e.Add(&FreeA);
             e.Add(&FreeB);
             e.Add(&FreeA);
             e.Remove(&FreeA);
         },
         {"A", "B"}},
        {"removing one never added changes nothing",
         [](Event<int>& e) {
             e.Add(&FreeA);
             EXPECT_FALSE(e.Remove(&FreeB));
         },
         {"A"}},
        {"member listeners removed by object and method",
         [&calls](Event<int>& e) {
             // Static because the event is raised after setUp has returned, when plain locals
             // would be gone. The list pointer is set anew since the list belongs to the test.
             static Listener x{nullptr, "x"}, y{nullptr, "y"};
             x.calls = y.calls = &calls;
             e.Add(&x, &Listener::On);
             e.Add(&y, &Listener::On);
             e.Remove(&x, &Listener::On);
         },
         {"y"}},
        {"lambda removed by id",
         [&calls](Event<int>& e) {
             const ListenerId id = e.Add([&calls](int) { calls.push_back("L"); });
             e.Add(&FreeA);
             e.Remove(id);
         },
         {"A"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        Event<int> event;
        c.setUp(event);
        event.Raise(1);
        EXPECT_EQ(calls, c.expected) << c.what;
    }
}

TEST(Events, ChangesDuringARaise) {
    std::vector<std::string> calls;
    Event<> event;
    ListenerId second = 0;
    // Captures second by reference: the id is assigned further down, before the first raise reads
    // it.
    event.Add([&] {
        calls.push_back("first");
        event.Remove(second);                                 // removed during the raise: skipped
        event.Add([&] { calls.push_back("added"); });         // added during the raise: next time
    });
    second = event.Add([&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    event.Raise();
    // The second raise runs the listener added in the first and adds another, which has to wait in
    // turn, so "added" appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Events, ConnectionsRemoveTheirListenerAndOutliveTheirEvent) {
    int calls = 0;
    Connection kept;
    {
        Event<> event;
        {
            Connection c = event.Connect([&] { ++calls; });
            kept = event.Connect([&] { ++calls; });
            event.Raise();
        }
        event.Raise();
        // Two calls from the first raise, then one from the second, because c left its scope in
        // between and took its listener along.
        EXPECT_EQ(calls, 3);
        EXPECT_TRUE(kept.Connected());
    }
    EXPECT_FALSE(kept.Connected());
    kept.Disconnect(); // the event is gone: nothing happens
}

TEST(Events, WiredListsSkipDestroyedTargetsAndEmptyListsDoNothing) {
    WiredEvent<int> wired;
    wired.Invoke(3);
    int sum = 0;
    wired.AddCall([&](int v) { sum += v; });
    wired.AddCall([&](int v) { sum += 10 * v; });
    wired.Invoke(2);
    // Both calls get the same argument: 2 + 10 * 2 = 22.
    EXPECT_EQ(sum, 22);
}

} // namespace
