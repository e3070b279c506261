#include "config_file_parser.h"

#include <charconv>
#include <cstring>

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
  if (!fileName) return false;
  std::FILE* probe = std::fopen(fileName, "r");
  if (!probe) return false;
  std::fclose(probe);
  return true;
}

bool Fg_ConfigFileParser::setSaveFile(const char* fileName) {
  if (!checkFileType(fileName)) return false;
  std::FILE* created = std::fopen(fileName, "w");
  if (!created) return false;
  if (file) std::fclose(file);
  file = created;
  return true;
}

void Fg_ConfigFileParser::writeConfigFileHeader() {
  if (!file) return;
  std::fputs("[Kamerasektion]\n", file);
  std::fputs("\nConfigFileVersion=2.0;\n", file);
  std::fflush(file);
}

void Fg_ConfigFileParser::writeConfigFile(const char* key, const char* text) {
  if (!file || !key || !text) return;
  std::fprintf(file, "%s='%s';\n", key, text);
  std::fflush(file);
}

void Fg_ConfigFileParser::writeConfigFileValue(const char* key, const char* text) {
  if (!file || !key || !text) return;
  std::fprintf(file, "%s=%s;\n", key, text);
  std::fflush(file);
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
}

bool Fg_ConfigFileParser::readLine(char* line) {
  return std::fgets(line, kLineLength + 1, file) != nullptr;
}

int Fg_ConfigFileParser::parseKeyFromLine(const char* key, char* out) {
  if (file && key) {
    std::rewind(file);
    char line[kLineLength + 1];
    while (readLine(line)) {
      if (!std::strstr(line, key)) continue;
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
    std::rewind(file);
    char line[kLineLength + 1];
    bool inSection = false;
    // The search starts after the first line containing the section text and runs to
    // the end of the file: a key missing in one section is found in a later one.
    while (!inSection && readLine(line)) inSection = std::strstr(line, section) != nullptr;
    const std::size_t keyLength = std::strlen(key);
    while (inSection && readLine(line)) {
      if (std::strncmp(line, key, keyLength) != 0 || line[keyLength] != '=') continue;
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
  if (r.ec == std::errc()) *out = static_cast<int>(negative ? -magnitude : magnitude);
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
