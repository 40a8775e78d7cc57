#include "ShowcaseComponents.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureFactory.h"

namespace Vordane::Showcase {
namespace {

using Platform::Color32;
using Platform::Vector2;

constexpr int RoundedTextureSize = 64;
constexpr int RoundedTextureRadius = 24; // pixels of the texture given to each corner

float Scale() { return float(Platform::Screen::Height()) / ShowcaseHud::ReferenceHeight; }

// A rounded rectangle as nine quads: corners from the texture's corners, edges and middle stretched.
void AddRoundedRect(Platform::DrawList2D& list, const Platform::Texture* tex, Vector2 min, Vector2 max, float radius,
                    Color32 color) {
    radius = std::min({radius, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
    const float xs[4] = {min.x, min.x + radius, max.x - radius, max.x};
    const float ys[4] = {min.y, min.y + radius, max.y - radius, max.y};
    const float edge = float(RoundedTextureRadius) / float(RoundedTextureSize);
    const float us[4] = {0.0f, edge, 1.0f - edge, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            list.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, color, tex, {us[i], us[j]}, {us[i + 1], us[j + 1]});
}

void AddTriangle(Platform::DrawList2D& list, Vector2 a, Vector2 b, Vector2 c, Color32 color) {
    const Vector2 corners[4] = {a, b, c, c};
    const Vector2 uvs[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    list.AddQuad(corners, uvs, color, nullptr);
}

} // namespace

void Turntable::Update() {
    GetTransform().Rotate(Platform::Vector3::Up(), degreesPerSecond * GetTime().DeltaTime(), Platform::Space::World);
}

void ShowcaseHud::ButtonRect(float& x, float& y, float& width, float& height) {
    const float s = Scale();
    width = ButtonWidth * s;
    height = ButtonHeight * s;
    x = float(Platform::Screen::Width()) - (ButtonMargin * s) - width;
    y = ButtonMargin * s;
}

void ShowcaseHud::OnCreate() { rounded_ = Platform::TextureFactory::RoundedRect(RoundedTextureSize, RoundedTextureRadius); }

void ShowcaseHud::Build() {
    list_.Clear();
    const float s = Scale();
    const float w = float(Platform::Screen::Width()), h = float(Platform::Screen::Height());
    const Platform::Texture* tex = rounded_.get();

    // Top bar: a translucent band with a soft shadow under it.
    const float bar = BarHeight * s;
    list_.AddRect({0, h - bar - 6 * s}, {w, h - bar}, Color32(10, 20, 40, 40));
    list_.AddRect({0, h - bar}, {w, h}, Color32(18, 30, 52, 185));
    // Currency pills with their round icons (dollars gold, coins violet) on the right of the bar.
    const float pillH = 40 * s, pillW = 170 * s, pillY = h - bar + (bar - pillH) * 0.5f;
    const Color32 icons[2] = {Color32(255, 196, 40), Color32(170, 110, 255)};
    for (int i = 0; i < 2; ++i) {
        const float x1 = w - 24 * s - float(i) * (pillW + 18 * s), x0 = x1 - pillW;
        AddRoundedRect(list_, tex, {x0, pillY}, {x1, pillY + pillH}, pillH * 0.5f, Color32(255, 255, 255, 46));
        AddRoundedRect(list_, tex, {x0 + 4 * s, pillY + 4 * s}, {x0 + pillH - 4 * s, pillY + pillH - 4 * s},
                       pillH * 0.5f, icons[i]);
        AddRoundedRect(list_, tex, {x0 + pillH + 8 * s, pillY + pillH * 0.5f - 5 * s},
                       {x1 - 22 * s, pillY + pillH * 0.5f + 5 * s}, 5 * s, Color32(255, 255, 255, 210));
    }
    // Title plate on the left.
    AddRoundedRect(list_, tex, {24 * s, pillY}, {300 * s, pillY + pillH}, 12 * s, Color32(255, 255, 255, 46));
    AddRoundedRect(list_, tex, {40 * s, pillY + 13 * s}, {230 * s, pillY + pillH - 13 * s}, 7 * s,
                   Color32(255, 255, 255, 220));

    // Browse arrows either side of the car.
    const float r = 34 * s, cy = h * 0.45f;
    for (int side = 0; side < 2; ++side) {
        const float cx = side == 0 ? 70 * s : w - 70 * s;
        AddRoundedRect(list_, tex, {cx - r, cy - r}, {cx + r, cy + r}, r, Color32(255, 255, 255, 150));
        const float dir = side == 0 ? -1.0f : 1.0f;
        AddTriangle(list_, {cx + dir * 12 * s, cy}, {cx - dir * 8 * s, cy + 14 * s}, {cx - dir * 8 * s, cy - 14 * s},
                    Color32(30, 44, 70, 230));
    }

    // The play button: a darker base shows under it like a raised key.
    float bx, by, bw, bh;
    ButtonRect(bx, by, bw, bh);
    const float radius = 22 * s;
    AddRoundedRect(list_, tex, {bx, by - 6 * s}, {bx + bw, by + bh - 6 * s}, radius, Color32(28, 120, 52, 255));
    AddRoundedRect(list_, tex, {bx, by}, {bx + bw, by + bh}, radius, Color32(70, 204, 96, 255));
    AddRoundedRect(list_, tex, {bx + 8 * s, by + bh * 0.55f}, {bx + bw - 8 * s, by + bh - 6 * s}, radius * 0.7f,
                   Color32(255, 255, 255, 40));
    const float tx = bx + bw * 0.5f, ty = by + bh * 0.5f;
    AddTriangle(list_, {tx + 18 * s, ty}, {tx - 14 * s, ty + 20 * s}, {tx - 14 * s, ty - 20 * s},
                Color32(255, 255, 255, 255));
}

void ShowcaseHud::LateUpdate() {
    auto* renderer = GetRuntime().GetService<Platform::Renderer>();
    if (!renderer) return; // headless: nothing to draw on
    Build();
    renderer->SubmitOverlay(list_);
}

} // namespace Vordane::Showcase
