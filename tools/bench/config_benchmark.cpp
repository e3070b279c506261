// Cost of loading a configuration file through Fg_loadConfig against its size: a
// Twinport default save with filler lines between the header and the port sections, so
// that every key lookup would have to pass them. A load reads the file once and indexes
// its lines, so the time per byte stays about the same as files grow (20 MB shows the
// rate once the index no longer fits into the caches).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "opened_applet.h"

namespace {

using orca::bench::OpenedApplet;
using orca::bench::opened;

// A file of about `bytes` bytes that loads: the saved defaults with filler keys, one
// per line or all on one line (read in pieces of 255 characters).
std::string fileOfSize(OpenedApplet& o, std::size_t bytes, bool lineFeeds) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::string saved = (folder / "orca_bench_defaults.mcf").string();
  o.library->Fg_saveConfig(&o.instance, saved.c_str());
  std::string text;
  {
    std::ifstream in(saved, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(saved);
  std::string filler;
  for (std::size_t i = 0; text.size() + filler.size() < bytes; ++i)
    filler += "FG_FILLER_" + std::to_string(i) + "=" + std::to_string(i % 1000) + (lineFeeds ? ";\n" : ";");
  text.insert(text.find("\n[Port A]"), "\n" + filler + "\n");
  const std::string path = (folder / ("orca_bench_" + std::to_string(bytes) + ".mcf")).string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void LoadConfiguration(benchmark::State& state, bool lineFeeds) {
  OpenedApplet& o = opened();
  const auto bytes = static_cast<std::size_t>(state.range(0)) << 20;
  const std::string path = fileOfSize(o, bytes, lineFeeds);
  for (auto _ : state) {
    if (o.library->Fg_loadConfig(&o.instance, path.c_str()) != 0) state.SkipWithError("the file did not load");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(LoadConfiguration, Lines, true)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadConfiguration, OneLine, false)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
