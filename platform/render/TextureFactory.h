#pragma once
// Textures drawn from code: puffs for particles, checkers and noise for ground, a rounded corner for
// UI panels. All return a fresh texture with Apply() already done.
#include <cstdint>
#include <memory>

#include "platform/render/Texture.h"

namespace Platform::TextureFactory {

// White with an alpha falling smoothly from the centre to the edge (size 2..1024 pixels).
std::shared_ptr<Texture> SoftDisc(int size);
// `cells` x `cells` squares alternating a and b, repeating and mipmapped.
std::shared_ptr<Texture> Checker(int size, int cells, Color32 a, Color32 b);
// A white rounded rectangle filling the texture, corners of `radius` pixels, antialiased edge; for
// nine-slice panels and buttons (the corners are the outer `radius` pixels of each side).
std::shared_ptr<Texture> RoundedRect(int size, int radius);
// Grey speckle around `base` (asphalt, concrete), repeating and mipmapped; the same seed gives the
// same texture.
std::shared_ptr<Texture> Speckle(int size, Color32 base, int variation, uint64_t seed);

} // namespace Platform::TextureFactory
