#pragma once
// The three kinds a saved setting can have, and the in-memory table that holds them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace Platform {

// The numbers are the kind codes stored in settings.db: never renumber them.
enum class PrefKind : std::uint8_t { Int = 0, Float = 1, String = 2 };

// The alternative index equals the PrefKind number.
using PrefValue = std::variant<std::int32_t, float, std::string>;

inline PrefKind KindOf(const PrefValue& value) { return static_cast<PrefKind>(value.index()); }

// "int", "float" or "string": the names used in the JSON dump and in log lines.
constexpr std::string_view KindName(PrefKind kind) {
    switch (kind) {
    case PrefKind::Int: return "int";
    case PrefKind::Float: return "float";
    case PrefKind::String: return "string";
    }
    return "unknown";
}

namespace Detail {

// Transparent, so lookups by string_view do not build a std::string.
struct PrefKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using PrefsMap = std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>>;

} // namespace Detail
} // namespace Platform
