// Builds one port's records from parameter declarations: categories opened by path,
// each parameter's record from its InfoSpec, enumeration entries from a list.
#pragma once

#include <map>
#include <string>

#include "../params/parameter.h"
#include "info_tree.h"

namespace orca::metadata {

class InfoBuilder {
 public:
  InfoBuilder(InfoTree& tree, int port) : tree(tree), port(port) {}

  // Opens the category at `path` ("A/B/C"), creating it and any missing category on
  // the way; the records added next go into it. Null when the port adds nothing.
  ParameterRecord* open(const char* path);
  // The record of a declaration under the open category, with the entries of `entries`
  // for an enumeration; null when the declaration has no record type or the add fails.
  ParameterRecord* add(const params::ParamSpec& parameter, const params::EnumList* entries);

 private:
  InfoTree& tree;
  int port;
  std::map<std::string, ParameterRecord*> categories;  // by path
  ParameterRecord* current = nullptr;
};

}  // namespace orca::metadata
