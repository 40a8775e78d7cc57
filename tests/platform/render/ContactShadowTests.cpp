// Where a contact shadow lies and how dark it is, without GL.
#include <gtest/gtest.h>

#include "platform/render/ContactShadow.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

class ContactShadowTest : public ::testing::Test {
protected:
    TestSupport::TestRuntime t;

    ContactShadow& Add(Vector3 at, Vector3 euler = Vector3::Zero()) {
        GameObject& go = t.runtime.CreateObject("Car");
        go.GetTransform().SetPosition(at);
        go.GetTransform().SetEulerAngles(euler);
        auto& shadow = go.AddComponent<ContactShadow>(Vector2(2.0f, 4.0f));
        shadow.restHeight = 0.5f;
        shadow.fadeHeight = 2.0f;
        shadow.opacity = 0.8f;
        return shadow;
    }
};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(Vector3::Distance(a, b), 0.0f, 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

TEST_F(ContactShadowTest, LiesOnTheGroundUnderItsObjectTurnedWithItsYawAndFadesWithHeight) {
    const struct {
        const char* what;
        float y;      // of the object; it rests at 0.5 over ground at 0
        float alpha;  // 0.8 x (1 - rise / 2 m)^2
        float spread; // the footprint's growth
    } heights[] = {
        {"resting", 0.5f, 0.8f, 1.0f},
        {"a metre up", 1.5f, 0.2f, 1.125f},
        {"past the fade height", 2.6f, 0.0f, 1.25f},
        {"sunk a little", 0.3f, 0.8f, 1.0f},
    };
    for (const auto& h : heights) {
        const ContactShadow::Quad q = Add({3, h.y, -2}).Place(0.0f);
        EXPECT_NEAR(q.alpha, h.alpha, 1e-5f) << h.what;
        ExpectNear(q.center, {3, 0.02f, -2}, h.what);
        EXPECT_NEAR(q.halfSize.x, 1.0f * h.spread, 1e-5f) << h.what;
        EXPECT_NEAR(q.halfSize.y, 2.0f * h.spread, 1e-5f) << h.what;
        // The blurred edge lies outside the footprint and widens as it rises.
        EXPECT_NEAR(q.halfExtent.x - q.halfSize.x, q.blur, 1e-5f) << h.what;
        EXPECT_GE(q.blur, 0.3f) << h.what;
    }
    EXPECT_EQ(Add({0, -5, 0}).Place(0.0f).alpha, 0.0f) << "far under the ground";

    // A yaw of 90 degrees turns the length along +X; pitch and roll leave the quad level.
    for (const Vector3 euler : {Vector3(0, 90, 0), Vector3(25, 90, -40)}) {
        ContactShadow& s = Add({0, 0.5f, 0}, euler);
        s.offset = {0.0f, 1.0f}; // a metre towards the front
        const ContactShadow::Quad q = s.Place(0.0f);
        ExpectNear(q.forward, {1, 0, 0}, "forward");
        ExpectNear(q.right, {0, 0, -1}, "right");
        ExpectNear(q.center, {1, 0.02f, 0}, "shifted to the front");
    }
    // Nose straight down: the yaw comes from its right side.
    const ContactShadow::Quad down = Add({0, 0.5f, 0}, {90, 0, 0}).Place(0.0f);
    ExpectNear(down.right, {1, 0, 0}, "right when pointing down");
    EXPECT_GT(down.alpha, 0.0f);
}

TEST_F(ContactShadowTest, AGroundProbeGivesTheHeightUnderIt) {
    ContactShadow& s = Add({0, 2.5f, 0});
    EXPECT_NEAR(s.PlaceOnGround().center.y, 0.02f, 1e-5f) << "no probe: groundHeight";
    s.groundHeight = 2.0f;
    EXPECT_NEAR(s.PlaceOnGround().alpha, 0.8f, 1e-5f) << "resting on a raised plane";

    const GameObject* asked = nullptr;
    float reach = 0.0f;
    ContactShadow::SetGroundProbe(t.runtime, [&](const GameObject& object, Vector3 from, float maxDistance) -> std::optional<float> {
        asked = &object;
        reach = maxDistance;
        return from.x > 5.0f ? std::nullopt : std::optional<float>(1.5f); // a ramp, then a drop
    });
    const ContactShadow::Quad onRamp = s.PlaceOnGround();
    EXPECT_EQ(asked, &s.GetGameObject());
    EXPECT_GE(reach, s.restHeight + s.fadeHeight);
    EXPECT_NEAR(onRamp.center.y, 1.52f, 1e-5f);
    EXPECT_NEAR(onRamp.alpha, 0.8f * 0.75f * 0.75f, 1e-5f); // half a metre above resting
    s.GetTransform().SetPosition({8, 2.5f, 0});
    EXPECT_EQ(s.PlaceOnGround().alpha, 0.0f) << "no ground within reach";
}

} // namespace
