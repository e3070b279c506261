/*
 * Builds the constant enumeration tables of the acquisition applets and decodes list values into
 * register settings. Each plain table is a constexpr array of EnumEntry holding display text,
 * value and name. Combined tables are assembled at compile time by join or by a lambda. listOf
 * stores a pointer to a table together with its length, so every table must outlive its list; all
 * of them here are namespace-scope objects. The pixel-format table pairs each entry with its bits
 * per pixel, and entriesOf strips those to form the pixel-format list. inputSourceRegister and
 * outputRouting turn chosen list values into select values for the trigger input and output
 * registers.
 */
#include "enumerations.h"

namespace orca::acquisition {
namespace {

// Copies only the EnumEntry of each PixelFormat, keeping the order, so index i of the result is
// the format at index i of kPixelFormatBits without its bit count.
template <std::size_t N>
constexpr std::array<EnumEntry, N> entriesOf(const std::array<PixelFormat, N>& formats) {
  std::array<EnumEntry, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = formats[i].entry;
  return out;
}

// Concatenates three built-in arrays in argument order into one array whose size is the sum of
// theirs. For example, 10 own, 8 Cam B and 24 bypass entries give the 42 entries of kCam0Outputs.
template <std::size_t A, std::size_t B, std::size_t C>
constexpr std::array<EnumEntry, A + B + C> join(const EnumEntry (&a)[A], const EnumEntry (&b)[B],
                                                const EnumEntry (&c)[C]) {
  std::array<EnumEntry, A + B + C> out{};
  std::size_t n = 0;
  for (const EnumEntry& e : a) out[n++] = e;
  for (const EnumEntry& e : b) out[n++] = e;
  for (const EnumEntry& e : c) out[n++] = e;
  return out;
}

// The list points into `entries` instead of copying it, so the argument must stay alive as long as
// the list; every caller here passes a namespace-scope array.
template <std::size_t N>
EnumList listOf(const std::array<EnumEntry, N>& entries) {
  EnumList list;
  list.entries = entries.data();
  list.count = N;
  return list;
}

constexpr EnumEntry kCameraSourcesEntries[] = {{"Camera", 0, "FG_CAMPORT"}, {"Simulator", 1, "FG_CAMERASIMULATOR"}};
constexpr EnumEntry kPatternsEntries[] = {
    {"Horizontal", 1, "FG_HORIZONTAL"}, {"Vertical", 2, "FG_VERTICAL"}, {"Diagonal", 3, "FG_DIAGONAL"}};
constexpr EnumEntry kOnOffEntries[] = {{"On", 1, "FG_ON"}, {"Off", 0, "FG_OFF"}};
constexpr EnumEntry kSpeedModesEntries[] = {
    {"Pixel Frequency", 0, "FG_PIXEL_FREQUENCY"}, {"Line Rate", 1, "FG_LINERATE"}, {"Frame Rate", 2, "FG_FRAMERATE"}};
constexpr EnumEntry kSimulatorTriggerModesEntries[] = {{"Free Run", 0, "SIMULATION_FREE_RUN"},
                                                {"Rising Edge Triggers Line", 8, "RISING_EDGE_TRIGGERS_LINE"},
                                                {"Rising Edge Triggers Frame", 9, "RISING_EDGE_TRIGGERS_FRAME"}};
constexpr EnumEntry kTriggerModesEntries[] = {
    {"Generator", 1, "ATM_GENERATOR"}, {"External", 2, "ATM_EXTERNAL"}, {"Software", 4, "ATM_SOFTWARE"}};
constexpr EnumEntry kSynchronizedMode[] = {{"Synchronized", 3, "ATM_SYNCHRONIZED"}};
// Only a filler, because join takes exactly three arrays; kSynchronizedTriggerModeList is given
// count 4, so this fifth entry is never part of the list.
constexpr EnumEntry kNone[] = {{"", 0, ""}};
constexpr EnumEntry kTriggerStatesEntries[] = {
    {"Active", 0, "TS_ACTIVE"}, {"Async Stop", 1, "TS_ASYNC_STOP"}, {"Sync Stop", 2, "TS_SYNC_STOP"}};
constexpr EnumEntry kPolaritiesEntries[] = {{"Low Active", 1, "LOW_ACTIVE"}, {"High Active", 0, "HIGH_ACTIVE"}};
constexpr EnumEntry kBusyFlagsEntries[] = {{"Busy Flag is set", 1, "IS_BUSY"}, {"Busy Flag is not set", 0, "IS_NOT_BUSY"}};
constexpr EnumEntry kApplyEntries[] = {{"Apply", 1, "FG_APPLY"}};
// Input source values run 0..7, then jump to 16..19 for the front inputs; inputSourceRegister
// closes that gap when it maps them to registers.
constexpr EnumEntry kInputSourcesEntries[] = {
    {"GPI Trigger Source 0", 0, "TRGINSRC_GPI_0"},
    {"GPI Trigger Source 1", 1, "TRGINSRC_GPI_1"},
    {"GPI Trigger Source 2", 2, "TRGINSRC_GPI_2"},
    {"GPI Trigger Source 3", 3, "TRGINSRC_GPI_3"},
    {"GPI Trigger Source 4 (not available on Nanobox)", 4, "TRGINSRC_GPI_4"},
    {"GPI Trigger Source 5 (not available on Nanobox)", 5, "TRGINSRC_GPI_5"},
    {"GPI Trigger Source 6 (not available on Nanobox)", 6, "TRGINSRC_GPI_6"},
    {"GPI Trigger Source 7 (not available on Nanobox)", 7, "TRGINSRC_GPI_7"},
    {"Front GPI Trigger Source 0", 16, "TRGINSRC_FRONT_GPI_0"},
    {"Front GPI Trigger Source 1", 17, "TRGINSRC_FRONT_GPI_1"},
    {"Front GPI Trigger Source 2", 18, "TRGINSRC_FRONT_GPI_2"},
    {"Front GPI Trigger Source 3", 19, "TRGINSRC_FRONT_GPI_3"}};
constexpr EnumEntry kPulseMessagesEntries[] = {{"Pulse Immediate", 1, "FG_PULSE_IMMEDIATE"}, {"Pulse Width", 23, "FG_PULSE_WIDTH"}};
constexpr EnumEntry kPulseGeneratorsEntries[] = {{"Pulse Generator 0", 0, "PULSEGEN0"},
                                          {"Pulse Generator 1", 1, "PULSEGEN1"},
                                          {"Pulse Generator 2", 2, "PULSEGEN2"},
                                          {"Pulse Generator 3", 3, "PULSEGEN3"}};
constexpr EnumEntry kYesNoEntries[] = {{"Yes", 1, "FG_YES"}, {"No", 0, "FG_NO"}};

// Output sources: the own channel's entries, then the other channel's (Cam0 and Cam1
// lists only), then the GPI pass-throughs, BYPASS and NOT_BYPASS alternating.
constexpr EnumEntry kOwnOutputs[] = {
    {"Vcc", 5, "VCC"},
    {"Gnd", 4, "GND"},
    {"Pulse Generator 0", 0, "PULSEGEN0"},
    {"Pulse Generator 1", 1, "PULSEGEN1"},
    {"Pulse Generator 2", 2, "PULSEGEN2"},
    {"Pulse Generator 3", 3, "PULSEGEN3"},
    {"Not Pulse Generator 0", 6, "NOT_PULSEGEN0"},
    {"Not Pulse Generator 1", 7, "NOT_PULSEGEN1"},
    {"Not Pulse Generator 2", 8, "NOT_PULSEGEN2"},
    {"Not Pulse Generator 3", 9, "NOT_PULSEGEN3"}};
constexpr EnumEntry kCamBOutputs[] = {
    {"Cam B Pulse Generator 0", 54, "CAM_B_PULSEGEN0"},
    {"Cam B Pulse Generator 1", 55, "CAM_B_PULSEGEN1"},
    {"Cam B Pulse Generator 2", 56, "CAM_B_PULSEGEN2"},
    {"Cam B Pulse Generator 3", 57, "CAM_B_PULSEGEN3"},
    {"Not Cam B Pulse Generator 0", 64, "CAM_B_NOT_PULSEGEN0"},
    {"Not Cam B Pulse Generator 1", 65, "CAM_B_NOT_PULSEGEN1"},
    {"Not Cam B Pulse Generator 2", 66, "CAM_B_NOT_PULSEGEN2"},
    {"Not Cam B Pulse Generator 3", 67, "CAM_B_NOT_PULSEGEN3"}};
// Cam A values 50..53 and 60..63 decode to selects 0..3, Cam0's generators, and are offered only
// in the Cam1 list.
constexpr EnumEntry kCamAOutputs[] = {
    {"Cam A Pulse Generator 0", 50, "CAM_A_PULSEGEN0"},
    {"Cam A Pulse Generator 1", 51, "CAM_A_PULSEGEN1"},
    {"Cam A Pulse Generator 2", 52, "CAM_A_PULSEGEN2"},
    {"Cam A Pulse Generator 3", 53, "CAM_A_PULSEGEN3"},
    {"Not Cam A Pulse Generator 0", 60, "CAM_A_NOT_PULSEGEN0"},
    {"Not Cam A Pulse Generator 1", 61, "CAM_A_NOT_PULSEGEN1"},
    {"Not Cam A Pulse Generator 2", 62, "CAM_A_NOT_PULSEGEN2"},
    {"Not Cam A Pulse Generator 3", 63, "CAM_A_NOT_PULSEGEN3"}};
// Plain bypass values 10..17 map to selects 8..15 with invert 0, and 20..27 map to the same
// selects with invert 1. Front values 30..33 and 40..43 map to selects 16..19. Values 16 and 17
// also appear in kInputSourcesEntries, but these are separate lists decoded by different
// functions.
constexpr EnumEntry kBypassOutputs[] = {
    {"Bypass GPI 0", 10, "BYPASS_GPI_0"},
    {"Not Bypass GPI 0", 20, "NOT_BYPASS_GPI_0"},
    {"Bypass GPI 1", 11, "BYPASS_GPI_1"},
    {"Not Bypass GPI 1", 21, "NOT_BYPASS_GPI_1"},
    {"Bypass GPI 2", 12, "BYPASS_GPI_2"},
    {"Not Bypass GPI 2", 22, "NOT_BYPASS_GPI_2"},
    {"Bypass GPI 3", 13, "BYPASS_GPI_3"},
    {"Not Bypass GPI 3", 23, "NOT_BYPASS_GPI_3"},
    {"Bypass GPI 4 (not available on Nanobox)", 14, "BYPASS_GPI_4"},
    {"Not Bypass GPI 4 (not available on Nanobox)", 24, "NOT_BYPASS_GPI_4"},
    {"Bypass GPI 5 (not available on Nanobox)", 15, "BYPASS_GPI_5"},
    {"Not Bypass GPI 5 (not available on Nanobox)", 25, "NOT_BYPASS_GPI_5"},
    {"Bypass GPI 6 (not available on Nanobox)", 16, "BYPASS_GPI_6"},
    {"Not Bypass GPI 6 (not available on Nanobox)", 26, "NOT_BYPASS_GPI_6"},
    {"Bypass GPI 7 (not available on Nanobox)", 17, "BYPASS_GPI_7"},
    {"Not Bypass GPI 7 (not available on Nanobox)", 27, "NOT_BYPASS_GPI_7"},
    {"Bypass Front-GPI 0", 30, "BYPASS_FRONT_GPI_0"},
    {"Not Bypass Front-GPI 0", 40, "NOT_BYPASS_FRONT_GPI_0"},
    {"Bypass Front-GPI 1", 31, "BYPASS_FRONT_GPI_1"},
    {"Not Bypass Front-GPI 1", 41, "NOT_BYPASS_FRONT_GPI_1"},
    {"Bypass Front-GPI 2", 32, "BYPASS_FRONT_GPI_2"},
    {"Not Bypass Front-GPI 2", 42, "NOT_BYPASS_FRONT_GPI_2"},
    {"Bypass Front-GPI 3", 33, "BYPASS_FRONT_GPI_3"},
    {"Not Bypass Front-GPI 3", 43, "NOT_BYPASS_FRONT_GPI_3"}};

// Each channel's list offers the other channel's generators: Cam0 gets Cam B's and Cam1 gets Cam
// A's, 42 entries each.
constexpr auto kCam0Outputs = join(kOwnOutputs, kCamBOutputs, kBypassOutputs);
constexpr auto kCam1Outputs = join(kOwnOutputs, kCamAOutputs, kBypassOutputs);
// 34 is the 10 own entries plus the 24 bypass entries; join needs three arrays, so this two-part
// list is filled by an immediately invoked lambda. The count must track the two tables: a larger
// total writes past the end, which stops constant evaluation, and a smaller one leaves default
// entries at the tail.
constexpr std::array<EnumEntry, 34> kSingleOutputs = [] {
  std::array<EnumEntry, 34> out{};
  std::size_t n = 0;
  for (const EnumEntry& e : kOwnOutputs) out[n++] = e;
  for (const EnumEntry& e : kBypassOutputs) out[n++] = e;
  return out;
}();
// Holds generator, external and software, then synchronized, then the empty filler from kNone.
constexpr auto kSynchronizedModes = join(kTriggerModesEntries, kSynchronizedMode, kNone);

}  // namespace

// Values are not in table order (Gray 16bit has value 1 but stands fifth, RGBX values start at
// 408), so a format cannot be found by indexing with its value; the bits column is a separate
// number from the value.
const std::array<PixelFormat, 19> kPixelFormatBits = {{
    {{"Gray 8bit", 3, "FG_GRAY"}, 8},
    {{"Gray 10bit", 21, "FG_GRAY10"}, 10},
    {{"Gray 12bit", 22, "FG_GRAY12"}, 12},
    {{"Gray 14bit", 23, "FG_GRAY14"}, 14},
    {{"Gray 16bit", 1, "FG_GRAY16"}, 16},
    {{"Gray 32bit", 20, "FG_GRAY32"}, 32},
    {{"Color 24bit", 2, "FG_COL24"}, 24},
    {{"Color 30bit", 5, "FG_COL30"}, 30},
    {{"Color 32bit", 4, "FG_COL32"}, 32},
    {{"Color 36bit", 7, "FG_COL36"}, 36},
    {{"Color 42bit", 9, "FG_COL42"}, 42},
    {{"Color 48bit", 6, "FG_COL48"}, 48},
    {{"RGBX 32bit", 408, "FG_RGBX32"}, 32},
    {{"RGBX 40bit", 410, "FG_RGBX40"}, 40},
    {{"RGBX 48bit", 412, "FG_RGBX48"}, 48},
    {{"RGBX 56bit", 414, "FG_RGBX56"}, 56},
    {{"RGBX 64bit", 416, "FG_RGBX64"}, 64},
    {{"1 Bit per Pixel", 8, "FG_BINARY"}, 1},
    {{"RAW", 50, "FG_RAW"}, 8},
}};

namespace {
// Defined after kPixelFormatBits in this same file, so it is initialized from the filled table.
const auto kPixelFormatEntries = entriesOf(kPixelFormatBits);
}

// Points into kPixelFormatEntries through listOf; its count is 19, the same as the pixel-format
// table.
const EnumList kPixelFormatList = listOf(kPixelFormatEntries);
const EnumList kCameraSourceList(kCameraSourcesEntries);
const EnumList kPatternList(kPatternsEntries);
const EnumList kOnOffList(kOnOffEntries);
const EnumList kSpeedModeList(kSpeedModesEntries);
const EnumList kSimulatorTriggerModeList(kSimulatorTriggerModesEntries);
const EnumList kTriggerModeList(kTriggerModesEntries);
// Count 4 instead of the array's 5 leaves out the kNone filler.
const EnumList kSynchronizedTriggerModeList{kSynchronizedModes.data(), 4};
const EnumList kTriggerStateList(kTriggerStatesEntries);
const EnumList kPolarityList(kPolaritiesEntries);
const EnumList kBusyFlagList(kBusyFlagsEntries);
const EnumList kApplyList(kApplyEntries);
const EnumList kInputSourceList(kInputSourcesEntries);
const EnumList kPulseMessageList(kPulseMessagesEntries);
const EnumList kPulseGeneratorList(kPulseGeneratorsEntries);
const EnumList kYesNoList(kYesNoEntries);
const EnumList kCam0OutputSourceList = listOf(kCam0Outputs);
const EnumList kCam1OutputSourceList = listOf(kCam1Outputs);
const EnumList kSingleChannelOutputSourceList = listOf(kSingleOutputs);

// Values 0..7 pass through unchanged, and front inputs 16..19 become 8..11 (18 gives 10). Any
// other value, including 8..15 and negatives, returns -1.
int inputSourceRegister(int value) {
  if (value >= 0 && value <= 7) return value;
  if (value >= 16 && value <= 19) return value - 8;
  return -1;
}

// `own` is the first select of this channel's own generators: 0 for channel 0, 4 for channel 1.
// Own generator values add to it, while Cam A and Cam B values select fixed ranges regardless of
// the channel. For example, value 7 ("Not Pulse Generator 1") on channel 1 gives select 4 + 1 = 5
// with invert 1, and value 55 gives select 5 with invert 0.
OutputRouting outputRouting(int value, int channel) {
  const int own = 4 * channel;
  // Vcc and Gnd both select the constant level 20; Vcc is its inverted form and Gnd the plain one.
  if (value == 5) return {20, 1};
  if (value == 4) return {20, 0};
  if (value >= 0 && value <= 3) return {own + value, 0};
  if (value >= 6 && value <= 9) return {own + value - 6, 1};
  if (value >= 50 && value <= 53) return {value - 50, 0};
  if (value >= 60 && value <= 63) return {value - 60, 1};
  if (value >= 54 && value <= 57) return {4 + value - 54, 0};
  if (value >= 64 && value <= 67) return {4 + value - 64, 1};
  if (value >= 10 && value <= 17) return {8 + value - 10, 0};
  if (value >= 20 && value <= 27) return {8 + value - 20, 1};
  if (value >= 30 && value <= 33) return {16 + value - 30, 0};
  if (value >= 40 && value <= 43) return {16 + value - 40, 1};
  // Every other value, including gaps such as 18 and 19 and negatives, yields {0, 0}. On channel 0
  // that is the same routing as "Pulse Generator 0", so the result alone cannot tell the two
  // apart.
  return {0, 0};
}

}  // namespace orca::acquisition
