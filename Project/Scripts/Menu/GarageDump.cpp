/*
 * Builds two JSON strings about the car shown in the garage. The first combines the current
 * selection and roster with upgrade levels from the prefs store; the second reads the model's
 * renderers, projector and transforms, so it reports what is drawn and not what was bought. Both
 * only read, and both return an empty string when there is nothing to describe, so a caller must
 * check for that before parsing.
 */
#include "Scripts/Menu/GarageDump.h"

#include "Saves/SaveKeys.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Data/UpgradeTables.h"
#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "Scripts/Services.h"
#include "platform/core/Json.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"
#include "Scripts/CarParts.h"
#include "Scripts/Menu/Customization/CarLoad.h"

namespace Vordane::Menu {

std::string DumpGarageJson(const Platform::Runtime& runtime) {
    const CarSelection* cars = runtime.FindFirst<CarSelection>();
    if (!cars || cars->CarCount() == 0) return {};
    const int index = cars->GetCarIndex();
    const CarData* car = cars->CurrentCar();
    const auto& roster = CarRoster();
    std::string out = "{\"carIndex\": " + std::to_string(index) + ", \"name\": ";
    // The cast turns a negative index into a huge one, so this single comparison guards both ends
    // of the roster; outside it the name is empty.
    Platform::Json::AppendString(out, size_t(index) < roster.size() ? roster[size_t(index)].name : std::string());
    out += ", \"locked\": ";
    out += CarSelection::IsCarUnlocked(runtime, index) ? "false" : "true";
    // Without car data the price is 0 and the currency falls to dollars, which keeps the object's
    // set of fields the same.
    out += ", \"price\": " + std::to_string(car ? car->Cost : 0);
    out += ", \"currency\": ";
    out += car && car->Vip ? "\"coins\"" : "\"dollars\"";
    out += ", \"upgrades\": {";
    const Platform::PrefsStore& prefs = Prefs(runtime);
    for (int q = 0; q < UpgradeQualityCount; ++q) {
        const std::string_view name = UpgradeQualityName(UpgradeQuality(q));
        const std::string key = ComposeKey(name, index).value_or(std::string());
        if (q > 0) out += ", ";
        Platform::Json::AppendString(out, name);
        // A level never stored counts as 0, and a stored one is clamped before it is written out.
        out += ": " + std::to_string(ClampUpgradeLevel(prefs.GetInt(key, 0), key));
    }
    out += "}}";
    return out;
}

namespace {

using namespace Platform;

// Writes red, green and blue only; alpha is left out, and glass strength gets its own field.
void AppendColor(std::string& out, const Color& c) {
    out += "[";
    Json::AppendNumber(out, c.r);
    out += ", ";
    Json::AppendNumber(out, c.g);
    out += ", ";
    Json::AppendNumber(out, c.b);
    out += "]";
}

// Null when the part is gone or has no MeshRenderer, so callers supply a default. The pointer is
// borrowed from the renderer and should not be kept.
const MaterialPropertyBlock* BlockOf(const Ref<GameObject>& part) {
    const GameObject* go = part.Get();
    const MeshRenderer* r = go ? go->GetComponent<MeshRenderer>() : nullptr;
    return r ? &r->PropertyBlock() : nullptr;
}

} // namespace

std::string DumpCarLookJson(const Runtime& runtime) {
    const CarSelection* cars = runtime.FindFirst<CarSelection>();
    const GameObject* model = cars ? cars->ShownModel() : nullptr;
    const CarLoad* look = model ? model->GetComponent<CarLoad>() : nullptr;
    const CarPartHandles* handles = model ? model->GetComponent<CarPartHandles>() : nullptr;
    // The model must carry both components and have started, since before that its saved look is
    // not yet applied.
    if (!look || !look->HasStarted() || !handles) return {};
    const CarParts& parts = handles->parts;
    std::string out = "{\"carIndex\": " + std::to_string(look->GetIndex()) + ", \"body\": ";
    const MaterialPropertyBlock* body = BlockOf(parts.shell);
    AppendColor(out, body ? body->GetColor(ShaderProperty::Color) : Color());
    const MaterialPropertyBlock* glass = BlockOf(parts.windows);
    out += ", \"glass\": ";
    AppendColor(out, glass ? glass->GetColor(ShaderProperty::Color) : Color());
    out += ", \"glassStrength\": ";
    // Strength is the separate Alpha property of the block, not the alpha channel of the tint.
    Json::AppendNumber(out, glass ? glass->GetFloat(ShaderProperty::Alpha) : 0.0f);
    const GameObject* neonObject = parts.neon.Get();
    const Projector* neon = neonObject ? neonObject->GetComponent<Projector>() : nullptr;
    out += ", \"neon\": ";
    AppendColor(out, neon && neon->material ? neon->material->GetColor() : Color());
    out += ", \"neonOn\": ";
    out += neon && neon->IsEnabled() ? "true" : "false";
    // Stays -1 when no variant is active. With variant 3 alone active it becomes 3; if several
    // were active, the last would win.
    int rim = -1;
    const CarWheelParts& wheel = parts.wheels[0];
    for (size_t v = 0; v < wheel.variants.size(); ++v)
        if (const GameObject* go = wheel.variants[v].Get(); go && go->ActiveSelf()) rim = int(v);
    out += ", \"rim\": " + std::to_string(rim) + ", \"bodyHeight\": ";
    const GameObject* bodyObject = parts.body.Get();
    Json::AppendNumber(out, bodyObject ? bodyObject->GetTransform().LocalPosition().y : 0.0f);
    out += ", \"lean\": ";
    const GameObject* hub = wheel.hub.Get();
    float lean = hub ? hub->GetTransform().LocalEulerAngles().z : 0.0f;
    // Turns an angle counted up to 360 into a signed lean: 355 becomes -5, while 5 stays 5.
    if (lean > 180.0f) lean -= 360.0f;
    Json::AppendNumber(out, lean);
    out += "}";
    return out;
}

} // namespace Vordane::Menu
