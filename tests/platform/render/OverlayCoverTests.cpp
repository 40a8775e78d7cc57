// Which overlay quad hides the 3D scene and everything drawn before it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/DrawList2D.h"
#include "platform/render/OverlayCover.h"
#include "platform/render/Texture.h"

namespace {

using namespace Platform;

constexpr int W = 320, H = 240;

// The position of a list in the vector is its drawing order, and the cover's list field is an
// index into it.
OverlayCover Find(const std::vector<const DrawList2D*>& lists) { return FindOverlayCover(lists, W, H); }

// Each case draws a small quad and then the candidate in one list, so a cover can only come from
// the candidate.
TEST(OverlayCover, OnlyAnOpaqueUnclippedQuadReachingEveryEdgeCovers) {
    Texture atlas(4, 4, Color32(255, 255, 255, 255));
    atlas.SetPixel(0, 0, Color32(255, 255, 255, 128));
    // Across four texels 0.6 lands at 2.4, in an opaque texel, while 0.1 lands at 0.4, in texel 0
    // with alpha 128.
    const Vector2 opaqueTexel(0.6f, 0.6f), seeThroughTexel(0.1f, 0.1f);
    struct Case {
        const char* what;
        Vector2 min, max;
        Color32 color;
        const Texture* texture;
        Vector2 uvMin, uvMax;
        // Left as {}, the clip does not limit the quad, as the first case expects.
        ClipRect clip;
        bool covers;
    };
    // The failing cases miss narrowly: alpha 254 instead of 255, 319 of 320 columns, 239 of 240
    // rows. The last one spans the whole atlas and so takes in its see-through texel.
    const Case cases[] = {
        {"opaque, whole screen", {0, 0}, {W, H}, Color32(10, 10, 20), nullptr, {0, 0}, {1, 1}, {}, true},
        {"beyond the edges", {-5, -5}, {W + 5, H + 5}, Color32(10, 10, 20), nullptr, {0, 0}, {1, 1}, {}, true},
        {"one texel of an opaque atlas", {0, 0}, {W, H}, Color32(10, 10, 20), &atlas, opaqueTexel, opaqueTexel, {}, true},
        {"clipped to the screen", {0, 0}, {W, H}, Color32(10, 10, 20), nullptr, {0, 0}, {1, 1}, {0, 0, W, H}, true},
        {"faded", {0, 0}, {W, H}, Color32(10, 10, 20, 254), nullptr, {0, 0}, {1, 1}, {}, false},
        {"a pixel short", {0, 0}, {W - 1, H}, Color32(10, 10, 20), nullptr, {0, 0}, {1, 1}, {}, false},
        {"clipped smaller", {0, 0}, {W, H}, Color32(10, 10, 20), nullptr, {0, 0}, {1, 1}, {0, 0, W, H - 1}, false},
        {"a see-through texel", {0, 0}, {W, H}, Color32(10, 10, 20), &atlas, seeThroughTexel, seeThroughTexel, {}, false},
        {"a picture across the texture", {0, 0}, {W, H}, Color32(10, 10, 20), &atlas, {0, 0}, {1, 1}, {}, false},
    };
    for (const Case& c : cases) {
        DrawList2D list;
        list.AddRect({10, 10}, {20, 20}, Color32(255, 0, 0)); // something before it
        list.SetClip(c.clip);
        list.AddRect(c.min, c.max, c.color, c.texture, c.uvMin, c.uvMax);
        const OverlayCover cover = Find({&list});
        EXPECT_EQ(cover.covered, c.covers) << c.what;
        if (c.covers) {
            // The small quad's two triangles take indices 0 to 5, so the candidate starts at 6.
            EXPECT_EQ(cover.firstIndex, 6u) << c.what;
        }
    }
}

// Three quads here fill the screen, one in game and two in shutter. The later of shutter's two
// must win, since it hides the others, and the smaller quads drawn after it must not displace it.
TEST(OverlayCover, TheLastCoveringQuadOfAllListsCounts) {
    DrawList2D game, shutter, ads;
    game.AddRect({0, 0}, {W, H}, Color32(0, 0, 0));
    shutter.AddRect({0, 0}, {W, H}, Color32(0, 0, 0));
    shutter.AddRect({0, 0}, {W, H}, Color32(20, 20, 40)); // the loading screen's backdrop
    shutter.AddRect({100, 100}, {200, 120}, Color32(255, 255, 255)); // its bar, drawn after
    ads.AddRect({0, 0}, {W, 50}, Color32(200, 200, 200));            // a banner over everything
    const OverlayCover cover = Find({&game, &shutter, &ads});
    ASSERT_TRUE(cover.covered);
    // Lists count from 0, so 1 is shutter, and index 6 is its second quad.
    EXPECT_EQ(cover.list, 1u);
    EXPECT_EQ(cover.firstIndex, 6u);
    // The banner spans the full width but only 50 of 240 rows.
    EXPECT_FALSE(Find({&ads}).covered);
    EXPECT_FALSE(Find({}).covered);
}

} // namespace
