// Cost of a parameter access through the exports, against the bare host call it
// contains: a get of a cached value, a set of FG_TIMEOUT (one host call), and that
// host call alone.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "../../platform/bitrun/bitrun.h"
#include "../../platform/grabhost/grabhost.h"
#include "opened_applet.h"

namespace {

using orca::bench::OpenedApplet;
using orca::bench::opened;

void GetCachedParameter(benchmark::State& state) {
  OpenedApplet& o = opened();
  std::uint32_t value = 0;
  for (auto _ : state) {
    o.library->Fg_getParameterWithType(&o.instance, 600, &value, 1, 2);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(GetCachedParameter);

void SetTimeout(benchmark::State& state) {
  OpenedApplet& o = opened();
  std::uint32_t value = 1000;
  for (auto _ : state) {
    ++value;
    benchmark::DoNotOptimize(o.library->Fg_setParameterWithType(&o.instance, 600, &value, 1, 2));
  }
}
BENCHMARK(SetTimeout);

void HostCallAlone(benchmark::State& state) {
  SimBoard* board = simBoardCreate();
  orca::loader::AppletLibrary library{"Twinport"};
  std::uint64_t length = 0;
  const char* embedded = nullptr;
  library->Info(0x412, 0, 0, &length, &embedded);
  void* hap = hapOpenMemory(embedded, static_cast<std::size_t>(length), 1);
  void* host = Fg_InitHandle("Twinport.hap", board, hap);
  std::uint32_t value = 1000;
  for (auto _ : state) {
    ++value;
    benchmark::DoNotOptimize(Fg_setParameterWithType(host, 600, &value, 1, 2));
  }
  Fg_FreeGrabber(host);
  hapClose(hap);
  simBoardDestroy(board);
}
BENCHMARK(HostCallAlone);

}  // namespace

BENCHMARK_MAIN();
