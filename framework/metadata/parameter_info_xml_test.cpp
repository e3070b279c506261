#include "parameter_info_xml.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

namespace orca::metadata {
namespace {

using Xml = ParameterInfoBuilderXML;

TEST(ParameterInfoXml, SanitisedNames) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Trigger Input", "TriggerInput"},
      {"Pulse Form Generator 0", "PulseFormGenerator0"},
      {"FG_TRIGGERIN_SRC", "FG_TRIGGERIN_SRC"},
      {"Gain & Level", "GainLevel"},
      {"2nd Stage", "ndStage"},
      {"_under_score", "under_score"},
      {" 1a", "a"},
      {"Frames/Sec (\xB5s)", "FramesSecs"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Xml::sanitisedName(c.in), c.out) << c.in;
  EXPECT_EQ(Xml::sanitisedName(nullptr), "");
}

TEST(ParameterInfoXml, EscapesTheFiveSpecialCharactersOnly) {
  EXPECT_EQ(Xml::escaped("a\"b&c'd<e>f"), "a&quot;b&amp;c&apos;d&lt;e&gt;f");
  EXPECT_EQ(Xml::escaped("&amp;"), "&amp;amp;");
  EXPECT_EQ(Xml::escaped("Frames/Sec \xB5 %s"), "Frames/Sec \xB5 %s");
  EXPECT_EQ(Xml::escaped(nullptr), "");
}

TEST(ParameterInfoXml, NumbersHaveTwelveSignificantDigits) {
  const struct {
    double in;
    const char* out;
  } cases[] = {
      {0.0291038304567337, "0.0291038304567"},
      {12500000.0, "12500000"},
      {34359738.36, "34359738.36"},
      {3999.9999999999995, "4000"},
      {-1000.0, "-1000"},
      {0.0, "0"},
      {0.048, "0.048"},
      {144115188075855871.0, "1.44115188076e+17"},
      {2.220446049250313e-16, "2.22044604925e-16"},
  };
  for (const auto& c : cases) EXPECT_EQ(Xml::number(c.in), c.out) << c.in;
  EXPECT_EQ(Xml::number(-2LL), "-2");
  EXPECT_EQ(Xml::number(2147483647LL), "2147483647");
}

// A locale that writes "1.234,5": what a process set to a German locale would give.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(ParameterInfoXml, NumbersIgnoreTheProcessLocale) {
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  // The C locale of the process too, where one with a decimal comma is installed.
  const std::string previousC = std::setlocale(LC_ALL, nullptr);
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252"})
    if (std::setlocale(LC_ALL, name)) break;
  const std::string decimal = Xml::number(0.0291038304567337);
  const std::string large = Xml::number(12500000.0);
  const std::string integer = Xml::number(2147483646LL);
  std::setlocale(LC_ALL, previousC.c_str());
  std::locale::global(previous);
  EXPECT_EQ(decimal, "0.0291038304567");
  EXPECT_EQ(large, "12500000");
  EXPECT_EQ(integer, "2147483646");
}

// A tree with what Twinport's has not: design parameter types, an identifier 0,
// unusual access flags, nameless entries and names that sanitise alike.
class HandBuiltTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ParameterRecord* a = tree.addCategory(0, nullptr, "Stats 1");
    tree.addInteger(0, a, "Design value", "DESIGN_VALUE", -3, 3, 0, 2, 1, 1, nullptr, 0, kDesignInteger);
    tree.addInteger64(0, a, "Wide", "WIDE", 0, 1, 1, 1, 1, 1, nullptr, 7, kDesignInteger64);
    tree.addInteger(0, a, "Transfer", "FG_TRANSFER_LEN", 0, 9, 1, 1, 1, 1, nullptr, 5210);
    ParameterRecord* b = tree.addCategory(0, nullptr, "Stats!1");
    ParameterRecord* e = tree.addEnumeration(0, b, "Mode", "MODE", 3, 0, 1, 1, nullptr, 11);
    tree.addEntry(e, 0, "One", 1, "ONE");
    tree.addEntry(e, 1, "Unnamed", 0, nullptr);
    tree.addEntry(e, 2, "Minus", -1, "MINUS");
    ParameterRecord* c = tree.addCategory(0, nullptr, "Only wide");
    tree.addInteger64(0, c, "DNA", "DNA", 0, 1, 0, 1, 1, 1, nullptr, 12);
  }
  InfoTree tree;
};

TEST_F(HandBuiltTree, NodeFormsFollowTheRecordTypes) {
  const std::string xml = Xml(tree, "Test\"Model", 0).build();
  EXPECT_NE(xml.find("ModelName=\"Test&quot;Model\"\n"), std::string::npos);
  // Type 11 is written as an integer; identifier 0 has no address; access 2 is WO.
  EXPECT_NE(xml.find("<IntReg Name=\"DESIGN_VALUE_Reg\">\n<Length>4</Length>\n<AccessMode>WO</AccessMode>\n"),
            std::string::npos);
  EXPECT_NE(xml.find("<Min>-3</Min>\n<Max>3</Max>\n</Integer>\n\r"), std::string::npos);
  EXPECT_NE(xml.find("<IntReg Name=\"FG_TRANSFER_LEN_Reg\">\n<Address>5210</Address>\n<Length>8</Length>\n"),
            std::string::npos);
  // 64-bit integers, design ones too, are left out with their category.
  EXPECT_EQ(xml.find("WIDE"), std::string::npos);
  EXPECT_EQ(xml.find("DNA"), std::string::npos);
  EXPECT_EQ(xml.find("Onlywide"), std::string::npos);
  // Access 0 gives an empty access mode; entries without a name are left out and the
  // others sorted by value, negative first.
  EXPECT_NE(xml.find("<Enumeration Name='MODE'>\n<Description>Mode</Description>\n"
                     "<EnumEntry Name=\"MINUS\">\n<Value>-1</Value>\n</EnumEntry>\n"
                     "<EnumEntry Name=\"ONE\">\n<Value>1</Value>\n</EnumEntry>\n"
                     "<pValue>MODE_Reg</pValue>\n</Enumeration>\n\n"),
            std::string::npos);
  EXPECT_NE(xml.find("<AccessMode></AccessMode>\n"), std::string::npos);
  // "Stats 1" and "Stats!1" both sanitise to "Stats1": one category.
  EXPECT_NE(xml.find("<Category Name='Root' NameSpace='Standard' >\n<pFeature>Stats1</pFeature>\n</Category>\n"
                     "<Category Name='Stats1'  >\n<pFeature>MODE</pFeature>\n<pFeature>DESIGN_VALUE</pFeature>\n"
                     "<pFeature>FG_TRANSFER_LEN</pFeature>\n</Category>\n<Port Name=\"DevicePort\"></Port>\n"
                     "</RegisterDescription>\n"),
            std::string::npos);
}

TEST_F(HandBuiltTree, EveryBuildStartsAfresh) {
  Xml builder(tree, "Test", 0);
  const std::string first = builder.build();
  EXPECT_EQ(builder.build(), first);
  EXPECT_EQ(Xml(tree, "Test", 1).build(), "");
  EXPECT_EQ(Xml(tree, "Test", -1).build(), "");
  EXPECT_EQ(Xml(tree, "Test", 4).build(), "");
}

}  // namespace
}  // namespace orca::metadata
