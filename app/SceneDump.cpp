/*
 * Builds one JSON object by appending to a single string in a fixed order: scene name, switch
 * counters, open pop-ups, garage and look when present, the level's part, then the objects.
 * Separators are written by hand, so each part after the first brings its own leading comma. With
 * no active scene both arrays come out empty and the text still closes.
 */
#include "app/SceneDump.h"

#include "Scripts/Menu/GarageDump.h"
#include "Scripts/Game/LevelDump.h"
#include "Scripts/Scenes/SceneTransition.h"
#include "Scripts/UI/PopUp.h"
#include "platform/core/Json.h"
#include "platform/core/Runtime.h"
#include "platform/core/TextSource.h"

namespace Vordane::App {

std::string DumpSceneJson(const Platform::Runtime& runtime) {
    namespace Json = Platform::Json;
    std::string out = "{\"scene\": ";
    Json::AppendString(out, runtime.ActiveSceneName());
    const Platform::Scene* scene = runtime.ActiveScene();
    // What the scene switches of this run did, and which pop-ups are open.
    const auto& transition = runtime.State<Scenes::SceneTransitionState>();
    out += ", \"switches\": {\"closings\": " + std::to_string(transition.closings) +
           ", \"interstitialAttempts\": " + std::to_string(transition.interstitialAttempts) +
           ", \"activations\": " + std::to_string(transition.activations) +
           ", \"switching\": " + (transition.s_isSwitching ? "true" : "false") + "}";
    out += ", \"popUps\": [";
    bool firstPopUp = true;
    for (size_t i = 0; scene && i < scene->ObjectCount(); ++i) {
        const Platform::GameObject& go = scene->ObjectAt(i);
        // An object waiting to be destroyed is still in the scene's list, so it is skipped here.
        // Activity is taken through the hierarchy: a pop-up under an inactive parent does not
        // count as open.
        if (go.IsDestroyQueued() || !go.ActiveInHierarchy() || !go.GetComponent<PopUp>()) continue;
        if (!firstPopUp) out += ", ";
        firstPopUp = false;
        Json::AppendString(out, go.Name());
    }
    out += "]";
    // An empty result drops the key as well, since a key without a value would break the JSON.
    if (const std::string garage = Menu::DumpGarageJson(runtime); !garage.empty()) out += ", \"garage\": " + garage;
    if (const std::string look = Menu::DumpCarLookJson(runtime); !look.empty()) out += ", \"look\": " + look;
    // Appended as it comes, so the returned text must carry its own leading comma and keys, or be
    // empty.
    out += Game::DumpLevelJson(runtime);
    out += ", \"objects\": [";
    bool first = true;
    for (size_t i = 0; scene && i < scene->ObjectCount(); ++i) {
        const Platform::GameObject& go = scene->ObjectAt(i);
        if (go.IsDestroyQueued()) continue;
        if (!first) out += ", ";
        // Cleared only after the skip above, so a skipped first object leaves no stray comma.
        first = false;
        out += "{\"name\": ";
        Json::AppendString(out, go.Name());
        out += ", \"tag\": ";
        Json::AppendString(out, go.Tag());
        out += go.ActiveInHierarchy() ? ", \"active\": true" : ", \"active\": false";
        const Platform::Vector3 p = go.GetTransform().Position();
        out += ", \"position\": [";
        Json::AppendNumber(out, p.x);
        out += ", ";
        Json::AppendNumber(out, p.y);
        out += ", ";
        Json::AppendNumber(out, p.z);
        out += "]";
        if (const Platform::Transform* parent = go.GetTransform().Parent()) {
            out += ", \"parent\": ";
            Json::AppendString(out, parent->GetGameObject().Name());
        }
        for (size_t c = 0; c < go.ComponentCount(); ++c) {
            if (const auto* label = dynamic_cast<const Platform::TextSource*>(&go.ComponentAt(c))) {
                out += ", \"text\": ";
                Json::AppendString(out, label->Text());
                // Stops at the first text component, which keeps the "text" key unique within the
                // object.
                break;
            }
        }
        out += "}";
    }
    out += "]}";
    return out;
}

} // namespace Vordane::App
