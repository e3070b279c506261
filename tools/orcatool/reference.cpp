#include "reference.h"

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "../../framework/instance/applet_definition.h"
#include "session.h"
#include "text.h"

namespace orca::tool {

namespace {

using instance::AppletDefinition;

// Text in a table cell or paragraph: no line breaks, and nothing Markdown would read
// as a table border, an inline tag or emphasis.
std::string prose(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r') out += ' ';
    else if (c == '|' || c == '*' || c == '\\' || c == '`') out += std::string("\\") + c;
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

// Inline code; a '|' is escaped even there, or a table would split the cell.
std::string code(const std::string& text) {
  std::string out = "`";
  for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out + "`";
}

// Heading anchors as Markdown renderers form them: lower case, letters, digits, '-'
// and '_' kept, blanks turned into '-', repeats numbered in document order.
class Anchors {
 public:
  std::string take(const std::string& heading) {
    std::string slug;
    for (char c : heading) {
      auto u = static_cast<unsigned char>(c);
      if (std::isalnum(u) || c == '-' || c == '_') slug += static_cast<char>(std::tolower(u));
      else if (c == ' ') slug += '-';
    }
    int n = seen[slug]++;
    return n == 0 ? slug : slug + "-" + std::to_string(n);
  }

 private:
  std::map<std::string, int> seen;
};

std::string portList(const Json& ports) {
  std::string text;
  for (const Json& p : ports) text += (text.empty() ? "" : ", ") + p.dump();
  return text.empty() ? "none" : text;
}

std::string sectionName(unsigned port) { return std::string("[Port ") + static_cast<char>('A' + port) + "]"; }

// One value per port, written once when every port has the same.
std::string perPort(const std::vector<std::pair<unsigned, std::string>>& values) {
  bool same = true;
  for (const auto& v : values) same = same && v.second == values.front().second;
  if (values.empty()) return "";
  if (same) return values.front().second;
  std::string text;
  for (const auto& v : values) text += (text.empty() ? "" : "; ") + ("port " + std::to_string(v.first) + ": " + v.second);
  return text;
}

std::string number(const Json& value) {
  return value.is_number_float() ? formatDouble(value.get<double>()) : value.dump();
}

std::string rangeText(const Json& record) {
  if (record.contains("min"))
    return number(record["min"]) + " to " + number(record["max"]) + ", step " + number(record["inc"]);
  return "";
}

std::string valueText(const Json& got) {
  const Json& v = got["value"];
  std::string text = v.is_string() ? (v.get<std::string>().empty() ? "empty text" : code(v.get<std::string>()))
                                   : number(v);
  if (got.contains("symbol")) text += " (" + code(got["symbol"].get<std::string>()) + ")";
  return text;
}

std::string failureText(const Failure& f) {
  return f.code != 0 ? "error " + std::to_string(f.code) + " (" + f.message + ")" : f.message;
}

const char* formText(const std::string& form) {
  if (form == "enumeration") return "int32, an enumeration (type code 2)";
  if (form == "double") return "double (type code 5)";
  if (form == "uint64") return "uint64 (type code 3 or 4)";
  if (form == "string") return "string (type code 6)";
  return "int32 (type code 2)";
}

std::string configText(const AppletDefinition& d, const std::string& name, int id, const Json& ports) {
  for (const config::ConfigKey& key : d.configKeys) {
    if (key.id != id) continue;
    std::string sections;
    for (const Json& p : ports) sections += (sections.empty() ? "" : ", ") + sectionName(p.get<unsigned>());
    std::string text = code(name) + " in " + sections + "; written from the " +
                       (key.source == config::Source::Cache ? "cached value" : "value read back") + "; ";
    switch (key.loading) {
      case config::kNotRead: return text + "not read on loading";
      case config::kStore: return text + "loading stores it with the other values, without applying it";
      case config::kApply: return text + "loading applies it";
      case config::kStoreAndApply: return text + "loading stores it, then applies it";
    }
  }
  return "not saved";
}

void entryTable(std::ostream& out, const Json& entries) {
  out << "| Value | Name | Display text |\n|---|---|---|\n";
  for (const Json& e : entries)
    out << "| " << e["value"] << " | " << code(e["name"].get<std::string>()) << " | "
        << prose(e["text"].get<std::string>()) << " |\n";
  out << "\n";
}

struct Section {
  std::string path;
  int depth;
  std::string anchor;
  std::vector<std::string> parameters;
};

// The categories of every port's tree in tree order, each with its parameters, and
// every parameter's record per port.
struct Layout {
  std::vector<Section> sections;
  std::map<std::string, std::size_t> byPath;
  std::map<std::string, std::map<unsigned, Json>> records;

  void add(const Json& nodes, const std::string& parent, int depth, unsigned port) {
    for (const Json& node : nodes) {
      if (node.contains("category")) {
        std::string path = parent.empty() ? node["category"].get<std::string>()
                                          : parent + " / " + node["category"].get<std::string>();
        if (!byPath.count(path)) {
          byPath[path] = sections.size();
          sections.push_back({path, depth, "", {}});
        }
        add(node["children"], path, depth + 1, port);
        continue;
      }
      const std::string parameter = node["name"].get<std::string>();
      std::vector<std::string>& list = sections[byPath[parent]].parameters;
      if (!records.count(parameter)) list.push_back(parameter);
      records[parameter][port] = node;
    }
  }
};

class Writer {
 public:
  Writer(Session& s, const AppletDefinition& d) : session(s), definition(d) {}

  void parameter(std::ostream& out, const Json& listed, const std::map<unsigned, Json>* records) {
    const std::string name = listed["name"].get<std::string>();
    const int id = listed["id"].get<int>();
    out << "### " << name << "\n\n";
    anchors.take(name);

    std::vector<std::pair<unsigned, std::string>> descriptions, defaults, displays, ranges, units, texts;
    for (const Json& p : listed["ports"]) {
      unsigned port = p.get<unsigned>();
      try {
        descriptions.emplace_back(port, session.describe(name, port)["description"].get<std::string>());
      } catch (const Failure& f) {
        descriptions.emplace_back(port, "(" + failureText(f) + ")");
      }
      try {
        defaults.emplace_back(port, valueText(session.get(name, port)));
      } catch (const Failure& f) {
        defaults.emplace_back(port, "get fails with " + failureText(f));
      }
    }
    if (records)
      for (const auto& [port, r] : *records) {
        displays.emplace_back(port, prose(r["display"].get<std::string>()));
        ranges.emplace_back(port, rangeText(r));
        units.emplace_back(port, r["unit"].is_null() ? "" : prose(r["unit"].get<std::string>()));
        if (r.contains("text") && !r["text"].is_null() && !r["text"].get<std::string>().empty()) texts.emplace_back(port, code(r["text"].get<std::string>()));
      }

    std::string description = perPort(descriptions);
    out << (description.empty() ? "No description." : prose(description)) << "\n\n";

    const params::ParamSpec* declared = session.declaration(id);
    if (declared && declared->note) out << "Note: " << prose(declared->note) << "\n\n";
    std::string access = listed["access"].is_null() ? "unknown" : listed["access"].get<std::string>();
    if (declared && declared->hostAnswered) access += ", answered by the host";

    out << "| Property | Value |\n|---|---|\n";
    if (!displays.empty()) out << "| Display name | " << perPort(displays) << " |\n";
    out << "| Identifier | " << id << " |\n";
    out << "| Value form | " << formText(listed["form"].is_null() ? "" : listed["form"].get<std::string>()) << " |\n";
    out << "| Access | " << access << " |\n";
    out << "| Ports | " << portList(listed["ports"]) << " |\n";
    if (std::string range = perPort(ranges); !range.empty()) out << "| Range | " << range << " |\n";
    if (std::string text = perPort(texts); !text.empty()) out << "| Fixed text | " << text << " |\n";
    if (std::string unit = perPort(units); !unit.empty()) out << "| Unit | " << unit << " |\n";
    if (!defaults.empty()) out << "| Default after start-up | " << perPort(defaults) << " |\n";
    out << "| Configuration key | " << configText(definition, name, id, listed["ports"]) << " |\n\n";

    if (!records) return;
    std::vector<std::pair<unsigned, std::string>> entrySets;
    for (const auto& [port, r] : *records)
      if (r.contains("entries")) entrySets.emplace_back(port, r["entries"].dump());
    if (entrySets.empty()) return;
    bool same = true;
    for (const auto& e : entrySets) same = same && e.second == entrySets.front().second;
    for (const auto& [port, r] : *records) {
      if (!r.contains("entries")) continue;
      out << (same ? std::string("Entries:") : "Entries on port " + std::to_string(port) + ":") << "\n\n";
      entryTable(out, r["entries"]);
      if (same) break;
    }
  }

  std::string write() {
    Json info = session.info();
    Json list = session.list();
    Json events = session.events();
    std::map<std::string, const Json*> listed;
    for (const Json& p : list["parameters"]) listed[p["name"].get<std::string>()] = &p;

    Layout layout;
    for (unsigned port = 0; port < definition.portCount; ++port) {
      try {
        layout.add(session.tree(port)["categories"], "", 0, port);
      } catch (const Failure&) {
        // A port without information records contributes no sections.
      }
    }

    const std::string applet = session.applet();
    const std::string title = applet + " parameter reference";
    anchors.take(title);
    anchors.take("Contents");

    std::ostringstream body;
    for (Section& section : layout.sections) {
      section.anchor = anchors.take(section.path);
      body << "## " << section.path << "\n\n";
      for (const std::string& name : section.parameters) {
        auto it = listed.find(name);
        if (it == listed.end()) continue;
        parameter(body, *it->second, &layout.records[name]);
      }
    }
    std::vector<const Json*> unrecorded;
    for (const Json& p : list["parameters"])
      if (!layout.records.count(p["name"].get<std::string>())) unrecorded.push_back(&p);
    const std::string otherTitle = "Parameters without an information record";
    std::string otherAnchor;
    if (!unrecorded.empty()) {
      otherAnchor = anchors.take(otherTitle);
      body << "## " << otherTitle << "\n\n"
           << "These parameters are enumerated and answer get like the others, but have no record in "
              "the parameter information tree and no node in the XML description.\n\n";
      for (const Json* p : unrecorded) parameter(body, *p, nullptr);
    }

    const std::string eventsTitle = "Event names and masks";
    const std::string eventsAnchor = anchors.take(eventsTitle);
    body << "## " << eventsTitle << "\n\n"
         << "`Fg_getEventMask` and `Fg_getEventName` translate between these names and masks; item j of the "
            "design has mask bit j.\n\n";
    if (events["events"].empty()) {
      body << "The design has no event items.\n\n";
    } else {
      body << "| Bit | Mask | Name | Design name |\n|---|---|---|---|\n";
      for (const Json& e : events["events"])
        body << "| " << e["bit"] << " | " << code(e["mask"].get<std::string>()) << " | "
             << (e["name"].is_null() ? "none" : code(e["name"].get<std::string>())) << " | "
             << code(e["design"].get<std::string>()) << " |\n";
      body << "\n";
    }

    const std::string infoAnchor = anchors.take("Applet information");
    body << "## Applet information\n\n"
         << "What `Info(item, index, subIndex, data, text)` answers without an instance. Items not listed "
            "return -2130.\n\n"
         << "| Item | Index | Result | Output |\n|---|---|---|---|\n";
    for (const Json& item : info["items"]) {
      std::string output;
      if (item.contains("text")) output = "text " + code(item["text"].get<std::string>());
      if (item.contains("length")) output = "length " + item["length"].dump() + " bytes and its start";
      if (item.contains("pointer")) output = "a pointer, null before the first start-up";
      if (item.contains("data")) output = "data " + item["data"].dump();
      body << "| " << code(item["item"].get<std::string>()) << " | " << item["index"] << " | " << item["result"]
           << " | " << output << " |\n";
    }
    body << "\n";

    const std::string constantsAnchor = anchors.take("Constants");
    body << "### Constants\n\n"
         << "`Info(0x1100, 0, 0, name, null)` returns the value of these names; any other name gives -2070.\n\n";
    std::vector<std::string> constants;
    std::set<std::string> seen;
    for (const params::EnumList* enumeration : definition.info.constants)
      for (const params::EnumEntry& e : *enumeration)
        if (e.name && seen.insert(e.name).second) constants.push_back(e.name);
    if (constants.empty()) {
      body << "The applet has no constants.\n\n";
    } else {
      body << "| Name | Value |\n|---|---|\n";
      for (const std::string& c : constants) body << "| " << code(c) << " | " << session.constant(c) << " |\n";
      body << "\n";
    }

    std::ostringstream out;
    out << "# " << title << "\n\n"
        << "Generated by `orcatool doc " << applet << "` from the applet's parameter declarations and from an "
        << "instance started with flags 0 on the simulated board. Do not edit: change the declarations and "
        << "run `scripts/update-docs.sh`.\n\n"
        << prose(info["description"].get<std::string>()) << "\n\n"
        << "| Applet | " << applet << " |\n|---|---|\n"
        << "| Version | " << info["version"].get<std::string>() << " (build " << info["buildVersion"].get<std::string>()
        << ") |\n"
        << "| Category | " << prose(info["category"].get<std::string>()) << " |\n"
        << "| Tags | " << code(info["tags"].get<std::string>()) << " |\n";
    std::string ports, sections;
    for (unsigned port = 0; port < definition.portCount; ++port) {
      ports += (ports.empty() ? "" : ", ") + std::to_string(port);
      sections += (sections.empty() ? "" : ", ") + sectionName(port) + " for port " + std::to_string(port);
    }
    out << "| Camera ports | " << ports << " |\n"
        << "| Parameters | " << list["count"] << " |\n"
        << "| Events | " << events["count"] << " |\n"
        << "| Configuration files | version " << code(definition.configVersion) << ", sections " << sections
        << " |\n\n"
        << "Each parameter lists its identifier, the value form that set and get exchange (with the type code "
           "to pass), its access, the ports that serve it, the range or enumeration entries and unit of its "
           "information record, the value a get reports right after start-up, and how configuration files "
           "keep it.\n\n"
        << "## Contents\n\n";
    for (const Section& section : layout.sections)
      out << std::string(static_cast<std::size_t>(2 * section.depth), ' ') << "- [" << section.path << "](#"
          << section.anchor << ")\n";
    if (!otherAnchor.empty()) out << "- [" << otherTitle << "](#" << otherAnchor << ")\n";
    out << "- [" << eventsTitle << "](#" << eventsAnchor << ")\n"
        << "- [Applet information](#" << infoAnchor << ")\n"
        << "  - [Constants](#" << constantsAnchor << ")\n\n"
        << body.str();
    std::string text = out.str();
    while (text.size() > 1 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n') text.pop_back();
    return text;
  }

 private:
  Session& session;
  const AppletDefinition& definition;
  Anchors anchors;
};

}  // namespace

std::string writeReference(Session& session) {
  session.open(0);
  return Writer(session, session.definition()).write();
}

}  // namespace orca::tool
