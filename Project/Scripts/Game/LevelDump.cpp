/*
 * Builds the JSON text by hand, reading the labels through the runtime by object name and the
 * outcome flags from the active level's judge. The result begins with a comma, so it has to be
 * appended after an earlier member of an open object. AppendLabel writes its own leading comma
 * too, which suits the outer members and needs correcting once inside the nested object.
 */
#include "Scripts/Game/LevelDump.h"

#include "Career/CheckpointManager.h"
#include "Career/ParkingManager.h"
#include "Scripts/Game/Level.h"
#include "Scripts/Game/LevelsSetup.h"
#include "platform/core/Json.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"

namespace Vordane::Game {

using namespace Platform;

namespace {

// The label's text when its object is shown, else null.
void AppendLabel(std::string& out, const Runtime& runtime, const char* key, const char* name) {
    // The key is written as it stands, without escaping, so callers must pass plain names.
    out += ", \"";
    out += key;
    out += "\": ";
    GameObject* go = runtime.Find(name);
    // A label that is shown but blank gives an empty string, which a reader can tell from the null
    // of a hidden or absent one.
    const Ui::Label* label = go && go->ActiveInHierarchy() ? go->GetComponent<Ui::Label>() : nullptr;
    if (label)
        Json::AppendString(out, std::string(label->Text()));
    else
        out += "null";
}

} // namespace

std::string DumpLevelJson(const Runtime& runtime) {
    GameObject* setupObject = runtime.Find("LevelsSetup");
    const LevelsSetup* setup = setupObject ? setupObject->GetComponent<LevelsSetup>() : nullptr;
    Level* level = setup ? setup->ActiveLevel() : nullptr;
    if (!level) return {};
    std::string out = ", \"level\": {\"index\": " + std::to_string(setup->ActiveIndex());
    AppendLabel(out, runtime, "countdown", "CountdownText");
    AppendLabel(out, runtime, "time", "LevelTimeText");
    AppendLabel(out, runtime, "counter", "CheckpointsText");
    AppendLabel(out, runtime, "hits", "CollisionsText");
    AppendLabel(out, runtime, "stars", "StarsText");
    AppendLabel(out, runtime, "guide", "GuideDistanceText");
    const ParkingManager* judge = level->Judge();
    out += ", \"started\": ";
    out += judge && judge->LevelStarted() ? "true" : "false";
    out += ", \"finished\": ";
    out += judge && judge->Finished() ? "true" : "false";
    out += ", \"failed\": ";
    // Without a judge the level reads as failed, while started, finished and timeRanOut read as
    // false.
    out += !judge || judge->Failed() ? "true" : "false";
    out += ", \"timeRanOut\": ";
    out += judge && judge->TimeRanOut() ? "true" : "false";
    out += ", \"popUps\": {";
    AppendLabel(out, runtime, "result", "ResultText");
    AppendLabel(out, runtime, "reward", "RewardText");
    AppendLabel(out, runtime, "timeMoney", "TimeMoneyText");
    AppendLabel(out, runtime, "touchMoney", "TouchMoneyText");
    AppendLabel(out, runtime, "totalMoney", "TotalMoneyText");
    AppendLabel(out, runtime, "failedTime", "FailedTimeText");
    out += "}}";
    // The first key of the nested object carries a stray ", ".
    const std::string stray = "\"popUps\": {, ";
    // Turns `"popUps": {, "result"` into `"popUps": {"result"`; the key is part of the search so
    // that no other comma is touched.
    if (const size_t at = out.find(stray); at != std::string::npos) out.replace(at, stray.size(), "\"popUps\": {");
    return out;
}

} // namespace Vordane::Game
