// The declarations of the acquisition applets' parameters, in Twinport's registration
// order. Widelane uses the same declarations in its own order.
#include "parameters.h"

#include "../framework/params/common_handlers.h"
#include "acquisition_port.h"
#include "param_ids.h"
#include "pulse_outputs.h"
#include "region.h"
#include "simulator.h"
#include "status.h"
#include "trigger.h"

namespace orca::acquisition {

using params::Form;
using params::getCached;
using params::param;
using params::ParamSpec;
using params::Value;

using params::doubleInfo;
using params::enumInfo;
using params::integerInfo;

// The smallest step of the double records whose step is not a physical one.
constexpr double kEpsilon = 2.220446049250313e-16;
// "µs" in the Windows-1252 code page the host reads units in.
constexpr const char* kMicroseconds = "\xB5" "s";
// The widest pulse whose tick count (8 ns ticks) fits the 32-bit width register.
constexpr double kLargestPulseWidth = 34359738.36;

namespace {

// The acquisition applets' own rows, after the shared board status group.
constexpr ParamSpec kOwnParameters[] = {
    param(ORCA_PARAM(FG_WIDTH), Form::Int32).cachedIn(kWidth)
        .handledBy(setWidth, getCached)
        .describedAs("Image width of the acquisition ROI.")
        .withInfo(integerInfo("Width", 8, 32768, 1).withAccess(3).withAttribute(2).withUnit("pixel")),
    param(ORCA_PARAM(FG_HEIGHT), Form::Int32).cachedIn(kHeight)
        .handledBy(setHeight, getCached)
        .describedAs("Image height of the acquisition ROI.")
        .withInfo(integerInfo("Height", 1, 65535, 1).withAccess(3).withAttribute(2).withUnit("pixel")),
    param(ORCA_PARAM(FG_XOFFSET), Form::Int32).cachedIn(kXOffset)
        .handledBy(setXOffset, getCached)
        .describedAs("X-offset of the acquisition ROI.")
        .withInfo(integerInfo("XOffset", 0, 32760, 1).withAccess(3).withAttribute(2).withUnit("pixel")),
    param(ORCA_PARAM(FG_YOFFSET), Form::Int32).cachedIn(kYOffset)
        .handledBy(setYOffset, getCached)
        .describedAs("Y-offset of the acquisition ROI.")
        .withInfo(integerInfo("YOffset", 0, 16777216, 1).withAccess(3).withAttribute(2).withUnit("pixel")),
    param(ORCA_PARAM(FG_FILLLEVEL), Form::Int32).readOnly()
        .handledBy(nullptr, getFillLevel)
        .describedAs("Fill level of the buffers.")
        .withInfo(integerInfo("Buffer fill level", 0, 100, 1).withUnit("%")),
    param(ORCA_PARAM(FG_OVERFLOW), Form::Int32).readOnly()
        .handledBy(nullptr, getRegister<&RegionRegisters::overflow>)
        .describedAs("Signals if the image buffer is in overflow state.")
        .withInfo(integerInfo("Buffer overflow", 0, 1, 1)),
    param(ORCA_PARAM(FG_FORMAT), Form::Int32).cachedIn(kFormat)
        .handledBy(setFormat, getCached)
        .describedAs("Pixel format of the output image.")
        .withInfo(enumInfo("Output Format", kPixelFormats).withAccess(3)),
    param(ORCA_PARAM(FG_PIXELDEPTH), Form::Int32).readOnly()
        .handledBy(nullptr, getPixelDepth)
        .describedAs("Internal processing bit depth of the applet.")
        .withInfo(integerInfo("Pixel Depth", 0, 128, 1).withUnit("bit")),
    param(ORCA_PARAM(FG_LINE_PAYLOAD_SIZE), Form::Int32).readOnly()
        .handledBy(nullptr, getLinePayloadSize)
        .describedAs("Line Payload Size i.e. Line length in Bits")
        .withInfo(integerInfo("Line Payload Size", 0, 2147483647, 1).withUnit("bit")),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_ENABLE), Form::Int32).cachedIn(kSimEnable)
        .handledBy(setSimulatorEnable, getCached)
        .describedAs("Use internal frame generator or Camera input.")
        .withInfo(enumInfo("Image Source", kCameraSources).withAccess(7)),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_WIDTH), Form::Int32).cachedIn(kSimWidth).startsAt(Value::ofInt(1024))
        .handledBy(setSimulatorWidth, getSimulatorWidth)
        .describedAs("Image width of camera simulator. Width is automatically rounded up to internal processing granularity. Reading the parameter will return the rounded value.")
        .withInfo(integerInfo("Width", 1, 65536, 1).withAccess(7).withAttribute(2).withUnit("pixel")),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_LINE_GAP), Form::Int32).cachedIn(kSimLineGap)
        .handledBy(setSimulatorLineGap, getSimulatorLineGap)
        .describedAs("Gap between lines of camera simulator. Value is automatically rounded up to internal processing granularity. Reading the parameter will return the rounded value.")
        .withInfo(integerInfo("Line Gap", 0, 65536, 1).withAccess(7).withAttribute(2).withUnit("pixel")),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_HEIGHT), Form::Int32).cachedIn(kSimHeight).startsAt(Value::ofInt(1024))
        .handledBy(setSimulatorHeight, getCached)
        .describedAs("Image height of camera simulator.")
        .withInfo(integerInfo("Height", 1, 65536, 1).withAccess(7).withAttribute(2).withUnit("pixel")),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_FRAME_GAP), Form::Int32).cachedIn(kSimFrameGap)
        .handledBy(setSimulatorFrameGap, getSimulatorFrameGap)
        .describedAs("Line Gap between frames of camera simulator.")
        .withInfo(integerInfo("Frame Gap", 0, 65536, 1).withAccess(7).withAttribute(2).withUnit("pixel")),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_PATTERN), Form::Int32).cachedIn(kSimPattern)
        .handledBy(setSimulatorPattern, getCached)
        .describedAs("Camera simulator pattern selector.")
        .withInfo(enumInfo("Pattern", kPatterns).withAccess(7)),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_PATTERN_OFFSET), Form::Int32).cachedIn(kSimPatternOffset)
        .handledBy(setSimulatorPatternOffset, getCached)
        .describedAs("Adds the defined value as an offset to the generated patterns.")
        .withInfo(integerInfo("Pattern Offset", 0, 255, 1).withAccess(7).withAttribute(2).withUnit("pixel value")),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_ROLL), Form::Int32).cachedIn(kSimRoll)
        .handledBy(setSimulatorRoll, getCached)
        .describedAs("Select rolling or static pattern.")
        .withInfo(enumInfo("Roll", kOnOff).withAccess(7)),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_SELECT_MODE), Form::Int32).cachedIn(kSimSelectMode)
        .handledBy(setSimulatorSelectMode, getCached)
        .describedAs("Select input parameter for speed control.")
        .withInfo(enumInfo("Speed Mode", kSpeedModes).withAccess(7)),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_PIXEL_FREQUENCY), Form::Double).cachedIn(kSimPixelFrequency).startsAt(Value::ofDouble(40.0))
        .handledBy(setSimulatorPixelFrequency, getSimulatorPixelFrequency)
        .describedAs("Defines the pixel frequency of the camera simulator.")
        .withInfo(doubleInfo("Pixel Frequency", 0, 4000.0, kEpsilon).withAccess(7).withAttribute(2).withUnit("MHz")),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_LINERATE), Form::Double).cachedIn(kSimLineRate).startsAt(Value::ofDouble(10240.0))
        .handledBy(setSimulatorLineRate, getSimulatorLineRate)
        .describedAs("Defines the line rate of the camera simulator.")
        .withInfo(doubleInfo("Line Rate", 0.1, 10000000.0, kEpsilon).withAccess(7).withAttribute(2).withUnit("Hz")),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_FRAMERATE), Form::Double).cachedIn(kSimFrameRate).startsAt(Value::ofDouble(10.0))
        .handledBy(setSimulatorFrameRate, getSimulatorFrameRate)
        .describedAs("Camera simulator framerate.")
        .withInfo(doubleInfo("Framerate", 0.1, 10000000.0, kEpsilon).withAccess(7).withAttribute(2).withUnit("Hz")),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_TRIGGER_MODE), Form::Int32).cachedIn(kSimTriggerMode)
        .handledBy(setSimulatorTriggerMode, getCached)
        .describedAs("Select the trigger module to trigger the camera simulator.")
        .withInfo(enumInfo("Trigger Mode", kSimulatorTriggerModes).withAccess(7)),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_ACTIVE), Form::Int32).readOnly()
        .handledBy(nullptr, getSimulatorActive)
        .describedAs("Active parts for frequency generation.")
        .withInfo(integerInfo("Active Parts", 1, 2000, 1).withUnit("pixel")),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_PASSIVE), Form::Int32).readOnly()
        .handledBy(nullptr, getSimulatorPassive)
        .describedAs("Passive part for frequency generation.")
        .withInfo(integerInfo("Passive Parts", 1, 2000, 1).withUnit("pixel")),
    param(ORCA_PARAM(FG_IMG_SELECT_PERIOD), Form::Int32).cachedIn(kImgSelectPeriod)
        .handledBy(setImageSelectPeriod, getCached)
        .describedAs("Select the length of an image sequence. Only a single image of the sequence is grabbed.")
        .withInfo(integerInfo("Image select period", 1, 256, 1).withAccess(7).withUnit("image")),
    param(ORCA_PARAM(FG_IMG_SELECT), Form::Int32).cachedIn(kImgSelect)
        .handledBy(setImageSelect, getCached)
        .describedAs("Defines which image in a sequence is grabbed.")
        .withInfo(integerInfo("Image select", 0, 255, 1).withAccess(7).withUnit("image")),
    param(ORCA_PARAM(FG_AREATRIGGERMODE), Form::Int32).cachedIn(kTriggerMode)
        .handledBy(setTriggerMode, getCached)
        .describedAs("Trigger mode for the area trigger signal generation.")
        .withInfo(enumInfo("Area Trigger Mode", kTriggerModes).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGERSTATE), Form::Int32).cachedIn(kTriggerState)
        .handledBy(setTriggerState, getCached)
        .describedAs("State of the trigger system.")
        .withInfo(enumInfo("Trigger State", kTriggerStates).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGER_FRAMESPERSECOND), Form::Double).cachedIn(kFramesPerSecond)
        .handledBy(setFramesPerSecond, getFramesPerSecond)
        .describedAs("Base frequency (=frame rate) of the trigger output.")
        .withInfo(doubleInfo("Frames/Sec", 0.0291038304567337, 12500000.0, kEpsilon).withAccess(7).withAttribute(2).withUnit("Hz")),
    param(ORCA_PARAM(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS), Form::Int32).readOnly()
        .handledBy(nullptr, getExceededPeriodLimits)
        .describedAs("The trigger input signal frequency exceeds the allowed output frequency.")
        .withInfo(enumInfo("Trigger Exceeded Period Limits", kYesNo)),
    param(ORCA_PARAM(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR), Form::Int32).cachedIn(kExceededClear)
        .handledBy(setClear<&TriggerRegisters::clearOverride>, getCached)
        .describedAs("Clear the exceeded period limits register.")
        .withInfo(enumInfo("Clear Exceeded Period Limits Register", kApply).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGERIN_DEBOUNCE), Form::Double).cachedIn(kDebounce)
        .handledBy(setDebounce, getDebounce)
        .describedAs("Set the debounce time for trigger input signals.")
        .withInfo(doubleInfo("Input Debounce", 0.048, 1.512, 0.024).withAccess(7).withUnit(kMicroseconds)),
    param(ORCA_PARAM(FG_GPI), Form::Int32).readOnly()
        .handledBy(nullptr, getRegister<&TriggerRegisters::inputStatus>)
        .describedAs("Current input signal levels of all GPI inputs (Bitmask).")
        .withInfo(integerInfo("Digital Input at GPI", 0, 255, 1)),
    param(ORCA_PARAM(FG_FRONT_GPI), Form::Int32).readOnly()
        .handledBy(nullptr, getRegister<&TriggerRegisters::frontInputStatus>)
        .describedAs("Current input signal levels of all Front GPI inputs (Bitmask).")
        .withInfo(integerInfo("Digital Input at Front GPI", 0, 15, 1)),
    param(ORCA_PARAM(FG_TRIGGERIN_SRC), Form::Int32).cachedIn(kInputSource)
        .handledBy(setInputSourceOf<&TriggerRegisters::inputSelect>, getCached)
        .describedAs("Select the trigger input source for external trigger mode.")
        .withInfo(enumInfo("Source", kInputSources).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGERIN_POLARITY), Form::Int32).cachedIn(kInputPolarity)
        .handledBy(setListed<&kPolarityList, &TriggerRegisters::inputInvert>, getCached)
        .describedAs("Polarity of the trigger input signal.")
        .withInfo(enumInfo("Polarity", kPolarities).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGERIN_DOWNSCALE), Form::Int32).cachedIn(kInputDownscale)
        .handledBy(setInputDownscale, getCached)
        .describedAs("Downscale of the trigger input signals.")
        .withInfo(integerInfo("Input Downscale", 1, 2147483647, 1).withAccess(7).withAttribute(2)),
    param(ORCA_PARAM(FG_TRIGGERIN_DOWNSCALE_PHASE), Form::Int32).cachedIn(kInputDownscalePhase)
        .handledBy(setInputDownscalePhase, getCached)
        .describedAs("Select the pulse index for each downscale series.")
        .withInfo(integerInfo("Downscale Phase", 0, 4294967294, 1).withAccess(7).withAttribute(2)),
    param(ORCA_PARAM(FG_SENDSOFTWARETRIGGER), Form::Int32).cachedIn(kSoftwareCount)
        .handledBy(sendSoftwareTrigger, getCached)
        .describedAs("Add pulses to trigger queue.")
        .withInfo(integerInfo("Send Pulses", 1, 1, 1).withAccess(7).withAttribute(2).withUnit("pulses")),
    param(ORCA_PARAM(FG_SOFTWARETRIGGER_IS_BUSY), Form::Int32).readOnly()
        .handledBy(nullptr, getSoftwareTriggerBusy)
        .describedAs("Check if the trigger system is still processing software trigger pulses.")
        .withInfo(enumInfo("Software Trigger Busy", kBusyFlags)),
    param(ORCA_PARAM(FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL), Form::Int32).readOnly()
        .handledBy(nullptr, getSoftwareQueueFillLevel)
        .describedAs("Number of pulses in queue which have to be processed.")
        .withInfo(integerInfo("Software Trigger Queue Filllevel", 0, 2040, 1).withAttribute(2).withUnit("pulses")),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_SOURCE), Form::Int32).cachedIn(kStatsSource)
        .handledBy(setInputSourceOf<&TriggerRegisters::statsSelect>, getCached)
        .describedAs("Select the trigger input source for statistics.")
        .withInfo(enumInfo("Statistics Source", kInputSources).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_POLARITY), Form::Int32).cachedIn(kStatsPolarity)
        .handledBy(setListed<&kPolarityList, &TriggerRegisters::statsInvert>, getCached)
        .describedAs("Polarity of the trigger input signal for statistics.")
        .withInfo(enumInfo("Statistics Polarity", kPolarities).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_PULSECOUNT), Form::Int32).readOnly()
        .handledBy(nullptr, getRegister<&TriggerRegisters::readPulses>)
        .describedAs("Pulse count of input.")
        .withInfo(integerInfo("Input Pulses", 0, 65535, 1).withUnit("pulses")),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR), Form::Int32).cachedIn(kStatsPulseCountClear)
        .handledBy(setClear<&TriggerRegisters::clearPulses>, getCached)
        .describedAs("Clear the input signal pulse counter.")
        .withInfo(enumInfo("Clear Pulse Count", kApply).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_FREQUENCY), Form::Double).readOnly()
        .handledBy(nullptr, getFrequency<&TriggerRegisters::readPeriod>)
        .describedAs("Current Frequency of the input pulses.")
        .withInfo(doubleInfo("Current Frequency", 0, 62500000.0, kEpsilon).withUnit("Hz")),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_MINFREQUENCY), Form::Double).readOnly()
        .handledBy(nullptr, getFrequency<&TriggerRegisters::readMax>)
        .describedAs("The detected minimum input frequency.")
        .withInfo(doubleInfo("Minimum Frequency", 0, 62500000.0, kEpsilon).withUnit("Hz")),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_MAXFREQUENCY), Form::Double).readOnly()
        .handledBy(nullptr, getFrequency<&TriggerRegisters::readMin>)
        .describedAs("The detected maximum input frequency.")
        .withInfo(doubleInfo("Maximum Frequency", 0, 62500000.0, kEpsilon).withUnit("Hz")),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR), Form::Int32).cachedIn(kMinMaxClear)
        .handledBy(setMinMaxClear, getCached)
        .describedAs("Clear minimum and maximum frequency measurement.")
        .withInfo(enumInfo("Clear MinMax Frequency", kApply).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGER_MULTIPLY_PULSES), Form::Int32).cachedIn(kMultiplyPulses)
        .handledBy(setMultiplyPulses, getCached)
        .describedAs("Upscale i.e. duplicate each external or software generated trigger pulse with a period specified by FG_TRIGGER_FRAMESPERSEC.")
        .withInfo(integerInfo("Upscale Trigger Pulses", 1, 65535, 1).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGERQUEUE_MODE), Form::Int32).cachedIn(kQueueMode)
        .handledBy(setQueueMode, getCached)
        .describedAs("Enable or disable the trigger queue and output frequency limitation specified by FG_TRIGGER_FRAMESPERSEC.")
        .withInfo(enumInfo("Queue Mode", kOnOff).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGERQUEUE_FILLLEVEL), Form::Int32).readOnly()
        .handledBy(nullptr, getQueueFillLevel)
        .describedAs("Filllevel of trigger queue.")
        .withInfo(integerInfo("Filllevel", 0, 2040, 1).withUnit("pulses")),
    param(ORCA_PARAM(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD), Form::Int32).cachedIn(kQueueOnThreshold)
        .handledBy(setBounded<2, 2047, &TriggerRegisters::onLevel>, getCached)
        .describedAs("Set the threshold for generating a queue fill level ON event.")
        .withInfo(integerInfo("Queue Fill Level Event On Threshold", 2, 2047, 1).withAccess(7).withUnit("pulses")),
    param(ORCA_PARAM(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD), Form::Int32).cachedIn(kQueueOffThreshold)
        .handledBy(setBounded<2, 2047, &TriggerRegisters::offLevel>, getCached)
        .describedAs("Set the threshold for generating a queue fill level OFF event.")
        .withInfo(integerInfo("Queue Fill Level Event Off Threshold", 2, 2047, 1).withAccess(7).withUnit("pulses")),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE), Form::Int32).cachedIn(kPfgDownscale0)
        .handledBy(setPulseDownscale, getCached)
        .describedAs("Downscale factor of the pulse form generator input.")
        .withInfo(integerInfo("Downscale", 1, 7, 1).withAccess(7).withAttribute(2)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE), Form::Int32).cachedIn(kPfgPhase0)
        .handledBy(setPulsePhase, getCached)
        .describedAs("Select the pulse index for each downscale series.")
        .withInfo(integerInfo("Phase", 0, 6, 1).withAccess(7).withAttribute(2)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN0_DELAY), Form::Double).cachedIn(kPfgDelay0)
        .handledBy(setPulseDelay, getPulseDelay)
        .describedAs("Delay between the input and the output.")
        .withInfo(doubleInfo("Delay", 0, 34000000.0, 0.016).withAccess(7).withUnit(kMicroseconds)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN0_WIDTH), Form::Double).cachedIn(kPfgWidth0)
        .handledBy(setPulseWidth, getPulseWidth)
        .describedAs("Signal Output Width.")
        .withInfo(doubleInfo("Signal Width", 1.0, kLargestPulseWidth, 0.016).withAccess(7).withUnit(kMicroseconds)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE), Form::Int32).cachedIn(kPfgDownscale0 + 1).withArg(1)
        .handledBy(setPulseDownscale, getCached)
        .describedAs("Downscale factor of the pulse form generator input.")
        .withInfo(integerInfo("Downscale", 1, 7, 1).withAccess(7).withAttribute(2)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE), Form::Int32).cachedIn(kPfgPhase0 + 1).withArg(1)
        .handledBy(setPulsePhase, getCached)
        .describedAs("Select the pulse index for each downscale series.")
        .withInfo(integerInfo("Phase", 0, 6, 1).withAccess(7).withAttribute(2)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN1_DELAY), Form::Double).cachedIn(kPfgDelay0 + 1).withArg(1)
        .handledBy(setPulseDelay, getPulseDelay)
        .describedAs("Delay between the input and the output.")
        .withInfo(doubleInfo("Delay", 0, 34000000.0, 0.016).withAccess(7).withUnit(kMicroseconds)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN1_WIDTH), Form::Double).cachedIn(kPfgWidth0 + 1).withArg(1)
        .handledBy(setPulseWidth, getPulseWidth)
        .describedAs("Signal Output Width.")
        .withInfo(doubleInfo("Signal Width", 1.0, kLargestPulseWidth, 0.016).withAccess(7).withUnit(kMicroseconds)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE), Form::Int32).cachedIn(kPfgDownscale0 + 2).withArg(2)
        .handledBy(setPulseDownscale, getCached)
        .describedAs("Downscale factor of the pulse form generator input.")
        .withInfo(integerInfo("Downscale", 1, 7, 1).withAccess(7).withAttribute(2)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE), Form::Int32).cachedIn(kPfgPhase0 + 2).withArg(2)
        .handledBy(setPulsePhase, getCached)
        .describedAs("Select the pulse index for each downscale series.")
        .withInfo(integerInfo("Phase", 0, 6, 1).withAccess(7).withAttribute(2)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN2_DELAY), Form::Double).cachedIn(kPfgDelay0 + 2).withArg(2)
        .handledBy(setPulseDelay, getPulseDelay)
        .describedAs("Delay between the input and the output.")
        .withInfo(doubleInfo("Delay", 0, 34000000.0, 0.016).withAccess(7).withUnit(kMicroseconds)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN2_WIDTH), Form::Double).cachedIn(kPfgWidth0 + 2).withArg(2)
        .handledBy(setPulseWidth, getPulseWidth)
        .describedAs("Signal Output Width.")
        .withInfo(doubleInfo("Signal Width", 1.0, kLargestPulseWidth, 0.016).withAccess(7).withUnit(kMicroseconds)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE), Form::Int32).cachedIn(kPfgDownscale0 + 3).withArg(3)
        .handledBy(setPulseDownscale, getCached)
        .describedAs("Downscale factor of the pulse form generator input.")
        .withInfo(integerInfo("Downscale", 1, 7, 1).withAccess(7).withAttribute(2)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE), Form::Int32).cachedIn(kPfgPhase0 + 3).withArg(3)
        .handledBy(setPulsePhase, getCached)
        .describedAs("Select the pulse index for each downscale series.")
        .withInfo(integerInfo("Phase", 0, 6, 1).withAccess(7).withAttribute(2)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN3_DELAY), Form::Double).cachedIn(kPfgDelay0 + 3).withArg(3)
        .handledBy(setPulseDelay, getPulseDelay)
        .describedAs("Delay between the input and the output.")
        .withInfo(doubleInfo("Delay", 0, 34000000.0, 0.016).withAccess(7).withUnit(kMicroseconds)),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN3_WIDTH), Form::Double).cachedIn(kPfgWidth0 + 3).withArg(3)
        .handledBy(setPulseWidth, getPulseWidth)
        .describedAs("Signal Output Width.")
        .withInfo(doubleInfo("Signal Width", 1.0, kLargestPulseWidth, 0.016).withAccess(7).withUnit(kMicroseconds)),
    param(ORCA_PARAM(FG_TRIGGERCAMERA_OUT_SELECT), Form::Int32).cachedIn(kCameraOutSelect)
        .handledBy(setCameraOutput, getCached)
        .describedAs("Select the output source.")
        .withInfo(enumInfo("Camera Trigger Out Mapping", kOutputSources).withAccess(7)),
    param(ORCA_PARAM(FG_CLHS_TRIGGER_PULSE_MESSAGE), Form::Int32).cachedIn(kClhsPulseMessage)
        .handledBy(setPulseMessage, getCached)
        .describedAs("Set the CLHS Pulse Message.")
        .withInfo(enumInfo("CLHS Pulse Message", kPulseMessages).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_0), Form::Int32).inBank(kOutputsA).cachedIn(kGpo0)
        .handledBy(setGpoOutput, getCached)
        .describedAs("Select the output source for this GPO.")
        .withInfo(enumInfo("Output GPO 0", kOutputSources).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_1), Form::Int32).inBank(kOutputsA).cachedIn(kGpo0 + 1).withArg(1)
        .handledBy(setGpoOutput, getCached)
        .describedAs("Select the output source for this GPO.")
        .withInfo(enumInfo("Output GPO 1", kOutputSources).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_2), Form::Int32).inBank(kOutputsA).cachedIn(kGpo0 + 2).withArg(2)
        .handledBy(setGpoOutput, getCached)
        .describedAs("Select the output source for this GPO.")
        .withInfo(enumInfo("Output GPO 2", kOutputSources).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_3), Form::Int32).inBank(kOutputsA).cachedIn(kGpo0 + 3).withArg(3)
        .handledBy(setGpoOutput, getCached)
        .describedAs("Select the output source for this GPO.")
        .withInfo(enumInfo("Output GPO 3", kOutputSources).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_FRONT_GPO_0), Form::Int32).inBank(kOutputsA).cachedIn(kFrontGpo0)
        .handledBy(setFrontOutput, getCached)
        .describedAs("Select the output source for this Front GPO.")
        .withInfo(enumInfo("Output Front GPO 0", kOutputSources).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGEROUT_STATS_SOURCE), Form::Int32).cachedIn(kOutStatsSource)
        .handledBy(setListed<&kPulseGeneratorList, &OutputRegisters::statsSelect>, getCached)
        .describedAs("Select the pulse form generator which has to be analyzed.")
        .withInfo(enumInfo("Source", kPulseGenerators).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGEROUT_STATS_PULSECOUNT), Form::Int32).readOnly()
        .handledBy(nullptr, getRegister<&OutputRegisters::statsRead>)
        .describedAs("Pulse count.")
        .withInfo(integerInfo("Pulse Count", 0, 65535, 1).withUnit("pulses")),
    param(ORCA_PARAM(FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR), Form::Int32).cachedIn(kOutPulseCountClear)
        .handledBy(setClear<&OutputRegisters::statsClear>, getCached)
        .describedAs("Clear pulse counter.")
        .withInfo(enumInfo("Clear pulse counter", kApply).withAccess(7)),
    param(ORCA_PARAM(FG_MISSING_CAMERA_FRAME_RESPONSE), Form::Int32).readOnly()
        .handledBy(nullptr, getMissingFrameResponse)
        .describedAs("Frame grabber received no frame for trigger pulse.")
        .withInfo(enumInfo("Missing Camera Frame Response", kYesNo)),
    param(ORCA_PARAM(FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR), Form::Int32).cachedIn(kMissingFrameClear)
        .handledBy(setClear<&TriggerRegisters::clearMissingFrame>, getCached)
        .describedAs("Clear Missing Camera Frame Response Register.")
        .withInfo(enumInfo("Clear Frame Response Register", kApply).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGER_OUTPUT_EVENT_SELECT), Form::Int32).cachedIn(kOutputEventSelect)
        .handledBy(setListed<&kPulseGeneratorList, &OutputRegisters::eventSelect>, getCached)
        .describedAs("Select the pulse form generator for event monitoring.")
        .withInfo(enumInfo("Output Event Select", kPulseGenerators).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_4), Form::Int32).inBank(kOutputsB).cachedIn(kGpo0 + 4).withArg(4)
        .handledBy(setGpoOutput, getCached)
        .describedAs("Select the output source for this GPO.")
        .withInfo(enumInfo("Output GPO 4 (not available on Nanobox)", kOutputSources).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_5), Form::Int32).inBank(kOutputsB).cachedIn(kGpo0 + 5).withArg(5)
        .handledBy(setGpoOutput, getCached)
        .describedAs("Select the output source for this GPO.")
        .withInfo(enumInfo("Output GPO 5 (not available on Nanobox)", kOutputSources).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_6), Form::Int32).inBank(kOutputsB).cachedIn(kGpo0 + 6).withArg(6)
        .handledBy(setGpoOutput, getCached)
        .describedAs("Select the output source for this GPO.")
        .withInfo(enumInfo("Output GPO 6 (not available on Nanobox)", kOutputSources).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_7), Form::Int32).inBank(kOutputsB).cachedIn(kGpo0 + 7).withArg(7)
        .handledBy(setGpoOutput, getCached)
        .describedAs("Select the output source for this GPO.")
        .withInfo(enumInfo("Output GPO 7 (not available on Nanobox)", kOutputSources).withAccess(7)),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_FRONT_GPO_1), Form::Int32).inBank(kOutputsB).cachedIn(kFrontGpo0 + 1).withArg(1)
        .handledBy(setFrontOutput, getCached)
        .describedAs("Select the output source for this Front GPO.")
        .withInfo(enumInfo("Output Front GPO 1", kOutputSources).withAccess(7)),
};

// Constant-initialised, so that other libraries' tables may refer to it at start-up.
constexpr auto kParameters = joined(
    statusGroup({kTimeout,
                 "The name of the Hardware-Applet (HAP) file on which this CaptureModules is based.",
                 kYesNo, kYesNo}),
    kOwnParameters);

}  // namespace

// Returns the whole table built at compile time: the shared board status group rows come first,
// then kOwnParameters in listed order, so a row's position here depends on how many rows
// statusGroup produces. Rows that differ only by index, such as pulse form generators 0 to 3 and
// GPOs 0 to 7, share one set handler and pass the index through withArg together with an offset
// cache slot. For example, the width limit kLargestPulseWidth of 34359738.36 µs divided by 8 ns
// ticks (0.008 µs) gives 4294967295, the largest unsigned 32-bit count.
Span<params::ParamSpec> acquisitionParameters() { return kParameters; }

}  // namespace orca::acquisition
