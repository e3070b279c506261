// Enumeration lists of the acquisition applets: each value's display text and name.
// The same lists check values, fill the information records and the XML, and give
// Info its constants.
#pragma once

#include <array>

#include "../framework/params/parameter.h"

namespace orca::acquisition {

using params::EnumEntry;
using params::EnumList;

// Keys by which parameter declarations name their list; a port resolves the two
// port-dependent ones (trigger modes, output sources) to its own.
enum EnumKeys : params::EnumKey {
  kPixelFormats = 1,
  kCameraSources,
  kPatterns,
  kOnOff,
  kSpeedModes,
  kSimulatorTriggerModes,
  kTriggerModes,
  kTriggerStates,
  kPolarities,
  kBusyFlags,
  kApply,
  kInputSources,
  kOutputSources,
  kPulseMessages,
  kPulseGenerators,
  kYesNo,
};

// Pixel formats with the bits per pixel of the line computation, in table order.
struct PixelFormat {
  EnumEntry entry;
  int bits;
};
extern const std::array<PixelFormat, 19> kPixelFormatBits;

extern const EnumList kPixelFormatList;
extern const EnumList kCameraSourceList;
extern const EnumList kPatternList;
extern const EnumList kOnOffList;
extern const EnumList kSpeedModeList;
extern const EnumList kSimulatorTriggerModeList;
extern const EnumList kTriggerModeList;              // generator, external, software
extern const EnumList kSynchronizedTriggerModeList;  // the same plus synchronized (Twinport port 1)
extern const EnumList kTriggerStateList;
extern const EnumList kPolarityList;
extern const EnumList kBusyFlagList;
extern const EnumList kApplyList;
extern const EnumList kInputSourceList;
extern const EnumList kPulseMessageList;
extern const EnumList kPulseGeneratorList;
extern const EnumList kYesNoList;
// Output sources: channel Cam0 (with the other channel as "Cam B"), channel Cam1
// (other channel "Cam A"), and a single channel without the other's generators.
extern const EnumList kCam0OutputSourceList;
extern const EnumList kCam1OutputSourceList;
extern const EnumList kSingleChannelOutputSourceList;

// Register value of an input source (front inputs 16..19 are 8..11), -1 when unknown.
int inputSourceRegister(int value);

// Select value and invert bit of an output source for the channel `channel`: select
// 0..3 and 4..7 are the pulse form generators of Cam0 and Cam1, 8..15 the GPIs,
// 16..19 the front GPIs, 20 the constant level. Values not named select 0.
struct OutputRouting {
  int select;
  int invert;
};
OutputRouting outputRouting(int value, int channel);

}  // namespace orca::acquisition
