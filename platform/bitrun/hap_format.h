// The hardware applet image format of our runtime stand-in (see README.md): a header
// line with the payload length and its SHA-256, the design description as payload,
// and blank padding up to the image size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orca::sim {

struct InitValue {
  enum Kind { None, Integer, Real, Text } kind = None;
  std::uint64_t integer = 0;
  double real = 0.0;
  std::string text;
};

struct DesignRegister {
  std::string name;
  int address = 0;
  int width = 32;
  bool writable = true;
  InitValue init;
};

// Item kinds as the runtime reports them; 1 marks an event.
enum ItemKind { kItemModule = 0, kItemEvent = 1, kItemParameter = 2 };

struct DesignItem {
  std::string name;
  int kind = kItemModule;
};

struct DesignEntry {
  std::string name;
  int value = 0;
  std::string text;
};

// A design parameter that the host publishes in its own parameter tree. Types use the
// record numbering of the parameter information: 1, 3, 5, 6, 9, 11, 12, or any other kind.
struct DesignParameter {
  std::string item;
  int type = 1;
  bool writable = false;
  std::string category;  // path, '/' between levels
  std::string display;
  std::string unit;
  bool hasMin = false, hasMax = false, hasInc = false;
  double min = 0, max = 0, inc = 0;
  std::int64_t minInt = 0, maxInt = 0, incInt = 0;
  std::vector<DesignEntry> entries;
  InitValue init;
};

struct Design {
  std::string name;
  std::uint64_t imageSize = 0;
  int dmaCount = 1;
  int appletId = 0;
  std::vector<DesignRegister> registers;
  std::vector<DesignItem> items;
  std::vector<DesignParameter> parameters;
};

// Parses a design description (the payload). False with a reason on any fault.
bool parseDesign(const char* text, std::size_t length, Design* design, std::string* error);

// Checks the header, checksum and padding of a whole image and parses its payload.
bool parseImage(const void* image, std::size_t length, Design* design, std::string* error);

// Builds an image from a design description, padded with blanks to `imageSize` when
// that is larger than the unpadded image. The build does the same in CMake.
std::string buildImage(const std::string& description, std::size_t imageSize = 0);

}  // namespace orca::sim
