// Hardware applet runtime stand-in. The nine operations that applets import (by
// ordinal on Windows, see bitrun.def) plus a few named extras that the host and
// board stand-ins use. The image format is described in README.md.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define BITRUN_API __declspec(dllexport)
#else
#define BITRUN_API __attribute__((visibility("default")))
#endif

extern "C" {

// What hapItem returns. The applet reads the name at offset 8 and the kind at 20.
struct HapParameterInfo;
struct HapItemRecord {
  std::uint32_t magic;  // 0x4d455449 ("ITEM")
  std::int32_t index;
  const char* name;  // offset 8
  std::int32_t reserved;
  std::int32_t kind;  // offset 20; 1 marks an event
  const HapParameterInfo* parameter;  // design parameter details, null unless kind 2
};

struct HapValue {
  int kind;  // 0 none, 1 integer, 2 real, 3 text
  std::uint64_t integer;
  double real;
  const char* text;
};

// Design parameter details for the host's parameter tree (record types 1, 3, 5, 6, 9, 11, 12).
struct HapParameterInfo {
  int type;
  int writable;
  const char* category;  // '/' between levels
  const char* display;
  const char* unit;  // null when none
  double min, max, inc;
  std::int64_t minInt, maxInt, incInt;
  int entryCount;
  const char* const* entryNames;
  const int* entryValues;
  const char* const* entryTexts;
  HapValue init;
};

// --- imported by the applets ---
// Opens the image file `name` (a bare name is looked up in the working directory).
// `version` must be 1874 and `mode` 1; null on any failure.
BITRUN_API void* hapOpenFile(const char* name, int version, int mode);            // ordinal 37
BITRUN_API void* hapOpenMemory(const void* image, std::size_t length, int mode);  // ordinal 143
BITRUN_API void hapClose(void* hap);                                              // ordinal 38
BITRUN_API int hapRegisterCount(void* hap);                                       // ordinal 42
BITRUN_API const char* hapRegisterName(void* hap, int index);                     // ordinal 43, 1-based
BITRUN_API int hapRegisterAddress(void* hap, const char* name);                   // ordinal 45, -1 unknown
BITRUN_API int hapRegisterWidth(void* hap, int address);                          // ordinal 46, 0 unknown
BITRUN_API int hapRegisterWritable(void* hap, int address);                       // ordinal 49
BITRUN_API const HapItemRecord* hapItem(void* hap, int index);                    // ordinal 150, null past the end

// --- named extras for the host and board stand-ins and the tools ---
BITRUN_API const char* hapDesignName(void* hap);
BITRUN_API int hapDmaCount(void* hap);
BITRUN_API int hapAppletId(void* hap);
// Initial value of the register at `address`; false for an unknown address.
BITRUN_API int hapRegisterInit(void* hap, int address, HapValue* value);
// Number of handles currently open (tests check that every open is closed once).
BITRUN_API int hapOpenHandleCount(void);
// Reason of the last failed open in this thread, for tools.
BITRUN_API const char* hapLastOpenError(void);
}
