#include "session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "../../framework/metadata/parameter_record.h"
#include "../../platform/bitrun/bitrun.h"
#include "../loader/error_text.h"
#include "os.h"
#include "simboard.h"

namespace orca::tool {

namespace os = orca::templates::platform::os;
using metadata::findRecord;
using metadata::ParameterRecord;

namespace {

const char* const kExportNames[] = {
    "Std_entry", "Info", "Fg_setParameterWithType", "Fg_getParameterWithType", "Fg_getNrOfParameter",
    "Fg_getParameterName", "Fg_getParameterId", "Fg_getParameterIdByName", "Fg_getEventMask", "Fg_getEventName",
    "Fg_getParameterInfo", "Fg_getParameterInfoXML", "Fg_saveConfig", "Fg_loadConfig", "Fg_AcquireEx",
    "Fg_stopAcquireEx", "Fg_getLastPicNumberEx", "Fg_getLastPicNumberBlockingEx", "Fg_getStatusEx",
    "Fg_getAppletId", "Fg_FreeGrabber", "Fg_getLastErrorNumber", "Fg_AllocShading", "Fg_FreeShading",
    "Shad_SetSubValueLine", "Shad_SetMultValueLine", "Shad_SetFixedPatternNoiseLine", "Shad_GetMaxLine",
    "Shad_GetAccess", "Shad_FreeAccess", "Shad_WriteActLine"};

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

bool number(const std::string& text, long long* value) {
  char* end = nullptr;
  *value = std::strtoll(text.c_str(), &end, 0);
  return !text.empty() && end && *end == '\0';
}

std::string show(const char* text) { return text ? text : "(null)"; }


}  // namespace

Session::Session(const std::string& applet, const std::string& directory) : name(applet) {
  std::string path = loader::joinPath(directory, os::pluginFileName(applet.c_str()));
  if (!os::loadLibrary(path.c_str())) {
    std::printf("%s: cannot load %s (%s)\n", applet.c_str(), path.c_str(), os::lastLoaderError().c_str());
    return;
  }
  library = std::make_unique<loader::AppletLibrary>(applet, directory);
  std::printf("%s: loaded %s\n", applet.c_str(), path.c_str());
}

Session::~Session() { close(); }

void Session::printExports() const {
  int found = 0;
  std::string missing;
  for (const char* e : kExportNames) {
    if (library->symbol(e)) ++found;
    else missing += std::string(" ") + e;
  }
  std::printf("  exports: %d of 31%s%s\n", found, missing.empty() ? "" : ", missing:", missing.c_str());
  std::printf("   ");
  for (const char* e : kExportNames) std::printf(" %s", e);
  std::printf("\n");
}

void Session::printInfo(bool brief) const {
  auto text = [&](int item) {
    const char* t = nullptr;
    (*library)->Info(item, 0, 0, nullptr, &t);
    return show(t);
  };
  auto length = [&](int item) {
    std::uint64_t n = 0;
    const char* start = nullptr;
    (*library)->Info(item, 0, 0, &n, &start);
    return n;
  };
  std::printf("  applet %s, version %s, build %s\n", text(0x1050).c_str(), text(0x1060).c_str(), text(0x1070).c_str());
  std::printf("  embedded image: %llu bytes, icon: %llu bytes\n", static_cast<unsigned long long>(length(0x412)),
              static_cast<unsigned long long>(length(0x411)));
  if (brief) return;
  std::printf("  description (0x1000): %s\n  category (0x1010): %s\n  tags (0x1020): %s\n", text(0x1000).c_str(),
              text(0x1010).c_str(), text(0x1020).c_str());
  std::printf("  identifiers (0x413, 0x414): %s %s\n", text(0x413).c_str(), text(0x414).c_str());
  const int plain[] = {0x350, 0x410, 0x415, 0x700, 0x750, 0x760, 0x800, 0x870, 0x880, 0x890,
                       0x900, 0xa00, 0xb00, 0xc00, 0xd00, 0x1200};
  for (int item : plain) std::printf("  item 0x%x: %d\n", item, (*library)->Info(item, 0, 0, nullptr, nullptr));
  for (int item : {0x1210, 0x1220, 0x1230, 0x1240, 0x1250, 0x1260})
    for (unsigned index = 0; index < 3; ++index)
      std::printf("  item 0x%x index %u: %d\n", item, index, (*library)->Info(item, index, 0, nullptr, nullptr));
  for (int item : {0x1030, 0x1040}) {
    void* handle = nullptr;
    (*library)->Info(item, 0, 0, &handle, nullptr);
    std::printf("  item 0x%x: %p\n", item, handle);
  }
  std::printf("  item 0x1100 ATM_SOFTWARE: %d, FG_GRAY: %d\n",
              (*library)->Info(0x1100, 0, 0, const_cast<char*>("ATM_SOFTWARE"), nullptr),
              (*library)->Info(0x1100, 0, 0, const_cast<char*>("FG_GRAY"), nullptr));
  std::printf("  unknown item 9999: %d\n", (*library)->Info(9999, 0, 0, nullptr, nullptr));
}

bool Session::open(int flags) {
  board = simBoardCreate();
  int error = 1;
  int before = simLogCount(board);
  instance = (*library)->Std_entry(board, &error, flags);
  std::printf("  Std_entry(flags %d): %s, error %d (%s)\n", flags, instance ? "instance" : "null", error,
              loader::errorText(error));
  if (instance)
    std::printf("  start-up wrote %d register and host accesses\n", simLogCount(board) - before);
  if (trace) printTrace(before);
  return instance != nullptr;
}

void Session::close() {
  if (instance) {
    int result = (*library)->Fg_FreeGrabber(&instance);
    std::printf("  Fg_FreeGrabber: %d\n", result);
  }
  if (board) simBoardDestroy(board);
  board = nullptr;
}

bool Session::report(const char* what, int result) const {
  if (result != 0) std::printf("  %s: error %d (%s)\n", what, result, loader::errorText(result));
  return result == 0;
}

void Session::printTrace(int from) const {
  int n = simLogCount(board);
  for (int i = from; i < n; ++i) {
    SimAccess e{};
    simLogEntry(board, i, &e);
    const char* kind = e.kind == SIM_ACCESS_RAW ? "raw" : e.kind == SIM_ACCESS_HOST_PARAMETER ? "host" : "reg";
    std::string value = e.type == 5 ? std::to_string(e.real) : e.type == 6 ? std::string("'") + e.text + "'"
                                                                            : std::to_string(e.value);
    std::printf("    %s %s %s%s = %s (port %u, type %d)%s\n", kind, e.write ? "write" : "read ",
                e.kind == SIM_ACCESS_HOST_PARAMETER ? "parameter " : "", e.name[0] ? e.name : std::to_string(e.id).c_str(),
                value.c_str(), e.port, e.type, e.result ? (" -> " + std::to_string(e.result)).c_str() : "");
  }
}

bool Session::resolve(const std::string& text, int* id) const {
  long long n = 0;
  if (number(text, &n)) {
    *id = static_cast<int>(n);
    return true;
  }
  std::string base = text.substr(0, text.find(':'));
  *id = (*library)->Fg_getParameterIdByName(const_cast<void**>(&instance), base.c_str());
  // Design access names are known only to the parameter information.
  if (const auto* r = static_cast<const ParameterRecord*>(*id == -2070 ? recordNamed(base) : nullptr)) *id = r->id;
  if (*id == -2070) {
    std::printf("  unknown parameter %s\n", base.c_str());
    return false;
  }
  return true;
}

const void* Session::recordOf(int id) const {
  for (int port = 0; port < 4; ++port)
    for (auto* top = static_cast<const ParameterRecord*>((*library)->Fg_getParameterInfo(const_cast<void**>(&instance), port));
         top; top = top->previousTop)
      if (const ParameterRecord* r = findRecord(top, id)) return r;
  return nullptr;
}

const void* Session::recordNamed(const std::string& parameterName) const {
  struct Walk {
    static const ParameterRecord* find(const ParameterRecord* r, const std::string& wanted) {
      if (r->type != metadata::kCategory) return r->parameterName && wanted == r->parameterName ? r : nullptr;
      for (int i = 0; i < r->u.c.count; ++i)
        if (const ParameterRecord* found = find(r->u.c.children[i], wanted)) return found;
      return nullptr;
    }
  };
  for (int port = 0; port < 4; ++port)
    for (auto* top = static_cast<const ParameterRecord*>((*library)->Fg_getParameterInfo(const_cast<void**>(&instance), port));
         top; top = top->previousTop)
      if (const ParameterRecord* r = Walk::find(top, parameterName)) return r;
  return nullptr;
}

// The value form: from the parameter's information record, else from a ":double",
// ":u64" or ":string" suffix, else a 32-bit integer.
Session::Form Session::formOf(int id, const std::string& hint) const {
  std::size_t colon = hint.find(':');
  if (colon != std::string::npos) {
    std::string h = hint.substr(colon + 1);
    if (h == "double") return Form::Double;
    if (h == "u64") return Form::UInt64;
    if (h == "string") return Form::String;
    return Form::Integer;
  }
  if (const auto* r = static_cast<const ParameterRecord*>(recordOf(id))) {
    switch (r->type) {
      case metadata::kEnumeration: return Form::Enumeration;
      case metadata::kString: return Form::String;
      case metadata::kDouble: return Form::Double;
      case metadata::kInteger64: case metadata::kDesignInteger64: return Form::UInt64;
      default: return Form::Integer;
    }
  }
  return Form::Integer;
}

bool Session::get(const std::string& what, unsigned port) {
  int id = 0;
  if (!resolve(what, &id)) return false;
  Form form = formOf(id, what);
  unsigned char buffer[4096] = {};
  int type = form == Form::Double ? 5 : form == Form::UInt64 ? 4 : form == Form::String ? 6 : 2;
  int result = (*library)->Fg_getParameterWithType(&instance, id, buffer, port, type);
  if (!report(("get " + what).c_str(), result)) return false;
  std::string shown;
  if (form == Form::Double) {
    double d;
    std::memcpy(&d, buffer, sizeof d);
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", d);
    shown = text;
  } else if (form == Form::UInt64) {
    std::uint64_t v;
    std::memcpy(&v, buffer, sizeof v);
    shown = std::to_string(v);
  } else if (form == Form::String) {
    shown = "'" + std::string(reinterpret_cast<char*>(buffer)) + "'";
  } else {
    std::int32_t v;
    std::memcpy(&v, buffer, sizeof v);
    shown = std::to_string(v);
    if (const auto* r = static_cast<const ParameterRecord*>(recordOf(id)); r && r->type == metadata::kEnumeration)
      for (int i = 0; i < r->u.e.count; ++i)
        if (r->u.e.values[i] == v && r->u.e.names[i]) shown += std::string(" (") + r->u.e.names[i] + ")";
  }
  std::printf("  %s[%u] = %s\n", what.c_str(), port, shown.c_str());
  return true;
}

bool Session::set(const std::string& what, const std::string& value, unsigned port) {
  int id = 0;
  if (!resolve(what, &id)) return false;
  Form form = formOf(id, what);
  unsigned char buffer[4096] = {};
  int type = 2;
  if (form == Form::Double) {
    double d = std::strtod(value.c_str(), nullptr);
    std::memcpy(buffer, &d, sizeof d);
    type = 5;
  } else if (form == Form::String) {
    std::snprintf(reinterpret_cast<char*>(buffer), sizeof buffer, "%s", value.c_str());
    type = 6;
  } else {
    long long n = 0;
    if (!number(value, &n)) {
      // An enumeration value by its name, through the applet's constants.
      n = (*library)->Info(0x1100, 0, 0, const_cast<char*>(value.c_str()), nullptr);
      if (n == -2070) {
        std::printf("  %s is neither a number nor a constant of this applet\n", value.c_str());
        return false;
      }
    }
    if (form == Form::UInt64) {
      std::memcpy(buffer, &n, 8);
      type = 4;
    } else {
      auto v = static_cast<std::int32_t>(n);
      std::memcpy(buffer, &v, sizeof v);
    }
  }
  int result = (*library)->Fg_setParameterWithType(&instance, id, buffer, port, type);
  if (!report(("set " + what).c_str(), result)) return false;
  std::printf("  %s[%u] := %s\n", what.c_str(), port, value.c_str());
  return true;
}

bool Session::list(bool summary) {
  int n = (*library)->Fg_getNrOfParameter(&instance);
  std::printf("  %d parameters\n", n);
  if (summary) return n >= 0;
  // Every record by identifier and by name, collected once: designs may have many
  // registers. Design access names have their identifiers only there.
  std::map<int, const ParameterRecord*> records;
  std::map<std::string, int> identifiers;
  struct Walk {
    static void collect(const ParameterRecord* r, std::map<int, const ParameterRecord*>* out,
                        std::map<std::string, int>* ids) {
      if (r->type != metadata::kCategory) {
        out->emplace(r->id, r);
        if (r->parameterName) ids->emplace(r->parameterName, r->id);
        return;
      }
      for (int i = 0; i < r->u.c.count; ++i) collect(r->u.c.children[i], out, ids);
    }
  };
  for (int port = 0; port < 4; ++port)
    for (auto* top = static_cast<const ParameterRecord*>((*library)->Fg_getParameterInfo(&instance, port)); top;
         top = top->previousTop)
      Walk::collect(top, &records, &identifiers);
  for (int i = 0; i < n; ++i) {
    const char* pname = (*library)->Fg_getParameterName(&instance, i);
    int id = (*library)->Fg_getParameterId(&instance, i);
    if (auto named = identifiers.find(show(pname)); id == -2070 && named != identifiers.end()) id = named->second;
    std::string ports;
    for (unsigned port = 0; port < 4; ++port) {
      char probe[4096];
      std::snprintf(probe, sizeof probe, "%s", pname ? pname : "");
      if ((*library)->Fg_getParameterWithType(&instance, 24114, probe, port, 6) == 0)
        ports += (ports.empty() ? "" : ",") + std::to_string(port);
    }
    const char* form = "?";
    auto known = records.find(id);
    if (const ParameterRecord* r = known == records.end() ? nullptr : known->second) {
      switch (r->type) {
        case metadata::kEnumeration: form = "enum"; break;
        case metadata::kString: form = "string"; break;
        case metadata::kDouble: form = "double"; break;
        case metadata::kInteger64: case metadata::kDesignInteger64: form = "uint64"; break;
        default: form = "int32";
      }
      std::printf("  %3d %-48s %8d %-6s %-2s ports %s\n", i, show(pname).c_str(), id, form,
                  (r->access & 2) ? "rw" : "ro", ports.c_str());
    } else {
      std::printf("  %3d %-48s %8d ports %s\n", i, show(pname).c_str(), id, ports.c_str());
    }
  }
  return true;
}

bool Session::events(bool summary) {
  // Design names come from the embedded image, read with the runtime.
  std::uint64_t length = 0;
  const char* image = nullptr;
  (*library)->Info(0x412, 0, 0, &length, &image);
  void* hap = hapOpenMemory(image, static_cast<std::size_t>(length), 1);
  int count = 0;
  for (int j = 0; j < 64 && hap; ++j) {
    const HapItemRecord* item = hapItem(hap, j);
    if (!item) break;
    if (item->kind != 1) continue;
    ++count;
    std::uint64_t mask = std::uint64_t{1} << j;
    if (!summary)
      std::printf("  mask 0x%016llx %-48s %s\n", static_cast<unsigned long long>(mask),
                  show((*library)->Fg_getEventName(&instance, mask)).c_str(), item->name);
  }
  hapClose(hap);
  std::printf("  %d events\n", count);
  return true;
}

bool Session::tree(int port) {
  auto* top = static_cast<const ParameterRecord*>((*library)->Fg_getParameterInfo(&instance, port));
  if (!top) {
    std::printf("  no parameter information for port %d\n", port);
    return false;
  }
  struct Walk {
    static void print(const ParameterRecord* r, int depth) {
      std::string indent(static_cast<std::size_t>(2 + 2 * depth), ' ');
      if (r->type == metadata::kCategory) {
        std::printf("%s[%s]\n", indent.c_str(), show(r->displayName).c_str());
        for (int i = 0; i < r->u.c.count; ++i) print(r->u.c.children[i], depth + 1);
        return;
      }
      std::string detail;
      char text[256];
      switch (r->type) {
        case metadata::kInteger: case metadata::kDesignInteger:
          std::snprintf(text, sizeof text, "int32 %d..%d step %d", r->u.i32.min, r->u.i32.max, r->u.i32.inc);
          break;
        case metadata::kInteger64: case metadata::kDesignInteger64:
          std::snprintf(text, sizeof text, "int64 %lld..%lld step %lld", static_cast<long long>(r->u.i64.min),
                        static_cast<long long>(r->u.i64.max), static_cast<long long>(r->u.i64.inc));
          break;
        case metadata::kDouble:
          std::snprintf(text, sizeof text, "double %.12g..%.12g step %.12g", r->u.f64.min, r->u.f64.max, r->u.f64.inc);
          break;
        case metadata::kString:
          std::snprintf(text, sizeof text, "string '%s'", show(r->u.s.text).c_str());
          break;
        case metadata::kEnumeration:
          std::snprintf(text, sizeof text, "enum (%d)", r->u.e.count);
          break;
        default:
          std::snprintf(text, sizeof text, "type %d", r->type);
      }
      detail = text;
      std::printf("%s%s: %s, %s, id %d, access %d, attribute %d%s%s%s\n", indent.c_str(),
                  show(r->displayName).c_str(), show(r->parameterName).c_str(), detail.c_str(), r->id, r->access,
                  r->hostAttribute, r->xmlFlag ? "" : ", not in XML", r->unit ? ", unit " : "",
                  r->unit ? loader::printable(r->unit).c_str() : "");
      if (r->type == metadata::kEnumeration)
        for (int i = 0; i < r->u.e.count; ++i)
          std::printf("%s  %d %s \"%s\"\n", indent.c_str(), r->u.e.values[i], show(r->u.e.names[i]).c_str(),
                      show(r->u.e.texts[i]).c_str());
    }
  };
  for (; top; top = top->previousTop) Walk::print(top, 0);
  return true;
}

bool Session::xml(int port, const std::string& file) {
  std::size_t length = 0;
  int result = (*library)->Fg_getParameterInfoXML(&instance, port, nullptr, &length);
  if (!report("xml size", result)) return false;
  std::vector<char> text(length);
  result = (*library)->Fg_getParameterInfoXML(&instance, port, text.data(), &length);
  if (!report("xml", result)) return false;
  if (file.empty() || file == "-") {
    std::fwrite(text.data(), 1, length - 1, stdout);
  } else {
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(length - 1));
    std::printf("  wrote %zu bytes to %s\n", length - 1, file.c_str());
  }
  return true;
}

bool Session::defaults(unsigned port) {
  int n = (*library)->Fg_getNrOfParameter(&instance);
  for (int i = 0; i < n; ++i) {
    const char* pname = (*library)->Fg_getParameterName(&instance, i);
    char probe[4096];
    std::snprintf(probe, sizeof probe, "%s", pname ? pname : "");
    if ((*library)->Fg_getParameterWithType(&instance, 24114, probe, port, 6) != 0) continue;
    get(pname, port);
  }
  return true;
}

bool Session::run(const std::string& line) {
  std::vector<std::string> w = words(line);
  if (w.empty()) return true;
  std::printf("> %s\n", line.c_str());
  int before = simLogCount(board);
  auto portArg = [&](std::size_t i) { return i < w.size() ? static_cast<unsigned>(std::strtoul(w[i].c_str(), nullptr, 0)) : 0u; };
  bool ok = true;
  const std::string& c = w[0];
  if (c == "list") ok = list(w.size() > 1 && w[1] == "summary");
  else if (c == "events") ok = events(w.size() > 1 && w[1] == "summary");
  else if (c == "get" && w.size() >= 2) ok = get(w[1], portArg(2));
  else if (c == "set" && w.size() >= 3) ok = set(w[1], w[2], portArg(3));
  else if (c == "describe" && w.size() >= 2) {
    char buffer[4096];
    std::snprintf(buffer, sizeof buffer, "%s", w[1].c_str());
    ok = report("describe", (*library)->Fg_getParameterWithType(&instance, 24114, buffer, portArg(2), 6));
    if (ok) std::printf("  %s: %s\n", w[1].c_str(), buffer);
  } else if (c == "tree") ok = tree(static_cast<int>(portArg(1)));
  else if (c == "xml") ok = xml(static_cast<int>(portArg(1)), w.size() > 2 ? w[2] : "");
  else if (c == "save" && w.size() >= 2) ok = report("save", (*library)->Fg_saveConfig(&instance, w[1].c_str()));
  else if (c == "load" && w.size() >= 2) ok = report("load", (*library)->Fg_loadConfig(&instance, w[1].c_str()));
  else if (c == "defaults") ok = defaults(portArg(1));
  else if (c == "acquire") {
    ok = report("acquire", (*library)->Fg_AcquireEx(&instance, portArg(1), w.size() > 2 ? std::atoll(w[2].c_str()) : -1, 0, nullptr));
    if (ok) std::printf("  last picture %lld\n", static_cast<long long>((*library)->Fg_getLastPicNumberEx(&instance, portArg(1), nullptr)));
  } else if (c == "stop") ok = report("stop", (*library)->Fg_stopAcquireEx(&instance, portArg(1), nullptr, 0));
  else if (c == "trace" && w.size() == 2) trace = w[1] == "on";
  else if (c == "echo") std::printf("  %s\n", line.substr(line.find("echo") + 4).c_str());
  else {
    std::printf("  unknown command\n");
    ok = false;
  }
  if (trace) printTrace(before);
  return ok;
}

}  // namespace orca::tool
