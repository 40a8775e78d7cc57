#pragma once
// Screen-space triangles for the UI overlay, built by the UI each frame and drawn by the renderer
// after the 3D scene. Positions are pixels with the origin at the bottom-left of the screen, y up
// (the same space as pointer and touch positions). Consecutive quads with the same texture and clip
// share one command, so a whole canvas is a handful of draw calls.
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace Platform {

class Texture;

struct Vertex2D {
    Vector2 position; // pixels
    Vector2 uv;       // 0..1, v up
    Color32 color;    // multiplied with the texture (white when none)
};

struct ClipRect {
    int x = 0, y = 0, width = -1, height = -1; // pixels, bottom-left origin; width < 0: no clip
    friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

struct DrawCommand2D {
    const Texture* texture = nullptr; // null: plain colour
    ClipRect clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class DrawList2D {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
        commands_.clear();
    }
    void SetClip(const ClipRect& clip) { clip_ = clip; }
    const ClipRect& Clip() const { return clip_; }

    // Corners in order bottom-left, bottom-right, top-right, top-left (any convex quad).
    void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Color32 color, const Texture* texture) {
        Command(texture);
        const auto base = uint32_t(vertices_.size());
        for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], color});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
        commands_.back().indexCount += 6;
    }
    // Axis-aligned rectangle from min to max with the uv rectangle uvMin..uvMax.
    void AddRect(Vector2 min, Vector2 max, Color32 color, const Texture* texture = nullptr,
                 Vector2 uvMin = Vector2(0, 0), Vector2 uvMax = Vector2(1, 1)) {
        const Vector2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
        const Vector2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
        AddQuad(corners, uvs, color, texture);
    }

    const std::vector<Vertex2D>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<DrawCommand2D>& Commands() const { return commands_; }

private:
    void Command(const Texture* texture) {
        if (commands_.empty() || commands_.back().texture != texture || !(commands_.back().clip == clip_))
            commands_.push_back({texture, clip_, uint32_t(indices_.size()), 0});
    }

    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCommand2D> commands_;
    ClipRect clip_;
};

} // namespace Platform
