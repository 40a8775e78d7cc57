#include "Content/Garage/CarTilePictures.h"

#include <map>
#include <string>
#include <vector>

#include "Content/Cars/CarPicture.h"
#include "Content/Style/Layout.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {

using namespace Platform;

namespace {

// Canvas units; the picture is drawn at that many pixels, sharp up to 1.5 times the reference size.
constexpr int PictureWidth = 132, PictureHeight = 58;

// Each car's picture goes into the UI's own atlas once a process, so the tiles, their pictures and
// their names still draw in one go.
Ui::Sprite PictureSprite(const CarSpec& spec) {
    static std::map<std::string, Ui::AtlasRect> placed;
    Ui::UiAtlas& atlas = Ui::UiAtlas::Shared();
    auto found = placed.find(spec.name);
    if (found == placed.end()) {
        Ui::AtlasRect rect;
        if (!atlas.Allocate(PictureWidth, PictureHeight, Ui::UiAtlas::Kind::Shape, rect)) return {};
        // The atlas's rows go bottom up, its clear pixels are white (straight alpha).
        const std::vector<Color32>& pixels = CarPicturePixels(spec, PictureWidth, PictureHeight);
        std::vector<Color32> rows(pixels.size());
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x) {
                Color32 c = pixels[size_t(y * PictureWidth + x)];
                if (c.a == 0) c = Color32(255, 255, 255, 0);
                rows[size_t((PictureHeight - 1 - y) * PictureWidth + x)] = c;
            }
        atlas.WritePixels(rect, rows);
        found = placed.emplace(spec.name, rect).first;
    }
    const Ui::AtlasRect& r = found->second;
    Ui::Sprite sprite;
    sprite.texture = atlas.GetTexture();
    sprite.rect = Ui::Rect(float(r.x), float(r.y), float(r.width), float(r.height));
    return sprite;
}

} // namespace

void AddCarTilePicture(GameObject& tile, const CarSpec& spec) {
    const Ui::Sprite sprite = PictureSprite(spec);
    if (!sprite.HasTexture()) return; // no room in the atlas: the tile keeps its name alone
    Ui::Image& picture = Ui::CreateImage(tile, "CarPicture", Color::White(), sprite);
    Kit::Box(picture).Place({0.5f, 1.0f}, {0, -4}, {float(PictureWidth), float(PictureHeight)});
    picture.raycastTarget = false; // taps go to the tile
    // The name moves under the picture.
    if (Ui::Label* name = tile.GetComponentInChildren<Ui::Label>(true)) Kit::Box(*name).Stretch(6, 2, 6, float(PictureHeight) + 2);
}

} // namespace Vordane
