#pragma once
// A name drawn in the world: the text in the UI's bold face on a dark rounded plate, rendered once
// into a texture of its own and shown on an upright quad of `height` metres standing on its object's
// origin, its readable face towards -Z of the object (what a camera looking along the object's forward sees, left to right along
// +X). Unlit and blended, depth-tested, so buildings hide it; not drawn farther than `visibleDistance`
// from the camera. Without a font the plate is drawn without text.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace Platform {
class MeshRenderer;
class Texture;
} // namespace Platform

namespace Vordane::Online {

class NameBoard : public Platform::Component {
public:
    float height = 0.5f;           // m, the plate's height
    float visibleDistance = 90.0f; // m
    Platform::Color32 plate{16, 20, 30, 190};
    Platform::Color32 ink{255, 255, 255, 255};

    void SetText(std::string text);
    const std::string& Text() const { return _text; }
    // The plate's width in metres (its height times the texture's aspect).
    float Width() const { return _width; }
    const std::shared_ptr<Platform::Texture>& Picture() const { return _texture; }

    void OnCreate() override;

private:
    void Rebuild();

    std::string _text;
    std::shared_ptr<Platform::Texture> _texture;
    float _width = 0.0f;
    bool _created = false;
};

// The text as pixels: `pixelHeight` rows, as wide as the text needs, the plate's corners rounded.
std::shared_ptr<Platform::Texture> RenderName(const std::string& text, int pixelHeight, Platform::Color32 plate,
                                              Platform::Color32 ink);

} // namespace Vordane::Online
