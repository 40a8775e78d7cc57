/*
 * Keeps three independent lists, one per kind of value, so the same id may hold a colour, a float
 * and a texture at once. Setters overwrite an entry or append one, and finders return a pointer
 * into the list, or null for an id never set, which lets a caller fall back to another set. Such a
 * pointer lasts only until a new id of that kind is added or Clear is called.
 */
#pragma once
// Named colour, float and texture values shared by materials and per-renderer property blocks.
// A handful of entries each, so flat vectors searched by id beat any map.
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

namespace Platform {

struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vector2 offset{0.0f, 0.0f}; // added to uvs after scaling, in texture widths
    Vector2 scale{1.0f, 1.0f};
};

class PropertySet {
public:
    void SetColor(int id, Color value) { Put(colors_, id, value); }
    void SetFloat(int id, float value) { Put(floats_, id, value); }
    // Texture, offset and scale can be set in any order, as each goes through Slot and leaves the
    // other two alone. A slot made by an offset or scale alone is found with a null texture.
    void SetTexture(int id, std::shared_ptr<Texture> texture) { Slot(id).texture = std::move(texture); }
    void SetTextureOffset(int id, Vector2 offset) { Slot(id).offset = offset; }
    void SetTextureScale(int id, Vector2 scale) { Slot(id).scale = scale; }

    const Color* FindColor(int id) const { return Find(colors_, id); }
    const float* FindFloat(int id) const { return Find(floats_, id); }
    const TextureSlot* FindTexture(int id) const { return Find(textures_, id); }

    bool Empty() const { return colors_.empty() && floats_.empty() && textures_.empty(); }
    void Clear() {
        colors_.clear();
        floats_.clear();
        textures_.clear();
    }
    template <class F>
    void ForEachColor(F&& f) const {
        for (const auto& [id, c] : colors_) f(id, c);
    }
    template <class F>
    void ForEachFloat(F&& f) const {
        for (const auto& [id, v] : floats_) f(id, v);
    }
    template <class F>
    void ForEachTexture(F&& f) const {
        for (const auto& [id, t] : textures_) f(id, t);
    }

private:
    // Replacing in place keeps ids unique within a list, which Find relies on when it stops at the
    // first match.
    template <class T>
    static void Put(std::vector<std::pair<int, T>>& list, int id, const T& value) {
        for (auto& [k, v] : list)
            if (k == id) {
                v = value;
                return;
            }
        list.emplace_back(id, value);
    }
    template <class T>
    static const T* Find(const std::vector<std::pair<int, T>>& list, int id) {
        for (const auto& [k, v] : list)
            if (k == id) return &v;
        return nullptr;
    }
    TextureSlot& Slot(int id) {
        for (auto& [k, v] : textures_)
            if (k == id) return v;
        // The reference is used at once by the setters; the next new slot may move the storage
        // under it.
        return textures_.emplace_back(id, TextureSlot{}).second;
    }

    std::vector<std::pair<int, Color>> colors_;
    std::vector<std::pair<int, float>> floats_;
    std::vector<std::pair<int, TextureSlot>> textures_;
};

} // namespace Platform
