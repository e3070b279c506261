// The board test design (Selfcheck): one DMA channel fed by the DMA performance
// generator, the difference or error data of a RAM module under test, or a camera port
// (none connected); the RAM test on four modules; GPO looped back to GPI; user LEDs;
// a test event. README.md describes the model.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "design_model.h"
#include "model_support.h"

namespace orca::sim {
namespace {

constexpr std::uint32_t kSaturated = 0xffffffffu;
constexpr Time kLedCounterStep = 125 * kPerSecond / 1000;  // the LED counter counts eighths of seconds
constexpr std::uint8_t kDifference = 0x80;                 // a wrong pixel's bit in the difference data
constexpr std::uint8_t kWrong = 0xff;                      // a wrong pixel in the error data

// One RAM module under test: it writes and checks one image after another while its
// data path is enabled; each image carries the module's errors per image.
struct Module {
  bool on = false;
  Train images;             // image completions; numbers are image indexes
  std::uint64_t checked = 0;  // images checked up to `settled`
  std::uint64_t errors = 0;
  Time settled = 0;
  std::uint32_t errorsPerImage = 0;
};

struct SourceConfig {
  enum Kind { None, Generator, Ram } kind = None;
  Time period = 0;
  Time phase = 0;  // the RAM module's first image
  int module = 0;
  bool difference = false;
  bool operator==(const SourceConfig& o) const {
    return kind == o.kind && period == o.period && phase == o.phase && module == o.module &&
           difference == o.difference;
  }
};

class TestDesign : public DesignModel {
 public:
  TestDesign(BoardAccess& board, int dmaCount, Time now) : board(board), watched(board) {
    const std::string p0 = "Device1_Process0_Parameters_", ram = p0 + "RAM_Test_", io = "Device1_Process1_Parameters_IO_";
    select = watched("Device1_Process0_Implementation_TranslateOutputSelect_Value");
    width = watched(p0 + "Width");
    height = watched(p0 + "Height");
    mode = watched(p0 + "DMAPerformanceMode");
    rate = watched(p0 + "DMAPerformanceFramerate");
    fps = watched(p0 + "FPS", false);
    errorOccurred = watched(ram + "ErrorOccurred", false);
    for (int n = 0; n < 4; ++n) {
      const std::string m = std::to_string(n);
      enable[n] = watched(ram + "EnableRAM" + m);
      inject[n] = watched(ram + "InjectErrorRAM" + m);
      errorCount[n] = watched(ram + "ErrorCountRAM" + m, false);
      imageCount[n] = watched(ram + "ImageCountRAM" + m, false);
      ledSource[n] = watched("Device1_Process1_LED_" + m + "_Source_Select", false);
    }
    gpi = watched(io + "GPI", false);
    frontGpi = watched(io + "FrontGPI", false);
    gpo = watched(io + "GPO", false);
    frontGpo = watched(io + "FrontGPO", false);
    ledPattern = watched(io + "LEDPattern", false);
    testEvent = watched("Device1_Process1_Parameters_Events_GenerateCallbackEvent", false);
    linkSpeed = watched("Device1_Process0_BoardStatus_PcieCurrentLinkSpeed");
    watched.seal();
    testEventBit = board.eventBit("Device0_Process1_Event_Event_Event0");
    pin0 = board.eventBit("Device1_Process1_IO_GPIEvents_Pin0");
    notPin0 = board.eventBit("Device1_Process1_IO_GPIEvents_NotPin0");
    frames.fillLevelRegister = watched(p0 + "FillLevel", false);
    frames.overflowRegister = watched("Device1_Process0_Implementation_Camera_Overflow_OverflowOccurred", false);
    frames.overflowEvent = board.eventBit("Device1_Process0_Camera_Overflow_Overflow");
    spare.resize(dmaCount > 1 ? static_cast<std::size_t>(dmaCount) - 1 : 0);
    reconfigure(now);
    gpiLevel = loopback();
    board.store(gpi, gpiLevel);
    board.store(frontGpi, frontLoopback());
  }

  unsigned dmaCount() const override { return static_cast<unsigned>(1 + spare.size()); }
  FrameSource& source(unsigned dma) override { return dma == 0 ? frames : spare[dma - 1]; }

  FrameShape shape(unsigned dma) override {
    if (dma != 0) return {};
    FrameShape s;
    s.bytesPerLine = value32(board, width);
    s.lines = value32(board, height);
    return s;
  }

  // DMA performance images: (x + y + frame number) modulo 256. RAM data: 0, and at the
  // image's wrong pixels the flipped bit (difference data) or 255 (error data).
  void renderLine(unsigned, std::int64_t frame, std::uint32_t y, std::uint32_t x, std::uint32_t n,
                  std::uint8_t* out) override {
    if (config.kind == SourceConfig::Generator) {
      for (std::uint32_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(std::uint64_t{x} + i + y + frame);
      return;
    }
    std::fill(out, out + n, std::uint8_t{0});
    if (config.kind != SourceConfig::Ram) return;
    const std::uint64_t w = value32(board, width), pixels = w * value32(board, height);
    const std::uint64_t wrong = std::min<std::uint64_t>(modules[config.module].errorsPerImage, pixels);
    for (std::uint64_t j = 0; j < wrong; ++j) {
      std::uint64_t at = wrongPixel(frame, j, pixels);
      if (at / w == y && at % w >= x && at % w < std::uint64_t{x} + n)
        out[at % w - x] = config.difference ? kDifference : kWrong;
    }
  }

  double bandwidth() override { return linkBandwidth(board, linkSpeed); }

  void written(int address, Time now) override {
    if (address == testEvent && value32(board, address) == 2) board.raise(testEventBit, 1);
    if (address == gpo || address == frontGpo) updateLoopback();
    if (watched.contains(address)) reconfigure(now);
  }

  void reading(int address, Time now) override {
    if (address == fps) board.store(fps, perSecond(config.kind == SourceConfig::None ? 0 : config.period));
    bool counters = address == errorOccurred;
    for (int n = 0; n < 4; ++n) counters = counters || address == errorCount[n] || address == imageCount[n];
    if (!counters) return;
    settle(now);
    bool any = false;
    for (int n = 0; n < 4; ++n) {
      board.store(errorCount[n], std::min<std::uint64_t>(modules[n].errors, kSaturated));
      board.store(imageCount[n], std::min<std::uint64_t>(modules[n].checked, kSaturated));
      any = any || modules[n].errors > 0;
    }
    board.store(errorOccurred, any ? 1 : 0);
  }

  void hardwareChanged(Time now) override {
    reconfigure(now);
    updateLoopback();
  }

  Time nextInternal(Time) override { return kNever; }
  void advance(Time, Time) override {}

  // Manual LEDs show the pattern; counting LEDs the bits of a counter of eighths of seconds.
  int leds(Time now) override {
    const std::uint32_t pattern = value32(board, ledPattern);
    const std::uint32_t counter = static_cast<std::uint32_t>(now / kLedCounterStep);
    int lit = 0;
    for (int n = 0; n < 4; ++n)
      if (((value32(board, ledSource[n]) == 1 ? counter : pattern) >> n) & 1u) lit |= 1 << n;
    return lit;
  }

 private:
  // The j-th wrong pixel of an image, spread over the image.
  static std::uint64_t wrongPixel(std::int64_t image, std::uint64_t j, std::uint64_t pixels) {
    return (static_cast<std::uint64_t>(image) * 7919u + j * 104729u) % pixels;
  }

  // Images are checked at the DMA path's full rate, as the performance generator runs.
  Time imagePeriod() {
    return transferTime(std::uint64_t{value32(board, width)} * value32(board, height), bandwidth());
  }

  void settle(Time now) {
    for (Module& m : modules) {
      if (m.on) {
        std::uint64_t n = static_cast<std::uint64_t>(m.images.upTo(now) - m.images.upTo(m.settled));
        m.checked += n;
        m.errors += n * m.errorsPerImage;
      }
      m.settled = now;
    }
  }

  void reconfigure(Time now) {
    settle(now);
    const Time period = imagePeriod();
    for (int n = 0; n < 4; ++n) {
      Module& m = modules[n];
      const bool on = value32(board, enable[n]) == 1 && period > 0;
      m.errorsPerImage = board.ramErrors(n) + (value32(board, inject[n]) == 1 ? 1 : 0);
      if (on && !m.on) m.checked = m.errors = 0;  // enabling a module restarts its test
      if (on && (!m.on || m.images.period != period)) m.images = Train{now + period, period, Train::kEndless,
                                                                       static_cast<std::int64_t>(m.checked)};
      m.on = on;
    }
    SourceConfig c = sourceConfig(period);
    if (c == config) return;
    config = c;
    if (c.kind == SourceConfig::Generator) {
      frames.restart(Train{now + c.period, c.period, Train::kEndless, frames.nextNumber()});
    } else if (c.kind == SourceConfig::Ram) {
      const Train& images = modules[c.module].images;
      frames.restart(images.from(images.indexFrom(now + 1)));
    } else {
      frames.trains.clear();
    }
  }

  SourceConfig sourceConfig(Time imagePeriod) const {
    SourceConfig c;
    const std::uint32_t s = value32(board, select);
    if (s == 257) {
      const std::uint32_t m = value32(board, mode);
      const double r = board.real(rate);
      if (m == 1) c.period = imagePeriod;
      if (m == 2 && r > 0) c.period = std::max<Time>(1, std::llround(static_cast<double>(kPerSecond) / r));
      c.kind = c.period > 0 ? SourceConfig::Generator : SourceConfig::None;
    } else if ((s & ~0x130u) == 0) {  // RAM n difference (16 n) or errors (256 + 16 n)
      c.module = static_cast<int>((s >> 4) & 3u);
      c.difference = (s & 0x100u) == 0;
      const Module& m = modules[c.module];
      if (m.on) {
        c.kind = SourceConfig::Ram;
        c.period = m.images.period;
        c.phase = m.images.start;
      }
    }
    return c;
  }

  std::uint32_t loopback() const { return value32(board, gpo) & 0xffu & ~board.brokenGpi(); }
  std::uint32_t frontLoopback() const { return value32(board, frontGpo) & 0x3u & ~board.brokenFrontGpi(); }

  // GPO drives GPI, front GPO 0 and 1 drive front GPI 0 and 1; a broken line reads 0.
  // GPI 0 raises its events on each edge.
  void updateLoopback() {
    std::uint32_t level = loopback();
    if ((level ^ gpiLevel) & 1u) board.raise((level & 1u) ? pin0 : notPin0, 1);
    gpiLevel = level;
    board.store(gpi, level);
    board.store(frontGpi, frontLoopback());
  }

  BoardAccess& board;
  Watched watched;
  int select, width, height, mode, rate, fps, errorOccurred;
  int enable[4], inject[4], errorCount[4], imageCount[4], ledSource[4];
  int gpi, frontGpi, gpo, frontGpo, ledPattern, testEvent;
  int testEventBit, pin0, notPin0, linkSpeed;
  std::array<Module, 4> modules{};
  SourceConfig config;
  FrameSource frames;
  std::vector<FrameSource> spare;
  std::uint32_t gpiLevel = 0;
};

}  // namespace

std::unique_ptr<DesignModel> makeTestDesign(BoardAccess& board, int dmaCount, Time now) {
  if (board.address("Device1_Process0_Implementation_TranslateOutputSelect_Value") < 0) return nullptr;
  return std::make_unique<TestDesign>(board, dmaCount, now);
}

}  // namespace orca::sim
