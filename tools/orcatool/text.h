// Small text conversions of the tool: numbers as people read them, and the applets'
// Windows-1252 texts as UTF-8 for JSON and Markdown.
#pragma once

#include <cstdint>
#include <string>

namespace orca::tool {

// The shortest text that reads back as the same double ("0.048", not "0.04800000001").
std::string formatDouble(double value);
// "0x" and 16 hexadecimal digits.
std::string formatMask(std::uint64_t mask);
// A Windows-1252 text (record units such as "\xB5s") in UTF-8; "" for null.
std::string toUtf8(const char* text);
// Whole-text number readers: false when anything but the number is present.
bool parseInteger(const std::string& text, long long* value);
bool parseDouble(const std::string& text, double* value);

}  // namespace orca::tool
