/*
 * Parses orcatool's command line with CLI11 and runs one of its commands: demo, info, open, doc,
 * acquire, selftest or help. runTool fills an Options record plus the acquire and selftest option
 * records, parses, refuses --json for the commands that do not support it, answers help, and only
 * then loads the simulated board's host library and dispatches. Each command builds a Session on
 * the applet library that appletDirectory finds and turns a thrown Failure into a report and exit
 * status 1. open can run on copies made by inspectFolder and takes commands from the command line,
 * split at ';', and then from a script.
 */
#include "cli.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "os.h"
#include "device.h"
#include "reference.h"
#include "session.h"

namespace orca::tool {

namespace os = orca::templates::platform::os;

namespace {

// The applets that demo walks through, in this order.
const char* const kApplets[] = {"Twinport", "Widelane", "Selfcheck"};

// Where an installed tool finds the applets and the simulated board, relative to its
// own folder (set by the build from the install layout).
#ifndef ORCA_TOOL_APPLET_DIR
#define ORCA_TOOL_APPLET_DIR "."
#endif
#ifndef ORCA_TOOL_SIMBOARD_DIR
#define ORCA_TOOL_SIMBOARD_DIR "."
#endif

// Existence is tested by opening the file for reading, so a file that cannot be opened counts as
// missing.
bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

// The folder of an applet library: the --applet-dir folder, else the tool's own folder
// when it holds the library (a build tree), else the installed applet folder.
std::string appletDirectory(const std::string& option, const std::string& applet) {
  // A given --applet-dir is used as it is, with no check that the library is there.
  if (!option.empty()) return option;
  const std::string own = loader::binaryDirectory();
  const std::string file = os::pluginFileName(applet.c_str());
  const std::string installed = loader::joinPath(own, ORCA_TOOL_APPLET_DIR);
  // The installed folder wins only when the library is absent beside the tool and present there;
  // when it is in neither place, the tool's own folder is returned.
  if (!fileExists(loader::joinPath(own, file)) && fileExists(loader::joinPath(installed, file))) return installed;
  return own;
}

// The simulated board's host library, beside the tool or where it is installed; empty
// when there is none.
std::string hostLibraryPath() {
  const std::string own = loader::binaryDirectory();
  // The tool's own folder is tried first; with the default "." both entries name the same folder.
  for (const std::string& folder : {own, loader::joinPath(own, ORCA_TOOL_SIMBOARD_DIR)}) {
    std::string path = loader::joinPath(folder, os::hostLibraryName());
    if (fileExists(path)) return path;
  }
  return "";
}

// A host process has its host library loaded before it opens an applet; the tool does
// the same with the simulated board's host library.
void* loadHost() {
  // A static local: the search and load run on the first call only, and every later call returns
  // the same handle, or null when no host library was found.
  static void* const host = [] {
    const std::string path = hostLibraryPath();
    return path.empty() ? static_cast<void*>(nullptr) : os::loadLibraryGlobally(path.c_str());
  }();
  return host;
}

std::string fileContents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Read in binary mode, so the comparison sees the exact bytes on every platform.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies `from` to `to` unless `to` already holds the same bytes: a library the process
// still has loaded is left alone, and a changed one is replaced by renaming a new copy
// over it, never rewritten in place.
void copyIfDifferent(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Only a regular file can be copied; a missing source or a folder is reported here before
  // anything is written.
  if (!fs::is_regular_file(from, error)) throw Failure{0, "cannot copy " + from.string() + ": no such file"};
  // Sizes are compared first, so two files of different size are never read in full; equal sizes
  // still need the byte comparison.
  if (fs::exists(to, error) && fs::file_size(to, error) == fs::file_size(from, error) &&
      fileContents(to) == fileContents(from))
    return;
  // The copy goes to a ".new" file beside the target, and the rename is tried only when that copy
  // succeeded; an error from either step throws.
  fs::path fresh = to;
  fresh += ".new";
  fs::copy_file(from, fresh, fs::copy_options::overwrite_existing, error);
  if (!error) fs::rename(fresh, to, error);
  if (error) throw Failure{0, "cannot copy " + from.string() + " to " + to.string() + ": " + error.message()};
}

// ./orcatool-inspect with copies of the applet library from `directory` and of the host
// library, and `settings` as the "inspect.conf" beside them: the applet reads the file
// beside its own library. Returns the folder; throws Failure when a copy fails.
std::string inspectFolder(const std::string& applet, const std::string& directory, const std::string& settings) {
  namespace fs = std::filesystem;
  // Made in the current working directory, not beside the tool, so each working directory gets its
  // own copy.
  const fs::path folder = fs::current_path() / "orcatool-inspect";
  const std::string library = os::pluginFileName(applet.c_str());
  // The settings file is always copied under the name "inspect.conf", whatever its own name is.
  std::vector<std::pair<fs::path, fs::path>> copies = {{fs::path(directory) / library, folder / library},
                                                       {settings, folder / "inspect.conf"}};
  const std::string host = hostLibraryPath();
  // Without a host library beside the tool, only the applet and the settings file are copied.
  if (!host.empty()) copies.emplace_back(host, folder / os::hostLibraryName());
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw Failure{0, "cannot create " + folder.string() + ": " + error.message()};
  // Files already identical are skipped, so repeated runs leave a loaded library untouched.
  for (const auto& [from, to] : copies) copyIfDifferent(from, to);
  return folder.string();
}

// Command-line words joined with blanks, split into commands at ';'.
std::vector<std::string> splitCommands(const std::vector<std::string>& words) {
  // Every word gets a trailing blank: the words {"get", "X;", "set", "Y", "1"} become "get X; set
  // Y 1 ", which splits into "get X" and "set Y 1".
  std::string all;
  for (const std::string& w : words) all += w + " ";
  std::vector<std::string> commands;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    std::string command = all.substr(start, end - start);
    std::size_t first = command.find_first_not_of(' ');
    // Only leading and trailing blanks are trimmed; a piece of blanks alone, as between ";;",
    // yields no command.
    if (first != std::string::npos) commands.push_back(command.substr(first, command.find_last_not_of(' ') - first + 1));
    // At the last piece `end` equals the size, so `start` passes it and the loop stops.
    start = end + 1;
  }
  return commands;
}

std::string sessionCommandHelp() {
  std::ostringstream text;
  text << "Commands of open (';' separates several; with --script one per line, '#' starts a comment):\n";
  for (const Session::Command& c : Session::commands()) {
    std::string usage = c.usage;
    // Usage is padded to at least 24 columns and always gets at least one blank: a 10-character
    // usage becomes 24, a 30-character one 31.
    usage.resize(std::max<std::size_t>(usage.size() + 1, 24), ' ');
    text << "  " << usage << c.summary << "\n";
  }
  text << "P is a parameter name or identifier; port defaults to 0.\n"
          "Exit status: 0 when every command succeeded, 1 when one failed, 2 for a usage error.";
  return text.str();
}

void printInfoText(std::ostream& out, const Json& info, bool brief) {
  out << "  applet " << info["name"].get<std::string>() << ", version " << info["version"].get<std::string>()
      << ", build " << info["buildVersion"].get<std::string>() << "\n";
  out << "  embedded image: " << info["imageSize"] << " bytes, icon: " << info["iconSize"] << " bytes\n";
  // The brief form, used by demo, stops after the name, versions and sizes.
  if (brief) return;
  out << "  description: " << info["description"].get<std::string>() << "\n  category: "
      << info["category"].get<std::string>() << "\n  tags: " << info["tags"].get<std::string>() << "\n";
  for (const Json& item : info["items"]) {
    out << "  item " << item["item"].get<std::string>();
    // The index is shown only when it is not 0.
    if (item["index"] != 0) out << " index " << item["index"];
    out << ": " << item["result"];
    if (item.contains("text")) out << " '" << item["text"].get<std::string>() << "'";
    if (item.contains("length")) out << ", " << item["length"] << " bytes";
    if (item.contains("data")) out << ", data " << item["data"];
    // A null pointer entry prints as the word "null"; otherwise the entry's string is printed as
    // it is.
    if (item.contains("pointer")) out << ", " << (item["pointer"].is_null() ? "null" : item["pointer"].get<std::string>());
    out << "\n";
  }
}

// One record shared by every subcommand; each command reads only the fields its own options fill.
struct Options {
  bool json = false;
  std::string appletDir;
  std::string applet;
  // Passed unchanged to the session's open as the start-up flags.
  int flags = 0;
  bool trace = false;
  std::string script;
  // Path of the settings file for --inspect; empty means the applet runs from its own folder.
  std::string inspect;
  // NAME=VALUE pairs that open puts into the environment before the applet starts.
  std::vector<std::string> environment;
  // The raw command words after the applet name, joined and split at ';' by splitCommands.
  std::vector<std::string> words;
  std::string outputFile;
  std::string topic;
};

// Tries every applet in kApplets and carries on after a failure; the status is 1 when any applet
// failed or lacked exports.
int demo(const Options& o, const Output& output) {
  int failures = 0;
  for (const char* applet : kApplets) {
    try {
      Session session(applet, appletDirectory(o.appletDir, applet), output);
      std::string missing;
      int found = session.exportCount(&missing);
      *output.out << "  exports: " << found << " of 31" << (missing.empty() ? "" : ", missing:") << missing << "\n";
      // An applet with fewer than 31 exports counts as a failure, yet is still described and
      // opened.
      if (found != 31) ++failures;
      printInfoText(*output.out, session.info(), true);
      // Opened with start-up flags 0, then asked for its parameter and event counts.
      session.open(0);
      *output.out << "  " << session.list()["count"] << " parameters, " << session.events()["count"] << " events\n";
    } catch (const Failure& failure) {
      reportFailure(output, std::string("demo ") + applet, failure);
      ++failures;
    }
    *output.out << "\n";
  }
  return failures == 0 ? 0 : 1;
}

int info(const Options& o, const Output& output) {
  try {
    Session session(o.applet, appletDirectory(o.appletDir, o.applet), output);
    Json result = session.info();
    if (output.json) {
      Json document = {{"command", "info"}, {"ok", true}};
      // The document starts with command and ok, then gains every field of the applet's info.
      document.update(result);
      *output.out << serialise(document) << "\n";
    } else {
      printInfoText(*output.out, result, false);
    }
    return 0;
  } catch (const Failure& failure) {
    reportFailure(output, "info " + o.applet, failure);
    return 1;
  }
}

int open(const Options& o, const Output& output) {
  std::vector<std::string> failed;
  std::size_t run = 0;
  try {
    // Set before the Session exists, so the applet sees these switches during its start-up.
    for (const std::string& pair : o.environment) {
      std::size_t eq = pair.find('=');
      // Each pair holds '=', because the nameValue check on --env refuses any that does not.
      os::setEnvironment(pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str());
    }
    std::string directory = appletDirectory(o.appletDir, o.applet);
    // With --inspect the applet is loaded from the copy folder instead of its own.
    if (!o.inspect.empty()) directory = inspectFolder(o.applet, directory, o.inspect);
    Session session(o.applet, directory, output);
    session.setTrace(o.trace);
    session.open(o.flags);
    // Command-line commands run first, then the script; a failing command is noted and the rest
    // still run.
    for (const std::string& command : splitCommands(o.words)) {
      ++run;
      if (!session.run(command)) failed.push_back(command);
    }
    if (!o.script.empty()) {
      std::ifstream file;
      // A script of "-" reads standard input.
      std::istream* in = &std::cin;
      if (o.script != "-") {
        file.open(o.script);
        if (!file) throw Failure{0, "cannot read " + o.script};
        in = &file;
      }
      std::string line;
      while (std::getline(*in, line)) {
        // A '#' anywhere cuts off the rest of the line, even inside a value.
        std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        // Lines of only blanks, tabs or carriage returns are skipped and not counted in `run`.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        ++run;
        if (!session.run(line)) failed.push_back(line);
      }
    }
  } catch (const Failure& failure) {
    reportFailure(output, "open " + o.applet, failure);
    return 1;
  }
  if (failed.empty()) return 0;
  *output.err << "orcatool: " << failed.size() << " of " << run << " commands failed:";
  for (const std::string& command : failed) *output.err << " \"" << command << "\"";
  *output.err << "\n";
  return 1;
}

int doc(const Options& o, const Output& output) {
  // Only the reference goes to the output; the session's own narrative is dropped.
  std::ostream discard(nullptr);
  Output quiet{&discard, output.err, false};
  try {
    Session session(o.applet, appletDirectory(o.appletDir, o.applet), quiet);
    std::string text = writeReference(session);
    // An empty --output or "-" writes the reference to standard output.
    if (o.outputFile.empty() || o.outputFile == "-") {
      *output.out << text;
    } else {
      // Binary mode writes the text byte for byte, with no line-ending translation.
      std::ofstream file(o.outputFile, std::ios::binary);
      file << text;
      // Checked after writing, so a file that could not be opened and a write that failed both
      // throw.
      if (!file) throw Failure{0, "cannot write " + o.outputFile};
    }
    return 0;
  } catch (const Failure& failure) {
    reportFailure(output, "doc " + o.applet, failure);
    return 1;
  }
}

}  // namespace

int runTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options o;
  CLI::App app{"Opens the applets the way the host does, on the simulated board, and drives them through their "
               "exports.",
               "orcatool"};
  // Options of the main app, such as --json, are also accepted after the subcommand's name.
  app.fallthrough();
  // At most one subcommand; none at all is allowed here and answered with help further down.
  app.require_subcommand(0, 1);
  app.add_flag("--json", o.json, "results as JSON instead of text: one document per command and line "
                                 "(schema in README.md)");
  app.add_option("--applet-dir", o.appletDir, "folder of the applet libraries (default: beside the tool, or the "
                                              "installed applet folder)");

  // The validator returns an empty string when the value holds '=', and the message otherwise.
  const auto nameValue = [](const std::string& pair) {
    return pair.find('=') == std::string::npos ? "NAME=VALUE expected" : "";
  };
  CLI::App* demoCommand = app.add_subcommand("demo", "every applet: loads it, counts its exports, starts it");
  CLI::App* infoCommand = app.add_subcommand("info", "every Info item of an applet, without an instance");
  infoCommand->add_option("applet", o.applet, "Twinport, Widelane or Selfcheck")->required();
  CLI::App* openCommand = app.add_subcommand("open", "starts an applet on the simulated board and runs commands");
  openCommand->add_option("applet", o.applet, "Twinport, Widelane or Selfcheck")->required();
  openCommand->add_option("--flags", o.flags, "start-up flags of Std_entry");
  openCommand->add_option("--env", o.environment, "environment switch NAME=VALUE, set before start-up")
      ->allow_extra_args(false)
      ->check(nameValue);
  openCommand->add_flag("--trace", o.trace, "prints the register and host accesses of every command");
  openCommand->add_option("--script", o.script, "reads commands from FILE, one per line ('-': standard input)");
  openCommand->add_option("--inspect", o.inspect, "runs a copy of the applet in ./orcatool-inspect with FILE as its "
                                                  "inspect.conf (design access by name)")
      ->check(CLI::ExistingFile)
      ->option_text("FILE");
  openCommand->add_option("commands", o.words, "commands (listed below)");
  CLI::App* docCommand = app.add_subcommand("doc", "writes the applet's parameter reference (Markdown)");
  docCommand->add_option("applet", o.applet, "Twinport, Widelane or Selfcheck")->required();
  docCommand->add_option("--output,-o", o.outputFile, "file to write instead of standard output");
  AcquireOptions acquireOptions;
  CLI::App* acquireCommand =
      app.add_subcommand("acquire", "acquires frames on the simulated board, saves them as images, shows the rate");
  acquireCommand->add_option("applet", acquireOptions.applet, "Twinport, Widelane or Selfcheck")->required();
  acquireCommand->add_option("--frames,-n", acquireOptions.frames, "frames to acquire (default 1)")
      ->check(CLI::Range(1LL, 1000000LL));
  acquireCommand->add_option("--save", acquireOptions.folder, "folder for the image files (made when missing)")
      ->option_text("DIR");
  acquireCommand->add_option("--format", acquireOptions.fileFormat, "image files: png (default) or pgm")
      ->check(CLI::IsMember({"png", "pgm"}));
  // The same number is the DMA channel to grab from and the port every --set addresses.
  acquireCommand->add_option("--dma", acquireOptions.dma, "DMA channel, also the port that --set addresses (default 0)");
  acquireCommand->add_option("--set", acquireOptions.settings, "parameter NAME=VALUE set before acquiring (repeatable)")
      ->option_text("NAME=VALUE")
      ->allow_extra_args(false)
      ->check(nameValue);
  acquireCommand->add_flag("--camera", acquireOptions.camera, "leaves the camera simulator off (no camera is connected)");
  acquireCommand->add_option("--timeout", acquireOptions.timeout, "seconds of simulated time to wait for a frame "
                                                                  "(default 10)")
      ->check(CLI::Range(0, 1000000));
  SelftestOptions selftestOptions;
  CLI::App* selftestCommand = app.add_subcommand(
      "selftest", "runs the board test sequence through Selfcheck: pass or fail per test, exit 1 when one fails");
  selftestCommand->add_option("--faulty-ram", selftestOptions.faultyRam, "preset fault: RAM MODULE (0 to 3) with "
                                                                          "ERRORS wrong pixels per image (default 1)")
      ->option_text("MODULE[:ERRORS]")
      ->allow_extra_args(false);
  selftestCommand->add_option("--broken-gpi", selftestOptions.brokenGpi, "preset fault: GPI LINE (0 to 7) reads 0")
      ->option_text("LINE")
      ->check(CLI::Range(0u, 7u))
      ->allow_extra_args(false);
  selftestCommand->add_option("--broken-front-gpi", selftestOptions.brokenFrontGpi,
                              "preset fault: front GPI LINE (0 or 1) reads 0")
      ->option_text("LINE")
      ->check(CLI::Range(0u, 1u))
      ->allow_extra_args(false);
  selftestCommand->add_option("--preset", selftestOptions.presets, "preset reading REGISTER=VALUE of the board, such "
                                                                    "as Device1_Process0_BoardStatus_FpgaTemperature=97")
      ->option_text("REGISTER=VALUE")
      ->allow_extra_args(false)
      ->check(nameValue);
  CLI::App* helpCommand = app.add_subcommand("help", "lists the commands; \"help COMMAND\" explains one");
  helpCommand->add_option("command", o.topic, "a command of orcatool or of open");
  // Set after the subcommands, which would inherit it; only open has these commands.
  app.footer(sessionCommandHelp());
  // open needs its own footer, since one set on the app before the subcommands existed would not
  // reach it.
  openCommand->footer(sessionCommandHelp());

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help or the parse error; its status 0, as for --help, stays 0 and any
    // other status becomes the usage status 2.
    int code = app.exit(e, out, err);
    return code == 0 ? 0 : 2;
  }
  Output output{&out, &err, o.json};
  // --json with demo, doc, help or no command at all is a usage error.
  if (o.json && !(*infoCommand || *openCommand || *acquireCommand || *selftestCommand)) {
    err << "orcatool: --json applies to info, open, acquire and selftest\n";
    return 2;
  }
  if (*helpCommand || app.get_subcommands().empty()) {
    if (o.topic.empty()) {
      out << app.get_formatter()->make_help(&app, "orcatool", CLI::AppFormatMode::Normal);
      // Help is printed both for "help" and for an empty command line, but only "help" exits with
      // 0.
      return app.get_subcommands().empty() ? 2 : 0;
    }
    // A topic is looked up among orcatool's own commands first, then among the commands of open.
    for (CLI::App* sub : {demoCommand, infoCommand, openCommand, docCommand, acquireCommand, selftestCommand, helpCommand})
      if (sub->get_name() == o.topic) {
        out << app.get_formatter()->make_help(sub, "orcatool " + o.topic, CLI::AppFormatMode::Normal);
        return 0;
      }
    for (const Session::Command& c : Session::commands())
      if (o.topic == c.name) {
        out << c.usage << "\n  " << c.summary << "\n";
        return 0;
      }
    err << "orcatool: help: no command " << o.topic << "\n";
    return 2;
  }
  // Every command that gets here has the host library loaded before any applet is opened.
  void* host = loadHost();
  if (*acquireCommand) {
    // The applet folder is found here, as the acquire and selftest options records carry it.
    acquireOptions.appletDirectory = appletDirectory(o.appletDir, acquireOptions.applet);
    return acquire(acquireOptions, output, host);
  }
  if (*selftestCommand) {
    // selftest always runs the Selfcheck applet.
    selftestOptions.appletDirectory = appletDirectory(o.appletDir, "Selfcheck");
    return selftest(selftestOptions, output, host);
  }
  if (*demoCommand) return demo(o, output);
  if (*infoCommand) return info(o, output);
  if (*docCommand) return doc(o, output);
  // open is the only subcommand left by now, so it is the fallback.
  return open(o, output);
}

}  // namespace orca::tool
