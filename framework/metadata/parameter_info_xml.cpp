/*
 * Turns one port's InfoTree into a register-description XML document. build walks the port's
 * top-level categories from newest to oldest through previousTop and recurses into their children.
 * Each exported parameter is written as a register node plus a typed feature node, and addFeature
 * files its sanitised name under its parent's sanitised display name. After all categories,
 * writeCategoryTable emits Root and one Category per parent, followed by the port and the closing
 * tag. Text builds up in `out`; build clears it together with `children` and `childByName`, so
 * repeated calls start from the same state.
 */
#include "parameter_info_xml.h"

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <locale>
#include <map>
#include <sstream>

namespace orca::metadata {
namespace {

const char* const kGenApiNamespace = "http://www.genicam.org/GenApi/Version_1_0";
const char* const kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
// Both pPort and the closing Port element use this name, so every register points at the one port
// the document declares.
const char* const kRegisterPort = "DevicePort";
// Parameters of this category are raw registers and stay out of the description.
const char* const kDirectRegisterCategory = "Direct Register Access";

// Fixed ASCII ranges, so the result never depends on the locale.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bit 0 means readable and bit 1 writable: 3 or 7 gives "RW", 1 gives "RO", 2 gives "WO". A value
// with neither bit gives an empty AccessMode.
const char* accessText(int flags) {
  const bool readable = (flags & 1) != 0;
  const bool writable = (flags & 2) != 0;
  if (readable && writable) return "RW";
  if (readable) return "RO";
  if (writable) return "WO";
  return "";
}

}  // namespace

// A null model name becomes an empty string, so the header always has a value to escape.
ParameterInfoBuilderXML::ParameterInfoBuilderXML(const InfoTree& infoTree, const char* modelName, int portIndex)
    : tree(infoTree), model(modelName ? modelName : ""), port(portIndex) {}

// "Trigger Input 2" becomes "TriggerInput2", and "1st_Value" becomes "st_Value" because a leading
// digit is dropped. Null or empty text gives an empty name.
std::string ParameterInfoBuilderXML::sanitisedName(const char* text) {
  std::string name;
  for (const char* c = text; c && *c; ++c)
    if (isLetter(*c) || (!name.empty() && (isDigit(*c) || *c == '_'))) name += *c;
  return name;
}

// Null text gives an empty string. Bytes above 127 pass through as they are.
std::string ParameterInfoBuilderXML::escaped(const char* text) {
  std::string out;
  for (const char* c = text; c && *c; ++c) {
    switch (*c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += *c;
    }
  }
  return out;
}

std::string ParameterInfoBuilderXML::number(long long value) {
  std::ostringstream s;
  // The classic locale prevents digit grouping and comma decimal points that would break the
  // numeric checks on the output.
  s.imbue(std::locale::classic());
  s << value;
  return s.str();
}

std::string ParameterInfoBuilderXML::number(double value) {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  // Twelve significant digits print 0.048 as "0.048" and switch to exponent form for values such
  // as 1e-300.
  s << std::setprecision(12) << value;
  return s.str();
}

void ParameterInfoBuilderXML::line(const std::string& text) {
  out += text;
  out += '\n';
}

// An invalid port also yields an empty string, because root returns null for it.
std::string ParameterInfoBuilderXML::build() {
  out.clear();
  children.clear();
  childByName.clear();
  const ParameterRecord* newest = tree.root(port);
  if (!newest) return out;
  writeHeader();
  // The newest category is written first. Top-level entries that are not categories are skipped.
  for (const ParameterRecord* top = newest; top; top = top->previousTop)
    if (top->type == kCategory) writeCategory(*top);
  // The table must come last, because addFeature fills it only while the parameters are being
  // written.
  writeCategoryTable();
  line(std::string("<Port Name=\"") + kRegisterPort + "\"></Port>");
  line("</RegisterDescription>");
  return out;
}

void ParameterInfoBuilderXML::writeHeader() {
  line("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  line("");
  line("<RegisterDescription");
  line("ModelName=\"" + escaped(model.c_str()) + "\"");
  line("VendorName=\"Orcavision\"");
  line("StandardNameSpace=\"None\"");
  line("SchemaMajorVersion=\"1\"");
  line("SchemaMinorVersion=\"0\"");
  line("SchemaSubMinorVersion=\"1\"");
  line("MajorVersion=\"1\"");
  line("MinorVersion=\"0\"");
  line("SubMinorVersion=\"0\"");
  line("ProductGuid=\"0\"");
  line("VersionGuid=\"0\"");
  line(std::string("xmlns=\"") + kGenApiNamespace + "\"");
  line(std::string("xmlns:xsi=\"") + kSchemaInstanceNamespace + "\"");
  line(std::string("xsi:schemaLocation=\"") + kGenApiNamespace + " GenApiSchema_Version_1_0.xsd\">");
}

// Depth-first through the tree, skipping null slots. Each parameter is passed its immediate
// category, so nested categories end up as flat, separate entries in the table.
void ParameterInfoBuilderXML::writeCategory(const ParameterRecord& category) {
  for (int i = 0; i < category.u.c.count; ++i) {
    const ParameterRecord* child = category.u.c.children[i];
    if (!child) continue;
    if (child->type == kCategory) writeCategory(*child);
    else writeParameter(*child, category);
  }
}

void ParameterInfoBuilderXML::writeDescription(const ParameterRecord& r) {
  if (r.displayName && *r.displayName) line("<Description>" + escaped(r.displayName) + "</Description>");
}

void ParameterInfoBuilderXML::writeRegisterBody(const ParameterRecord& r, int length) {
  // An id of 0 omits the Address element entirely.
  if (r.id != 0) line("<Address>" + number(static_cast<long long>(r.id)) + "</Address>");
  line("<Length>" + number(static_cast<long long>(length)) + "</Length>");
  line(std::string("<AccessMode>") + accessText(r.access) + "</AccessMode>");
  line(std::string("<pPort>") + kRegisterPort + "</pPort>");
}

void ParameterInfoBuilderXML::writeParameter(const ParameterRecord& r, const ParameterRecord& parent) {
  // Records with an XML flag of 0 are left out, as are parameters whose immediate parent has the
  // direct-register display name. A grandparent with that name is not checked.
  if (r.xmlFlag == 0) return;
  if (parent.displayName && std::strcmp(parent.displayName, kDirectRegisterCategory) == 0) return;
  const std::string n = escaped(r.parameterName);
  switch (r.type) {
    case kInteger:
    case kDesignInteger: {
      // Only this parameter name gets an 8-byte register; every other integer uses 4 bytes.
      const bool wide = r.parameterName && std::strcmp(r.parameterName, "FG_TRANSFER_LEN") == 0;
      line("<IntReg Name=\"" + n + "_Reg\">");
      writeRegisterBody(r, wide ? 8 : 4);
      line("<Sign>Signed</Sign>");
      line("<Endianess>LittleEndian</Endianess>");
      line("</IntReg>");
      line("<Integer Name='" + n + "'>");
      writeDescription(r);
      line("<pValue>" + n + "_Reg</pValue>");
      line("<Min>" + number(static_cast<long long>(r.u.i32.min)) + "</Min>");
      line("<Max>" + number(static_cast<long long>(r.u.i32.max)) + "</Max>");
      // An increment of 0 writes no Inc element.
      if (r.u.i32.inc != 0) line("<Inc>" + number(static_cast<long long>(r.u.i32.inc)) + "</Inc>");
      // No newline is added here; the node is terminated by "\n\r" after addFeature runs.
      out += "</Integer>";
      break;
    }
    case kDouble:
      line("<FloatReg Name=\"" + n + "_Reg\">");
      writeRegisterBody(r, 8);
      line("<Endianess>LittleEndian</Endianess>");
      line("</FloatReg>");
      line("<Float Name=\"" + n + "\">");
      writeDescription(r);
      line("<pValue>" + n + "_Reg</pValue>");
      line("<Min>" + number(r.u.f64.min) + "</Min>");
      line("<Max>" + number(r.u.f64.max) + "</Max>");
      out += "</Float>";
      break;
    case kEnumeration: {
      line("<Enumeration Name='" + n + "'>");
      writeDescription(r);
      // Ascending values; of equal values the later entry wins.
      std::map<std::int32_t, const char*> byValue;
      for (int i = 0; i < r.u.e.count; ++i)
        if (r.u.e.names && r.u.e.names[i]) byValue[r.u.e.values[i]] = r.u.e.names[i];
      for (const auto& entry : byValue) {
        line("<EnumEntry Name=\"" + escaped(entry.second) + "\">");
        line("<Value>" + number(static_cast<long long>(entry.first)) + "</Value>");
        line("</EnumEntry>");
      }
      // pValue refers to the unsigned 4-byte IntReg written just after the Enumeration closes.
      line("<pValue>" + n + "_Reg</pValue>");
      line("</Enumeration>");
      line("");
      line("<IntReg Name=\"" + n + "_Reg\">");
      writeRegisterBody(r, 4);
      line("<Sign>Unsigned</Sign>");
      line("<Endianess>LittleEndian</Endianess>");
      out += "</IntReg>";
      break;
    }
    // A string is a single 4096-byte register node named after the parameter itself, with no
    // separate feature node.
    case kString:
      line("<StringReg Name=\"" + n + "\">");
      writeDescription(r);
      writeRegisterBody(r, 4096);
      out += "</StringReg>";
      break;
    default:
      // 64-bit integers have no node form here.
      return;
  }
  // Only the kinds that reach this point are filed; 64-bit integers returned earlier, so they
  // never appear under Root.
  addFeature(parent, r);
  out += "\n\r";
}

void ParameterInfoBuilderXML::addFeature(const ParameterRecord& parent, const ParameterRecord& r) {
  std::string category = sanitisedName(parent.displayName);
  // emplace records the next position only for a new name, which keeps first-seen order. Two
  // categories with the same sanitised name share one entry.
  auto known = childByName.emplace(category, children.size());
  if (known.second) children.push_back({std::move(category), {}});
  children[known.first->second].features.push_back(sanitisedName(r.parameterName));
}

// Root lists each category once, then each category lists its features in the order they were
// written.
void ParameterInfoBuilderXML::writeCategoryTable() {
  line("<Category Name='Root' NameSpace='Standard' >");
  for (const CategoryNode& child : children) line("<pFeature>" + child.name + "</pFeature>");
  line("</Category>");
  for (const CategoryNode& child : children) {
    line("<Category Name='" + child.name + "'  >");
    for (const std::string& feature : child.features) line("<pFeature>" + feature + "</pFeature>");
    line("</Category>");
  }
}

}  // namespace orca::metadata
