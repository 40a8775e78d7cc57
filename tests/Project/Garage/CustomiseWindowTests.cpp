// The customisation windows through the real garage: a preview changes the shown car as drawn, closing
// unbought puts the saved look back, buying stores exactly the window's keys for the shown car and
// debits once, a shortfall changes nothing, and what was bought is on the car in the city.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "GarageRun.h"
#include "Project/CityRun.h"
#include "Scripts/Data/UpgradeTables.h"
#include "Scripts/Menu/Customization/ColorPicker.h"
#include "Scripts/Menu/Customization/CustomisationWindows.h"
#include "Scripts/Menu/GarageDump.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Wallet/CurrencyEvents.h"
#include "Vehicle/PlayerCar.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace {

using namespace Platform;
using TestSupport::GarageRun;
using Json = nlohmann::json;

constexpr int Car = 2; // a bought car other than 0, so a key for the wrong car shows

// The key spells out the index 2, as do the keys in the Windows table, so changing Car means
// changing those strings as well.
void SeedCar(PrefsStore& p, int dollars) {
    p.SetInt("BoughtCar2", 1);
    p.SetInt("CarIndex", Car);
    p.SetInt("Dollars", dollars);
}

// An empty dump becomes a null Json, which a test can assert on; parsing the empty string would
// throw instead.
Json Look(GarageRun& run) {
    const std::string look = Vordane::Menu::DumpCarLookJson(run.t.runtime);
    return look.empty() ? Json() : Json::parse(look);
}

// Collects names without values, so comparing two sets shows keys added or removed but not a
// changed number under an existing key.
std::set<std::string> Keys(const PrefsStore& p) {
    std::set<std::string> keys;
    for (const PrefsEntry& e : p.Entries()) keys.insert(e.key);
    return keys;
}

// Both the lookup and the component are dereferenced unchecked, so the name must belong to a
// slider that exists in the loaded scene.
Ui::Slider& SliderOf(GarageRun& run, const std::string& name) { return *run.Find(name)->GetComponent<Ui::Slider>(); }

// One window as the player reaches it: its menu button, a change a player makes, the look it
// changes, its price and the keys a purchase stores.
struct Window {
    const char* open;
    const char* back;
    const char* buy;
    // A plain function pointer, so the table's lambdas can capture nothing and are handed the
    // garage as an argument.
    void (*change)(GarageRun&);
    const char* changes; // the look's field
    int price;
    // The full set a purchase may add: the test compares for equality, so a missing key fails just
    // as an extra one does.
    std::set<std::string> keys;
};

// Starts from the main screen, so a test that opens several windows this way must first leave the
// customise menu. A failed ASSERT here ends this helper but not the test that called it.
void Open(GarageRun& run, const char* button) {
    ASSERT_TRUE(run.Click("CustomizeButton"));
    ASSERT_TRUE(run.Click(button)) << button;
    run.Frame();
}

void Buy(GarageRun& run, const Window& w) {
    ASSERT_TRUE(run.Click(w.buy));
    // The camber window is the one that asks for confirmation before it debits. The name is
    // wrapped in a std::string because comparing two char pointers would compare addresses, not
    // text.
    if (std::string(w.buy) == "CollapseBuyButton") {
        ASSERT_TRUE(run.Shown("ConfirmPurchasePopUp"));
        EXPECT_EQ(run.Text("ConfirmPurchasePopUpText"), "Buy it for $100?");
        ASSERT_TRUE(run.Click("ConfirmPurchaseButton"));
    }
    run.Frame();
}

// Tests below depend on this order: Windows[4] is taken to be the height and camber row. Every
// change must move its field away from the car's look as built, or the preview check would see no
// difference.
const Window Windows[] = {
    {"PaintButton", "PaintBackButton", "PaintBuyButton", [](GarageRun& r) { SliderOf(r, "PaintHue").SetValue(0.6f); }, "body",
     500, {"H2", "S2", "V2"}},
    {"GlassButton", "GlassBackButton", "GlassBuyButton", [](GarageRun& r) { SliderOf(r, "GlassValue").SetValue(0.1f); }, "glass",
     300, {"WindowH2", "WindowS2", "WindowV2", "Glass2"}},
    {"NeonButton", "NeonBackButton", "NeonBuyButton", [](GarageRun& r) { SliderOf(r, "NeonHue").SetValue(0.8f); }, "neon", 800,
     {"NH2", "NS2", "NV2", "IsNOn2"}},
    {"RimsButton", "RimsBackButton", "RimsBuyButton", [](GarageRun& r) { r.Click("NextRimButton"); }, "rim", 1200, {"Wheel2"}},
    {"CollapseButton", "CollapseBackButton", "CollapseBuyButton",
     [](GarageRun& r) {
         // Two sliders move but the row names bodyHeight alone as the changed field. The camber is
         // covered where the tests compare the whole look.
         SliderOf(r, "CollapseHeight").SetValue(-0.1f);
         SliderOf(r, "CollapseCamber").SetValue(0.3f);
     },
     "bodyHeight", 100, {"Collapse2", "Camber2"}},
};

TEST(CustomiseWindows, APreviewChangesTheShownCarAndClosingUnboughtPutsTheSavedLookBack) {
    for (const Window& w : Windows) {
        SCOPED_TRACE(w.open);
        // Every window gets a fresh garage, so neither a purchase nor a leftover preview can carry
        // over to the next row.
        GarageRun run([](PrefsStore& p) { SeedCar(p, 5000); });
        const Json before = Look(run);
        ASSERT_FALSE(before.is_null());
        const std::set<std::string> keys = Keys(*run.prefs);
        Open(run, w.open);
        w.change(run);
        run.Frame();
        // One field is enough to prove the preview; the check after closing compares the entire
        // look, so a part the window should not have touched is noticed too.
        EXPECT_NE(Look(run)[w.changes], before[w.changes]) << "the car previews the change";
        ASSERT_TRUE(run.Click(w.back));
        run.Frame();
        EXPECT_EQ(Look(run), before);
        EXPECT_EQ(Keys(*run.prefs), keys) << "nothing stored";
        EXPECT_EQ(run.Int("Dollars"), 5000);
        EXPECT_TRUE(run.Shown("CustomizeWindow")) << "back leads to the menu";
    }
}

TEST(CustomiseWindows, BuyingStoresExactlyTheWindowsKeysForTheShownCarDebitsOnceAndKeepsTheLook) {
    for (const Window& w : Windows) {
        SCOPED_TRACE(w.open);
        GarageRun run([](PrefsStore& p) { SeedCar(p, 5000); });
        const std::set<std::string> before = Keys(*run.prefs);
        Open(run, w.open);
        w.change(run);
        run.Frame();
        // Taken before paying, so the later comparison shows that the bought look is the previewed
        // one and that closing the window did not revert it.
        const Json previewed = Look(run);
        Buy(run, w);
        EXPECT_EQ(run.Int("Dollars"), 5000 - w.price);
        std::set<std::string> added;
        for (const std::string& k : Keys(*run.prefs))
            if (!before.count(k)) added.insert(k);
        // CurrentUpgrade can be written along the way to a purchase. It is not part of the car's
        // look, so it is left out of the comparison.
        added.erase("CurrentUpgrade");
        EXPECT_EQ(added, w.keys);
        ASSERT_TRUE(run.Click(w.back));
        run.Frame();
        EXPECT_EQ(Look(run), previewed) << "the bought look stays after the window closes";
        // The balance is checked a second time because closing the window is another moment at
        // which a debit could be repeated. For paint both readings must be 4500.
        EXPECT_EQ(run.Int("Dollars"), 5000 - w.price) << "debited once";
    }
    // The prices a player sees are the designers'; height and camber cost the fixed 100.
    EXPECT_EQ(Vordane::GameUpgradeTables().CustomisationPrice("camber"), Vordane::Menu::Collapse::Price);
}

TEST(CustomiseWindows, AShortfallStoresNothingAndPutsTheSavedLookBackOnTheCarAndTheControls) {
    for (const Window& w : Windows) {
        SCOPED_TRACE(w.open);
        // One dollar less than the price is the tightest shortfall: 499 for paint, 299 for glass,
        // 799 for neon, 1199 for rims.
        GarageRun run([&](PrefsStore& p) { SeedCar(p, w.price - 1); }); // 99 dollars for height and camber
        const Json before = Look(run);
        const std::set<std::string> keys = Keys(*run.prefs);
        Open(run, w.open);
        w.change(run);
        run.Frame();
        Buy(run, w);
        EXPECT_EQ(run.Int("Dollars"), w.price - 1);
        std::set<std::string> now = Keys(*run.prefs);
        now.erase("CurrentUpgrade");
        EXPECT_EQ(now, keys);
        // This comes before any click on the back button, so it is the refused payment that
        // restores the look and not the closing of the window.
        EXPECT_EQ(Look(run), before) << "reverted while the window is still open";
        EXPECT_TRUE(run.Shown("UnableToUpgradePopup")) << "dollars are offered for a video";
    }
    // The controls follow: the camber window's sliders show the stored values again.
    GarageRun run([](PrefsStore& p) {
        // Height is stored and camber is not, so the two sliders cover both cases: after the
        // refusal one returns to -0.05 and the other to 0.
        SeedCar(p, 99);
        p.SetFloat("Collapse2", -0.05f);
    });
    Open(run, "CollapseButton");
    SliderOf(run, "CollapseHeight").SetValue(0.08f);
    Buy(run, Windows[4]);
    EXPECT_FLOAT_EQ(SliderOf(run, "CollapseHeight").Value(), -0.05f);
    EXPECT_FLOAT_EQ(SliderOf(run, "CollapseCamber").Value(), 0.0f);
    // Another debit's success while the window is open buys nothing of it.
    SliderOf(run, "CollapseHeight").SetValue(0.08f);
    // The window still previews an unbought 0.08 at this point. The balance goes from 99 to 1099
    // and then to 1089, so a successful debit is announced that has nothing to do with the window.
    Vordane::Menu::CurrencyEvents::SendDollarsAdded(1000);
    Vordane::Menu::CurrencyEvents::SendDollarsRemoved(10);
    EXPECT_EQ(run.Int("Dollars"), 1089);
    EXPECT_FLOAT_EQ(run.prefs->GetFloat("Collapse2"), -0.05f);
    // Nor does a confirmation the window did not ask for.
    Vordane::Menu::MenuUIEvents::SendConfirmButtonClicked();
    // 1089 would cover the price of 100, so a purchase made by mistake would show as 989.
    EXPECT_EQ(run.Int("Dollars"), 1089);
    ASSERT_TRUE(run.Click("CollapseBackButton"));

    // The colour controls and the rims counter go back to what the car wears, not to the model's
    // authored colour or the last number shown.
    run.prefs->SetFloat("H2", 0.3f), run.prefs->SetFloat("S2", 0.6f), run.prefs->SetFloat("V2", 0.7f);
    // With no money both purchases below are refused. The garage stays loaded, so the colour
    // written straight to the store has to be picked up when the paint window opens.
    run.prefs->SetInt("Dollars", 0);
    ASSERT_TRUE(run.Click("PaintButton"));
    EXPECT_FLOAT_EQ(SliderOf(run, "PaintHue").Value(), 0.3f) << "opens on the bought colour";
    SliderOf(run, "PaintHue").SetValue(0.9f);
    ASSERT_TRUE(run.Click("PaintBuyButton"));
    // The refused purchase takes the slider from 0.9 back to the stored 0.3, and the saturation,
    // which was not moved directly, has to read its stored 0.6 as well.
    EXPECT_FLOAT_EQ(SliderOf(run, "PaintHue").Value(), 0.3f);
    EXPECT_FLOAT_EQ(SliderOf(run, "PaintSaturation").Value(), 0.6f);
    ASSERT_TRUE(run.Click("PaintBackButton"));
    ASSERT_TRUE(run.Click("RimsButton"));
    ASSERT_TRUE(run.Click("NextRimButton"));
    ASSERT_TRUE(run.Click("RimsBuyButton"));
    // Wheel2 was never stored, so after stepping to the second rim the refusal leads back to the
    // first.
    EXPECT_EQ(run.Text("RimsCounter"), "1 / 15");
}

// The counter counts from 1 while the look's rim counts from 0, so "15 / 15" goes with rim 14.
TEST(CustomiseWindows, TheRimsStepRoundBothEndsWithTheirCounter) {
    GarageRun run([](PrefsStore& p) { SeedCar(p, 0); });
    Open(run, "RimsButton");
    EXPECT_EQ(run.Text("RimsCounter"), "1 / 15");
    ASSERT_TRUE(run.Click("PrevRimButton"));
    EXPECT_EQ(run.Text("RimsCounter"), "15 / 15");
    EXPECT_EQ(Look(run)["rim"], 14);
    ASSERT_TRUE(run.Click("NextRimButton"));
    EXPECT_EQ(run.Text("RimsCounter"), "1 / 15");
    EXPECT_EQ(Look(run)["rim"], 0);
    // A bought rim is where the counter starts next time.
    ASSERT_TRUE(run.Click("RimsBackButton"));
    // Writing the key by hand stands for an earlier purchase; stored rim 6 reads as 7 on the
    // counter.
    run.prefs->SetInt("Wheel2", 6);
    ASSERT_TRUE(run.Click("RimsButton"));
    EXPECT_EQ(run.Text("RimsCounter"), "7 / 15");
}

// Drags a finger across the paint window's square from its centre by `by` canvas-size pixels.
Vector2 DragOnBox(GarageRun& run, Vector2 by) {
    Vector2 corners[4];
    Ui::RectTransform::Of(*run.Find("PaintBox"))->GetScreenCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre of the square.
    Vector2 at = (corners[0] + corners[2]) * 0.5f;
    run.input.NewFrame();
    run.input.TouchDown(0, at);
    run.t.Frame(GarageRun::Step);
    // The distance is covered in four equal moves with a frame after each, so that the slider sees
    // a drag and not one jump: 2000 pixels become 500 a frame.
    for (int i = 0; i < 4; ++i) {
        at = at + by * 0.25f;
        run.input.NewFrame();
        run.input.TouchMove(0, at);
        run.t.Frame(GarageRun::Step);
    }
    run.input.NewFrame();
    run.input.TouchUp(0, at);
    run.t.Frame(GarageRun::Step);
    // Read after the finger is lifted, so the value returned is the one the box keeps.
    return run.Find("PaintBox")->GetComponent<Vordane::Menu::BoxSlider>()->GetValue();
}

TEST(CustomiseWindows, DraggingPastTheSquaresEdgeHoldsTheValueAtTheEdgeAndThePictureFollowsOnlyTheHue) {
    GarageRun run([](PrefsStore& p) { SeedCar(p, 0); });
    Open(run, "PaintButton");
    const Vector2 right = DragOnBox(run, {2000, 0});
    EXPECT_FLOAT_EQ(right.x, 1.0f) << "past the right edge is full saturation";
    // The helper starts from the centre again, so this drag does not continue from the right edge
    // where the first one ended.
    const Vector2 low = DragOnBox(run, {0, -2000});
    EXPECT_FLOAT_EQ(low.y, 0.0f) << "below the square is value 0";
    EXPECT_FLOAT_EQ(SliderOf(run, "PaintSaturation").Value(), low.x) << "the companions follow the box";
    EXPECT_FLOAT_EQ(SliderOf(run, "PaintValue").Value(), 0.0f);
    const Json look = Look(run);
    EXPECT_NEAR(look["body"][0].get<float>(), 0.0f, 1e-6f) << "value 0 paints black";

    // The square's picture is worked out again only when the hue moves.
    auto* box = run.Find("PaintBox")->GetComponent<Vordane::Menu::ColorBox>();
    // The count is read after the drags and compared relatively, since how often the picture was
    // made before this point does not matter.
    const int regenerated = box->Regenerations();
    run.Seconds(0.5);
    EXPECT_EQ(box->Regenerations(), regenerated);
    SliderOf(run, "PaintHue").SetValue(0.33f);
    run.Frame();
    EXPECT_EQ(box->Regenerations(), regenerated + 1);
    // Pixel 127 stands for 127/128, about 0.992, in both directions, so even the outermost pixel
    // falls just short of full saturation and value.
    const Color32 corner = box->Texture()->GetPixel(127, 127);
    EXPECT_EQ(corner, Color32::FromColor(Color::HSVToRGB(0.33f, 127.0f / 128.0f, 127.0f / 128.0f)));
}

TEST(CustomiseWindows, TheGlassStrengthOpensAt024AndEachWindowMovesTheCameraToItsViewpoint) {
    GarageRun run([](PrefsStore& p) {
        SeedCar(p, 0);
        p.SetFloat("Glass2", 0.7f);
    });
    auto* mount = run.Find("CameraMount")->GetComponent<Animator>();
    // The viewpoint is listed separately because it does not always follow the button's name: rims
    // use "Wheels" and the height window uses "Rings".
    const struct {
        const char* open;
        const char* back;
        const char* viewpoint;
    } cases[] = {{"PaintButton", "PaintBackButton", "Paint"},    {"GlassButton", "GlassBackButton", "Glass"},
                 {"NeonButton", "NeonBackButton", "Neon"},       {"RimsButton", "RimsBackButton", "Wheels"},
                 {"CollapseButton", "CollapseBackButton", "Rings"}};
    // The menu is opened once, outside the loop, because each back button returns to it with the
    // next window's button in reach.
    ASSERT_TRUE(run.Click("CustomizeButton"));
    for (const auto& c : cases) {
        ASSERT_TRUE(run.Click(c.open));
        run.Frame();
        EXPECT_EQ(mount->CurrentStateName(), c.viewpoint);
        if (std::string(c.open) == "GlassButton") {
            EXPECT_FLOAT_EQ(SliderOf(run, "GlassStrength").Value(), 0.24f) << "even with a stored 0.7";
            EXPECT_EQ(run.Text("GlassStrengthText"), "SHADE 24%");
        }
        ASSERT_TRUE(run.Click(c.back));
        run.Frame();
        EXPECT_EQ(mount->CurrentStateName(), "Customize");
    }
}

TEST(CustomiseWindows, ANeonBoughtSwitchedOffStaysOffAndAPreviewSwitchIsUndoneOnClosing) {
    GarageRun run([](PrefsStore& p) { SeedCar(p, 2000); });
    // The neon as built is read from the car and not assumed, so the test holds for a car authored
    // with it on or off.
    const bool built = Look(run)["neonOn"];
    Open(run, "NeonButton");
    auto* toggle = run.Find("NeonToggle")->GetComponent<Ui::Toggle>();
    EXPECT_EQ(toggle->IsOn(), built);
    EXPECT_EQ(run.Text("NeonToggleText"), built ? "NEON ON" : "NEON OFF");
    toggle->Click();
    // No frame runs between the click and this reading, so the preview has to reach the car during
    // the click itself.
    EXPECT_EQ(Look(run)["neonOn"], !built);
    ASSERT_TRUE(run.Click("NeonBackButton"));
    EXPECT_EQ(Look(run)["neonOn"], built) << "no switch was bought: the neon as built";
    ASSERT_TRUE(run.Click("NeonButton"));
    // Switches off just when it is on; an unconditional click would buy the neon on for a car
    // built without it.
    if (toggle->IsOn()) toggle->Click();
    ASSERT_TRUE(run.Click("NeonBuyButton"));
    // Int returns -1 for a missing key, so 0 proves that the off state was really stored.
    EXPECT_EQ(run.Int("IsNOn2"), 0);
    ASSERT_TRUE(run.Click("NeonBackButton"));
    EXPECT_EQ(Look(run)["neonOn"], false);
}

// Compares red, green and blue and leaves alpha out; the glass strength is checked on its own.
void ExpectColor(const Color& c, const Json& rgb, const char* what) {
    EXPECT_NEAR(c.r, rgb[0].get<float>(), 1e-5f) << what;
    EXPECT_NEAR(c.g, rgb[1].get<float>(), 1e-5f) << what;
    EXPECT_NEAR(c.b, rgb[2].get<float>(), 1e-5f) << what;
}

// Copies every key of one store into another.
void CopyStore(const PrefsStore& from, PrefsStore& to) {
    // Keeps each entry's stored type, so an int is not turned into a float or a string on the way.
    // Keys the target already holds stay unless the source has the same name.
    for (const PrefsEntry& e : from.Entries()) {
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) to.SetInt(e.key, *i);
        else if (const auto* f = std::get_if<float>(&e.value)) to.SetFloat(e.key, *f);
        else to.SetString(e.key, std::get<std::string>(e.value));
    }
}

TEST(CustomiseWindows, EverythingBoughtIsOnThePlayersCarInTheCity) {
    GarageRun garage([](PrefsStore& p) { SeedCar(p, 10000); });
    for (const Window& w : Windows) {
        Open(garage, w.open);
        w.change(garage);
        Buy(garage, w);
        ASSERT_TRUE(garage.Click(w.back));
        // Leads back to the main screen, where the next call of Open expects to start.
        ASSERT_TRUE(garage.Click("CustomizeBackButton"));
    }
    // Taken after the last purchase, so it also shows whether a later window disturbed something
    // bought in an earlier one.
    const Json bought = Look(garage);
    EXPECT_EQ(garage.Int("Dollars"), 10000 - 500 - 300 - 800 - 1200 - 100);

    TestSupport::CityRun city(Car, [&](TestSupport::CityRun& r) {
        // The whole store is copied, not just the known keys, so the city works from exactly what
        // the garage wrote.
        CopyStore(*garage.prefs, *r.prefs);
        TestSupport::CityRun::EmptyStreets(r);
    });
    GameObject& car = city.Car().GetGameObject();
    const auto& parts = car.GetComponent<Vordane::CarPartHandles>()->parts;
    ExpectColor(parts.shell.Get()->GetComponent<MeshRenderer>()->PropertyBlock().GetColor(ShaderProperty::Color), bought["body"], "body");
    const auto& windows = parts.windows.Get()->GetComponent<MeshRenderer>()->PropertyBlock();
    ExpectColor(windows.GetColor(ShaderProperty::Color), bought["glass"], "glass");
    EXPECT_NEAR(windows.GetFloat(ShaderProperty::Alpha), bought["glassStrength"].get<float>(), 1e-5f);
    const auto* neon = parts.neon.Get()->GetComponent<Projector>();
    EXPECT_EQ(neon->IsEnabled(), bought["neonOn"].get<bool>());
    EXPECT_EQ(neon->material->Blend(), BlendMode::Additive) << "the under-glow lights the road";
    ExpectColor(neon->material->GetColor(), bought["neon"], "neon");
    EXPECT_TRUE(parts.wheels[0].variants[1].Get()->ActiveSelf()) << "the rim bought (one step on)";
    EXPECT_NEAR(parts.body.Get()->GetTransform().LocalPosition().y, bought["bodyHeight"].get<float>(), 1e-4f);
    // An angle above 180 is turned into its negative equal, 350 to -10 for instance, to match the
    // signed lean in the garage's dump.
    float lean = parts.wheels[0].hub.Get()->GetTransform().LocalEulerAngles().z;
    if (lean > 180.0f) lean -= 360.0f;
    EXPECT_NEAR(lean, bought["lean"].get<float>(), 1e-3f);
}

} // namespace

namespace {

// Keys reach every window: the focus starts on its first control, the arrows step a slider, Escape
// leads back.
TEST(CustomiseWindows, KeysOpenAWindowStepItsControlsAndEscapeLeadsBack) {
    GarageRun run([](PrefsStore& p) { SeedCar(p, 0); });
    auto focused = [&] {
        const Ui::Selectable* s = run.ui->Navigator().Focused();
        return s ? s->GetGameObject().Name() : std::string("<none>");
    };
    ASSERT_TRUE(run.Click("CustomizeButton"));
    run.Press(Platform::Key::Down); // shows the ring
    EXPECT_EQ(focused(), "PaintButton");
    run.Press(Platform::Key::Return);
    ASSERT_TRUE(run.Shown("PaintWindow"));
    EXPECT_EQ(focused(), "PaintHue");
    const Json before = Look(run);
    const float hue = SliderOf(run, "PaintHue").Value();
    // With no money in the store this can be no more than a preview, and Escape at the end must
    // undo it.
    run.Press(Platform::Key::Right);
    EXPECT_GT(SliderOf(run, "PaintHue").Value(), hue);
    EXPECT_NE(Look(run)["body"], before["body"]);
    // Down reaches the square's standing slider, whose Up and Down step the brightness in the square.
    run.Press(Platform::Key::Down);
    EXPECT_EQ(focused(), "PaintValue");
    const float value = SliderOf(run, "PaintValue").Value();
    // Steps away from the nearer end. At a value of 1 the Up key would have no room to move and
    // the check would fail for no good reason.
    run.Press(value < 0.5f ? Platform::Key::Up : Platform::Key::Down);
    EXPECT_NE(SliderOf(run, "PaintValue").Value(), value);
    // The standing slider and the square show the same value, so a key step on one has to move the
    // other.
    EXPECT_FLOAT_EQ(run.Find("PaintBox")->GetComponent<Vordane::Menu::BoxSlider>()->GetValue().y,
                    SliderOf(run, "PaintValue").Value());
    run.Press(Platform::Key::Escape);
    EXPECT_TRUE(run.Shown("CustomizeWindow"));
    EXPECT_EQ(Look(run), before);
}

} // namespace
