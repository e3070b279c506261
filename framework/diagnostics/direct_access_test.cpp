// Direct register and design access through the exports of every applet: the
// switches, the "DRA_" and "DDSA_" entries, raw accesses with the width rule, the
// settings file beside the library, the records of both categories and what the
// description XML shows of them. Expectations come from the runtime's view of each
// applet's design and from the host's own design tree, so they hold whatever
// registers and parameters an applet declares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../platform/bitrun/bitrun.h"
#include "../../platform/bitrun/hap_format.h"
#include "../../tests/support/applet_test.h"
#include "../../tests/support/environment.h"
#include "../../tests/support/info_records.h"
#include "direct_access.h"
#include "os.h"
#include "settings_store.h"

namespace {

namespace os = orca::templates::platform::os;
using orca::metadata::ParameterRecord;
using orca::test::AppletLibrary;
using orca::test::Board;
using orca::test::Instance;
using orca::test::ScopedEnvironment;

// The code every export returns, and that lastError then holds, when an instance does not know an
// identifier or a name; the tests compare against this exact value, not just any negative one.
constexpr int kInvalid = -2070;

// One register as the runtime reports it for the embedded design; its identifier is 1000000 +
// address, and its width decides whether the record uses 32-bit or 64-bit limits.
struct Register {
  std::string name;
  int address;
  int width;
  bool writable;
};

// The applet's embedded design, opened with the runtime.
class EmbeddedDesign {
 public:
  // Info fills length and image with the applet's embedded design, and the runtime opens that
  // memory image, so expectations follow whatever registers the shipped design declares.
  explicit EmbeddedDesign(const AppletLibrary& library) {
    std::uint64_t length = 0;
    const char* image = nullptr;
    library->Info(0x412, 0, 0, &length, &image);
    hap = hapOpenMemory(image, static_cast<std::size_t>(length), 1);
  }
  // Copying is deleted so that each handle is closed exactly once, by the object that opened it.
  ~EmbeddedDesign() { hapClose(hap); }
  EmbeddedDesign(const EmbeddedDesign&) = delete;
  EmbeddedDesign& operator=(const EmbeddedDesign&) = delete;

  void* handle() const { return hap; }
  // The runtime numbers registers from 1 to its register count, inclusive. The name comes first,
  // the address is looked up by name, and width and writability are looked up by address. The
  // tests rely on this order matching the order of the instance's "DRA_" entries.
  std::vector<Register> registers() const {
    std::vector<Register> out;
    for (int i = 1; i <= hapRegisterCount(hap); ++i) {
      const char* name = hapRegisterName(hap, i);
      const int address = hapRegisterAddress(hap, name);
      out.push_back({name, address, hapRegisterWidth(hap, address), hapRegisterWritable(hap, address) != 0});
    }
    return out;
  }

 private:
  void* hap;
};

// A design parameter of the host's tree with the display names of its categories.
struct DesignParameter {
  const ParameterRecord* record;
  // Built by collect from the top-level category downwards, so it matches the chain of categories
  // recordsBelow rebuilds under "Direct DS Access".
  std::string path;  // "A/B"
};

// The host's own view of an applet's design, through a host handle on a board of its
// own: the design parameter tree and the name lookup the applet's copies come from.
class HostDesign {
 public:
  // Members start in declaration order, so the runtime design and this object's own board exist
  // before init uses them. The four host exports are resolved by name, and the host handle sees
  // the same design without touching any board a test inspects.
  explicit HostDesign(const AppletLibrary& library) : design(library), host(os::loadLibrary(os::hostLibraryName())) {
    auto init = reinterpret_cast<void* (*)(const char*, void*, void*)>(os::findSymbol(host, "Fg_InitHandle"));
    info = reinterpret_cast<void* (*)(void*, int)>(os::findSymbol(host, "Fg_getParameterInfo"));
    idByName = reinterpret_cast<int (*)(void*, const char*)>(os::findSymbol(host, "Fg_getParameterIdByName"));
    freeGrabber = reinterpret_cast<int (*)(void*)>(os::findSymbol(host, "Fg_FreeGrabber"));
    handle = init("design.hap", board.get(), design.handle());
  }
  // The handle is freed before the host library is unloaded, because freeGrabber is code inside
  // that library.
  ~HostDesign() {
    freeGrabber(handle);
    os::unloadLibrary(host);
  }
  HostDesign(const HostDesign&) = delete;
  HostDesign& operator=(const HostDesign&) = delete;

  // The host's identifier for a design parameter name; the tests add 2000000 to it to get the
  // design access identifier an instance should use.
  int idOf(const std::string& name) const { return idByName(handle, name.c_str()); }
  // Every parameter record below the categories, top-level categories newest first.
  std::vector<DesignParameter> parameters() const {
    std::vector<DesignParameter> out;
    // info(handle, 0) yields the newest top-level category, and previousTop links to older ones
    // until null; each top-level display name starts the path.
    for (auto* top = static_cast<const ParameterRecord*>(info(handle, 0)); top; top = top->previousTop)
      collect(top, top->displayName, &out);
    return out;
  }

 private:
  // Depth-first over children in order: a category extends the path with "/" and its display name
  // and recurses; any other record is kept with the path of its category.
  static void collect(const ParameterRecord* category, const std::string& path, std::vector<DesignParameter>* out) {
    for (int i = 0; i < category->u.c.count; ++i) {
      const ParameterRecord* child = category->u.c.children[i];
      if (child->type == orca::metadata::kCategory) collect(child, path + "/" + child->displayName, out);
      else out->push_back({child, path});
    }
  }

  EmbeddedDesign design;
  Board board;
  void* host;
  void* (*info)(void*, int) = nullptr;
  int (*idByName)(void*, const char*) = nullptr;
  int (*freeGrabber)(void*) = nullptr;
  void* handle = nullptr;
};

// The kinds the walk accepts, as listed on DesignTree::enableAll; the settings test shows a kind
// outside this list (type 7) that can still be named explicitly.
bool acceptedKind(int type) {
  return type == 1 || type == 3 || type == 5 || type == 6 || type == 9 || type == 11 || type == 12;
}

// Collects names from index `first` to the end. With first = own count + register count, only the
// design access names remain; for example, 10 own and 4 register entries give the names from index
// 14 on.
std::vector<std::string> namesFrom(Instance& instance, int first) {
  std::vector<std::string> names;
  const auto& x = instance.exports();
  for (int i = first; i < x.Fg_getNrOfParameter(instance.ref()); ++i) names.push_back(x.Fg_getParameterName(instance.ref(), i));
  return names;
}

// The records below a category in tree order, with the display names of the
// categories between (the category itself not included).
void recordsBelow(const ParameterRecord* category, const std::string& path, std::vector<DesignParameter>* out) {
  // Unlike collect, the starting category's own name stays out of the path, and a first-level
  // category begins the path without a leading "/". A copy under "Direct DS Access" in categories
  // A then B gets "A/B", which is the design-side path collect gives when A is the design's
  // top-level category.
  for (int i = 0; i < category->u.c.count; ++i) {
    const ParameterRecord* child = category->u.c.children[i];
    if (child->type == orca::metadata::kCategory)
      recordsBelow(child, path.empty() ? child->displayName : path + "/" + child->displayName, out);
    else out->push_back({child, path});
  }
}

// Every category below `category` has siblings of other names.
void expectCategoriesOnce(const ParameterRecord* category) {
  // One set per level: insert reports false on a repeated display name. Recursing checks every
  // level, so a design category created twice for two entries that share it would show up here.
  std::set<std::string> seen;
  for (int i = 0; i < category->u.c.count; ++i) {
    const ParameterRecord* child = category->u.c.children[i];
    if (child->type != orca::metadata::kCategory) continue;
    EXPECT_TRUE(seen.insert(child->displayName).second) << child->displayName << " twice below " << category->displayName;
    expectCategoriesOnce(child);
  }
}

// A copy carries the design record's type, texts, access, attributes, limits and
// enumeration entries.
void expectCopy(const ParameterRecord& copy, const ParameterRecord& design) {
  // The parameter name only labels failure messages.
  const std::string name = copy.parameterName;
  EXPECT_EQ(copy.type, design.type) << name;
  EXPECT_STREQ(copy.displayName, design.displayName) << name;
  EXPECT_EQ(orca::test::text(&copy, 112), orca::test::text(&design, 112)) << name << " unit";
  EXPECT_EQ(copy.access, design.access) << name;
  EXPECT_EQ(copy.hostAttribute, design.hostAttribute) << name;
  EXPECT_EQ(copy.xmlFlag, design.xmlFlag) << name;
  // The design record's kind selects which union layout to compare: 32-bit limits, 64-bit limits,
  // a string, or the enumeration arrays. The limits are compared bytewise over the whole member.
  switch (design.type) {
    case 1: case 11:
      EXPECT_EQ(std::memcmp(&copy.u.i32, &design.u.i32, sizeof design.u.i32), 0) << name;
      break;
    case 6: case 9: case 12:
      EXPECT_EQ(std::memcmp(&copy.u.i64, &design.u.i64, sizeof design.u.i64), 0) << name;
      break;
    case 5:
      EXPECT_STREQ(copy.u.s.text, design.u.s.text) << name;
      break;
    case 3:
      // ASSERT stops before the loop indexes the copy's arrays when the counts differ, so a
      // shorter copy is never read past its end.
      ASSERT_EQ(copy.u.e.count, design.u.e.count) << name;
      for (int i = 0; i < design.u.e.count; ++i) {
        EXPECT_STREQ(copy.u.e.texts[i], design.u.e.texts[i]) << name;
        EXPECT_STREQ(copy.u.e.names[i], design.u.e.names[i]) << name;
        EXPECT_EQ(copy.u.e.values[i], design.u.e.values[i]) << name;
      }
      break;
    // Any other kind is expected to carry zeroed 64-bit limits in the copy, whatever the design
    // record holds.
    default:
      EXPECT_EQ(copy.u.i64.min, 0) << name << ": a kind without a known layout has no limits";
      EXPECT_EQ(copy.u.i64.max, 0) << name;
  }
}

struct Applet {
  const char* name;
  int ports;
};
// Each applet with its port count; every port gets its own categories, so the record tests loop
// over all ports.
const Applet kApplets[] = {{"Twinport", 2}, {"Widelane", 1}, {"Selfcheck", 1}};
// Lets gtest print a parameter by its applet name instead of its bytes.
void PrintTo(const Applet& applet, std::ostream* out) { *out << applet.name; }

class DirectAccess : public ::testing::TestWithParam<Applet> {
 protected:
  AppletLibrary& library() { return orca::test::applet(GetParam().name); }
  // The applet's own parameter count, without generated entries.
  int ownCount() {
    Board board;
    Instance plain(library(), board);
    return plain.exports().Fg_getNrOfParameter(plain.ref());
  }
  // EXPECT rather than ASSERT, because an ASSERT cannot return a value here; the start-up error is
  // added to the message.
  std::unique_ptr<Instance> open(const Board& board) {
    auto instance = std::make_unique<Instance>(library(), board);
    EXPECT_TRUE(instance->ok()) << GetParam().name << " start-up failed with " << instance->startError();
    return instance;
  }
};

// Names each instantiation after its applet, e.g.
// AllApplets/DirectAccess.RawAccessesFollowTheWidthRule/Twinport.
std::string applets(const ::testing::TestParamInfo<Applet>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(AllApplets, DirectAccess, ::testing::ValuesIn(kApplets), applets);

TEST_P(DirectAccess, RegisterEntriesExistOnlyWhenSwitchedOn) {
  const int own = ownCount();
  const std::vector<Register> registers = EmbeddedDesign(library()).registers();
  ASSERT_FALSE(registers.empty());
  const std::string first = "DRA_" + registers[0].name;
  Board board;
  {
    // "enabled" is not one of the four accepted words, so direct register access stays off for
    // this instance.
    ScopedEnvironment off("ORCA_ENABLE_DRA", "enabled");
    auto instance = open(board);
    const auto& x = instance->exports();
    EXPECT_EQ(x.Fg_getNrOfParameter(instance->ref()), own);
    EXPECT_EQ(x.Fg_getParameterIdByName(instance->ref(), first.c_str()), kInvalid);
    std::uint32_t value = 0x5a5a5a5a;
    // 1000100 lies in the register range without depending on the design, and the second
    // identifier names a real register; with the switch off both are refused and value keeps its
    // sentinel.
    for (int id : {1000100, 1000000 + registers[0].address}) {
      EXPECT_EQ(x.Fg_getParameterWithType(instance->ref(), id, &value, 0, 2), kInvalid) << id;
      EXPECT_EQ(instance->lastError(), kInvalid);
      EXPECT_EQ(x.Fg_setParameterWithType(instance->ref(), id, &value, 0, 2), kInvalid) << id;
    }
    EXPECT_EQ(value, 0x5a5a5a5au);
  }
  // "TRUE" enables direct register access only after lower-casing.
  ScopedEnvironment on("ORCA_ENABLE_DRA", "TRUE");
  auto instance = open(board);
  const auto& x = instance->exports();
  // The register entries come after the applet's own, one per register, in the runtime's order.
  ASSERT_EQ(x.Fg_getNrOfParameter(instance->ref()), own + static_cast<int>(registers.size()));
  for (std::size_t i = 0; i < registers.size(); ++i) {
    const int index = own + static_cast<int>(i);
    const std::string name = "DRA_" + registers[i].name;
    EXPECT_STREQ(x.Fg_getParameterName(instance->ref(), index), name.c_str());
    EXPECT_EQ(x.Fg_getParameterId(instance->ref(), index), 1000000 + registers[i].address) << name;
    EXPECT_EQ(x.Fg_getParameterIdByName(instance->ref(), name.c_str()), 1000000 + registers[i].address);
  }
  // Lookups that succeed leave lastError at 0.
  EXPECT_EQ(instance->lastError(), 0);
}

// Raw accesses of every applet pass the caller's port-less value to the board and
// its code back unchanged; a failed read leaves the caller's buffer alone.
TEST_P(DirectAccess, RawAccessesFollowTheWidthRule) {
  const std::vector<Register> registers = EmbeddedDesign(library()).registers();
  // A 32-bit register is needed so the test can show that exactly 4 bytes are taken and given
  // back.
  auto narrow = std::find_if(registers.begin(), registers.end(), [](const Register& r) { return r.width == 32; });
  ASSERT_NE(narrow, registers.end());
  ScopedEnvironment on("ORCA_ENABLE_DRA", "1");
  Board board;
  auto instance = open(board);
  const auto& x = instance->exports();
  const int id = 1000000 + narrow->address;

  // Eight bytes are offered, but only four belong to a 32-bit register. Port 5, which none of the
  // applets has, is passed to show that a raw access goes to the board whatever the caller's port.
  const unsigned char written[8] = {0xef, 0xbe, 0xad, 0xde, 0x11, 0x22, 0x33, 0x44};
  EXPECT_EQ(x.Fg_setParameterWithType(instance->ref(), id, const_cast<unsigned char*>(written), 5, 2), 0);
  // The first four bytes, read in little-endian order, are ef be ad de, i.e. 0xdeadbeef; bytes
  // 0x11 to 0x44 must not reach the board.
  EXPECT_EQ(board.peek(narrow->name), 0xdeadbeefu) << "4 bytes, zero-extended";
  unsigned char read[8];
  // Filling the buffer with 0xaa shows how many bytes a read writes: only the first four may
  // change.
  std::memset(read, 0xaa, sizeof read);
  EXPECT_EQ(x.Fg_getParameterWithType(instance->ref(), id, read, 0, 2), 0);
  EXPECT_EQ(std::memcmp(read, written, 4), 0);
  EXPECT_EQ(read[4], 0xaa) << "a register of 32 bits fills exactly 4 bytes";

  // The board now refuses reads of this register with -55; the instance must return that code
  // unchanged and store it as lastError.
  board.failReads(narrow->name, -55);
  std::memset(read, 0xaa, sizeof read);
  EXPECT_EQ(x.Fg_getParameterWithType(instance->ref(), id, read, 0, 2), -55);
  EXPECT_EQ(instance->lastError(), -55);
  EXPECT_EQ(std::count(read, read + 8, 0xaa), 8) << "untouched after a failed read";
  board.failWrites(narrow->name, -56);
  EXPECT_EQ(x.Fg_setParameterWithType(instance->ref(), id, const_cast<unsigned char*>(written), 0, 2), -56);
  EXPECT_EQ(instance->lastError(), -56);

  // Switching off later changes nothing for this instance.
  ScopedEnvironment off("ORCA_ENABLE_DRA", nullptr);
  // A code of 0 lets reads succeed again; the switch read when this instance was built still holds
  // after the environment was cleared.
  board.failReads(narrow->name, 0);
  EXPECT_EQ(x.Fg_getParameterWithType(instance->ref(), id, read, 0, 2), 0);
  EXPECT_EQ(instance->lastError(), 0);
}

TEST_P(DirectAccess, RegisterRecordsOnEveryPortAndNeverInTheXml) {
  const std::vector<Register> registers = EmbeddedDesign(library()).registers();
  ScopedEnvironment on("ORCA_ENABLE_DRA", "Yes");
  Board board;
  auto instance = open(board);
  for (int port = 0; port < GetParam().ports; ++port) {
    // Top-level categories, newest first; with only register access on, the register category is
    // the newest.
    const std::vector<const ParameterRecord*> top = orca::test::topLevel(*instance, port);
    ASSERT_FALSE(top.empty());
    const ParameterRecord* category = top.front();
    EXPECT_STREQ(category->displayName, "Direct Register Access") << "the newest top-level category";
    ASSERT_EQ(category->u.c.count, static_cast<int>(registers.size()));
    for (std::size_t i = 0; i < registers.size(); ++i) {
      const Register& reg = registers[i];
      const ParameterRecord* r = category->u.c.children[i];
      // Display name is the runtime name plus the width in parentheses: register "X" of 32 bits
      // shows "X (32)".
      EXPECT_EQ(std::string(r->displayName), reg.name + " (" + std::to_string(reg.width) + ")");
      EXPECT_EQ(std::string(r->parameterName), "DRA_" + reg.name);
      EXPECT_EQ(r->id, 1000000 + reg.address);
      // Access 7 for a writable register, 1 for a read-only one.
      EXPECT_EQ(r->access, reg.writable ? 7 : 1) << reg.name;
      EXPECT_EQ(r->hostAttribute, 1);
      EXPECT_EQ(r->xmlFlag, 1);
      EXPECT_EQ(r->port, port);
      EXPECT_EQ(r->unit, nullptr);
      // Registers wider than 32 bits get type 9 with 64-bit limits. A width of 64 or more uses all
      // ones, because shifting a 64-bit value by 64 is undefined; a 48-bit register gets 2^48 - 1.
      if (reg.width > 32) {
        EXPECT_EQ(r->type, 9) << reg.name;
        const std::uint64_t maximum = reg.width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << reg.width) - 1;
        EXPECT_EQ(r->u.i64.min, 0);
        EXPECT_EQ(static_cast<std::uint64_t>(r->u.i64.max), maximum) << reg.name;
        EXPECT_EQ(r->u.i64.inc, 1);
      } else {
        EXPECT_EQ(r->type, 1) << reg.name;
        EXPECT_EQ(r->u.i32.min, 0);
        // The shift is done in 64 bits so that a 32-bit width gives 0xffffffff after the cast
        // instead of an undefined 32-bit shift.
        EXPECT_EQ(static_cast<std::uint32_t>(r->u.i32.max), static_cast<std::uint32_t>((std::uint64_t{1} << reg.width) - 1));
        EXPECT_EQ(r->u.i32.inc, 1);
      }
    }
    int result = 0;
    // The XML must not mention register access at all, whether by entry name or by category name.
    const std::string xml = orca::test::xmlDocument(*instance, port, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(xml.find("DRA_"), std::string::npos);
    EXPECT_EQ(xml.find("DirectRegisterAccess"), std::string::npos);
  }
}

// "ORCA_ENABLE_DDSA": every design parameter of a kind the walk accepts, in the
// store's order after the applet's own names and the register entries; the by-index
// and by-name lookups know none of them.
TEST_P(DirectAccess, DesignAccessForEveryDesignParameter) {
  const int own = ownCount();
  const int registerCount = static_cast<int>(EmbeddedDesign(library()).registers().size());
  HostDesign host(library());
  const std::vector<DesignParameter> published = host.parameters();
  std::vector<std::string> expected;
  bool skipsOne = false;
  // Expectations come from the host's own tree, filtered by kind; skipsOne ensures the filter
  // really leaves something out for this design.
  for (const DesignParameter& p : published) {
    if (acceptedKind(p.record->type)) expected.push_back(std::string("DDSA_") + p.record->parameterName);
    else skipsOne = true;
  }
  ASSERT_TRUE(skipsOne) << "the design publishes a kind the walk leaves out";
  // Sorted, since the settings store keeps a section's keys in byte order, as the store test
  // shows.
  std::sort(expected.begin(), expected.end());

  // Both switches are on so the order can be checked: register entries first, then design entries.
  ScopedEnvironment dra("ORCA_ENABLE_DRA", "on");
  ScopedEnvironment ddsa("ORCA_ENABLE_DDSA", "True");
  Board board;
  auto instance = open(board);
  const auto& x = instance->exports();
  EXPECT_EQ(namesFrom(*instance, own + registerCount), expected);
  EXPECT_EQ(std::string(x.Fg_getParameterName(instance->ref(), own + registerCount - 1)).substr(0, 4), "DRA_");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Design access entries are listed by name but have no identifier by index or by name; each
    // refused lookup sets lastError.
    EXPECT_EQ(x.Fg_getParameterId(instance->ref(), own + registerCount + static_cast<int>(i)), kInvalid);
    EXPECT_EQ(x.Fg_getParameterIdByName(instance->ref(), expected[i].c_str()), kInvalid);
    EXPECT_EQ(instance->lastError(), kInvalid);
  }

  for (int port = 0; port < GetParam().ports; ++port) {
    const std::vector<const ParameterRecord*> top = orca::test::topLevel(*instance, port);
    ASSERT_GE(top.size(), 2u);
    // The design category is created after the register category, so it is the newest top-level
    // category.
    EXPECT_STREQ(top[0]->displayName, "Direct DS Access");
    EXPECT_STREQ(top[1]->displayName, "Direct Register Access");
    expectCategoriesOnce(top[0]);
    std::vector<DesignParameter> copies;
    recordsBelow(top[0], "", &copies);
    ASSERT_EQ(copies.size(), expected.size());
    const std::string xml = orca::test::xmlDocument(*instance, port);
    for (const DesignParameter& copy : copies) {
      // Drops the five characters of "DDSA_" to get the design parameter's name.
      const std::string name = std::string(copy.record->parameterName).substr(5);
      const DesignParameter* design = nullptr;
      for (const DesignParameter& p : published)
        if (p.record->parameterName == name) design = &p;
      ASSERT_NE(design, nullptr) << name;
      EXPECT_EQ(copy.path, design->path) << "the chain of design categories";
      // The copy's identifier is the host's identifier plus 2000000, the design access range.
      EXPECT_EQ(copy.record->id, 2000000 + host.idOf(name));
      EXPECT_EQ(copy.record->port, port);
      expectCopy(*copy.record, *design->record);
      // Copies of types 9 and 12 are expected to be missing from the XML and every other copy to
      // be present; the name attribute is accepted with either quote style.
      const bool rendered = copy.record->type != 9 && copy.record->type != 12;
      EXPECT_EQ(xml.find("Name='" + std::string(copy.record->parameterName) + "'") != std::string::npos ||
                    xml.find("Name=\"" + std::string(copy.record->parameterName) + "\"") != std::string::npos,
                rendered)
          << copy.record->parameterName;
    }
  }
}

TEST_P(DirectAccess, DesignAccessWithoutTheSwitchOrWithAnotherValue) {
  const int own = ownCount();
  Board board;
  // A digit other than 1, a leading blank, a word outside the four, and an empty value all leave
  // design access off.
  for (const char* value : {"2", " yes", "enabled", ""}) {
    ScopedEnvironment ddsa("ORCA_ENABLE_DDSA", value);
    auto instance = open(board);
    EXPECT_EQ(instance->exports().Fg_getNrOfParameter(instance->ref()), own) << "'" << value << "'";
  }
}

// Design access identifiers reach the host with the caller's port and type, whether
// or not design access was enabled.
TEST_P(DirectAccess, DesignIdentifiersGoToTheHost) {
  HostDesign host(library());
  // Design access is not switched on here; the identifiers still reach the host.
  const int frameCount = 2000000 + host.idOf("Device1_Process0_Statistics_FrameCount");
  const int label = 2000000 + host.idOf("Device1_Process0_Info_Label");
  Board board;
  board.preset("Device1_Process0_Statistics_FrameCount", 42);
  auto instance = open(board);
  const auto& x = instance->exports();
  std::uint32_t count = 0;
  // Port 3 lies beyond every applet's ports, yet the board log records port 3, so the caller's
  // port is passed through unchanged.
  EXPECT_EQ(x.Fg_getParameterWithType(instance->ref(), frameCount, &count, 3, 2), 0);
  EXPECT_EQ(count, 42u);
  EXPECT_EQ(board.log().back().port, 3u);
  // The host refuses a write to a read-only design parameter; the instance returns the host's
  // negative code and stores it as lastError.
  const int refused = x.Fg_setParameterWithType(instance->ref(), frameCount, &count, 0, 2);
  EXPECT_LT(refused, 0) << "read-only in the design";
  EXPECT_EQ(instance->lastError(), refused);
  char text[16] = "checked";
  // The label is written with type argument 6, and the board then holds the same text.
  EXPECT_EQ(x.Fg_setParameterWithType(instance->ref(), label, text, 0, 6), 0);
  EXPECT_EQ(instance->lastError(), 0);
  char back[32] = {};
  simPeekText(board.get(), "Device1_Process0_Info_Label", back, sizeof back);
  EXPECT_STREQ(back, "checked");
}

// "inspect.conf" beside the library: only the section named after the library's own
// file counts, with the file's rules for comments, blanks, sections and values.
TEST_P(DirectAccess, SettingsFileBesideTheLibrary) {
  const std::string applet = GetParam().name;
  const int own = ownCount();
  orca::test::ScratchDirectory scratch("inspect_" + applet);
  // The library is copied under its own file name and as "Renamed", so which section counts
  // follows the file name and not the applet.
  const std::string original =
      orca::test::readFile(orca::test::joinPath(orca::test::binaryDirectory(), os::pluginFileName(applet.c_str())));
  orca::test::writeFile(scratch.file(os::pluginFileName(applet.c_str())), original);
  orca::test::writeFile(scratch.file(os::pluginFileName("Renamed")), original);
  // A key holding a NUL byte names nothing, although the text before the NUL names a
  // design item.
  static const char kNulInKey[] = "Device1_Process0\0_Info_Label = yes\n";
  // Only the applet's section counts: for a repeated key the first value wins; blanks, tabs, CR
  // and trailing comments are trimmed; the value is split at the first "="; keys are
  // case-sensitive; names the design lacks are ignored; and "[]" keeps the current section. The
  // enabled ones are Control_Reset, Info_Label and FrameCount.
  const std::string settings =
      "# design access by section\n"
      "[Other]\n"
      "Device1_Process0_Statistics_Mode = yes\n"
      "  [ " + applet + " ]   # the applet's own section\n"
      "Device1_Process0_Statistics_FrameCount = yes # enabled despite the comment\n"
      "Device1_Process0_Statistics_FrameCount = no\n"
      "\tDevice1_Process0_Info_Label=TRUE\r\n"
      "Device1_Process0_Statistics_ByteCount = enabled\n"
      "Device1_Process0_Statistics_Mode = yes = no\n"
      "device1_process0_statistics_mode = yes\n"
      "No_Such_Parameter = on\n" +
      std::string(kNulInKey, sizeof kNulInKey - 1) +
      "[]\n"
      "Device1_Process0_Control_Reset = On\n";
  orca::test::writeFile(scratch.file("inspect.conf"), settings);

  HostDesign host(library());
  const std::vector<std::string> enabled = {"DDSA_Device1_Process0_Control_Reset", "DDSA_Device1_Process0_Info_Label",
                                            "DDSA_Device1_Process0_Statistics_FrameCount"};
  // Loaded from the scratch directory, so the library finds the inspect.conf written beside it.
  AppletLibrary copy(applet, scratch.path());
  Board board;
  Instance instance(copy, board);
  ASSERT_TRUE(instance.ok());
  EXPECT_EQ(namesFrom(instance, own), enabled);
  // Register access is off here, so the newest top-level category is the design category.
  const ParameterRecord* category = orca::test::topLevel(instance, 0).front();
  EXPECT_STREQ(category->displayName, "Direct DS Access");
  std::vector<DesignParameter> copies;
  recordsBelow(category, "", &copies);
  ASSERT_EQ(copies.size(), 3u);
  // Control_Reset has type 7, which the walk skips, but naming it in the file still yields a copy
  // in category "Control".
  EXPECT_EQ(copies[0].path, "Control") << "a kind the walk skips is still copied when named";
  EXPECT_EQ(copies[0].record->type, 7);
  EXPECT_EQ(copies[0].record->id, 2000000 + host.idOf("Device1_Process0_Control_Reset"));

  AppletLibrary renamed("Renamed", scratch.path());
  {
    Instance other(renamed, board);
    ASSERT_TRUE(other.ok());
    // The file has no [Renamed] section yet, so this instance adds no design entries.
    EXPECT_EQ(namesFrom(other, own), std::vector<std::string>{}) << "its section is [Renamed]";
  }
  // The file is read at construction: a change reaches only later instances.
  orca::test::writeFile(scratch.file("inspect.conf"),
                        settings + "[Renamed]\nDevice1_Process0_Statistics_ByteCount = on\n");
  Instance later(renamed, board);
  // The later instance reads the rewritten file; the instance built earlier keeps the three names
  // it started with.
  EXPECT_EQ(namesFrom(later, own), std::vector<std::string>{"DDSA_Device1_Process0_Statistics_ByteCount"});
  EXPECT_EQ(namesFrom(instance, own), enabled);
}

// Design access for everything sets every accepted parameter "On", also over a "no"
// in the settings file.
TEST_P(DirectAccess, DesignAccessForEverythingOverridesTheFile) {
  const std::string applet = GetParam().name;
  const int own = ownCount();
  orca::test::ScratchDirectory scratch("inspect_all_" + applet);
  orca::test::writeFile(scratch.file(os::pluginFileName(applet.c_str())),
                        orca::test::readFile(orca::test::joinPath(orca::test::binaryDirectory(),
                                                                  os::pluginFileName(applet.c_str()))));
  // The file switches FrameCount off with "no", but the environment switch below enables every
  // accepted parameter, and the name must still appear.
  orca::test::writeFile(scratch.file("inspect.conf"), "[" + applet + "]\nDevice1_Process0_Statistics_FrameCount = no\n");
  AppletLibrary copy(applet, scratch.path());
  ScopedEnvironment ddsa("ORCA_ENABLE_DDSA", "ON");
  Board board;
  Instance instance(copy, board);
  ASSERT_TRUE(instance.ok());
  const std::vector<std::string> names = namesFrom(instance, own);
  EXPECT_NE(std::find(names.begin(), names.end(), "DDSA_Device1_Process0_Statistics_FrameCount"), names.end());
}

// The settings file's rules, entry by entry.
TEST(SettingsStore, ReadsSectionsKeysAndValues) {
  orca::test::ScratchDirectory scratch("settings_store");
  orca::test::writeFile(scratch.file("inspect.conf"),
                        "top = level\n"
                        "[A] # comment\n"
                        "  key  =  value with blanks  \n"
                        "key = second\n"
                        "url = a=b # c\n"
                        "Key = upper\n"
                        "no equals sign\n"
                        "[]\n"
                        "after = empty brackets\n"
                        "[ B ]\n"
                        "# key = commented\n"
                        " = empty key\n"
                        "[x]\n"
                        "k=v\n");
  orca::diagnostics::SettingsStore store;
  // Set before reading, so the file's two "key" lines under [A] do not replace "kept": an existing
  // key keeps its first value.
  store.set("A", "key", "kept");
  store.readFile(scratch.file("inspect.conf"));
  // A missing file leaves the store as it was; the cases below still hold.
  store.readFile(scratch.file("missing.conf"));
  struct Case {
    const char* section;
    const char* key;
    const char* value;  // null: absent
  } cases[] = {
      {"", "top", "level"},   {"A", "key", "kept"},          {"A", "url", "a=b"},  {"A", "Key", "upper"},
      {"A", "after", "empty brackets"}, {"B", "key", nullptr}, {"B", "", "empty key"}, {"x", "k", "v"},
      {"A", "no equals sign", nullptr}, {"a", "Key", nullptr},
  };
  // The file's rules, case by case: lines before any section go into section ""; "url" keeps "a=b"
  // after the first "=" and loses its comment; "Key" and "key" are different keys; a line without
  // "=" adds nothing; "[]" leaves section A current; "[ B ]" becomes B; a line starting with "#"
  // adds nothing; " = empty key" stores an empty key; section names are case-sensitive.
  for (const Case& c : cases) {
    std::string value;
    EXPECT_EQ(store.get(c.section, c.key, &value), c.value != nullptr) << c.section << "::" << c.key;
    if (c.value) {
      EXPECT_EQ(value, c.value) << c.section << "::" << c.key;
    }
  }
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // Keys come back in byte order, so the upper-case "Key" sorts before "after" and "key".
  EXPECT_EQ(store.section("A"), (Pairs{{"Key", "upper"}, {"after", "empty brackets"}, {"key", "kept"}, {"url", "a=b"}}));
}

TEST(DirectAccessSwitch, AcceptsExactlyFourWordsAfterLowerCasing) {
  for (const char* on : {"yes", "YES", "True", "tRuE", "on", "ON", "1"})
    EXPECT_TRUE(orca::diagnostics::enablesAccess(on)) << on;
  // Blanks on either side, a trailing newline, "01" and other words are all refused: no trimming
  // and no numeric reading.
  for (const char* off : {"", " yes", "yes ", "2", "01", "enabled", "y", "On\n", "no"})
    EXPECT_FALSE(orca::diagnostics::enablesAccess(off)) << off;
}

TEST(DirectAccessIdentifiers, StayInTheirRanges) {
  using orca::diagnostics::designAccessId;
  using orca::diagnostics::registerAccessId;
  // Address 0 would give 1000000, which counts as an ordinary identifier, so it gets none.
  EXPECT_EQ(registerAccessId(0), 0) << "1000000 is an ordinary identifier";
  EXPECT_EQ(registerAccessId(1), 1000001);
  EXPECT_EQ(registerAccessId(0x1c60), 1000000 + 0x1c60);
  // 1000000 + 1000000 = 2000000 is still a raw access, the top of the register range.
  EXPECT_EQ(registerAccessId(1000000), 2000000) << "still a raw access";
  // 1000000 + 1000001 = 2000001 would fall on design access for host handle 1.
  EXPECT_EQ(registerAccessId(1000001), 0) << "would be design item 1";
  EXPECT_EQ(registerAccessId(-1), 0);
  EXPECT_EQ(designAccessId(1), 2000001);
  EXPECT_EQ(designAccessId(0x30000004), 2000000 + 0x30000004);
  EXPECT_EQ(designAccessId(0), 0);
  EXPECT_EQ(designAccessId(-5), 0);
  // 2147483647 + 2000000 does not fit in int, so the handle gets no identifier.
  EXPECT_EQ(designAccessId(2147483647), 0) << "no identifier past the int range";
}

// Registers at the edges of the address range, in a design of the test's own: only
// addresses 1 to 1000000 have an identifier that routes to a raw access (1000000 is an
// ordinary identifier, 2000001 and up design access), so only those are listed and
// described, and every "DRA_" name that is listed reaches its register.
TEST(DirectAccessAddresses, OnlyRegistersWithARawRouteAreListed) {
  struct Edge {
    const char* name;
    int address;
    bool listed;
  } edges[] = {{"Edge_AtZero", 0, false},
               {"Edge_AtOne", 1, true},
               {"Edge_AtTop", 1000000, true},
               {"Edge_PastTop", 1000001, false}};
  std::string description = orca::test::installedDescription("Twinport") + "\n";
  // Appends one 32-bit read-write register per edge to Twinport's installed description, e.g.
  // "register Edge_AtOne 1 32 rw".
  for (const Edge& e : edges) description += "register " + std::string(e.name) + " " + std::to_string(e.address) + " 32 rw\n";
  Board board;
  std::unique_ptr<Instance> instance;
  {
    orca::test::ScratchDirectory scratch("register_address_edges");
    orca::test::writeFile(scratch.file("Twinport.hap"), orca::sim::buildImage(description));
    // The instance is built inside this scope, so the scratch image and both switches only need to
    // exist while it starts; afterwards it keeps what it read.
    ScopedEnvironment external("__ORCA_FORCE_EXTERNAL_HAP", "");
    ScopedEnvironment dra("ORCA_ENABLE_DRA", "1");
    instance = std::make_unique<Instance>(orca::test::applet("Twinport"), board);
    ASSERT_TRUE(instance->ok()) << instance->startError();
  }
  const auto& x = instance->exports();
  for (const Edge& e : edges) {
    const std::string name = std::string("DRA_") + e.name;
    // Listed registers are found by name under 1000000 + address; the others are unknown names.
    EXPECT_EQ(x.Fg_getParameterIdByName(instance->ref(), name.c_str()), e.listed ? 1000000 + e.address : kInvalid) << name;
    EXPECT_EQ(orca::test::findRecord(*instance, 0, 1000000 + e.address) != nullptr, e.listed) << name;
  }
  // Every listed "DRA_" entry, read by its own identifier, must cause exactly one raw board access
  // to the register of the same name; the log is cleared first so that only this access is
  // counted.
  for (int i = 0; i < x.Fg_getNrOfParameter(instance->ref()); ++i) {
    const std::string name = x.Fg_getParameterName(instance->ref(), i);
    if (name.compare(0, 4, "DRA_") != 0) continue;
    board.clearLog();
    std::uint64_t value = 0;
    EXPECT_EQ(x.Fg_getParameterWithType(instance->ref(), x.Fg_getParameterId(instance->ref(), i), &value, 0, 4), 0) << name;
    const auto log = board.log();
    ASSERT_EQ(log.size(), 1u) << name;
    EXPECT_EQ(log[0].kind, SIM_ACCESS_RAW) << name;
    EXPECT_EQ(std::string("DRA_") + log[0].name, name);
  }
}

// A malformed host tree (a category that is its own child, a top-level chain that
// loops) is walked once per record.
TEST(DesignTree, WalksEveryRecordOnceWhateverTheLinks) {
  // Links that loop: top and inner each list themselves as a child, and top and older point at
  // each other through previousTop. The constructor below must still finish.
  ParameterRecord top{}, older{}, inner{}, value{};
  ParameterRecord* topChildren[] = {&inner, &top};
  ParameterRecord* innerChildren[] = {&value, &inner};
  top.type = inner.type = older.type = orca::metadata::kCategory;
  top.u.c.count = 2;
  top.u.c.children = topChildren;
  inner.u.c.count = 2;
  inner.u.c.children = innerChildren;
  top.previousTop = &older;
  older.previousTop = &top;
  value.type = orca::metadata::kInteger;
  value.id = 17;
  char name[] = "Value";
  value.parameterName = name;
  orca::diagnostics::DesignTree tree(&top);
  // find looks up the host handle, which for value is its id, 17.
  EXPECT_EQ(tree.find(17), &value);
  EXPECT_EQ(tree.parentOf(&value), &inner);
  EXPECT_EQ(tree.parentOf(&inner), &top);
  // older is reached only through the top-level chain, so it has no parent category.
  EXPECT_EQ(tree.parentOf(&older), nullptr);
  orca::diagnostics::SettingsStore store;
  tree.enableAll(store, "S");
  // value is the only non-category record, so enableAll adds just its parameter name, set to "On",
  // in section "S".
  EXPECT_EQ(store.section("S"), (std::vector<std::pair<std::string, std::string>>{{"Value", "On"}}));
}

}  // namespace
