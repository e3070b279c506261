// Fuzz target: the description XML after random sets. The input picks an applet, its
// direct access (none, design access, or register and design access) and a sequence
// of sets (parameter or "DDSA_" entry, port, value); afterwards, on every port:
// - the size query and the filled buffer agree, and one byte less is refused;
// - the document is well-formed (libxml2, where the build has it) and every <Min>,
//   <Max>, <Inc> and <Value> is a finite number, with Min <= Max (but for the
//   counters' all-ones maximum, written -1);
// - no "DRA_" entry appears in it;
// - every get answers as it does on a fresh instance (same results).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#if defined(ORCA_FUZZ_HAVE_LIBXML2)
#include <libxml/parser.h>
#endif

#include "../../fuzz/harness.h"
#include "../../tests/support/info_records.h"

namespace {

using orca::fuzz::AppletRow;
using orca::fuzz::Input;
using orca::test::Board;
using orca::test::Instance;

// Values that sit on the edges of the parameters' ranges.
constexpr std::uint32_t kIntegers[] = {0, 1, 2, 3, 7, 8, 15, 16, 31, 32, 33, 255, 256, 1023, 1024, 4095, 4096,
                                       65535, 65536, 0x7fffffff, 0x80000000, 0xffffffff};
constexpr double kDoubles[] = {0.0, -0.0, 1e-300, 0.1, 0.5, 1.0, 2.0, 10.0, 1000.0, 1e6, 4000.0, 1e9, 3.4e10,
                               -1.0, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::denorm_min()};

// ORCA_ENABLE_DRA and ORCA_ENABLE_DDSA for each choice of direct access (null: unset).
const char* const kDirectAccess[][2] = {{nullptr, nullptr}, {nullptr, "1"}, {"1", "1"}};

// The identifiers of the port's "DDSA_" entries, which the enumeration by index leaves out.
void designEntries(const orca::test::ParameterRecord* category, std::vector<int>* out) {
  for (int i = 0; i < category->u.c.count; ++i) {
    const orca::test::ParameterRecord* r = category->u.c.children[i];
    if (r->type == orca::metadata::kCategory) designEntries(r, out);
    else if (r->parameterName && std::strncmp(r->parameterName, "DDSA_", 5) == 0) out->push_back(r->id);
  }
}

void set(Instance& instance, const AppletRow& applet, const std::vector<int>& design, Input& in) {
  const auto& lib = instance.exports();
  const int count = lib.Fg_getNrOfParameter(instance.ref());
  if (count <= 0) return;
  int id = 0;
  if (!design.empty() && in.byte() % 4 == 0) {
    id = design[in.byte() % design.size()];
  } else {
    const int index = static_cast<int>((in.byte() | in.byte() << 8) % count);
    id = lib.Fg_getParameterId(instance.ref(), index);
  }
  const unsigned port = in.byte() % (applet.ports + 1);  // one port past the last as well
  // Eight value bytes and a NUL after them: a set with the text type code reads a C string.
  unsigned char value[16] = {};
  switch (in.byte() % 4) {
    case 0: { std::uint32_t v = in.u32(); std::memcpy(value, &v, sizeof v); break; }
    case 1: { std::uint64_t v = in.u64(); std::memcpy(value, &v, sizeof v); break; }
    case 2: { std::uint32_t v = kIntegers[in.byte() % std::size(kIntegers)]; std::memcpy(value, &v, sizeof v); break; }
    default: { double v = kDoubles[in.byte() % std::size(kDoubles)]; std::memcpy(value, &v, sizeof v); break; }
  }
  lib.Fg_setParameterWithType(instance.ref(), id, value, port, 2 + in.byte() % 5);
}

// The text of every <Tag>...</Tag> element.
std::vector<std::string> elements(const std::string& xml, const std::string& tag) {
  std::vector<std::string> out;
  const std::string open = "<" + tag + ">", close = "</" + tag + ">";
  for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const std::size_t begin = at + open.size(), end = xml.find(close, begin);
    if (end == std::string::npos) break;
    out.push_back(xml.substr(begin, end - begin));
  }
  return out;
}

double number(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  ORCA_FUZZ_CHECK(!text.empty() && *end == '\0' && std::isfinite(v), "not a finite number: '" + text + "'");
  return v;
}

void checkDocument(Instance& instance, int port) {
  const auto& lib = instance.exports();
  std::size_t length = 0;
  int result = lib.Fg_getParameterInfoXML(instance.ref(), port, nullptr, &length);
  // A port without an information tree has no document.
  if (result == -2075 && !lib.Fg_getParameterInfo(instance.ref(), port)) return;
  ORCA_FUZZ_CHECK(result == 0 && length > 0, "size query returned " + std::to_string(result));
  std::vector<char> buffer(length, 'x');
  std::size_t shorter = length - 1;
  result = lib.Fg_getParameterInfoXML(instance.ref(), port, buffer.data(), &shorter);
  ORCA_FUZZ_CHECK(result == -500 && shorter == length - 1, "one byte less returned " + std::to_string(result));
  std::size_t exact = length;
  result = lib.Fg_getParameterInfoXML(instance.ref(), port, buffer.data(), &exact);
  ORCA_FUZZ_CHECK(result == 0 && exact == length, "the document does not fit its own size");
  ORCA_FUZZ_CHECK(std::strlen(buffer.data()) + 1 == length, "length is not the text length plus 1");
  const std::string xml(buffer.data());
  ORCA_FUZZ_CHECK(xml.find("DRA_") == std::string::npos, "a register access entry in the document");

#if defined(ORCA_FUZZ_HAVE_LIBXML2)
  xmlDocPtr document = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "parameters.xml", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ORCA_FUZZ_CHECK(document != nullptr, "the document is not well-formed XML");
  xmlFreeDoc(document);
#endif

  for (const char* tag : {"Inc", "Value", "Address", "Length"})
    for (const std::string& text : elements(xml, tag)) number(text);
  // Each Integer and Float node has one Min and one Max, in this order.
  const std::vector<std::string> mins = elements(xml, "Min"), maxs = elements(xml, "Max");
  ORCA_FUZZ_CHECK(mins.size() == maxs.size(), "Min and Max counts differ");
  // Selfcheck's RAM counters publish the all-ones maximum of an unsigned 32-bit count as -1.
  for (std::size_t i = 0; i < mins.size(); ++i)
    ORCA_FUZZ_CHECK(number(mins[i]) <= number(maxs[i]) || (mins[i] == "0" && maxs[i] == "-1"),
                    "Min " + mins[i] + " > Max " + maxs[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const auto& rows = orca::fuzz::applets();
  const std::uint8_t first = in.byte();
  const AppletRow& applet = rows[first % rows.size()];
  const std::size_t direct = first / rows.size() % std::size(kDirectAccess);
  auto& library = orca::fuzz::library(applet);

  static std::map<std::string, std::string> freshResults;
  Board board;
  orca::test::ScopedEnvironment dra("ORCA_ENABLE_DRA", kDirectAccess[direct][0]);
  orca::test::ScopedEnvironment ddsa("ORCA_ENABLE_DDSA", kDirectAccess[direct][1]);
  Instance instance(library, board);
  ORCA_FUZZ_CHECK(instance.ok(), "start-up failed with " + std::to_string(instance.startError()));
  std::string& fresh = freshResults[applet.name + std::to_string(direct)];
  if (fresh.empty()) fresh = orca::fuzz::results(instance, applet);
  std::vector<int> design;
  for (const auto* top : orca::test::topLevel(instance, 0)) designEntries(top, &design);

  for (int n = 0; n < 64 && !in.empty(); ++n) set(instance, applet, design, in);
  for (unsigned port = 0; port < applet.ports; ++port) checkDocument(instance, static_cast<int>(port));
  const std::string after = orca::fuzz::results(instance, applet);
  ORCA_FUZZ_CHECK(after == fresh, "gets answer differently after the sets:\n" + orca::test::lineDifference(fresh, after));
  return 0;
}
