// The command-line tool, run in-process: help, exit status and failure reports, the
// JSON documents of each command, the parameter reference against the committed
// files, and the text conversions.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../tests/support/environment.h"
#include "cli.h"
#include "session.h"
#include "text.h"

namespace {

using orca::tool::Json;
using orca::tool::runTool;
using orca::tool::Session;

// Result of one in-process run: the exit status and everything written to each stream.
struct ToolRun {
  int status;
  std::string out;
  std::string err;

  // One JSON document per line of the output; a line that is no JSON fails the test.
  std::vector<Json> documents() const {
    std::vector<Json> list;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      // Parsing with exceptions off yields a discarded value instead of throwing, so a bad line
      // fails the check with the line shown and the loop continues.
      Json document = Json::parse(line, nullptr, false);
      EXPECT_FALSE(document.is_discarded()) << "not JSON: " << line;
      list.push_back(document);
    }
    return list;
  }
};

// Puts the program name first, as main would receive it, and runs with string streams in place of
// the console so the output can be inspected.
ToolRun tool(std::initializer_list<const char*> arguments) {
  std::vector<const char*> argv{"orcatool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::ostringstream out, err;
  int status = runTool(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

// The schema tests compare against key orders that are not alphabetical, so they rely on Json
// keeping keys in insertion order.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> names;
  for (const auto& item : object.items()) names.push_back(item.key());
  return names;
}

using Keys = std::vector<std::string>;

// Both help forms must list each built-in command and each session command's usage at the start of
// an indented line followed by a space. The search string is a newline, two spaces, the name and a
// space.
TEST(OrcatoolHelp, ListsEveryCommandOnALineOfItsOwn) {
  for (const char* form : {"--help", "help"}) {
    ToolRun r = tool({form});
    EXPECT_EQ(r.status, 0) << form;
    for (const char* command : {"demo", "info", "open", "doc", "help"})
      EXPECT_NE(r.out.find("\n  " + std::string(command) + " "), std::string::npos) << form << ": " << command;
    for (const Session::Command& c : Session::commands())
      EXPECT_NE(r.out.find("\n  " + std::string(c.usage) + " "), std::string::npos) << form << ": " << c.usage;
  }
}

TEST(OrcatoolHelp, ExplainsOneCommand) {
  ToolRun open = tool({"help", "open"});
  EXPECT_EQ(open.status, 0);
  EXPECT_NE(open.out.find("--script"), std::string::npos);
  ToolRun get = tool({"help", "get"});
  EXPECT_EQ(get.status, 0);
  // rfind from position 0 succeeds only when the output begins with the usage line.
  EXPECT_EQ(get.out.rfind("get P [port]\n", 0), 0u) << get.out;
  // An unknown help topic counts as a usage error.
  EXPECT_EQ(tool({"help", "nonsense"}).status, 2);
}

// Status 2 marks mistakes in the command line itself, while status 1 marks commands that ran and
// failed.
TEST(OrcatoolUsage, MistakesInTheCommandLineExitWithTwo) {
  struct Case {
    std::vector<const char*> arguments;
  };
  const Case cases[] = {
      {{}},                                           // no command: the help, as a usage error
      {{"open"}},                                     // no applet
      {{"frobnicate"}},                               // no such command
      {{"open", "Twinport", "--env", "NOEQUALS"}},    // NAME=VALUE expected
      {{"open", "Twinport", "--flags", "many"}},      // not a number
      {{"--json", "demo"}},                           // demo has no JSON form
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"orcatool"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::ostringstream out, err;
    EXPECT_EQ(runTool(static_cast<int>(argv.size()), argv.data(), out, err), 2)
        << (c.arguments.empty() ? "(none)" : c.arguments.front()) << " " << err.str();
  }
}

TEST(OrcatoolFailures, ASetOutOfRangeExitsNonZeroWithTheCodeAndItsMeaning) {
  // The out-of-range width must give status 1, a line with the command, its code and the code's
  // meaning, and a summary naming the failed command.
  ToolRun r = tool({"open", "Twinport", "set FG_WIDTH 7"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("orcatool: set FG_WIDTH 7: error -6000 (value out of range)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 of 1 commands failed: \"set FG_WIDTH 7\""), std::string::npos) << r.err;
}

TEST(OrcatoolFailures, EveryFailingCommandIsReportedAndTheOthersStillRun) {
  struct Case {
    const char* command;
    const char* report;  // what the failure line says after the command
  };
  const Case cases[] = {
      {"get FG_NO_SUCH_PARAMETER", "error -2070 ("},
      {"get FG_WIDTH 7", "error -2070 ("},
      {"set FG_PIXELDEPTH 8", "error -12 ("},
      {"set FG_AREATRIGGERMODE ATM_NONSENSE", "ATM_NONSENSE is neither a number nor a constant"},
      {"set FG_TRIGGER_FRAMESPERSECOND fast", "fast is not a number"},
      {"load no-such-file.mcf", "error -2076 ("},
      {"save wrong-extension.txt", "error -5001 ("},
      {"tree 3", "no parameter information for port 3"},
      {"frobnicate", "unknown command frobnicate"},
      {"set FG_WIDTH", "usage: set P VALUE [port]"},
  };
  for (const Case& c : cases) {
    // Each failing command is followed by get FG_WIDTH in the same line, and that get's output
    // shows the failure did not stop the run.
    std::string line = std::string(c.command) + "; get FG_WIDTH";
    ToolRun r = tool({"open", "Twinport", line.c_str()});
    EXPECT_EQ(r.status, 1) << c.command;
    EXPECT_NE(r.err.find(std::string("orcatool: ") + c.command + ": " + c.report), std::string::npos)
        << c.command << ": " << r.err;
    // The test expects 1024 as FG_WIDTH on port 0 of a freshly opened Twinport.
    EXPECT_NE(r.out.find("FG_WIDTH[0] = 1024"), std::string::npos) << c.command << ": the next command ran";

    // In JSON mode the same line must give exactly two documents: the failure with an error
    // message, then the successful get.
    ToolRun json = tool({"open", "Twinport", "--json", line.c_str()});
    std::vector<Json> documents = json.documents();
    ASSERT_EQ(documents.size(), 2u) << c.command;
    EXPECT_FALSE(documents[0]["ok"].get<bool>()) << c.command;
    EXPECT_TRUE(documents[0]["error"].contains("message")) << c.command;
    EXPECT_TRUE(documents[1]["ok"].get<bool>()) << c.command;
  }
}

TEST(OrcatoolFailures, AnAppletThatDoesNotLoadOrStartFails) {
  // A library that cannot be found and a start the applet rejects both fail during open. In JSON
  // mode that leaves a single open document carrying the code.
  ToolRun missing = tool({"open", "Nowhere", "list"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("orcatool: open Nowhere: cannot load"), std::string::npos) << missing.err;
  // Widelane rejects start-up flag bit 0.
  ToolRun rejected = tool({"open", "Widelane", "--flags", "1", "list"});
  EXPECT_EQ(rejected.status, 1);
  EXPECT_NE(rejected.err.find("orcatool: open Widelane: error -2070 ("), std::string::npos) << rejected.err;
  ToolRun json = tool({"open", "Widelane", "--json", "--flags", "1", "list"});
  std::vector<Json> documents = json.documents();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0]["command"], "open");
  EXPECT_EQ(documents[0]["error"]["code"], -2070);
}

TEST(OrcatoolFailures, AScriptLineThatFailsFailsTheRun) {
  const char* file = "commands.txt";
  // The comment line, the trailing comment and the blank line are skipped, leaving three commands.
  // set FG_HEIGHT 0 fails, yet the get after it still shows the 512 set before it.
  std::ofstream(file) << "# a comment\nset FG_WIDTH 512   # trailing comment\n\nset FG_HEIGHT 0\nget FG_WIDTH\n";
  ToolRun r = tool({"open", "Twinport", "--script", file});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("FG_WIDTH[0] = 512"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("1 of 3 commands failed: \"set FG_HEIGHT 0\""), std::string::npos) << r.err;
  // A script that cannot be read fails the run with status 1, unlike a missing inspect file, which
  // gives 2.
  EXPECT_EQ(tool({"open", "Twinport", "--script", "missing.txt"}).status, 1);
}

// The documented schema: every document starts with "command" and "ok", then the
// command's own keys in this order.
TEST(OrcatoolJson, EachCommandWritesOneDocumentOfItsSchema) {
  struct Case {
    const char* command;
    Keys keys;
  };
  const Case cases[] = {
      {"list", {"command", "ok", "count", "parameters"}},
      {"get FG_WIDTH", {"command", "ok", "parameter", "id", "port", "form", "value"}},
      {"get FG_AREATRIGGERMODE 1", {"command", "ok", "parameter", "id", "port", "form", "value", "symbol"}},
      {"set FG_WIDTH 512", {"command", "ok", "parameter", "id", "port", "value"}},
      {"describe FG_WIDTH", {"command", "ok", "parameter", "port", "description"}},
      {"tree 1", {"command", "ok", "port", "categories"}},
      {"events", {"command", "ok", "count", "events"}},
      {"xml 0", {"command", "ok", "port", "size", "text"}},
      {"defaults 1", {"command", "ok", "port", "values"}},
      {"echo hello there", {"command", "ok", "text"}},
  };
  for (const Case& c : cases) {
    ToolRun r = tool({"open", "Twinport", "--json", c.command});
    EXPECT_EQ(r.status, 0) << c.command << ": " << r.err;
    std::vector<Json> documents = r.documents();
    ASSERT_EQ(documents.size(), 1u) << c.command;
    EXPECT_EQ(keys(documents[0]), c.keys) << c.command;
    // The command key holds only the first word of the command line; "get FG_WIDTH" gives "get".
    EXPECT_EQ(documents[0]["command"], std::string(c.command).substr(0, std::string(c.command).find(' ')));
  }
}

TEST(OrcatoolJson, ValuesComeInTheirOwnForm) {
  // Six gets cover each value form. The last one names a parameter by number and port, so
  // identifier 100 must resolve to FG_WIDTH on port 1.
  ToolRun r = tool({"open", "Twinport", "--json",
                "get FG_WIDTH; get FG_AREATRIGGERMODE 1; get FG_TRIGGERIN_DEBOUNCE; get FG_HAP_FILE; "
                "get FG_SYSTEMMONITOR_FPGA_DNA; get 100 1"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Json> d = r.documents();
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(d[0]["form"], "int32");
  EXPECT_EQ(d[0]["value"], 1024);
  EXPECT_EQ(d[1]["form"], "enumeration");
  EXPECT_EQ(d[1]["symbol"], "ATM_GENERATOR");
  EXPECT_EQ(d[2]["form"], "double");
  EXPECT_TRUE(d[2]["value"].is_number_float());
  EXPECT_EQ(d[3]["form"], "string");
  EXPECT_EQ(d[3]["value"], "Twinport.hap");
  EXPECT_EQ(d[4]["form"], "uint64");
  EXPECT_TRUE(d[4]["value"].is_number_unsigned());
  EXPECT_EQ(d[5]["parameter"], "FG_WIDTH");  // an identifier is named in the result
  EXPECT_EQ(d[5]["port"], 1);
}

TEST(OrcatoolJson, ListTreeAndEventsDescribeTheApplet) {
  // Four commands in one line give four documents in order, indexed through d.
  ToolRun r = tool({"open", "Twinport", "--json", "list; tree 0; tree 1; events"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Json> d = r.documents();
  ASSERT_EQ(d.size(), 4u);

  const Json& list = d[0];
  // Without any direct-access switch, Twinport lists 116 parameters; later tests count added
  // entries from this base.
  EXPECT_EQ(list["count"], 116);
  ASSERT_EQ(list["parameters"].size(), 116u);
  EXPECT_EQ(list["parameters"][0],
            Json::parse(R"({"index":0,"name":"FG_TIMEOUT","id":600,"form":"int32","access":"read/write","ports":[0,1]})"));
  EXPECT_EQ(list["parameters"][115]["name"], "FG_TRIGGEROUT_SELECT_FRONT_GPO_1");
  EXPECT_EQ(list["parameters"][115]["ports"], Json::parse("[1]"));
  EXPECT_EQ(list["parameters"][21]["access"], "read-only");  // FG_TRANSFER_LEN, answered by the host

  // Top-level categories in the order they were built.
  std::vector<std::string> categories;
  for (const Json& c : d[1]["categories"]) categories.push_back(c["category"]);
  EXPECT_EQ(categories, (std::vector<std::string>{"ROI", "Trigger", "Overflow", "Image Selector", "Output Format",
                                                  "Camera Simulator", "Miscellaneous"}));
  // The first child of the first category, ROI, is FG_WIDTH, with its keys in a fixed order.
  const Json& width = d[1]["categories"][0]["children"][0];
  EXPECT_EQ(width["name"], "FG_WIDTH");
  EXPECT_EQ(keys(width), (Keys{"name", "display", "id", "type", "access", "hostAttribute", "xml", "unit", "min",
                               "max", "inc"}));
  EXPECT_EQ(width["min"], 8);
  EXPECT_EQ(width["unit"], "pixel");
  // Port 1's trigger mode has the synchronised mode as a fourth entry.
  auto modeEntries = [](const Json& tree) {
    for (const Json& child : tree["categories"][1]["children"])
      if (child.value("name", "") == "FG_AREATRIGGERMODE") return child["entries"].size();
    return std::size_t{0};
  };
  EXPECT_EQ(modeEntries(d[1]), 3u);
  EXPECT_EQ(modeEntries(d[2]), 4u);
  // The microseconds unit arrives as UTF-8.
  const Json& debounce = d[1]["categories"][1]["children"][0]["children"][0]["children"][0];
  EXPECT_EQ(debounce["name"], "FG_TRIGGERIN_DEBOUNCE");
  EXPECT_EQ(debounce["unit"], "\xC2\xB5s");

  // Events are listed by bit. The first has bit 3, and its mask is shown as 16 hex digits with
  // only that bit set.
  EXPECT_EQ(d[3]["count"], 40);
  EXPECT_EQ(d[3]["events"][0], Json::parse(R"({"bit":3,"mask":"0x0000000000000008","name":"FG_OVERFLOW_CAM0",
                                               "design":"Device1_Process0_Overflow_Overflow"})"));
}

TEST(OrcatoolJson, InfoAnswersWithoutAnInstance) {
  // info reads the applet's information without creating an instance, so it needs no open.
  ToolRun r = tool({"info", "Widelane", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Json> d = r.documents();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(keys(d[0]), (Keys{"command", "ok", "applet", "name", "version", "buildVersion", "description",
                              "category", "tags", "identifiers", "iconSize", "imageSize", "items"}));
  EXPECT_EQ(d[0]["name"], "Widelane");
  EXPECT_EQ(d[0]["iconSize"], 3140);
  std::set<std::string> items;
  // Only item 0x1260 has its result checked: index 0 answers 2 and the other indexes answer -2070.
  // The set counts distinct item names, which must be 34.
  for (const Json& item : d[0]["items"]) {
    items.insert(item["item"]);
    if (item["item"] == "0x1260") {
      EXPECT_EQ(item["result"], item["index"] == 0 ? 2 : -2070);
    }
  }
  EXPECT_EQ(items.size(), 34u);
}

// The tool sets --env switches in its own process; each test restores them.
struct DirectAccessSwitches {
  orca::test::ScopedEnvironment registers{"ORCA_ENABLE_DRA", nullptr};
  orca::test::ScopedEnvironment design{"ORCA_ENABLE_DDSA", nullptr};
};

TEST(OrcatoolDirectAccess, ListShowsTheRegisterEntriesAndGetReadsThem) {
  // Created before any run, so the variables that --env sets in this process are restored when the
  // test ends.
  DirectAccessSwitches switches;
  ToolRun text = tool({"open", "Twinport", "--env", "ORCA_ENABLE_DRA=1", "list"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find(" DRA_Device1_Process0_Buffer_0_XROI_ROIRange_to "), std::string::npos) << text.out;

  ToolRun r = tool({"open", "Twinport", "--json", "--env", "ORCA_ENABLE_DRA=1",
                    "list; get DRA_Device1_Process0_Buffer_0_XROI_ROIRange_to; tree 0"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Json> d = r.documents();
  ASSERT_EQ(d.size(), 3u);
  const Json& parameters = d[0]["parameters"];
  // ORCA_ENABLE_DRA adds entries beyond the ordinary 116, and the listed count must match the
  // array length.
  ASSERT_GT(d[0]["count"].get<int>(), 116);
  EXPECT_EQ(parameters.size(), d[0]["count"].get<std::size_t>());
  // Ordinary entries first, then one "DRA_" entry per register, each with its record.
  EXPECT_EQ(parameters[115]["name"], "FG_TRIGGEROUT_SELECT_FRONT_GPO_1");
  for (std::size_t i = 116; i < parameters.size(); ++i) {
    const Json& p = parameters[i];
    EXPECT_EQ(keys(p), (Keys{"index", "name", "id", "form", "access", "ports"}));
    EXPECT_EQ(p["name"].get<std::string>().rfind("DRA_", 0), 0u) << p;
    // Register identifiers are at least 1000000. d[1] checks the same range by dividing by
    // 1000000.
    EXPECT_GE(p["id"].get<int>(), 1000000) << p;
    EXPECT_FALSE(p["access"].is_null()) << p;
  }
  EXPECT_EQ(d[1]["id"].get<int>() / 1000000, 1);
  EXPECT_EQ(d[1]["form"], "int32");
  bool registerCategory = false;
  for (const Json& c : d[2]["categories"]) registerCategory |= c["category"] == "Direct Register Access";
  EXPECT_TRUE(registerCategory);
}

// A design parameter switched on by name in the inspect.conf beside a copy of the
// applet: its identifier comes from the parameter information, and only the applet's
// own section counts.
TEST(OrcatoolDirectAccess, InspectFileSwitchesOnDesignParametersByName) {
  DirectAccessSwitches switches;
  orca::test::ScratchDirectory scratch("orcatool_inspect");
  // Three names under [Twinport], with the values yes, on and 1, each switch one design parameter
  // on. The file's comment line and the inline comment are ignored.
  orca::test::writeFile("inspect.conf",
                        "# design access for the tool\n"
                        "[Twinport]\n"
                        "Device1_Process0_Statistics_FrameCount = yes # a comment\n"
                        "Device1_Process0_Statistics_ByteCount = on\n"
                        "Device1_Process0_Statistics_Mode = 1\n");
  ToolRun r = tool({"open", "Twinport", "--json", "--inspect", "inspect.conf",
                    "list; get DDSA_Device1_Process0_Statistics_FrameCount; "
                    "get DDSA_Device1_Process0_Statistics_ByteCount; set DDSA_Device1_Process0_Statistics_Mode 1; "
                    "get DDSA_Device1_Process0_Statistics_Mode"});
  ASSERT_EQ(r.status, 0) << r.err;
  // After the run, inspect.conf must exist under orcatool-inspect in the scratch directory.
  EXPECT_TRUE(orca::test::fileExists(scratch.file("orcatool-inspect/inspect.conf")));
  std::vector<Json> d = r.documents();
  ASSERT_EQ(d.size(), 5u);
  // 116 ordinary entries plus the three switched on.
  ASSERT_EQ(d[0]["count"], 119);
  std::map<std::string, Json> listed;
  // Indexes 116 to 118 hold the added entries. Keying them by name keeps the checks independent of
  // their order.
  for (int i = 116; i < 119; ++i) listed[d[0]["parameters"][i]["name"]] = d[0]["parameters"][i];
  const Json& frameCount = listed["DDSA_Device1_Process0_Statistics_FrameCount"];
  // Design identifiers lie above 2000000, apart from register identifiers.
  EXPECT_GT(frameCount["id"].get<int>(), 2000000) << frameCount;
  EXPECT_EQ(frameCount["form"], "int32");
  EXPECT_EQ(frameCount["access"], "read-only");
  EXPECT_EQ(listed["DDSA_Device1_Process0_Statistics_ByteCount"]["form"], "uint64");

  EXPECT_EQ(d[1]["id"], frameCount["id"]);
  EXPECT_EQ(d[1]["value"], 0);
  EXPECT_EQ(d[2]["form"], "uint64");
  EXPECT_EQ(d[3]["id"], listed["DDSA_Device1_Process0_Statistics_Mode"]["id"]);
  EXPECT_EQ(d[4]["value"], 1);
  // Reading the mode back after setting 1 must give the symbol STATISTICS_ON.
  EXPECT_EQ(d[4]["symbol"], "STATISTICS_ON");

  // The same line in another applet's section switches nothing on.
  orca::test::writeFile("inspect.conf", "[Widelane]\nDevice1_Process0_Statistics_FrameCount = yes\n");
  ToolRun other = tool({"open", "Twinport", "--json", "--inspect", "inspect.conf",
                        "list; get DDSA_Device1_Process0_Statistics_FrameCount"});
  // Nothing is switched on for Twinport, so the list returns 116 and the get fails with -2070,
  // failing the run.
  EXPECT_EQ(other.status, 1);
  d = other.documents();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0]["count"], 116);
  EXPECT_EQ(d[1]["error"]["code"], -2070);

  // A missing inspect file is a usage error, status 2.
  EXPECT_EQ(tool({"open", "Twinport", "--inspect", "no-such.conf", "list"}).status, 2);
}

// The committed references are what the tool writes now: a changed declaration, such
// as a description text, fails here until the references are written again.
TEST(OrcatoolReference, CommittedFilesAreCurrent) {
  for (const char* applet : {"Twinport", "Widelane", "Selfcheck"}) {
    ToolRun r = tool({"doc", applet});
    ASSERT_EQ(r.status, 0) << applet << ": " << r.err;
    // ORCA_PARAMETER_DOCS is supplied by the build. The file is read in binary and compared byte
    // for byte, so line endings count too.
    std::ifstream file(std::string(ORCA_PARAMETER_DOCS) + "/" + applet + ".md", std::ios::binary);
    std::stringstream committed;
    committed << file.rdbuf();
    EXPECT_TRUE(r.out == committed.str())
        << "docs/parameters/" << applet << ".md differs from what `orcatool doc " << applet
        << "` writes; run scripts/update-docs.sh and commit the result";
  }
}

TEST(OrcatoolReference, EveryParameterHasOneEntry) {
  for (const char* applet : {"Twinport", "Widelane", "Selfcheck"}) {
    ToolRun list = tool({"open", applet, "--json", "list"});
    ASSERT_EQ(list.status, 0) << applet;
    ToolRun doc = tool({"doc", applet});
    ASSERT_EQ(doc.status, 0) << applet;
    const std::vector<Json> documents = list.documents();
    for (const Json& p : documents[0]["parameters"]) {
      // Each listed name must appear exactly once as a level-three heading; searching again from
      // first + 1 finds any second copy.
      const std::string heading = "\n### " + p["name"].get<std::string>() + "\n";
      std::size_t first = doc.out.find(heading);
      EXPECT_NE(first, std::string::npos) << applet << ": " << p["name"];
      EXPECT_EQ(doc.out.find(heading, first + 1), std::string::npos) << applet << ": " << p["name"] << " twice";
    }
  }
}

TEST(OrcatoolText, DoublesReadBackAndKeepWholeNumbers) {
  struct Case {
    double value;
    const char* text;
  };
  // formatDouble must give exactly these texts. Whole values have no fraction or exponent, and
  // there are enough digits that 3999.9999999999995 does not become 4000.
  const Case cases[] = {{0.048, "0.048"},
                        {2000.0, "2000"},
                        {34000000.0, "34000000"},
                        {2.220446049250313e-16, "2.220446049250313e-16"},
                        {0.0291038304567337, "0.0291038304567337"},
                        {3999.9999999999995, "3999.9999999999995"},
                        {-1000.0, "-1000"},
                        {0.0, "0"},
                        {1e-20, "1e-20"}};
  for (const Case& c : cases) EXPECT_EQ(orca::tool::formatDouble(c.value), c.text);
}

TEST(OrcatoolText, WindowsTextsBecomeUtf8) {
  // Single-byte code page input: 0xB5 becomes two UTF-8 bytes, and a null pointer gives an empty
  // string.
  EXPECT_EQ(orca::tool::toUtf8("\xB5s"), "\xC2\xB5s");
  EXPECT_EQ(orca::tool::toUtf8("\x80"), "\xE2\x82\xAC");    // the euro sign
  EXPECT_EQ(orca::tool::toUtf8("\x81"), "\xEF\xBF\xBD");    // no character in the code page
  EXPECT_EQ(orca::tool::toUtf8("plain"), "plain");
  EXPECT_EQ(orca::tool::toUtf8(nullptr), "");
}

TEST(OrcatoolText, NumbersAreReadWhole) {
  long long n = 0;
  // Parsing takes the whole string: a hex prefix and a sign are accepted, while trailing
  // characters or an empty string are rejected.
  EXPECT_TRUE(orca::tool::parseInteger("0x10", &n));
  EXPECT_EQ(n, 16);
  EXPECT_TRUE(orca::tool::parseInteger("-5", &n));
  EXPECT_FALSE(orca::tool::parseInteger("5x", &n));
  EXPECT_FALSE(orca::tool::parseInteger("", &n));
  double d = 0;
  EXPECT_TRUE(orca::tool::parseDouble("2.5e3", &d));
  EXPECT_EQ(d, 2500.0);
  // A unit after the number makes the whole text fail, even though its start reads as a number.
  EXPECT_FALSE(orca::tool::parseDouble("2.5 Hz", &d));
}

}  // namespace
