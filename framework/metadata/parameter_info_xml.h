// The register description of one port's information tree in the GenApi 1.0 XML
// dialect: every parameter a register at its identifier on "DevicePort" plus a typed
// feature pointing to it, and a flat category tree. Produced anew on every call.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "info_tree.h"

namespace orca::metadata {

class ParameterInfoBuilderXML {
 public:
  ParameterInfoBuilderXML(const InfoTree& tree, const char* modelName, int port);

  // The whole document; empty when the port has no tree.
  std::string build();

  // Letters anywhere, digits and '_' only after the first kept character, nothing else.
  static std::string sanitisedName(const char* text);
  // The five XML special characters as entities; every other byte unchanged.
  static std::string escaped(const char* text);
  // Decimal integers and 12 significant digits for doubles, whatever the locale.
  static std::string number(long long value);
  static std::string number(double value);

 private:
  struct CategoryNode {
    std::string name;
    std::vector<std::string> features;
  };

  void writeHeader();
  void writeCategory(const ParameterRecord& category);
  void writeParameter(const ParameterRecord& record, const ParameterRecord& parent);
  void writeRegisterBody(const ParameterRecord& record, int length);
  void writeDescription(const ParameterRecord& record);
  void writeCategoryTable();
  void line(const std::string& text);
  void addFeature(const ParameterRecord& parent, const ParameterRecord& record);

  const InfoTree& tree;
  std::string model;
  int port;
  std::string out;
  // The categories under "Root", in first-seen order; every feature has a category,
  // so "Root" itself lists only these.
  std::vector<CategoryNode> children;
  std::map<std::string, std::size_t> childByName;  // position in `children`
};

}  // namespace orca::metadata
