// The container of parameter information records: per port (up to four) the newest
// top-level category, every record created for the port (freed with the container)
// and a frozen flag. Records are plain C memory because the host reads them directly.
#pragma once

#include <cstdint>
#include <vector>

#include "parameter_record.h"

namespace orca::metadata {

class InfoTree {
 public:
  static constexpr int kPorts = 4;

  InfoTree() = default;
  InfoTree(const InfoTree&) = delete;
  InfoTree& operator=(const InfoTree&) = delete;
  ~InfoTree();

  // The port's newest top-level category, null for a port without records or outside 0..3.
  ParameterRecord* root(int port) const;
  void setFrozen(int port, bool frozen);
  bool frozen(int port) const;

  // Each add returns the new record, or null when the port is frozen or outside 0..3,
  // or when the parent is missing (for parameters) or not a category. A null parent of
  // a category makes a top-level category, linked after the port's newest one.
  ParameterRecord* addCategory(int port, ParameterRecord* parent, const char* name);
  ParameterRecord* addInteger(int port, ParameterRecord* parent, const char* displayName, const char* name,
                              std::int32_t min, std::int32_t max, std::int32_t inc, int access, int hostAttribute,
                              int xmlFlag, const char* unit, int id, int type = kInteger);
  ParameterRecord* addDouble(int port, ParameterRecord* parent, const char* displayName, const char* name, double min,
                             double max, double inc, int access, int hostAttribute, int xmlFlag, const char* unit,
                             int id);
  ParameterRecord* addInteger64(int port, ParameterRecord* parent, const char* displayName, const char* name,
                                std::int64_t min, std::int64_t max, std::int64_t inc, int access, int hostAttribute,
                                int xmlFlag, const char* unit, int id, int type = kInteger64);
  ParameterRecord* addEnumeration(int port, ParameterRecord* parent, const char* displayName, const char* name,
                                  int entryCount, int access, int hostAttribute, int xmlFlag, const char* unit, int id);
  ParameterRecord* addString(int port, ParameterRecord* parent, const char* displayName, const char* name,
                             const char* text, int access, int hostAttribute, int xmlFlag, const char* unit, int id);
  // Makes room for `count` more children of a category (one allocation for a known count).
  void reserveChildren(ParameterRecord* category, int count);
  // Fills entry `index` of an enumeration record, freeing what was there: 0, or -500
  // when a copy cannot be allocated (the entry is then left empty) or the index is bad.
  int addEntry(ParameterRecord* record, int index, const char* text, std::int32_t value, const char* name);

 private:
  struct Port {
    ParameterRecord* newest = nullptr;
    std::vector<ParameterRecord*> records;
    bool frozen = false;
  };
  ParameterRecord* create(int port, ParameterRecord* parent, int type, const char* displayName, const char* name,
                          int access, int hostAttribute, int xmlFlag, const char* unit, int id);
  static void release(ParameterRecord* record);
  Port ports[kPorts];
};

}  // namespace orca::metadata
