// The information tree and its XML built from an applet's layout, through the exports
// of the Testlet applet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tests/support/applet_test.h"
#include "../../tests/support/info_records.h"

namespace orca::test {
namespace {

// Testlet's parameter identifiers used below; each equals the identifier column of its row in the
// record dumps.
enum { TL_GAIN = 5, TL_RATIO = 7, TL_STATUS = 9, TL_ADD = 13 };

class TestletInfo : public AppletTest {
 protected:
  // The flags go to AppletTest unchanged; 0 starts the instance with its defaults written.
  explicit TestletInfo(int flags = 0) : AppletTest("Testlet", flags) {}
};

// Without the defaults, so that no handler has touched a record yet.
class TestletInfoAsBuilt : public TestletInfo {
 protected:
  TestletInfoAsBuilt() : TestletInfo(1) {}
};

TEST_F(TestletInfoAsBuilt, EveryPortGetsTheRecordsItServes) {
  // Each string is one record as dumpRecords renders it; bracketed lines are categories by their
  // path.
  const std::vector<std::string> port0 = {
      "[Gain & Level]",
      "Gain <dB> & \"more\"|TL_GAIN|5|int32|3|2|1|0|100|1|dB",
      "|TL_RATIO|7|double|7|1|1|0|0.0291038304567337|0.25|",
      "Timeout|TL_TIMEOUT|600|int32|7|1|1|2|2147483646|0|",
      "Total|TL_ADD|13|int32|3|1|0|0|1000|1|",
      "[Status]",
      "[Status/2nd Stage]",
      "Status|TL_STATUS|9|enum(3)|1|1|1||||",
      "[Direct Register Access]",
      "Re-enter|TL_REENTER|11|int32|3|1|1|0|100|1|",
  };
  EXPECT_EQ(dumpRecords(*instance, 0), port0);
  // Port 2 serves the same parameters and status list as port 0, so its dump matches row for row.
  EXPECT_EQ(dumpRecords(*instance, 2), port0);
  // Port 1 does not serve the ratio and has its own status list.
  std::vector<std::string> port1 = port0;
  // Index 2 is the TL_RATIO row. After the erase the status row moves from index 7 to 6 and gets
  // port 1's two-entry list.
  port1.erase(port1.begin() + 2);
  port1[6] = "Status|TL_STATUS|9|enum(2)|1|1|1||||";
  EXPECT_EQ(dumpRecords(*instance, 1), port1);
  // Testlet has ports 0 to 2, so ports -1, 3 and 4 give no information.
  for (int port : {-1, 3, 4}) EXPECT_EQ(instance->exports().Fg_getParameterInfo(instance->ref(), port), nullptr);
}

TEST_F(TestletInfoAsBuilt, EntriesComeFromThePortsOwnList) {
  const struct {
    int port;
    std::vector<std::string> entries;
  } cases[] = {
      {0, {"Idle=0=TL_IDLE", "Busy=1=TL_BUSY", "Off=0=TL_OFF"}},
      {1, {"Ready=2=TL_READY", "Idle=0=TL_IDLE"}},
      {2, {"Idle=0=TL_IDLE", "Busy=1=TL_BUSY", "Off=0=TL_OFF"}},
  };
  for (const auto& c : cases) {
    // Ports 0 and 2 list two entries of value 0, and port 1 puts value 2 before Idle, so the order
    // follows each port's list and is not sorted by value.
    const ParameterRecord* r = findRecord(*instance, c.port, TL_STATUS);
    ASSERT_NE(r, nullptr) << "port " << c.port;
    std::vector<std::string> entries;
    // count bounds the three parallel arrays; each entry is joined as text=value=name.
    for (int i = 0; i < r->u.e.count; ++i)
      entries.push_back(std::string(r->u.e.texts[i]) + "=" + std::to_string(r->u.e.values[i]) + "=" +
                        r->u.e.names[i]);
    EXPECT_EQ(entries, c.entries) << "port " << c.port;
  }
}

TEST_F(TestletInfoAsBuilt, RecordsKnowTheirPortAndPlace) {
  const ParameterRecord* stage = findCategory(*instance, 1, "Status/2nd Stage");
  ASSERT_NE(stage, nullptr);
  // The expected values are those InfoTree::create gives a subcategory: one level below its
  // top-level parent, that parent's display name, and the port it was added on.
  EXPECT_EQ(field<std::int32_t>(stage, 96), 1);
  EXPECT_EQ(text(stage, 104), "Status");
  EXPECT_EQ(field<std::int32_t>(stage, 120), 1);
  const ParameterRecord* gain = findRecord(*instance, 2, TL_GAIN);
  ASSERT_NE(gain, nullptr);
  // The gain record found on port 2 carries port 2, so each port holds its own copy.
  EXPECT_EQ(field<std::int32_t>(gain, 120), 2);
  EXPECT_EQ(findRecord(*instance, 1, TL_RATIO), nullptr);
}

// The port's handlers find their records: the default gain (10) republishes limits.
TEST_F(TestletInfo, HandlersUpdateTheirPortsRecords) {
  // With the default gain of 10 the maxima are 0.1 for the ratio and 990 for the total. The later
  // expectations fit gain divided by 100 and 1000 minus gain: 40 gives 960, and 50 gives 0.5.
  for (int port : {0, 2}) EXPECT_EQ(findRecord(*instance, port, TL_RATIO)->u.f64.max, 0.1) << port;
  for (int port : {0, 1, 2}) EXPECT_EQ(findRecord(*instance, port, TL_ADD)->u.i32.max, 990) << port;

  // The third argument picks the port; only that port's records change, as the port 0 checks after
  // each set show.
  ASSERT_EQ(instance->set(TL_GAIN, 40, 1), 0);
  EXPECT_EQ(findRecord(*instance, 1, TL_ADD)->u.i32.max, 960);
  EXPECT_EQ(findRecord(*instance, 0, TL_ADD)->u.i32.max, 990);
  ASSERT_EQ(instance->set(TL_GAIN, 50, 2), 0);
  EXPECT_EQ(findRecord(*instance, 2, TL_RATIO)->u.f64.max, 0.5);
  EXPECT_EQ(findRecord(*instance, 0, TL_RATIO)->u.f64.max, 0.1);
  // The XML is produced from the records as they are now.
  EXPECT_NE(xmlDocument(*instance, 2).find("<Float Name=\"TL_RATIO\">\n<pValue>TL_RATIO_Reg</pValue>\n<Min>0</Min>\n"
                                            "<Max>0.5</Max>\n"),
            std::string::npos);
}

std::string withCarriageReturns(std::string text) {
  // Searching again from the replaced position is enough, since a lone carriage return cannot
  // start a new {CR}.
  for (std::size_t at = text.find("{CR}"); at != std::string::npos; at = text.find("{CR}", at))
    text.replace(at, 4, "\r");
  return text;
}

TEST_F(TestletInfoAsBuilt, WholeDocumentOfPortZero) {
  // {CR} marks the carriage return written before each register block. The expected document
  // leaves out TL_ADD and Re-enter and shows one status entry per value (TL_OFF at 0, not
  // TL_IDLE). Category names lose characters ("Gain & Level" becomes GainLevel), the description
  // escapes angle brackets, ampersand and quotes, and the ratio maximum has fewer digits than in
  // the record.
  const std::string expected = withCarriageReturns(R"(<?xml version="1.0" encoding="utf-8"?>

<RegisterDescription
ModelName="Testlet"
VendorName="Orcavision"
StandardNameSpace="None"
SchemaMajorVersion="1"
SchemaMinorVersion="0"
SchemaSubMinorVersion="1"
MajorVersion="1"
MinorVersion="0"
SubMinorVersion="0"
ProductGuid="0"
VersionGuid="0"
xmlns="http://www.genicam.org/GenApi/Version_1_0"
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
xsi:schemaLocation="http://www.genicam.org/GenApi/Version_1_0 GenApiSchema_Version_1_0.xsd">
<Enumeration Name='TL_STATUS'>
<Description>Status</Description>
<EnumEntry Name="TL_OFF">
<Value>0</Value>
</EnumEntry>
<EnumEntry Name="TL_BUSY">
<Value>1</Value>
</EnumEntry>
<pValue>TL_STATUS_Reg</pValue>
</Enumeration>

<IntReg Name="TL_STATUS_Reg">
<Address>9</Address>
<Length>4</Length>
<AccessMode>RO</AccessMode>
<pPort>DevicePort</pPort>
<Sign>Unsigned</Sign>
<Endianess>LittleEndian</Endianess>
</IntReg>
{CR}<IntReg Name="TL_GAIN_Reg">
<Address>5</Address>
<Length>4</Length>
<AccessMode>RW</AccessMode>
<pPort>DevicePort</pPort>
<Sign>Signed</Sign>
<Endianess>LittleEndian</Endianess>
</IntReg>
<Integer Name='TL_GAIN'>
<Description>Gain &lt;dB&gt; &amp; &quot;more&quot;</Description>
<pValue>TL_GAIN_Reg</pValue>
<Min>0</Min>
<Max>100</Max>
<Inc>1</Inc>
</Integer>
{CR}<FloatReg Name="TL_RATIO_Reg">
<Address>7</Address>
<Length>8</Length>
<AccessMode>RW</AccessMode>
<pPort>DevicePort</pPort>
<Endianess>LittleEndian</Endianess>
</FloatReg>
<Float Name="TL_RATIO">
<pValue>TL_RATIO_Reg</pValue>
<Min>0</Min>
<Max>0.0291038304567</Max>
</Float>
{CR}<IntReg Name="TL_TIMEOUT_Reg">
<Address>600</Address>
<Length>4</Length>
<AccessMode>RW</AccessMode>
<pPort>DevicePort</pPort>
<Sign>Signed</Sign>
<Endianess>LittleEndian</Endianess>
</IntReg>
<Integer Name='TL_TIMEOUT'>
<Description>Timeout</Description>
<pValue>TL_TIMEOUT_Reg</pValue>
<Min>2</Min>
<Max>2147483646</Max>
</Integer>
{CR}<Category Name='Root' NameSpace='Standard' >
<pFeature>ndStage</pFeature>
<pFeature>GainLevel</pFeature>
</Category>
<Category Name='ndStage'  >
<pFeature>TL_STATUS</pFeature>
</Category>
<Category Name='GainLevel'  >
<pFeature>TL_GAIN</pFeature>
<pFeature>TL_RATIO</pFeature>
<pFeature>TL_TIMEOUT</pFeature>
</Category>
<Port Name="DevicePort"></Port>
</RegisterDescription>
)");
  // result starts at -1, so the check for 0 proves that xmlDocument wrote it.
  int result = -1;
  EXPECT_EQ(xmlDocument(*instance, 0, &result), expected);
  EXPECT_EQ(result, 0);
}

TEST_F(TestletInfoAsBuilt, XmlCallChecksItsArguments) {
  const AppletExports& x = instance->exports();
  std::size_t length = 0;
  // A null buffer asks only for the needed length, returned through the last argument.
  ASSERT_EQ(x.Fg_getParameterInfoXML(instance->ref(), 1, nullptr, &length), 0);
  // The text is zero-padded up to the given length.
  std::vector<char> buffer(length + 10, 'x');
  std::size_t given = buffer.size();
  ASSERT_EQ(x.Fg_getParameterInfoXML(instance->ref(), 1, buffer.data(), &given), 0);
  // A larger buffer gets the text's length back, not its own size.
  EXPECT_EQ(given, length);
  // Starting at length-1 checks that the reported length counts the terminating zero and that
  // every byte after the text, up to the buffer's end, is cleared.
  for (std::size_t i = length - 1; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '\0') << i;

  // A null length pointer fails with -2070, and the same code is kept as the instance's last
  // error.
  EXPECT_EQ(x.Fg_getParameterInfoXML(instance->ref(), 0, buffer.data(), nullptr), -2070);
  EXPECT_EQ(instance->lastError(), -2070);
  // Port 3 would be in the container, but Testlet has no port 3.
  length = 0;
  // A port beyond the applet's own fails before anything is written, so length stays 0.
  EXPECT_EQ(x.Fg_getParameterInfoXML(instance->ref(), 3, nullptr, &length), -2075);
  EXPECT_EQ(instance->lastError(), -2075);
  EXPECT_EQ(length, 0u);
  void* none = nullptr;
  // A reference to a null instance and a null reference both give -2001, and the plain info call
  // gives null.
  EXPECT_EQ(x.Fg_getParameterInfoXML(&none, 0, nullptr, &length), -2001);
  EXPECT_EQ(x.Fg_getParameterInfoXML(nullptr, 0, nullptr, &length), -2001);
  EXPECT_EQ(x.Fg_getParameterInfo(&none, 0), nullptr);
}

}  // namespace
}  // namespace orca::test
