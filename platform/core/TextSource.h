#pragma once
// Implemented by components that show a text (labels), so tools can read what the player sees.
#include <string_view>

namespace Platform {

class TextSource {
public:
    virtual ~TextSource() = default;
    virtual std::string_view Text() const = 0;
};

} // namespace Platform
