/*
 * Chooses the design model for a bound board. The camera factory is tried first, then the test
 * factory. Any design neither one claims falls back to a model that ignores register traffic,
 * renders nothing and gives each channel an endless train of empty frames, one per millisecond.
 */
#include "design_model.h"

#include <vector>

namespace orca::sim {
namespace {

// A design the board knows nothing about: every DMA channel receives one frame per
// millisecond, without content.
class GenericDesign : public DesignModel {
 public:
  GenericDesign(int dmaCount, Time now) : sources(static_cast<std::size_t>(dmaCount > 0 ? dmaCount : 0)) {
    // The first frame completes one period after `now`, not at `now`, so a freshly bound board has
    // produced nothing yet; a non-positive DMA count yields no channels at all.
    const Time period = kPerSecond / 1000;
    for (FrameSource& s : sources) s.restart(Train{now + period, period, Train::kEndless});
  }
  unsigned dmaCount() const override { return static_cast<unsigned>(sources.size()); }
  FrameSource& source(unsigned dma) override { return sources[dma]; }
  FrameShape shape(unsigned) override { return {}; }
  void renderLine(unsigned, std::int64_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint8_t*) override {}
  double bandwidth() override { return 0; }
  void written(int, Time) override {}
  void reading(int, Time) override {}
  void hardwareChanged(Time) override {}
  Time nextInternal(Time) override { return kNever; }
  void advance(Time, Time) override {}
  int leds(Time) override { return -1; }

 private:
  std::vector<FrameSource> sources;
};

}  // namespace

std::unique_ptr<DesignModel> makeModel(BoardAccess& board, int dmaCount, Time now) {
  if (auto camera = makeCameraDesign(board, dmaCount, now)) return camera;
  if (auto test = makeTestDesign(board, dmaCount, now)) return test;
  return std::make_unique<GenericDesign>(dmaCount, now);
}

}  // namespace orca::sim
