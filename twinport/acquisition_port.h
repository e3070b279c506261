// A camera port of the acquisition applets: its cache, the design registers of its
// camera process and trigger channel, and the camera simulator's working values.
// Twinport has two of these, Widelane one; the handlers are written once over it and
// everything that differs between ports is in AcquisitionLayout.
#pragma once

#include <cstdint>
#include <memory>

#include "../framework/params/port.h"
#include "enumerations.h"
#include "status.h"

namespace orca::instance {
class FgDsWrapperImpl;
}

namespace orca::acquisition {

using params::RegisterRef;
using params::Value;

// Cache slots: one per parameter that keeps a value.
enum Slot : int {
  kTimeout,
  kWidth, kHeight, kXOffset, kYOffset, kFormat,
  kSimEnable, kSimWidth, kSimLineGap, kSimHeight, kSimFrameGap, kSimPattern, kSimPatternOffset, kSimRoll,
  kSimSelectMode, kSimPixelFrequency, kSimLineRate, kSimFrameRate, kSimTriggerMode,
  kImgSelectPeriod, kImgSelect,
  kTriggerMode, kTriggerState, kFramesPerSecond, kDebounce, kInputSource, kInputPolarity, kInputDownscale,
  kInputDownscalePhase, kSoftwareCount, kStatsSource, kStatsPolarity, kStatsPulseCountClear, kMinMaxClear,
  kExceededClear, kMultiplyPulses, kQueueMode, kQueueOnThreshold, kQueueOffThreshold,
  kPfgDownscale0, kPfgPhase0 = kPfgDownscale0 + 4, kPfgDelay0 = kPfgPhase0 + 4, kPfgWidth0 = kPfgDelay0 + 4,
  kCameraOutSelect = kPfgWidth0 + 4, kClhsPulseMessage,
  kGpo0, kFrontGpo0 = kGpo0 + 8,
  kOutStatsSource = kFrontGpo0 + 2, kOutPulseCountClear, kMissingFrameClear, kOutputEventSelect,
  kSlotCount
};

// Parameter banks: the general purpose outputs are split between Twinport's ports.
enum Bank : int { kEveryPort = 0, kOutputsA = 1, kOutputsB = 2 };

// What distinguishes one acquisition port from another.
struct AcquisitionLayout {
  int cameraProcess;     // Device1_Process<n>_ of the buffer, simulator and image selector
  int triggerProcess;    // Device1_Process<n>_Trigger_ of the trigger system
  int channel;           // TriggerCam<c>_, Cam<c>, CameraControl<c>
  bool synchronizedMode; // the channel can follow the other one (ATM_SYNCHRONIZED)
  std::uint32_t banks;   // parameter banks the port serves
  int firstGpo, gpoCount;      // GPO outputs the port drives
  int firstFront, frontCount;  // front GPO outputs the port drives
  const params::EnumList* triggerModes;
  const params::EnumList* outputSources;
  double maxPixelRate;        // R, pixels per second
  double maxPixelFrequency;   // reported maximum of the pixel frequency, MHz
};

struct RegionRegisters {
  RegisterRef roiFrom, roiTo, xLength, yLength, xOffset, yOffset, overflow, fillLevel;
};
struct SimulatorRegisters {
  RegisterRef imageWidth, lineGap, imageHeight, frameGap, activePixel, sequenceLength, selectSource, enableX,
      yDivisor, offset, frameDivisor, pixelClockMode, repeatDivisor, freeRunSelect, valveMode;
};
struct SelectorRegisters {
  RegisterRef period, phase;
};
struct TriggerRegisters {
  RegisterRef pfgClear, selectExternal, pfgEnable, resetMissing, clearQueuePulse, enableQueue, downscaleClear,
      clearDownscale, slaveMode, minimumPeriod, queueStatus, clearOverride, debounce, inputStatus, frontInputStatus,
      inputSelect, inputInvert, downscale, downscalePulse, softwareTrigger, maximumReached, queueValue, statsSelect,
      statsInvert, readPulses, clearPulses, readPeriod, readMax, readMin, clearMinMax, sequenceDownscale,
      sequencePulse, queueFullValue, queueEnabled, onLevel, offLevel, clearMissingFrame;
};
struct PulseGeneratorRegisters {
  RegisterRef downscale, selectedPulse, delay, width;
};
struct OutputRegisters {
  RegisterRef cameraSelect, cameraInvert, clhsPulseWidth;
  RegisterRef gpoSelect[8], gpoInvert[8], frontSelect[2], frontInvert[2];
  RegisterRef statsSelect, statsRead, statsClear, eventSelect;
};

// The camera simulator's geometry and timing in effect (set up by the post-initialisation).
// Each geometry value changes with the successful write of the register that holds it,
// so the working values are what the design holds, also after a failed write.
struct SimulatorState {
  std::uint32_t width = 1024;   // W': LineGap_Number x 32
  std::uint32_t line = 1024;    // W' + G': Size_ImageWidth x 32
  std::uint32_t height = 1024;  // H': FrameGap_Number
  std::uint32_t frame = 1024;   // H' + F': Size_ImageHeight
  double maxPixelRate = 0;      // R
  double currentFrameRate = 10.0;

  // G' and F'; 0 where a failed write left a line or frame shorter than its active part.
  std::uint32_t gap() const { return line > width ? line - width : 0; }
  std::uint32_t frameGap() const { return frame > height ? frame - height : 0; }
};

class AcquisitionPort : public StatusPort {
 public:
  AcquisitionPort(instance::FgDsWrapperImpl& owner, unsigned index, const AcquisitionLayout& layout);

  const params::EnumList* enumeration(params::EnumKey key) const override;
  std::uint32_t bufferFillLevel() const override;
  std::uint32_t bufferOverflow() const override;
  bool pixelClockForced() const override;

  const AcquisitionLayout& layout;
  RegionRegisters region{};
  SimulatorRegisters simulator{};
  SelectorRegisters selector{};
  TriggerRegisters trigger{};
  PulseGeneratorRegisters pulse[4]{};
  OutputRegisters outputs{};
  SimulatorState sim;

  std::uint32_t u32(int slot) const { return cached(slot).u32; }
  double f64(int slot) const { return cached(slot).f64; }

 private:
  Value values[kSlotCount];
};

std::unique_ptr<params::PortBase> makeAcquisitionPort(instance::FgDsWrapperImpl& owner, unsigned index,
                                                      const AcquisitionLayout& layout);

}  // namespace orca::acquisition
