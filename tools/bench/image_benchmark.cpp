// Cost of opening a hardware applet image, which every start-up does: the applet's
// padded image against the same design unpadded. The ratio is the padding's share.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../../platform/bitrun/bitrun.h"
#include "../../platform/bitrun/hap_format.h"
#include "../loader/applet_library.h"

namespace {

const std::string& padded() {
  static const std::string image = [] {
    std::ifstream in(orca::loader::joinPath(orca::loader::binaryDirectory(), "Twinport.hap"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return image;
}

// The payload of the padded image, wrapped again without padding.
const std::string& unpadded() {
  static const std::string image = [] {
    const std::string& p = padded();
    const std::size_t header = p.find('\n') + 1;
    const std::size_t length = std::stoul(p.substr(10, p.find(' ', 10) - 10));
    return orca::sim::buildImage(p.substr(header, length));
  }();
  return image;
}

void Open(benchmark::State& state, const std::string& (*image)()) {
  const std::string& bytes = image();
  for (auto _ : state) {
    void* hap = hapOpenMemory(bytes.data(), bytes.size(), 1);
    if (!hap) state.SkipWithError("image refused");
    hapClose(hap);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK_CAPTURE(Open, PaddedImage, padded);
BENCHMARK_CAPTURE(Open, UnpaddedImage, unpadded);

}  // namespace

BENCHMARK_MAIN();
