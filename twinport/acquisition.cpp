/*
 * Holds the start-up work done after the ports exist, and the table of public event names.
 * postInitialise visits the ports in index order. For each one it sets the simulator working
 * values and the pixel frequency maximum, then resets its trigger generators with register writes.
 * The alias table pairs each public FG_ event name with the design event path it stands for.
 */
#include "acquisition.h"

#include "../framework/instance/instance.h"
#include "acquisition_port.h"
#include "param_ids.h"

namespace orca::acquisition {

void postInitialise(instance::FgDsWrapperImpl& instance) {
  // A failing register write ends the remaining generator resets, but every port still
  // gets its simulator working values: limits and rates are computed from them.
  bool resetting = true;
  for (unsigned i = 0; i < instance.portCount(); ++i) {
    auto& port = static_cast<AcquisitionPort&>(instance.portAt(i));
    // Discards any earlier working values: the geometry goes back to 1024 by 1024 and the frame
    // rate to 10. The pixel rate is then taken from the port's layout.
    port.sim = SimulatorState{};
    port.sim.maxPixelRate = port.layout.maxPixelRate;
    // Both this and the pixel rate are set before the writes, so they hold even on a port whose
    // writes throw.
    port.setRecordDoubleMaximum(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, port.layout.maxPixelFrequency);
    // After the first failure, the later ports skip their writes but still get the values set
    // above.
    if (!resetting) continue;
    // Sets the pulse form generator clear, pulses the queue clear and releases the generator
    // clear, in that order. A write that fails throws an int. When the second write throws on a
    // port, that port's clear stays at 1 and every later port gets no writes.
    try {
      port.write(port.trigger.pfgClear, 1);
      port.write(port.trigger.clearQueuePulse, 1);
      port.write(port.trigger.pfgClear, 0);
    } catch (int) {
      resetting = false;
    }
  }
}

// The first 32 entries cover camera 0: its overflow and frame start and end, rising and falling
// edges of inputs 0 to 7 and of front inputs 0 to 3, and its five monitoring events. The last 8
// entries cover the same camera events for camera 1. Rising maps to Pin<n> and falling to
// NotPin<n>. Overflow comes from process 0 or 1 according to the camera, while frame and
// monitoring events all come from process 2.
const params::EventAlias kTwinportEventAliases[40] = {
    {"FG_OVERFLOW_CAM0", "Device1_Process0_Overflow_Overflow"},
    {"FG_START_OF_FRAME_CAM_PORT_0", "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameStart"},
    {"FG_END_OF_FRAME_CAM_PORT_0", "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameEnd"},
    {"FG_TRIGGER_INPUT0_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin0"},
    {"FG_TRIGGER_INPUT0_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin0"},
    {"FG_TRIGGER_INPUT1_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin1"},
    {"FG_TRIGGER_INPUT1_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin1"},
    {"FG_TRIGGER_INPUT2_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin2"},
    {"FG_TRIGGER_INPUT2_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin2"},
    {"FG_TRIGGER_INPUT3_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin3"},
    {"FG_TRIGGER_INPUT3_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin3"},
    {"FG_TRIGGER_INPUT4_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin4"},
    {"FG_TRIGGER_INPUT4_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin4"},
    {"FG_TRIGGER_INPUT5_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin5"},
    {"FG_TRIGGER_INPUT5_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin5"},
    {"FG_TRIGGER_INPUT6_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin6"},
    {"FG_TRIGGER_INPUT6_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin6"},
    {"FG_TRIGGER_INPUT7_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin7"},
    {"FG_TRIGGER_INPUT7_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin7"},
    {"FG_TRIGGER_FRONT_GPI0_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputFrontEvents_Pin0"},
    {"FG_TRIGGER_FRONT_GPI0_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputFrontEvents_NotPin0"},
    {"FG_TRIGGER_FRONT_GPI1_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputFrontEvents_Pin1"},
    {"FG_TRIGGER_FRONT_GPI1_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputFrontEvents_NotPin1"},
    {"FG_TRIGGER_FRONT_GPI2_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputFrontEvents_Pin2"},
    {"FG_TRIGGER_FRONT_GPI2_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputFrontEvents_NotPin2"},
    {"FG_TRIGGER_FRONT_GPI3_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputFrontEvents_Pin3"},
    {"FG_TRIGGER_FRONT_GPI3_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputFrontEvents_NotPin3"},
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM0", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0Override"},
    {"FG_MISSING_CAM0_FRAME_RESPONSE", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0MissingFrame"},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM0_ON", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0HysteresisOn"},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM0_OFF", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0HysteresisOff"},
    {"FG_TRIGGER_OUTPUT_CAM0", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0OutputEvent"},
    {"FG_OVERFLOW_CAM1", "Device1_Process1_Overflow_Overflow"},
    {"FG_START_OF_FRAME_CAM_PORT_1", "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam1_FrameStart"},
    {"FG_END_OF_FRAME_CAM_PORT_1", "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam1_FrameEnd"},
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM1", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1Override"},
    {"FG_MISSING_CAM1_FRAME_RESPONSE", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1MissingFrame"},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM1_ON", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1HysteresisOn"},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM1_OFF", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1HysteresisOff"},
    {"FG_TRIGGER_OUTPUT_CAM1", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1OutputEvent"},
};

}  // namespace orca::acquisition
