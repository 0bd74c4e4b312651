// Save and load of the cross-promotion cache file with a 500-game catalogue: the graph
// built from the records, written through the atomic file helper (with its fsync), read
// back and turned into records again; the last two go through the game's file class.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "engine/serial/nrbf/AtomicFile.h"
#include "engine/serial/nrbf/NrbfFile.h"
#include "engine/serial/nrbf/NrbfReader.h"
#include "engine/serial/nrbf/NrbfWriter.h"
#include "engine/core/Paths.h"
#include "game/crosspromo/JOV_Lib/JOV_Ads.h"
#include "tests/interop/JovGameRecords.h"

using namespace stunts;

namespace {

namespace fs = std::filesystem;

constexpr size_t kGames = 500;

const jovtest::JovData& catalogue() {
    static const jovtest::JovData data = jovtest::sampleCatalogue(kGames);
    return data;
}

struct BenchFolder {
    fs::path path = fs::temp_directory_path() / ("skyway_bench_nrbf_" + std::to_string(::getpid()));
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder() { fs::remove_all(path); }
};

void BM_NrbfWriteBytes(benchmark::State& state) {
    const sky::NrbfGraph graph = jovtest::toGraph(catalogue());
    size_t size = 0;
    for (auto _ : state) {
        sky::NrbfWriteResult w = sky::NrbfWriter::write(graph);
        size = w.bytes.size();
        benchmark::DoNotOptimize(w.bytes.data());
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_NrbfWriteBytes)->Unit(benchmark::kMicrosecond);

void BM_NrbfReadBytes(benchmark::State& state) {
    const std::vector<uint8_t> bytes = sky::NrbfWriter::write(jovtest::toGraph(catalogue())).bytes;
    for (auto _ : state) {
        sky::NrbfReadResult r = sky::NrbfReader::read(bytes);
        if (!r) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.graph->nodeCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NrbfReadBytes)->Unit(benchmark::kMicrosecond);

// What the game does after the download chain: records → graph → file.
void BM_NrbfSaveCache(benchmark::State& state) {
    BenchFolder folder;
    const fs::path file = folder.path / "JOV_SettingsFile.jov";
    for (auto _ : state) {
        std::string error = sky::NrbfFile::save(file, jovtest::toGraph(catalogue()));
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_NrbfSaveCache)->Unit(benchmark::kMicrosecond);

// And reading it back: file → graph → records.
void BM_NrbfLoadCache(benchmark::State& state) {
    BenchFolder folder;
    const fs::path file = folder.path / "JOV_SettingsFile.jov";
    sky::NrbfFile::save(file, jovtest::toGraph(catalogue()));
    for (auto _ : state) {
        sky::NrbfReadResult r = sky::NrbfFile::load(file);
        std::string error = r.error;
        std::optional<jovtest::JovData> d;
        if (r) d = jovtest::fromGraph(*r.graph, error);
        if (!d) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(d->games.size());
    }
}
BENCHMARK(BM_NrbfLoadCache)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same through the game's own file class: records → cache file in the data folder
// and back (what the module does at the end of every download chain).
void BM_JovAdsSaveCache(benchmark::State& state) {
    BenchFolder folder;
    sky::Paths::setDataDir(folder.path);
    const JOV_Lib::JOV_Data records = jovtest::gameRecords(catalogue());
    for (auto _ : state) {
        std::string error = JOV_Lib::JOV_Ads::SaveJOV_DataFile(records);
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(JOV_Lib::JOV_Ads::filePath()));
}
BENCHMARK(BM_JovAdsSaveCache)->Unit(benchmark::kMicrosecond);

// What the main thread itself spends on a save now that the write and its fsync run on a
// worker: copying the records and handing them over (the wait is not timed).
void BM_JovAdsSaveHandOff(benchmark::State& state) {
    BenchFolder folder;
    sky::Paths::setDataDir(folder.path);
    const JOV_Lib::JOV_Data records = jovtest::gameRecords(catalogue());
    for (auto _ : state) {
        std::future<std::string> saving = std::async(std::launch::async, [data = records, path = JOV_Lib::JOV_Ads::filePath()] {
            return JOV_Lib::JOV_Ads::SaveJOV_DataFile(data, path);
        });
        state.PauseTiming();
        if (std::string error = saving.get(); !error.empty()) state.SkipWithError(error.c_str());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_JovAdsSaveHandOff)->Unit(benchmark::kMicrosecond);

void BM_JovAdsLoadCache(benchmark::State& state) {
    BenchFolder folder;
    sky::Paths::setDataDir(folder.path);
    JOV_Lib::JOV_Ads::SaveJOV_DataFile(jovtest::gameRecords(catalogue()));
    for (auto _ : state) {
        std::optional<JOV_Lib::JOV_Data> d = JOV_Lib::JOV_Ads::GetData();
        if (!d) state.SkipWithError("the cache file did not read back");
        benchmark::DoNotOptimize(d->appsList.gameList.size());
    }
}
BENCHMARK(BM_JovAdsLoadCache)->Unit(benchmark::kMicrosecond);

}  // namespace
