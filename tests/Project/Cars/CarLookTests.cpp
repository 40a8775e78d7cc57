// How the cars look: lofted bodies that clear their wheels, glass that faces out, fifteen rims that
// are different designs and fit their tyres, and lamps that light up from the controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "Project/Cars/ProvingGround.h"
#include "Content/Cars/CarBody.h"
#include "Content/Cars/CarModels.h"
#include "Content/Cars/CarPicture.h"
#include "Content/Cars/RimDesigns.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

using namespace Platform;

const char* const Models[] = {"hatchback", "sedan", "pickup", "suv", "coupe", "sportscar"};

TEST(CarBody, EveryModelsSkinClearsItsWheelsAndItsGlassFacesOut) {
    for (const char* model : Models) {
        SCOPED_TRACE(model);
        const Vordane::CarShape s = Vordane::CarModelShape(model).value();
        const Vordane::CarBodyMeshes body = Vordane::BuildCarBody(s);
        ASSERT_TRUE(body.shell && body.roof && body.windows);
        EXPECT_GT(body.roof->TriangleCount(), 0u);
        EXPECT_GT(body.windows->TriangleCount(), 0u);
        EXPECT_LT(body.shell->TriangleCount() + body.roof->TriangleCount() + body.windows->TriangleCount(), 2000u);

        // Nothing of the skin inside a tyre's swept cylinder: the arches are cut out.
        const float axleY = -(s.rideHeight + s.bodyHeight * 0.5f - s.wheelRadius);
        int inTyre = 0;
        for (const Vertex& v : body.shell->Vertices())
            for (const float wheelZ : {s.wheelbase * 0.5f, -s.wheelbase * 0.5f}) {
                const float dy = v.position.y - axleY, dz = v.position.z - wheelZ;
                const bool acrossTyre = std::fabs(std::fabs(v.position.x) - s.track * 0.5f) < s.wheelWidth * 0.5f;
                inTyre += acrossTyre && dy * dy + dz * dz < s.wheelRadius * s.wheelRadius * 0.98f;
            }
        EXPECT_EQ(inTyre, 0);
        // Within the footprint the colliders and the contact shadow assume.
        const Bounds& b = body.shell->GetBounds();
        EXPECT_LE(b.Max().x, s.width * 0.5f + 1e-3f);
        EXPECT_LE(b.Max().z, s.length * 0.5f + 1e-3f);
        EXPECT_GE(b.Min().z, -s.length * 0.5f - 1e-3f);

        // The glass sits on the glasshouse and looks away from the car's middle line.
        int inward = 0;
        for (const Vertex& v : body.windows->Vertices())
            inward += Vector3::Dot(v.normal, Vector3(v.position.x, v.position.y - s.bodyHeight * 0.3f, v.position.z * 0.3f)) <= 0.0f;
        EXPECT_EQ(inward, 0);
        EXPECT_GT(body.windows->GetBounds().Min().y, s.bodyHeight * 0.5f - 0.05f);
    }
}

TEST(RimDesigns, FifteenDistinctDesignsThatFitTheirTyres) {
    std::set<std::tuple<int, int, int, bool, uint32_t>> looks;
    std::set<size_t> triangleCounts;
    const Bounds tyre = Vordane::BuildTyre()->GetBounds();
    for (const Vordane::RimDesign& d : Vordane::RimDesigns()) {
        SCOPED_TRACE(d.name);
        const uint32_t finish = uint32_t(d.finish.r) << 16 | uint32_t(d.finish.g) << 8 | d.finish.b;
        looks.insert({int(d.style), d.spokes, int(std::lround(d.dish * 100)), d.twoPiece, finish});
        const MeshPtr rim = Vordane::BuildRim(d);
        triangleCounts.insert(rim->TriangleCount());
        // At the car's scale (0.72 of the tyre's radius), inside the tyre's bead and width.
        const Bounds b = rim->GetBounds();
        EXPECT_LE(std::max(b.Max().y, b.Max().z) * 0.72f, tyre.Max().y * 0.75f);
        EXPECT_GE(b.Min().x, -1.2f);
        EXPECT_LE(b.Max().x, 0.1f) << "the face stays inside the lip's plane";
    }
    EXPECT_EQ(looks.size(), size_t(Vordane::WheelVariantCount));
    EXPECT_GE(triangleCounts.size(), 10u) << "spoke counts and shapes differ, not just colours";
    // The tyre has sidewalls: it narrows from the tread to the bead.
    EXPECT_NEAR(tyre.Max().y, 1.0f, 1e-3f);
    EXPECT_NEAR(tyre.Max().x, 0.5f, 1e-3f);
}

TEST(CarLamps, BrakeAndReverseLampsGlowFromTheControllersState) {
    CarsTest::ProvingGround p(Vordane::RosterCarSpec("hatchback"));
    const GameObject* reverse = nullptr;
    for (size_t i = 0; i < p.root->GetTransform().GetChild(0)->ChildCount(); ++i) {
        const GameObject& part = p.root->GetTransform().GetChild(0)->GetChild(i)->GetGameObject();
        if (part.Name() == "ReverseLight") reverse = &part;
    }
    ASSERT_NE(reverse, nullptr);
    const Material* lamp = reverse->GetComponent<MeshRenderer>()->SharedMaterial().get();
    EXPECT_EQ(lamp->GetFloat("_Intensity"), 0.0f);
    // Backing away: the reverse light comes on, and its lamp glows with it.
    p.car->Move(-1, 0, false);
    p.Run(1.5f);
    ASSERT_GT(reverse->GetComponent<Light>()->intensity, 0.0f);
    EXPECT_GT(lamp->GetFloat("_Intensity"), 0.0f);
    // Braking while rolling forwards: the tail lamps glow, the reverse lamp goes dark.
    p.car->Move(1, 0, false);
    p.Run(2.0f);
    p.car->Move(-1, 0, false);
    p.Run(0.2f);
    EXPECT_GT(p.car->lightMaterial->GetFloat("_Intensity"), 0.0f);
    EXPECT_EQ(lamp->GetFloat("_Intensity"), 0.0f);
}

// The tile's picture shows the car in its paint on a clear background.
TEST(CarPicture, ShowsTheCarInItsPaintOnAClearBackground) {
    for (const char* model : {"hatchback", "sedan"}) {
        SCOPED_TRACE(model);
        const Vordane::CarSpec spec = Vordane::RosterCarSpec(model);
        constexpr int W = 96, H = 44;
        const std::vector<Color32>& pixels = Vordane::CarPicturePixels(spec, W, H);
        ASSERT_EQ(pixels.size(), size_t(W * H));
        EXPECT_EQ(&pixels, &Vordane::CarPicturePixels(spec, W, H)) << "drawn once, then kept";
        for (const int corner : {0, W - 1, (H - 1) * W, H * W - 1}) EXPECT_EQ(pixels[size_t(corner)].a, 0);
        EXPECT_EQ(pixels[size_t(H / 2 * W + W / 2)].a, 255);
        // Most of the car is its paint: the opaque pixels lean towards the paint's strongest channel.
        float sum[3] = {0, 0, 0};
        int opaque = 0;
        for (const Color32& c : pixels)
            if (c.a == 255) sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, ++opaque;
        EXPECT_GT(opaque, W * H / 4);
        const float paint[3] = {spec.paint.r, spec.paint.g, spec.paint.b};
        EXPECT_EQ(std::max_element(sum, sum + 3) - sum, std::max_element(paint, paint + 3) - paint);
    }
}

} // namespace
