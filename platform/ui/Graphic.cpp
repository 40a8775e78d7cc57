/*
 * Starts tint and alpha fades from their current values; only alpha targets are clamped.
 */
#include "platform/ui/Graphic.h"

namespace Platform::Ui {

void Graphic::CrossFadeColor(Color target, float seconds) { tint_.Start(target, seconds); }
void Graphic::CrossFadeAlpha(float target, float seconds) { fade_.Start(Math::Clamp01(target), seconds); }

} // namespace Platform::Ui
