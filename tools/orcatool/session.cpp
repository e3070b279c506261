/*
 * Loads an applet plugin, starts an instance of it on a simulated board and runs one-line text
 * commands against that instance. Session::run splits a line, finds the command in the commands()
 * table, calls its collect member to build a Json result, then either writes that result as one
 * JSON document or hands it to the command's print function. Any Failure thrown on the way is
 * caught in run and reported through reportFailure. open must come before any command that needs
 * the instance, and requireInstance throws otherwise. The declaration, record and identifier
 * caches are filled lazily from the running instance, and close empties them together with the
 * instance and board.
 */
#include "session.h"

#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

#include "../../framework/instance/applet_definition.h"
#include "../../framework/instance/errors.h"
#include "../../framework/metadata/parameter_record.h"
#include "../../platform/bitrun/bitrun.h"
#include "../loader/error_text.h"
#include "definition.h"
#include "os.h"
#include "simboard.h"
#include "text.h"

namespace orca::tool {

namespace os = orca::templates::platform::os;
using metadata::ParameterRecord;

namespace {

// Size of every fixed buffer handed to the applet's parameter calls; snprintf cuts longer names to
// fit.
constexpr std::size_t kBufferSize = 4096;

// Names that exportCount looks up in the library; each one is either counted or added to the
// missing text.
const char* const kExportNames[] = {
    "Std_entry", "Info", "Fg_setParameterWithType", "Fg_getParameterWithType", "Fg_getNrOfParameter",
    "Fg_getParameterName", "Fg_getParameterId", "Fg_getParameterIdByName", "Fg_getEventMask", "Fg_getEventName",
    "Fg_getParameterInfo", "Fg_getParameterInfoXML", "Fg_saveConfig", "Fg_loadConfig", "Fg_AcquireEx",
    "Fg_stopAcquireEx", "Fg_getLastPicNumberEx", "Fg_getLastPicNumberBlockingEx", "Fg_getStatusEx",
    "Fg_getAppletId", "Fg_FreeGrabber", "Fg_getLastErrorNumber", "Fg_AllocShading", "Fg_FreeShading",
    "Shad_SetSubValueLine", "Shad_SetMultValueLine", "Shad_SetFixedPatternNoiseLine", "Shad_GetMaxLine",
    "Shad_GetAccess", "Shad_FreeAccess", "Shad_WriteActLine"};

// Splits on runs of whitespace; a blank line gives an empty vector, which run treats as nothing to
// do.
Words words(const std::string& line) {
  std::istringstream in(line);
  Words out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Strips spaces, tabs, CR and LF from both ends, and an all-blank string gives "". Example: "  get
// x \r\n" becomes "get x".
std::string trim(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Throws the code of a failed export call.
void check(int result) {
  // Zero means success; any other code becomes a Failure with the loader's text for it, caught by
  // run or by runDefaults.
  if (result != 0) throw Failure{result, loader::errorText(result)};
}

// The port word at position i is optional: if it is absent the port is 0, and if present it must
// parse as a non-negative integer. Example: {"Width","2"} with i 1 gives 2; {"Width"} gives 0.
unsigned portArgument(const Words& a, std::size_t i) {
  if (i >= a.size()) return 0;
  long long n = 0;
  if (!parseInteger(a[i], &n) || n < 0) throw Failure{0, "port " + a[i] + " is not a port number"};
  return static_cast<unsigned>(n);
}

// Type label shown by the tree command; categories and unlisted types read "unknown".
const char* recordTypeName(int type) {
  switch (type) {
    case metadata::kInteger: return "int32";
    case metadata::kEnumeration: return "enumeration";
    case metadata::kString: return "string";
    case metadata::kDouble: return "double";
    case metadata::kInteger64: return "int64";
    case metadata::kDesignInteger: return "design int32";
    case metadata::kDesignInteger64: return "design int64";
    default: return "unknown";
  }
}

// Builds the JSON for one record, calling itself for each category child in order. Leaf records
// get their common fields plus the fields for their type. The limits lambda writes min, max and
// inc, so printNode shows a range exactly when "min" is present.
Json recordJson(const ParameterRecord* r) {
  Json node;
  if (r->type == metadata::kCategory) {
    node["category"] = toUtf8(r->displayName);
    Json children = Json::array();
    for (int i = 0; i < r->u.c.count; ++i) children.push_back(recordJson(r->u.c.children[i]));
    node["children"] = children;
    return node;
  }
  node["name"] = toUtf8(r->parameterName);
  node["display"] = toUtf8(r->displayName);
  node["id"] = r->id;
  node["type"] = recordTypeName(r->type);
  node["access"] = r->access;
  node["hostAttribute"] = r->hostAttribute;
  node["xml"] = r->xmlFlag != 0;
  // A null unit pointer becomes JSON null, which tells printNode to leave the unit out.
  node["unit"] = r->unit ? Json(toUtf8(r->unit)) : Json(nullptr);
  auto limits = [&node](auto min, auto max, auto inc) {
    node["min"] = min;
    node["max"] = max;
    node["inc"] = inc;
  };
  // The design integer types share the plain integer limits. Enumerations and strings get no
  // limits at all.
  switch (r->type) {
    case metadata::kInteger:
    case metadata::kDesignInteger:
      limits(r->u.i32.min, r->u.i32.max, r->u.i32.inc);
      break;
    case metadata::kInteger64:
    case metadata::kDesignInteger64:
      limits(r->u.i64.min, r->u.i64.max, r->u.i64.inc);
      break;
    case metadata::kDouble:
      limits(r->u.f64.min, r->u.f64.max, r->u.f64.inc);
      break;
    case metadata::kString:
      // A null string pointer is stored as JSON null, and printNode skips it.
      node["text"] = r->u.s.text ? Json(toUtf8(r->u.s.text)) : Json(nullptr);
      break;
    case metadata::kEnumeration: {
      Json entries = Json::array();
      // values, names and texts are parallel arrays read at the same index, so each must hold at
      // least u.e.count entries.
      for (int i = 0; i < r->u.e.count; ++i)
        entries.push_back({{"value", r->u.e.values[i]},
                           {"name", toUtf8(r->u.e.names[i])},
                           {"text", toUtf8(r->u.e.texts[i])}});
      node["entries"] = entries;
      break;
    }
    default:
      break;
  }
  return node;
}

// --- text forms of the results ---

std::string valueText(const Json& value) {
  // Strings are wrapped in single quotes and floats go through formatDouble. Everything else is
  // dumped as JSON, so "abc" shows as 'abc' and 7 shows as 7.
  if (value.is_string()) return "'" + value.get<std::string>() + "'";
  if (value.is_number_float()) return formatDouble(value.get<double>());
  return value.dump();
}

void printGet(std::ostream& out, const Json& r) {
  // Prints "  name[port] = value", adding the enumeration name in parentheses when get found one.
  // Example: "  Width[0] = 1024".
  out << "  " << r["parameter"].get<std::string>() << "[" << r["port"] << "] = " << valueText(r["value"]);
  if (r.contains("symbol")) out << " (" << r["symbol"].get<std::string>() << ")";
  out << "\n";
}

void printSet(std::ostream& out, const Json& r) {
  // The value shown is the text the user typed, not a value read back from the applet.
  out << "  " << r["parameter"].get<std::string>() << "[" << r["port"] << "] := " << r["value"].get<std::string>()
      << "\n";
}

void printList(std::ostream& out, const Json& r) {
  out << "  " << r["count"] << " parameters\n";
  // Each row is built in a 256-byte buffer, and snprintf truncates longer rows. Ports are joined
  // with commas, so [0,1] prints as "0,1". A null form or access prints "?".
  char line[256];
  for (const Json& p : r["parameters"]) {
    std::string ports;
    for (const Json& port : p["ports"]) ports += (ports.empty() ? "" : ",") + port.dump();
    std::snprintf(line, sizeof line, "  %3d %-48s %8d %-11s %-10s ports %s\n", p["index"].get<int>(),
                  p["name"].get<std::string>().c_str(), p["id"].get<int>(),
                  p["form"].is_null() ? "?" : p["form"].get<std::string>().c_str(),
                  p["access"].is_null() ? "?" : p["access"].get<std::string>().c_str(), ports.c_str());
    out << line;
  }
}

void printDescribe(std::ostream& out, const Json& r) {
  out << "  " << r["parameter"].get<std::string>() << ": " << r["description"].get<std::string>() << "\n";
}

void printEvents(std::ostream& out, const Json& r) {
  char line[256];
  for (const Json& e : r["events"]) {
    // A null event name prints "(null)". The count line comes after the list.
    std::snprintf(line, sizeof line, "  mask %s %-48s %s\n", e["mask"].get<std::string>().c_str(),
                  e["name"].is_null() ? "(null)" : e["name"].get<std::string>().c_str(),
                  e["design"].get<std::string>().c_str());
    out << line;
  }
  out << "  " << r["count"] << " events\n";
}

void printNode(std::ostream& out, const Json& node, int depth) {
  // The indent is two spaces plus two per level: depth 0 gives 2 spaces and depth 1 gives 4.
  std::string indent(static_cast<std::size_t>(2 + 2 * depth), ' ');
  if (node.contains("category")) {
    out << indent << "[" << node["category"].get<std::string>() << "]\n";
    for (const Json& child : node["children"]) printNode(out, child, depth + 1);
    return;
  }
  out << indent << node["display"].get<std::string>() << ": " << node["name"].get<std::string>() << ", "
      << node["type"].get<std::string>();
  // Only numeric records carry "min", so only they show a range.
  if (node.contains("min"))
    out << " " << valueText(node["min"]) << ".." << valueText(node["max"]) << " step " << valueText(node["inc"]);
  if (node.contains("text") && !node["text"].is_null()) out << " '" << node["text"].get<std::string>() << "'";
  // An enumeration shows its entry count here and then one line per entry under the summary line.
  if (node.contains("entries")) out << " (" << node["entries"].size() << ")";
  out << ", id " << node["id"] << ", access " << node["access"] << ", attribute " << node["hostAttribute"];
  if (!node["xml"].get<bool>()) out << ", not in XML";
  if (!node["unit"].is_null()) out << ", unit " << node["unit"].get<std::string>();
  out << "\n";
  if (node.contains("entries"))
    for (const Json& e : node["entries"])
      out << indent << "  " << e["value"] << " " << e["name"].get<std::string>() << " \"" << e["text"].get<std::string>()
          << "\"\n";
}

// Each top-level category starts at depth 0.
void printTree(std::ostream& out, const Json& r) {
  for (const Json& category : r["categories"]) printNode(out, category, 0);
}

void printXml(std::ostream& out, const Json& r) {
  // The xml result holds "text" when the XML went to standard output. Otherwise it holds "size"
  // and "file".
  if (r.contains("text")) out << r["text"].get<std::string>();
  else out << "  wrote " << r["size"] << " bytes to " << r["file"].get<std::string>() << "\n";
}

void printFile(std::ostream& out, const Json& r) {
  out << "  " << r["file"].get<std::string>() << "\n";
}

// Entries that carry "error" come from reads that failed in runDefaults. All others have the same
// shape as a get result and print the same way.
void printDefaults(std::ostream& out, const Json& r) {
  for (const Json& v : r["values"]) {
    if (v.contains("error"))
      out << "  " << v["parameter"].get<std::string>() << "[" << r["port"] << "]: error " << v["error"]["code"] << " ("
          << v["error"]["message"].get<std::string>() << ")\n";
    else
      printGet(out, v);
  }
}

void printAcquire(std::ostream& out, const Json& r) { out << "  last picture " << r["lastPicture"] << "\n"; }

void printEcho(std::ostream& out, const Json& r) { out << "  " << r["text"].get<std::string>() << "\n"; }

void printNothing(std::ostream&, const Json&) {}

// The code is left out when it is 0, so failures raised by the tool itself carry only a message.
Json errorJson(const Failure& failure) {
  Json e;
  if (failure.code != 0) e["code"] = failure.code;
  e["message"] = failure.message;
  return e;
}

}  // namespace

// Writes the document on one line (indent -1). Invalid UTF-8 is replaced instead of making dump
// throw.
std::string serialise(const Json& document) { return document.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The human-readable message always goes to err. In JSON mode a document with ok false also goes
// to out, so a JSON reader gets one document per command whether it succeeded or not.
void reportFailure(const Output& output, const std::string& command, const Failure& failure) {
  *output.err << "orcatool: " << command << ": ";
  if (failure.code != 0) *output.err << "error " << failure.code << " (" << failure.message << ")\n";
  else *output.err << failure.message << "\n";
  if (output.json) {
    Json document;
    // The command key is the line's first word, or the whole text when the line has no words.
    document["command"] = words(command).empty() ? command : words(command)[0];
    document["ok"] = false;
    document["error"] = errorJson(failure);
    *output.out << serialise(document) << "\n";
  }
}

// --- loading and start-up ---

Session::Session(const std::string& applet, const std::string& directory, Output out)
    : name(applet), output(out) {
  // The probe load only checks that the file loads; on failure the OS loader's error text goes
  // into the Failure. The probe is released once library has been constructed.
  std::string path = loader::joinPath(directory, os::pluginFileName(applet.c_str()));
  void* probe = os::loadLibrary(path.c_str());
  if (!probe) throw Failure{0, "cannot load " + path + " (" + os::lastLoaderError() + ")"};
  library = std::make_unique<loader::AppletLibrary>(applet, directory);
  os::unloadLibrary(probe);
  if (!output.json) *output.out << applet << ": loaded " << path << "\n";
}

// close frees the instance and the board.
Session::~Session() { close(); }

// A new simulated board is created on each call. before records the log position, so only the
// start-up accesses are counted and traced.
void Session::open(int flags) {
  board = simBoardCreate();
  // error starts at 1, so a null instance that left error at 0 is reported as its own case rather
  // than as code 0.
  int error = 1;
  int before = simLogCount(board);
  instance = (*library)->Std_entry(board, &error, flags);
  if (!instance) {
    if (error == 0) throw Failure{0, "Std_entry returned no instance"};
    throw Failure{error, loader::errorText(error)};
  }
  if (!output.json) {
    *output.out << "  Std_entry(flags " << flags << "): instance, error " << error << " ("
                << loader::errorText(error) << ")\n";
    *output.out << "  start-up wrote " << simLogCount(board) - before << " register and host accesses\n";
  }
  // In JSON mode the trace goes to err, so out carries only JSON documents.
  if (trace) printTrace(output.json ? *output.err : *output.out, before);
}

// Can be called more than once: each pointer is set to null after release. The caches are cleared
// because they hold pointers obtained from the instance being freed.
void Session::close() {
  if (instance) {
    int result = (*library)->Fg_FreeGrabber(&instance);
    if (!output.json) *output.out << "  Fg_FreeGrabber: " << result << "\n";
  }
  instance = nullptr;
  if (board) simBoardDestroy(board);
  board = nullptr;
  declarations.clear();
  records.clear();
  recordIdentifiers.clear();
  recordsIndexed = false;
}

void Session::requireInstance() const {
  if (!instance) throw Failure{0, "the applet is not started"};
}

// Counts the names in kExportNames that library->symbol resolves. Each missing name is added to
// *missing with a leading space, when a string is given.
int Session::exportCount(std::string* missing) const {
  int found = 0;
  for (const char* e : kExportNames) {
    if (library->symbol(e)) ++found;
    else if (missing) *missing += std::string(" ") + e;
  }
  return found;
}

// Prints log entries from index from up to the current count, so passing the count taken before a
// command shows only that command's accesses.
void Session::printTrace(std::ostream& out, int from) const {
  int n = simLogCount(board);
  for (int i = from; i < n; ++i) {
    SimAccess e{};
    simLogEntry(board, i, &e);
    const char* kind = e.kind == SIM_ACCESS_RAW ? "raw" : e.kind == SIM_ACCESS_HOST_PARAMETER ? "host" : "reg";
    // Entries of type 5 print their real field and entries of type 6 their text in quotes. Any
    // other type prints the integer value.
    std::string value = e.type == 5 ? formatDouble(e.real)
                        : e.type == 6 ? std::string("'") + e.text + "'"
                                      : std::to_string(e.value);
    out << "    " << kind << (e.write ? " write " : " read  ")
        << (e.kind == SIM_ACCESS_HOST_PARAMETER ? "parameter " : "") << (e.name[0] ? e.name : std::to_string(e.id))
        << " = " << value << " (port " << e.port << ", type " << e.type << ")";
    if (e.result) out << " -> " << e.result;
    out << "\n";
  }
}

// --- the applet's declarations and records ---

const instance::AppletDefinition& Session::definition() const {
  requireInstance();
  const instance::AppletDefinition& d = definitionOf(instance);
  if (!d.name || name != d.name) throw Failure{0, "the applet library was not built together with this tool"};
  return d;
}

// Built on the first call from definition(), so an instance is required; unknown ids give nullptr.
const params::ParamSpec* Session::declaration(int id) const {
  if (declarations.empty())
    for (const params::ParamSpec& p : definition().parameters) declarations[p.id] = &p;
  auto it = declarations.find(id);
  return it == declarations.end() ? nullptr : it->second;
}

// One walk of every port's tree, however many records there are (a design may have
// 100,000 registers).
void Session::indexRecords() {
  // Builds both caches in one pass, and recordsIndexed makes later calls return at once. For each
  // port 0 to 3 it starts at the top returned by Fg_getParameterInfo and follows previousTop,
  // descending into categories to reach the leaves.
  requireInstance();
  if (recordsIndexed) return;
  struct Walk {
    Session& s;
    unsigned port;
    void add(const ParameterRecord* r) {
      if (r->type != metadata::kCategory) {
        // emplace keeps the first record for a repeated (port, id) pair. Likewise the first id
        // seen for a repeated name is the one kept.
        s.records.emplace(std::make_pair(port, r->id), r);
        if (r->parameterName) s.recordIdentifiers.emplace(r->parameterName, r->id);
        return;
      }
      for (int i = 0; i < r->u.c.count; ++i) add(r->u.c.children[i]);
    }
  };
  for (unsigned p = 0; p < 4; ++p)
    for (auto* top = static_cast<const ParameterRecord*>((*library)->Fg_getParameterInfo(ref(), static_cast<int>(p)));
         top; top = top->previousTop)
      Walk{*this, p}.add(top);
  recordsIndexed = true;
}

// nullptr when that port has no leaf record with this id.
const ParameterRecord* Session::record(unsigned port, int id) {
  indexRecords();
  auto it = records.find({port, id});
  return it == records.end() ? nullptr : it->second;
}

// Returns kInvalidParameter for unknown names, the same sentinel resolve tests after
// Fg_getParameterIdByName, so the two lookups chain.
int Session::recordIdentifier(const std::string& parameterName) {
  indexRecords();
  auto it = recordIdentifiers.find(parameterName);
  return it == recordIdentifiers.end() ? errors::kInvalidParameter : it->second;
}

int Session::constant(const std::string& constantName) const {
  // Asks Info for the value of a named constant. set treats a kInvalidParameter result as "no such
  // constant".
  return (*library)->Info(0x1100, 0, 0, const_cast<char*>(constantName.c_str()), nullptr);
}

// A port serves the parameter when a description query on it returns 0. The name goes in a buffer
// because the call writes the description back into it, as describe shows.
std::vector<unsigned> Session::portsOf(const std::string& parameterName) {
  std::vector<unsigned> ports;
  for (unsigned port = 0; port < 4; ++port) {
    char probe[kBufferSize];
    std::snprintf(probe, sizeof probe, "%s", parameterName.c_str());
    if ((*library)->Fg_getParameterWithType(ref(), errors::kDescriptionQuery, probe, port, errors::kTypeString) == 0)
      ports.push_back(port);
  }
  return ports;
}

// A parameter by name or identifier.
Session::Target Session::resolve(const std::string& what) {
  requireInstance();
  // Accepts "P" or "P:hint". Example: "12:double" gives base "12" and hint "double", and the hint
  // only reaches formOf when a colon is present.
  std::size_t colon = what.find(':');
  std::string base = what.substr(0, colon);
  Target t{0, base, Form::Integer};
  long long number = 0;
  // For a numeric base the name is found by scanning parameter indices for a matching id. If none
  // matches, the digits themselves are used as the name.
  if (parseInteger(base, &number)) {
    t.id = static_cast<int>(number);
    t.name.clear();
    int n = (*library)->Fg_getNrOfParameter(ref());
    for (int i = 0; i < n && t.name.empty(); ++i)
      if ((*library)->Fg_getParameterId(ref(), i) == t.id) t.name = (*library)->Fg_getParameterName(ref(), i);
    if (t.name.empty()) t.name = base;
  } else {
    // For a name, the applet's lookup comes first and the record index is the fallback. Only when
    // both fail does resolve throw kInvalidParameter.
    t.id = (*library)->Fg_getParameterIdByName(ref(), base.c_str());
    if (t.id == errors::kInvalidParameter) t.id = recordIdentifier(base);
    if (t.id == errors::kInvalidParameter)
      throw Failure{errors::kInvalidParameter, loader::errorText(errors::kInvalidParameter)};
  }
  t.form = formOf(t.id, colon == std::string::npos ? "" : what.substr(colon + 1));
  return t;
}

// From the parameter's declaration, else from its information record, else from the
// hint ("double", "u64" or "string"), else a 32-bit integer.
Session::Form Session::formOf(int id, const std::string& hint) {
  const ParameterRecord* r = nullptr;
  // Uses the record from the first port, 0 to 3, that has this id.
  for (unsigned port = 0; port < 4 && !r; ++port) r = record(port, id);
  if (const params::ParamSpec* declared = declaration(id)) {
    switch (declared->form) {
      case params::Form::Double: return Form::Double;
      case params::Form::UInt64: return Form::UInt64;
      case params::Form::String: return Form::String;
      // A declared Int32 is shown as an enumeration only when its record says so.
      case params::Form::Int32: return r && r->type == metadata::kEnumeration ? Form::Enumeration : Form::Integer;
    }
  }
  if (r) {
    switch (r->type) {
      case metadata::kEnumeration: return Form::Enumeration;
      case metadata::kString: return Form::String;
      case metadata::kDouble: return Form::Double;
      case metadata::kInteger64: case metadata::kDesignInteger64: return Form::UInt64;
      default: return Form::Integer;
    }
  }
  if (hint == "double") return Form::Double;
  if (hint == "u64") return Form::UInt64;
  if (hint == "string") return Form::String;
  return Form::Integer;
}

// Indexes by enumerator value, so names must stay in the same order as the Form enumerators.
const char* Session::formName(Form form) {
  const char* const names[] = {"int32", "enumeration", "double", "uint64", "string"};
  return names[static_cast<int>(form)];
}

// --- what the commands report ---

Json Session::info() const {
  // text passes a null data pointer and returns the string the call writes. length passes both
  // pointers and keeps only the numeric answer.
  const auto& info = (*library)->Info;
  auto text = [&](int item) {
    const char* t = nullptr;
    info(item, 0, 0, nullptr, &t);
    return toUtf8(t);
  };
  auto length = [&](int item) {
    std::uint64_t n = 0;
    const char* start = nullptr;
    info(item, 0, 0, &n, &start);
    return n;
  };
  auto hexItem = [](int item) {
    char t[16];
    std::snprintf(t, sizeof t, "0x%x", item);
    return std::string(t);
  };
  Json r;
  r["applet"] = name;
  r["name"] = text(0x1050);
  r["version"] = text(0x1060);
  r["buildVersion"] = text(0x1070);
  r["description"] = text(0x1000);
  r["category"] = text(0x1010);
  r["tags"] = text(0x1020);
  r["identifiers"] = Json::array({text(0x413), text(0x414)});
  r["iconSize"] = length(0x411);
  r["imageSize"] = length(0x412);
  // Every item the applets answer, in item order; indexed items for indexes 0 to 2.
  Json items = Json::array();
  for (int item : {0x350, 0x410, 0x411, 0x412, 0x413, 0x414, 0x415, 0x700, 0x750, 0x760, 0x800, 0x870, 0x880,
                   0x890, 0x900, 0xa00, 0xb00, 0xc00, 0xd00, 0x1000, 0x1010, 0x1020, 0x1030, 0x1040, 0x1050,
                   0x1060, 0x1070, 0x1200, 0x1210, 0x1220, 0x1230, 0x1240, 0x1250, 0x1260}) {
    // Items from 0x1210 up are queried at indexes 0 to 2 and all others at index 0 only. Each
    // entry records the result code whether or not the query succeeded.
    const bool indexed = item >= 0x1210;
    for (unsigned index = 0; index < (indexed ? 3u : 1u); ++index) {
      std::uint64_t data = 0;
      const char* t = nullptr;
      int result = info(item, index, 0, &data, &t);
      Json entry = {{"item", hexItem(item)}, {"index", index}, {"result", result}};
      if (item == 0x411 || item == 0x412) entry["length"] = data;
      else if (item == 0x1030 || item == 0x1040) {
        char pointer[32];
        // The numeric answer is printed as a pointer; zero is stored as JSON null.
        std::snprintf(pointer, sizeof pointer, "%p", reinterpret_cast<void*>(static_cast<std::uintptr_t>(data)));
        entry["pointer"] = data ? Json(pointer) : Json(nullptr);
      } else if (item == 0x900) entry["data"] = static_cast<std::int32_t>(data & 0xFFFFFFFFu);
      else if (t) entry["text"] = toUtf8(t);
      items.push_back(entry);
    }
  }
  r["items"] = items;
  return r;
}

Json Session::list() {
  requireInstance();
  int n = (*library)->Fg_getNrOfParameter(ref());
  Json parameters = Json::array();
  for (int i = 0; i < n; ++i) {
    const char* pname = (*library)->Fg_getParameterName(ref(), i);
    std::string parameterName = pname ? pname : "";
    int id = (*library)->Fg_getParameterId(ref(), i);
    // If the applet gives no id for the name, the id from the record index is used, which may
    // itself be kInvalidParameter.
    if (id == errors::kInvalidParameter) id = recordIdentifier(parameterName);
    Json form = formName(formOf(id, ""));
    Json access = nullptr;
    if (const params::ParamSpec* declared = declaration(id)) {
      // Access comes from the declaration when there is one. Otherwise it comes from bit 2 of the
      // first record found on ports 0 to 3, and it stays null (printed "?") when neither exists.
      access = declared->access == params::Access::ReadOnly ? "read-only" : "read/write";
    } else {
      for (unsigned port = 0; port < 4 && access.is_null(); ++port)
        if (const ParameterRecord* r = record(port, id)) access = (r->access & 2) ? "read/write" : "read-only";
    }
    parameters.push_back({{"index", i},
                          {"name", parameterName},
                          {"id", id},
                          {"form", form},
                          {"access", access},
                          {"ports", portsOf(parameterName)}});
  }
  return {{"count", n}, {"parameters", parameters}};
}

Json Session::get(const std::string& what, unsigned port) {
  Target t = resolve(what);
  unsigned char buffer[kBufferSize] = {};
  // Enumeration and Integer are both read with kTypeUInt32, and the four bytes are then stored as
  // a signed 32-bit value.
  int type = t.form == Form::Double   ? errors::kTypeDouble
             : t.form == Form::UInt64 ? errors::kTypeUInt64
             : t.form == Form::String ? errors::kTypeString
                                      : errors::kTypeUInt32;
  check((*library)->Fg_getParameterWithType(ref(), t.id, buffer, port, type));
  Json r;
  r["parameter"] = t.name;
  r["id"] = t.id;
  r["port"] = port;
  r["form"] = formName(t.form);
  if (t.form == Form::Double) {
    double d;
    std::memcpy(&d, buffer, sizeof d);
    r["value"] = d;
  } else if (t.form == Form::UInt64) {
    std::uint64_t v;
    std::memcpy(&v, buffer, sizeof v);
    r["value"] = v;
  } else if (t.form == Form::String) {
    // Forces a terminator so a string that fills the whole buffer still ends inside it.
    buffer[sizeof buffer - 1] = 0;
    r["value"] = toUtf8(reinterpret_cast<char*>(buffer));
  } else {
    std::int32_t v;
    std::memcpy(&v, buffer, sizeof v);
    r["value"] = v;
    // Adds the first enumeration name whose value matches the value read, for the same port.
    if (const ParameterRecord* rec = record(port, t.id); rec && rec->type == metadata::kEnumeration)
      for (int i = 0; i < rec->u.e.count; ++i)
        if (rec->u.e.values[i] == v && rec->u.e.names[i]) {
          r["symbol"] = rec->u.e.names[i];
          break;
        }
  }
  return r;
}

Json Session::describe(const std::string& what, unsigned port) {
  requireInstance();
  char buffer[kBufferSize];
  // The text is sent as given, without resolve, so describe takes only a parameter name. The
  // applet writes the description back into the same buffer.
  std::snprintf(buffer, sizeof buffer, "%s", what.c_str());
  check((*library)->Fg_getParameterWithType(ref(), errors::kDescriptionQuery, buffer, port, errors::kTypeString));
  return {{"parameter", what}, {"port", port}, {"description", toUtf8(buffer)}};
}

// The port's top-level categories in the order they were built, each with its tree.
Json Session::tree(unsigned port) {
  requireInstance();
  // Goes back along previousTop to the first top-level category and then forward along nextTop.
  // The order is therefore the build order, whichever top the call returned.
  auto* top = static_cast<const ParameterRecord*>((*library)->Fg_getParameterInfo(ref(), static_cast<int>(port)));
  if (!top) throw Failure{0, "no parameter information for port " + std::to_string(port)};
  while (top->previousTop) top = top->previousTop;
  Json categories = Json::array();
  for (; top; top = top->nextTop) categories.push_back(recordJson(top));
  return {{"port", port}, {"categories", categories}};
}

// Every event item of the design (read from the embedded image with the runtime), by
// the name the applet gives its mask.
Json Session::events() {
  requireInstance();
  std::uint64_t length = 0;
  const char* image = nullptr;
  (*library)->Info(0x412, 0, 0, &length, &image);
  // The Info answer at 0x412 supplies the length and pointer that are opened here; hapClose
  // releases the image after the loop.
  void* hap = hapOpenMemory(image, static_cast<std::size_t>(length), 1);
  if (!hap) throw Failure{0, "the embedded hardware applet image does not open"};
  Json list = Json::array();
  // Walks bits 0 to 63, stops at the first missing item and keeps only items of kind 1. Example: j
  // = 3 gives mask 8.
  for (int j = 0; j < 64; ++j) {
    const HapItemRecord* item = hapItem(hap, j);
    if (!item) break;
    if (item->kind != 1) continue;
    std::uint64_t mask = std::uint64_t{1} << j;
    const char* eventName = (*library)->Fg_getEventName(ref(), mask);
    list.push_back({{"bit", j},
                    {"mask", formatMask(mask)},
                    {"name", eventName ? Json(eventName) : Json(nullptr)},
                    {"design", item->name}});
  }
  hapClose(hap);
  return {{"count", list.size()}, {"events", list}};
}

// --- the commands of `open` ---

const std::vector<Session::Command>& Session::commands() {
  // Each row gives the name, usage, help, minimum argument count, collect member and print
  // function. The static table is built once and shared by every session.
  static const std::vector<Command> table = {
      {"list", "list", "every parameter: index, name, identifier, value form, access, ports", 0, &Session::runList,
       printList},
      {"get", "get P [port]", "a parameter's value (P: name or identifier)", 1, &Session::runGet, printGet},
      {"set", "set P VALUE [port]", "sets a parameter (VALUE: a number or an enumeration name such as ATM_SOFTWARE)",
       2, &Session::runSet, printSet},
      {"describe", "describe P [port]", "a parameter's description text", 1, &Session::runDescribe, printDescribe},
      {"events", "events", "every event: mask, name and design name", 0, &Session::runEvents, printEvents},
      {"tree", "tree [port]", "the port's parameter information tree", 0, &Session::runTree, printTree},
      {"xml", "xml [port] [FILE]", "the port's parameter description XML, to FILE or standard output", 0,
       &Session::runXml, printXml},
      {"save", "save FILE", "saves the configuration into FILE (.mcf)", 1, &Session::runSave, printFile},
      {"load", "load FILE", "loads the configuration file FILE", 1, &Session::runLoad, printFile},
      {"defaults", "defaults [port]", "the value of every parameter of the port", 0, &Session::runDefaults,
       printDefaults},
      {"acquire", "acquire [dma] [count]", "starts acquisition of count pictures (-1: endless), shows the last one", 0,
       &Session::runAcquire, printAcquire},
      {"stop", "stop [dma]", "stops acquisition", 0, &Session::runStop, printNothing},
      {"trace", "trace on|off", "prints the register and host accesses of every command", 1, &Session::runTrace,
       printNothing},
      {"echo", "echo TEXT", "prints TEXT", 0, &Session::runEcho, printEcho},
  };
  return table;
}

bool Session::run(const std::string& text) {
  const std::string line = trim(text);
  Words w = words(line);
  // Blank lines succeed without output. Otherwise run returns false only when a Failure was
  // reported.
  if (w.empty()) return true;
  std::ostream& out = *output.out;
  if (!output.json) out << "> " << line << "\n";
  // Log position before the command, so the trace shows only this command's accesses.
  int before = board ? simLogCount(board) : 0;
  const Command* command = nullptr;
  for (const Command& c : commands())
    if (w[0] == c.name) command = &c;
  bool ok = true;
  try {
    if (!command) throw Failure{0, "unknown command " + w[0] + " (\"orcatool help\" lists the commands)"};
    // w.size() - 1 is the argument count. Example: "set x" has 1, below set's 2, so the usage text
    // is reported.
    if (w.size() - 1 < command->minArguments) throw Failure{0, std::string("usage: ") + command->usage};
    Json result = (this->*command->collect)(Words(w.begin() + 1, w.end()));
    if (output.json) {
      Json document;
      document["command"] = command->name;
      document["ok"] = true;
      // The result's keys are merged after command and ok, so a result key with one of those names
      // would replace it.
      document.update(result);
      out << serialise(document) << "\n";
    } else {
      command->print(out, result);
    }
  } catch (const Failure& failure) {
    reportFailure(output, line, failure);
    ok = false;
  }
  if (trace && board) printTrace(output.json ? *output.err : out, before);
  return ok;
}

Json Session::runList(const Words&) { return list(); }

Json Session::runGet(const Words& a) { return get(a[0], portArgument(a, 1)); }

Json Session::runSet(const Words& a) { return set(a[0], a[1], portArgument(a, 2)); }

Json Session::set(const std::string& what, const std::string& value, unsigned port) {
  Target t = resolve(what);
  unsigned char buffer[kBufferSize] = {};
  int type = errors::kTypeUInt32;
  // A double value must parse as a number; a string value is copied and truncated to the buffer
  // size.
  if (t.form == Form::Double) {
    double d = 0;
    if (!parseDouble(value, &d)) throw Failure{0, value + " is not a number"};
    std::memcpy(buffer, &d, sizeof d);
    type = errors::kTypeDouble;
  } else if (t.form == Form::String) {
    std::snprintf(reinterpret_cast<char*>(buffer), sizeof buffer, "%s", value.c_str());
    type = errors::kTypeString;
  } else {
    long long n = 0;
    // A word that is not an integer is looked up as an applet constant, so "set Mode ATM_SOFTWARE"
    // sends that constant's value.
    if (!parseInteger(value, &n)) {
      // An enumeration value by its name, through the applet's constants.
      n = constant(value);
      if (n == errors::kInvalidParameter) throw Failure{0, value + " is neither a number nor a constant of this applet"};
    }
    if (t.form == Form::UInt64) {
      std::memcpy(buffer, &n, sizeof n);
      type = errors::kTypeUInt64;
    } else {
      // Keeps the low 32 bits, so 4294967295 is sent as -1. Enumerations also take this branch and
      // go out as kTypeUInt32.
      auto v = static_cast<std::int32_t>(n);
      std::memcpy(buffer, &v, sizeof v);
    }
  }
  check((*library)->Fg_setParameterWithType(ref(), t.id, buffer, port, type));
  return {{"parameter", t.name}, {"id", t.id}, {"port", port}, {"value", value}};
}

Json Session::runDescribe(const Words& a) { return describe(a[0], portArgument(a, 1)); }

Json Session::runEvents(const Words&) { return events(); }

Json Session::runTree(const Words& a) { return tree(portArgument(a, 0)); }

Json Session::runXml(const Words& a) {
  requireInstance();
  int port = static_cast<int>(portArgument(a, 0));
  std::size_t length = 0;
  // The first call, with a null buffer, asks for the length. That length includes the terminator,
  // which the string built below drops.
  check((*library)->Fg_getParameterInfoXML(ref(), port, nullptr, &length));
  std::vector<char> text(length);
  check((*library)->Fg_getParameterInfoXML(ref(), port, text.data(), &length));
  std::string document(text.data(), length - 1);
  // The file is only the second word, so a port must come before it. A missing file or "-" means
  // standard output.
  std::string file = a.size() > 1 ? a[1] : "-";
  Json r = {{"port", port}, {"size", document.size()}};
  if (file == "-") {
    r["text"] = document;
  } else {
    std::ofstream out(file, std::ios::binary);
    out.write(document.data(), static_cast<std::streamsize>(document.size()));
    // Checked after the write, so both open and write failures are reported.
    if (!out) throw Failure{0, "cannot write " + file};
    r["file"] = file;
  }
  return r;
}

Json Session::runSave(const Words& a) {
  requireInstance();
  // Uses the applet's own configuration format.
  check((*library)->Fg_saveConfig(ref(), a[0].c_str()));
  return {{"file", a[0]}};
}

Json Session::runLoad(const Words& a) {
  requireInstance();
  check((*library)->Fg_loadConfig(ref(), a[0].c_str()));
  return {{"file", a[0]}};
}

// Every parameter the port serves, read one by one; a failing read is listed with its
// code and does not fail the command.
Json Session::runDefaults(const Words& a) {
  requireInstance();
  unsigned port = portArgument(a, 0);
  Json values = Json::array();
  int n = (*library)->Fg_getNrOfParameter(ref());
  for (int i = 0; i < n; ++i) {
    const char* pname = (*library)->Fg_getParameterName(ref(), i);
    if (!pname) continue;
    std::string parameterName = pname;
    char probe[kBufferSize];
    std::snprintf(probe, sizeof probe, "%s", pname);
    if ((*library)->Fg_getParameterWithType(ref(), errors::kDescriptionQuery, probe, port, errors::kTypeString) != 0)
      continue;
    try {
      values.push_back(get(parameterName, port));
    } catch (const Failure& failure) {
      values.push_back({{"parameter", parameterName}, {"port", port}, {"error", errorJson(failure)}});
    }
  }
  return {{"port", port}, {"values", values}};
}

Json Session::runAcquire(const Words& a) {
  requireInstance();
  unsigned dma = portArgument(a, 0);
  long long count = -1;
  // The count defaults to -1 when absent. The last picture number is read straight after the
  // start, without waiting.
  if (a.size() > 1 && !parseInteger(a[1], &count)) throw Failure{0, a[1] + " is not a picture count"};
  check((*library)->Fg_AcquireEx(ref(), dma, count, 0, nullptr));
  auto last = (*library)->Fg_getLastPicNumberEx(ref(), dma, nullptr);
  return {{"dma", dma}, {"count", count}, {"lastPicture", static_cast<long long>(last)}};
}

Json Session::runStop(const Words& a) {
  requireInstance();
  unsigned dma = portArgument(a, 0);
  check((*library)->Fg_stopAcquireEx(ref(), dma, nullptr, 0));
  return {{"dma", dma}};
}

Json Session::runTrace(const Words& a) {
  // Only sets the flag; the printing itself is done by run after each command.
  if (a[0] != "on" && a[0] != "off") throw Failure{0, "usage: trace on|off"};
  trace = a[0] == "on";
  return {{"trace", trace}};
}

Json Session::runEcho(const Words& a) {
  std::string text;
  // Words are joined with single spaces, so "echo a   b" gives "a b".
  for (const std::string& w : a) text += (text.empty() ? "" : " ") + w;
  return {{"text", text}};
}

}  // namespace orca::tool
