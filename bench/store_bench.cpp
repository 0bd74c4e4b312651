// The key-value store: a durable write and a cached read, as the game does them.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skyway-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct StoreFixture {
    StoreFixture() {
        sky::Log::setEcho(false);
        store = std::make_unique<sky::KeyValueStore>(folder.path() / "prefs.db");
        // A store the size of a real profile, so lookups and pages are not trivially small.
        for (int i = 0; i < 300; ++i) store->setInt("LevelCompleted" + std::to_string(i), i);
        store->setInt("TotalCoins", 1);
        store->setFloat("SoundVolume", 0.5f);
        store->setString("ModeSelected", "Ramp");
    }
    TempFolder folder;
    std::unique_ptr<sky::KeyValueStore> store;
};

// Each write is timed on its own: the mean hides a WAL checkpoint every thousand pages,
// the median is the cost a frame usually pays.
template <typename Write>
void timeWrites(benchmark::State& state, Write write) {
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        write();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

// The value changes on every write: an unchanged value would skip the disk entirely.
void BM_StoreSetIntDurable(benchmark::State& state) {
    StoreFixture f;
    int32_t value = 0;
    timeWrites(state, [&] { f.store->setInt("TotalCoins", ++value); });
}

void BM_StoreSetStringDurable(benchmark::State& state) {
    StoreFixture f;
    int32_t value = 0;
    timeWrites(state, [&] { f.store->setString("ModeSelected", "Mode" + std::to_string(++value)); });
}

void BM_StoreSetUnchanged(benchmark::State& state) {
    StoreFixture f;
    for (auto _ : state) f.store->setInt("TotalCoins", 7);
}

void BM_StoreGetInt(benchmark::State& state) {
    StoreFixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.store->getInt("TotalCoins"));
}

void BM_StoreGetFloat(benchmark::State& state) {
    StoreFixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.store->getFloat("SoundVolume"));
}

void BM_StoreGetString(benchmark::State& state) {
    StoreFixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.store->getString("ModeSelected"));
}

void BM_StoreGetMissing(benchmark::State& state) {
    StoreFixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.store->getInt("NoSuchKey", 3));
}

}  // namespace

BENCHMARK(BM_StoreSetIntDurable)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreSetStringDurable)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreSetUnchanged)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreGetInt)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreGetFloat)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreGetString)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreGetMissing)->Repetitions(5)->ReportAggregatesOnly(true);
