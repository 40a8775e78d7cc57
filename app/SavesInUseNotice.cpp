/*
 * Builds a one-off banner: a canvas in the persistent scene, a rounded red panel on it and a label
 * inside the panel. Nothing is returned or kept, and each call would add another banner.
 */
#include "app/SavesInUseNotice.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane::App {

void ShowSavesInUseNotice(Platform::Runtime& runtime) {
    using namespace Platform::Ui;
    // Above every screen of the game; below the HUD's top buttons, which end 146 units down.
    Platform::GameObject& canvas = CreateCanvas(runtime.PersistentScene(), "SavesInUseNotice", 1000);
    Image& panel = CreateImage(canvas, "Panel", Platform::Color(0.62f, 0.1f, 0.08f, 0.9f),
                               Sprites::RoundedRect(24.0f), ImageType::Sliced);
    // Keeps the panel from taking clicks meant for what lies beneath it.
    panel.raycastTarget = false;
    // Anchored to the middle of the top edge, so the 170 units count down from there.
    RectTransform::Of(panel.GetGameObject())->Place({0.5f, 1.0f}, {0.0f, -170.0f}, {1200.0f, 76.0f});
    Label& text = CreateLabel(panel.GetGameObject(), "Text",
                              "The game is already running with these saves: nothing is saved in this window", 30.0f);
    text.font = FontFace::Bold;
    text.autoSize = true; // one line in any window shape
    text.maxFontSize = 30.0f;
    text.minFontSize = 14.0f;
    text.wordWrap = false;
    // The side margins leave the text 1200 - 48 = 1152 units.
    RectTransform::Of(text.GetGameObject())->Stretch(24.0f, 0.0f, 24.0f, 0.0f);
}

} // namespace Vordane::App
