// Reader and writer of ".mcf" configuration files: a header section and one section
// per camera port of "key=value;" lines. A value is the first line after the section's
// line that begins with its key; the file is read once and its lines are indexed by key,
// so that a load takes time in proportion to the file. Numbers are written and read
// with a '.' whatever the process locale. Only regular files are read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <functional>
#include <utility>
#include <vector>

namespace orca::config {

class Fg_ConfigFileParser {
 public:
  static constexpr int kLineLength = 255;  // longer lines are read as several lines
  static constexpr int kValueSize = 256;   // callers' value buffers

  Fg_ConfigFileParser() = default;
  // Opens the file for reading ("r") or for reading and updating ("r+") when its name
  // contains ".mcf" and it exists; otherwise no file is open.
  Fg_ConfigFileParser(const char* fileName, bool readOnly);
  Fg_ConfigFileParser(const Fg_ConfigFileParser&) = delete;
  Fg_ConfigFileParser& operator=(const Fg_ConfigFileParser&) = delete;
  ~Fg_ConfigFileParser();

  bool checkFileType(const char* fileName) const;
  // True for a regular file (or a link to one) that can be opened for reading; anything
  // else is not opened at all, so that a pipe or a device cannot block or never end.
  bool checkFileExist(const char* fileName) const;
  // Creates or truncates a ".mcf" file for writing; false otherwise, also when the name
  // is that of something other than a regular file.
  bool setSaveFile(const char* fileName);

  void writeConfigFileHeader();
  void writeConfigFile(const char* key, const char* text);       // key='text';
  void writeConfigFileValue(const char* key, const char* text);  // key=text;
  void writeConfigFileIntKey(const char* key, int value);
  void wrtiteConfigFileDoubleKey(const char* key, double value);  // 12 significant digits
  void writePortSection(int port);                                // [Port A], [Port B], ...

  // 0 with the value in `out` (256 bytes), or -8000 with "Error" in `out`.
  int parseKeyFromLine(const char* key, char* out);
  int parseKey(const char* section, const char* key, char* out);

  int getIntValue(const char* text, int* out) const;
  int getDoubleValue(const char* text, double* out) const;
  // 0, or -1 when the key is missing.
  int parseIntKey(const char* section, const char* key, int* out);
  int parseDoubleKey(const char* section, const char* key, double* out);
  int parseIntKeyFromHeader(const char* key, int* out);
  int readPortInt(int port, const char* key, int* out);
  int readPortDouble(int port, const char* key, double* out);

  bool isOpen() const { return file != nullptr; }

 private:
  // The file's lines as the line buffer sees them: at most kLineLength characters, a
  // longer line read as several, each up to its first NUL. Read when a lookup needs
  // them after the last write.
  void readLines();
  std::size_t keySlot(std::string_view key, std::uint32_t hash) const;
  std::size_t firstLineContaining(const char* section);
  std::size_t firstLineWithKey(std::size_t after, const char* key);
  void written() { linesRead = false; }

  std::FILE* file = nullptr;
  bool linesRead = false;
  std::string text;
  std::vector<std::string_view> lines;
  // The lines by key (the text before a line's first '='): an open-addressing table of
  // each key's hash and first line, and for every line the next one with its key. Kept
  // small, in 32 bits, for the caches; a file of more lines is searched line by line.
  struct KeySlot {
    std::uint32_t hash;
    std::uint32_t firstLine;
  };
  static constexpr std::uint32_t kNoLine = ~std::uint32_t{0};
  std::vector<KeySlot> keySlots;
  std::vector<std::uint32_t> nextWithKey;
  std::vector<std::pair<std::string, std::size_t>> sectionLines;  // lookups made so far
};

}  // namespace orca::config
