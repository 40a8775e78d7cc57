#pragma once
// Minimal JSON text output for dumps and tools: escaped strings and shortest round-trip floats.
#include <string>
#include <string_view>

namespace Platform::Json {

void AppendString(std::string& out, std::string_view text);
// Shortest text that reads back as the same float; non-finite values become null.
void AppendNumber(std::string& out, float value);
void AppendNumber(std::string& out, long long value);

} // namespace Platform::Json
