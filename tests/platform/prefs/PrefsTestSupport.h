/*
 * Lets a test work in a scratch folder, look at the log afterwards and reach the store's files
 * directly. Fixtures derive from the log capture and hold a folder as a member where they need
 * one. Scope controls cleanup: the destructors close the database connection and remove the
 * folder, so a block's end decides what is on disk for the next step. Failures to make the folder
 * or run SQL throw, which GoogleTest reports as a failed test.
 */
#pragma once
// Shared by the settings store tests: temp folders, log capture, raw file access.
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace PrefsTest {

namespace fs = std::filesystem;

// A new folder under the system temp folder, removed with its contents.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and the changed
        // string is the path of the new folder.
        std::string pattern = (fs::temp_directory_path() / "vordane-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code error;
        // A test may have taken write permission from a folder, and then its contents could not be
        // deleted. The owner's rights are added back first; the top folder is not part of the
        // iteration and gets its own call below.
        for (const auto& entry : fs::recursive_directory_iterator(path_, error)) {
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(path_, error);
    }
    // A copy would remove the same folder a second time.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& Path() const { return path_; }
    fs::path File() const { return path_ / "settings.db"; }

private:
    fs::path path_;
};

// Keeps stderr quiet and records every log line.
class LogCapture : public ::testing::Test {
protected:
    struct Line {
        Platform::LogLevel level;
        std::string text;
    };

    // A fixture that overrides SetUp or TearDown has to call these too. The sink holds this, so
    // TearDown must take it out before the fixture is destroyed.
    void SetUp() override {
        Platform::Log::SetStderrEnabled(false);
        Platform::Log::SetSink([this](Platform::LogLevel level, std::string_view text) {
            lines_.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        Platform::Log::SetSink(nullptr);
        Platform::Log::SetStderrEnabled(true);
    }

    int Count(Platform::LogLevel level) const {
        int n = 0;
        for (const auto& line : lines_) n += line.level == level;
        return n;
    }
    int Errors() const { return Count(Platform::LogLevel::Error); }
    std::string Dump() const {
        std::string all;
        for (const auto& line : lines_)
            all += std::string(Platform::Log::LevelName(line.level)) + ": " + line.text + "\n";
        return all;
    }
    void ClearLog() { lines_.clear(); }

    std::vector<Line> lines_;
};

// A missing file reads as an empty string and not as an error.
inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content; an empty string leaves a file of zero bytes. The stream closes on
// return, so the next reader sees all that was written.
inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names in the folder containing `part`, sorted.
inline std::vector<std::string> NamesWith(const fs::path& folder, const std::string& part) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(part) != std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Raw access to a database file behind the store's back.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
    }
    // Closing the last connection to a database in WAL mode merges the log and deletes it. Tests
    // that want the log must read it while this object lives.
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // Copied before the free, since SQLite owns the message's memory.
            const std::string text = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(sql + ": " + text);
        }
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace PrefsTest
