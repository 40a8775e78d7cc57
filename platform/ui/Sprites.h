#pragma once
// Procedural sprites drawn once into the shared UI atlas and cached: sliced rounded rectangles (with
// an optional vertical gradient baked in), outlines, soft shadows and a small icon set. All are white
// (or the given gradient) so an image's colour tints them; all live in one texture with the glyphs,
// so they batch with text. Drawn at PixelsPerUnit texels per canvas unit to stay crisp on screens
// above the reference resolution. Main thread only.
#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"

namespace Platform::Ui {

enum class Icon { ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Check, Cross, Plus, Coin, Star, Lock, Gear, Circle };

namespace Sprites {

inline constexpr float PixelsPerUnit = 2.0f;
inline constexpr float MaxRadius = 128.0f; // canvas units; larger radii are clamped

// For ImageType::Sliced. Radius in canvas units (0: square corners). A gradient runs from top to
// bottom colour; white on white gives a plain shape to tint.
Sprite RoundedRect(float radius, Color top = Color::White(), Color bottom = Color::White());
// A rounded frame line of the given thickness (canvas units), for ImageType::Sliced.
Sprite RoundedOutline(float radius, float thickness);
// A blurred rounded rectangle for drop shadows, for ImageType::Sliced; draw it `blur` units larger
// than the casting box on every side.
Sprite SoftShadow(float radius, float blur);
// A 64 × 64 unit icon (128 texels) for ImageType::Simple, usually with preserveAspect.
Sprite IconSprite(Icon icon);

} // namespace Sprites
} // namespace Platform::Ui
