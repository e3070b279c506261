/*
 * Turns numeric error codes into short English texts and makes record texts printable, for the
 * messages of the tool and the tests. errorText maps each listed code to a fixed string literal
 * through one switch, so its result never needs freeing and stays valid for the whole run. A code
 * it does not list gets one of two generic texts, chosen by whether it lies inside the band
 * between -5000 and -3000. printable builds a new string byte by byte, keeping printable ASCII as
 * it is and writing every other byte as an escape of two hex digits.
 */
#include "error_text.h"

#include <cstdio>

namespace orca::loader {

const char* errorText(int code) {
  switch (code) {
    case 0: return "success";
    case -1: return "shading buffer not available";
    case -12: return "host function or host handle missing, or parameter is read-only";
    case -60: return "software trigger still busy";
    case -100: return "hardware applet image could not be opened, or the host gave no handle";
    case -500: return "buffer too small or out of memory";
    case -2001: return "null instance";
    case -2031: return "host library missing or value not supported";
    case -2070: return "invalid parameter, port, index or name";
    case -2075: return "no parameter information, or simulator speed mode invalid";
    case -2076: return "configuration file missing or not named .mcf";
    case -2078: return "downscale does not fit the trigger period";
    case -2079: return "rate, delay or width does not fit the trigger period";
    case -2130: return "not provided by this applet";
    case -2140: return "trigger mode is not the software mode";
    case -2141: return "trigger is not active";
    case -3006: return "picture not in the frame memory: not delivered yet, or overwritten";
    case -3007: return "frame larger than the frame memory's frames or the buffer";
    case -3008: return "pixel format not produced by the simulated board (it sends FG_GRAY, FG_RAW and FG_GRAY16)";
    case -3009: return "frame memory in use by an acquisition, or the DMA channel runs";
    case -3010: return "argument out of range";
    case -4008: return "no picture within the timeout";
    case -5000: return "configuration file could not be loaded";
    case -5001: return "configuration file could not be written";
    case -6000: return "value out of range";
    case -7080: return "region not aligned to whole bytes";
    case -8000: return "key not found";
    // Only unlisted codes strictly inside the band get the board-or-host text: -3500 does, while
    // -3000, -5000, -42 and positive codes such as 7 give "unknown error".
    default: return code < -3000 && code > -5000 ? "error of the simulated board or host" : "unknown error";
  }
}

std::string printable(const char* text) {
  if (!text) return "(null)";
  std::string out;
  for (const char* c = text; *c; ++c) {
    // Taken as unsigned char so that bytes 0x80 and above compare as 128 to 255, not as negative
    // values that would slip past the range test.
    auto byte = static_cast<unsigned char>(*c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += *c;
    } else {
      char hex[8];
      // An escape is four characters plus the terminator, so eight bytes are enough; a line feed,
      // 0x0A, comes out as the four characters \x0A.
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out;
}

}  // namespace orca::loader
