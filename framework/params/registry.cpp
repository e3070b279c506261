#include "registry.h"

#include <algorithm>
#include <string_view>

#include "../instance/errors.h"

namespace orca::params {

bool Registry::process(unsigned port, int* out) const {
  if (port > 0x7fffffffu) return false;
  auto it = portMap.find(static_cast<int>(port));
  if (it == portMap.end()) return false;
  *out = it->second;
  return true;
}

void Registry::addParameter(const ParamSpec& parameter) {
  names[parameter.name] = parameter.id;
  index.emplace_back(parameter.name);
  auto at = std::lower_bound(byId.begin(), byId.end(), parameter.id,
                             [](const std::pair<int, const ParamSpec*>& e, int id) { return e.first < id; });
  if (at != byId.end() && at->first == parameter.id) at->second = &parameter;
  else byId.insert(at, {parameter.id, &parameter});
}

void Registry::addRegisterEntry(std::string name, int id) {
  names[name] = id;
  index.push_back(std::move(name));
}

void Registry::addDesignEntry(std::string name, int id) {
  designAccess[name] = id;
  index.push_back(std::move(name));
}

const char* Registry::nameAt(int i) const {
  return i >= 0 && i < count() ? index[static_cast<std::size_t>(i)].c_str() : nullptr;
}

int Registry::idAt(int i) const {
  if (i < 0 || i >= count()) return errors::kInvalidParameter;
  auto name = names.find(index[static_cast<std::size_t>(i)]);
  return name == names.end() ? errors::kInvalidParameter : name->second;
}

int Registry::idByName(const char* name) const {
  if (!name || !*name) return errors::kInvalidParameter;
  auto it = names.find(std::string_view(name));
  return it == names.end() ? errors::kInvalidParameter : it->second;
}

const ParamSpec* Registry::find(int id) const {
  auto at = std::lower_bound(byId.begin(), byId.end(), id,
                             [](const std::pair<int, const ParamSpec*>& e, int key) { return e.first < key; });
  return at != byId.end() && at->first == id ? at->second : nullptr;
}

const char* Registry::description(int port, const char* name) const {
  auto table = descriptions.find(port);
  if (table == descriptions.end() || !name) return nullptr;
  auto it = table->second.find(std::string_view(name));
  return it == table->second.end() ? nullptr : it->second.c_str();
}

}  // namespace orca::params
