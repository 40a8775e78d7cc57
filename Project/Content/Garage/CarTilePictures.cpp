#include "Content/Garage/CarTilePictures.h"

#include "Content/Cars/CarPicture.h"
#include "Content/Style/Layout.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {

using namespace Platform;

namespace {
// Canvas units; the picture is drawn at that many pixels, sharp up to 1.5 times the reference size.
constexpr int PictureWidth = 132, PictureHeight = 58;
} // namespace

void AddCarTilePicture(GameObject& tile, const CarSpec& spec) {
    Ui::RectTransform& box = Ui::CreateBox(tile, "CarPicture");
    box.Place({0.5f, 1.0f}, {0, -4}, {float(PictureWidth), float(PictureHeight)});
    auto& picture = box.GetGameObject().AddComponent<Ui::RawImage>();
    picture.texture = CarPicture(spec, PictureWidth, PictureHeight);
    picture.raycastTarget = false; // taps go to the tile
    // The name moves under the picture.
    if (Ui::Label* name = tile.GetComponentInChildren<Ui::Label>(true)) Kit::Box(*name).Stretch(6, 2, 6, float(PictureHeight) + 2);
}

} // namespace Vordane
