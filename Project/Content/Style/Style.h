#pragma once
// The game's look in one table: colour roles, type sizes, corner radii, spacing, the touch minimum and
// the button presets by role. Screens name a role, never a colour; a new screen adds a role here only
// when none of these fits. Sizes are canvas units of the 1920 × 1080 reference.
#include "platform/math/Color.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane::Style {

using Platform::Color;

// --- colour roles ------------------------------------------------------------------------------
inline constexpr Color Ink{0.05f, 0.07f, 0.13f, 0.78f};       // dark plates behind read-outs and pills
inline constexpr Color Scrim{0.02f, 0.03f, 0.06f, 0.6f};      // dims what a window or pop-up covers
inline constexpr Color Panel{0.08f, 0.1f, 0.17f, 1.0f};       // window and pop-up panels: opaque, nothing ghosts through
inline constexpr Color Raised{0.1f, 0.13f, 0.21f, 0.95f};     // a row on a panel
inline constexpr Color Shade{0.03f, 0.04f, 0.08f, 0.75f};     // bars and overlays over the 3D view
inline constexpr Color Night{0.04f, 0.06f, 0.12f, 1.0f};      // behind loading and switching screens
inline constexpr Color Backdrop{0.09f, 0.16f, 0.32f};         // top of the boot screen's gradient
inline constexpr Color Faint{1.0f, 1.0f, 1.0f, 0.14f};        // an empty track on a dark screen
inline constexpr Color Text = Color::White();
inline constexpr Color Caption{1.0f, 1.0f, 1.0f, 0.75f};     // small captions over values
inline constexpr Color Quiet{0.78f, 0.84f, 0.94f};           // body text and secondary words
inline constexpr Color Gold{1.0f, 0.82f, 0.3f};              // titles, stars, coins, padlocks
inline constexpr Color Money{0.45f, 0.95f, 0.55f};           // dollars and good news
inline constexpr Color Sky{0.45f, 0.75f, 1.0f};              // the subtitle and the online badge
inline constexpr Color Meter{0.3f, 0.8f, 1.0f};              // stat bars and levels
inline constexpr Color Track{0.2f, 0.24f, 0.32f};            // behind a meter
inline constexpr Color Primary{0.12f, 0.58f, 1.0f};          // the main action; a held control
inline constexpr Color Hero{1.0f, 0.55f, 0.12f};             // play, the chosen tile, career
inline constexpr Color Confirm{0.2f, 0.7f, 0.35f};
inline constexpr Color Cancel{0.35f, 0.38f, 0.48f};
inline constexpr Color Danger{0.95f, 0.35f, 0.3f};
inline constexpr Color Tile{0.14f, 0.18f, 0.28f};            // quiet buttons: tiles, tuning, levels
inline constexpr Color Glass{0.05f, 0.07f, 0.13f, 0.6f};     // HUD controls at rest, over any ground
inline constexpr Color Held{0.12f, 0.58f, 1.0f, 0.82f};      // a HUD control while a finger holds it
inline constexpr Color Rim{1.0f, 1.0f, 1.0f, 0.55f};         // the light edge of a HUD control
inline constexpr Color Symbol{1.0f, 1.0f, 1.0f, 0.8f};       // the wheel's rim and spokes
inline constexpr Color TopLit{0.86f, 0.88f, 0.92f};          // bottom shade of a top-lit HUD pad

// The showcase's light panels.
inline constexpr Color Paper{1.0f, 1.0f, 1.0f, 0.82f};
inline constexpr Color PaperText{0.11f, 0.13f, 0.2f};
inline constexpr Color PaperTrack{0.84f, 0.88f, 0.94f};
inline constexpr Color Frost{1.0f, 1.0f, 1.0f, 0.62f};        // light glass buttons
inline constexpr Color Violet{0.67f, 0.43f, 1.0f};

// --- type sizes ----------------------------------------------------------------------------------
namespace Type {
inline constexpr float Small = 22.0f;   // captions over values, tile names
inline constexpr float Caption = 30.0f; // HUD words, badges
inline constexpr float Body = 36.0f;    // body text, pop-up buttons
inline constexpr float Value = 42.0f;   // read-out values, rows
inline constexpr float Heading = 54.0f; // window and dialog titles
inline constexpr float Title = 64.0f;   // result titles, loading
inline constexpr float Big = 84.0f;     // speed, level numbers
inline constexpr float Display = 200.0f; // the countdown
} // namespace Type

// --- radii, spacing, sizes -----------------------------------------------------------------------
namespace Radius {
inline constexpr float Small = 18.0f;
inline constexpr float Plate = 22.0f;
inline constexpr float Button = 28.0f;
inline constexpr float Panel = 36.0f;
inline constexpr float Pill = 50.0f;
} // namespace Radius

namespace Space {
inline constexpr float Gap = 20.0f;    // between neighbouring controls
inline constexpr float Margin = 36.0f; // from the safe area's edge
inline constexpr float Inset = 16.0f;  // a label inside its button
} // namespace Space

// 7 mm on a 400 ppi phone is 110 px at 2400 × 1080, where one canvas unit is 1.118 px; the canvas
// scales the same at every size, so one figure in canvas units holds everywhere.
inline constexpr float TouchMin = 100.0f;
// Phones round their corners and cut into the screen: nothing within this share of the width from
// the left and right edges.
inline constexpr float SafeSide = 0.04f;

// --- button presets --------------------------------------------------------------------------------
enum class Role { Primary, Hero, Confirm, Cancel, Danger, Quiet, Hud };

Platform::Ui::UiStyle Button(Role role);
// Controls on a light panel: primary fills, white handles, dark text.
Platform::Ui::UiStyle OnPaper();

} // namespace Vordane::Style
