#pragma once
// The real Garage scene headless through the whole shell (ShellRun), opened again after the test has
// seeded the store, as `--pref` does for the game.
#include <functional>
#include <string>

#include "Saves/SaveKeys.h"
#include "Project/Shell/ShellRun.h"
#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "Scripts/Menu/Customization/CarLoad.h"
#include "platform/ui/Label.h"

namespace TestSupport {

struct GarageRun : ShellRun {
    explicit GarageRun(const std::function<void(Platform::PrefsStore&)>& seed = {})
        : ShellRun(ScriptedAds(), "Garage") {
        if (seed) {
            seed(*prefs);
            t.runtime.LoadScene("Garage");
            Frame();
        }
        Frame();
    }
    Vordane::Menu::CarSelection& Cars() { return *t.runtime.FindFirst<Vordane::Menu::CarSelection>(); }
    int Int(const std::string& key, int absent = -1) const { return prefs->GetInt(key, absent); }
    std::string Text(const std::string& name) const {
        Platform::GameObject* go = Find(name);
        auto* label = go ? go->GetComponentInChildren<Platform::Ui::Label>(true) : nullptr;
        return label ? std::string(label->Text()) : std::string("<none>");
    }
    bool Shown(const std::string& name) const {
        Platform::GameObject* go = Find(name);
        return go && go->ActiveInHierarchy();
    }
    // Lines logged at this level that contain the text (the shell run keeps the log).
    int Logged(Platform::LogLevel level, std::string_view text) const {
        int n = 0;
        for (const auto& [l, line] : log.lines) n += l == level && line.find(text) != std::string::npos;
        return n;
    }
    // Opens the purchase confirmation from the play button and answers yes.
    void BuyShownCar() {
        Click("PlayButton");
        Click("ConfirmPurchaseButton");
        Frame();
    }
};

} // namespace TestSupport
