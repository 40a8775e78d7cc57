// Particle emission and life, skid-mark strips, gradients.
#include <gtest/gtest.h>

#include "platform/render/Gradient.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/StripRenderer.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// Systems made outside a scene build, stepped by hand with exact steps.
class ParticleTest : public ::testing::Test {
protected:
    TestSupport::TestRuntime t;

    void SetUp() override {
        t.Load([](Scene&) {});
    }
    // The component belongs to the runtime; the caller only borrows the reference. Configure runs
    // after the seed is set, so a test could choose another.
    ParticleSystem& Make(std::function<void(ParticleSettings&)> configure) {
        auto& ps = t.runtime.CreateObject("Particles").AddComponent<ParticleSystem>();
        // One fixed seed for all systems made here, which the same-flight test depends on.
        ps.settings.seed = 9;
        configure(ps.settings);
        return ps;
    }
};

TEST_F(ParticleTest, BurstsAtPlayRateOverTimeAndLifetime) {
    ParticleSystem& ps = Make([](ParticleSettings& s) {
        s.playOnAwake = false;
        s.rateOverTime = 10.0f;
        s.bursts = {{0.0f, 25}, {0.5f, 5}};
        // Equal ends make the lifetime exact, so the deaths can be counted.
        s.startLifetime = {1.0f, 1.0f};
        s.duration = 2.0f;
    });
    EXPECT_FALSE(ps.IsPlaying());
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), 25); // the burst at 0 goes out with Play
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.ParticleCount(), 27); // 2.5 from the rate: 2 now, half carried over
    ps.Simulate(0.25f);
    // 27 + 5 + 3 = 35: the half particle carried over and the new 2.5 make the 3.
    EXPECT_EQ(ps.ParticleCount(), 35); // the 0.5 s burst and 3 from the rate
    // The rate adds 5 in this half second, so 35 + 5 - 25 = 15. Steps of 0.25 and 0.5 are exact in
    // binary, so the age reaches 1 s without rounding.
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.ParticleCount(), 15); // the first 25 reached their 1 s lifetime
}

TEST_F(ParticleTest, OneShotStopsCapsHoldAndStopCanClear) {
    ParticleSystem& ps = Make([](ParticleSettings& s) {
        s.playOnAwake = false;
        s.looping = false;
        s.duration = 0.5f;
        s.rateOverTime = 1000.0f;
        s.maxParticles = 40;
        s.startLifetime = {3.0f, 3.0f};
    });
    ps.Play();
    // One second in all, twice the duration but well inside the 3 s lifetime. At 1000 per second a
    // step asks for 250 particles, far over the cap of 40.
    for (int i = 0; i < 4; ++i) ps.Simulate(0.25f);
    // Playing ends with the duration, while the system stays alive as long as particles remain.
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_EQ(ps.ParticleCount(), 40);
    ps.Play();
    // Passing true also removes the live particles, so nothing is left to keep the system alive.
    ps.Stop(true);
    EXPECT_FALSE(ps.IsAlive());
    ps.Emit(3); // by hand, playing or not
    EXPECT_EQ(ps.ParticleCount(), 3);
}

TEST_F(ParticleTest, SameSeedSameFlightAndBillboardsFaceTheCamera) {
    auto configure = [](ParticleSettings& s) {
        s.playOnAwake = false;
        // With no rate, the burst of 8 is the only source and the counts below are exact.
        s.rateOverTime = 0.0f;
        s.bursts = {{0.0f, 8}};
        s.gravity = 1.0f;
        s.startSpeed = {2.0f, 4.0f};
    };
    ParticleSystem& a = Make(configure);
    ParticleSystem& b = Make(configure);
    a.Play();
    b.Play();
    // Both systems take the same steps in the same number, since equal seeds alone would not give
    // equal positions.
    for (int i = 0; i < 10; ++i) {
        a.Simulate(0.05f);
        b.Simulate(0.05f);
    }
    ASSERT_EQ(a.ParticleCount(), 8);
    for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(a.Particles()[i].position == b.Particles()[i].position);
    EXPECT_LT(a.Particles()[0].velocity.y, 4.0f); // gravity pulled it down

    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    // The two vectors are the camera's right and up axes, which span the quads.
    a.BuildBillboards(Vector3::Right(), Vector3::Up(), v, idx);
    // 8 particles with 4 corners and 6 indices each.
    ASSERT_EQ(v.size(), 32u);
    ASSERT_EQ(idx.size(), 48u);
    // Facing a camera that looks along +Z: normals point back at it, winding matches.
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vector3 n = Vector3::Cross(v[idx[i + 1]].position - v[idx[i]].position, v[idx[i + 2]].position - v[idx[i]].position);
        EXPECT_LT(n.z, 0.0f);
        EXPECT_TRUE(v[idx[i]].normal == Vector3::Back());
    }
}

TEST(StripRenderer, PointsJoinIntoQuadsAndOverwrittenPointsBreakTheStrip) {
    // Room for four points, so that the fifth one added below has to reuse a slot.
    StripRenderer strips(4);
    int last = -1;
    // AddPoint returns the new point's index, which is passed back to link the next one; -1 means
    // no predecessor and starts a strip.
    for (int i = 0; i < 3; ++i) last = strips.AddPoint({0, 0, float(i)}, Vector3::Up(), 0.5f, 1.0f, last);
    EXPECT_EQ(strips.SegmentCount(), 2);
    const Mesh& mesh = strips.GetMesh();
    // Two segments with four vertices each: neighbouring quads do not share any.
    EXPECT_EQ(mesh.Vertices().size(), 8u);
    // The 0.5 is the full width, a quarter to each side of the line.
    EXPECT_NEAR(mesh.GetBounds().Size().x, 0.5f, 1e-5f);
    for (const Vertex& v : mesh.Vertices()) EXPECT_NEAR(v.position.y, strips.lift, 1e-6f);
    for (size_t i = 0; i < mesh.Indices().size(); i += 3) {
        const auto& vs = mesh.Vertices();
        const auto& ix = mesh.Indices();
        EXPECT_GT(Vector3::Cross(vs[ix[i + 1]].position - vs[ix[i]].position, vs[ix[i + 2]].position - vs[ix[i]].position).y, 0.0f);
    }
    // A second strip, then wrap-around: the oldest point (index 0) is reused and its link is gone.
    const int other = strips.AddPoint({5, 0, 0}, Vector3::Up(), 0.5f);
    // The new point has no link, so it takes the last free slot, index 3, without adding a
    // segment.
    EXPECT_EQ(strips.SegmentCount(), 2);
    strips.AddPoint({5, 0, 1}, Vector3::Up(), 0.5f, 1.0f, other); // overwrites index 0
    // Stays at the capacity, since the fifth point replaced one.
    EXPECT_EQ(strips.PointCount(), 4);
    EXPECT_EQ(strips.SegmentCount(), 2); // 0-1 broken, 1-2 kept, 3-0 new
    strips.Clear();
    EXPECT_EQ(strips.SegmentCount(), 0);
    EXPECT_TRUE(strips.GetMesh().Indices().empty());
}

// Marks stay for the delay, then fade out over the duration and leave the mesh; the mesh follows the
// fade in steps, not on every advance.
TEST(StripRenderer, MarksFadeAfterTheirDelayAndGoOnce) {
    StripRenderer strips(8);
    strips.fadeDelay = 2.0f;
    strips.fadeDuration = 1.0f;
    strips.fadeStep = 0.25f;
    int last = strips.AddPoint({0, 0, 0}, Vector3::Up(), 0.5f);
    strips.Advance(1.0f);
    last = strips.AddPoint({0, 0, 1}, Vector3::Up(), 0.5f, 1.0f, last); // laid a second later
    const auto alphas = [&] {
        std::vector<int> out;
        for (const Vertex& v : strips.GetMesh().Vertices()) out.push_back(v.color.a);
        return out;
    };
    EXPECT_EQ(alphas(), std::vector<int>(4, 255));
    strips.Advance(1.5f); // the first point is half faded, the second not yet
    EXPECT_EQ(alphas(), (std::vector<int>{128, 128, 255, 255}));
    strips.Advance(0.1f); // within a step: no rebuild
    EXPECT_EQ(alphas(), (std::vector<int>{128, 128, 255, 255}));
    strips.Advance(0.2f);
    EXPECT_LT(alphas()[0], 128);
    strips.Advance(1.5f); // both gone
    EXPECT_TRUE(strips.GetMesh().Indices().empty());
}

TEST(Gradient, InterpolatesBetweenSortedKeysAndHoldsPastTheEnds) {
    // The keys are given out of order on purpose; evaluation needs them sorted by time.
    const Gradient g({{1.0f, Color(0, 0, 1, 0)}, {0.0f, Color(1, 0, 0, 1)}, {0.5f, Color(0, 1, 0, 1)}});
    EXPECT_TRUE(g.Evaluate(-1.0f) == Color(1, 0, 0, 1));
    // Halfway from red at 0 to green at 0.5.
    EXPECT_TRUE(g.Evaluate(0.25f) == Color(0.5f, 0.5f, 0, 1));
    // Halfway from green to blue; alpha is blended too, from 1 to 0, giving 0.5.
    EXPECT_TRUE(g.Evaluate(0.75f) == Color(0, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(g.Evaluate(2.0f) == Color(0, 0, 1, 0));
    // Without keys the result is white at any time asked for here.
    EXPECT_TRUE(Gradient().Evaluate(0.3f) == Color::White());
}

} // namespace
