#include "Scripts/Online/NamedCars.h"

#include "Scripts/Online/NameBoard.h"
#include "Scripts/Online/Nickname.h"
#include "Scripts/Online/OnlineSystem.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace Vordane::Online {

using namespace Platform;

GameObject* NamedCars::Board(int n) const { return n >= 0 && n < BoardCount() ? _boards[size_t(n)].Get() : nullptr; }

void NamedCars::Start() {
    const OnlineSystem* system = traffic.Get();
    if (!system) return;
    Scene& scene = GetGameObject().GetScene();
    for (int n = 0; n < system->NamedCount(); ++n) {
        GameObject& go = scene.CreateObject("NameLabel" + std::to_string(n + 1));
        auto& board = go.AddComponent<NameBoard>();
        board.SetText(system->NameOf(n));
        go.AddComponent<Nickname>()._nickname = &board;
        go.SetActive(false); // until its car is placed
        _boards.emplace_back(&go);
    }
}

void NamedCars::LateUpdate() {
    const OnlineSystem* system = traffic.Get();
    if (!system) return;
    for (int n = 0; n < BoardCount(); ++n) {
        GameObject* board = _boards[size_t(n)].Get();
        if (!board) continue;
        const int car = system->NamedCar(n);
        const GameObject* shown = system->CarShown(car);
        if (board->ActiveSelf() != (shown != nullptr)) board->SetActive(shown != nullptr);
        if (!shown) continue;
        const float up = system->CarSize(car).y + lift + board->GetComponent<NameBoard>()->height * 0.5f;
        board->GetTransform().SetPosition(shown->GetTransform().Position() + Vector3(0.0f, up, 0.0f));
    }
}

void NamedCars::Show(bool shown) {
    if (shown) return; // LateUpdate puts each back over its car
    for (auto& ref : _boards)
        if (GameObject* board = ref.Get()) board->SetActive(false);
}

void NamedCars::OnDestroy() {
    for (auto& ref : _boards)
        if (GameObject* board = ref.Get()) GetRuntime().Destroy(*board);
    _boards.clear();
}

} // namespace Vordane::Online
