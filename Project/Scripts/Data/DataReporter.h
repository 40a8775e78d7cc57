#pragma once
// Problems found in a designers' data file: each one is logged with the file's prefix
// ("CarRoster: ...") and, when the caller asked for them, collected as the same line.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace Vordane {

class DataReporter {
public:
    DataReporter(std::string_view prefix, std::vector<std::string>* problems) : prefix_(prefix), problems_(problems) {}
    void Error(const std::string& text) const { Write(Platform::LogLevel::Error, text); }
    void Warning(const std::string& text) const { Write(Platform::LogLevel::Warning, text); }

private:
    void Write(Platform::LogLevel level, const std::string& text) const {
        const std::string line = std::string(prefix_) + ": " + text;
        Platform::Log::Write(level, line);
        if (problems_) problems_->push_back(line);
    }
    std::string_view prefix_;
    std::vector<std::string>* problems_;
};

} // namespace Vordane
