// orcatool: opens the applet libraries the way the host does, on the simulated board,
// and drives them through their exports.
//
//   orcatool demo                         every applet: loads, exports, Info, start-up
//   orcatool info <applet>                every Info item of an applet
//   orcatool open <applet> [options] [command ...]
//       options: --flags N   start-up flags        --env NAME=VALUE  environment switch
//                --trace     print the register accesses each command causes
//                --script F  read commands from file F ("-": standard input)
//                --inspect F run a copy of the applet in ./orcatool-inspect with F as the
//                            "inspect.conf" beside it (design access by name)
//       commands (also one per line in a script; ';' separates them on the command line):
//         list | get P [port] | set P VALUE [port] | describe P [port] | events
//         tree [port] | xml [port] [file] | save FILE | load FILE | defaults [port]
//         acquire [dma] [count] | stop [dma] | trace on|off | echo TEXT
//       P is a parameter name or identifier; VALUE a number or an enumeration name.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "os.h"
#include "session.h"

namespace os = orca::templates::platform::os;
using orca::tool::Session;

namespace {

const char* const kApplets[] = {"Twinport", "Widelane", "Selfcheck"};

int usage() {
  std::fprintf(stderr,
               "usage: orcatool demo\n"
               "       orcatool info <applet>\n"
               "       orcatool open <applet> [--flags N] [--env NAME=VALUE] [--trace] [--script FILE]\n"
               "                              [--inspect FILE] [command ...]\n");
  return 2;
}

// Command-line words joined with blanks, split into commands at ';'.
std::vector<std::string> splitCommands(const std::vector<std::string>& words) {
  std::string all;
  for (const std::string& w : words) all += w + " ";
  std::vector<std::string> commands;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    std::string command = all.substr(start, end - start);
    if (command.find_first_not_of(' ') != std::string::npos) commands.push_back(command);
    start = end + 1;
  }
  return commands;
}

// A folder with copies of the applet and the host library and `settings` as the
// "inspect.conf" beside them; empty when something cannot be copied.
std::string inspectFolder(const std::string& applet, const std::string& settings) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::current_path() / "orcatool-inspect";
  const fs::path bin = orca::loader::binaryDirectory();
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path copies[][2] = {{bin / os::pluginFileName(applet.c_str()), folder / os::pluginFileName(applet.c_str())},
                                {bin / os::hostLibraryName(), folder / os::hostLibraryName()},
                                {settings, folder / "inspect.conf"}};
  for (const auto& copy : copies) {
    if (!error) fs::copy_file(copy[0], copy[1], fs::copy_options::overwrite_existing, error);
    if (error) {
      std::fprintf(stderr, "cannot copy %s: %s\n", copy[0].string().c_str(), error.message().c_str());
      return "";
    }
  }
  return folder.string();
}

int demo() {
  int failures = 0;
  for (const char* name : kApplets) {
    Session session(name);
    if (!session.loaded()) {
      ++failures;
      continue;
    }
    session.printExports();
    session.printInfo(true);
    if (!session.open(0)) ++failures;
    session.run("list summary");
    session.run("events summary");
    session.close();
    std::printf("\n");
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  if (args[0] == "demo") return demo();
  if (args[0] == "info" && args.size() == 2) {
    Session session(args[1]);
    if (!session.loaded()) return 1;
    session.printInfo(false);
    return 0;
  }
  if (args[0] != "open" || args.size() < 2) return usage();

  int flags = 0;
  bool trace = false;
  std::string script, inspect;
  std::vector<std::string> rest;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--flags" && i + 1 < args.size()) flags = std::atoi(args[++i].c_str());
    else if (args[i] == "--trace") trace = true;
    else if (args[i] == "--script" && i + 1 < args.size()) script = args[++i];
    else if (args[i] == "--inspect" && i + 1 < args.size()) inspect = args[++i];
    else if (args[i] == "--env" && i + 1 < args.size()) {
      std::string pair = args[++i];
      std::size_t eq = pair.find('=');
      if (eq == std::string::npos) return usage();
      os::setEnvironment(pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str());
    } else {
      rest.push_back(args[i]);
    }
  }
  std::string directory = orca::loader::binaryDirectory();
  if (!inspect.empty() && (directory = inspectFolder(args[1], inspect)).empty()) return 1;
  Session session(args[1], directory);
  if (!session.loaded()) return 1;
  session.setTrace(trace);
  if (!session.open(flags)) return 1;
  int failures = 0;
  for (const std::string& command : splitCommands(rest)) failures += session.run(command) ? 0 : 1;
  if (!script.empty()) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
      file.open(script);
      if (!file) {
        std::fprintf(stderr, "cannot read %s\n", script.c_str());
        return 1;
      }
      in = &file;
    }
    std::string line;
    while (std::getline(*in, line)) {
      std::size_t hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      failures += session.run(line) ? 0 : 1;
    }
  }
  session.close();
  return failures == 0 ? 0 : 1;
}
