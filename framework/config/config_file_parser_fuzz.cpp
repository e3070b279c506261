// Fuzz target: the configuration file reader and writer.
// - Reading: the input is a file; every lookup (the real keys and every key the file
//   spells) agrees with a model of the documented rules: lines of at most 255
//   characters, the first line holding the section text starts the search, the first
//   line beginning with the key and "=" answers.
// - Writing: keys and numbers taken from the input, written with the writer, read back
//   as written (doubles with their 12 significant digits).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../fuzz/harness.h"
#include "config_file_parser.h"

namespace {

using orca::config::Fg_ConfigFileParser;

// --- the model ---

std::vector<std::string> lines(const std::string& text) {
  // Splits text the way readLines does. Each piece runs through its line feed or stops after
  // kLineLength characters, whichever comes first, so a 300-character line without a feed becomes
  // a 255-character piece and a 45-character one. Unlike readLines, it keeps NUL bytes, so answers
  // are compared only for inputs without them.
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && end - at < Fg_ConfigFileParser::kLineLength && text[end] != '\n') ++end;
    // The feed joins the piece only when it falls within the 255 characters. A line of exactly 255
    // characters therefore leaves its feed as a one-character piece of its own, which is also how
    // the parser cuts it.
    if (end < text.size() && text[end] == '\n' && end - at < Fg_ConfigFileParser::kLineLength) ++end;
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

// Successive tokens of a line as the C tokenizer gives them: each call skips the
// delimiters before its token and consumes the one after it.
class Tokens {
 public:
  explicit Tokens(const std::string& text) : line(text) {}
  // Mirrors nextToken. After a token, at moves past the one delimiter that ended it. When no token
  // is left, at moves to the end, so every later call fails too.
  bool next(const char* delimiters, std::string* token) {
    const std::size_t begin = line.find_first_not_of(delimiters, at);
    if (begin == std::string::npos) {
      at = line.size();
      return false;
    }
    // find_first_of gives npos when the token runs to the end of the line; the min turns that into
    // the line's size.
    const std::size_t end = std::min(line.find_first_of(delimiters, begin), line.size());
    *token = line.substr(begin, end - begin);
    at = end < line.size() ? end + 1 : end;
    return true;
  }

 private:
  // A reference only, so the string given to the constructor must outlive the object, as the loop
  // variables in fromLine and inSection do.
  const std::string& line;
  std::size_t at = 0;
};

// Values are cut to 255 characters, as copyValue does for a 256-byte buffer with its terminator.
std::string clipped(const std::string& value) { return value.substr(0, Fg_ConfigFileParser::kValueSize - 1); }

struct Answer {
  int result;
  std::string value;
};

// Model of parseKeyFromLine. It takes the first line holding the key text anywhere, not only at
// its start. The value is the second token split at '=' and the quote, or empty when there is
// none. A line made only of delimiters is skipped and the search goes on.
Answer fromLine(const std::vector<std::string>& file, const std::string& key) {
  for (const std::string& line : file) {
    if (line.find(key) == std::string::npos) continue;
    Tokens t(line);
    std::string token;
    if (!t.next("='", &token)) continue;
    return {0, t.next("='", &token) ? clipped(token) : ""};
  }
  return {-8000, "Error"};
}

// Model of parseKey as a plain scan. The first line containing the section text fixes the start,
// and then the first later line that begins with the key followed by '=' answers. The parser must
// reach the same line through its hash chains.
Answer inSection(const std::vector<std::string>& file, const std::string& section, const std::string& key) {
  std::size_t i = 0;
  while (i < file.size() && file[i].find(section) == std::string::npos) ++i;
  if (i == file.size()) return {-8000, "Error"};
  for (++i; i < file.size(); ++i) {
    const std::string& line = file[i];
    if (line.compare(0, key.size(), key) != 0 || line.size() <= key.size() || line[key.size()] != '=') continue;
    Tokens t(line);
    std::string token;
    t.next("=;", &token);
    // The first token, the key, is dropped. A value that is missing or that begins with a line
    // end, as in "FG_A=\n", reads as empty with result 0.
    if (!t.next("=;'", &token) || token[0] == '\r' || token[0] == '\n') return {0, ""};
    return {0, clipped(token)};
  }
  return {-8000, "Error"};
}

// --- reading ---

void checkReading(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static const char* const kPath = "fuzz_read.mcf";
  orca::fuzz::writeFile(kPath, data, size);
  Fg_ConfigFileParser parser(kPath, true);
  ORCA_FUZZ_CHECK(parser.isOpen(), "the file did not open");

  // Bytes that text mode reads differently on Windows, and bytes that end a C string,
  // leave only the lookups themselves to check.
  const bool modelled = text.find_first_of(std::string("\r\x1a\0", 3)) == std::string::npos;
  const std::vector<std::string> file = lines(text);

  // Eight fixed keys (including the empty key and the delimiters themselves), plus up to eight
  // keys spelled by the file. Each of those is the text before a line's first '=' when that '='
  // comes within 64 characters.
  std::vector<std::string> keys = {"Hersteller", "Typ", "AktivePort", "FG_WIDTH", "FG_TIMEOUT", "", "=", "'"};
  for (const std::string& line : file) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && equals < 64 && keys.size() < 16) keys.push_back(line.substr(0, equals));
  }
  // The empty section text is contained in every line, so it starts the search after the file's
  // first line. The header text carries its feed, as parseIntKeyFromHeader passes it.
  const std::vector<std::string> sections = {"[Kamerasektion]\n", "[Port A]", "[Port B]", ""};

  char out[Fg_ConfigFileParser::kValueSize];
  for (const std::string& key : keys) {
    // Every lookup runs on every input, so that unmodelled bytes still pass through the buffers.
    // Only modelled inputs compare the answers.
    const int fromLineResult = parser.parseKeyFromLine(key.c_str(), out);
    if (modelled) {
      const Answer expected = fromLine(file, key);
      ORCA_FUZZ_CHECK(fromLineResult == expected.result && out == expected.value,
                      "parseKeyFromLine(" + key + ") gave '" + out + "', expected '" + expected.value + "'");
    }
    for (const std::string& section : sections) {
      const int result = parser.parseKey(section.c_str(), key.c_str(), out);
      if (!modelled) continue;
      const Answer expected = inSection(file, section, key);
      ORCA_FUZZ_CHECK(result == expected.result && out == expected.value,
                      "parseKey(" + section + ", " + key + ") gave '" + out + "', expected '" + expected.value + "'");
    }
    int integer = 0;
    double real = 0;
    for (int port = 0; port < 2; ++port) {
      const int intResult = parser.readPortInt(port, key.c_str(), &integer);
      const int doubleResult = parser.readPortDouble(port, key.c_str(), &real);
      // Both readers go through parseKey and both turn a value containing "Error" into -1, so
      // their results must agree on any input.
      ORCA_FUZZ_CHECK(intResult == doubleResult, "the int and double readers disagree on " + key);
      if (!modelled || intResult != 0) continue;
      // Plain decimal values read as the C conversions read them.
      const Answer found = inSection(file, port == 0 ? "[Port A]" : "[Port B]", key);
      const std::string& v = found.value;
      // Only plain decimals are compared: at most nine characters, digits with an optional leading
      // minus, and not a lone sign. Such values fit an int, so atoi and the saturating reader must
      // give the same number.
      const std::size_t digits = v.find_first_not_of("0123456789", v[0] == '-' ? 1 : 0);
      if (!v.empty() && v.size() < 10 && digits == std::string::npos && v != "-")
        ORCA_FUZZ_CHECK(integer == std::atoi(v.c_str()) && real == std::strtod(v.c_str(), nullptr),
                        "number '" + v + "' read as " + std::to_string(integer));
    }
  }
}

// --- writing and reading back ---

void checkWriting(const std::uint8_t* data, std::size_t size) {
  orca::fuzz::Input in(data, size);
  static const char* const kPath = "fuzz_written.mcf";
  std::vector<std::int32_t> integers;
  std::vector<double> reals;
  {
    Fg_ConfigFileParser writer;
    ORCA_FUZZ_CHECK(writer.setSaveFile(kPath), "cannot create the file");
    writer.writeConfigFileHeader();
    writer.writeConfigFile("Typ", "Fuzz");
    writer.writeConfigFileIntKey("AktivePort", 0);
    for (int port = 0; port < 2; ++port) {
      writer.writePortSection(port);
      for (int i = 0; i < 8; ++i) {
        integers.push_back(static_cast<std::int32_t>(in.u32()));
        // The 64 input bits become a double by memcpy, so NaNs, infinities and subnormals are
        // written as well.
        std::uint64_t bits = in.u64();
        double real;
        std::memcpy(&real, &bits, sizeof real);
        reals.push_back(real);
        writer.writeConfigFileIntKey(("I" + std::to_string(i)).c_str(), integers.back());
        writer.wrtiteConfigFileDoubleKey(("D" + std::to_string(i)).c_str(), reals.back());
      }
    }
  }
  Fg_ConfigFileParser reader(kPath, true);
  int activePort = -1;
  // The header lookup starts from the "[Kamerasektion]\n" line that writeConfigFileHeader writes,
  // feed included.
  ORCA_FUZZ_CHECK(reader.parseIntKeyFromHeader("AktivePort", &activePort) == 0 && activePort == 0, "header lost");
  char typ[Fg_ConfigFileParser::kValueSize];
  // The quotes written around Fuzz are delimiters for parseKeyFromLine, so the value reads back
  // bare.
  ORCA_FUZZ_CHECK(reader.parseKeyFromLine("Typ", typ) == 0 && std::strcmp(typ, "Fuzz") == 0, "quoted text lost");
  std::size_t k = 0;
  for (int port = 0; port < 2; ++port)
    for (int i = 0; i < 8; ++i, ++k) {
      int integer = 0;
      double real = 0;
      // Both sections hold keys I0 to I7. A lookup for port A finds its own line, because the
      // search from "[Port A]" meets port A's keys before port B's.
      ORCA_FUZZ_CHECK(reader.readPortInt(port, ("I" + std::to_string(i)).c_str(), &integer) == 0 &&
                          integer == integers[k],
                      "integer " + std::to_string(integers[k]) + " read back as " + std::to_string(integer));
      ORCA_FUZZ_CHECK(reader.readPortDouble(port, ("D" + std::to_string(i)).c_str(), &real) == 0,
                      "double key lost");
      char text[32];
      // The expected value is the double printed with 12 significant digits and read back. NaN
      // never equals itself, so two NaNs count as a match.
      std::snprintf(text, sizeof text, "%.12g", reals[k]);
      const double expected = std::strtod(text, nullptr);
      ORCA_FUZZ_CHECK(real == expected || (std::isnan(real) && std::isnan(expected)),
                      std::string("double ") + text + " read back as " + std::to_string(real));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each input serves twice: once as a file to read, and once as the source of the numbers to
  // write.
  checkReading(data, size);
  checkWriting(data, size);
  return 0;
}
