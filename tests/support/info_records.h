// Reading an applet's parameter information the way the host does: the records from
// Fg_getParameterInfo, walked through their links and read at their byte offsets, and
// the description XML.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "../../framework/metadata/parameter_record.h"
#include "instance.h"

namespace orca::test {

using metadata::ParameterRecord;

// A record field read at its byte offset, as the host reads it.
template <class T>
T field(const void* record, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
  return value;
}
inline std::string text(const void* record, std::size_t offset) {
  const char* t = field<const char*>(record, offset);
  return t ? t : "(null)";
}

// The port's top-level categories, newest first (the links at offset 80).
std::vector<const ParameterRecord*> topLevel(Instance& instance, int port);
// The parameter record of an identifier on a port, null when there is none.
const ParameterRecord* findRecord(Instance& instance, int port, int id);
// The category at a path of display names joined with '/', null when there is none.
const ParameterRecord* findCategory(Instance& instance, int port, const std::string& path);
// The display names of a category's children in order.
std::vector<std::string> childNames(const ParameterRecord* category);

// One line per record in tree order, oldest top-level category first (the links at
// offset 88): "[path]" for a category, and for a parameter
// "display|name|id|type|access|attribute|xml|min|max|inc|unit" with the shortest
// exact text of every number and units' bytes outside ASCII as \xNN.
std::vector<std::string> dumpRecords(Instance& instance, int port);

// The port's description document through the size query; `result` receives the
// first failing call's code (0 when both succeed).
std::string xmlDocument(Instance& instance, int port, int* result = nullptr);

}  // namespace orca::test
