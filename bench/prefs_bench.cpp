// Settings store costs: a read from memory and a committed write to a real settings.db.
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <charconv>
#include <filesystem>
#include <string>

namespace {

// A file-backed store in a fresh temp folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
        std::string pattern = (std::filesystem::temp_directory_path() / "vordane-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        store_ = Platform::PrefsStore::Open(folder_);
    }
    ~BenchStore() {
        store_.reset();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    Platform::PrefsStore& operator*() { return *store_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Platform::PrefsStore> store_;
};

void BM_PrefsGetInt(benchmark::State& state) {
    BenchStore store;
    for (int i = 0; i < 500; ++i) (*store).SetInt("Key" + std::to_string(i), i);
    (*store).SetInt("Dollars", 4500);
    for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("Dollars"));
}
BENCHMARK(BM_PrefsGetInt);

// A per-car key composed on the spot, as the appearance loader reads it.
void BM_PrefsGetFloatComposite(benchmark::State& state) {
    BenchStore store;
    for (int car = 0; car < 40; ++car) (*store).SetFloat(std::string("H").append(std::to_string(car)), car / 40.0f);
    int car = 0;
    for (auto _ : state) {
        char key[16] = {'H'};
        const auto end = std::to_chars(key + 1, key + sizeof key, car).ptr;
        benchmark::DoNotOptimize((*store).GetFloat(std::string_view(key, std::size_t(end - key))));
        car = (car + 1) % 40;
    }
}
BENCHMARK(BM_PrefsGetFloatComposite);

// Each iteration is a new value, so each is a committed write.
void BM_PrefsSetInt(benchmark::State& state) {
    BenchStore store;
    int value = 0;
    for (auto _ : state) (*store).SetInt("Dollars", ++value);
    (*store).Sync();
}
BENCHMARK(BM_PrefsSetInt)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
