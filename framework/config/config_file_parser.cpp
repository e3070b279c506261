#include "config_file_parser.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "../instance/errors.h"

namespace orca::config {
namespace {

constexpr char kError[] = "Error";

void copyValue(char* out, const char* text, std::size_t length) {
  if (length > Fg_ConfigFileParser::kValueSize - 1) length = Fg_ConfigFileParser::kValueSize - 1;
  std::memcpy(out, text, length);
  out[length] = '\0';
}

// The next token of `text` from `*at`: skips delimiters, then runs to the next one.
bool nextToken(const char* text, std::size_t* at, const char* delimiters, std::size_t* begin, std::size_t* length) {
  std::size_t i = *at;
  while (text[i] && std::strchr(delimiters, text[i])) ++i;
  if (!text[i]) {
    *at = i;
    return false;
  }
  std::size_t end = i;
  while (text[end] && !std::strchr(delimiters, text[end])) ++end;
  *begin = i;
  *length = end - i;
  *at = text[end] ? end + 1 : end;
  return true;
}

void portSection(int port, char* section) {
  std::snprintf(section, 16, "[Port %c]", static_cast<char>('A' + port));
}

// Asks the file system only, so that neither a pipe nor a device is ever opened.
std::filesystem::file_type typeOf(const char* fileName) {
  std::error_code error;
  return std::filesystem::status(fileName, error).type();
}

std::uint32_t keyHash(std::string_view key) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>()(key));
}

// A line as a terminated text in the line buffer, for the token readers below.
void toBuffer(std::string_view line, char* buffer) {
  std::memcpy(buffer, line.data(), line.size());
  buffer[line.size()] = '\0';
}

}  // namespace

Fg_ConfigFileParser::Fg_ConfigFileParser(const char* fileName, bool readOnly) {
  if (checkFileType(fileName) && checkFileExist(fileName)) file = std::fopen(fileName, readOnly ? "r" : "r+");
}

Fg_ConfigFileParser::~Fg_ConfigFileParser() {
  if (file) {
    std::fflush(file);
    std::fclose(file);
  }
}

bool Fg_ConfigFileParser::checkFileType(const char* fileName) const {
  return fileName && std::strstr(fileName, ".mcf") != nullptr;
}

bool Fg_ConfigFileParser::checkFileExist(const char* fileName) const {
  if (!fileName || typeOf(fileName) != std::filesystem::file_type::regular) return false;
  std::FILE* probe = std::fopen(fileName, "r");
  if (!probe) return false;
  std::fclose(probe);
  return true;
}

bool Fg_ConfigFileParser::setSaveFile(const char* fileName) {
  if (!checkFileType(fileName)) return false;
  const std::filesystem::file_type type = typeOf(fileName);
  if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found) return false;
  std::FILE* created = std::fopen(fileName, "w");
  if (!created) return false;
  if (file) std::fclose(file);
  file = created;
  written();
  return true;
}

void Fg_ConfigFileParser::writeConfigFileHeader() {
  if (!file) return;
  std::fputs("[Kamerasektion]\n", file);
  std::fputs("\nConfigFileVersion=2.0;\n", file);
  std::fflush(file);
  written();
}

void Fg_ConfigFileParser::writeConfigFile(const char* key, const char* text) {
  if (!file || !key || !text) return;
  std::fprintf(file, "%s='%s';\n", key, text);
  std::fflush(file);
  written();
}

void Fg_ConfigFileParser::writeConfigFileValue(const char* key, const char* text) {
  if (!file || !key || !text) return;
  std::fprintf(file, "%s=%s;\n", key, text);
  std::fflush(file);
  written();
}

void Fg_ConfigFileParser::writeConfigFileIntKey(const char* key, int value) {
  char text[32];
  auto r = std::to_chars(text, text + sizeof text - 1, value);
  *r.ptr = '\0';
  writeConfigFileValue(key, text);
}

void Fg_ConfigFileParser::wrtiteConfigFileDoubleKey(const char* key, double value) {
  // The general format with 12 significant digits, with '.' in every locale.
  char text[32];
  auto r = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 12);
  *r.ptr = '\0';
  writeConfigFileValue(key, text);
}

void Fg_ConfigFileParser::writePortSection(int port) {
  if (!file) return;
  std::fprintf(file, "\n[Port %c]\n", static_cast<char>('A' + port));
  std::fflush(file);
  written();
}

void Fg_ConfigFileParser::readLines() {
  if (linesRead) return;
  linesRead = true;
  text.clear();
  lines.clear();
  sectionLines.clear();
  std::fflush(file);
  std::rewind(file);
  char block[65536];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, n);
  // Cut as the 256-byte line buffer reads: through a line feed, or kLineLength characters.
  for (std::size_t at = 0; at < text.size();) {
    std::string_view line(text.data() + at, std::min(text.size() - at, std::size_t{kLineLength}));
    const std::size_t feed = line.find('\n');
    if (feed != std::string_view::npos) line = line.substr(0, feed + 1);
    at += line.size();
    lines.push_back(line.substr(0, line.find('\0')));
  }
  // Twice as many slots as lines, so that probes stay short; lines are entered last to
  // first, so that each key's lines chain in file order.
  keySlots.clear();
  nextWithKey.clear();
  if (lines.size() >= kNoLine) return;
  std::size_t slots = 16;
  while (slots < 2 * lines.size()) slots *= 2;
  keySlots.assign(slots, KeySlot{0, kNoLine});
  nextWithKey.assign(lines.size(), kNoLine);
  for (std::size_t i = lines.size(); i-- > 0;) {
    const std::size_t equals = lines[i].find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = lines[i].substr(0, equals);
    const std::uint32_t hash = keyHash(key);
    KeySlot& slot = keySlots[keySlot(key, hash)];
    nextWithKey[i] = slot.firstLine;
    slot = KeySlot{hash, static_cast<std::uint32_t>(i)};
  }
}

// The table slot of a key: the one holding its lines, or the empty one it would take.
std::size_t Fg_ConfigFileParser::keySlot(std::string_view key, std::uint32_t hash) const {
  const std::size_t mask = keySlots.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const KeySlot& s = keySlots[slot];
    if (s.firstLine == kNoLine) return slot;
    if (s.hash == hash && lines[s.firstLine].substr(0, lines[s.firstLine].find('=')) == key) return slot;
  }
}

std::size_t Fg_ConfigFileParser::firstLineContaining(const char* section) {
  for (const auto& known : sectionLines)
    if (known.first == section) return known.second;
  std::size_t found = lines.size();
  for (std::size_t i = 0; i < lines.size() && found == lines.size(); ++i)
    if (lines[i].find(section) != std::string_view::npos) found = i;
  sectionLines.emplace_back(section, found);
  return found;
}

// A line begins with the key followed by '=' exactly when the text before its first
// '=' is the key; a key that itself holds a '=' is looked for line by line.
std::size_t Fg_ConfigFileParser::firstLineWithKey(std::size_t after, const char* key) {
  const std::string_view k(key);
  if (keySlots.empty() || k.find('=') != std::string_view::npos) {
    for (std::size_t i = after; i < lines.size(); ++i)
      if (lines[i].size() > k.size() && lines[i].compare(0, k.size(), k) == 0 && lines[i][k.size()] == '=') return i;
    return lines.size();
  }
  std::uint32_t line = keySlots[keySlot(k, keyHash(k))].firstLine;
  while (line != kNoLine && line < after) line = nextWithKey[line];
  return line == kNoLine ? lines.size() : line;
}

int Fg_ConfigFileParser::parseKeyFromLine(const char* key, char* out) {
  if (file && key) {
    readLines();
    char line[kLineLength + 1];
    for (std::string_view candidate : lines) {
      if (candidate.find(key) == std::string_view::npos) continue;
      toBuffer(candidate, line);
      std::size_t at = 0, begin = 0, length = 0;
      if (!nextToken(line, &at, "='", &begin, &length)) continue;
      if (nextToken(line, &at, "='", &begin, &length)) copyValue(out, line + begin, length);
      else out[0] = '\0';
      return 0;
    }
  }
  copyValue(out, kError, sizeof kError - 1);
  return errors::kKeyNotFound;
}

int Fg_ConfigFileParser::parseKey(const char* section, const char* key, char* out) {
  if (file && section && key) {
    readLines();
    // The search starts after the first line containing the section text and runs to
    // the end of the file: a key missing in one section is found in a later one.
    const std::size_t sectionLine = firstLineContaining(section);
    const std::size_t found = sectionLine < lines.size() ? firstLineWithKey(sectionLine + 1, key) : lines.size();
    if (found < lines.size()) {
      char line[kLineLength + 1];
      toBuffer(lines[found], line);
      std::size_t at = 0, begin = 0, length = 0;
      nextToken(line, &at, "=;", &begin, &length);
      if (!nextToken(line, &at, "=;'", &begin, &length) || line[begin] == '\r' || line[begin] == '\n')
        out[0] = '\0';
      else
        copyValue(out, line + begin, length);
      return 0;
    }
  }
  copyValue(out, kError, sizeof kError - 1);
  return errors::kKeyNotFound;
}

int Fg_ConfigFileParser::getIntValue(const char* text, int* out) const {
  *out = 0;
  if (!text) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  if (*text == '+' || *text == '-') return 0;  // one sign only, as the C conversions read
  long long magnitude = 0;
  auto r = std::from_chars(text, text + std::strlen(text), magnitude);
  if (r.ec == std::errc::result_out_of_range) magnitude = std::numeric_limits<long long>::max();
  else if (r.ec != std::errc()) return 0;
  // A number beyond the int range saturates, as the C conversion of a 32-bit long does,
  // instead of wrapping around into a value a handler would accept.
  const long long value = negative ? -magnitude : magnitude;
  constexpr long long kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
  *out = static_cast<int>(std::clamp(value, kLow, kHigh));
  return 0;
}

int Fg_ConfigFileParser::getDoubleValue(const char* text, double* out) const {
  *out = 0.0;
  if (!text) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  if (*text == '+' || *text == '-') return 0;
  double value = 0.0;
  auto r = std::from_chars(text, text + std::strlen(text), value);
  if (r.ec == std::errc()) *out = negative ? -value : value;
  return 0;
}

int Fg_ConfigFileParser::parseIntKey(const char* section, const char* key, int* out) {
  char value[kValueSize];
  parseKey(section, key, value);
  if (std::strstr(value, kError)) return -1;
  return getIntValue(value, out);
}

int Fg_ConfigFileParser::parseDoubleKey(const char* section, const char* key, double* out) {
  char value[kValueSize];
  parseKey(section, key, value);
  if (std::strstr(value, kError)) return -1;
  return getDoubleValue(value, out);
}

int Fg_ConfigFileParser::parseIntKeyFromHeader(const char* key, int* out) {
  return parseIntKey("[Kamerasektion]\n", key, out);
}

int Fg_ConfigFileParser::readPortInt(int port, const char* key, int* out) {
  if (!key) return -1;
  char section[16];
  portSection(port, section);
  return parseIntKey(section, key, out);
}

int Fg_ConfigFileParser::readPortDouble(int port, const char* key, double* out) {
  if (!key) return -1;
  char section[16];
  portSection(port, section);
  return parseDoubleKey(section, key, out);
}

}  // namespace orca::config
