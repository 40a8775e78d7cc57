/*
 * Writes 16-bit PCM WAV files piece by piece and reads them back as float clips. Create puts down
 * a header with zero sizes to reserve its 44 bytes, Write appends samples after it and counts
 * them, and Close goes back to fill in the real sizes. A failure clears ok_ for good, so later
 * writes are refused and Close reports it. ReadWav loads the whole file and walks its chunks.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

namespace Platform {
namespace {

// Bytes are stored low first whatever the host's order, as WAV requires; bits above the low 16 are
// dropped.
void Put16(unsigned char* at, uint32_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}
void Put32(unsigned char* at, uint32_t v) {
    Put16(at, v);
    Put16(at + 2, v >> 16);
}
uint32_t Get16(const unsigned char* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8; }
uint32_t Get32(const unsigned char* at) { return Get16(at) | Get16(at + 2) << 16; }

} // namespace

std::unique_ptr<WavWriter> WavWriter::Create(const std::filesystem::path& path, int channels, int rate) {
    if (channels < 1 || channels > 2 || rate <= 0) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return nullptr;
    std::unique_ptr<WavWriter> writer(new WavWriter(file, channels, rate));
    // On failure the writer's destructor closes the file.
    if (!writer->WriteHeader()) return nullptr;
    return writer;
}

WavWriter::~WavWriter() { Close(); }

bool WavWriter::WriteHeader() {
    unsigned char h[44];
    // Capped so that 36 + data still fits the 32-bit RIFF size instead of wrapping round.
    const uint32_t data = uint32_t(std::min<int64_t>(samples_ * 2, 0xFFFFFFFFll - 36));
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1); // PCM
    Put16(h + 22, uint32_t(channels_));
    Put32(h + 24, uint32_t(rate_));
    Put32(h + 28, uint32_t(rate_ * channels_ * 2));
    Put16(h + 32, uint32_t(channels_ * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, data);
    // Ends at the end of the file, so the next Write appends instead of overwriting samples.
    ok_ = ok_ && std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, file_) == sizeof h &&
          std::fseek(file_, 0, SEEK_END) == 0;
    return ok_;
}

bool WavWriter::Write(const float* samples, size_t count) {
    if (!file_ || !ok_) return false;
    unsigned char buffer[2048];
    size_t done = 0;
    while (done < count) {
        const size_t n = std::min(count - done, sizeof buffer / 2);
        for (size_t i = 0; i < n; ++i) {
            const float x = std::isfinite(samples[done + i]) ? std::clamp(samples[done + i], -1.0f, 1.0f) : 0.0f;
            // Full scale maps to 32767 on both sides: -1.0 gives -32767, whose low 16 bits are
            // stored as 01 80.
            Put16(buffer + 2 * i, uint32_t(int32_t(std::lround(x * 32767.0f))));
        }
        if (std::fwrite(buffer, 2, n, file_) != n) return ok_ = false;
        done += n;
    }
    samples_ += int64_t(count);
    return true;
}

bool WavWriter::Close() {
    if (!file_) return ok_;
    WriteHeader();
    // fclose comes first in the expression, so the file is closed even after an earlier failure.
    ok_ = std::fclose(file_) == 0 && ok_;
    file_ = nullptr;
    return ok_;
}

std::optional<AudioClip> ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    int channels = 0, rate = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Get32(&bytes[at + 4]);
        // A size larger than what is left is cut to the bytes present, so a truncated file still
        // yields its samples.
        const size_t body = at + 8, available = std::min<size_t>(size, bytes.size() - body);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && available >= 16) {
            if (Get16(&bytes[body]) != 1) return std::nullopt; // not PCM
            channels = int(Get16(&bytes[body + 2]));
            rate = int(Get32(&bytes[body + 4]));
            bits = int(Get16(&bytes[body + 14]));
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // Also rejects a data chunk that comes before the format, since bits is still 0.
            if (bits != 16 || (channels != 1 && channels != 2)) return std::nullopt;
            // Rounded down to whole frames: 10 bytes of stereo give 4 samples, and the last 2
            // bytes are ignored.
            std::vector<float> samples(available / 2 / size_t(channels) * size_t(channels));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = float(int16_t(Get16(&bytes[body + 2 * i]))) / 32768.0f;
            return AudioClip(path.stem().string(), channels, rate, std::move(samples));
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace Platform
