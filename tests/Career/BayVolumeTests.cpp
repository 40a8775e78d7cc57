// A bay's volumes count the car once each, however many of its colliders are inside, and only the
// end of the car they are for.
#include <gtest/gtest.h>

#include <vector>

#include "Career/ParkingCheckpoint.h"
#include "Career/ParkingTrigger.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// Builds a parking bay with four volumes and a car made of four tagged colliders, then calls the
// volumes' enter and exit handlers by hand, so the order of events is exact and no physics step is
// needed. The volumes report to the bay, and its CheckpointPassed signal raises the counter that
// the tests read. Each test makes its own Bay, so counts start from zero.
struct Bay {
    TestSupport::TestRuntime t;
    ParkingTrigger* left = nullptr;
    ParkingTrigger* right = nullptr;
    TriggerFrontBack* front = nullptr;
    TriggerFrontBack* back = nullptr;
    ParkingCheckpoint* bay = nullptr;
    BoxCollider* body = nullptr;
    BoxCollider* roof = nullptr;
    BoxCollider* carFront = nullptr;
    BoxCollider* carBack = nullptr;
    int passed = 0;
    Connection counted;

    Bay() {
        t.Load([this](Scene& scene) {
            GameObject& root = scene.CreateObject("Bay");
            bay = &root.AddComponent<ParkingCheckpoint>();
            left = &scene.CreateObject("Left", root).AddComponent<ParkingTrigger>();
            right = &scene.CreateObject("Right", root).AddComponent<ParkingTrigger>();
            front = &scene.CreateObject("Front", root).AddComponent<TriggerFrontBack>();
            back = &scene.CreateObject("Back", root).AddComponent<TriggerFrontBack>();
            // Front keeps its default type; the second test relies on the two differing.
            back->triggerType = TriggerType::Back;
            bay->_triggers = {left, right};
            bay->_frontBackTriggers = {front, back};
            const auto part = [&](const char* name, const char* tag) {
                GameObject& go = scene.CreateObject(name);
                go.SetTag(tag);
                return &go.AddComponent<BoxCollider>();
            };
            body = part("CarBody", "Player");
            roof = part("CarRoof", "Player");
            carFront = part("CarFront", "Front");
            carBack = part("CarBack", "Back");
        });
        // The handler captures this, so a Bay must stay where it was built: a copy or move would
        // leave the handler counting in the old object.
        counted = bay->CheckpointPassed.Connect([this] { ++passed; });
    }
};

TEST(BayVolumes, EachVolumeIsOneVoteHoweverManyCollidersAreInIt) {
    Bay b;
    // Keeps every report in order, so a repeated true fails the comparison as surely as a wrong
    // value.
    std::vector<bool> reports;
    auto c = b.left->Triggered.Connect([&](bool holding) { reports.push_back(holding); });
    b.left->OnTriggerEnter(*b.body);
    b.left->OnTriggerEnter(*b.roof);
    b.left->OnTriggerExit(*b.roof);
    EXPECT_EQ(reports, (std::vector<bool>{true})) << "the body is still in";
    b.left->OnTriggerExit(*b.body);
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    b.left->OnTriggerExit(*b.body); // a stray exit never goes below empty
    EXPECT_EQ(reports.size(), 2u);
}

TEST(BayVolumes, TheBayIsTakenOnlyWithAllFourHoldingTheRightEnds) {
    Bay b;
    for (BayVolume* v : std::initializer_list<BayVolume*>{b.left, b.right}) {
        v->OnTriggerEnter(*b.body);
        v->OnTriggerEnter(*b.roof);
    }
    // Facing out: the car's front is in the back volume and its back in the front one.
    b.front->OnTriggerEnter(*b.carBack);
    b.back->OnTriggerEnter(*b.carFront);
    EXPECT_EQ(b.passed, 0);
    // Six enters give two votes: left and right count once each for body and roof, and the two
    // wrong ends add none.
    EXPECT_EQ(b.bay->TriggeredTriggers(), 2);
    b.front->OnTriggerEnter(*b.carFront);
    EXPECT_EQ(b.passed, 0);
    b.back->OnTriggerEnter(*b.carBack);
    EXPECT_EQ(b.passed, 1);
    // Half out and back in: taken again.
    b.right->OnTriggerExit(*b.body);
    // The roof alone still held this volume, so only its exit takes the count from 4 to 3.
    b.right->OnTriggerExit(*b.roof);
    EXPECT_EQ(b.bay->TriggeredTriggers(), 3);
    // One collider is enough to restore the fourth vote, and completing the set again raises the
    // signal a second time.
    b.right->OnTriggerEnter(*b.body);
    EXPECT_EQ(b.passed, 2);
}

} // namespace
