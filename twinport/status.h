// Board status, applet identity, camera status and the image selector. The board status
// group (FG_TIMEOUT, the status parameters and the host-answered seven) is shared by
// every applet; its handlers work on any port that offers StatusPort.
#pragma once

#include <array>
#include <cstdint>

#include "../framework/params/common_handlers.h"
#include "../framework/params/port.h"
#include "param_ids.h"

namespace orca::acquisition {

using params::ParamSpec;
using params::PortBase;
using params::RegisterRef;
using params::Value;

struct StatusRegisters {
  RegisterRef appletUid, buildTime, temperature, vccInt, vccAux, vccBram, linkWidth, linkSpeed, gen2Capable,
      partnerGen2Capable, payloadSize, extensionPresent, boardDetection, fpgaDna;
};

// What the board status handlers need from a port: the applet property and board
// monitor registers of process 0, and the port's buffer and camera state.
class StatusPort : public PortBase {
 public:
  using PortBase::PortBase;

  StatusRegisters status{};

  // Buffer fill level in percent, 100 during an overflow.
  virtual std::uint32_t bufferFillLevel() const = 0;
  // The overflow flag as bit 5 of the extended camera status: 0 or 1.
  virtual std::uint32_t bufferOverflow() const = 0;
  // Bit 0 of the extended camera status is forced while no camera feeds the port.
  virtual bool pixelClockForced() const = 0;

 protected:
  // The fourteen status registers, in binding order.
  void declareStatusRegisters();
};

void getAppletVersion(PortBase& port, const ParamSpec& parameter, void* buffer);
void getAppletRevision(PortBase& port, const ParamSpec& parameter, void* buffer);
// Applet properties and board monitor values: the process 0 register of the parameter,
// read with its own value type into the caller's buffer on behalf of the asking port.
void getBoardValue(PortBase& port, const ParamSpec& parameter, void* buffer);
void getHapFile(PortBase& port, const ParamSpec& parameter, void* buffer);
void getDmaStatus(PortBase& port, const ParamSpec& parameter, void* buffer);
void getBoardDetection(PortBase& port, const ParamSpec& parameter, void* buffer);
void getFillLevel(PortBase& port, const ParamSpec& parameter, void* buffer);
void getCameraStatus(PortBase& port, const ParamSpec& parameter, void* buffer);
void getCameraStatusExtended(PortBase& port, const ParamSpec& parameter, void* buffer);

void setImageSelectPeriod(PortBase& port, const ParamSpec& parameter, Value value);
void setImageSelect(PortBase& port, const ParamSpec& parameter, Value value);

// What differs between the applets in the shared group's rows.
struct StatusGroupVariant {
  int timeoutSlot;                 // cache slot of FG_TIMEOUT
  const char* hapFileDescription;  // names the kind of applet
  params::EnumKey yesNo;           // list of the PCIe and extension flags
  params::EnumKey boardDetection;  // list of FG_ALTERNATIVE_BOARD_DETECTION
};

// FG_TIMEOUT, the twenty board status parameters and the seven the host answers, in
// registration order.
constexpr std::array<ParamSpec, 28> statusGroup(const StatusGroupVariant& v) {
  using params::doubleInfo;
  using params::enumInfo;
  using params::Form;
  using params::integer64Info;
  using params::integerInfo;
  using params::param;
  using params::stringInfo;
  constexpr params::InfoSpec kNoInfo{};
  return {{
      param(ORCA_PARAM(FG_TIMEOUT), Form::Int32).cachedIn(v.timeoutSlot)
          .handledBy(params::setTimeout, params::getCached)
          .describedAs("Internal framegrabber image timeout. This is independend of the runtime timeout value.")
          .withInfo(integerInfo("Timeout", 2, 2147483646, 1).withAccess(7).withUnit("seconds")),
      param(ORCA_PARAM(FG_APPLET_VERSION), Form::Int32).readOnly()
          .handledBy(nullptr, getAppletVersion)
          .describedAs("Returns the applet version.")
          .withInfo(integerInfo("Applet version", 0, 0, 0)),
      param(ORCA_PARAM(FG_APPLET_REVISION), Form::Int32).readOnly()
          .handledBy(nullptr, getAppletRevision)
          .describedAs("Returns the applet revision.")
          .withInfo(integerInfo("Applet revision", 0, 0, 0)),
      param(ORCA_PARAM(FG_APPLET_ID), Form::String).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Returns the applet id.")
          .withInfo(stringInfo("Applet Id", nullptr)),
      param(ORCA_PARAM(FG_APPLET_BUILD_TIME), Form::String).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Returns the timestamp, the hardware applet file has been generated.")
          .withInfo(stringInfo("Build Time", nullptr)),
      param(ORCA_PARAM(FG_HAP_FILE), Form::String).readOnly()
          .handledBy(nullptr, getHapFile)
          .describedAs(v.hapFileDescription)
          .withInfo(stringInfo("HAP file", "*.hap")),
      param(ORCA_PARAM(FG_DMASTATUS), Form::Int32).readOnly()
          .handledBy(nullptr, getDmaStatus)
          .describedAs("Returns the status of the DMA transmission.")
          .withInfo(integerInfo("DMA Status", 0, 0, 0)),
      param(ORCA_PARAM(FG_CAMSTATUS), Form::Int32).readOnly()
          .handledBy(nullptr, getCameraStatus)
          .describedAs("Returns the status of a connected CameraLink camera. For CoaXPress this is not of interest.")
          .withInfo(integerInfo("Camera Status", 0, 1, 1)),
      param(ORCA_PARAM(FG_CAMSTATUS_EXTENDED), Form::Int32).readOnly()
          .handledBy(nullptr, getCameraStatusExtended)
          .describedAs("Returns the extended status of the camera. Bit = meaning: 0 = CameraPixelClk, 1 = CameraLval, 2 = CameraFval, 3 = Camera CC1 Signal, 4 = ExTrg / external trigger, 5 = BufferOverflow, 6 = BufferStatus-LSB, 7 = BufferStatus-MSB")
          .withInfo(integerInfo("Camera Status Extended", 0, 255, 1)),
      param(ORCA_PARAM(FG_SYSTEMMONITOR_FPGA_TEMPERATURE), Form::Double).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Returns the current FPGA die temperature.")
          .withInfo(doubleInfo("FGPA Temperature", 0, 1000.0, 0).withUnit("Celsius")),
      param(ORCA_PARAM(FG_SYSTEMMONITOR_FPGA_VCC_INT), Form::Double).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Returns the current FPGA internal Vcc.")
          .withInfo(doubleInfo("FGPA Vcc Int", -1000.0, 1000.0, 0).withUnit("V")),
      param(ORCA_PARAM(FG_SYSTEMMONITOR_FPGA_VCC_AUX), Form::Double).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Returns the current FPGA auxiliary Vcc.")
          .withInfo(doubleInfo("FGPA Vcc Aux", -1000.0, 1000.0, 0).withUnit("V")),
      param(ORCA_PARAM(FG_SYSTEMMONITOR_FPGA_VCC_BRAM), Form::Double).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Returns the current FPGA BRAM Vcc.")
          .withInfo(doubleInfo("FGPA Vcc BRAM", -1000.0, 1000.0, 0).withUnit("V")),
      param(ORCA_PARAM(FG_SYSTEMMONITOR_CURRENT_LINK_WIDTH), Form::Int32).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Returns the current PCIe link width.")
          .withInfo(integerInfo("Current Link Width", 0, 15, 0).withUnit("lanes")),
      param(ORCA_PARAM(FG_SYSTEMMONITOR_CURRENT_LINK_SPEED), Form::Double).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Returns the current PCIe link speed in Gibibyte (2^30 byte).")
          .withInfo(doubleInfo("Current Link Speed", 0, 1000.0, 0).withUnit("GB/s")),
      param(ORCA_PARAM(FG_SYSTEMMONITOR_PCIE_LINK_GEN2_CAPABLE), Form::Int32).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Information if the PCIe link is generation 2 capable.")
          .withInfo(enumInfo("PCIe Link Gen 2 Capable", v.yesNo)),
      param(ORCA_PARAM(FG_SYSTEMMONITOR_PCIE_LINK_PARTNER_GEN2_CAPABLE), Form::Int32).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Information if the PCIe link partner is generation 2 capable.")
          .withInfo(enumInfo("PCIe Link Partner Gen 2 Capable", v.yesNo)),
      param(ORCA_PARAM(FG_SYSTEMMONITOR_PCIE_TRAINED_PAYLOAD_SIZE), Form::Int32).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Returns the PCIe trained payload size.")
          .withInfo(integerInfo("PCIe Trained Payload Size", 0, 15, 0).withUnit("byte")),
      param(ORCA_PARAM(FG_SYSTEMMONITOR_EXTENSION_CONNECTOR_PRESENT), Form::Int32).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Information if the extension connector is present.")
          .withInfo(enumInfo("Extension Connector Present", v.yesNo)),
      param(ORCA_PARAM(FG_ALTERNATIVE_BOARD_DETECTION), Form::Int32).readOnly()
          .handledBy(nullptr, getBoardDetection)
          .describedAs("Indicates if the grabber is configured for an alternative PCIe board detection algorithm.")
          .withInfo(enumInfo("Alternative Board Detection", v.boardDetection)),
      param(ORCA_PARAM(FG_SYSTEMMONITOR_FPGA_DNA), Form::UInt64).readOnly()
          .handledBy(nullptr, getBoardValue)
          .describedAs("Returns the FPGA DNA.")
          .withInfo(integer64Info("FPGA DNA", 0, 144115188075855871, 0)),
      param(ORCA_PARAM(FG_TRANSFER_LEN), Form::Int32).answeredByHost().withInfo(kNoInfo),
      param(ORCA_PARAM(FG_NR_OF_PROCESSES), Form::Int32).answeredByHost().withInfo(kNoInfo),
      param(ORCA_PARAM(FG_NR_OF_DMAS), Form::Int32).answeredByHost().withInfo(kNoInfo),
      param(ORCA_PARAM(FG_NR_OF_CAMS), Form::Int32).answeredByHost().withInfo(kNoInfo),
      param(ORCA_PARAM(FG_DMA_PORT), Form::Int32).answeredByHost().withInfo(kNoInfo),
      param(ORCA_PARAM(FG_CAM_PORT), Form::Int32).answeredByHost().withInfo(kNoInfo),
      param(ORCA_PARAM(FG_APC_STOP_TIMEOUT), Form::Int32).answeredByHost().withInfo(kNoInfo),
  }};
}

}  // namespace orca::acquisition
