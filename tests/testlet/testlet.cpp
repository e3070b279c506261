// Testlet: an applet made only of tables, for the framework's tests. Three ports, a
// bank that only ports 0 and 2 serve, a double, a read-only register value, a host
// answered parameter, its own registration order, a default, an event alias and an
// information tree with a reopened category and per-port enumeration lists. It shows
// that nothing in the framework is shaped after one deliverable.
#include <cstring>
#include <memory>
#include <string>

#include "../../framework/instance/applet_definition.h"
#include "../../framework/instance/embedded.h"
#include "../../framework/instance/errors.h"
#include "../../framework/instance/instance.h"
#include "../../framework/metadata/tree_layout.h"
#include "../../framework/params/common_handlers.h"
#include "os.h"

namespace orca::testlet {
namespace {

namespace os = orca::templates::platform::os;

using params::Form;
using params::ParamSpec;
using params::PortBase;
using params::Value;

enum Id { TL_WAIT = 15, TL_GAIN = 5, TL_RATIO = 7, TL_STATUS = 9, TL_REENTER = 11, TL_ADD = 13, TL_DMAS = 3050, TL_TIMEOUT = 600 };
enum Slot { kGain, kRatio, kTotal, kTimeout, kSlots };

// The status list differs between ports; value 0 appears twice in the first.
constexpr params::EnumEntry kStatusEntries[] = {{"Idle", 0, "TL_IDLE"}, {"Busy", 1, "TL_BUSY"}, {"Off", 0, "TL_OFF"}};
constexpr params::EnumEntry kPort1StatusEntries[] = {{"Ready", 2, "TL_READY"}, {"Idle", 0, "TL_IDLE"}};
const params::EnumList kStatusList(kStatusEntries);
const params::EnumList kPort1StatusList(kPort1StatusEntries);
constexpr params::EnumKey kStatusKey = 1;

class TestletPort : public PortBase {
 public:
  TestletPort(instance::FgDsWrapperImpl& owner, unsigned index)
      : PortBase(owner, index, index == 1 ? 1u : 3u, values, kSlots) {
    const std::string p = "Testlet_Port" + std::to_string(index) + "_";
    gain = declare(p + "Gain");
    total = declare(p + "Total");
    ratio = declare("Testlet_Ratio");
    status = declare("Testlet_Status");
    release = declare("Testlet_Release");
  }
  params::RegisterRef gain, total, ratio, status, release;

  const params::EnumList* enumeration(params::EnumKey key) const override {
    if (key != kStatusKey) return nullptr;
    return index() == 1 ? &kPort1StatusList : &kStatusList;
  }

 private:
  Value values[kSlots];
};

TestletPort& of(PortBase& port) { return static_cast<TestletPort&>(port); }

void setGain(PortBase& port, const ParamSpec& parameter, Value v) {
  if (v.u32 > 100) params::raise(errors::kOutOfRange);
  params::CacheRestore restore(port.cached(parameter.slot));
  port.cached(parameter.slot) = v;
  port.write(of(port).gain, v.u32);
  restore.commit();
  // The gain bounds the ratio and the total; ports without a ratio record ignore it.
  port.setRecordDoubleMaximum(TL_RATIO, v.u32 / 100.0);
  port.setRecordMaximum(TL_ADD, 1000 - static_cast<std::int32_t>(v.u32));
}

void setRatio(PortBase& port, const ParamSpec& parameter, Value v) {
  params::CacheRestore restore(port.cached(parameter.slot));
  port.cached(parameter.slot) = v;
  port.writeValue(of(port).ratio, &v.f64, errors::kTypeDouble);
  restore.commit();
}

void getStatus(PortBase& port, const ParamSpec&, void* buffer) {
  std::uint32_t value = port.read(of(port).status);
  std::memcpy(buffer, &value, sizeof value);
}

// Adds to a running total: a cached value read, changed and written back, so two
// unserialised callers would lose updates.
void addToTotal(PortBase& port, const ParamSpec& parameter, Value v) {
  std::uint32_t total = port.cached(parameter.slot).u32;
  for (volatile int spin = 0; spin < 200; spin = spin + 1) {
  }
  port.cached(parameter.slot).u32 = total + v.u32;
  port.write(of(port).total, total + v.u32);
}

// Holds the parameter lock until the board's release register reads non-zero (at
// most ten seconds): lets tests see who waits for whom.
void waitForRelease(PortBase& port, const ParamSpec&, Value) {
  for (int i = 0; i < 10000 && port.read(of(port).release) == 0; ++i) os::sleepMilliseconds(1);
}

// A handler that wrongly goes through the dispatch again.
void reenter(PortBase& port, const ParamSpec&, Value v) {
  port.instance().setParameterWithType(TL_GAIN, &v.u32, port.index(), errors::kTypeUInt32);
}

constexpr ParamSpec kParameters[] = {
    params::param(ORCA_PARAM(TL_TIMEOUT), Form::Int32).cachedIn(kTimeout).handledBy(params::setTimeout, params::getCached)
        .withInfo(params::integerInfo("Timeout", 2, 2147483646, 0).withAccess(7)),
    params::param(ORCA_PARAM(TL_GAIN), Form::Int32).cachedIn(kGain).handledBy(setGain, params::getCached)
        .describedAs("Gain of the port.")
        .withInfo(params::integerInfo("Gain <dB> & \"more\"", 0, 100, 1).withAccess(3).withAttribute(2).withUnit("dB")),
    params::param(ORCA_PARAM(TL_RATIO), Form::Double).inBank(1).cachedIn(kRatio)
        .handledBy(setRatio, params::getCached).describedAs("Ratio, ports 0 and 2 only.")
        .startsAt(Value::ofDouble(0.5))
        .withInfo(params::doubleInfo("", 0.0, 0.0291038304567337, 0.25).withAccess(7)),
    params::param(ORCA_PARAM(TL_STATUS), Form::Int32).readOnly().readBy(getStatus).describedAs("Status word.")
        .withInfo(params::enumInfo("Status", kStatusKey)),
    params::param(ORCA_PARAM(TL_REENTER), Form::Int32).handledBy(reenter, nullptr)
        .withInfo(params::integerInfo("Re-enter", 0, 100, 1).withAccess(3)),
    params::param(ORCA_PARAM(TL_ADD), Form::Int32).cachedIn(kTotal).handledBy(addToTotal, params::getCached)
        .withInfo(params::integerInfo("Total", 0, 1000, 1).withAccess(3).withXml(0)),
    params::param(ORCA_PARAM(TL_DMAS), Form::Int32).answeredByHost(),
    params::param(ORCA_PARAM(TL_WAIT), Form::Int32).handledBy(waitForRelease, nullptr),
};

// A reopened category, a path whose first step is created on the way, a category
// whose parameters stay out of the XML, and a parameter without a record (TL_DMAS).
constexpr metadata::TreeNode kTree[] = {
    metadata::category("Gain & Level"),
    metadata::parameter(TL_GAIN),
    metadata::parameter(TL_RATIO),
    metadata::category("Status/2nd Stage"),
    metadata::parameter(TL_STATUS),
    metadata::parameter(TL_DMAS),
    metadata::category("Direct Register Access"),
    metadata::parameter(TL_REENTER),
    metadata::category("Gain & Level"),
    metadata::parameter(TL_TIMEOUT),
    metadata::parameter(TL_ADD),
};

// Enumerated in another order than declared.
constexpr int kOrder[] = {TL_STATUS, TL_GAIN, TL_RATIO, TL_TIMEOUT, TL_REENTER, TL_ADD, TL_DMAS, TL_WAIT};

constexpr instance::DefaultEntry kDefaults[] = {{TL_GAIN, Value::ofInt(10)}, {TL_TIMEOUT, Value::ofInt(77)}};

constexpr params::EventAlias kAliases[] = {{"TL_EVENT_B", "Testlet_EventB"}, {"TL_MISSING", "Testlet_NoSuchEvent"}};

// Gain stored and applied, the timeout only stored, the ratio reported from its getter and applied.
constexpr config::ConfigKey kConfigKeys[] = {{TL_GAIN, config::Source::Cache, config::kStoreAndApply},
                                             {TL_TIMEOUT, config::Source::Cache, config::kStore},
                                             {TL_RATIO, config::Source::Get, config::kStoreAndApply},
                                             {TL_STATUS, config::Source::Get, config::kNotRead}};

constexpr params::EnumEntry kLevels[] = {{"Low", 0, "TL_LOW"}, {"High", 1, "TL_HIGH"}};
const params::EnumList kLevelList(kLevels);
const params::EnumList* const kConstants[] = {&kLevelList};

std::unique_ptr<PortBase> createPort(instance::FgDsWrapperImpl& owner, unsigned index) {
  return std::make_unique<TestletPort>(owner, index);
}

const instance::AppletDefinition kTestlet = {
    "Testlet",
    "0.1",
    instance::FlagBit0::SkipsDefaults,
    instance::embeddedImage(),
    {"Framework test applet", "Tests", "class=test", "0.1", "0.1.0", "00000000-0000-4000-8000-000000000001",
     "00000000-0000-4000-8000-000000000002", instance::embeddedIcon(), 0, kConstants},
    kParameters,
    kOrder,
    3,
    createPort,
    kDefaults,
    nullptr,
    kAliases,
    kConfigKeys,
    kTree,
};

}  // namespace
}  // namespace orca::testlet

const orca::instance::AppletDefinition& orca::instance::applet() { return orca::testlet::kTestlet; }
