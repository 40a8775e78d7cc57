// The car's saved look, rebuilt by its appearance loader the same way in the garage and in the city,
// and the authored look of a car never customised.
#include <gtest/gtest.h>

#include <cmath>

#include "GarageRun.h"
#include "Project/CityRun.h"
#include "Content/Cars/CarModels.h"
#include "Scripts/Menu/CarSelection/LockedLook.h"
#include "Scripts/Menu/Upgrade/UpgradeLoader.h"
#include "Vehicle/PlayerCar.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"

namespace {

using namespace Platform;
using TestSupport::GarageRun;

// What the player sees of a car's look, read off its model.
struct Look {
    Color body, glass;
    float glassStrength = 0.0f;
    bool neonOn = false;
    Color neon;
    // Stays -1 when no variant is active, so a wheel with nothing shown fails a comparison with
    // rim 0 instead of passing as it.
    int rim = -1;           // the variant shown on the first wheel
    float bodyHeight = 0.0f; // body's local height
    float leftLean = 0.0f, rightLean = 0.0f; // first variant's local z angle, front left and right
};

// Brings an angle given as 0 to 360 into the signed range, so that leans to either side can be
// compared: 345 becomes -15, while 15 and exactly 180 stay as they are.
float SignedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// Finds the parts by their place in the hierarchy: the body is child 0 of the car, with shell,
// windows and neon at 0, 2 and 3, and the wheels hang under child 1. Nothing is checked for null,
// so a change of that order in the car builder has to be followed here.
Look ReadLook(const GameObject& car) {
    Look look;
    const Transform& body = *car.GetTransform().GetChild(0);
    look.body = body.GetChild(0)->GetGameObject().GetComponent<MeshRenderer>()->PropertyBlock().GetColor(ShaderProperty::Color);
    const auto& windows = body.GetChild(2)->GetGameObject().GetComponent<MeshRenderer>()->PropertyBlock();
    look.glass = windows.GetColor(ShaderProperty::Color);
    look.glassStrength = windows.GetFloat(ShaderProperty::Alpha);
    // The neon's colour is read from the projector's material and its switch from the component's
    // enabled state, unlike the body and glass, whose values are in property blocks.
    const auto* neon = body.GetChild(3)->GetGameObject().GetComponent<Projector>();
    look.neonOn = neon->IsEnabled();
    look.neon = neon->material->GetColor();
    const Transform& wheel = *car.GetTransform().GetChild(1)->GetChild(0);
    // The first and last children of a wheel are not variants, so child 1 is rim 0 and child 8 is
    // rim 7. Writing the bound as j + 1 keeps the unsigned count from wrapping when a wheel has no
    // children. Should several variants be active, the last one is reported.
    for (size_t j = 1; j + 1 < wheel.ChildCount(); ++j)
        if (wheel.GetChild(j)->GetGameObject().ActiveSelf()) look.rim = int(j) - 1;
    look.bodyHeight = body.LocalPosition().y;
    // The lean is read off variant 0 even when another rim is shown, so the loader has to turn the
    // hidden variants too.
    look.leftLean = SignedAngle(wheel.GetChild(1)->LocalEulerAngles().z);
    look.rightLean = SignedAngle(car.GetTransform().GetChild(1)->GetChild(1)->GetChild(1)->LocalEulerAngles().z);
    return look;
}

// The four checks are non-fatal, so one wrong colour reports each channel that differs, labelled
// with the part's name.
void ExpectSame(const Color& a, const Color& b, const char* what) {
    EXPECT_NEAR(a.r, b.r, 1e-4f) << what;
    EXPECT_NEAR(a.g, b.g, 1e-4f) << what;
    EXPECT_NEAR(a.b, b.b, 1e-4f) << what;
    EXPECT_NEAR(a.a, b.a, 1e-4f) << what;
}

// Both scenes are seeded through this one function, so a difference between them cannot come from
// the stored values. The digit ending each look key is the car index and must agree with CarIndex.
void SeedLook(PrefsStore& p) {
    p.SetInt("CarIndex", 1);
    p.SetInt("BoughtCar1", 1);
    p.SetFloat("H1", 0.8f), p.SetFloat("S1", 0.7f), p.SetFloat("V1", 0.9f);
    p.SetFloat("WindowH1", 0.5f), p.SetFloat("WindowS1", 0.6f), p.SetFloat("WindowV1", 0.2f);
    p.SetFloat("Glass1", 0.7f);
    p.SetFloat("NH1", 0.3f), p.SetFloat("NS1", 1.0f), p.SetFloat("NV1", 1.0f);
    p.SetInt("IsNOn1", 1);
    p.SetInt("Wheel1", 7);
    p.SetFloat("Collapse1", -0.1f);
    p.SetFloat("Camber1", 0.5f);
}

// The garage's look is first checked against the seeded numbers and then serves as the reference
// for the city; without the first half, two equally wrong looks would pass.
TEST(CarLook, ASavedLookIsRebuiltIdenticallyInTheGarageAndInTheCity) {
    GarageRun garage(SeedLook);
    GameObject* shown = garage.Cars().ShownModel();
    ASSERT_NE(shown, nullptr);
    const Look inGarage = ReadLook(*shown);
    ExpectSame(inGarage.body, Color::HSVToRGB(0.8f, 0.7f, 0.9f), "body");
    EXPECT_TRUE(inGarage.neonOn);
    ExpectSame(inGarage.neon, Color::HSVToRGB(0.3f, 1.0f, 1.0f), "neon");
    EXPECT_FLOAT_EQ(inGarage.glassStrength, 0.7f);
    EXPECT_EQ(inGarage.rim, 7);
    // The stored camber of 0.5 comes out as 15 degrees, negative on the left wheel and positive on
    // the right.
    EXPECT_NEAR(inGarage.leftLean, -15.0f, 1e-3f);
    EXPECT_NEAR(inGarage.rightLean, 15.0f, 1e-3f) << "the right wheel mirrors the left: both tops lean in";
    // The body sits 0.1 lower than the model as built.
    const Vordane::CarSpec spec = Vordane::RosterCarSpec(Vordane::CarRoster()[1]);
    // The built height is worked out from the roster's dimensions, so the check measures just the
    // saved offset of -0.1 and survives a change to the car's size.
    const float builtBodyY = spec.rideHeight + spec.bodyHeight * 0.5f - spec.wheelRadius;
    EXPECT_NEAR(inGarage.bodyHeight, builtBodyY - 0.1f, 1e-4f);

    // The city run has a store of its own, so the look is seeded again in its setup callback.
    TestSupport::CityRun city(1, [](TestSupport::CityRun& run) {
        SeedLook(*run.prefs);
        TestSupport::CityRun::EmptyStreets(run);
    });
    GameObject& car = city.Car().GetGameObject();
    // The index is checked before the looks, so that building the wrong car is reported as that
    // and not just as a list of wrong colours.
    EXPECT_EQ(car.GetComponent<CarLoad>()->GetIndex(), 1) << "the city built the car the garage showed";
    EXPECT_EQ(car.GetComponent<Vordane::Menu::UpgradeLoader>()->_carIndex, 1);
    const Look inCity = ReadLook(car);
    ExpectSame(inCity.body, inGarage.body, "body");
    ExpectSame(inCity.glass, inGarage.glass, "glass");
    EXPECT_FLOAT_EQ(inCity.glassStrength, inGarage.glassStrength);
    EXPECT_EQ(inCity.neonOn, inGarage.neonOn);
    ExpectSame(inCity.neon, inGarage.neon, "neon");
    EXPECT_EQ(inCity.rim, inGarage.rim);
    EXPECT_NEAR(inCity.bodyHeight, inGarage.bodyHeight, 1e-4f);
    EXPECT_NEAR(inCity.leftLean, inGarage.leftLean, 1e-3f);
    EXPECT_NEAR(inCity.rightLean, inGarage.rightLean, 1e-3f);
}

TEST(CarLook, ACarNeverCustomisedShowsItsAuthoredLookAndRecordsItsDefaults) {
    // No BoughtCar4 is seeded, so the car is shown while locked. Its colours can still be compared
    // with the spec because the locked tint is separate from the property blocks read by ReadLook.
    GarageRun run([](PrefsStore& p) { p.SetInt("CarIndex", 4); });
    const Look look = ReadLook(*run.Cars().ShownModel());
    const Vordane::CarSpec spec = Vordane::RosterCarSpec(Vordane::CarRoster()[4]);
    ExpectSame(look.body, Color(spec.paint.r, spec.paint.g, spec.paint.b, 1.0f), "authored paint");
    EXPECT_EQ(look.neonOn, spec.neonOn);
    EXPECT_EQ(look.rim, 0);
    float h, s, v;
    Color::RGBToHSV(spec.paint, h, s, v);
    // The authored colour is recorded under keys with a leading D. H4 has to stay absent, since
    // its presence would make the car look customised.
    EXPECT_FLOAT_EQ(run.prefs->GetFloat("DH4"), h);
    EXPECT_FLOAT_EQ(run.prefs->GetFloat("DS4"), s);
    EXPECT_FLOAT_EQ(run.prefs->GetFloat("DV4"), v);
    EXPECT_TRUE(run.prefs->HasKey("DWindowH4"));
    EXPECT_TRUE(run.prefs->HasKey("DNH4"));
    EXPECT_FALSE(run.prefs->HasKey("H4"));
    // Only the shown car has started, so only it recorded its defaults.
    EXPECT_FALSE(run.prefs->HasKey("DH3"));
}

TEST(CarLook, DamagedSavedValuesAreClampedOrIgnoredWithAWarning) {
    // CarIndex is not seeded, so the garage opens on car 0, the car these damaged keys belong to.
    GarageRun run([](PrefsStore& p) {
        p.SetFloat("H0", 1.7f), p.SetFloat("S0", -2.0f), p.SetFloat("V0", 0.5f);
        p.SetInt("Wheel0", 15); // models 0..14
        p.SetFloat("Collapse0", 40.0f);
        p.SetFloat("Camber0", -9.0f);
    });
    const Look look = ReadLook(*run.Cars().ShownModel());
    // Hue 1.7 is clamped to 1, saturation -2 to 0, and value 0.5 is kept. With saturation 0 the
    // result is plain grey whatever the hue, so the hue's clamp is shown by its warning below and
    // not by this colour.
    ExpectSame(look.body, Color::HSVToRGB(1.0f, 0.0f, 0.5f), "clamped paint");
    // A wheel number out of range is dropped, not clamped: 15 leaves rim 0 on the car and does not
    // become 14.
    EXPECT_EQ(look.rim, 0);
    const Vordane::CarSpec spec = Vordane::RosterCarSpec(Vordane::CarRoster()[0]);
    EXPECT_NEAR(look.bodyHeight, spec.rideHeight + spec.bodyHeight * 0.5f - spec.wheelRadius + CarLoad::MaxCollapse, 1e-4f);
    EXPECT_NEAR(look.leftLean, CarLoad::MaxCamber * -CarLoad::CamberDegrees, 1e-3f);
    // Each count must be exactly 1, so a loader that repeated its warning on a later frame would
    // fail here.
    EXPECT_EQ(run.Logged(LogLevel::Warning, "body hue component of 1.7"), 1);
    EXPECT_EQ(run.Logged(LogLevel::Warning, "no wheel model 15"), 1);
    EXPECT_EQ(run.Logged(LogLevel::Warning, "saved body height of 40"), 1);
    EXPECT_EQ(run.Logged(LogLevel::Warning, "saved camber of -9"), 1);
}

} // namespace

namespace {

// Every renderer under the model has this tint; false on the first that does not.
bool AllTinted(Platform::GameObject& model, Platform::Color tint) {
    std::vector<Platform::MeshRenderer*> renderers;
    // The true argument takes in inactive children as well, so the hidden rims have to carry the
    // tint too.
    model.GetComponentsInChildren<Platform::MeshRenderer>(renderers, true);
    for (const Platform::MeshRenderer* r : renderers)
        if (!(r->tint == tint)) return false;
    // A model without renderers gives false; otherwise the loop would have nothing to reject and
    // the check would pass on an empty car.
    return !renderers.empty();
}

} // namespace

// A car not bought stands darkened on the turntable; bought, it is drawn as its saved look again,
// and its colours (the look's property blocks) are never touched by the darkening.
TEST(LockedCarLook, ALockedCarIsDarkenedUntilItIsBought) {
    TestSupport::GarageRun run([](Platform::PrefsStore& prefs) { prefs.SetInt(Vordane::DollarsKey, 99999); });
    auto& cars = run.Cars();
    auto* look = cars.GetGameObject().GetComponent<Vordane::Menu::LockedLook>();
    ASSERT_NE(look, nullptr);
    Platform::GameObject* owned = cars.ShownModel();
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(AllTinted(*owned, Platform::Color::White()));

    cars.SelectRight();
    run.Frame();
    Platform::GameObject* locked = cars.ShownModel();
    ASSERT_NE(locked, owned);
    EXPECT_TRUE(look->ShowsLocked());
    EXPECT_TRUE(AllTinted(*locked, look->lockedTint));
    auto* body = locked->GetComponentInChildren<Platform::MeshRenderer>(true);
    // The colour is taken while the car is still darkened and compared exactly after the purchase,
    // which shows that unlocking did not rewrite the property block.
    const Platform::Color before = body->PropertyBlock().GetColor(Platform::ShaderProperty::Color);

    run.BuyShownCar();
    EXPECT_FALSE(look->ShowsLocked());
    EXPECT_TRUE(AllTinted(*locked, Platform::Color::White()));
    EXPECT_EQ(body->PropertyBlock().GetColor(Platform::ShaderProperty::Color), before);

    // Going back to the first car checks that darkening its neighbour left no tint on it.
    cars.SelectLeft();
    run.Frame();
    EXPECT_TRUE(AllTinted(*owned, Platform::Color::White()));
}
