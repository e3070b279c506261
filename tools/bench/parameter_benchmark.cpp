// What an applet costs: start-up on designs of 1,000 to 100,000 registers with and
// without direct register access (time per register), and a parameter access against
// an uncontended lock and unlock of the parameter lock and against the bare host call
// it contains: a cached get, a set of FG_TIMEOUT (one host call), a set of FG_WIDTH
// (four register writes) and a set of Selfcheck's FG_LED_PATTERN (checked against its
// record, one register write).
//
//   parameter_benchmark [--host=instant|regular] [Google Benchmark options]
//
// The host library is chosen before any applet loads it: "instant" (the default, from
// bin/hosts/instant) answers every typed set and get at once, so that an access shows
// the applet's own cost; "regular" is the host stand-in the tests use. After the usual
// table the program prints the ratios of this run: each access as a multiple of the
// lock pair, and the time per register of the larger designs against the smallest, each
// from the fastest of five repetitions, in processor time (other work on a shared
// machine stretches the wall-clock time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../../platform/bitrun/bitrun.h"
#include "../../platform/bitrun/hap_format.h"
#include "../loader/applet_library.h"
#include "locks.h"
#include "os.h"
#include "simboard.h"

namespace {

namespace os = orca::templates::platform::os;
using orca::loader::AppletLibrary;
using orca::loader::joinPath;

constexpr int kTimeout = 600, kWidth = 100;

// Five repetitions of every benchmark; the ratios use the fastest, the least disturbed
// by other work on the machine.
double fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
void repeated(benchmark::internal::Benchmark* b) {
  b->Repetitions(5)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
}

// The host library loaded before the applets, and its functions for the bare host calls.
struct Host {
  std::string kind;
  void* library = nullptr;
  void* (*initHandle)(const char*, void*, void*) = nullptr;
  int (*setParameter)(void*, int, const void*, unsigned, int) = nullptr;
  int (*idByName)(void*, const char*) = nullptr;
  int (*freeGrabber)(void*) = nullptr;
};
Host host;

AppletLibrary& twinport() {
  static AppletLibrary library{"Twinport"};
  return library;
}

// One applet instance on one simulated board for the access benchmarks.
struct Opened {
  explicit Opened(AppletLibrary& applet) : library(applet) {}
  AppletLibrary& library;
  SimBoard* board = simBoardCreate();
  void* instance = library->Std_entry(board, nullptr, 0);
  ~Opened() {
    library->Fg_FreeGrabber(&instance);
    simBoardDestroy(board);
  }
};

Opened& opened() {
  static Opened o(twinport());
  return o;
}

void LockPair(benchmark::State& state) {
  orca::templates::platform::CriticalSection lock;
  for (auto _ : state) {
    orca::templates::platform::CriticalSectionGuard guard(lock);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(LockPair)->Apply(repeated);

void GetCachedParameter(benchmark::State& state) {
  Opened& o = opened();
  const auto get = twinport()->Fg_getParameterWithType;
  std::uint32_t value = 0;
  for (auto _ : state) {
    get(&o.instance, kTimeout, &value, 1, 2);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(GetCachedParameter)->Apply(repeated);

// One host call: the timeout is the host's own parameter.
void SetTimeout(benchmark::State& state) {
  Opened& o = opened();
  const auto set = twinport()->Fg_setParameterWithType;
  std::uint32_t value = 1000;
  for (auto _ : state) {
    ++value;
    benchmark::DoNotOptimize(set(&o.instance, kTimeout, &value, 1, 2));
  }
}
BENCHMARK(SetTimeout)->Apply(repeated);

// Range checks, the region in bytes and four register writes.
void SetWidth(benchmark::State& state) {
  Opened& o = opened();
  const auto set = twinport()->Fg_setParameterWithType;
  std::uint32_t widths[2] = {1024, 1032};
  unsigned n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(set(&o.instance, kWidth, &widths[++n & 1], 1, 2));
  }
}
BENCHMARK(SetWidth)->Apply(repeated);

void SetTestedParameter(benchmark::State& state) {
  static AppletLibrary selfcheck("Selfcheck");
  static Opened o(selfcheck);
  const auto set = selfcheck->Fg_setParameterWithType;
  std::uint32_t value = 0;
  for (auto _ : state) {
    value = (value + 1) & 15;
    benchmark::DoNotOptimize(set(&o.instance, 400003, &value, 0, 2));
  }
}
BENCHMARK(SetTestedParameter)->Apply(repeated);

// A host handle on an applet's embedded image, without an applet instance.
struct BareHost {
  explicit BareHost(const char* applet) : library(applet) {
    std::uint64_t length = 0;
    const char* embedded = nullptr;
    library->Info(0x412, 0, 0, &length, &embedded);
    hap = hapOpenMemory(embedded, static_cast<std::size_t>(length), 1);
    handle = host.initHandle((std::string(applet) + ".hap").c_str(), board, hap);
  }
  ~BareHost() {
    host.freeGrabber(handle);
    hapClose(hap);
    simBoardDestroy(board);
  }
  SimBoard* board = simBoardCreate();
  AppletLibrary library;
  void* hap = nullptr;
  void* handle = nullptr;
};

void HostCallAlone(benchmark::State& state) {
  BareHost bare("Twinport");
  std::uint32_t value = 1000;
  for (auto _ : state) {
    ++value;
    benchmark::DoNotOptimize(host.setParameter(bare.handle, kTimeout, &value, 1, 2));
  }
}
BENCHMARK(HostCallAlone)->Apply(repeated);

void RegisterWriteAlone(benchmark::State& state) {
  BareHost bare("Selfcheck");
  const int id = host.idByName(bare.handle, "Device1_Process1_Parameters_IO_LEDPattern");
  std::uint32_t value = 0;
  for (auto _ : state) {
    value = (value + 1) & 15;
    benchmark::DoNotOptimize(host.setParameter(bare.handle, id, &value, 0, 2));
  }
}
BENCHMARK(RegisterWriteAlone)->Apply(repeated);

// Twinport's own design description, from its embedded image (header line and padding
// removed).
std::string installedDescription() {
  std::uint64_t length = 0;
  const char* image = nullptr;
  twinport()->Info(0x412, 0, 0, &length, &image);
  const std::string header(image, std::strchr(image, '\n'));  // "ORCAHAP 1 <length> <sha256>"
  const std::size_t lengthStart = header.find(' ', header.find(' ') + 1) + 1;
  return std::string(image + header.size() + 1, std::stoul(header.substr(lengthStart)));
}

// A folder holding "Twinport.hap" with `registers` registers in all: Twinport's own and
// generated ones, 32 bits wide, every fourth byte address from 0x10000 on.
std::string designFolder(int registers) {
  static std::map<int, std::string> folders;
  auto known = folders.find(registers);
  if (known != folders.end()) return known->second;
  std::string description, line;
  int own = 0;
  for (char c : installedDescription() + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.compare(0, 11, "image-size ") != 0) description += line + "\n";
    own += line.compare(0, 9, "register ") == 0;
    line.clear();
  }
  char text[96];
  for (int i = 0; i < registers - own; ++i) {
    std::snprintf(text, sizeof text, "register Bench_Generated_%d 0x%x 32 rw\n", i, 0x10000 + 4 * i);
    description += text;
  }
  const std::string folder = joinPath(os::currentDirectory(), "bench_design_" + std::to_string(registers));
  os::makeDirectory(folder.c_str());
  const std::string image = orca::sim::buildImage(description);
  std::FILE* file = std::fopen(joinPath(folder, "Twinport.hap").c_str(), "wb");
  if (!file || std::fwrite(image.data(), 1, image.size(), file) != image.size()) std::abort();
  std::fclose(file);
  return folders[registers] = folder;
}

// Std_entry on a design of range(0) registers, with direct register access when
// range(1) is 1. The board stays and learns the design before the timing starts, as
// every iteration finds it; freeing the instance is not timed.
void StartUp(benchmark::State& state) {
  const int registers = static_cast<int>(state.range(0));
  const std::string folder = designFolder(registers);
  const std::string home = os::currentDirectory();
  os::changeDirectory(folder.c_str());
  os::setEnvironment("__ORCA_FORCE_EXTERNAL_HAP", "");
  os::setEnvironment("ORCA_ENABLE_DRA", state.range(1) ? "1" : "0");
  SimBoard* board = simBoardCreate();
  const int expected = 116 + (state.range(1) ? registers : 0);
  void* warm = twinport()->Std_entry(board, nullptr, 0);
  twinport()->Fg_FreeGrabber(&warm);
  for (auto _ : state) {
    int error = 0;
    void* instance = twinport()->Std_entry(board, &error, 0);
    state.PauseTiming();
    if (!instance || twinport()->Fg_getNrOfParameter(&instance) != expected) {
      state.SkipWithError("start-up failed");
      break;
    }
    twinport()->Fg_FreeGrabber(&instance);
    state.ResumeTiming();
  }
  simBoardDestroy(board);
  os::unsetEnvironment("__ORCA_FORCE_EXTERNAL_HAP");
  os::unsetEnvironment("ORCA_ENABLE_DRA");
  os::changeDirectory(home.c_str());
  state.counters["per_register"] =
      benchmark::Counter(registers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(StartUp)
    ->ArgNames({"registers", "dra"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Apply(repeated);

// The console table, then the ratios of this run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min" || run.error_occurred) continue;
      const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      nanoseconds[name] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      auto perRegister = run.counters.find("per_register");
      if (perRegister != run.counters.end()) perRegisterNs[name] = perRegister->second.value * 1e9;
    }
  }
  void Finalize() override {
    std::printf("\nRatios of this run (host: %s)\n", host.kind.c_str());
    auto lock = nanoseconds.find("LockPair");
    if (lock != nanoseconds.end())
      for (const char* name :
           {"GetCachedParameter", "SetTimeout", "SetWidth", "SetTestedParameter", "HostCallAlone", "RegisterWriteAlone"}) {
        auto it = nanoseconds.find(name);
        if (it != nanoseconds.end())
          std::printf("  %-20s %8.1f ns = %5.2f x lock pair (%.1f ns)\n", name, it->second, it->second / lock->second,
                      lock->second);
      }
    for (const char* dra : {"0", "1"}) {
      const std::string prefix = "StartUp/registers:", suffix = std::string("/dra:") + dra;
      auto small = perRegisterNs.find(prefix + "1000" + suffix);
      if (small == perRegisterNs.end()) continue;
      for (const char* n : {"10000", "100000"}) {
        auto large = perRegisterNs.find(prefix + n + suffix);
        if (large != perRegisterNs.end())
          std::printf("  start-up per register, DRA %s: %6s registers %8.1f ns = %4.2f x 1000 registers (%.1f ns)\n",
                      *dra == '1' ? "on " : "off", n, large->second, large->second / small->second, small->second);
      }
    }
  }

 private:
  std::map<std::string, double> nanoseconds, perRegisterNs;
};

// Loads the host library before any applet does, so that the applets bind to it.
bool loadHost(const std::string& kind) {
  const std::string folder = kind == "instant" ? joinPath(joinPath(orca::loader::binaryDirectory(), "hosts"), "instant")
                                               : orca::loader::binaryDirectory();
  host.kind = kind;
  host.library = os::loadLibrary(joinPath(folder, os::hostLibraryName()).c_str());
  if (!host.library) return false;
  host.initHandle = reinterpret_cast<decltype(host.initHandle)>(os::findSymbol(host.library, "Fg_InitHandle"));
  host.setParameter = reinterpret_cast<decltype(host.setParameter)>(os::findSymbol(host.library, "Fg_setParameterWithType"));
  host.idByName = reinterpret_cast<decltype(host.idByName)>(os::findSymbol(host.library, "Fg_getParameterIdByName"));
  host.freeGrabber = reinterpret_cast<decltype(host.freeGrabber)>(os::findSymbol(host.library, "Fg_FreeGrabber"));
  return host.initHandle && host.setParameter && host.idByName && host.freeGrabber;
}

}  // namespace

int main(int argc, char** argv) {
  std::string kind = "instant";
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--host=", 7) == 0) kind = argv[i] + 7;
    else rest.push_back(argv[i]);
  }
  if (!loadHost(kind)) {
    std::fprintf(stderr, "cannot load the %s host: %s\n", kind.c_str(), os::lastLoaderError().c_str());
    return 1;
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
