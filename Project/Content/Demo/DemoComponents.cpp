/*
 * Holds three independent demo components: a click counter kept in the preferences, a mover driven
 * by the input axes, and a clock run by a routine. Each writes to a label it looks up at every
 * use, so a missing label only drops the text and the rest goes on working.
 */
#include "Content/Demo/DemoComponents.h"

#include <limits>

#include "Content/Demo/DemoScene.h"
#include "Scripts/Services.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::Demo {

void ClickCounter::Start() {
    count_ = Prefs(GetRuntime()).GetInt(DemoClicksKey);
    Show();
}

void ClickCounter::Increment() {
    // A saved count may already be at the limit: the next click keeps it there.
    if (count_ < std::numeric_limits<int>::max()) ++count_;
    // Saved at every click, so the count read back in Start is current however the scene ends.
    Prefs(GetRuntime()).SetInt(DemoClicksKey, count_);
    Show();
}

void ClickCounter::Show() {
    if (Label* l = label.Get()) l->SetText(Platform::Format("Clicks: {0:N0}", count_));
}

void Mover::Update() {
    const Platform::Input& input = GameInput(GetRuntime());
    const float dt = GetTime().DeltaTime();
    const float boost = input.GetKey(Platform::Key::Space) ? 2.0f : 1.0f;
    Platform::Transform& t = GetTransform();
    // Scaled by the frame time like the movement below, but not by the boost: Space doubles the
    // travel, not the turning.
    t.Rotate(Platform::Vector3::Up(), input.GetAxis("Horizontal") * turnRate * dt);
    t.Translate(Platform::Vector3::Forward() * (input.GetAxis("Vertical") * speed * boost * dt));
    if (Label* l = label.Get()) {
        const Platform::Vector3 p = t.Position();
        l->SetText(Platform::Format("Position {0:0.0} {1:0.0} {2:0.0}", p.x, p.y, p.z));
    }
}

void SecondsClock::Start() {
    if (Label* l = label.Get()) l->SetText("Time 00:00");
    StartRoutine(Tick());
}

Platform::Routine SecondsClock::Tick() {
    for (;;) {
        co_await Platform::WaitSeconds(1.0f);
        // Counts finished waits rather than measured time, so any lateness in resuming adds up.
        ++seconds_;
        if (Label* l = label.Get()) l->SetText("Time " + Platform::FormatTimeSpan(seconds_, "mm\\:ss"));
    }
}

} // namespace Vordane::Demo
