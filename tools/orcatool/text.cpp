/*
 * Turns numbers and applet texts into what the tool prints and reads back. A double gets the
 * fewest significant digits that parse back to the same value, and a whole number keeps all its
 * digits. A mask is printed as fixed-width hexadecimal. Windows-1252 bytes are mapped to code
 * points and encoded as UTF-8. The two parsers accept a number only when it fills the whole text.
 */
#include "text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orca::tool {

std::string formatDouble(double value) {
  char text[64];
  int precision = 1;
  // Tries 1 to 16 digits and stops at the first that reads back exactly; 0.048 stops at 2 and
  // prints "0.048". If none matches, the loop leaves precision at 17, which is enough for any
  // double.
  for (; precision < 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  // Whole numbers below 10^17 keep their digits: "2000", not "2e+03".
  if (value != 0 && std::isfinite(value)) {
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // With 2000, precision 1 already reads back, but as "2e+03". The exponent is 3, which is at
    // least 1, so precision becomes 4 and the result is "2000".
    if (exponent >= precision && exponent < 17) precision = exponent + 1;
  }
  std::snprintf(text, sizeof text, "%.*g", precision, value);
  return text;
}

std::string formatMask(std::uint64_t mask) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(mask));
  return text;
}

namespace {
// Windows-1252 code points of the bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

std::string toUtf8(const char* text) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p; ++p) {
    auto byte = static_cast<unsigned char>(*p);
    char32_t c = byte;
    // Bytes 0x80 to 0x9F take their code point from the table, and the bytes with no entry become
    // U+FFFD. Every other byte is its own code point, so 0xB5 becomes U+00B5.
    if (byte >= 0x80 && byte < 0xA0) c = kHighControls[byte - 0x80] ? kHighControls[byte - 0x80] : 0xFFFD;
    appendUtf8(out, c);
  }
  return out;
}

bool parseInteger(const std::string& text, long long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtoll(text.c_str(), &end, 0);
  return end && *end == '\0';
}

bool parseDouble(const std::string& text, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return end && *end == '\0';
}

}  // namespace orca::tool
