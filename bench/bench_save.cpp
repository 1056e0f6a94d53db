// Flush and encode of a 40-entry save on the main thread, a whole threaded save to disk, and
// saves of many entries.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/save/SaveController.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

using namespace core;

namespace {

// Holds two integer widths, a bool and a float, so the encode meets several kinds of value and not
// only the single integer of SimpleIntSave.
struct Lives : ISaveObject {
  int32_t livesAmount = 5;
  int64_t date = 638000000000000000;
  bool infiniteLives = false;
  float duration = 0;
  void Write(OrderedJson& o) const override {
    o["livesAmount"] = livesAmount;
    o["date"] = date;
    o["infiniteLives"] = infiniteLives;
    o["duration"] = ShortestFloat(duration);
  }
  void Read(const nlohmann::json& j, std::vector<std::string>& faults) override {
    ReadMember(j, "livesAmount", livesAmount, faults);
  }
};

// The directory is a function static: made once per process and shared by every bench here.
// UnloadStatic goes before Init so that entries an earlier bench left in memory are dropped first.
void Setup() {
  static const std::string dir = engine::MakeTempDirectory("brewpop-bench-save");
  engine::DataDirectory::Set(dir);
  engine::Log::SetPrintLevel(engine::LogLevel::Warning);
  SaveController::UnloadStatic();
  SaveController::Init(0, true, 0);
  for (int i = 0; i < 40; ++i) {
    // Odd numbers become Lives and even ones SimpleIntSave: 3 gives "lives3" with 3 lives, 4 gives
    // "int4" holding 4000.
    if (i % 2) SaveController::GetSaveObject<Lives>("lives" + std::to_string(i))->livesAmount = i;
    else SaveController::GetSaveObject<SimpleIntSave>("int" + std::to_string(i))->SetValue(i * 1000);
  }
}

void BM_FlushAndEncode40Entries(benchmark::State& state) {
  Setup();
  size_t bytes = 0;
  for (auto _ : state) {
    // Both steps sit inside the timed loop, so the figure covers them together; file_bytes reports
    // the size of the last encode.
    SaveController::Root()->Flush(true);
    auto out = SaveController::ActiveWrapper().Encode(*SaveController::Root());
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  SaveController::UnloadStatic();
}
BENCHMARK(BM_FlushAndEncode40Entries)->Unit(benchmark::kMicrosecond);

void BM_ThreadedSaveToDisk(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    // The wait belongs to the iteration: without it the loop could time only the handing over of a
    // save, with its write still under way.
    SaveController::Save(true, true);
    SaveController::WaitForWrites();
  }
  SaveController::UnloadStatic();
}
BENCHMARK(BM_ThreadedSaveToDisk)->Unit(benchmark::kMicrosecond);

// A save of many entries: every owner asks for its object, then one flush and encode.
void BM_ManyEntriesAskedForAndEncoded(benchmark::State& state) {
  Setup();
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Starting afresh is timed too. Without it a second iteration would find its entries already
    // there, and the 40 from Setup would be encoded along with them.
    SaveController::UnloadStatic();
    SaveController::Init(0, true, 0);
    for (int i = 0; i < n; ++i) SaveController::GetSaveObject<SimpleIntSave>("entry" + std::to_string(i))->SetValue(i);
    SaveController::Root()->Flush(true);
    benchmark::DoNotOptimize(SaveController::ActiveWrapper().Encode(*SaveController::Root()));
  }
  SaveController::UnloadStatic();
}
BENCHMARK(BM_ManyEntriesAskedForAndEncoded)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
