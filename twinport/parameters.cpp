// The declarations of the acquisition applets' parameters, in Twinport's registration
// order. Widelane uses the same declarations in its own order.
#include "parameters.h"

#include "../framework/params/common_handlers.h"
#include "acquisition_port.h"
#include "param_ids.h"

namespace orca::acquisition {

using params::Form;
using params::getCached;
using params::param;
using params::ParamSpec;
using params::setTimeout;
using params::Value;

namespace {

const ParamSpec kParameters[] = {
    param(ORCA_PARAM(FG_TIMEOUT), Form::Int32).cachedIn(kTimeout).handledBy(setTimeout, getCached)
        .describedAs("Internal framegrabber image timeout. This is independend of the runtime timeout value."),
    param(ORCA_PARAM(FG_APPLET_VERSION), Form::Int32).readOnly()
        .describedAs("Returns the applet version."),
    param(ORCA_PARAM(FG_APPLET_REVISION), Form::Int32).readOnly()
        .describedAs("Returns the applet revision."),
    param(ORCA_PARAM(FG_APPLET_ID), Form::String).readOnly()
        .describedAs("Returns the applet id."),
    param(ORCA_PARAM(FG_APPLET_BUILD_TIME), Form::String).readOnly()
        .describedAs("Returns the timestamp, the hardware applet file has been generated."),
    param(ORCA_PARAM(FG_HAP_FILE), Form::String).readOnly()
        .describedAs("The name of the Hardware-Applet (HAP) file on which this CaptureModules is based."),
    param(ORCA_PARAM(FG_DMASTATUS), Form::Int32).readOnly()
        .describedAs("Returns the status of the DMA transmission."),
    param(ORCA_PARAM(FG_CAMSTATUS), Form::Int32).readOnly()
        .describedAs("Returns the status of a connected CameraLink camera. For CoaXPress this is not of interest."),
    param(ORCA_PARAM(FG_CAMSTATUS_EXTENDED), Form::Int32).readOnly()
        .describedAs("Returns the extended status of the camera. Bit = meaning: 0 = CameraPixelClk, 1 = CameraLval, 2 = CameraFval, 3 = Camera CC1 Signal, 4 = ExTrg / external trigger, 5 = BufferOverflow, 6 = BufferStatus-LSB, 7 = BufferStatus-MSB"),
    param(ORCA_PARAM(FG_SYSTEMMONITOR_FPGA_TEMPERATURE), Form::Double).readOnly()
        .describedAs("Returns the current FPGA die temperature."),
    param(ORCA_PARAM(FG_SYSTEMMONITOR_FPGA_VCC_INT), Form::Double).readOnly()
        .describedAs("Returns the current FPGA internal Vcc."),
    param(ORCA_PARAM(FG_SYSTEMMONITOR_FPGA_VCC_AUX), Form::Double).readOnly()
        .describedAs("Returns the current FPGA auxiliary Vcc."),
    param(ORCA_PARAM(FG_SYSTEMMONITOR_FPGA_VCC_BRAM), Form::Double).readOnly()
        .describedAs("Returns the current FPGA BRAM Vcc."),
    param(ORCA_PARAM(FG_SYSTEMMONITOR_CURRENT_LINK_WIDTH), Form::Int32).readOnly()
        .describedAs("Returns the current PCIe link width."),
    param(ORCA_PARAM(FG_SYSTEMMONITOR_CURRENT_LINK_SPEED), Form::Double).readOnly()
        .describedAs("Returns the current PCIe link speed in Gibibyte (2^30 byte)."),
    param(ORCA_PARAM(FG_SYSTEMMONITOR_PCIE_LINK_GEN2_CAPABLE), Form::Int32).readOnly()
        .describedAs("Information if the PCIe link is generation 2 capable."),
    param(ORCA_PARAM(FG_SYSTEMMONITOR_PCIE_LINK_PARTNER_GEN2_CAPABLE), Form::Int32).readOnly()
        .describedAs("Information if the PCIe link partner is generation 2 capable."),
    param(ORCA_PARAM(FG_SYSTEMMONITOR_PCIE_TRAINED_PAYLOAD_SIZE), Form::Int32).readOnly()
        .describedAs("Returns the PCIe trained payload size."),
    param(ORCA_PARAM(FG_SYSTEMMONITOR_EXTENSION_CONNECTOR_PRESENT), Form::Int32).readOnly()
        .describedAs("Information if the extension connector is present."),
    param(ORCA_PARAM(FG_ALTERNATIVE_BOARD_DETECTION), Form::Int32).readOnly()
        .describedAs("Indicates if the grabber is configured for an alternative PCIe board detection algorithm."),
    param(ORCA_PARAM(FG_SYSTEMMONITOR_FPGA_DNA), Form::UInt64).readOnly()
        .describedAs("Returns the FPGA DNA."),
    param(ORCA_PARAM(FG_TRANSFER_LEN), Form::Int32).answeredByHost(),
    param(ORCA_PARAM(FG_NR_OF_PROCESSES), Form::Int32).answeredByHost(),
    param(ORCA_PARAM(FG_NR_OF_DMAS), Form::Int32).answeredByHost(),
    param(ORCA_PARAM(FG_NR_OF_CAMS), Form::Int32).answeredByHost(),
    param(ORCA_PARAM(FG_DMA_PORT), Form::Int32).answeredByHost(),
    param(ORCA_PARAM(FG_CAM_PORT), Form::Int32).answeredByHost(),
    param(ORCA_PARAM(FG_APC_STOP_TIMEOUT), Form::Int32).answeredByHost(),
    param(ORCA_PARAM(FG_WIDTH), Form::Int32).cachedIn(kWidth)
        .describedAs("Image width of the acquisition ROI."),
    param(ORCA_PARAM(FG_HEIGHT), Form::Int32).cachedIn(kHeight)
        .describedAs("Image height of the acquisition ROI."),
    param(ORCA_PARAM(FG_XOFFSET), Form::Int32).cachedIn(kXOffset)
        .describedAs("X-offset of the acquisition ROI."),
    param(ORCA_PARAM(FG_YOFFSET), Form::Int32).cachedIn(kYOffset)
        .describedAs("Y-offset of the acquisition ROI."),
    param(ORCA_PARAM(FG_FILLLEVEL), Form::Int32).readOnly()
        .describedAs("Fill level of the buffers."),
    param(ORCA_PARAM(FG_OVERFLOW), Form::Int32).readOnly()
        .describedAs("Signals if the image buffer is in overflow state."),
    param(ORCA_PARAM(FG_FORMAT), Form::Int32).cachedIn(kFormat)
        .describedAs("Pixel format of the output image."),
    param(ORCA_PARAM(FG_PIXELDEPTH), Form::Int32).readOnly()
        .describedAs("Internal processing bit depth of the applet."),
    param(ORCA_PARAM(FG_LINE_PAYLOAD_SIZE), Form::Int32).readOnly()
        .describedAs("Line Payload Size i.e. Line length in Bits"),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_ENABLE), Form::Int32).cachedIn(kSimEnable)
        .describedAs("Camera"),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_WIDTH), Form::Int32).cachedIn(kSimWidth).startsAt(Value::ofInt(1024))
        .describedAs("Image width of camera simulator. Width is automatically rounded up to internal processing granularity. Reading the parameter will return the rounded value."),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_LINE_GAP), Form::Int32).cachedIn(kSimLineGap)
        .describedAs("Gap between lines of camera simulator. Value is automatically rounded up to internal processing granularity. Reading the parameter will return the rounded value."),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_HEIGHT), Form::Int32).cachedIn(kSimHeight).startsAt(Value::ofInt(1024))
        .describedAs("Image height of camera simulator."),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_FRAME_GAP), Form::Int32).cachedIn(kSimFrameGap)
        .describedAs("Line Gap between frames of camera simulator."),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_PATTERN), Form::Int32).cachedIn(kSimPattern)
        .describedAs("Horizontal"),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_PATTERN_OFFSET), Form::Int32).cachedIn(kSimPatternOffset)
        .describedAs("Adds the defined value as an offset to the generated patterns."),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_ROLL), Form::Int32).cachedIn(kSimRoll)
        .describedAs("On"),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_SELECT_MODE), Form::Int32).cachedIn(kSimSelectMode)
        .describedAs("Pixel Frequency"),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_PIXEL_FREQUENCY), Form::Double).cachedIn(kSimPixelFrequency).startsAt(Value::ofDouble(40.0))
        .describedAs("Defines the pixel frequency of the camera simulator."),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_LINERATE), Form::Double).cachedIn(kSimLineRate).startsAt(Value::ofDouble(10240.0))
        .describedAs("Defines the line rate of the camera simulator."),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_FRAMERATE), Form::Double).cachedIn(kSimFrameRate).startsAt(Value::ofDouble(10.0))
        .describedAs("Camera simulator framerate."),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_TRIGGER_MODE), Form::Int32).cachedIn(kSimTriggerMode)
        .describedAs("Free Run"),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_ACTIVE), Form::Int32).readOnly()
        .describedAs("Active parts for frequency generation."),
    param(ORCA_PARAM(FG_CAMERASIMULATOR_PASSIVE), Form::Int32).readOnly()
        .describedAs("Passive part for frequency generation."),
    param(ORCA_PARAM(FG_IMG_SELECT_PERIOD), Form::Int32).cachedIn(kImgSelectPeriod)
        .describedAs("Select the length of an image sequence. Only a single image of the sequence is grabbed."),
    param(ORCA_PARAM(FG_IMG_SELECT), Form::Int32).cachedIn(kImgSelect)
        .describedAs("Defines which image in a sequence is grabbed."),
    param(ORCA_PARAM(FG_AREATRIGGERMODE), Form::Int32).cachedIn(kTriggerMode)
        .describedAs("Trigger mode for the area trigger signal generation."),
    param(ORCA_PARAM(FG_TRIGGERSTATE), Form::Int32).cachedIn(kTriggerState)
        .describedAs("State of the trigger system."),
    param(ORCA_PARAM(FG_TRIGGER_FRAMESPERSECOND), Form::Double).cachedIn(kFramesPerSecond)
        .describedAs("Base frequency (=frame rate) of the trigger output."),
    param(ORCA_PARAM(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS), Form::Int32).readOnly()
        .describedAs("The trigger input signal frequency exceeds the allowed output frequency."),
    param(ORCA_PARAM(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR), Form::Int32).cachedIn(kExceededClear)
        .describedAs("Clear the exceeded period limits register."),
    param(ORCA_PARAM(FG_TRIGGERIN_DEBOUNCE), Form::Double).cachedIn(kDebounce)
        .describedAs("Set the debounce time for trigger input signals."),
    param(ORCA_PARAM(FG_GPI), Form::Int32).readOnly()
        .describedAs("Current input signal levels of all GPI inputs (Bitmask)."),
    param(ORCA_PARAM(FG_FRONT_GPI), Form::Int32).readOnly()
        .describedAs("Current input signal levels of all Front GPI inputs (Bitmask)."),
    param(ORCA_PARAM(FG_TRIGGERIN_SRC), Form::Int32).cachedIn(kInputSource)
        .describedAs("Select the trigger input source for external trigger mode."),
    param(ORCA_PARAM(FG_TRIGGERIN_POLARITY), Form::Int32).cachedIn(kInputPolarity)
        .describedAs("Polarity of the trigger input signal."),
    param(ORCA_PARAM(FG_TRIGGERIN_DOWNSCALE), Form::Int32).cachedIn(kInputDownscale)
        .describedAs("Downscale of the trigger input signals."),
    param(ORCA_PARAM(FG_TRIGGERIN_DOWNSCALE_PHASE), Form::Int32).cachedIn(kInputDownscalePhase)
        .describedAs("Select the pulse index for each downscale series."),
    param(ORCA_PARAM(FG_SENDSOFTWARETRIGGER), Form::Int32).cachedIn(kSoftwareCount)
        .describedAs("Add pulses to trigger queue."),
    param(ORCA_PARAM(FG_SOFTWARETRIGGER_IS_BUSY), Form::Int32).readOnly()
        .describedAs("Check if the trigger system is still processing software trigger pulses."),
    param(ORCA_PARAM(FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL), Form::Int32).readOnly()
        .describedAs("Number of pulses in queue which have to be processed."),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_SOURCE), Form::Int32).cachedIn(kStatsSource)
        .describedAs("Select the trigger input source for statistics."),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_POLARITY), Form::Int32).cachedIn(kStatsPolarity)
        .describedAs("Polarity of the trigger input signal for statistics."),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_PULSECOUNT), Form::Int32).readOnly()
        .describedAs("Pulse count of input."),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR), Form::Int32).cachedIn(kStatsPulseCountClear)
        .describedAs("Clear the input signal pulse counter."),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_FREQUENCY), Form::Double).readOnly()
        .describedAs("Current Frequency of the input pulses."),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_MINFREQUENCY), Form::Double).readOnly()
        .describedAs("The detected minimum input frequency."),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_MAXFREQUENCY), Form::Double).readOnly()
        .describedAs("The detected maximum input frequency."),
    param(ORCA_PARAM(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR), Form::Int32).cachedIn(kMinMaxClear)
        .describedAs("Clear minimum and maximum frequency measurement."),
    param(ORCA_PARAM(FG_TRIGGER_MULTIPLY_PULSES), Form::Int32).cachedIn(kMultiplyPulses)
        .describedAs("Upscale i.e. duplicate each external or software generated trigger pulse with a period specified by FG_TRIGGER_FRAMESPERSEC."),
    param(ORCA_PARAM(FG_TRIGGERQUEUE_MODE), Form::Int32).cachedIn(kQueueMode)
        .describedAs("Enable or disable the trigger queue and output frequency limitation specified by FG_TRIGGER_FRAMESPERSEC."),
    param(ORCA_PARAM(FG_TRIGGERQUEUE_FILLLEVEL), Form::Int32).readOnly()
        .describedAs("Filllevel of trigger queue."),
    param(ORCA_PARAM(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD), Form::Int32).cachedIn(kQueueOnThreshold)
        .describedAs("Set the threshold for generating a queue fill level ON event."),
    param(ORCA_PARAM(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD), Form::Int32).cachedIn(kQueueOffThreshold)
        .describedAs("Set the threshold for generating a queue fill level OFF event."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE), Form::Int32).cachedIn(kPfgDownscale0)
        .describedAs("Downscale factor of the pulse form generator input."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE), Form::Int32).cachedIn(kPfgPhase0)
        .describedAs("Select the pulse index for each downscale series."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN0_DELAY), Form::Double).cachedIn(kPfgDelay0)
        .describedAs("Delay between the input and the output."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN0_WIDTH), Form::Double).cachedIn(kPfgWidth0)
        .describedAs("Signal Output Width."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE), Form::Int32).cachedIn(kPfgDownscale0 + 1).withArg(1)
        .describedAs("Downscale factor of the pulse form generator input."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE), Form::Int32).cachedIn(kPfgPhase0 + 1).withArg(1)
        .describedAs("Select the pulse index for each downscale series."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN1_DELAY), Form::Double).cachedIn(kPfgDelay0 + 1).withArg(1)
        .describedAs("Delay between the input and the output."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN1_WIDTH), Form::Double).cachedIn(kPfgWidth0 + 1).withArg(1)
        .describedAs("Signal Output Width."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE), Form::Int32).cachedIn(kPfgDownscale0 + 2).withArg(2)
        .describedAs("Downscale factor of the pulse form generator input."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE), Form::Int32).cachedIn(kPfgPhase0 + 2).withArg(2)
        .describedAs("Select the pulse index for each downscale series."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN2_DELAY), Form::Double).cachedIn(kPfgDelay0 + 2).withArg(2)
        .describedAs("Delay between the input and the output."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN2_WIDTH), Form::Double).cachedIn(kPfgWidth0 + 2).withArg(2)
        .describedAs("Signal Output Width."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE), Form::Int32).cachedIn(kPfgDownscale0 + 3).withArg(3)
        .describedAs("Downscale factor of the pulse form generator input."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE), Form::Int32).cachedIn(kPfgPhase0 + 3).withArg(3)
        .describedAs("Select the pulse index for each downscale series."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN3_DELAY), Form::Double).cachedIn(kPfgDelay0 + 3).withArg(3)
        .describedAs("Delay between the input and the output."),
    param(ORCA_PARAM(FG_TRIGGER_PULSEFORMGEN3_WIDTH), Form::Double).cachedIn(kPfgWidth0 + 3).withArg(3)
        .describedAs("Signal Output Width."),
    param(ORCA_PARAM(FG_TRIGGERCAMERA_OUT_SELECT), Form::Int32).cachedIn(kCameraOutSelect)
        .describedAs("Select the output source."),
    param(ORCA_PARAM(FG_CLHS_TRIGGER_PULSE_MESSAGE), Form::Int32).cachedIn(kClhsPulseMessage)
        .describedAs("Set the CLHS Pulse Message."),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_0), Form::Int32).inBank(kOutputsA).cachedIn(kGpo0)
        .describedAs("Select the output source for this GPO."),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_1), Form::Int32).inBank(kOutputsA).cachedIn(kGpo0 + 1).withArg(1)
        .describedAs("Select the output source for this GPO."),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_2), Form::Int32).inBank(kOutputsA).cachedIn(kGpo0 + 2).withArg(2)
        .describedAs("Select the output source for this GPO."),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_3), Form::Int32).inBank(kOutputsA).cachedIn(kGpo0 + 3).withArg(3)
        .describedAs("Select the output source for this GPO."),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_FRONT_GPO_0), Form::Int32).inBank(kOutputsA).cachedIn(kFrontGpo0)
        .describedAs("Select the output source for this Front GPO."),
    param(ORCA_PARAM(FG_TRIGGEROUT_STATS_SOURCE), Form::Int32).cachedIn(kOutStatsSource)
        .describedAs("Select the pulse form generator which has to be analyzed."),
    param(ORCA_PARAM(FG_TRIGGEROUT_STATS_PULSECOUNT), Form::Int32).readOnly()
        .describedAs("Pulse count."),
    param(ORCA_PARAM(FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR), Form::Int32).cachedIn(kOutPulseCountClear)
        .describedAs("Clear pulse counter."),
    param(ORCA_PARAM(FG_MISSING_CAMERA_FRAME_RESPONSE), Form::Int32).readOnly()
        .describedAs("Frame grabber received no frame for trigger pulse."),
    param(ORCA_PARAM(FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR), Form::Int32).cachedIn(kMissingFrameClear)
        .describedAs("Clear Missing Camera Frame Response Register."),
    param(ORCA_PARAM(FG_TRIGGER_OUTPUT_EVENT_SELECT), Form::Int32).cachedIn(kOutputEventSelect)
        .describedAs("Select the pulse form generator for event monitoring."),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_4), Form::Int32).inBank(kOutputsB).cachedIn(kGpo0 + 4).withArg(4)
        .describedAs("Select the output source for this GPO."),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_5), Form::Int32).inBank(kOutputsB).cachedIn(kGpo0 + 5).withArg(5)
        .describedAs("Select the output source for this GPO."),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_6), Form::Int32).inBank(kOutputsB).cachedIn(kGpo0 + 6).withArg(6)
        .describedAs("Select the output source for this GPO."),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_GPO_7), Form::Int32).inBank(kOutputsB).cachedIn(kGpo0 + 7).withArg(7)
        .describedAs("Select the output source for this GPO."),
    param(ORCA_PARAM(FG_TRIGGEROUT_SELECT_FRONT_GPO_1), Form::Int32).inBank(kOutputsB).cachedIn(kFrontGpo0 + 1).withArg(1)
        .describedAs("Select the output source for this Front GPO."),
};

}  // namespace

Span<params::ParamSpec> acquisitionParameters() { return kParameters; }

}  // namespace orca::acquisition
