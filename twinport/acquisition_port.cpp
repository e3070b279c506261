/*
 * Builds one acquisition port from its layout. The constructor composes design register paths from
 * the layout's process numbers and channel, declares each path, and keeps the handles in grouped
 * structs (region, simulator, selector, trigger, pulse generators, outputs) for the handlers to
 * use. Enumeration keys resolve either to shared lists or to the layout's own lists. The buffer
 * and simulator queries read one register or one cache slot. The port holds a reference to its
 * layout, so the layout must outlive the port.
 */
#include "acquisition_port.h"

#include <string>

#include "region.h"

namespace orca::acquisition {

AcquisitionPort::AcquisitionPort(instance::FgDsWrapperImpl& owner, unsigned index, const AcquisitionLayout& l)
    : StatusPort(owner, index, l.banks, values, kSlotCount), layout(l) {
  // With cameraProcess 0, triggerProcess 2 and channel 0, `cam` is "Device1_Process0_" and `ch` is
  // "Device1_Process2_Trigger_TriggerCam0_".
  const std::string cam = "Device1_Process" + std::to_string(l.cameraProcess) + "_";
  const std::string trig = "Device1_Process" + std::to_string(l.triggerProcess) + "_Trigger_";
  const std::string c = std::to_string(l.channel);
  const std::string ch = trig + "TriggerCam" + c + "_";

  region.roiFrom = declare(cam + "Buffer_0_XROI_ROIRange_from");
  region.roiTo = declare(cam + "Buffer_0_XROI_ROIRange_to");
  region.xLength = declare(cam + "Buffer_0_DRAM_A_0_XLength");
  region.yLength = declare(cam + "Buffer_0_DRAM_A_0_YLength");
  region.xOffset = declare(cam + "Buffer_0_DRAM_A_0_XOffset");
  region.yOffset = declare(cam + "Buffer_0_DRAM_A_0_YOffset");
  region.overflow = declare(cam + "Overflow_OverflowOccurred");
  region.fillLevel = declare(cam + "Buffer_0_DRAM_A_0_FillLevel");

  const std::string simulatorPath = cam + "CameraSimulator_";
  simulator.imageWidth = declare(simulatorPath + "Size_ImageWidth");
  simulator.lineGap = declare(simulatorPath + "LineGap_Number");
  simulator.imageHeight = declare(simulatorPath + "Size_ImageHeight");
  simulator.frameGap = declare(simulatorPath + "FrameGap_Number");
  simulator.activePixel = declare(simulatorPath + "PixelFrequency_ActivePixel_Number");
  simulator.sequenceLength = declare(simulatorPath + "PixelFrequency_SequenceLength_ImageWidth");
  simulator.selectSource = declare(simulatorPath + "Enable_SelectSource");
  simulator.enableX = declare(simulatorPath + "EnableX_Enable_Value");
  simulator.yDivisor = declare(simulatorPath + "Y_Divisor");
  simulator.offset = declare(simulatorPath + "Offset_Value");
  simulator.frameDivisor = declare(simulatorPath + "Frame_Divisor");
  simulator.pixelClockMode = declare(simulatorPath + "ControlPixelClock_Mode");
  simulator.repeatDivisor = declare(simulatorPath + "PixelFrequency_RepeatPat_Divisor");
  simulator.freeRunSelect = declare(simulatorPath + "TriggerValve_FreeRun_Select");
  simulator.valveMode = declare(simulatorPath + "TriggerValve_TriggerValve_Mode");

  selector.period = declare(cam + "ImageSelector_FG_IMG_SELECT_PERIOD_Divisor");
  selector.phase = declare(cam + "ImageSelector_FG_IMG_SELECT_PHASE_Number");

  // Applet properties and board status live in process 0 whichever port asks.
  declareStatusRegisters();

  trigger.pfgClear = declare(ch + "PulseFormGenerators_Clear_Mode");
  trigger.selectExternal = declare(ch + "TriggerMode_SelectExternal_Select");
  trigger.pfgEnable = declare(ch + "PulseFormGenerators_Enable_Select");
  // Some registers sit in the trigger process's shared monitoring block and name the camera inside
  // the path as Cam<c>, rather than under the TriggerCam<c>_ prefix.
  trigger.resetMissing = declare(trig + "Monitoring_CheckForMissingFrame_Cam" + c + "_ResetMissing_Mode");
  trigger.clearQueuePulse = declare(ch + "Generators_ClearQueuePulse_Mode");
  trigger.enableQueue = declare(ch + "Generators_EnableQueue_Select");
  trigger.downscaleClear = declare(ch + "Downscale_Clear_Mode");
  trigger.clearDownscale = declare(ch + "Generators_ClearDownscale_Mode");
  // On a layout without synchronized mode, slaveMode is never declared and keeps the value it got
  // from the `trigger{}` initialiser.
  if (l.synchronizedMode) trigger.slaveMode = declare(ch + "Synchronize_SlaveMode_Select");
  trigger.minimumPeriod = declare(ch + "Generators_Generator_MinimumPeriod_Number");
  // queueStatus, debounce and the two input status registers carry no channel in their paths, so
  // both ports of one trigger process declare the same registers.
  trigger.queueStatus = declare(trig + "Monitoring_ReadQueueStatus_Status");
  trigger.clearOverride = declare(trig + "Monitoring_ClearOverrideCam" + c + "_Mode");
  trigger.debounce = declare(trig + "TriggerInput_Debounce8_Prescale_Period");
  trigger.inputStatus = declare(trig + "TriggerInput_InputStatus_Status");
  trigger.frontInputStatus = declare(trig + "TriggerInput_InputStatusFrontGPI_Status");
  trigger.inputSelect = declare(ch + "InputSelect_Select_Value");
  trigger.inputInvert = declare(ch + "InputSelect_Polarity_Invert");
  trigger.downscale = declare(ch + "Downscale_Downscale_Downscale");
  trigger.downscalePulse = declare(ch + "Downscale_Downscale_SelectedPulse");
  trigger.softwareTrigger = declare(ch + "TriggerMode_SoftwareTrigger_Mode");
  trigger.maximumReached = declare(ch + "Generators_Generator_MaximumReached_Status");
  trigger.queueValue = declare(ch + "Generators_QueueValue_Status");
  trigger.statsSelect = declare(ch + "StatisticsSelect_Select_Value");
  trigger.statsInvert = declare(ch + "StatisticsSelect_Polarity_Invert");
  trigger.readPulses = declare(ch + "InputStatistics_ReadPulses_Status");
  trigger.clearPulses = declare(ch + "InputStatistics_ClearPulses_Mode");
  trigger.readPeriod = declare(ch + "InputStatistics_ReadPeriod_Status");
  trigger.readMax = declare(ch + "InputStatistics_ReadMax_Status");
  trigger.readMin = declare(ch + "InputStatistics_ReadMin_Status");
  trigger.clearMinMax = declare(ch + "InputStatistics_ClearMinMax_Value");
  trigger.sequenceDownscale = declare(ch + "Generators_Sequence_Downscale");
  trigger.sequencePulse = declare(ch + "Generators_Sequence_SelectedPulse");
  trigger.queueFullValue = declare(ch + "Generators_Queue_QueueFullValue_Number");
  trigger.queueEnabled = declare(ch + "Generators_Queue_QueueEnabled_Select");
  trigger.onLevel = declare(ch + "Hysteresis_OnLevel_Number");
  trigger.offLevel = declare(ch + "Hysteresis_OffLevel_Number");
  trigger.clearMissingFrame = declare(trig + "Monitoring_ClearMissingFrame_Cam" + c + "_Mode");

  // There are four pulse form generators, matching the four cache slots reserved from each of
  // kPfgDownscale0, kPfgPhase0, kPfgDelay0 and kPfgWidth0. Generator 2's width, for example, is
  // "...PulseFormGenerators_PulseFormGenerator2_Width_Width".
  for (int k = 0; k < 4; ++k) {
    const std::string g = ch + "PulseFormGenerators_PulseFormGenerator" + std::to_string(k) + "_";
    pulse[k].downscale = declare(g + "Downscale_Downscale");
    pulse[k].selectedPulse = declare(g + "Downscale_SelectedPulse");
    pulse[k].delay = declare(g + "Delay_Delay_Width");
    pulse[k].width = declare(g + "Width_Width");
  }

  const std::string out = trig + "TriggerOutput_";
  const std::string camera = out + "CameraControl" + c + "_";
  outputs.cameraSelect = declare(camera + "SelectTrigger_Select_Select_Value");
  outputs.cameraInvert = declare(camera + "SelectTrigger_Polarity_Invert");
  outputs.clhsPulseWidth = declare(camera + "CLHSTrigger_EnablePulseWidth_Value");
  // Output indices are board-wide: with firstGpo 4 and gpoCount 4, only gpoSelect[4] to [7] are
  // declared and the others keep their initial value. The ranges must stay within the 8 GPO and 2
  // front array entries.
  for (int n = l.firstGpo; n < l.firstGpo + l.gpoCount; ++n) {
    const std::string select = out + "SelectOutput_Select" + std::to_string(n) + "_";
    outputs.gpoSelect[n] = declare(select + "Select_Select_Value");
    outputs.gpoInvert[n] = declare(select + "Polarity_Invert");
  }
  for (int n = l.firstFront; n < l.firstFront + l.frontCount; ++n) {
    const std::string select = out + "SelectFrontOutput_Select" + std::to_string(n) + "_";
    outputs.frontSelect[n] = declare(select + "Select_Select_Value");
    outputs.frontInvert[n] = declare(select + "Polarity_Invert");
  }
  outputs.statsSelect = declare(ch + "OutputStatistics_Select_Select");
  outputs.statsRead = declare(ch + "OutputStatistics_ReadPulses_Status");
  outputs.statsClear = declare(ch + "OutputStatistics_ClearPulses_Mode");
  outputs.eventSelect = declare(ch + "OutputEvent_Select_Select");

  // Sets the rate here too, so it holds before postInitialise resets the working values and sets
  // it again.
  sim.maxPixelRate = l.maxPixelRate;
}

// Trigger modes and output sources differ between ports and come from the layout; every other
// listed key returns a shared list, and any other key returns null.
const params::EnumList* AcquisitionPort::enumeration(params::EnumKey key) const {
  switch (key) {
    case kPixelFormats: return &kPixelFormatList;
    case kCameraSources: return &kCameraSourceList;
    case kPatterns: return &kPatternList;
    case kOnOff: return &kOnOffList;
    case kSpeedModes: return &kSpeedModeList;
    case kSimulatorTriggerModes: return &kSimulatorTriggerModeList;
    case kTriggerModes: return layout.triggerModes;
    case kTriggerStates: return &kTriggerStateList;
    case kPolarities: return &kPolarityList;
    case kBusyFlags: return &kBusyFlagList;
    case kApply: return &kApplyList;
    case kInputSources: return &kInputSourceList;
    case kOutputSources: return layout.outputSources;
    case kPulseMessages: return &kPulseMessageList;
    case kPulseGenerators: return &kPulseGeneratorList;
    case kYesNo: return &kYesNoList;
    default: return nullptr;
  }
}

std::uint32_t AcquisitionPort::bufferFillLevel() const { return fillLevel(*this); }

// Reports 1 only when the register reads exactly 1; any other value, such as 2, reports 0.
std::uint32_t AcquisitionPort::bufferOverflow() const { return read(region.overflow) == 1 ? 1 : 0; }

// Reads the cached kSimEnable value, not a register.
bool AcquisitionPort::pixelClockForced() const { return u32(kSimEnable) == 1; }

// Hands the port to the caller as its base type, owned through the returned pointer.
std::unique_ptr<params::PortBase> makeAcquisitionPort(instance::FgDsWrapperImpl& owner, unsigned index,
                                                      const AcquisitionLayout& layout) {
  return std::make_unique<AcquisitionPort>(owner, index, layout);
}

}  // namespace orca::acquisition
