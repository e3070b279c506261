// Fuzz target: the whole load path through an applet's exports. The input is a
// configuration file; it goes to the applet its "Typ" line names (the first applet
// when it names none). Whatever the file holds:
// - the load returns 0, -2076 or -5000 with the matching last error;
// - every get answers afterwards as it does on a fresh instance (same results);
// - a file that loads round-trips: its save loads again into the same instance and
//   into a fresh one, and both save the same file again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "../../fuzz/harness.h"

namespace {

using orca::fuzz::AppletRow;
using orca::test::Board;
using orca::test::Instance;

const AppletRow& appletFor(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const AppletRow& row : orca::fuzz::applets())
    if (text.find(std::string("Typ='") + row.name + "'") != std::string::npos) return row;
  return orca::fuzz::applets().front();
}

std::string save(Instance& instance, const char* path) {
  const int result = instance.exports().Fg_saveConfig(instance.ref(), path);
  ORCA_FUZZ_CHECK(result == 0, "save returned " + std::to_string(result));
  return orca::test::readFile(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const AppletRow& applet = appletFor(data, size);
  auto& library = orca::fuzz::library(applet);
  static const char* const kInput = "fuzz_input.mcf";
  orca::fuzz::writeFile(kInput, data, size);

  Board board;
  Instance instance(library, board);
  ORCA_FUZZ_CHECK(instance.ok(), "start-up failed with " + std::to_string(instance.startError()));
  const std::string fresh = orca::fuzz::results(instance, applet);

  const int result = library->Fg_loadConfig(instance.ref(), kInput);
  const int lastError = instance.lastError();
  ORCA_FUZZ_CHECK(result == 0 || result == -2076 || result == -5000, "load returned " + std::to_string(result));
  ORCA_FUZZ_CHECK(lastError == (result == 0 ? 0 : -5000), "last error " + std::to_string(lastError));
  const std::string after = orca::fuzz::results(instance, applet);
  ORCA_FUZZ_CHECK(after == fresh, "gets answer differently after the load:\n" + orca::test::lineDifference(fresh, after));
  if (result != 0) return 0;

  const std::string saved = save(instance, "fuzz_saved.mcf");
  ORCA_FUZZ_CHECK(library->Fg_loadConfig(instance.ref(), "fuzz_saved.mcf") == 0, "the saved file does not load");
  const std::string again = save(instance, "fuzz_again.mcf");
  ORCA_FUZZ_CHECK(again == saved, "save, load, save differs:\n" + orca::test::lineDifference(saved, again));

  Board other;
  Instance copy(library, other);
  ORCA_FUZZ_CHECK(library->Fg_loadConfig(copy.ref(), "fuzz_saved.mcf") == 0, "a fresh instance refuses the saved file");
  const std::string copied = save(copy, "fuzz_copied.mcf");
  ORCA_FUZZ_CHECK(copied == saved, "a fresh instance saves the loaded file differently:\n" + orca::test::lineDifference(saved, copied));
  const std::string loaded = orca::fuzz::answers(instance, applet), reloaded = orca::fuzz::answers(copy, applet);
  ORCA_FUZZ_CHECK(reloaded == loaded, "gets differ from a fresh instance that loaded the saved file:\n" +
                                          orca::test::lineDifference(loaded, reloaded));
  return 0;
}
