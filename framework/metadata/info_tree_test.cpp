/*
 * Tests that InfoTree lays out its records at fixed byte offsets the host reads, links each port's
 * top-level categories into a chain, and records depth and parent names for sub-categories. They
 * also check that every add kind refuses bad ports, bad parents and frozen ports without creating
 * anything, and that enumeration entries are copied with truncation and replacement. The test
 * reads fields through `field` and `text` at raw offsets rather than member names, so these tests
 * pin the memory layout itself.
 */
#include "info_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "../../tests/support/info_records.h"

namespace orca::metadata {
namespace {

using test::field;
using test::text;

// One record of each kind sits under a single category on port 1, so every record's type, child
// position, port and kind-specific fields can be checked against the byte offsets the host reads.
TEST(InfoTree, RecordsReadAtTheirByteOffsets) {
  InfoTree tree;
  ParameterRecord* top = tree.addCategory(1, nullptr, "Top");
  ParameterRecord* i32 = tree.addInteger(1, top, "Width", "FG_WIDTH", 8, 32768, 1, 3, 2, 1, "pixel", 100);
  ParameterRecord* f64 = tree.addDouble(1, top, "Debounce", "FG_D", 0.048, 1.512, 0.024, 7, 1, 0, "\xB5" "s", 300204);
  ParameterRecord* i64 = tree.addInteger64(1, top, "DNA", "FG_DNA", -5, 144115188075855871, 2, 1, 1, 1, nullptr, 200349);
  ParameterRecord* en = tree.addEnumeration(1, top, "Polarity", "FG_P", 2, 7, 1, 1, nullptr, 8116);
  ASSERT_EQ(tree.addEntry(en, 0, "Low Active", 1, "LOW_ACTIVE"), 0);
  ASSERT_EQ(tree.addEntry(en, 1, "High Active", 0, "HIGH_ACTIVE"), 0);
  ParameterRecord* str = tree.addString(1, top, "HAP file", "FG_HAP_FILE", "*.hap", 1, 1, 1, nullptr, 24108);

  // Integer layout: type code at 0 and child position at 4, display name and parameter name at 8
  // and 16, then access, host attribute, XML flag and id at 24 to 36. Min, max and inc follow at
  // 40, 48 and 56, the unit is at 112 and the port at 120.
  EXPECT_EQ(field<std::int32_t>(i32, 0), 1);
  EXPECT_EQ(field<std::int32_t>(i32, 4), 0);
  EXPECT_EQ(text(i32, 8), "Width");
  EXPECT_EQ(text(i32, 16), "FG_WIDTH");
  EXPECT_EQ(field<std::int32_t>(i32, 24), 3);
  EXPECT_EQ(field<std::int32_t>(i32, 28), 2);
  EXPECT_EQ(field<std::int32_t>(i32, 32), 1);
  EXPECT_EQ(field<std::int32_t>(i32, 36), 100);
  EXPECT_EQ(field<std::int32_t>(i32, 40), 8);
  EXPECT_EQ(field<std::int32_t>(i32, 44), 32768);
  EXPECT_EQ(field<std::int32_t>(i32, 48), 1);
  EXPECT_EQ(text(i32, 112), "pixel");
  EXPECT_EQ(field<std::int32_t>(i32, 120), 1);

  // The double kind has type code 6 and is the second child, so its position is 1. Its XML flag of
  // 0 is stored as given, and min, max and inc occupy the same offsets as 8-byte doubles.
  EXPECT_EQ(field<std::int32_t>(f64, 0), 6);
  EXPECT_EQ(field<std::int32_t>(f64, 4), 1);
  EXPECT_EQ(field<std::int32_t>(f64, 32), 0);
  EXPECT_EQ(field<double>(f64, 40), 0.048);
  EXPECT_EQ(field<double>(f64, 48), 1.512);
  EXPECT_EQ(field<double>(f64, 56), 0.024);
  EXPECT_EQ(text(f64, 112), "\xB5s");

  // 64-bit limits reuse offsets 40, 48 and 56 as 8-byte integers. A null unit stays a null pointer
  // rather than becoming a string.
  EXPECT_EQ(field<std::int32_t>(i64, 0), 9);
  EXPECT_EQ(field<std::int64_t>(i64, 40), -5);
  EXPECT_EQ(field<std::int64_t>(i64, 48), 144115188075855871);
  EXPECT_EQ(field<std::int64_t>(i64, 56), 2);
  EXPECT_EQ(field<const char*>(i64, 112), nullptr);

  // An enumeration keeps its entry count at 40 and three parallel arrays indexed by entry: texts
  // at 48, values at 56 and names at 72.
  EXPECT_EQ(field<std::int32_t>(en, 0), 3);
  EXPECT_EQ(field<std::int32_t>(en, 40), 2);
  auto texts = field<char**>(en, 48);
  auto values = field<std::int32_t*>(en, 56);
  auto names = field<char**>(en, 72);
  EXPECT_STREQ(texts[0], "Low Active");
  EXPECT_STREQ(texts[1], "High Active");
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 0);
  EXPECT_STREQ(names[0], "LOW_ACTIVE");
  EXPECT_STREQ(names[1], "HIGH_ACTIVE");

  // A string record keeps its text at 48, where the numeric kinds hold their maximum. As the fifth
  // child, its position is 4.
  EXPECT_EQ(field<std::int32_t>(str, 0), 5);
  EXPECT_EQ(text(str, 48), "*.hap");
  EXPECT_EQ(field<std::int32_t>(str, 4), 4);

  // Parameters have no top-level links and no parent name.
  for (const ParameterRecord* r : {i32, f64, i64, en, str}) {
    EXPECT_EQ(field<const void*>(r, 80), nullptr);
    EXPECT_EQ(field<const void*>(r, 88), nullptr);
    EXPECT_EQ(field<const char*>(r, 104), nullptr);
  }

  // A category has type 0, no parameter name, its child count at 40 and its child array at 48. The
  // field at 56 also reads 5 here, and in the 40-child test it tracks the count after every add.
  EXPECT_EQ(field<std::int32_t>(top, 0), 0);
  EXPECT_EQ(field<const char*>(top, 16), nullptr);
  EXPECT_EQ(field<std::int32_t>(top, 40), 5);
  EXPECT_EQ(field<std::int32_t>(top, 56), 5);
  auto children = field<ParameterRecord**>(top, 48);
  const ParameterRecord* expected[] = {i32, f64, i64, en, str};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(children[i], expected[i]);
    // Each child's position field at offset 4 matches its slot in the parent's array.
    EXPECT_EQ(field<std::int32_t>(children[i], 4), i);
  }
}

// Each new top-level category becomes the port's root. Offset 80 points to the previously newest
// category and offset 88 to the next newer one, so walking 80 from the root visits C, B, A.
TEST(InfoTree, TopLevelCategoriesLinkNewestLast) {
  InfoTree tree;
  EXPECT_EQ(tree.root(0), nullptr);
  ParameterRecord* a = tree.addCategory(0, nullptr, "A");
  ParameterRecord* b = tree.addCategory(0, nullptr, "B");
  ParameterRecord* c = tree.addCategory(0, nullptr, "C");
  EXPECT_EQ(tree.root(0), c);
  EXPECT_EQ(field<const void*>(c, 80), b);
  EXPECT_EQ(field<const void*>(b, 80), a);
  EXPECT_EQ(field<const void*>(a, 80), nullptr);
  EXPECT_EQ(field<const void*>(a, 88), b);
  EXPECT_EQ(field<const void*>(b, 88), c);
  EXPECT_EQ(field<const void*>(c, 88), nullptr);
  // Ports keep their own lists.
  EXPECT_EQ(tree.root(1), nullptr);
  // The first category on another port starts its own chain, so its link at 80 is null and port
  // 0's root is unchanged.
  ParameterRecord* other = tree.addCategory(1, nullptr, "Other");
  EXPECT_EQ(field<const void*>(other, 80), nullptr);
  EXPECT_EQ(tree.root(0), c);
}

// Depth at 96 counts levels below a top-level category, which is 0. Offset 104 holds the parent's
// display name, and stays null for a top-level category.
TEST(InfoTree, SubCategoriesKnowDepthAndParentName) {
  InfoTree tree;
  ParameterRecord* trigger = tree.addCategory(0, nullptr, "Trigger");
  ParameterRecord* input = tree.addCategory(0, trigger, "Trigger Input");
  ParameterRecord* external = tree.addCategory(0, input, "External");
  EXPECT_EQ(field<std::int32_t>(trigger, 96), 0);
  EXPECT_EQ(field<std::int32_t>(input, 96), 1);
  EXPECT_EQ(field<std::int32_t>(external, 96), 2);
  EXPECT_EQ(field<const char*>(trigger, 104), nullptr);
  EXPECT_EQ(text(input, 104), "Trigger");
  EXPECT_EQ(text(external, 104), "Trigger Input");
  // Sub-categories are children, not top-level entries.
  EXPECT_EQ(tree.root(0), trigger);
  // A sub-category gets no top-level link and becomes child 0 of its parent instead.
  EXPECT_EQ(field<const void*>(input, 80), nullptr);
  EXPECT_EQ(field<std::int32_t>(trigger, 40), 1);
  EXPECT_EQ(field<ParameterRecord**>(trigger, 48)[0], input);
}

// Every add kind, called with a port and a parent.
using Add = std::function<ParameterRecord*(InfoTree&, int, ParameterRecord*)>;
// isCategory marks the one kind for which a null parent is valid, because it then makes a
// top-level category.
struct AddKind {
  const char* name;
  bool isCategory;
  Add add;
};
// One entry per add method, each with fixed arguments, so a single test loop can run every kind
// through the same failure cases.
const AddKind kAddKinds[] = {
    {"category", true, [](InfoTree& t, int p, ParameterRecord* parent) { return t.addCategory(p, parent, "C"); }},
    {"integer", false,
     [](InfoTree& t, int p, ParameterRecord* parent) { return t.addInteger(p, parent, "I", "I", 0, 1, 1, 1, 1, 1, nullptr, 1); }},
    {"double", false,
     [](InfoTree& t, int p, ParameterRecord* parent) { return t.addDouble(p, parent, "D", "D", 0, 1, 0, 1, 1, 1, nullptr, 2); }},
    {"integer64", false,
     [](InfoTree& t, int p, ParameterRecord* parent) { return t.addInteger64(p, parent, "L", "L", 0, 1, 0, 1, 1, 1, nullptr, 3); }},
    {"enumeration", false,
     [](InfoTree& t, int p, ParameterRecord* parent) { return t.addEnumeration(p, parent, "E", "E", 2, 1, 1, 1, nullptr, 4); }},
    {"string", false,
     [](InfoTree& t, int p, ParameterRecord* parent) { return t.addString(p, parent, "S", "S", "x", 1, 1, 1, nullptr, 5); }},
};

// For each kind, out-of-range ports, a non-category parent, a null parent and a frozen port must
// all return null. The parent's child count staying at 1, the leaf alone, shows that nothing was
// linked in.
TEST(InfoTree, AddsAnswerNullAndCreateNothingWhenTheyCannotAdd) {
  for (const AddKind& kind : kAddKinds) {
    SCOPED_TRACE(kind.name);
    InfoTree tree;
    ParameterRecord* category = tree.addCategory(0, nullptr, "Top");
    ParameterRecord* leaf = tree.addInteger(0, category, "Leaf", "LEAF", 0, 1, 1, 1, 1, 1, nullptr, 9);
    ASSERT_NE(leaf, nullptr);

    EXPECT_EQ(kind.add(tree, -1, category), nullptr) << "port -1";
    EXPECT_EQ(kind.add(tree, InfoTree::kPorts, category), nullptr) << "port 4";
    EXPECT_EQ(kind.add(tree, 0, leaf), nullptr) << "parent that is no category";
    // Only parameters treat a null parent as missing; for a category it is a valid request and
    // would succeed.
    if (!kind.isCategory) {
      EXPECT_EQ(kind.add(tree, 0, nullptr), nullptr) << "missing parent";
    }
    EXPECT_EQ(category->u.c.count, 1);

    tree.setFrozen(0, true);
    EXPECT_TRUE(tree.frozen(0));
    EXPECT_EQ(kind.add(tree, 0, category), nullptr) << "frozen port";
    EXPECT_EQ(category->u.c.count, 1);
    EXPECT_EQ(tree.root(0), category);
    // The flag belongs to its port only, and clearing it allows adds again.
    EXPECT_NE(tree.addCategory(1, nullptr, "Elsewhere"), nullptr);
    tree.setFrozen(0, false);
    // After unfreezing port 0, the same add succeeds and the count reaches 2.
    EXPECT_NE(kind.add(tree, 0, category), nullptr);
    EXPECT_EQ(category->u.c.count, 2);
  }
}

// Freezing also blocks top-level categories, so the root stays null. frozen() answers false for
// the neighbouring port and for out-of-range ports.
TEST(InfoTree, FrozenPortAddsNoTopLevelCategory) {
  InfoTree tree;
  tree.setFrozen(2, true);
  EXPECT_EQ(tree.addCategory(2, nullptr, "Top"), nullptr);
  EXPECT_EQ(tree.root(2), nullptr);
  EXPECT_FALSE(tree.frozen(1));
  EXPECT_FALSE(tree.frozen(-1));
  EXPECT_FALSE(tree.frozen(4));
}

// Forty children are added one at a time without reserveChildren. The count and the field at 56
// rise together, and the array keeps insertion order with each record's position and port intact.
TEST(InfoTree, ChildArrayHoldsEveryChildInOrder) {
  InfoTree tree;
  ParameterRecord* top = tree.addCategory(3, nullptr, "Top");
  for (int i = 0; i < 40; ++i) {
    ParameterRecord* r = tree.addInteger(3, top, "P", "P", 0, 1, 1, 1, 1, 1, nullptr, 1000 + i);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(field<std::int32_t>(top, 40), i + 1);
    EXPECT_EQ(field<std::int32_t>(top, 56), i + 1);
  }
  auto children = field<ParameterRecord**>(top, 48);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(children[i]->id, 1000 + i);
    EXPECT_EQ(children[i]->childIndex, i);
    EXPECT_EQ(children[i]->port, 3);
  }
}

// An enumeration created with 3 entries reports count 3 before any entry is filled.
TEST(InfoTree, EntriesAreCopiedThroughATextBuffer) {
  InfoTree tree;
  ParameterRecord* top = tree.addCategory(0, nullptr, "Top");
  ParameterRecord* en = tree.addEnumeration(0, top, "E", "E", 3, 7, 1, 1, nullptr, 1);
  ASSERT_NE(en, nullptr);
  EXPECT_EQ(en->u.e.count, 3);

  // A text is copied as it is, not read as a format.
  ASSERT_EQ(tree.addEntry(en, 0, "100% %s %d", 4, "PERCENT"), 0);
  EXPECT_STREQ(en->u.e.texts[0], "100% %s %d");
  // Texts pass a 256-byte buffer: longer ones keep their first 255 bytes.
  const std::string longText(300, 'x');
  // 300 'x' bytes come back as 255, because the 256-byte buffer keeps one byte for the terminator.
  ASSERT_EQ(tree.addEntry(en, 1, longText.c_str(), 5, "LONG"), 0);
  EXPECT_EQ(std::string(en->u.e.texts[1]), std::string(255, 'x'));
  // Adding at an index again replaces the entry.
  ASSERT_EQ(tree.addEntry(en, 1, "Short", 6, "SHORT"), 0);
  EXPECT_STREQ(en->u.e.texts[1], "Short");
  EXPECT_STREQ(en->u.e.names[1], "SHORT");
  EXPECT_EQ(en->u.e.values[1], 6);
  // An entry without a name keeps a null name.
  ASSERT_EQ(tree.addEntry(en, 2, "Nameless", 7, nullptr), 0);
  EXPECT_EQ(en->u.e.names[2], nullptr);

  // An index equal to the count, a negative index, a null record and a non-enumeration record each
  // return -500.
  EXPECT_EQ(tree.addEntry(en, 3, "Past the end", 8, "X"), -500);
  EXPECT_EQ(tree.addEntry(en, -1, "Before", 8, "X"), -500);
  EXPECT_EQ(tree.addEntry(nullptr, 0, "No record", 8, "X"), -500);
  ParameterRecord* integer = tree.addInteger(0, top, "I", "I", 0, 1, 1, 1, 1, 1, nullptr, 2);
  EXPECT_EQ(tree.addEntry(integer, 0, "Not an enumeration", 8, "X"), -500);
}

}  // namespace
}  // namespace orca::metadata
