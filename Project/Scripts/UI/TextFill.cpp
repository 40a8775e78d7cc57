/*
 * Repeats a label's own text until it overflows a widened box, always ending on an even number of
 * copies. All the work happens once in Start: the box is measured and re-anchored, then the text
 * is appended and laid out in turn. Without a label or layout box, nothing is changed.
 */
#include "Scripts/UI/TextFill.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Vordane::UI {

void TextFill::Start() {
    _textMesh = GetComponent<Platform::Ui::Label>();
    _rectTransform = GetComponent<Platform::Ui::RectTransform>();
    Platform::Ui::Label* label = _textMesh.Get();
    Platform::Ui::RectTransform* box = _rectTransform.Get();
    if (!label || !box) {
        Platform::Log::Warning("TextFill on \"" + Name() + "\" needs a label and its layout box; left as it is");
        return;
    }

    // The size must be current before the anchors change, since the new width derives from it: 100
    // becomes 120.
    box->LayoutNow();
    const Platform::Vector2 size = box->Size();
    const Platform::Vector2 topLeft{0.0f, 1.0f};
    box->anchorMin = box->anchorMax = box->pivot = topLeft;
    box->sizeDelta = {size.x * 1.2f, size.y};
    box->LayoutNow();
    Platform::Vector3 position = GetTransform().Position();
    position.x *= 0.5f;
    GetTransform().SetPosition(position);

    label->overflow = Platform::Ui::TextOverflow::Truncate;
    _textString = std::string(label->Text());
    _copies = 1;
    for (;;) {
        label->AppendText(_textString);
        label->ForceLayout();
        ++_copies;
        // If the third copy is the first to overflow, the loop still adds a fourth before
        // stopping.
        if (_copies % 2 == 0 && label->IsTextTruncated()) break;
        if (_textString.empty() || _copies >= MaxCopies || label->Text().size() >= MaxLength) {
            // Nothing more could ever overflow: stop on a whole pair.
            if (_copies % 2 != 0) {
                label->AppendText(_textString);
                ++_copies;
            }
            Platform::Log::Warning("TextFill on \"" + Name() + "\": the text never fills its box; stopped at " +
                                   std::to_string(_copies) + " copies");
            break;
        }
    }
    // Set after the loop, since shrinking or wrapping the text could alter when truncation is
    // reported.
    label->autoSize = true;
    label->wordWrap = true;
}

} // namespace Vordane::UI
