/*
 * Reads and writes the applet image format. buildImage puts a header in front of a design
 * description and pads the result with blanks; that header holds the magic, the payload length and
 * the payload checksum. parseImage checks the magic, the header, the checksum and the padding, and
 * only then hands the payload to parseDesign. parseDesign walks the payload line by line and
 * tokenizes each line. It fills a Design from design, image-size, dma, applet-id, register, item
 * and parameter lines, then checks that registers are unique and that each parameter names an item
 * of kind parameter. Each parser reports its first fault through the error string and may leave
 * its result partly filled.
 */
#include "hap_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>
#include <set>

#include "sha256.h"

namespace orca::sim {
namespace {

// The magic ends with a blank, so the length field starts right after it at offset 10. Only its
// characters are compared, never the terminating NUL.
constexpr const char kMagic[] = "ORCAHAP 1 ";

// Splits a line into words and "quoted texts"; '#' outside quotes starts a comment.
bool tokenize(const std::string& line, std::vector<std::string>* tokens, std::vector<bool>* quotedFlags,
              std::string* error) {
  // Blanks, tabs and carriage returns separate tokens, so CRLF lines parse too. A quoted text
  // keeps any character, blanks and '#' included, and gets a true flag, so callers can tell "12"
  // (text) from 12. An unquoted word stops at a blank or '#' and may hold only printable ASCII.
  // Example: x "a # b" # c gives the tokens x and a # b.
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    if (c == '#') break;
    if (c == '"') {
      std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) { *error = "unterminated quote"; return false; }
      tokens->push_back(line.substr(i + 1, end - i - 1));
      quotedFlags->push_back(true);
      i = end + 1;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#') {
      if (static_cast<unsigned char>(line[end]) < 0x20 || static_cast<unsigned char>(line[end]) > 0x7e) {
        *error = "invalid character";
        return false;
      }
      ++end;
    }
    tokens->push_back(line.substr(i, end - i));
    quotedFlags->push_back(false);
    i = end;
  }
  return true;
}

bool parseInteger(const std::string& text, std::int64_t* value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  bool negative = false;
  if (begin != end && *begin == '-') { negative = true; ++begin; }
  int base = 10;
  // The length test requires at least one character after the prefix, so "0x" alone stays decimal
  // and then fails on the x.
  if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) { base = 16; begin += 2; }
  std::uint64_t magnitude = 0;
  auto result = std::from_chars(begin, end, magnitude, base);
  if (result.ec != std::errc() || result.ptr != end || begin == end) return false;
  if (negative) {
    // A negative magnitude may reach 2^63, the size of INT64_MIN. Negating in unsigned arithmetic
    // before the cast keeps that edge case from overflowing a signed value.
    if (magnitude > 9223372036854775808ull) return false;
    *value = static_cast<std::int64_t>(0 - magnitude);
  } else {
    *value = static_cast<std::int64_t>(magnitude);
  }
  return true;
}

// The whole text must be consumed. The double form of from_chars takes no 0x prefix, so the limit
// parser falls back to parseInteger for hex.
bool parseReal(const std::string& text, double* value) {
  auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

// A '.', 'e' or 'E' makes a value real, except in text starting with lowercase 0x, whose hex
// digits may contain e. So 0x1e is an integer, while 1e3 and 2.5 are reals.
bool isReal(const std::string& text) {
  return text.find_first_of(".eE") != std::string::npos && text.compare(0, 2, "0x") != 0;
}

// A value as written in the description: integer, real (with '.' or exponent) or quoted text.
bool parseValue(const std::string& token, bool quoted, InitValue* value) {
  // A signed integer is stored as its 64-bit pattern, so -1 becomes 0xffffffffffffffff. A failed
  // real leaves kind set to Real, but the caller then fails the whole design.
  if (quoted) {
    value->kind = InitValue::Text;
    value->text = token;
    return true;
  }
  if (isReal(token)) {
    value->kind = InitValue::Real;
    return parseReal(token, &value->real);
  }
  std::int64_t integer = 0;
  if (!parseInteger(token, &integer)) return false;
  value->kind = InitValue::Integer;
  value->integer = static_cast<std::uint64_t>(integer);
  return true;
}

// Names map to the record numbers 1, 3, 5, 6, 9, 11 and 12. Any other word must be a number from 1
// to 255, so 0 and 256 are refused. "7" gives type 7, which isIntegerType treats as a real type.
bool parseType(const std::string& word, int* type) {
  static const struct { const char* name; int type; } kTypes[] = {
      {"int32", 1}, {"enum", 3}, {"string", 5}, {"double", 6}, {"int64", 9}, {"int32reg", 11}, {"int64reg", 12}};
  for (const auto& t : kTypes)
    if (word == t.name) { *type = t.type; return true; }
  // Any other record kind by number (not 0, which is a category): published without limits.
  std::int64_t number = 0;
  if (!parseInteger(word, &number) || number < 1 || number > 255) return false;
  *type = static_cast<int>(number);
  return true;
}

bool parseAccess(const std::string& word, bool* writable) {
  if (word == "rw") { *writable = true; return true; }
  if (word == "ro") { *writable = false; return true; }
  return false;
}

// Blanks and line feeds only. Images are megabytes of padding and every start-up opens
// one, so blocks of blanks are compared whole and only a differing block byte by byte.
bool blankPadding(const char* bytes, std::size_t length) {
  // One block of 4096 blanks is built on first use and reused. A block that differs is scanned
  // byte by byte, which is where line feeds get accepted. The final block compares only what is
  // left: 5000 bytes of padding are checked as 4096 plus 904. Empty padding passes.
  static const std::string blanks(4096, ' ');
  for (std::size_t at = 0; at < length; at += blanks.size()) {
    const std::size_t n = std::min(blanks.size(), length - at);
    if (std::memcmp(bytes + at, blanks.data(), n) == 0) continue;
    for (std::size_t i = at; i < at + n; ++i)
      if (bytes[i] != ' ' && bytes[i] != '\n') return false;
  }
  return true;
}

// Parameters of these types have their limits read as integers; every other type, numbered ones
// included, has real limits.
bool isIntegerType(int type) { return type == 1 || type == 3 || type == 9 || type == 11 || type == 12; }

// Register names and addresses are unique. Sorting finds repeats without a node per
// register; the earliest line that repeats an earlier register is reported.
bool uniqueRegisters(const std::vector<DesignRegister>& registers, const std::vector<int>& lines, std::string* error) {
  std::vector<std::size_t> order(registers.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  int repeated = 0;
  const char* what = nullptr;
  auto check = [&](auto less, auto equal, const char* kind) {
    std::stable_sort(order.begin(), order.end(), less);
    for (std::size_t k = 1; k < order.size(); ++k)
      if (equal(order[k - 1], order[k]) && (!what || lines[order[k]] < repeated)) {
        repeated = lines[order[k]];
        what = kind;
      }
  };
  check([&](std::size_t a, std::size_t b) { return registers[a].name < registers[b].name; },
        [&](std::size_t a, std::size_t b) { return registers[a].name == registers[b].name; }, "duplicate register name");
  // The indexes are reset to index order before the second sort. Left in name order, equal
  // addresses would be ordered by name, and the earlier line could be reported.
  std::iota(order.begin(), order.end(), std::size_t{0});
  check([&](std::size_t a, std::size_t b) { return registers[a].address < registers[b].address; },
        [&](std::size_t a, std::size_t b) { return registers[a].address == registers[b].address; },
        "duplicate register address");
  if (!what) return true;
  *error = "line " + std::to_string(repeated) + ": " + what;
  return false;
}

}  // namespace

// The text needs neither a NUL terminator nor a final line feed. Lines end at '\n' or at length,
// and lines are numbered from 1 for the error messages.
bool parseDesign(const char* text, std::size_t length, Design* design, std::string* error) {
  *design = Design{};
  std::set<std::string> itemNames, parameterItems;
  std::vector<int> registerLines;  // the line of each register, for the duplicate check
  std::size_t lineStart = 0;
  int lineNumber = 0;
  while (lineStart < length) {
    std::size_t lineEnd = lineStart;
    while (lineEnd < length && text[lineEnd] != '\n') ++lineEnd;
    std::string line(text + lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    ++lineNumber;
    // NUL is checked on the raw line because tokenize would keep it inside a quoted text.
    if (line.find('\0') != std::string::npos) { *error = "NUL byte"; return false; }

    std::vector<std::string> t;
    std::vector<bool> quotedFlags;
    std::string reason;
    if (!tokenize(line, &t, &quotedFlags, &reason)) { *error = "line " + std::to_string(lineNumber) + ": " + reason; return false; }
    // Blank and comment-only lines are skipped but still counted in lineNumber.
    if (t.empty()) continue;
    auto fail = [&](const char* what) {
      *error = "line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    std::int64_t number = 0;
    const std::string& key = t[0];
    if (key == "design") {
      // A second design line is an error, not a rename.
      if (t.size() != 2 || !design->name.empty()) return fail("bad design line");
      design->name = t[1];
    } else if (key == "image-size") {
      if (t.size() != 2 || !parseInteger(t[1], &number) || number < 0) return fail("bad image-size");
      design->imageSize = static_cast<std::uint64_t>(number);
    } else if (key == "dma") {
      // Without a dma line the Design default of 1 stays. image-size is only stored here; nothing
      // in this file compares it with the image.
      if (t.size() != 2 || !parseInteger(t[1], &number) || number < 1 || number > 8) return fail("bad dma count");
      design->dmaCount = static_cast<int>(number);
    } else if (key == "applet-id") {
      if (t.size() != 2 || !parseInteger(t[1], &number) || number < 0 || number > 0x7fffffff) return fail("bad applet-id");
      design->appletId = static_cast<int>(number);
    } else if (key == "register") {
      DesignRegister r;
      // A register line has five tokens without an init and seven with init <value>; six or eight
      // tokens fail. Addresses are later checked only for exact repeats, not for overlap by width.
      if (t.size() != 5 && t.size() != 7) return fail("bad register line");
      r.name = t[1];
      std::int64_t width = 0;
      if (!parseInteger(t[2], &number) || number < 0 || number > 0x7fffffff) return fail("bad register address");
      r.address = static_cast<int>(number);
      if (!parseInteger(t[3], &width) || width < 1 || width > 512) return fail("bad register width");
      r.width = static_cast<int>(width);
      if (!parseAccess(t[4], &r.writable)) return fail("bad register access");
      // The quoted flag of token 6 lets init "12" stay text, while init 12 becomes an integer.
      if (t.size() == 7 && (t[5] != "init" || !parseValue(t[6], quotedFlags[6], &r.init))) return fail("bad register init");
      design->registers.push_back(std::move(r));
      registerLines.push_back(lineNumber);
    } else if (key == "item") {
      DesignItem item;
      if (t.size() != 3) return fail("bad item line");
      item.name = t[1];
      // Kind words map to 0, 1 and 2, and any number from 0 to 255 is accepted as a kind, so item
      // X 1 equals item X event.
      if (t[2] == "module") item.kind = kItemModule;
      else if (t[2] == "event") item.kind = kItemEvent;
      else if (t[2] == "parameter") item.kind = kItemParameter;
      else if (parseInteger(t[2], &number) && number >= 0 && number < 256) item.kind = static_cast<int>(number);
      else return fail("bad item kind");
      if (!itemNames.insert(item.name).second) return fail("duplicate item name");
      design->items.push_back(std::move(item));
    } else if (key == "parameter") {
      DesignParameter p;
      // Item, type and access are required. The remaining tokens are keyword fields in any order.
      // A repeated field overwrites the earlier value, while entries accumulate.
      if (t.size() < 4) return fail("bad parameter line");
      p.item = t[1];
      if (!parseType(t[2], &p.type)) return fail("bad parameter type");
      if (!parseAccess(t[3], &p.writable)) return fail("bad parameter access");
      std::size_t i = 4;
      while (i < t.size()) {
        const std::string& field = t[i];
        // Reads the value after min, max or inc. Integer types fill both the integer and the real
        // copy. Other types fill only the real one, trying the real form first and then an
        // integer, so 0x10 gives 16.0. A missing value fails here.
        auto limit = [&](bool* has, double* real, std::int64_t* integer) {
          if (i + 1 >= t.size()) return false;
          const std::string& v = t[i + 1];
          if (isIntegerType(p.type)) {
            if (!parseInteger(v, integer)) return false;
            *real = static_cast<double>(*integer);
          } else if (!parseReal(v, real)) {
            std::int64_t whole = 0;
            if (!parseInteger(v, &whole)) return false;
            *real = static_cast<double>(whole);
          }
          *has = true;
          i += 2;
          return true;
        };
        // category, display and unit need a following token. Without one they fall through to the
        // last branch and fail as a bad field.
        if (field == "category" && i + 1 < t.size()) { p.category = t[i + 1]; i += 2; }
        else if (field == "display" && i + 1 < t.size()) { p.display = t[i + 1]; i += 2; }
        else if (field == "unit" && i + 1 < t.size()) { p.unit = t[i + 1]; i += 2; }
        else if (field == "min") { if (!limit(&p.hasMin, &p.min, &p.minInt)) return fail("bad min"); }
        else if (field == "max") { if (!limit(&p.hasMax, &p.max, &p.maxInt)) return fail("bad max"); }
        else if (field == "inc") { if (!limit(&p.hasInc, &p.inc, &p.incInt)) return fail("bad inc"); }
        else if (field == "entry" && i + 3 < t.size()) {
          DesignEntry e;
          e.name = t[i + 1];
          // Entry values must fit in 32 bits. Names and texts are kept as written, and repeated
          // entries are not detected.
          if (!parseInteger(t[i + 2], &number) || number < -2147483648LL || number > 2147483647LL) return fail("bad entry value");
          e.value = static_cast<int>(number);
          e.text = t[i + 3];
          p.entries.push_back(std::move(e));
          i += 4;
        } else if (field == "init" && i + 1 < t.size()) {
          if (!parseValue(t[i + 1], quotedFlags[i + 1], &p.init)) return fail("bad parameter init");
          i += 2;
        } else {
          return fail("bad parameter field");
        }
      }
      if (!parameterItems.insert(p.item).second) return fail("duplicate parameter");
      design->parameters.push_back(std::move(p));
    } else {
      return fail("unknown line");
    }
  }
  // The checks after the loop run in this order, so a file without a design line reports that
  // before any duplicate register.
  if (design->name.empty()) { *error = "no design line"; return false; }
  if (!uniqueRegisters(design->registers, registerLines, error)) return false;
  std::set<std::string> parameterItemNames;
  // Items may come after their parameters because this check runs after the loop. A parameter that
  // names a module or event item fails the same way as one that names no item.
  for (const auto& item : design->items)
    if (item.kind == kItemParameter) parameterItemNames.insert(item.name);
  for (const auto& p : design->parameters)
    if (!parameterItemNames.count(p.item)) { *error = "parameter without parameter item: " + p.item; return false; }
  return true;
}

bool parseImage(const void* image, std::size_t length, Design* design, std::string* error) {
  const char* bytes = static_cast<const char*>(image);
  const std::size_t magicLength = sizeof kMagic - 1;
  if (!bytes || length < magicLength || std::memcmp(bytes, kMagic, magicLength) != 0) {
    *error = "not an image";
    return false;
  }
  // Header: "ORCAHAP 1 <payload length> <sha256>\n", at most 128 bytes.
  std::size_t headerEnd = magicLength;
  while (headerEnd < length && headerEnd < 128 && bytes[headerEnd] != '\n') ++headerEnd;
  if (headerEnd >= length || bytes[headerEnd] != '\n') { *error = "truncated header"; return false; }
  std::string header(bytes + magicLength, headerEnd - magicLength);
  std::size_t space = header.find(' ');
  if (space == std::string::npos) { *error = "bad header"; return false; }
  std::uint64_t payloadLength = 0;
  // Only the decimal length before the first blank is parsed. Everything after that blank, up to
  // the line feed, is the checksum, compared as text with sha256Hex of the payload.
  auto parsed = std::from_chars(header.data(), header.data() + space, payloadLength);
  if (parsed.ec != std::errc() || parsed.ptr != header.data() + space) { *error = "bad header length"; return false; }
  std::string checksum = header.substr(space + 1);
  std::size_t payloadStart = headerEnd + 1;
  // The test is written as a subtraction so that a huge claimed length such as 99999999999 cannot
  // overflow when added to payloadStart. Because headerEnd < length, payloadStart never exceeds
  // length.
  if (payloadLength > length - payloadStart) { *error = "truncated image"; return false; }
  if (sha256Hex(bytes + payloadStart, payloadLength) != checksum) { *error = "checksum mismatch"; return false; }
  if (!blankPadding(bytes + payloadStart + payloadLength, length - payloadStart - payloadLength)) {
    *error = "damaged padding";
    return false;
  }
  return parseDesign(bytes + payloadStart, payloadLength, design, error);
}

// The length is the description's byte count and the checksum covers the description alone,
// matching what parseImage verifies. Padding is only ever added: an imageSize of 0, or one below
// the unpadded size, leaves the image as is.
std::string buildImage(const std::string& description, std::size_t imageSize) {
  std::string image = std::string(kMagic) + std::to_string(description.size()) + " " +
                      sha256Hex(description.data(), description.size()) + "\n" + description;
  if (image.size() < imageSize) image.append(imageSize - image.size(), ' ');
  return image;
}

}  // namespace orca::sim
