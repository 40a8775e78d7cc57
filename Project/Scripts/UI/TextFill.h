#pragma once
// A label that repeats its scene text until it overflows its box (widened by a fifth, pinned at its
// top-left corner), then lets automatic sizing shrink it to fit: a backdrop of repeated words.
// The copies come in pairs. A text that can never overflow (empty, or a box that grows with it) ends
// at MaxCopies, or once the text reaches MaxLength bytes, with a warning, instead of filling for ever.
#include <string>

#include "platform/core/Component.h"

namespace Platform::Ui {
class Label;
class RectTransform;
} // namespace Platform::Ui

namespace Vordane::UI {

class TextFill : public Platform::Component {
public:
    static constexpr int MaxCopies = 200;
    static constexpr size_t MaxLength = 64 * 1024;

    void Start() override;

    int Copies() const { return _copies; }

private:
    Platform::Ref<Platform::Ui::Label> _textMesh;
    std::string _textString; // the scene's text; empty until start
    Platform::Ref<Platform::Ui::RectTransform> _rectTransform;
    int _copies = 0;
};

} // namespace Vordane::UI
