// Loads parameter description documents with a GenICam library's GenApi reader and
// checks them as a client would use them: feature and register names are unique,
// every reference (pFeature, pValue, pPort) names an existing node, a feature's pValue
// names a register with an address and a length, and every feature reachable from Root
// has readable limits or entries. Usage: genapi_reader FILE...
// Exit 0 when every document reads without an error.
#include <arv.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

class Check {
 public:
  explicit Check(ArvGc* document) : document_(document) {}

  int errors() const { return errors_; }
  int features() const { return features_; }

  // Every element of the document: unique names, resolved references.
  void nodes(ArvDomNode* node) {
    for (ArvDomNode* child = arv_dom_node_get_first_child(node); child != nullptr;
         child = arv_dom_node_get_next_sibling(child)) {
      // Enumeration entries carry the symbolic value names, which several
      // enumerations share; every other node name is unique.
      if (ARV_IS_GC_FEATURE_NODE(child) && !ARV_IS_GC_ENUM_ENTRY(child)) {
        const char* name = arv_gc_feature_node_get_name(ARV_GC_FEATURE_NODE(child));
        if (name != nullptr && !names_.insert(name).second) problem(name, "defined twice");
      } else if (ARV_IS_GC_PROPERTY_NODE(child)) {
        reference(node, ARV_GC_PROPERTY_NODE(child));
      }
      nodes(child);
    }
  }

  // A feature and, for a category, everything listed under it.
  void feature(const char* name) {
    ArvGcNode* node = arv_gc_get_node(document_, name);
    if (node == nullptr) return problem(name, "not defined");
    if (ARV_IS_GC_CATEGORY(node)) {
      for (const GSList* f = arv_gc_category_get_features(ARV_GC_CATEGORY(node)); f != nullptr; f = f->next)
        feature(static_cast<const char*>(f->data));
      return;
    }
    ++features_;
    GError* error = nullptr;
    if (ARV_IS_GC_ENUMERATION(node)) {
      const GSList* entries = arv_gc_enumeration_get_entries(ARV_GC_ENUMERATION(node));
      if (entries == nullptr) problem(name, "enumeration without entries");
      for (const GSList* e = entries; e != nullptr; e = e->next) {
        arv_gc_enum_entry_get_value(ARV_GC_ENUM_ENTRY(e->data), &error);
        failed(name, "entry value", error);
      }
    } else if (ARV_IS_GC_REGISTER(node)) {  // a string register is its own feature
      reg(name, node);
    } else if (ARV_IS_GC_INTEGER(node)) {
      arv_gc_integer_get_min(ARV_GC_INTEGER(node), &error);
      failed(name, "minimum", error);
      arv_gc_integer_get_max(ARV_GC_INTEGER(node), &error);
      failed(name, "maximum", error);
      arv_gc_integer_get_inc(ARV_GC_INTEGER(node), &error);
      failed(name, "increment", error);
    } else if (ARV_IS_GC_FLOAT(node)) {
      arv_gc_float_get_min(ARV_GC_FLOAT(node), &error);
      failed(name, "minimum", error);
      arv_gc_float_get_max(ARV_GC_FLOAT(node), &error);
      failed(name, "maximum", error);
    } else {
      problem(name, G_OBJECT_TYPE_NAME(node));
    }
  }

 private:
  void reference(ArvDomNode* owner, ArvGcPropertyNode* property) {
    const char* kind = arv_dom_node_get_node_name(ARV_DOM_NODE(property));
    if (kind == nullptr || kind[0] != 'p') return;  // a value, not a reference
    const char* owner_name =
        ARV_IS_GC_FEATURE_NODE(owner) ? arv_gc_feature_node_get_name(ARV_GC_FEATURE_NODE(owner)) : "?";
    ArvGcNode* target = arv_gc_property_node_get_linked_node(property);
    if (target == nullptr) return problem(owner_name, (std::string(kind) + " names no node").c_str());
    if (std::strcmp(kind, "pValue") == 0) reg(owner_name, target);
  }

  void reg(const char* name, ArvGcNode* node) {
    if (!ARV_IS_GC_REGISTER(node)) return problem(name, "value is not a register");
    GError* error = nullptr;
    const guint64 address = arv_gc_register_get_address(ARV_GC_REGISTER(node), &error);
    if (failed(name, "address", error)) return;
    const guint64 length = arv_gc_register_get_length(ARV_GC_REGISTER(node), &error);
    if (failed(name, "length", error)) return;
    if (address == 0) problem(name, "register at address 0");
    if (length == 0) problem(name, "register of length 0");
  }

  bool failed(const char* name, const char* what, GError*& error) {
    if (error == nullptr) return false;
    problem(name, (std::string(what) + ": " + error->message).c_str());
    g_clear_error(&error);
    return true;
  }

  void problem(const char* name, const char* what) {
    std::fprintf(stderr, "  %s: %s\n", name, what);
    ++errors_;
  }

  ArvGc* document_;
  std::set<std::string> names_;
  int errors_ = 0;
  int features_ = 0;
};

int read(const char* file) {
  gchar* text = nullptr;
  gsize size = 0;
  if (!g_file_get_contents(file, &text, &size, nullptr)) {
    std::fprintf(stderr, "%s: cannot be read\n", file);
    return 1;
  }
  ArvGc* document = arv_gc_new(nullptr, text, size);
  g_free(text);
  if (document == nullptr) {
    std::fprintf(stderr, "%s: not a GenApi document\n", file);
    return 1;
  }
  Check check(document);
  check.nodes(ARV_DOM_NODE(document));
  check.feature("Root");
  std::printf("%s: %d features, %d errors\n", file, check.features(), check.errors());
  g_object_unref(document);
  return check.errors() == 0 && check.features() > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: genapi_reader FILE...\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) status |= read(argv[i]);
  return status;
}
