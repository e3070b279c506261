// The camera designs (Twinport, Widelane): per camera path a camera simulator and an
// image buffer with its region of interest, fed by DMA channel k; per path a trigger
// channel (generator, queue for software and external requests, hold) whose pulses
// start simulator frames or lines. Nothing is connected to the camera ports, so a path
// set to its camera sends no frames. README.md describes the model.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "design_model.h"
#include "model_support.h"

namespace orca::sim {
namespace {

struct PathConfig {
  enum Source { None, FreeRun, FrameTrigger, LineTrigger } source = None;
  Time frame = 0;            // one frame, gaps included
  Time line = 0;             // one line
  std::int64_t lines = 0;    // lines per frame, gap included
  bool operator==(const PathConfig& o) const {
    return source == o.source && frame == o.frame && line == o.line && lines == o.lines;
  }
};

struct ChannelConfig {
  enum Kind { Off, Generator, Queue } kind = Off;
  bool held = false;
  Time period = kClock;        // minimum spacing of pulses, the generator's period
  std::int64_t multiply = 1;   // pulses per request
  std::size_t capacity = 1;    // requests that may wait
  bool external = false;
  int input = 0;               // 0 to 7 GPI, 8 to 11 front GPI
  std::int64_t downscale = 1;  // every downscale-th edge requests, the phase-th first
  std::int64_t phase = 1;
  bool slave = false;          // follows channel 0
  bool operator==(const ChannelConfig& o) const {
    return kind == o.kind && held == o.held && period == o.period && multiply == o.multiply &&
           capacity == o.capacity && external == o.external && input == o.input && downscale == o.downscale &&
           phase == o.phase && slave == o.slave;
  }
};

struct Path {
  // Camera simulator
  int enable, lineUnits, activeUnits, lines, activeLines, activePixels, sequence, clockMode;
  int enableX, yDivisor, offset, frameDivisor, freeRun, valveMode;
  // Buffer and region
  int from, to, yLength, yOffset;
  PathConfig config;
  FrameSource frames;
  Time freeFrom = 0;        // the frame (or line) in production ends
  std::int64_t carry = 0;   // lines of the frame in production (line trigger)
};

struct Channel {
  int clear, external, pfgEnable, clearQueue, enableQueue, minimumPeriod, software, multiply, queueFull;
  int queueEnabled, inputSelect, downscale, phase, downscaleClear, slave, maximumReached, queueValue;
  ChannelConfig config;
  std::deque<Train> pulses;   // output pulses not yet past
  std::deque<Time> waiting;   // start of each request that has not started
  Time lastPulse = -kNever;   // the last pulse scheduled
  std::int64_t edges = 0;     // input edges counted by the downscale
};

class CameraDesign : public DesignModel {
 public:
  CameraDesign(BoardAccess& board, const std::vector<int>& processes, const std::vector<int>& triggers, int dmaCount,
               Time now)
      : board(board), watched(board) {
    for (std::size_t k = 0; k < processes.size(); ++k) addPath(processes[k], triggers[k], static_cast<int>(k));
    queueStatus = watched("Device1_Process" + std::to_string(triggers.empty() ? 0 : triggers[0]) +
                              "_Trigger_Monitoring_ReadQueueStatus_Status",
                          false);
    linkSpeed = watched("Device1_Process0_BoardStatus_PcieCurrentLinkSpeed");
    watched.seal();
    spare.resize(static_cast<std::size_t>(dmaCount) > paths.size() ? static_cast<std::size_t>(dmaCount) - paths.size()
                                                                     : 0);
    reconfigure(now);
  }

  unsigned dmaCount() const override { return static_cast<unsigned>(paths.size() + spare.size()); }
  FrameSource& source(unsigned dma) override {
    return dma < paths.size() ? paths[dma].frames : spare[dma - paths.size()];
  }

  FrameShape shape(unsigned dma) override {
    if (dma >= paths.size()) return {};
    const Path& p = paths[dma];
    std::uint32_t from = value32(board, p.from), to = value32(board, p.to);
    FrameShape s;
    s.bytesPerLine = to >= from ? to - from + 1 : 0;
    s.lines = value32(board, p.yLength);
    s.firstByte = from;
    s.firstLine = value32(board, p.yOffset);
    return s;
  }

  // The simulator's pattern: the x term (horizontal and diagonal), the line number
  // modulo the Y divisor (256: on, 1: off), the frame number modulo the frame divisor
  // (roll on 256, off 1) and the offset, summed modulo 256. Outside the simulated image
  // the buffer holds 0.
  void renderLine(unsigned dma, std::int64_t frame, std::uint32_t y, std::uint32_t x, std::uint32_t n,
                  std::uint8_t* out) override {
    const Path& p = paths[dma];
    const std::uint64_t width = std::uint64_t{value32(board, p.activeUnits)} * 32;
    const std::uint32_t height = value32(board, p.activeLines);
    const std::uint32_t yDivisor = std::max<std::uint32_t>(1, value32(board, p.yDivisor));
    const std::uint32_t frameDivisor = std::max<std::uint32_t>(1, value32(board, p.frameDivisor));
    const bool xTerm = value32(board, p.enableX) != 0;
    const std::uint32_t base = y % yDivisor + static_cast<std::uint32_t>(static_cast<std::uint64_t>(frame) % frameDivisor) +
                               value32(board, p.offset);
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint64_t px = std::uint64_t{x} + i;
      out[i] = px < width && y < height ? static_cast<std::uint8_t>(base + (xTerm ? px : 0)) : 0;
    }
  }

  double bandwidth() override { return linkBandwidth(board, linkSpeed); }

  void written(int address, Time now) override {
    for (std::size_t k = 0; k < channels.size(); ++k) {
      Channel& c = channels[k];
      if (address == c.software && value32(board, address) == 2) return request(k, now);
      if (address == c.downscaleClear && value32(board, address) == 2) {
        c.edges = 0;
        return;
      }
    }
    if (watched.contains(address)) reconfigure(now);
  }

  void reading(int address, Time now) override {
    for (std::size_t k = 0; k < channels.size(); ++k) {
      Channel& c = channels[k];
      trimWaiting(c, now);
      if (address == c.maximumReached) {
        bool ready = c.config.kind != ChannelConfig::Generator && now >= c.lastPulse + c.config.period;
        board.store(address, ready ? 1 : 0);
      }
      if (address == c.queueValue) board.store(address, c.waiting.size());
    }
    if (address == queueStatus && queueStatus >= 0) {
      std::uint64_t bits = 0;
      for (std::size_t k = 0; k < channels.size() && k < 2; ++k)
        if (channels[k].waiting.size() >= channels[k].config.capacity) bits |= std::uint64_t{1} << (k == 0 ? 1 : 4);
      board.store(address, bits);
    }
  }

  void hardwareChanged(Time) override {}  // inputs are read as time passes

  Time nextInternal(Time now) override {
    Time t = kNever;
    for (const Channel& c : channels)
      if (listens(c)) {
        const Train& in = board.input(c.config.input);
        std::int64_t i = in.indexFrom(now + 1);
        if (in.endless() || i < in.count) t = std::min(t, in.at(i));
      }
    return t;
  }

  void advance(Time now, Time to) override {
    for (std::size_t k = 0; k < channels.size(); ++k) {
      Channel& c = channels[k];
      if (listens(c)) {
        const Train& in = board.input(c.config.input);
        for (std::int64_t i = in.indexFrom(now + 1), end = in.upTo(to); i < end; ++i) {
          ++c.edges;
          if ((c.edges - c.config.phase) % c.config.downscale == 0) request(k, in.at(i));
        }
      }
      while (!c.pulses.empty()) {
        Train& front = c.pulses.front();
        std::int64_t n = front.upTo(to);
        if (n == 0) break;
        if (front.endless() || n < front.count) {
          front = front.from(n);
          break;
        }
        c.pulses.pop_front();
      }
    }
  }

  int leds(Time) override { return -1; }

 private:
  void addPath(int process, int trigger, int k) {
    const std::string s = "Device1_Process" + std::to_string(process) + "_CameraSimulator_";
    const std::string b = "Device1_Process" + std::to_string(process) + "_Buffer_0_";
    Path p{};
    p.enable = watched(s + "Enable_SelectSource");
    p.lineUnits = watched(s + "Size_ImageWidth");
    p.activeUnits = watched(s + "LineGap_Number", false);
    p.lines = watched(s + "Size_ImageHeight");
    p.activeLines = watched(s + "FrameGap_Number", false);
    p.activePixels = watched(s + "PixelFrequency_ActivePixel_Number");
    p.sequence = watched(s + "PixelFrequency_SequenceLength_ImageWidth");
    p.clockMode = watched(s + "ControlPixelClock_Mode");
    p.enableX = watched(s + "EnableX_Enable_Value", false);
    p.yDivisor = watched(s + "Y_Divisor", false);
    p.offset = watched(s + "Offset_Value", false);
    p.frameDivisor = watched(s + "Frame_Divisor", false);
    p.freeRun = watched(s + "TriggerValve_FreeRun_Select");
    p.valveMode = watched(s + "TriggerValve_TriggerValve_Mode");
    p.from = watched(b + "XROI_ROIRange_from", false);
    p.to = watched(b + "XROI_ROIRange_to", false);
    p.yLength = watched(b + "DRAM_A_0_YLength", false);
    p.yOffset = watched(b + "DRAM_A_0_YOffset", false);
    const std::string process_ = "Device1_Process" + std::to_string(process) + "_";
    const std::string trigger_ = "Device1_Process" + std::to_string(trigger) + "_Trigger_";
    const std::string cam = "Cam" + std::to_string(k);
    p.frames.fillLevelRegister = watched(b + "DRAM_A_0_FillLevel", false);
    p.frames.overflowRegister = watched(process_ + "Overflow_OverflowOccurred", false);
    p.frames.overflowEvent = board.eventBit(process_ + "Overflow_Overflow");
    p.frames.frameStartEvent = board.eventBit(trigger_ + "Monitoring_FVALEvents_" + cam + "_FrameStart");
    p.frames.frameEndEvent = board.eventBit(trigger_ + "Monitoring_FVALEvents_" + cam + "_FrameEnd");
    paths.push_back(std::move(p));

    const std::string t = trigger_ + "Trigger" + cam + "_";
    Channel c{};
    c.clear = watched(t + "PulseFormGenerators_Clear_Mode");
    c.external = watched(t + "TriggerMode_SelectExternal_Select");
    c.pfgEnable = watched(t + "PulseFormGenerators_Enable_Select");
    c.clearQueue = watched(t + "Generators_ClearQueuePulse_Mode");
    c.enableQueue = watched(t + "Generators_EnableQueue_Select");
    c.minimumPeriod = watched(t + "Generators_Generator_MinimumPeriod_Number");
    c.software = watched(t + "TriggerMode_SoftwareTrigger_Mode", false);
    c.multiply = watched(t + "Generators_Sequence_Downscale");
    c.queueFull = watched(t + "Generators_Queue_QueueFullValue_Number");
    c.queueEnabled = watched(t + "Generators_Queue_QueueEnabled_Select");
    c.inputSelect = watched(t + "InputSelect_Select_Value");
    c.downscale = watched(t + "Downscale_Downscale_Downscale");
    c.phase = watched(t + "Downscale_Downscale_SelectedPulse");
    c.downscaleClear = watched(t + "Downscale_Clear_Mode", false);
    c.slave = watched(t + "Synchronize_SlaveMode_Select");
    c.maximumReached = watched(t + "Generators_Generator_MaximumReached_Status", false);
    c.queueValue = watched(t + "Generators_QueueValue_Status", false);
    channels.push_back(std::move(c));
  }

  // The simulator's timing from its registers: in pixel frequency mode (clock mode 0)
  // a line of Size_ImageWidth units of 32 pixels takes SequenceLength / ActivePixel
  // clocks per unit; otherwise a line takes SequenceLength clocks.
  PathConfig pathConfig(const Path& p) const {
    PathConfig c;
    if (value32(board, p.enable) != 1) return c;
    const double units = value32(board, p.lineUnits), sequence = value32(board, p.sequence);
    const double active = value32(board, p.activePixels);
    c.lines = value32(board, p.lines);
    if (units == 0 || sequence == 0 || c.lines == 0) return c;
    double line = static_cast<double>(kClock) * sequence;
    if (value32(board, p.clockMode) == 0) {
      if (active == 0) return c;
      line *= units / active;
    }
    double frame = line * static_cast<double>(c.lines);
    if (frame >= 1e18) return c;  // beyond any simulated time
    c.line = std::max<Time>(1, std::llround(line));
    c.frame = std::max<Time>(1, std::llround(frame));
    if (value32(board, p.freeRun) == 1) c.source = PathConfig::FreeRun;
    else if (value32(board, p.valveMode) == 2) c.source = PathConfig::FrameTrigger;
    else if (value32(board, p.valveMode) == 1) c.source = PathConfig::LineTrigger;
    return c;
  }

  ChannelConfig channelConfig(const Channel& ch) const {
    ChannelConfig c;
    c.held = value32(board, ch.clear) == 1;
    if (value32(board, ch.pfgEnable) == 1 && value32(board, ch.clearQueue) != 1)
      c.kind = value32(board, ch.enableQueue) == 0 ? ChannelConfig::Generator : ChannelConfig::Queue;
    c.period = (static_cast<Time>(value32(board, ch.minimumPeriod)) + 9) * kClock;
    c.multiply = std::max<std::int64_t>(1, value32(board, ch.multiply));
    c.capacity = value32(board, ch.queueEnabled) == 1 ? std::max<std::size_t>(1, value32(board, ch.queueFull)) : 1;
    c.external = value32(board, ch.external) == 1;
    c.input = static_cast<int>(value32(board, ch.inputSelect) % 12);
    c.downscale = std::max<std::int64_t>(1, value32(board, ch.downscale));
    c.phase = value32(board, ch.phase);
    c.slave = ch.slave >= 0 && value32(board, ch.slave) == 1;
    return c;
  }

  bool listens(const Channel& c) const {
    return c.config.kind == ChannelConfig::Queue && c.config.external && !c.config.held;
  }
  // The channel whose pulses reach path k.
  std::size_t feed(std::size_t k) const { return k == 1 && channels[1].config.slave ? 0 : k; }

  void reconfigure(Time now) {
    for (std::size_t k = 0; k < channels.size(); ++k) {
      ChannelConfig c = channelConfig(channels[k]);
      if (c == channels[k].config) continue;
      channels[k].config = c;
      restartChannel(k, now);
    }
    for (std::size_t k = 0; k < paths.size(); ++k) {
      PathConfig c = pathConfig(paths[k]);
      if (c == paths[k].config) continue;
      paths[k].config = c;
      restartPath(k, now);
    }
  }

  // A changed channel drops what it had scheduled; a running generator starts anew.
  void restartChannel(std::size_t k, Time now) {
    Channel& c = channels[k];
    c.pulses.clear();
    c.waiting.clear();
    if (c.config.kind == ChannelConfig::Generator && !c.config.held) {
      c.pulses.push_back(Train{now, c.config.period, Train::kEndless});
      c.lastPulse = now;
    }
    for (std::size_t p = 0; p < paths.size(); ++p)
      if (p == k || feed(p) == k) resync(p, now);
  }

  // The frames of path p after a change of its channel: the frame in production goes
  // on; later frames follow the channel's pulses as they are now.
  void resync(std::size_t p, Time now) {
    Path& path = paths[p];
    if (path.config.source == PathConfig::LineTrigger) return restartPath(p, now);
    if (path.config.source != PathConfig::FrameTrigger) return;
    std::deque<Train>& trains = path.frames.trains;
    Time end = now + path.config.frame;
    while (!trains.empty() && trains.back().start > end) trains.pop_back();
    if (!trains.empty()) trains.back() = trains.back().take(trains.back().upTo(end));
    path.freeFrom = trains.empty() ? now : trains.back().last();
    feedPulses(p, now);
  }

  // A changed simulator drops the frame in production and starts from its new setting.
  void restartPath(std::size_t p, Time now) {
    Path& path = paths[p];
    path.frames.trains.clear();
    path.freeFrom = now;
    path.carry = 0;
    if (path.config.source == PathConfig::FreeRun)
      path.frames.restart(
          Train{now + path.config.frame, path.config.frame, Train::kEndless, path.frames.nextNumber()});
    feedPulses(p, now);
  }

  void feedPulses(std::size_t p, Time now) {
    for (const Train& t : channels[feed(p)].pulses) addPulses(p, t.from(t.indexFrom(now)));
  }

  // Pulses reaching path p: a frame trigger starts a frame with each pulse that finds
  // the simulator idle; a line trigger a line, and every `lines` lines end a frame.
  void addPulses(std::size_t p, const Train& pulses) {
    Path& path = paths[p];
    const PathConfig& c = path.config;
    if (c.source != PathConfig::FrameTrigger && c.source != PathConfig::LineTrigger) return;
    const bool frames = c.source == PathConfig::FrameTrigger;
    const Time busy = frames ? c.frame : c.line;
    Train taken = accepted(pulses, path.freeFrom, busy);
    if (taken.empty()) return;
    path.freeFrom = taken.endless() ? kNever : taken.last() + busy;
    Train out;
    if (frames) {
      out = taken.shifted(busy);
    } else {
      std::int64_t closing = c.lines - 1 - path.carry;
      if (!taken.endless() && taken.count <= closing) {
        path.carry += taken.count;
        return;
      }
      out = taken.every(closing, c.lines).shifted(busy);
      if (!taken.endless()) path.carry = (path.carry + taken.count) % c.lines;
    }
    out.first = path.frames.nextNumber();
    out.step = 1;
    path.frames.trains.push_back(out);
  }

  void trimWaiting(Channel& c, Time now) {
    while (!c.waiting.empty() && c.waiting.front() <= now) c.waiting.pop_front();
  }

  // A software or external request at `at`: `multiply` pulses spaced by the minimum
  // period, after those scheduled; lost when `capacity` requests already wait.
  void request(std::size_t k, Time at) {
    Channel& c = channels[k];
    if (c.config.kind != ChannelConfig::Queue || c.config.held) return;
    trimWaiting(c, at);
    if (c.waiting.size() >= c.config.capacity) return;
    Time start = std::max(at, c.lastPulse + c.config.period);
    Train pulses{start, c.config.period, c.config.multiply};
    c.lastPulse = pulses.last();
    if (start > at) c.waiting.push_back(start);
    c.pulses.push_back(pulses);
    for (std::size_t p = 0; p < paths.size(); ++p)
      if (feed(p) == k) addPulses(p, pulses);
  }

  BoardAccess& board;
  Watched watched;
  std::vector<Path> paths;
  std::vector<Channel> channels;
  std::vector<FrameSource> spare;  // DMA channels without a camera path
  int queueStatus = -1;
  int linkSpeed = -1;
};

}  // namespace

std::unique_ptr<DesignModel> makeCameraDesign(BoardAccess& board, int dmaCount, Time now) {
  std::vector<int> processes, triggers;
  for (int process = 0; process < 8; ++process) {
    if (board.address("Device1_Process" + std::to_string(process) + "_CameraSimulator_Enable_SelectSource") < 0)
      continue;
    const std::string cam = "_Trigger_TriggerCam" + std::to_string(processes.size()) + "_PulseFormGenerators_Clear_Mode";
    int trigger = -1;
    for (int q = 0; q < 8 && trigger < 0; ++q)
      if (board.address("Device1_Process" + std::to_string(q) + cam) >= 0) trigger = q;
    if (trigger < 0) break;
    processes.push_back(process);
    triggers.push_back(trigger);
  }
  if (processes.empty()) return nullptr;
  return std::make_unique<CameraDesign>(board, processes, triggers, dmaCount, now);
}

}  // namespace orca::sim
