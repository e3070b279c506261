// Twinport's parameter description XML through Fg_getParameterInfoXML.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../tests/support/applet_test.h"
#include "../tests/support/environment.h"
#include "../tests/support/golden_file.h"
#include "../tests/support/info_records.h"

namespace orca::test {
namespace {

// Documents on this fixture are generated without the defaults, the state the golden file
// comparison relies on.
class TwinportXmlAsBuilt : public AppletTest {
 protected:
  TwinportXmlAsBuilt() : AppletTest("Twinport", 1) {}
};

// Counts occurrences of part in text. Each search restarts one past the last hit, so overlapping
// matches count; for example "aaa" holds "aa" twice.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Checks the two-call protocol: a null buffer asks for the size, and a buffer of exactly that size
// receives the document.
TEST_F(TwinportTest, SizeQueryThenExactBuffer) {
  const AppletExports& x = instance->exports();
  std::size_t length = 0;
  // With a null buffer the call succeeds and stores the needed length, terminating NUL included.
  ASSERT_EQ(x.Fg_getParameterInfoXML(instance->ref(), 0, nullptr, &length), 0);
  EXPECT_EQ(instance->lastError(), 0);
  ASSERT_GT(length, 1u);

  // Filling with 'x' makes the terminator check meaningful, since a '\0' at the end can only come
  // from the call.
  std::vector<char> buffer(length, 'x');
  std::size_t exact = length;
  ASSERT_EQ(x.Fg_getParameterInfoXML(instance->ref(), 0, buffer.data(), &exact), 0);
  EXPECT_EQ(exact, length);
  EXPECT_EQ(buffer.back(), '\0');
  // The first NUL is the last byte, so the document has no embedded NUL and the length counts
  // exactly one terminator.
  EXPECT_EQ(std::string(buffer.data()).size(), length - 1);
  EXPECT_EQ(std::string(buffer.data()).rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n\n<RegisterDescription\n", 0),
            0u);

  // Each case gives the port, whether a buffer is passed, the length offered and the expected
  // code. With a buffer that is too short, -500 comes even for port 3, so the size check runs
  // before the port check. With enough room, port 3 gives -2075.
  const struct {
    const char* what;
    int port;
    bool withBuffer;
    std::size_t length;
    int result;
  } failures[] = {
      {"one byte less", 0, true, length - 1, -500},
      {"length 0 with a buffer", 0, true, 0, -500},
      {"length 0 with a buffer, port without a tree", 3, true, 0, -500},
      {"port 2 (no tree)", 2, false, 0, -2075},
      {"port 3 (no tree)", 3, true, length, -2075},
      {"port -1", -1, false, 0, -2075},
      {"port 4, past the container", 4, true, length, -2075},
      {"port 100", 100, false, 0, -2075},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.what);
    std::size_t given = f.length;
    EXPECT_EQ(x.Fg_getParameterInfoXML(instance->ref(), f.port, f.withBuffer ? buffer.data() : nullptr, &given),
              f.result);
    // A failing call must not touch the length, not even a size query on a bad port.
    EXPECT_EQ(given, f.length) << "the length is left as it was";
    // The last error records the code of the failing call.
    EXPECT_EQ(instance->lastError(), f.result);
  }
  // A later success clears the last error again.
  std::size_t again = 0;
  // Port 1 also succeeds, and the call clears the last error left by the failures.
  EXPECT_EQ(x.Fg_getParameterInfoXML(instance->ref(), 1, nullptr, &again), 0);
  EXPECT_EQ(instance->lastError(), 0);
}

TEST_F(TwinportXmlAsBuilt, TriggerStateNodes) {
  // The parameter is written as an Enumeration with entry values 0 to 2, followed by its IntReg at
  // address 300201, the parameter id, with a 4-byte length. The block starts with \r and ends with
  // \n\r, the mark each parameter gets.
  const std::string xml = xmlDocument(*instance, 0);
  EXPECT_NE(xml.find("\r<Enumeration Name='FG_TRIGGERSTATE'>\n"
                     "<Description>Trigger State</Description>\n"
                     "<EnumEntry Name=\"TS_ACTIVE\">\n<Value>0</Value>\n</EnumEntry>\n"
                     "<EnumEntry Name=\"TS_ASYNC_STOP\">\n<Value>1</Value>\n</EnumEntry>\n"
                     "<EnumEntry Name=\"TS_SYNC_STOP\">\n<Value>2</Value>\n</EnumEntry>\n"
                     "<pValue>FG_TRIGGERSTATE_Reg</pValue>\n"
                     "</Enumeration>\n\n"
                     "<IntReg Name=\"FG_TRIGGERSTATE_Reg\">\n"
                     "<Address>300201</Address>\n<Length>4</Length>\n<AccessMode>RW</AccessMode>\n"
                     "<pPort>DevicePort</pPort>\n<Sign>Unsigned</Sign>\n<Endianess>LittleEndian</Endianess>\n"
                     "</IntReg>\n\r"),
            std::string::npos);
}

TEST_F(TwinportXmlAsBuilt, EntriesInAscendingValueOrder) {
  // Entries are written sorted by value, although the record keeps Low Active first.
  const std::string xml = xmlDocument(*instance, 0);
  for (const char* name : {"FG_TRIGGERIN_POLARITY", "FG_TRIGGERIN_STATS_POLARITY"}) {
    std::size_t node = xml.find(std::string("<Enumeration Name='") + name + "'>");
    ASSERT_NE(node, std::string::npos) << name;
    // Both searches start at the node, so entries of earlier nodes are not matched; the last check
    // keeps LOW_ACTIVE inside the same node.
    std::size_t high = xml.find("<EnumEntry Name=\"HIGH_ACTIVE\">\n<Value>0</Value>", node);
    std::size_t low = xml.find("<EnumEntry Name=\"LOW_ACTIVE\">\n<Value>1</Value>", node);
    EXPECT_LT(high, low) << name;
    EXPECT_LT(low, xml.find("</Enumeration>", node)) << name;
  }
}

TEST_F(TwinportXmlAsBuilt, WhatIsLeftOut) {
  // Port 0's document leaves out the 64-bit FPGA DNA record, the host-answered transfer length and
  // port 1's GPO 4.
  const std::string xml = xmlDocument(*instance, 0);
  EXPECT_EQ(xml.find("FG_SYSTEMMONITOR_FPGA_DNA"), std::string::npos);
  EXPECT_EQ(xml.find("FG_TRANSFER_LEN"), std::string::npos);
  EXPECT_EQ(xml.find("FG_TRIGGEROUT_SELECT_GPO_4"), std::string::npos);
  // Units and entry display texts are not written.
  EXPECT_EQ(xml.find("\xB5"), std::string::npos);
  EXPECT_EQ(xml.find("Sync Stop"), std::string::npos);
  // Every other record of the port is one parameter, closed by "\n\r".
  std::size_t parameters = 0;
  // Category lines in the dump begin with '[', and every other line is a parameter.
  for (const std::string& line : dumpRecords(*instance, 0)) parameters += line[0] == '[' ? 0 : 1;
  // Each written parameter ends with "\n\r". Only the 64-bit record is skipped, so the count is
  // one less than the parameter lines.
  EXPECT_EQ(count(xml, "\n\r"), parameters - 1 /* FPGA DNA */);
}

TEST_F(TwinportXmlAsBuilt, CategoriesAreFlatAndMerged) {
  const std::string xml = xmlDocument(*instance, 0);
  // Root lists every category flat, with spaces removed from the names. The top-level categories
  // come first, newest first, then Trigger's subcategories in tree order, then Trigger itself, and
  // ROI last. Trigger Input, which has only subcategories in the dump, is not listed.
  EXPECT_NE(xml.find("<Category Name='Root' NameSpace='Standard' >\n"
                     "<pFeature>Miscellaneous</pFeature>\n<pFeature>CameraSimulator</pFeature>\n"
                     "<pFeature>OutputFormat</pFeature>\n<pFeature>ImageSelector</pFeature>\n"
                     "<pFeature>Overflow</pFeature>\n<pFeature>External</pFeature>\n"
                     "<pFeature>SoftwareTrigger</pFeature>\n<pFeature>Statistics</pFeature>\n"
                     "<pFeature>Sequencer</pFeature>\n<pFeature>Queue</pFeature>\n"
                     "<pFeature>PulseFormGenerator0</pFeature>\n<pFeature>PulseFormGenerator1</pFeature>\n"
                     "<pFeature>PulseFormGenerator2</pFeature>\n<pFeature>PulseFormGenerator3</pFeature>\n"
                     "<pFeature>CameraOutSignalMapping</pFeature>\n<pFeature>DigitalOutput</pFeature>\n"
                     "<pFeature>OutputEvent</pFeature>\n<pFeature>Trigger</pFeature>\n<pFeature>ROI</pFeature>\n"
                     "</Category>\n"),
            std::string::npos);
  // Both "Statistics" categories of the trigger tree land in one.
  EXPECT_EQ(count(xml, "<Category Name='Statistics'  >"), 1u);
  // The merged Statistics category holds the trigger input statistics first, then the digital
  // output statistics, in tree order. The double space in the tag is part of the expected text.
  EXPECT_NE(xml.find("<Category Name='Statistics'  >\n"
                     "<pFeature>FG_TRIGGERIN_STATS_SOURCE</pFeature>\n"
                     "<pFeature>FG_TRIGGERIN_STATS_POLARITY</pFeature>\n"
                     "<pFeature>FG_TRIGGERIN_STATS_PULSECOUNT</pFeature>\n"
                     "<pFeature>FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR</pFeature>\n"
                     "<pFeature>FG_TRIGGERIN_STATS_FREQUENCY</pFeature>\n"
                     "<pFeature>FG_TRIGGERIN_STATS_MINFREQUENCY</pFeature>\n"
                     "<pFeature>FG_TRIGGERIN_STATS_MAXFREQUENCY</pFeature>\n"
                     "<pFeature>FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR</pFeature>\n"
                     "<pFeature>FG_TRIGGER_EXCEEDED_PERIOD_LIMITS</pFeature>\n"
                     "<pFeature>FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR</pFeature>\n"
                     "<pFeature>FG_TRIGGEROUT_STATS_SOURCE</pFeature>\n"
                     "<pFeature>FG_TRIGGEROUT_STATS_PULSECOUNT</pFeature>\n"
                     "<pFeature>FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR</pFeature>\n"
                     "<pFeature>FG_MISSING_CAMERA_FRAME_RESPONSE</pFeature>\n"
                     "<pFeature>FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR</pFeature>\n"
                     "</Category>\n"),
            std::string::npos);
  // The newest top-level category is written first.
  EXPECT_LT(xml.find("<IntReg Name=\"FG_TIMEOUT_Reg\">"), xml.find("<IntReg Name=\"FG_WIDTH_Reg\">"));
  EXPECT_LT(xml.find("<pFeature>FG_APPLET_VERSION</pFeature>"), xml.find("<pFeature>FG_HEIGHT</pFeature>"));
}

TEST_F(TwinportXmlAsBuilt, PortOneDescribesItsOwnOutputsAndModes) {
  // Port 1's document has GPO 4 with its display name as description, lacks GPO 0 and has the
  // Synchronized entry. Its pulse generator entries name only Cam A, and port 0's name only Cam B.
  const std::string xml = xmlDocument(*instance, 1);
  EXPECT_NE(xml.find("<Enumeration Name='FG_TRIGGEROUT_SELECT_GPO_4'>\n"
                     "<Description>Output GPO 4 (not available on Nanobox)</Description>\n"),
            std::string::npos);
  EXPECT_EQ(xml.find("FG_TRIGGEROUT_SELECT_GPO_0"), std::string::npos);
  EXPECT_NE(xml.find("<EnumEntry Name=\"ATM_SYNCHRONIZED\">\n<Value>3</Value>"), std::string::npos);
  EXPECT_NE(xml.find("<EnumEntry Name=\"CAM_A_PULSEGEN0\">"), std::string::npos);
  EXPECT_EQ(xml.find("CAM_B_"), std::string::npos);
  EXPECT_EQ(xmlDocument(*instance, 0).find("CAM_A_"), std::string::npos);
}

// The text between <tag> and </tag> when the line is just that element.
bool elementText(const std::string& line, const std::string& tag, std::string* text) {
  // The line must start with <tag>, end with </tag> and be long enough to hold both, so a lone
  // "<pValue>" is rejected. For "<pValue>X_Reg</pValue>" the text is X_Reg.
  const std::string start = "<" + tag + ">", end = "</" + tag + ">";
  if (line.rfind(start, 0) != 0 || line.size() < start.size() + end.size() ||
      line.compare(line.size() - end.size(), end.size(), end) != 0)
    return false;
  *text = line.substr(start.size(), line.size() - start.size() - end.size());
  return true;
}

// The nodes of a description document and the references between them, read line by
// line: the document puts every node's opening tag and every reference on a line.
struct NodeMap {
  std::map<std::string, std::string> nodes;                 // name -> element
  std::vector<std::pair<std::string, std::string>> values;  // (node, its pValue)
  std::map<std::string, int> listed;                        // pFeature -> count
  std::vector<std::string> ports;                           // pPort

  // Reads the document one line at a time. node holds the name of the last node opened, and each
  // pValue line is credited to it.
  explicit NodeMap(const std::string& xml) {
    std::istringstream lines(xml);
    std::string node, text;
    for (std::string line; std::getline(lines, line);) {
      // Parameter blocks open with \r right after the previous newline, so the \r is stripped
      // before the tag is read.
      if (!line.empty() && line[0] == '\r') line.erase(0, 1);
      const std::size_t name = line.find(" Name=");
      // Enumeration entries also carry Name= but are not nodes. Skipping them means a pValue after
      // the entries still belongs to the enumeration.
      if (!line.empty() && line[0] == '<' && name != std::string::npos && line.rfind("<EnumEntry ", 0) != 0) {
        // Names are quoted with ' on some elements and " on others, so the quote is taken from the
        // character after the six characters of " Name=".
        const char quote = line[name + 6];
        node = line.substr(name + 7, line.find(quote, name + 7) - name - 7);
        // The element is the tag text between '<' and " Name=". A second node with the same name
        // fails the test.
        EXPECT_TRUE(nodes.emplace(node, line.substr(1, name - 1)).second) << "two nodes named " << node;
      } else if (elementText(line, "pValue", &text)) {
        values.emplace_back(node, text);
      } else if (elementText(line, "pFeature", &text)) {
        listed[text] += 1;
      } else if (elementText(line, "pPort", &text)) {
        ports.push_back(text);
      }
    }
  }
  // Returns "(none)" for an unknown name, so a missing target shows up as a mismatch rather than
  // an exception.
  std::string element(const std::string& name) const {
    auto it = nodes.find(name);
    return it == nodes.end() ? "(none)" : it->second;
  }
};

// What a GenApi consumer resolves when it loads a port's document: every node name is
// unique, each feature's pValue names its own register of the right kind, every pPort
// and pFeature names a node, and every feature sits in exactly one category under Root.
TEST_F(TwinportTest, DocumentsResolveAsANodeMap) {
  // The register element each feature kind must point to. Enumerations use an IntReg, as
  // TriggerStateNodes shows.
  const std::map<std::string, std::string> registerOf = {
      {"Integer", "IntReg"}, {"Float", "FloatReg"}, {"Enumeration", "IntReg"}};
  for (int port : {0, 1}) {
    SCOPED_TRACE("port " + std::to_string(port));
    const NodeMap map(xmlDocument(*instance, port));
    EXPECT_EQ(map.element("Root"), "Category");
    for (const std::string& p : map.ports) EXPECT_EQ(map.element(p), "Port") << p;
    for (const auto& [node, value] : map.values) {
      // Only integers, floats and enumerations may carry a pValue. ASSERT stops before
      // registerOf.at would throw on any other element.
      ASSERT_EQ(registerOf.count(map.element(node)), 1u) << node << " has a pValue";
      EXPECT_EQ(value, node + "_Reg");
      EXPECT_EQ(map.element(value), registerOf.at(map.element(node))) << value;
    }
    // Every name listed as a pFeature must be a node in the document.
    for (const auto& entry : map.listed) EXPECT_NE(map.element(entry.first), "(none)") << entry.first;
    std::size_t features = 0;
    for (const auto& [node, element] : map.nodes) {
      auto listed = map.listed.find(node);
      const int count = listed == map.listed.end() ? 0 : listed->second;
      if (element == "Category") {
        // Every category except Root appears in exactly one pFeature list, and Root appears in
        // none.
        EXPECT_EQ(count, node == "Root" ? 0 : 1) << node;
      } else if (registerOf.count(element) || element == "StringReg") {
        ++features;
        EXPECT_EQ(count, 1) << node;
      }
    }
    // Every integer, float and enumeration has its register; the three strings are theirs.
    EXPECT_EQ(map.values.size() + 3, features);
  }
}

// The whole port 0 document as built, compared with the reviewed copy. A difference
// leaves the new document beside the test for a diff.
TEST_F(TwinportXmlAsBuilt, PortZeroDocumentMatchesTheGoldenFile) {
  // ORCA_TWINPORT_TESTDATA gives the folder of the stored document. The last argument names the
  // file written when the two differ.
  EXPECT_TRUE(matchesGoldenFile(xmlDocument(*instance, 0), std::string(ORCA_TWINPORT_TESTDATA) + "/Twinport_port0.xml",
                                "Twinport_port0.actual.xml"));
}

}  // namespace
}  // namespace orca::test
