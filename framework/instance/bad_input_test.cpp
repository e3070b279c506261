// Every export with null and invalid arguments, for every applet: the documented
// result and last error, and nothing changed (no register written, the same saved
// configuration and description document afterwards). An applet is one row.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../platform/bitrun/bitrun.h"
#include "../../platform/grabhost/grabhost.h"
#include "../../tests/support/applet_test.h"
#include "../../tests/support/environment.h"
#include "../../tests/support/info_records.h"

namespace {

using orca::test::AppletExports;
using orca::test::Board;
using orca::test::Instance;
using orca::test::readTextFile;
using orca::test::Ref;
using orca::test::ScratchDirectory;

// Each name is one instantiation of the BadInput suite, so every test below runs once per applet.
const char* const kApplets[] = {"Twinport", "Widelane", "Selfcheck"};

// A valid identifier, so each invalid call below fails only on the argument under test.
constexpr int FG_TIMEOUT = 600;       // a parameter of every applet
// The loop compares against kMarker when a call expects this; INT_MIN is not among the codes in
// errors.h, so it cannot clash with a real expectation.
constexpr int kUnchanged = INT_MIN;   // the call leaves the last error as it was
// Before every call the loop calls Fg_AllocShading, which leaves -1 (kShadingUnavailable). A call
// that does not touch the last error therefore reads back as -1.
constexpr int kMarker = -1;           // the last error Fg_AllocShading leaves before each call

// One call: its result as a number (a pointer result as 0 for null, 1 otherwise), the
// documented result and the last error it leaves.
struct Call {
  // Label shown through SCOPED_TRACE when an expectation fails.
  std::string what;
  // Every export's result is widened to int64 so that int, unsigned, mask and pointer results
  // compare the same way.
  std::function<std::int64_t()> call;
  std::int64_t result;
  // The expected last error, or kUnchanged when the call must leave it as it was.
  int lastError;
};

// Only nullness of a pointer result is compared; the pointed-to data is not checked here.
std::int64_t pointer(const void* p) { return p ? 1 : 0; }

// The calls on a live instance with invalid arguments.
std::vector<Call> invalidCalls(const AppletExports& x, Ref ref, unsigned ports) {
  std::vector<Call> calls;
  // Collects each call with its expected result and last error; the closures run later, in the
  // test loop.
  auto add = [&](std::string what, std::function<std::int64_t()> call, std::int64_t result, int lastError) {
    calls.push_back({std::move(what), std::move(call), result, lastError});
  };
  // Static, so the address the closures capture stays valid after invalidCalls returns. Eight
  // bytes hold any value form, including a 64-bit read.
  static std::uint64_t value;  // room for any form, also a 64-bit read
  // Parameter indices run below count, so count itself is the first index past the end.
  const int count = x.Fg_getNrOfParameter(ref);

  // Type code 2 is kTypeUInt32. A null value pointer is refused with kInvalidParameter both as the
  // result and as the last error.
  add("set with a null value", [=] { return x.Fg_setParameterWithType(ref, FG_TIMEOUT, nullptr, 0, 2); }, -2070, -2070);
  add("get with a null value", [=] { return x.Fg_getParameterWithType(ref, FG_TIMEOUT, nullptr, 0, 2); }, -2070, -2070);
  // 1000000 equals kLastOrdinaryId and kDirectRegisterBase; 1500000 lies above
  // kDirectRegisterBase. On this instance both are refused like 0 and the negative ids.
  for (int id : {0, -1, INT_MIN, 1000000, 1500000}) {
    add("set id " + std::to_string(id), [=] { return x.Fg_setParameterWithType(ref, id, &value, 0, 2); }, -2070, -2070);
    add("get id " + std::to_string(id), [=] { return x.Fg_getParameterWithType(ref, id, &value, 0, 2); }, -2070, -2070);
  }
  // ports is one past the last port. Port 2 is also expected to fail, so these expectations hold
  // only for applets with at most two ports.
  for (unsigned port : {ports, 2u, 0xFFFFFFFFu}) {
    add("set on port " + std::to_string(port),
        [=] { return x.Fg_setParameterWithType(ref, FG_TIMEOUT, &value, port, 2); }, -2070, -2070);
    add("get on port " + std::to_string(port),
        [=] { return x.Fg_getParameterWithType(ref, FG_TIMEOUT, &value, port, 2); }, -2070, -2070);
  }
  // Out-of-range indices: the name lookup answers null and the id lookup -2070, both leaving -2070
  // as the last error.
  for (int index : {-1, INT_MIN, count, count + 1000000}) {
    add("name of index " + std::to_string(index), [=] { return pointer(x.Fg_getParameterName(ref, index)); }, 0, -2070);
    add("id of index " + std::to_string(index), [=] { return x.Fg_getParameterId(ref, index); }, -2070, -2070);
  }
  // Static for the same lifetime reason as value: the closures keep its c_str() pointer.
  static const std::string longName(300, 'F');
  // Null, empty, a lower-case spelling of a real name and a 300-character name. Because
  // "fg_timeout" must fail, name lookup is expected to match case exactly.
  for (const char* name : {static_cast<const char*>(nullptr), "", "fg_timeout", longName.c_str()}) {
    // Only the label is cut to 12 characters; the call still receives the full name.
    const std::string shown = name ? "\"" + std::string(name).substr(0, 12) + "\"" : "null";
    add("id of name " + shown, [=] { return x.Fg_getParameterIdByName(ref, name); }, -2070, -2070);
    add("event mask of " + shown, [=] { return static_cast<std::int64_t>(x.Fg_getEventMask(ref, name)); }, 0, -2070);
  }
  // None of these masks may yield an event name: a zero mask, two bits at once, and every bit set.
  for (std::uint64_t mask : {std::uint64_t{0}, std::uint64_t{3}, ~std::uint64_t{0}})
    add("event name of mask " + std::to_string(mask), [=] { return pointer(x.Fg_getEventName(ref, mask)); }, 0, -2070);
  // An invalid port gives a null information pointer, but the last error must stay at kMarker.
  for (int port : {-1, 4, INT_MIN, static_cast<int>(ports)})
    add("information of port " + std::to_string(port), [=] { return pointer(x.Fg_getParameterInfo(ref, port)); }, 0,
        kUnchanged);

  // Static storage shared by the XML closures. length is reset inside each closure because the
  // closures share it.
  static char buffer[16];
  static std::size_t length;
  // Without a length pointer there is nowhere to report a size, so the call is refused with -2070.
  add("XML with a null length", [=] { return x.Fg_getParameterInfoXML(ref, 0, buffer, nullptr); }, -2070, -2070);
  // A real buffer with length 0 gets kBufferTooSmall (-500) as result and last error.
  add("XML into a buffer of length 0", [=] {
    length = 0;
    return x.Fg_getParameterInfoXML(ref, 0, buffer, &length);
  }, -500, -500);
  // A size query (null buffer) on an invalid port answers kNoParameterInfo (-2075).
  for (int port : {-1, 4, INT_MIN, static_cast<int>(ports)})
    add("XML of port " + std::to_string(port), [=] {
      length = 0;
      return x.Fg_getParameterInfoXML(ref, port, nullptr, &length);
    }, -2075, -2075);

  // Host-forwarded calls with a DMA channel the host does not have: the host's -1, and
  // the host's own code as the last error.
  add("acquire on DMA 0xFFFFFFFF", [=] { return x.Fg_AcquireEx(ref, 0xFFFFFFFFu, 1, 0, nullptr); }, -1,
      HOST_ERR_INVALID_DMA);
  // Every forwarded DMA call returns the host's -1 while the last error carries
  // HOST_ERR_INVALID_DMA from the host.
  add("stop DMA 0xFFFFFFFF", [=] { return x.Fg_stopAcquireEx(ref, 0xFFFFFFFFu, nullptr, 0); }, -1, HOST_ERR_INVALID_DMA);
  add("last picture of DMA 0xFFFFFFFF", [=] { return x.Fg_getLastPicNumberEx(ref, 0xFFFFFFFFu, nullptr); }, -1,
      HOST_ERR_INVALID_DMA);
  add("wait on DMA 0xFFFFFFFF", [=] { return x.Fg_getLastPicNumberBlockingEx(ref, 1, 0xFFFFFFFFu, 1, nullptr); }, -1,
      HOST_ERR_INVALID_DMA);
  add("status of DMA 0xFFFFFFFF", [=] { return x.Fg_getStatusEx(ref, 1, 0, 0xFFFFFFFFu, nullptr); }, -1,
      HOST_ERR_INVALID_DMA);
  // An unknown status item is forwarded the same way, with the host's unknown-parameter code.
  add("status item -1", [=] { return x.Fg_getStatusEx(ref, -1, 0, 0, nullptr); }, -1, HOST_ERR_UNKNOWN_PARAMETER);

  // Allocation yields null and leaves -1; this is the same call the loop uses to set kMarker.
  add("shading buffer", [=] { return pointer(x.Fg_AllocShading(ref, nullptr, nullptr, nullptr)); }, 0, -1);
  using Shading = int (*)(Ref, void*, void*, void*);
  // The five shading operations with the plain four-argument signature run through one function
  // pointer type, and each must answer kNotProvided (-2130).
  for (Shading shading : {x.Fg_FreeShading, x.Shad_GetMaxLine, x.Shad_GetAccess, x.Shad_FreeAccess, x.Shad_WriteActLine})
    add("shading operation", [=] { return shading(ref, nullptr, nullptr, nullptr); }, -2130, -2130);
  // Odd float and integer arguments do not change the answer; the shading calls answer -2130
  // whatever the values.
  add("shading sub value", [=] { return x.Shad_SetSubValueLine(ref, nullptr, nullptr, nullptr, -1.0f); }, -2130, -2130);
  add("shading mult value", [=] { return x.Shad_SetMultValueLine(ref, nullptr, nullptr, nullptr, 1e30f); }, -2130,
      -2130);
  add("shading noise", [=] { return x.Shad_SetFixedPatternNoiseLine(ref, nullptr, nullptr, nullptr, INT_MIN); }, -2130,
      -2130);
  return calls;
}

// Names that are not a regular ".mcf" file one may write or read: none, empty, a folder,
// a folder that does not exist, a name without ".mcf", a pipe (where one can be made).
std::vector<std::string> unusablePaths() {
  namespace fs = std::filesystem;
  // create_directory with an error_code does not throw, so an existing folder from an earlier run
  // is no problem.
  std::error_code ignored;
  // A directory with the ".mcf" extension shows that the extension alone does not make a usable
  // file.
  fs::create_directory("folder.mcf", ignored);
  std::vector<std::string> paths = {"", "folder.mcf", "no_such_folder/camera.mcf", "camera.txt"};
  // The pipe case is added only when mkfifo succeeds and the result really is a FIFO. Its stderr
  // is discarded, so systems without mkfifo just skip the case.
  if (std::system("mkfifo pipe.mcf 2>/dev/null") == 0 && fs::is_fifo("pipe.mcf")) paths.push_back("pipe.mcf");
  return paths;
}

// The test parameter is the applet name, passed to orca::test::applet.
class BadInput : public ::testing::TestWithParam<const char*> {
 protected:
  ScratchDirectory folder{"bad_input"};
};

TEST_P(BadInput, LiveInstanceKeepsItsStateAndReportsTheDocumentedCodes) {
  const auto& library = orca::test::applet(GetParam());
  const AppletExports& x = *library;
  Board board;
  Instance in(library, board);
  ASSERT_TRUE(in.ok());
  // Info item 0x700 answers the port count, which serves as the first invalid port.
  const unsigned ports = static_cast<unsigned>(x.Info(0x700, 0, 0, nullptr, nullptr));
  // The saved configuration, the XML document and the cleared register log form the baseline
  // compared at the end.
  ASSERT_EQ(x.Fg_saveConfig(in.ref(), "before.mcf"), 0);
  const std::string xmlBefore = orca::test::xmlDocument(in, 0);
  board.clearLog();

  std::vector<Call> calls = invalidCalls(x, in.ref(), ports);
  for (const std::string& path : unusablePaths()) {
    // path is captured by value because the loop variable dies before the closures run.
    calls.push_back({"save to \"" + path + "\"", [&x, &in, path] { return x.Fg_saveConfig(in.ref(), path.c_str()); },
                     -5001, -5001});
    // A failed load returns kConfigFileMissing (-2076) but leaves kConfigLoadFailed (-5000) as the
    // last error.
    calls.push_back({"load \"" + path + "\"", [&x, &in, path] { return x.Fg_loadConfig(in.ref(), path.c_str()); },
                     -2076, -5000});
  }
  calls.push_back({"save to null", [&] { return x.Fg_saveConfig(in.ref(), nullptr); }, -5001, -5001});
  calls.push_back({"load null", [&] { return x.Fg_loadConfig(in.ref(), nullptr); }, -2076, -5000});
  calls.push_back({"load a missing file", [&] { return x.Fg_loadConfig(in.ref(), "absent.mcf"); }, -2076, -5000});

  for (const Call& c : calls) {
    SCOPED_TRACE(c.what);
    // ASSERT rather than EXPECT: if the marker cannot be set, the last-error checks below would
    // mean nothing.
    ASSERT_EQ(x.Fg_AllocShading(in.ref(), nullptr, nullptr, nullptr), nullptr);  // last error -1
    EXPECT_EQ(c.call(), c.result);
    // kUnchanged expectations are checked against the marker the call must not have overwritten.
    EXPECT_EQ(in.lastError(), c.lastError == kUnchanged ? kMarker : c.lastError);
  }

  // A buffer one byte short of the document (where port 0 has one): refused, buffer and
  // length untouched.
  std::size_t length = 0;
  // Runs only when a size query for port 0 succeeds; length then holds the document's full size.
  if (x.Fg_getParameterInfoXML(in.ref(), 0, nullptr, &length) == 0) {
    std::vector<char> shortBuffer(length - 1, '#');
    std::size_t shortLength = length - 1;
    // One byte short is refused with kBufferTooSmall, and the next two checks show that neither
    // the length nor any buffer byte was written.
    EXPECT_EQ(x.Fg_getParameterInfoXML(in.ref(), 0, shortBuffer.data(), &shortLength), -500);
    EXPECT_EQ(shortLength, length - 1);
    EXPECT_EQ(std::string(shortBuffer.begin(), shortBuffer.end()), std::string(length - 1, '#'));
  }

  // Odd value type codes: an ordinary parameter is read and written in its own form.
  std::uint32_t plain = 0;
  // The result with the regular type code 2 is the reference for the odd codes below.
  const int plainResult = x.Fg_getParameterWithType(in.ref(), FG_TIMEOUT, &plain, 0, 2);
  // None of these codes is among the 2 to 6 listed in errors.h. An ordinary parameter must answer
  // exactly as with type 2, so its own form decides and the code is ignored.
  for (int type : {0, 1, 7, -1, INT_MAX}) {
    SCOPED_TRACE(type);
    // Starting from the complement makes a get that writes nothing, or writes something else, fail
    // the comparison.
    std::uint32_t odd = ~plain;
    EXPECT_EQ(x.Fg_getParameterWithType(in.ref(), FG_TIMEOUT, &odd, 0, type), plainResult);
    if (plainResult == 0) {
      EXPECT_EQ(odd, plain);
    }
    // Writing back the value just read keeps the configuration identical for the final comparison.
    EXPECT_EQ(x.Fg_setParameterWithType(in.ref(), FG_TIMEOUT, &plain, 0, type), plainResult) << "the same value";
  }

  // The log was cleared after the baseline, so any write here came from the invalid calls, the
  // odd-type sets or the buffer checks.
  EXPECT_TRUE(board.writes().empty()) << "no register written";
  ASSERT_EQ(x.Fg_saveConfig(in.ref(), "after.mcf"), 0);
  EXPECT_EQ(readTextFile("after.mcf"), readTextFile("before.mcf"));
  EXPECT_EQ(orca::test::xmlDocument(in, 0), xmlBefore);
  // The save to "camera.txt" must not have created the file, and the "folder.mcf" directory must
  // not have been replaced by a regular file.
  EXPECT_FALSE(std::filesystem::exists("camera.txt"));
  EXPECT_FALSE(std::filesystem::is_regular_file("folder.mcf"));
}

// A null instance reference, or one whose instance pointer is null: every export
// answers its documented result (pointers as 0 for null) and touches nothing, whatever
// the other arguments.
TEST_P(BadInput, NullReferences) {
  const AppletExports& x = *orca::test::applet(GetParam());
  // Reset before each call and checked after it, so any write through these outputs shows up.
  static std::uint64_t v;
  static std::size_t length;
  using Export = std::function<std::int64_t(Ref)>;
  // Int results expect kNullInstance (-2001); pointer and mask results expect 0. Even
  // Fg_getLastErrorNumber answers -2001 here.
  const std::vector<std::pair<Export, std::int64_t>> calls = {
      {[&](Ref r) { return x.Fg_setParameterWithType(r, FG_TIMEOUT, &v, 0, 2); }, -2001},
      {[&](Ref r) { return x.Fg_getParameterWithType(r, FG_TIMEOUT, &v, 0, 4); }, -2001},
      {[&](Ref r) { return x.Fg_getNrOfParameter(r); }, -2001},
      {[&](Ref r) { return pointer(x.Fg_getParameterName(r, 0)); }, 0},
      {[&](Ref r) { return x.Fg_getParameterId(r, 0); }, -2001},
      {[&](Ref r) { return x.Fg_getParameterIdByName(r, "FG_TIMEOUT"); }, -2001},
      {[&](Ref r) { return x.Fg_getParameterIdByName(r, nullptr); }, -2001},
      {[&](Ref r) { return static_cast<std::int64_t>(x.Fg_getEventMask(r, "FG_OVERFLOW_CAM0")); }, 0},
      {[&](Ref r) { return static_cast<std::int64_t>(x.Fg_getEventMask(r, nullptr)); }, 0},
      {[&](Ref r) { return pointer(x.Fg_getEventName(r, 1)); }, 0},
      {[&](Ref r) { return pointer(x.Fg_getParameterInfo(r, 0)); }, 0},
      {[&](Ref r) { return x.Fg_getParameterInfoXML(r, 0, nullptr, &length); }, -2001},
      {[&](Ref r) { return x.Fg_getParameterInfoXML(r, 0, nullptr, nullptr); }, -2001},
      {[&](Ref r) { return x.Fg_saveConfig(r, "a.mcf"); }, -2001},
      {[&](Ref r) { return x.Fg_saveConfig(r, nullptr); }, -2001},
      {[&](Ref r) { return x.Fg_loadConfig(r, "a.mcf"); }, -2001},
      {[&](Ref r) { return x.Fg_loadConfig(r, nullptr); }, -2001},
      {[&](Ref r) { return x.Fg_AcquireEx(r, 0, 1, 0, nullptr); }, -2001},
      {[&](Ref r) { return x.Fg_stopAcquireEx(r, 0, nullptr, 0); }, -2001},
      {[&](Ref r) { return x.Fg_getLastPicNumberEx(r, 0, nullptr); }, -2001},
      {[&](Ref r) { return x.Fg_getLastPicNumberBlockingEx(r, 1, 0, 10, nullptr); }, -2001},
      {[&](Ref r) { return x.Fg_getStatusEx(r, 1, 0, 0, nullptr); }, -2001},
      {[&](Ref r) { return x.Fg_getAppletId(r, nullptr); }, -2001},
      {[&](Ref r) { return x.Fg_FreeGrabber(r); }, -2001},
      {[&](Ref r) { return x.Fg_getLastErrorNumber(r); }, -2001},
      {[&](Ref r) { return pointer(x.Fg_AllocShading(r, nullptr, nullptr, nullptr)); }, 0},
      {[&](Ref r) { return x.Fg_FreeShading(r, nullptr, nullptr, nullptr); }, -2001},
      {[&](Ref r) { return x.Shad_SetSubValueLine(r, nullptr, nullptr, nullptr, 1.0f); }, -2001},
      {[&](Ref r) { return x.Shad_SetMultValueLine(r, nullptr, nullptr, nullptr, 1.0f); }, -2001},
      {[&](Ref r) { return x.Shad_SetFixedPatternNoiseLine(r, nullptr, nullptr, nullptr, 1); }, -2001},
      {[&](Ref r) { return x.Shad_GetMaxLine(r, nullptr, nullptr, nullptr); }, -2001},
      {[&](Ref r) { return x.Shad_GetAccess(r, nullptr, nullptr, nullptr); }, -2001},
      {[&](Ref r) { return x.Shad_FreeAccess(r, nullptr, nullptr, nullptr); }, -2001},
      {[&](Ref r) { return x.Shad_WriteActLine(r, nullptr, nullptr, nullptr); }, -2001},
  };
  // A reference that is valid itself but holds a null instance pointer.
  void* none = nullptr;
  for (Ref ref : {static_cast<Ref>(nullptr), &none})
    for (std::size_t i = 0; i < calls.size(); ++i) {
      v = 0;
      length = 0;
      EXPECT_EQ(calls[i].first(ref), calls[i].second) << "call " << i << (ref ? ", null instance" : ", null reference");
      EXPECT_EQ(v, 0u);
      EXPECT_EQ(length, 0u);
      // No export may store anything through the reference, not even a null over a null.
      EXPECT_EQ(none, nullptr);
    }
}

// Info and Std_entry take no instance: null outputs, unknown items and indices, and a
// start-up on no board, which leaves no image or host handle open.
TEST_P(BadInput, InfoAndStartUp) {
  const AppletExports& x = *orca::test::applet(GetParam());
  // Info item 0x1100 needs a name; a null or empty name is refused with -2070.
  EXPECT_EQ(x.Info(0x1100, 0, 0, nullptr, nullptr), -2070) << "a constant without a name";
  EXPECT_EQ(x.Info(0x1100, 0, 0, const_cast<char*>(""), nullptr), -2070);
  // Unknown items, including negative and extreme values, answer kNotProvided (-2130).
  for (int item : {9999, -1, INT_MIN, INT_MAX}) EXPECT_EQ(x.Info(item, 0, 0, nullptr, nullptr), -2130) << item;
  // These items take an index; 0xFFFFFFFF is out of range, so they answer -2070.
  for (int item : {0x1210, 0x1220, 0x1230, 0x1240, 0x1250, 0x1260})
    EXPECT_EQ(x.Info(item, 0xFFFFFFFFu, 0, nullptr, nullptr), -2070) << item;
  // These items succeed even with null outputs and all-ones arguments.
  for (int item : {0x411, 0x412, 0x413, 0x900, 0x1000, 0x1030, 0x1040, 0x1050})
    EXPECT_EQ(x.Info(item, 0xFFFFFFFFu, 0xFFFFFFFFu, nullptr, nullptr), 0) << "outputs are optional: " << item;

  // Start-up on a null board must leave the number of open HAP handles where it was.
  const int images = hapOpenHandleCount();
  int error = 0;
  // A null board gives a null instance and a negative code in the error output.
  EXPECT_EQ(x.Std_entry(nullptr, &error, 0), nullptr);
  EXPECT_LT(error, 0);
  // The error output is optional; without it the failure still returns null.
  EXPECT_EQ(x.Std_entry(nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(hapOpenHandleCount(), images);
}

// Creates one instance of every BadInput test for each name in kApplets.
INSTANTIATE_TEST_SUITE_P(EveryApplet, BadInput, ::testing::ValuesIn(kApplets));

}  // namespace
