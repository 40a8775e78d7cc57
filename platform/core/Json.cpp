/*
 * Appends single JSON values to the end of the caller's string; commas, colons and brackets are
 * left to the caller.
 */
#include "platform/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Platform::Json {

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        // Without the cast, UTF-8 bytes would be negative where char is signed and would pass the
        // test for control characters below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating NUL, so the end comes from result.ptr.
    out.append(buffer, result.ptr);
}

void AppendNumber(std::string& out, long long value) { out += std::to_string(value); }

} // namespace Platform::Json
