// Reader and writer of ".mcf" configuration files: a header section and one section
// per camera port of "key=value;" lines. Values are found by scanning the file from
// its start. Numbers are written and read with a '.' whatever the process locale.
#pragma once

#include <cstdio>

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
  bool checkFileExist(const char* fileName) const;
  // Creates or truncates a ".mcf" file for writing; false otherwise.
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
  bool readLine(char* line);
  std::FILE* file = nullptr;
};

}  // namespace orca::config
