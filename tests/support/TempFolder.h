#pragma once
// A folder of its own under /tmp for a test's files, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace TestSupport {

struct TempFolder {
    std::filesystem::path dir;
    // `prefix`: the start of the folder's name, to tell whose leftovers are whose after a crash.
    explicit TempFolder(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        dir = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path Path(const std::string& name) const { return dir / name; }
};

} // namespace TestSupport
