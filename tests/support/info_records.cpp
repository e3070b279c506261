/*
 * Turns the record tree behind Fg_getParameterInfo into lookups and a flat text dump, and fetches
 * the description XML. topLevel collects the chain of top-level categories; findRecord and
 * findCategory search below them, and dumpRecords writes one line per record so whole trees
 * compare as text.
 */
#include "info_records.h"

#include <cstdio>
#include <locale>
#include <sstream>

#include "../../tools/loader/error_text.h"

namespace orca::test {

namespace {

const ParameterRecord* rootOf(Instance& instance, int port) {
  return static_cast<const ParameterRecord*>(instance.exports().Fg_getParameterInfo(instance.ref(), port));
}

std::string shortest(double value) {
  // Whole numbers below 1e15 in magnitude print as integers, so 3.0 gives "3".
  if (value == static_cast<double>(static_cast<long long>(value)) && value > -1e15 && value < 1e15)
    return std::to_string(static_cast<long long>(value));
  // Otherwise the fewest significant digits that read back to the same double win, so 0.1 stops at
  // one digit; the classic locale keeps the decimal point a dot. A value that never reads back
  // equal gives "?".
  for (int digits = 1; digits <= 17; ++digits) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(digits);
    s << value;
    std::istringstream back(s.str());
    back.imbue(std::locale::classic());
    double parsed = 0;
    back >> parsed;
    if (parsed == value) return s.str();
  }
  return "?";
}

std::string line(const ParameterRecord* r) {
  std::string type, limits;
  switch (r->type) {
    case metadata::kInteger:
      type = "int32";
      limits = std::to_string(r->u.i32.min) + "|" + std::to_string(r->u.i32.max) + "|" + std::to_string(r->u.i32.inc);
      break;
    case metadata::kInteger64:
      type = "int64";
      limits = std::to_string(r->u.i64.min) + "|" + std::to_string(r->u.i64.max) + "|" + std::to_string(r->u.i64.inc);
      break;
    case metadata::kDouble:
      type = "double";
      limits = shortest(r->u.f64.min) + "|" + shortest(r->u.f64.max) + "|" + shortest(r->u.f64.inc);
      break;
    case metadata::kEnumeration:
      type = "enum(" + std::to_string(r->u.e.count) + ")";
      // Types without limits still emit three empty columns, so every parameter line has the same
      // number of fields.
      limits = "||";
      break;
    case metadata::kString:
      type = "string(" + std::string(r->u.s.text ? r->u.s.text : "(null)") + ")";
      limits = "||";
      break;
    default:
      type = "type" + std::to_string(r->type);
      limits = "||";
  }
  // A null display name prints as (null), while a null parameter name or unit prints empty.
  return std::string(r->displayName ? r->displayName : "(null)") + "|" + (r->parameterName ? r->parameterName : "") +
         "|" + std::to_string(r->id) + "|" + type + "|" + std::to_string(r->access) + "|" +
         std::to_string(r->hostAttribute) + "|" + std::to_string(r->xmlFlag) + "|" + limits + "|" +
         (r->unit ? loader::printable(r->unit) : "");
}

void dump(const ParameterRecord* r, const std::string& path, std::vector<std::string>& out) {
  if (r->type != metadata::kCategory) {
    out.push_back(line(r));
    return;
  }
  // The path joins the display names of the ancestors with '/', and the children are dumped with
  // it.
  const std::string here = path.empty() ? r->displayName : path + "/" + r->displayName;
  out.push_back("[" + here + "]");
  for (int i = 0; i < r->u.c.count; ++i) dump(r->u.c.children[i], here, out);
}

}  // namespace

std::vector<const ParameterRecord*> topLevel(Instance& instance, int port) {
  std::vector<const ParameterRecord*> out;
  // Follows the offset-80 link from the root record until it is null.
  for (const ParameterRecord* r = rootOf(instance, port); r; r = field<const ParameterRecord*>(r, 80)) out.push_back(r);
  return out;
}

const ParameterRecord* findRecord(Instance& instance, int port, int id) {
  // The first match in topLevel order wins, so an identifier found under two top-level categories
  // resolves to the one reached first.
  for (const ParameterRecord* top : topLevel(instance, port))
    if (const ParameterRecord* r = metadata::findRecord(top, id)) return r;
  return nullptr;
}

const ParameterRecord* findCategory(Instance& instance, int port, const std::string& path) {
  std::vector<const ParameterRecord*> level = topLevel(instance, port);
  const ParameterRecord* found = nullptr;
  std::size_t start = 0;
  // Each step matches one segment against the categories of the current level, keeping the last
  // match, then descends into its children: "A/B" finds A at the top level and B among A's
  // children, and a missing segment returns null.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    found = nullptr;
    for (const ParameterRecord* r : level)
      if (r->type == metadata::kCategory && name == r->displayName) found = r;
    if (!found || slash == std::string::npos) return found;
    level.assign(found->u.c.children, found->u.c.children + found->u.c.count);
    start = slash + 1;
  }
  return found;
}

std::vector<std::string> childNames(const ParameterRecord* category) {
  std::vector<std::string> out;
  // A null category yields an empty list.
  for (int i = 0; category && i < category->u.c.count; ++i) out.push_back(category->u.c.children[i]->displayName);
  return out;
}

std::vector<std::string> dumpRecords(Instance& instance, int port) {
  std::vector<std::string> out;
  std::vector<const ParameterRecord*> tops = topLevel(instance, port);
  if (tops.empty()) return out;
  // The last record reached through the offset-80 links is where the offset-88 walk starts; an
  // empty chain gives no lines.
  for (const ParameterRecord* r = tops.back(); r; r = field<const ParameterRecord*>(r, 88)) dump(r, "", out);
  return out;
}

std::string xmlDocument(Instance& instance, int port, int* result) {
  std::size_t length = 0;
  // The first call passes no buffer and only learns the length; a failure or a zero length returns
  // an empty text.
  int r = instance.exports().Fg_getParameterInfoXML(instance.ref(), port, nullptr, &length);
  if (result) *result = r;
  if (r != 0 || length == 0) return "";
  std::string text(length, '\0');
  r = instance.exports().Fg_getParameterInfoXML(instance.ref(), port, &text[0], &length);
  if (result) *result = r;
  if (r != 0) return "";
  // Drops the last of the reported bytes, so the returned text does not include it.
  text.resize(length - 1);
  return text;
}

}  // namespace orca::test
