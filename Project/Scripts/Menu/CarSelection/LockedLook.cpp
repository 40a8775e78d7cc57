#include "Scripts/Menu/CarSelection/LockedLook.h"

#include <vector>

#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "platform/render/MeshRenderer.h"

namespace Vordane::Menu {

using namespace Platform;

void TintModel(GameObject& model, Color tint) {
    std::vector<MeshRenderer*> renderers;
    model.GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* r : renderers) r->tint = tint;
}

// Every frame, not on the roster's events: a purchase, a free car or an offer unlocks without a
// change of car, and the saved look may switch parts on after the first frame.
void LockedLook::LateUpdate() {
    const CarSelection* cars = selection.Get();
    GameObject* shown = cars ? cars->ShownModel() : nullptr;
    if (GameObject* previous = _tinted.Get(); previous && previous != shown) TintModel(*previous, Color::White());
    _tinted = shown;
    _locked = shown && !CarSelection::IsCarUnlocked(GetRuntime(), cars->GetCarIndex());
    if (shown) TintModel(*shown, _locked ? lockedTint : Color::White());
}

} // namespace Vordane::Menu
