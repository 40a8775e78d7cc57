#include "Content/Levels/LevelHud.h"

#include "Content/City/DrivingHud.h"
#include "Content/Settings/SettingsScreen.h"
#include "Content/Style/Layout.h"
#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Game/CheckpointsCounterPresenter.h"
#include "Scripts/Game/LevelCountdown.h"
#include "Scripts/Game/LevelScreen.h"
#include "Scripts/Game/LevelsSetup.h"
#include "Scripts/Game/UI/Leave/LeaveLevelPopup.h"
#include "Scripts/Game/UI/LevelStatus/LevelResultSequence.h"
#include "Scripts/Game/UI/LevelStatus/LevelStatsPopUps.h"
#include "Scripts/Game/UI/LevelStatus/LevelStatusPopUp.h"
#include "Scripts/Game/UI/LevelStatus/NextLevelButton.h"
#include "Scripts/Game/UI/LevelStatus/RewardPopUp.h"
#include "Scripts/Game/UI/Pause/LevelPause.h"
#include "Scripts/Game/UI/Restart/RestartLevelPopup.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Scenes/SceneLoader.h"
#include "Scripts/Services.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;

using Kit::Box;
using Style::Role;

// A dark read-out plate with a caption and a value; returns the value label.
Label& ReadOut(GameObject& canvas, const char* name, const char* caption, Vector2 anchor, Vector2 position, Vector2 size,
               float fontSize = 44.0f) {
    Image& plate = Kit::Plate(canvas, std::string(name) + "Plate", Style::Ink, Style::Radius::Plate, anchor, position, size);
    Label& head = Kit::Text(plate.GetGameObject(), "Caption", caption, Style::Type::Small, Style::Caption);
    Box(head).Place({0.5f, 1}, {0, -6}, {size.x, 28});
    Label& value = Kit::Text(plate.GetGameObject(), name, "", fontSize, Style::Text, true);
    Box(value).Stretch(8, 4, 8, 30);
    return value;
}

Scenes::SceneLoader* Loader(Runtime& runtime) { return Scenes::SceneLoader::Of(runtime); }

Button& ActionButton(GameObject& parent, const char* name, const char* text, Vector2 position, Vector2 size, Role role) {
    return Kit::Action(parent, name, text, role, {0.5f, 0.5f}, position, size);
}

// A pop-up: a kit dialog (its own canvas over everything, so it takes the keys while open, a scrim
// and a panel) whose title and buttons the level adds.
GameObject& PopUpCanvas(Scene& scene, const char* name, Vector2 panelSize, GameObject** panelOut, int sortOrder = 20) {
    Kit::DialogSpec spec;
    spec.name = name;
    spec.panel = panelSize;
    spec.withBody = false;
    spec.sortOrder = sortOrder;
    Kit::Dialog dialog = Kit::BuildDialog(scene, spec);
    *panelOut = dialog.panel;
    return *dialog.root;
}

Label& Title(GameObject& panel, const char* name, const char* text, float y, float size = Style::Type::Title,
             Color color = Style::Gold) {
    return Kit::Title(panel, name, text, y, 900, size, color);
}

// Next level, restart, garage: the end of every result path.
void EndButtons(GameObject& panel, Runtime& runtime, float y, bool withNext) {
    Button& restart = ActionButton(panel, "RestartLevelButton", "RESTART", {withNext ? -40.0f : 150.0f, y}, {240, 100},
                                   Role::Primary);
    Runtime* rt = &runtime;
    restart.onClick.AddCall([rt] {
        if (Scenes::SceneLoader* loader = Loader(*rt)) loader->LoadLevels();
    });
    if (!withNext) restart.GetGameObject().AddComponent<NavigationMark>().first = true;
    Button& garage = ActionButton(panel, "LevelGarageButton", "GARAGE", {withNext ? -300.0f : -150.0f, y}, {240, 100},
                                  Role::Cancel);
    garage.onClick.AddCall([] { SceneEvents::SendLoadGarage(); });
    garage.GetGameObject().AddComponent<NavigationMark>().back = true;
    if (!withNext) return; // a failed level is played again, not skipped
    Button& next = ActionButton(panel, "NextLevelButton", "NEXT LEVEL", {250, y}, {300, 100}, Role::Confirm);
    auto& nextLevel = next.GetGameObject().AddComponent<Game::NextLevelButton>();
    next.GetGameObject().AddComponent<NavigationMark>().first = true;
    Ref<Game::NextLevelButton> nextRef(&nextLevel);
    next.onClick.AddCall([nextRef] {
        if (Game::NextLevelButton* b = nextRef.Get()) b->Press();
    });
}

// Result rows start this far below the panel's top, one step apart.
constexpr float FirstRowY = -150.0f;
constexpr float RowStep = 75.0f;

// A caption on the left and its value on the right, in one box so a pop-up can hide or move the row.
Label& Row(GameObject& panel, const char* name, const char* caption, int index) {
    GameObject& row = CreateBox(panel, std::string(name) + "Row").GetGameObject();
    Box(row).Place({0.5f, 1}, {0, FirstRowY - RowStep * float(index)}, {820, 56});
    Label& head = Kit::Text(row, std::string(name) + "Caption", caption, Style::Type::Body, Style::Caption);
    head.horizontalAlign = HorizontalAlign::Left;
    Box(head).Place({0, 0.5f}, {0, 0}, {460, 56});
    Label& value = Kit::Text(row, name, "", 40.0f, Style::Gold, true);
    value.horizontalAlign = HorizontalAlign::Right;
    Box(value).Place({1, 0.5f}, {-20, 0}, {300, 56});
    return value;
}

// The arrow over the car: a shaft and a triangular head with thickness, unlit so it reads in any light.
// Its tail is raised so the chase camera, behind and a little above, sees its face and not an edge (a
// flat arrow read as a "T"); a darker underside shows its thickness.
GameObject& BuildGuideArrow(Scene& scene) {
    GameObject& arrow = scene.CreateObject("GuideArrow");
    constexpr float Layer = 0.12f; // m: the yellow top and the amber underside
    const MeshPtr shaft = MeshBuilder::Box({0.42f, Layer, 1.2f});
    const MeshPtr head = MeshBuilder::Cylinder(0.72f, 0.72f, Layer, 3); // a prism, one corner forward
    const Quaternion tilt = Quaternion::Euler(-24, 0, 0); // tail up, head down
    const auto at = [&](Vector3 p) { return Matrix4x4::TRS(tilt * p, tilt, Vector3::One()); };
    const Color32 top(255, 214, 40), under(196, 110, 16);
    // Centred a little behind the car's middle: its head stays clear of the read-outs at the top.
    const MeshPart parts[] = {
        {shaft.get(), at({0, 0, -0.75f}), top},
        {head.get(), at({0, 0, 0.2f}), top},
        {shaft.get(), at({0, -Layer, -0.75f}), under},
        {head.get(), at({0, -Layer, 0.2f}), under},
    };
    auto& r = arrow.AddComponent<MeshRenderer>();
    r.SetMesh(MeshBuilder::Merge(parts));
    r.SetSharedMaterial(Material::Create(ShaderKind::Unlit, Color::White()));
    r.castShadows = false;
    arrow.SetActive(false);
    return arrow;
}

} // namespace

namespace {

struct ReadOuts {
    Label* time = nullptr;
    Label* stars = nullptr;
    Label* hit = nullptr;
    Label* distance = nullptr;
};

// Below the HUD's top row of buttons: the clock, the checkpoints, the hits and stars, the distance to
// the next checkpoint, and the line a hit shows.
ReadOuts BuildReadOuts(GameObject& root, LevelHudParts& parts) {
    GameObject& area = Kit::SafeArea(root);
    ReadOuts out;
    out.time = &ReadOut(area, "LevelTimeText", "TIME", {0.5f, 1}, {0, -150}, {300, 100});
    parts.timeText = out.time;
    Label& counter = ReadOut(area, "CheckpointsText", "CHECKPOINTS", {1, 1}, {0, -150}, {260, 100});
    auto& presenter = root.AddComponent<Game::CheckpointsCounterPresenter>();
    presenter._checkpointsText = &counter;
    parts.counter = &presenter;
    Label& collisions = ReadOut(area, "CollisionsText", "HITS", {1, 1}, {0, -262}, {120, 100});
    collisions.SetText("0");
    parts.collisionsText = &collisions;
    out.stars = &ReadOut(area, "StarsText", "STARS", {1, 1}, {-134, -262}, {126, 100}, 40.0f);
    out.stars->color = Style::Gold;
    // Beside the clock, not under it: the guide arrow over the car shows in the middle below.
    out.distance = &ReadOut(area, "GuideDistanceText", "NEXT", {0.5f, 1}, {262, -150}, {180, 100}, 38.0f);
    out.hit = &Kit::Text(area, "HitText", "", Style::Type::Title, Style::Danger, true);
    out.hit->shadowColor = Color(0, 0, 0, 0.6f);
    Box(*out.hit).Place({0.5f, 0.5f}, {0, 220}, {900, 100});
    return out;
}

// "3", "2", "1", "GO!" over the car, below the guide arrow the chase camera shows above its roof:
// white in a dark ring, so it reads over sky, road and any paint, and never merges with the yellow arrow.
Game::LevelCountdown& BuildCountdown(GameObject& root) {
    GameObject& countdownObject = CreateBox(root, "Countdown").GetGameObject();
    Box(countdownObject).Stretch();
    auto& group = countdownObject.AddComponent<OpacityGroup>();
    Label& countdownText = Kit::Text(countdownObject, "CountdownText", "", Style::Type::Display, Style::Text, true);
    countdownText.outlineColor = Color(0.03f, 0.04f, 0.08f, 0.9f);
    countdownText.outlineWidth = 5.0f;
    countdownText.shadowColor = Color(0, 0, 0, 0.45f);
    countdownText.shadowOffset = {6, -6};
    Box(countdownText).Place({0.5f, 0.5f}, {0, -230}, {700, 300});
    auto& countdown = countdownObject.AddComponent<Game::LevelCountdown>();
    countdown._countdown = &countdownText;
    countdown._group = &group;
    countdown._maxTextSize = {1.2f, 1.2f};
    return countdown;
}

// Pause and restart on the driving screen, beside the garage button, in the safe area; hidden until a
// level starts (the level screen shows them).
GameObject& BuildLevelButtons(GameObject& drivingScreen) {
    GameObject& buttons = Kit::SafeArea(drivingScreen, "LevelButtons");
    // Named for what it does: it asks before leaving, and the level runs on under that pop-up (the
    // real pause is Escape, the pad's Start or the app leaving the screen).
    Button& pause = Kit::Action(buttons, "PauseButton", "LEAVE", Role::Hud, {0, 1}, {270, -20}, {200, 110});
    auto pauseRole = std::make_shared<Game::PauseButton>();
    pause.onClick.AddCall([pauseRole] { pauseRole->ShowPopUp(); });
    Button& restart = Kit::Action(buttons, "RestartButton", "RESTART", Role::Hud, {0, 1}, {490, -20}, {220, 110});
    auto restartRole = std::make_shared<Game::RestartButton>();
    restart.onClick.AddCall([restartRole] { restartRole->ShowPopUp(); });
    buttons.SetActive(false);
    return buttons;
}

void BuildLeavePopUp(Scene& scene) {
    GameObject* panel = nullptr;
    GameObject& leave = PopUpCanvas(scene, "LeavePopUp", {900, 460}, &panel);
    Title(*panel, "LeaveTitle", "LEAVE THE LEVEL?", -40);
    leave.AddComponent<Game::LeaveLevelPopup>(); // shows its banner through the runtime's ad service
    leave.SetActive(true); // it hides itself at start, after subscribing
    Button& leaveYes = ActionButton(*panel, "LeaveConfirmButton", "GARAGE", {170, -120}, {280, 100}, Role::Danger);
    leaveYes.onClick.AddCall([] { SceneEvents::SendLoadGarage(); });
    Button& leaveNo = ActionButton(*panel, "LeaveCancelButton", "CONTINUE", {-170, -120}, {280, 100}, Role::Confirm);
    auto leaveCancel = std::make_shared<Game::LeaveCancelButton>();
    leaveNo.onClick.AddCall([leaveCancel] { leaveCancel->HidePopUp(); });
    auto& leaveMark = leaveNo.GetGameObject().AddComponent<NavigationMark>();
    leaveMark.back = true;
    leaveMark.first = true;
}

// The real pause: game time stopped until RESUME (or Escape, or the pad's Start again).
void BuildPausePopUp(Scene& scene, GameObject& root, Game::LevelsSetup& setup) {
    GameObject* panel = nullptr;
    GameObject& canvas = PopUpCanvas(scene, "PausePopUp", {1100, 460}, &panel, 24);
    Title(*panel, "PauseTitle", "PAUSED", -40);
    Label& note = Kit::Text(*panel, "PauseText", "The clock is stopped.", Style::Type::Body, Style::Quiet);
    Box(note).Place({0.5f, 1}, {0, -160}, {800, 60});
    auto& pause = root.AddComponent<Game::LevelPause>();
    pause.popUp = &canvas;
    pause.setup = &setup;
    Ref<Game::LevelPause> pauseRef(&pause);
    constexpr float Width = 230; // four in a row: GARAGE, RESTART, SETTINGS, RESUME
    auto x = [](int i) { return Kit::RowX(i, 4, Width, 30); };
    Button& resume = ActionButton(*panel, "ResumeButton", "RESUME", {x(3), -120}, {Width, 100}, Role::Confirm);
    resume.onClick.AddCall([pauseRef] {
        if (Game::LevelPause* p = pauseRef.Get()) p->Resume();
    });
    resume.GetGameObject().AddComponent<NavigationMark>().first = true;
    Button& restart = ActionButton(*panel, "PauseRestartButton", "RESTART", {x(1), -120}, {Width, 100}, Role::Primary);
    restart.onClick.AddCall([pauseRef] {
        if (Game::LevelPause* p = pauseRef.Get()) p->Restart();
    });
    Button& garage = ActionButton(*panel, "PauseGarageButton", "GARAGE", {x(0), -120}, {Width, 100}, Role::Cancel);
    garage.onClick.AddCall([pauseRef] {
        if (Game::LevelPause* p = pauseRef.Get()) p->Garage();
    });
    SettingsButton(*panel, BuildSettingsWindow(scene, true), &canvas, {0.5f, 0.5f}, {x(2), -120}, {Width, 100});
}

void BuildRestartPopUp(Scene& scene) {
    GameObject* panel = nullptr;
    GameObject& restartCanvas = PopUpCanvas(scene, "RestartPopUp", {900, 460}, &panel);
    Title(*panel, "RestartTitle", "RESTART THE LEVEL?", -40);
    restartCanvas.AddComponent<Game::RestartLevelPopup>();
    restartCanvas.SetActive(true); // hides itself once subscribed
    Button& restartYes = ActionButton(*panel, "RestartConfirmButton", "RESTART", {170, -120}, {280, 100}, Role::Primary);
    Runtime* rt = &scene.GetRuntime();
    restartYes.onClick.AddCall([rt] {
        if (Scenes::SceneLoader* loader = Loader(*rt)) loader->LoadLevels();
    });
    Button& restartNo = ActionButton(*panel, "RestartCancelButton", "CANCEL", {-170, -120}, {280, 100}, Role::Cancel);
    auto restartCancel = std::make_shared<Game::RestartCancelButton>();
    restartNo.onClick.AddCall([restartCancel] { restartCancel->HidePopUp(); });
    restartNo.GetGameObject().AddComponent<NavigationMark>().back = true;
}

// The statistics of a finish in time: the bonus rows, then next level, restart, garage.
Game::FinishedLevelStatsPopUp& BuildFinishedStats(Scene& scene) {
    GameObject* panel = nullptr;
    GameObject& finished = PopUpCanvas(scene, "FinishedStatsPopUp", {1000, 640}, &panel, 22);
    Title(*panel, "StatsTitle", "STATISTICS", -30);
    auto& stats = finished.AddComponent<Game::FinishedLevelStatsPopUp>();
    stats._timeMoneyText = &Row(*panel, "TimeMoneyText", "Time left", 0);
    stats._touchMoneyText = &Row(*panel, "TouchMoneyText", "Clean driving", 1);
    stats._totalMoneyText = &Row(*panel, "TotalMoneyText", "Bonus paid", 2);
    for (const char* row : {"TimeMoneyTextRow", "TouchMoneyTextRow", "TotalMoneyTextRow"})
        if (Transform* t = panel->GetTransform().Find(row)) stats._rows.emplace_back(&t->GetGameObject());
    stats._firstRowY = FirstRowY;
    stats._rowStep = RowStep;
    EndButtons(*panel, scene.GetRuntime(), -230, true);
    return stats;
}

// The statistics of a level lost, to the clock or to the hits: restart and garage only.
Game::FailedLevelStatsPopUp& BuildFailedStats(Scene& scene) {
    GameObject* panel = nullptr;
    GameObject& failed = PopUpCanvas(scene, "LevelFailedPopUp", {1000, 640}, &panel, 22);
    Title(*panel, "FailedTitle", "LEVEL FAILED", -30, Style::Type::Title, Style::Danger);
    auto& stats = failed.AddComponent<Game::FailedLevelStatsPopUp>();
    Label& failedTime = Row(*panel, "FailedTimeText", "Time", 0);
    stats._timeText = &failedTime;
    stats._timeRelatedText.emplace_back(&failedTime);
    Label& failedHits = Row(*panel, "FailedHitsText", "Hits", 1);
    stats._touchText = &failedHits;
    stats._touchRelatedText.emplace_back(&failedHits);
    EndButtons(*panel, scene.GetRuntime(), -230, false);
    return stats;
}

// The reward with its double-by-video and no-thanks buttons, and collect once doubled; the buttons
// go through the sequence.
Game::RewardPopUp& BuildReward(Scene& scene, Game::LevelResultSequence& sequence) {
    GameObject* panel = nullptr;
    GameObject& reward = PopUpCanvas(scene, "RewardPopUp", {1000, 600}, &panel, 21);
    Title(*panel, "RewardTitle", "REWARD", -30);
    Label& rewardText = Kit::Text(*panel, "RewardText", "0", 110.0f, Style::Gold, true);
    Box(rewardText).Place({0.5f, 1}, {0, -190}, {800, 150});
    auto& rewardPopUp = reward.AddComponent<Game::RewardPopUp>();
    rewardPopUp._touchMoneyText = &rewardText;
    GameObject& choice = CreateBox(*panel, "RewardButtons").GetGameObject();
    Box(choice).Stretch();
    rewardPopUp._rewardButtons = &choice;
    Button& doubleButton = ActionButton(choice, "DoubleRewardButton", Ads::AdsAreOff(scene.GetRuntime()) ? "x2  TAKE" : "x2  WATCH AD", {190, -190}, {360, 110}, Role::Hero);
    doubleButton.GetGameObject().AddComponent<NavigationMark>().first = true;
    Button& noThanks = ActionButton(choice, "NoThanksButton", "NO, THANKS", {-200, -190}, {320, 110}, Role::Cancel);
    noThanks.GetGameObject().AddComponent<NavigationMark>().back = true;
    Button& collect = ActionButton(*panel, "CollectButton", "COLLECT", {0, -190}, {360, 110}, Role::Confirm);
    collect.GetGameObject().SetActive(false);
    rewardPopUp._collectButton = &collect.GetGameObject();
    doubleButton.onClick.AddCall(&sequence, &Game::LevelResultSequence::DoubleReward);
    noThanks.onClick.AddCall(&sequence, &Game::LevelResultSequence::NoThanks);
    collect.onClick.AddCall(&sequence, &Game::LevelResultSequence::Collect);
    return rewardPopUp;
}

// The headline of a finish and its stars; its wait over, it tells the sequence.
Game::LevelStatusPopUp& BuildStatus(Scene& scene, Game::LevelResultSequence& sequence, Label** starsOut) {
    GameObject* panel = nullptr;
    GameObject& statusCanvas = PopUpCanvas(scene, "LevelStatusPopUp", {1000, 420}, &panel, 21);
    Label& result = Title(*panel, "ResultText", "", -60, Style::Type::Big);
    Label& resultStars = Kit::Text(*panel, "ResultStarsText", "", 90.0f, Style::Gold);
    Box(resultStars).Place({0.5f, 1}, {0, -230}, {700, 130});
    auto& status = statusCanvas.AddComponent<Game::LevelStatusPopUp>();
    status._resultText = &result;
    status._successfulColor = Style::Money;
    status._timeRanOutColor = Style::Danger;
    status._timeDown.AddCall(&sequence, &Game::LevelResultSequence::StatusDone);
    *starsOut = &resultStars;
    return status;
}

// The result pop-ups and the one component that runs them in order.
void BuildResultPopUps(Scene& scene, GameObject& root, Game::LevelsSetup& setup, Game::LevelScreen& screen,
                       LevelHudParts& parts) {
    auto& sequence = root.AddComponent<Game::LevelResultSequence>();
    sequence.setup = &setup;
    sequence.finishedStats = &BuildFinishedStats(scene);
    Game::FailedLevelStatsPopUp& failed = BuildFailedStats(scene);
    sequence.failedStats = &failed;
    parts.failedMenu = &failed.GetGameObject();
    Game::RewardPopUp& reward = BuildReward(scene, sequence);
    sequence.reward = &reward;
    Label* stars = nullptr;
    Game::LevelStatusPopUp& status = BuildStatus(scene, sequence, &stars);
    status._rewardPopup = &reward;
    sequence.status = &status;
    screen.resultStarsText = stars;
    parts.status = &status;
}

} // namespace

LevelHudParts BuildLevelHud(Scene& scene, GameObject& canvas, GameObject* drivingScreen, Game::LevelsSetup& setup,
                            NavigationMark* garageBack) {
    LevelHudParts parts;
    GameObject& root = CreateBox(canvas, "LevelScreen").GetGameObject();
    Box(root).Stretch();
    parts.root = &root;

    const ReadOuts readOuts = BuildReadOuts(root, parts);
    parts.countdown = &BuildCountdown(root);
    auto& screen = root.AddComponent<Game::LevelScreen>();
    screen.setup = &setup;
    screen.timeText = readOuts.time;
    screen.starsText = readOuts.stars;
    screen.hitText = readOuts.hit;
    screen.distanceText = readOuts.distance;
    screen.arrow = &BuildGuideArrow(scene);
    screen.garageBack = garageBack;
    if (drivingScreen) {
        std::vector<Label*> labels;
        drivingScreen->GetComponentsInChildren<Label>(labels, true);
        for (Label* label : labels)
            if (label->GetGameObject().Name() == "ControlsHint") {
                screen.keysHint = label;
                screen.levelKeysHint = KeysHint(ClassicKeyboard(scene.GetRuntime()), true);
            }
    }
    if (drivingScreen) screen.levelButtons = &BuildLevelButtons(*drivingScreen);

    BuildLeavePopUp(scene);
    BuildRestartPopUp(scene);
    BuildPausePopUp(scene, root, setup);
    BuildResultPopUps(scene, root, setup, screen, parts);

    root.SetActive(false);
    return parts;
}

} // namespace Vordane
