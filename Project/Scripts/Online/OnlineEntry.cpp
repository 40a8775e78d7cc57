#include "Scripts/Online/OnlineEntry.h"

#include "Scripts/Analytics/OnlineButton.h"
#include "Scripts/Scenes/SceneLoader.h"

namespace Vordane::Online {

void OnlineEntry::Press() {
    Scenes::SceneLoader* l = loader.Get();
    if (!l) return;
    if (l->FirstOnline()) {
        l->LoadOnline();
    } else {
        if (Analytics::OnlineButton* r = report.Get()) r->SendUnlockOnline();
        l->FirstOnlineLoad();
        if (!l->FirstOnline()) l->LoadOnline(); // a loader that has not started yet still loads
    }
    ShowBadge();
}

void OnlineEntry::ShowBadge() {
    Platform::GameObject* badge = newBadge.Get();
    const Scenes::SceneLoader* l = loader.Get();
    // The button is first shown with its window, after the scene's loader has started and read the flag.
    if (badge) badge->SetActive(l && !l->FirstOnline());
}

} // namespace Vordane::Online
