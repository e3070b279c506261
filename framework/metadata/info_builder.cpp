/*
 * Turns a port's parameter declarations into InfoTree records. open walks a slash-separated
 * category path, creates each missing level once, remembers it by its full prefix and makes the
 * last level current. add then files each declaration under that current category according to its
 * InfoSpec type. Calls therefore go open first, then the adds for that category.
 */
#include "info_builder.h"

#include <cstdint>

namespace orca::metadata {

// current is cleared first, so after a null or failed path the next adds get no parent, and
// InfoTree::create refuses every non-category record without one.
ParameterRecord* InfoBuilder::open(const char* path) {
  current = nullptr;
  if (!path) return nullptr;
  const std::string full(path);
  ParameterRecord* parent = nullptr;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = full.find('/', start);
    // The key is the whole path up to this slash, so "A/B" and "C/B" are different categories. For
    // "Status/2nd Stage" the keys are "Status" and then "Status/2nd Stage", and a later open of
    // either reuses the stored record.
    std::string prefix = full.substr(0, slash);
    auto known = categories.find(prefix);
    ParameterRecord* category = nullptr;
    if (known != categories.end()) {
      category = known->second;
    } else {
      // Only the segment between the previous slash and this one names the new category.
      std::string name = full.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      category = tree.addCategory(port, parent, name.c_str());
      // A frozen or out-of-range port makes addCategory fail; nothing is stored for that prefix,
      // so a later open tries again.
      if (!category) return nullptr;
      categories.emplace(prefix, category);
    }
    if (slash == std::string::npos) {
      current = category;
      return category;
    }
    parent = category;
    start = slash + 1;
  }
}

ParameterRecord* InfoBuilder::add(const params::ParamSpec& parameter, const params::EnumList* entries) {
  const params::InfoSpec& i = parameter.info;
  switch (i.type) {
    case kInteger:
    case kDesignInteger:
      // 32-bit limits keep their low 32 bits: 4294967294 is the int32 -2.
      return tree.addInteger(port, current, i.displayName, parameter.name, static_cast<std::int32_t>(i.minInt),
                             static_cast<std::int32_t>(i.maxInt), static_cast<std::int32_t>(i.incInt), i.access,
                             i.hostAttribute, i.xmlFlag, i.unit, parameter.id, i.type);
    case kInteger64:
    case kDesignInteger64:
      return tree.addInteger64(port, current, i.displayName, parameter.name, i.minInt, i.maxInt, i.incInt, i.access,
                               i.hostAttribute, i.xmlFlag, i.unit, parameter.id, i.type);
    case kDouble:
      return tree.addDouble(port, current, i.displayName, parameter.name, i.min, i.max, i.inc, i.access, i.hostAttribute,
                            i.xmlFlag, i.unit, parameter.id);
    case kString:
      return tree.addString(port, current, i.displayName, parameter.name, i.text, i.access, i.hostAttribute, i.xmlFlag,
                            i.unit, parameter.id);
    case kEnumeration: {
      // Without a list the enumeration gets zero entries.
      const int count = entries ? static_cast<int>(entries->count) : 0;
      ParameterRecord* r = tree.addEnumeration(port, current, i.displayName, parameter.name, count, i.access,
                                               i.hostAttribute, i.xmlFlag, i.unit, parameter.id);
      // A failed entry copy leaves that entry empty; the record stays.
      for (int n = 0; r && n < count; ++n)
        tree.addEntry(r, n, entries->entries[n].text, entries->entries[n].value, entries->entries[n].name);
      return r;
    }
    // Categories and unknown types get no record here.
    default:
      return nullptr;
  }
}

}  // namespace orca::metadata
