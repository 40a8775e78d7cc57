#pragma once
// Size of the game's drawable area in pixels, as the current runtime holds it (Runtime::ScreenWidth);
// the defaults when no runtime exists.
namespace Platform {

class Screen {
public:
    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;

    static int Width();
    static int Height();
    static float Aspect() {
        const int h = Height();
        return h > 0 ? float(Width()) / float(h) : 1.0f;
    }
    static void SetSize(int width, int height);
};

} // namespace Platform
