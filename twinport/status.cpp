/*
 * Answers a port's applet and board status reads and sets its image select period and phase. Board
 * values come from a table that maps each parameter id to a StatusRegisters member and the type to
 * read it as. declareStatusRegisters must fill those members before any board get reads them. The
 * two camera status gets build on one word that merges the port's buffer fill level and overflow
 * with the host's extended status. The two image select setters keep the select below the period
 * by checking each new value against the other's cached one before anything is written.
 */
#include "status.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "../framework/instance/errors.h"
#include "../framework/instance/instance.h"
#include "acquisition_port.h"
#include "param_ids.h"

namespace orca::acquisition {
namespace {

using params::CacheRestore;
using params::raise;

// static_cast does no check, so these callbacks must only be registered on ports whose dynamic
// type is StatusPort or AcquisitionPort.
const StatusPort& statusPort(PortBase& port) { return static_cast<const StatusPort&>(port); }
AcquisitionPort& acquisition(PortBase& port) { return static_cast<AcquisitionPort&>(port); }

// Copies the raw bytes of value, so buffer must hold sizeof(T) bytes and need not be aligned. An
// explicit T such as std::uint32_t fixes the width written for a literal.
template <class T>
void store(void* buffer, T value) {
  std::memcpy(buffer, &value, sizeof value);
}

// One status read: the parameter id, the member of StatusRegisters that holds its register, and
// the type readValue converts it to.
struct BoardValue {
  int id;
  params::RegisterRef StatusRegisters::*reg;
  int type;
};
// Searched in order by getBoardValue, so an id must appear at most once. An id that is missing
// here is refused there with kInvalidParameter. boardDetection is not listed because
// getBoardDetection maps its value itself.
constexpr BoardValue kBoardValues[] = {
    {FG_APPLET_ID, &StatusRegisters::appletUid, errors::kTypeString},
    {FG_APPLET_BUILD_TIME, &StatusRegisters::buildTime, errors::kTypeString},
    {FG_SYSTEMMONITOR_FPGA_TEMPERATURE, &StatusRegisters::temperature, errors::kTypeDouble},
    {FG_SYSTEMMONITOR_FPGA_VCC_INT, &StatusRegisters::vccInt, errors::kTypeDouble},
    {FG_SYSTEMMONITOR_FPGA_VCC_AUX, &StatusRegisters::vccAux, errors::kTypeDouble},
    {FG_SYSTEMMONITOR_FPGA_VCC_BRAM, &StatusRegisters::vccBram, errors::kTypeDouble},
    {FG_SYSTEMMONITOR_CURRENT_LINK_WIDTH, &StatusRegisters::linkWidth, errors::kTypeUInt32},
    {FG_SYSTEMMONITOR_CURRENT_LINK_SPEED, &StatusRegisters::linkSpeed, errors::kTypeDouble},
    {FG_SYSTEMMONITOR_PCIE_LINK_GEN2_CAPABLE, &StatusRegisters::gen2Capable, errors::kTypeUInt32},
    {FG_SYSTEMMONITOR_PCIE_LINK_PARTNER_GEN2_CAPABLE, &StatusRegisters::partnerGen2Capable, errors::kTypeUInt32},
    {FG_SYSTEMMONITOR_PCIE_TRAINED_PAYLOAD_SIZE, &StatusRegisters::payloadSize, errors::kTypeUInt32},
    {FG_SYSTEMMONITOR_EXTENSION_CONNECTOR_PRESENT, &StatusRegisters::extensionPresent, errors::kTypeUInt32},
    {FG_SYSTEMMONITOR_FPGA_DNA, &StatusRegisters::fpgaDna, errors::kTypeUInt64},
};

// Bits 0 to 4 and 8 to 31 come from the host; bit 0 is forced while no camera feeds the
// port; bit 5 is the overflow and bits 6 and 7 the buffer fill quarter. Read in this
// order: fill level, overflow flag, host status.
std::uint32_t extendedStatus(const StatusPort& p) {
  const std::uint32_t level = p.bufferFillLevel();
  const std::uint32_t overflow = p.bufferOverflow();
  std::uint32_t host = 0;
  p.getHostParameter(FG_CAMSTATUS_EXTENDED, &host, errors::kTypeUInt32);
  // A level of 60, for example, is at least 50 and below 75, so it gives quarter 2.
  const std::uint32_t bufferStatus = level < 25 ? 0 : level < 50 ? 1 : level < 75 ? 2 : 3;
  const std::uint32_t pixelClock = p.pixelClockForced() ? 1 : 0;
  // The mask clears host bits 5 to 7 so that overflow and fill quarter replace them. Bit 0 is only
  // ORed in, so the host's bit 0 passes through when the clock is not forced. With host 0x1f,
  // overflow 1 and level 80, the result is 0x1f | 0x20 | 0xc0 = 0xff.
  return (host & ~0xe0u) | pixelClock | overflow << 5 | bufferStatus << 6;
}

}  // namespace

// Every name is fixed to Process0, so each port reads the same board registers.
void StatusPort::declareStatusRegisters() {
  const std::string board = "Device1_Process0_BoardStatus_";
  status.appletUid = declare("Device1_Process0_AppletProperties_AppletUid");
  status.buildTime = declare("Device1_Process0_AppletProperties_BuildTime");
  status.temperature = declare(board + "FpgaTemperature");
  status.vccInt = declare(board + "FpgaVccInt");
  status.vccAux = declare(board + "FpgaVccAux");
  status.vccBram = declare(board + "FpgaVccBram");
  status.linkWidth = declare(board + "PcieCurrentLinkWidth");
  status.linkSpeed = declare(board + "PcieCurrentLinkSpeed");
  status.gen2Capable = declare(board + "PcieLinkGen2Capable");
  status.partnerGen2Capable = declare(board + "PcieLinkPartnerGen2Capable");
  status.payloadSize = declare(board + "PcieTrainedPayloadSize");
  status.extensionPresent = declare(board + "ExtensionConnectorPresent");
  status.boardDetection = declare(board + "AlternativeBoardDetection");
  status.fpgaDna = declare(board + "FpgaDNA");
}

void getAppletVersion(PortBase&, const ParamSpec&, void* buffer) { store<std::uint32_t>(buffer, 3); }

void getAppletRevision(PortBase&, const ParamSpec&, void* buffer) { store<std::uint32_t>(buffer, 0); }

// Linear search in kBoardValues; readValue writes into buffer using the entry's type.
void getBoardValue(PortBase& port, const ParamSpec& parameter, void* buffer) {
  const auto& p = statusPort(port);
  for (const BoardValue& b : kBoardValues)
    if (b.id == parameter.id) return p.readValue(p.status.*b.reg, buffer, b.type);
  raise(errors::kInvalidParameter);
}

void getHapFile(PortBase& port, const ParamSpec&, void* buffer) {
  const std::string& name = port.instance().hapFileName();
  // Copies the terminating null as well, so buffer must hold size() + 1 bytes.
  std::memcpy(buffer, name.c_str(), name.size() + 1);
}

void getDmaStatus(PortBase& port, const ParamSpec&, void* buffer) {
  port.getHostParameter(FG_DMASTATUS, buffer, errors::kTypeUInt32);
}

void getBoardDetection(PortBase& port, const ParamSpec&, void* buffer) {
  const auto& p = statusPort(port);
  // Inverts the register: 0 reports 1 and 1 reports 0. Any other value raises kNotSupported
  // instead of writing buffer.
  switch (p.read(p.status.boardDetection)) {
    case 0: return store<std::uint32_t>(buffer, 1);
    case 1: return store<std::uint32_t>(buffer, 0);
    default: raise(errors::kNotSupported);
  }
}

// The buffer width follows the return type of bufferFillLevel, since store deduces T here.
void getFillLevel(PortBase& port, const ParamSpec&, void* buffer) { store(buffer, statusPort(port).bufferFillLevel()); }

void getCameraStatus(PortBase& port, const ParamSpec&, void* buffer) {
  // Only bit 0 of the extended word, which is the host's bit 0 or the forced pixel clock bit.
  store<std::uint32_t>(buffer, extendedStatus(statusPort(port)) & 1u);
}

void getCameraStatusExtended(PortBase& port, const ParamSpec&, void* buffer) {
  store(buffer, extendedStatus(statusPort(port)));
}

void setImageSelectPeriod(PortBase& port, const ParamSpec&, Value value) {
  auto& p = acquisition(port);
  // Period must lie in 1 to 256.
  if (value.u32 < 1 || value.u32 > 256) raise(errors::kOutOfRange);
  CacheRestore restore(p.cached(kImgSelectPeriod));
  p.cached(kImgSelectPeriod) = value;
  // The new period is cached first and then checked against the cached select. With select 3,
  // period 3 is refused because 3 >= 3, while 4 passes. commit is reached only after the check and
  // the register write both pass.
  if (p.u32(kImgSelect) >= value.u32) raise(errors::kOutOfRange);
  p.write(p.selector.period, value.u32);
  restore.commit();
}

void setImageSelect(PortBase& port, const ParamSpec&, Value value) {
  auto& p = acquisition(port);
  if (value.u32 >= 256) raise(errors::kOutOfRange);
  CacheRestore restore(p.cached(kImgSelect));
  p.cached(kImgSelect) = value;
  // Phase must be below 256 and below the cached period, so period 4 allows selects 0 to 3. The
  // cache already holds the new value when the check runs, and commit only follows the write.
  if (value.u32 >= p.u32(kImgSelectPeriod)) raise(errors::kOutOfRange);
  p.write(p.selector.phase, value.u32);
  restore.commit();
}

}  // namespace orca::acquisition
