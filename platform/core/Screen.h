#pragma once
// Size of the game's drawable area in pixels. The window sets it; headless runs keep the default.
namespace Platform {

class Screen {
public:
    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;

    static int Width() { return width_; }
    static int Height() { return height_; }
    static float Aspect() { return height_ > 0 ? float(width_) / float(height_) : 1.0f; }
    static void SetSize(int width, int height) {
        if (width > 0 && height > 0) {
            width_ = width;
            height_ = height;
        }
    }

private:
    static inline int width_ = DefaultWidth;
    static inline int height_ = DefaultHeight;
};

} // namespace Platform
