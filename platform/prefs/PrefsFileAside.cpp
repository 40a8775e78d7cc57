/*
 * Checks from raw bytes and file metadata, without SQLite, whether the files at a settings path
 * can be handed to it, and renames those that cannot. The two checks only read; each answers with
 * a phrase for a log message, or nullopt for no objection. SetAside() does the moving and picks
 * one free base name for the whole group, so a database and its logs still match afterwards. No
 * state is kept between calls.
 */
#include "platform/prefs/PrefsFileAside.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>

#include <sys/stat.h>

namespace Platform::Detail {
namespace {

namespace fs = std::filesystem;

// Write-ahead log header, 32 bytes, all fields big-endian: magic, format version, page size,
// checkpoint sequence, two salts, two checksum words over the first 24 bytes.
constexpr std::uint32_t kWalMagicLittleSums = 0x377f0682;
constexpr std::uint32_t kWalMagicBigSums = 0x377f0683;
constexpr std::uint32_t kWalFormat = 3007000;

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}
std::uint32_t LittleEndian32(const unsigned char* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]);
}

// False when the file cannot be opened or is shorter than N bytes; the array may then be partly
// filled.
template <std::size_t N>
bool ReadPrefix(const fs::path& file, std::array<unsigned char, N>& bytes) {
    std::ifstream in(file, std::ios::binary);
    return in.read(reinterpret_cast<char*>(bytes.data()), N) && in.gcount() == static_cast<std::streamsize>(N);
}

std::uintmax_t SizeOr0(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

// Does not follow links, so a dangling symbolic link still counts as present.
bool Exists(const fs::path& file) {
    std::error_code error;
    return fs::symlink_status(file, error).type() != fs::file_type::not_found && !error;
}

// The resolution is one second, so two calls within it give the same text; SetAside() then adds a
// number.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

std::optional<std::string> StrayWalProblem(const fs::path& database) {
    const fs::path wal = database.string() + "-wal";
    const std::uintmax_t walSize = SizeOr0(wal);
    // An empty log is what a checkpoint leaves behind.
    if (walSize == 0) return std::nullopt;
    // SQLite would silently delete a log found beside an empty or missing database.
    if (SizeOr0(database) == 0) return "a write-ahead log without its database";

    std::array<unsigned char, 32> header{};
    if (!ReadPrefix(wal, header)) return "too short to be a write-ahead log";
    const std::uint32_t magic = BigEndian32(&header[0]);
    if (magic != kWalMagicLittleSums && magic != kWalMagicBigSums) return "not a write-ahead log";
    if (BigEndian32(&header[4]) != kWalFormat) return "an unknown write-ahead log format";

    // The magic picks the byte order in which the checksum reads its input words; the stored sums
    // are big-endian either way.
    const bool bigEndianSums = magic == kWalMagicBigSums;
    std::uint32_t s0 = 0, s1 = 0;
    // Three rounds of two words cover bytes 0 to 23. The sums feed each other and wrap modulo
    // 2^32: if the first words are 1 and 2, s0 becomes 1 and s1 becomes 3, and the next round adds
    // that 3 to s0.
    for (std::size_t i = 0; i < 24; i += 8) {
        const std::uint32_t x0 = bigEndianSums ? BigEndian32(&header[i]) : LittleEndian32(&header[i]);
        const std::uint32_t x1 = bigEndianSums ? BigEndian32(&header[i + 4]) : LittleEndian32(&header[i + 4]);
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
    // A log with a torn header holds nothing SQLite would replay, but it is kept all the same.
    if (s0 != BigEndian32(&header[24]) || s1 != BigEndian32(&header[28])) return "a write-ahead log with a bad header";

    // Database header: page size big-endian at offset 16, where 1 stands for 65536.
    std::array<unsigned char, 100> dbHeader{};
    // Sixteen bytes are compared because the literal's terminating zero is part of the signature.
    // A database that fails here says nothing against the log, so no problem is reported.
    if (!ReadPrefix(database, dbHeader) || std::memcmp(dbHeader.data(), "SQLite format 3", 16) != 0) {
        return std::nullopt;
    }
    // Bytes 0x10 0x00 give 4096. The log's own field is four bytes wide and holds 65536 directly.
    std::uint32_t dbPageSize = std::uint32_t(dbHeader[16]) << 8 | dbHeader[17];
    if (dbPageSize == 1) dbPageSize = 65536;
    const std::uint32_t walPageSize = BigEndian32(&header[8]);
    if (walPageSize != dbPageSize) {
        return "a write-ahead log of " + std::to_string(walPageSize) + "-byte pages beside a database of " +
               std::to_string(dbPageSize) + "-byte pages";
    }
    return std::nullopt;
}

std::optional<std::string> NotAFileProblem(const fs::path& path) {
    struct stat target {};
    if (stat(path.c_str(), &target) != 0) return std::nullopt;
    if (S_ISREG(target.st_mode)) return std::nullopt;
    const char* kind = S_ISDIR(target.st_mode)    ? "a directory"
                       : S_ISFIFO(target.st_mode) ? "a named pipe"
                       : S_ISCHR(target.st_mode)  ? "a character device"
                       : S_ISBLK(target.st_mode)  ? "a block device"
                       : S_ISSOCK(target.st_mode) ? "a socket"
                                                  : "not a regular file";
    // stat() above judged what the path leads to; lstat() looks at the path itself, which tells a
    // link from the thing it points to.
    struct stat link {};
    const bool viaLink = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    return viaLink ? "a symbolic link to " + std::string(kind) : std::string(kind);
}

SetAsideResult SetAside(const fs::path& database, std::string_view tag, std::span<const std::string_view> which) {
    const std::string stem = database.string() + "." + std::string(tag) + "-" + Timestamp();

    std::string base;
    // Tries stem, then stem-1 up to stem-999. The companion names must be free too: a rename would
    // replace an existing file, and a database placed beside a foreign -wal would seem to own it.
    for (int n = 0; n < 1000 && base.empty(); ++n) {
        const std::string candidate = n == 0 ? stem : stem + "-" + std::to_string(n);
        bool taken = Exists(candidate);
        for (const std::string_view suffix : kCompanionSuffixes) taken |= Exists(candidate + std::string(suffix));
        if (!taken) base = candidate;
    }
    SetAsideResult result;
    if (base.empty()) {
        result.error = "no free name beside " + stem;
        return result;
    }
    for (const std::string_view suffix : which) {
        const fs::path from = database.string() + std::string(suffix);
        // Missing files are skipped, so the call succeeds even when there is nothing to rename.
        if (!Exists(from)) continue;
        std::error_code error;
        fs::rename(from, base + std::string(suffix), error);
        if (error) {
            result.error = "cannot rename " + from.string() + ": " + error.message();
            return result;
        }
    }
    result.ok = true;
    result.name = fs::path(base).filename().string();
    return result;
}

} // namespace Platform::Detail
