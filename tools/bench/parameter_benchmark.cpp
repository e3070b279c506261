// Cost of a parameter access through the exports, against the bare host call it
// contains: a get of a cached value, a set of FG_TIMEOUT (one host call), a set of
// Selfcheck's FG_LED_PATTERN (checked against its record, one register write), and
// each host call alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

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

void SetTestedParameter(benchmark::State& state) {
  static OpenedApplet o("Selfcheck");
  std::uint32_t value = 0;
  for (auto _ : state) {
    value = (value + 1) & 15;
    benchmark::DoNotOptimize(o.library->Fg_setParameterWithType(&o.instance, 400003, &value, 0, 2));
  }
}
BENCHMARK(SetTestedParameter);

// A host handle on an applet's embedded image, without an applet instance.
struct BareHost {
  explicit BareHost(const char* applet) : library(applet) {
    std::uint64_t length = 0;
    const char* embedded = nullptr;
    library->Info(0x412, 0, 0, &length, &embedded);
    hap = hapOpenMemory(embedded, static_cast<std::size_t>(length), 1);
    host = Fg_InitHandle((std::string(applet) + ".hap").c_str(), board, hap);
  }
  ~BareHost() {
    Fg_FreeGrabber(host);
    hapClose(hap);
    simBoardDestroy(board);
  }
  SimBoard* board = simBoardCreate();
  orca::loader::AppletLibrary library;
  void* hap = nullptr;
  void* host = nullptr;
};

void HostCallAlone(benchmark::State& state) {
  BareHost bare("Twinport");
  std::uint32_t value = 1000;
  for (auto _ : state) {
    ++value;
    benchmark::DoNotOptimize(Fg_setParameterWithType(bare.host, 600, &value, 1, 2));
  }
}
BENCHMARK(HostCallAlone);

void RegisterWriteAlone(benchmark::State& state) {
  BareHost bare("Selfcheck");
  const int id = Fg_getParameterIdByName(bare.host, "Device1_Process1_Parameters_IO_LEDPattern");
  std::uint32_t value = 0;
  for (auto _ : state) {
    value = (value + 1) & 15;
    benchmark::DoNotOptimize(Fg_setParameterWithType(bare.host, id, &value, 0, 2));
  }
}
BENCHMARK(RegisterWriteAlone);

}  // namespace

BENCHMARK_MAIN();
