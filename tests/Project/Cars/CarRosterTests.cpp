// The roster file: what the shipped one holds, that its figures reach the built car, and how a broken
// one falls back.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <tuple>

#include "Content/Cars/CarModels.h"
#include "Content/Cars/RosterCar.h"
#include "Scripts/Data/EmbeddedCarRoster.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestRuntime.h"

namespace {

using Platform::LogLevel;
using Vordane::CarRosterEntry;
using Vordane::CarTuning;

// Order and repeats are kept, so comparing two results also checks the order of the cars and that
// none appears twice.
std::vector<std::string> Models(const std::vector<CarRosterEntry>& roster) {
    std::vector<std::string> out;
    for (const auto& e : roster) out.push_back(e.model);
    return out;
}

// Every field of a tuning, for comparing two whole tunings.
auto Fields(const CarTuning& t) {
    // The values are copied into the tuple, so it stays valid when t was a temporary. The
    // comparison is exact, with no float tolerance. A field added to CarTuning has to be added
    // here too, or a difference in it goes unnoticed.
    return std::tuple(t.paint.r, t.paint.g, t.paint.b, t.mass, t.centreOfMass.x, t.centreOfMass.y, t.centreOfMass.z,
                      t.enginePower, t.brakePower, t.maxSpeed, t.maxSteer, t.minSteer, t.gearsPower, t.spring,
                      t.damper, t.suspensionDistance, t.tyreGrip);
}

// A complete roster entry whose every figure differs from CarTuning's defaults. A change sets a field
// (an entry field, a tuning field or the whole "tuning") to a JSON value; an empty value leaves the
// field out; a key the entry does not have is added to the tuning.
struct Change {
    // The value is raw JSON text pasted in as it stands, so a string brings its own quotes:
    // "\"Light\"", not "Light".
    std::string key, value;
};

// The same figures as TestTuningValues, here as JSON text; change the two together. Each must stay
// unlike CarTuning's default, or a value that fell back could not be told from one that was read.
const std::vector<Change> TestTuning = {
    {"mass", "1500"},        {"centreOfMass", "[0.1, -0.25, 0.2]"},
    {"enginePower", "2000"}, {"brakePower", "700"},
    {"maxSpeed", "180"},     {"maxSteer", "33"},
    {"minSteer", "7"},       {"gearsPower", "[0.7, 0.5, 0.45]"},
    {"spring", "41000"},     {"damper", "5100"},
    {"suspensionDistance", "0.25"}, {"tyreGrip", "1.2"},
    {"paint", "[0.1, 0.2, 0.3]"},
};

// Starts from the defaults and overwrites them, so a field of CarTuning not set here is expected
// at its default.
CarTuning TestTuningValues() {
    CarTuning t;
    t.mass = 1500;
    t.centreOfMass = {0.1f, -0.25f, 0.2f};
    t.enginePower = 2000;
    t.brakePower = 700;
    t.maxSpeed = 180;
    t.maxSteer = 33;
    t.minSteer = 7;
    t.gearsPower = {0.7f, 0.5f, 0.45f};
    t.spring = 41000;
    t.damper = 5100;
    t.suspensionDistance = 0.25f;
    t.tyreGrip = 1.2f;
    t.paint = {0.1f, 0.2f, 0.3f};
    return t;
}

// Builds the JSON text of one car by editing copies of the default fields and joining what is
// left. For example {"mass", "-5"} replaces 1500 in the tuning, while {"enginepower", "3000"}
// matches no key exactly and is appended beside the untouched enginePower.
std::string Entry(const std::string& model, const std::vector<Change>& changes = {}) {
    std::vector<Change> top = {{"name", "\"Test Car\""}, {"cost", "8000"}}, tuning = TestTuning;
    // Three states: unset builds the tuning from its fields, set but empty leaves the tuning out,
    // and set with text writes that text in its place.
    std::optional<std::string> wholeTuning;
    for (const Change& c : changes) {
        bool found = false;
        // Both lists are searched with one key, so a caller need not say whether a field belongs
        // to the entry or to its tuning.
        for (auto* list : {&top, &tuning})
            for (Change& f : *list)
                if (f.key == c.key) f.value = c.value, found = true;
        // Taken before the append below, so "tuning" replaces the whole object and does not become
        // a field inside it.
        if (c.key == "tuning") wholeTuning = c.value;
        else if (!found) tuning.push_back(c);
    }
    // The separator depends on whether anything has been written yet, not on the field's position.
    // Leaving out the first field therefore gives no stray comma: with name empty, the top fields
    // become just "cost": 8000.
    auto join = [](const std::vector<Change>& fields) {
        std::string out;
        for (const Change& f : fields)
            if (!f.value.empty()) out += (out.empty() ? "\"" : ", \"") + f.key + "\": " + f.value;
        return out;
    };
    // The comma after the model is written whatever follows, so at least one of name and cost must
    // keep a value for the text to stay valid JSON.
    std::string text = "{\"model\": \"" + model + "\", " + join(top);
    if (!wholeTuning) text += ", \"tuning\": {" + join(tuning) + "}";
    else if (!wholeTuning->empty()) text += ", \"tuning\": " + *wholeTuning;
    return text + "}";
}

// Entries are pasted in unchecked, which lets a case pass "42" or an entry with a trailing comma.
// No entries at all gives {"cars": []}.
std::string Roster(const std::vector<std::string>& entries) {
    std::string text = R"({"cars": [)";
    for (size_t i = 0; i < entries.size(); ++i) text += (i ? ", " : "") + entries[i];
    return text + "]}";
}

TEST(CarRoster, ShippedFileGivesEveryModelOnceWholeAtRisingPrices) {
    // Has to exist before the parse, so that the lines logged during it are caught.
    TestSupport::LogCapture log;
    std::vector<std::string> problems;
    const auto roster = Vordane::ParseCarRoster(Vordane::EmbeddedCarRosterJson(), &problems);
    // No line at all: every car gives its whole tuning, so nothing falls back on a default.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(log.lines.empty());
    // Fatal on a mismatch, because the checks below index the roster. The order must match
    // CarModelIds as well as the set of ids.
    ASSERT_EQ(Models(roster), std::vector<std::string>(Vordane::CarModelIds().begin(), Vordane::CarModelIds().end()));
    std::set<std::string> names;
    for (size_t i = 0; i < roster.size(); ++i) {
        // The set drops repeats, so its size equals the roster's at the end only if no two cars
        // share a name.
        names.insert(roster[i].name);
        EXPECT_EQ(Vordane::RosterCarSpec(roster[i]).name, roster[i].name);
        EXPECT_EQ(Vordane::RosterCarSpec(roster[i]).price, roster[i].cost);
        // Dollar prices rise along the roster; the coin-priced (vip) cars stand apart.
        if (i > 0 && !roster[i].vip && !roster[i - 1].vip) {
            // Strictly greater, so two equal neighbouring prices fail as well. A pair with a vip
            // car on either side is skipped.
            EXPECT_GT(roster[i].cost, roster[i - 1].cost) << roster[i].name;
        }
    }
    EXPECT_EQ(names.size(), roster.size());
    EXPECT_EQ(roster[0].cost, 0);
    // The roster the game reads through CarRoster must list the same models as a direct parse of
    // the embedded text.
    EXPECT_EQ(Models(Vordane::CarRoster()), Models(roster));
}

// The ids the reader accepts and the models' builders are two lists: each id builds a shape of its own.
TEST(CarRoster, EveryModelIdTheReaderAcceptsHasItsOwnShape) {
    // A shape is told apart by length, width and body height together. Two ids that agree in all
    // three collapse into one element and make the count below fall short.
    std::set<std::tuple<float, float, float>> shapes;
    for (std::string_view id : Vordane::CarModelIds()) {
        const std::optional<Vordane::CarShape> shape = Vordane::CarModelShape(id);
        ASSERT_TRUE(shape) << id;
        shapes.insert({shape->length, shape->width, shape->bodyHeight});
    }
    EXPECT_EQ(shapes.size(), Vordane::CarModelIds().size());
    EXPECT_FALSE(Vordane::CarModelShape("tank"));
}

// Each figure of the file shows on the car the roster builds: the economy in the car data, the
// handling on the body, the controller and the wheels, the paint on the shell; the shape is the model's.
TEST(CarRoster, TheFilesFiguresReachTheBuiltCar) {
    TestSupport::LogCapture log;
    // The first car changes only its name and cost, the second its cost and engine power.
    // Differing values show that each car gets its own figures and not its neighbour's.
    const auto roster = Vordane::ParseCarRoster(Roster({Entry("coupe", {{"name", "\"Light\""}, {"cost", "5"}}),
                                                        Entry("suv", {{"cost", "123456"}, {"enginePower", "3333"}})}));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
    const auto cars = Vordane::MakeCarData(roster, Vordane::CarUse::Drive);
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[0].Cost, 5);
    EXPECT_EQ(cars[1].Cost, 123456);
    EXPECT_EQ(cars[0].Index, 0);
    EXPECT_EQ(cars[1].Index, 1);

    TestSupport::TestRuntime t;
    // Held in a local so that physics lasts for the whole test; locals are destroyed in reverse
    // order, so it goes before the runtime.
    auto physics = Platform::PhysicsSystem::Install(t.runtime);
    // Starts as null, so the check in the loop below catches a car that was never built.
    Platform::GameObject* built[2] = {};
    t.Load([&](Platform::Scene& s) {
        for (size_t i = 0; i < 2; ++i) built[i] = &cars[i].CarModel(s);
    });
    const CarTuning want = TestTuningValues();
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_NE(built[i], nullptr);
        SCOPED_TRACE(built[i]->Name());
        const auto* car = built[i]->GetComponent<VehicleController2017>();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(built[i]->Name(), i == 0 ? "Light" : "Test Car");
        EXPECT_FLOAT_EQ(built[i]->GetComponent<Platform::RigidBody>()->Mass(), want.mass);
        // Only the second entry overrides engine power: 2000 is expected on the first car and 3333
        // on the second.
        EXPECT_FLOAT_EQ(car->enginePower, i == 0 ? want.enginePower : 3333.0f);
        EXPECT_FLOAT_EQ(car->brakePower, want.brakePower);
        EXPECT_FLOAT_EQ(car->maxSpeed, want.maxSpeed);
        EXPECT_FLOAT_EQ(car->maxSteer, want.maxSteer);
        EXPECT_FLOAT_EQ(car->minSteer, want.minSteer);
        EXPECT_EQ(car->gearsPower, want.gearsPower);
        // The file has no gear count; 3 is the length of its gearsPower list.
        EXPECT_EQ(car->numberOfGears, 3);
        EXPECT_EQ(car->COM, want.centreOfMass);
        // Fatal, because the next line reads index 3. That one wheel stands for the four in the
        // checks that follow.
        ASSERT_EQ(car->Wheel_Colliders.size(), 4u);
        const Platform::WheelSettings& wheel = car->Wheel_Colliders[3].Get()->settings;
        EXPECT_FLOAT_EQ(wheel.suspensionSpring.spring, want.spring);
        EXPECT_FLOAT_EQ(wheel.suspensionSpring.damper, want.damper);
        EXPECT_FLOAT_EQ(wheel.suspensionDistance, want.suspensionDistance);
        // One grip figure from the file sets the stiffness of both friction curves.
        EXPECT_FLOAT_EQ(wheel.forwardFriction.stiffness, want.tyreGrip);
        EXPECT_FLOAT_EQ(wheel.sidewaysFriction.stiffness, want.tyreGrip);
        EXPECT_FLOAT_EQ(wheel.radius, Vordane::CarModelShape(roster[i].model)->wheelRadius);
        // Reaches the painted shell by position, as the first child of the root's first child, so
        // reordering the car's parts breaks this lookup.
        const Platform::Transform* shell = built[i]->GetTransform().GetChild(0)->GetChild(0);
        const auto* paint = shell->GetGameObject().GetComponent<Platform::MeshRenderer>();
        EXPECT_EQ(paint->SharedMaterial()->GetColor("_Color"), want.paint);
    }
}

// What a roster with one fault gives: which models it ends up with, its lines and the entry's values.
struct BadFile {
    // Also becomes the test's name, so it must stay unique once spaces and punctuation have turned
    // into underscores.
    const char* what;
    std::string json;
    std::vector<std::string> models;
    // Exact counts of log lines by level. Together they must also equal the number of problems
    // reported.
    int errors, warnings;
    const char* mentions; // in the first problem line
    // For a faulty value: the entry's name, cost and tuning as expected (from the test entry's).
    void (*expect)(std::string& name, int& cost, CarTuning& tuning) = nullptr;
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it has to stay in
// BadFile's namespace.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what << ": " << c.json; }

// Written out by hand in the shipped file's order. A case that expects this list is also how the
// test below recognises a fall back to the whole shipped roster.
const std::vector<std::string> Shipped = {"hatchback", "sedan", "pickup", "suv", "coupe", "sportscar"};
// At namespace scope, so the lambdas below can read it without a capture; with a capture they
// would not convert to the plain function pointer in BadFile.
const CarTuning Default;

// Faults come in three grades. A file with no usable car gives the shipped roster and an error, a
// car without a known model is skipped with an error, and a bad value inside a good car costs one
// warning and only that value.
std::vector<BadFile> BadFiles() {
    // Where faults add up, so do the lines: a roster of only unknown models gives two errors, one
    // for the skipped car and one for the empty result. A full lock of 10 below a high-speed lock
    // of 20 is raised to 20, not reset to its default. The misspelt field has an empty lambda on
    // purpose: nothing changes, but the comparison of all values still runs.
    return {
        {"broken JSON", Roster({Entry("sedan") + ","}), Shipped, 1, 0, "broken JSON"},
        {"not a roster object", "[" + Entry("sedan") + "]", Shipped, 1, 0, "\"cars\""},
        {"empty list", Roster({}), Shipped, 1, 0, "no usable car"},
        {"unknown model skipped", Roster({R"({"model": "tank"})", Entry("coupe")}), {"coupe"}, 1, 0, "\"tank\""},
        {"missing model skipped", Roster({R"({"name": "Nameless"})", Entry("coupe")}), {"coupe"}, 1, 0, "car 0"},
        {"entry not an object skipped", Roster({"42", Entry("coupe")}), {"coupe"}, 1, 0, "not an object"},
        {"only unknown models", Roster({R"({"model": "tank"})"}), Shipped, 2, 0, "unknown model"},
        {"negative mass", Roster({Entry("sedan", {{"mass", "-5"}})}), {"sedan"}, 0, 1, "mass",
         [](std::string&, int&, CarTuning& t) { t.mass = Default.mass; }},
        {"huge number", Roster({Entry("sedan", {{"enginePower", "1e9"}})}), {"sedan"}, 0, 1, "enginePower",
         [](std::string&, int&, CarTuning& t) { t.enginePower = Default.enginePower; }},
        {"number as text", Roster({Entry("sedan", {{"maxSpeed", "\"fast\""}})}), {"sedan"}, 0, 1, "maxSpeed",
         [](std::string&, int&, CarTuning& t) { t.maxSpeed = Default.maxSpeed; }},
        {"steer out of range", Roster({Entry("sedan", {{"maxSteer", "95"}})}), {"sedan"}, 0, 1, "maxSteer",
         [](std::string&, int&, CarTuning& t) { t.maxSteer = Default.maxSteer; }},
        {"full lock below the high-speed lock", Roster({Entry("sedan", {{"maxSteer", "10"}, {"minSteer", "20"}})}),
         {"sedan"}, 0, 1, "maxSteer below minSteer",
         [](std::string&, int&, CarTuning& t) { t.maxSteer = t.minSteer = 20; }},
        {"missing value", Roster({Entry("sedan", {{"damper", ""}})}), {"sedan"}, 0, 1, "no damper",
         [](std::string&, int&, CarTuning& t) { t.damper = Default.damper; }},
        {"paint not rgb", Roster({Entry("sedan", {{"paint", "[1.5, 0, 0]"}})}), {"sedan"}, 0, 1, "paint",
         [](std::string&, int&, CarTuning& t) { t.paint = Default.paint; }},
        {"centre of mass of two axes", Roster({Entry("sedan", {{"centreOfMass", "[0, -0.3]"}})}), {"sedan"}, 0, 1,
         "centreOfMass", [](std::string&, int&, CarTuning& t) { t.centreOfMass = Default.centreOfMass; }},
        {"no gears", Roster({Entry("sedan", {{"gearsPower", "[]"}})}), {"sedan"}, 0, 1, "gearsPower",
         [](std::string&, int&, CarTuning& t) { t.gearsPower = Default.gearsPower; }},
        {"a gear without power", Roster({Entry("sedan", {{"gearsPower", "[0.5, 0]"}})}), {"sedan"}, 0, 1,
         "gearsPower", [](std::string&, int&, CarTuning& t) { t.gearsPower = Default.gearsPower; }},
        {"no tuning", Roster({Entry("sedan", {{"tuning", ""}})}), {"sedan"}, 0, 1, "no tuning",
         [](std::string&, int&, CarTuning& t) { t = Default; }},
        {"tuning not an object", Roster({Entry("sedan", {{"tuning", "[1]"}})}), {"sedan"}, 0, 1, "tuning",
         [](std::string&, int&, CarTuning& t) { t = Default; }},
        {"misspelt field", Roster({Entry("sedan", {{"enginepower", "3000"}})}), {"sedan"}, 0, 1, "enginepower",
         [](std::string&, int&, CarTuning&) {}},
        {"negative cost", Roster({Entry("sedan", {{"cost", "-100"}})}), {"sedan"}, 0, 1, "cost",
         [](std::string&, int& cost, CarTuning&) { cost = 0; }},
        {"fractional cost", Roster({Entry("sedan", {{"cost", "12.5"}})}), {"sedan"}, 0, 1, "cost",
         [](std::string&, int& cost, CarTuning&) { cost = 0; }},
        {"missing cost", Roster({Entry("sedan", {{"cost", ""}})}), {"sedan"}, 0, 1, "no cost",
         [](std::string&, int& cost, CarTuning&) { cost = 0; }},
        {"missing name", Roster({Entry("sedan", {{"name", ""}})}), {"sedan"}, 0, 1, "no name",
         [](std::string& name, int&, CarTuning&) { name = "sedan"; }},
    };
}

class BadRosterFile : public ::testing::TestWithParam<BadFile> {};

// Parses one faulty text, then checks the models, the log and the reported problems. Depending on
// the case, it goes on to the shipped fallback or to the values of the one car.
TEST_P(BadRosterFile, LogsClearlyAndFallsBackSafely) {
    const BadFile& c = GetParam();
    TestSupport::LogCapture log;
    std::vector<std::string> problems;
    const auto roster = Vordane::ParseCarRoster(c.json, &problems);
    EXPECT_EQ(Models(roster), c.models);
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    // Each problem handed to the caller must have its counterpart in the log.
    ASSERT_EQ(problems.size(), log.lines.size());
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find(c.mentions), std::string::npos) << problems[0];
    if (c.models == Shipped) {
        // The first car's cost and tuning are compared too, since matching model ids alone would
        // not show that the shipped figures came along.
        EXPECT_EQ(roster[0].cost, Vordane::CarRoster()[0].cost);
        EXPECT_EQ(Fields(roster[0].tuning), Fields(Vordane::CarRoster()[0].tuning));
    }
    // A rejected value keeps its default; every other value of the entry stands.
    if (c.expect) {
        // These three must match what Entry writes by default; the case then edits only the values
        // its fault should change.
        std::string name = "Test Car";
        int cost = 8000;
        CarTuning tuning = TestTuningValues();
        c.expect(name, cost, tuning);
        EXPECT_EQ(roster[0].name, name);
        EXPECT_EQ(Vordane::RosterCarSpec(roster[0]).name, name);
        EXPECT_EQ(roster[0].cost, cost);
        EXPECT_EQ(Vordane::RosterCarSpec(roster[0]).price, cost);
        // The spec is passed where a CarTuning is expected, so this checks that the tuning
        // survives the step from entry to spec.
        EXPECT_EQ(Fields(Vordane::RosterCarSpec(roster[0])), Fields(tuning));
    }
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "broken JSON" is
// run as broken_JSON.
INSTANTIATE_TEST_SUITE_P(Cases, BadRosterFile, ::testing::ValuesIn(BadFiles()), [](const auto& info) {
    std::string name = info.param.what;
    // The cast to unsigned char matters because isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

} // namespace
