// orcatool selftest: the board test sequence through the Selfcheck applet, with a
// pass or fail line and the figures of each test, on a simulated board that may carry
// preset faults.
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <sstream>

#include "device.h"
#include "frames.h"
#include "text.h"

namespace orca::tool {

namespace {

// Nanoseconds per millisecond. The simulated clock and event waits take nanoseconds, so 250 *
// kMillisecond advances the board by 250,000,000 ns.
constexpr std::int64_t kMillisecond = 1000000;  // nanoseconds
constexpr double kCustomRate = 100.0;           // frames per second of the custom rate test
// A relative tolerance. At the 100 frames/s custom rate it allows 1 frame/s either way, so a
// measured 99 to 101 passes.
constexpr double kRateTolerance = 0.01;         // measured against set or reported rates
// Passed to grab as the number of seconds of simulated time to wait for each frame.
constexpr int kTimeout = 10;                    // seconds of simulated time for a frame

// The result of one test. ok starts true and only fail() or a caught Failure clears it. figures go
// into the JSON report unchanged.
struct Outcome {
  std::string name;
  bool ok = true;
  std::string detail;
  Json figures = Json::object();
};

// Formats with a fixed number of decimals through snprintf, for example fixed(1.23456, 3) gives
// "1.235".
std::string fixed(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

// Lines of a bit mask: "3, 5".
std::string lines(std::uint32_t mask) {
  // Lists the set bits in ascending order, so 0x28 gives "3, 5". A zero mask gives an empty
  // string, and callers only pass non-zero masks.
  std::string out;
  for (int n = 0; n < 32; ++n)
    if (mask >> n & 1u) out += (out.empty() ? "" : ", ") + std::to_string(n);
  return out;
}

// Runs the Selfcheck tests through port 0 of an opened session. The simulated board handle is used
// directly to advance time, read the LEDs and wait for events.
class BoardTest {
 public:
  BoardTest(Session& session, void* host) : session(session), host(host), board(session.simulatedBoard()) {}

  // The tests run in this fixed order. Several of them leave output select, DMA mode, GPO or LED
  // settings as they found them so the next test starts from a known state.
  std::vector<Outcome> run() {
    std::vector<Outcome> outcomes;
    auto add = [&outcomes](const std::string& name, const std::function<void(Outcome&)>& test) {
      Outcome o;
      o.name = name;
      try {
        test(o);
      } catch (const Failure& failure) {
        o.ok = false;
        // A thrown Failure replaces the whole detail, including any reasons that fail() added
        // earlier. Figures already set are kept. Running goes on with the next test.
        o.detail = (failure.code ? "error " + std::to_string(failure.code) + " (" + failure.message + ")"
                                 : failure.message);
      }
      outcomes.push_back(o);
    };
    add("board status", [this](Outcome& o) { boardStatus(o); });
    // One test for each RAM module, 0 to 3.
    for (int module = 0; module < 4; ++module)
      add("RAM " + std::to_string(module), [this, module](Outcome& o) { ram(o, module); });
    add("DMA maximum rate", [this](Outcome& o) { dmaMaximum(o); });
    add("DMA custom rate", [this](Outcome& o) { dmaCustom(o); });
    add("GPIO loopback", [this](Outcome& o) { gpio(o); });
    add("LEDs", [this](Outcome& o) { leds(o); });
    add("test event", [this](Outcome& o) { testEvent(o); });
    return outcomes;
  }

 private:
  // Every read and write goes to port 0 and takes the "value" field of the session's get answer.
  Json value(const std::string& parameter) { return session.get(parameter, 0)["value"]; }
  long long integer(const std::string& parameter) { return value(parameter).get<long long>(); }
  double real(const std::string& parameter) { return value(parameter).get<double>(); }
  void set(const std::string& parameter, const std::string& v) { session.set(parameter, v, 0); }
  void advance(std::int64_t nanoseconds) { simAdvanceTime(board, nanoseconds); }
  // Appends a reason after whatever detail is already there, separated by "; ". The tests set the
  // summary detail first, so the reasons follow the figures.
  static void fail(Outcome& o, const std::string& why) {
    o.ok = false;
    o.detail += (o.detail.empty() ? "" : "; ") + why;
  }

  // Reads the monitor values and checks them all, adding one reason per failed check and never
  // stopping early. The RAM module count, applet id, build time and extended camera status are
  // reported but not checked.
  void boardStatus(Outcome& o) {
    const long long rams = integer("FG_NUMBER_OF_RAMS");
    const long long size = integer("FG_RAM_SIZE");
    const double temperature = real("FG_SYSTEMMONITOR_FPGA_TEMPERATURE");
    const double vccInt = real("FG_SYSTEMMONITOR_FPGA_VCC_INT");
    const double vccAux = real("FG_SYSTEMMONITOR_FPGA_VCC_AUX");
    const double vccBram = real("FG_SYSTEMMONITOR_FPGA_VCC_BRAM");
    const long long width = integer("FG_SYSTEMMONITOR_CURRENT_LINK_WIDTH");
    const double speed = real("FG_SYSTEMMONITOR_CURRENT_LINK_SPEED");
    o.figures = {{"ramModules", rams},  {"ramSizeMiB", size},      {"fpgaTemperature", temperature},
                 {"vccInt", vccInt},    {"vccAux", vccAux},        {"vccBram", vccBram},
                 {"linkWidth", width},  {"linkSpeedGiB", speed},   {"applet", value("FG_APPLET_ID")},
                 {"buildTime", value("FG_APPLET_BUILD_TIME")}, {"camStatusExtended", integer("FG_CAMSTATUS_EXTENDED")}};
    o.detail = "FPGA " + fixed(temperature, 2) + " C, Vcc int " + fixed(vccInt, 3) + " V, aux " + fixed(vccAux, 3) +
               " V, BRAM " + fixed(vccBram, 3) + " V; PCIe x" + std::to_string(width) + " at " + fixed(speed, 2) +
               " GiB/s; " + std::to_string(rams) + " RAM modules of " + std::to_string(size) + " MiB";
    // The accepted range is above 0 and up to 85 C: exactly 0 fails, and exactly 85 passes.
    if (temperature <= 0 || temperature > 85) fail(o, "FPGA temperature " + fixed(temperature, 2) + " C outside 0 to 85 C");
    const struct {
      const char* name;
      double measured, nominal;
    } supplies[] = {{"Vcc int", vccInt, 1.0}, {"Vcc aux", vccAux, 1.8}, {"Vcc BRAM", vccBram, 1.0}};
    // Each supply may be off by 5 % of its nominal value. Vcc aux at 1.8 V accepts 1.71 to 1.89 V,
    // and Vcc int at 1.0 V rejects 0.94 V.
    for (const auto& s : supplies)
      if (std::fabs(s.measured - s.nominal) > 0.05 * s.nominal)
        fail(o, std::string(s.name) + " " + fixed(s.measured, 3) + " V more than 5 % off " + fixed(s.nominal, 1) + " V");
    if (width < 1 || speed <= 0) fail(o, "no PCIe link");
    if (size < 1) fail(o, "RAM size " + std::to_string(size) + " MiB");
  }

  // Wrong pixels in the module's error data, over `frames` frames.
  long long wrongPixels(int module, long long frames) {
    set("FG_OUTPUT_SELECT", std::to_string(256 + 16 * module));
    // FG_OUTPUT_SELECT was just set to 256 + 16 * module, which is 288 for module 2.
    long long wrong = 0;
    // Every non-zero byte of the grabbed error data counts as one wrong pixel.
    grab(session, host, 0, frames, kTimeout, [&wrong](const Grabbed& f) {
      for (std::uint8_t b : f.bytes) wrong += b != 0;
    });
    set("FG_OUTPUT_SELECT", "FG_DMA_PERFORMANCE");
    return wrong;
  }

  // The module's test restarts; after a while its images must show no errors, then,
  // with errors injected, errors in every image.
  void ram(Outcome& o, int module) {
    // Injection is switched off first. Disabling and then enabling the module restarts its test
    // before the 250 ms of simulated time it gets to run.
    const std::string n = std::to_string(module);
    set("FG_INJECT_ERRORS_RAM" + n, "FG_NO");
    set("FG_ENABLE_RAM" + n, "FG_NO");
    set("FG_ENABLE_RAM" + n, "FG_YES");
    advance(250 * kMillisecond);
    const long long images = integer("FG_IMAGE_COUNT_RAM" + n), errors = integer("FG_ERROR_COUNT_RAM" + n);
    const long long wrong = wrongPixels(module, 2);
    set("FG_INJECT_ERRORS_RAM" + n, "FG_YES");
    // The counters are snapshotted once injection is on, so the injected figures count only the
    // second 250 ms.
    const long long images0 = integer("FG_IMAGE_COUNT_RAM" + n), errors0 = integer("FG_ERROR_COUNT_RAM" + n);
    advance(250 * kMillisecond);
    const long long injectedImages = integer("FG_IMAGE_COUNT_RAM" + n) - images0;
    const long long injectedErrors = integer("FG_ERROR_COUNT_RAM" + n) - errors0;
    // Read after the injected run; the test requires it to equal 1.
    const long long occurred = integer("FG_ERROR_OCCURRED");
    const long long injectedWrong = wrongPixels(module, 1);
    set("FG_INJECT_ERRORS_RAM" + n, "FG_NO");
    o.figures = {{"images", images},           {"errors", errors},
                 {"wrongPixels", wrong},       {"injectedImages", injectedImages},
                 {"injectedErrors", injectedErrors}, {"injectedWrongPixels", injectedWrong}};
    o.detail = std::to_string(images) + " images, " + std::to_string(errors) + " errors; injecting: " +
               std::to_string(injectedImages) + " images, " + std::to_string(injectedErrors) + " errors";
    if (images == 0) fail(o, "no image tested");
    if (errors != 0) fail(o, std::to_string(errors) + " errors in " + std::to_string(images) + " images without injected errors");
    if (wrong != 0) fail(o, "error data shows " + std::to_string(wrong) + " wrong pixels");
    // Every injected image must add at least one error. For example, 10 images with 9 errors
    // fails.
    if (injectedImages == 0 || injectedErrors < injectedImages)
      fail(o, "injected errors were not counted in every image");
    if (occurred != 1) fail(o, "FG_ERROR_OCCURRED stays FG_NO");
    if (injectedWrong == 0) fail(o, "error data shows no injected error");
  }

  // Frames per second between the first and the last of `frames` frames, checking the
  // size and the generator's pattern (x + y + frame number, modulo 256) on the way.
  double measure(Outcome& o, long long frames, bool* overflow) {
    // The expected size is read before grabbing and compared with each delivered frame.
    const long long width = integer("FG_WIDTH"), height = integer("FG_HEIGHT");
    std::int64_t first = 0, last = 0;
    long long wrongSize = 0, wrongData = 0;
    // Timing runs from picture 1 to the last frame delivered. Pixels are sampled on every 7th row
    // and 5th column: a 1024 x 1024 frame checks 147 * 205 = 30135 pixels. The expected value at x
    // 5, y 7 in frame 250 is 262 & 255 = 6. Overflow is read at picture frames - 1 and stays false
    // if no such picture arrives.
    grab(session, host, 0, frames, kTimeout, [&](const Grabbed& f) {
      if (f.info.picture == 1) first = f.info.timeNs;
      last = f.info.timeNs;
      if (f.info.width != width || f.info.height != height) ++wrongSize;
      for (std::uint32_t y = 0; y < f.info.height; y += 7)
        for (std::uint32_t x = 0; x < f.info.width; x += 5)
          if (f.at(x, y) != ((x + y + static_cast<std::uint64_t>(f.info.frame)) & 255u)) ++wrongData;
      // Read while the acquisition runs; it ends with its last picture.
      if (f.info.picture == frames - 1) *overflow = integer("FG_OVERFLOW") != 0;
    });
    // wrongSize counts frames, while wrongData counts sampled pixels over all frames.
    if (wrongSize) fail(o, std::to_string(wrongSize) + " frames not " + std::to_string(width) + " x " + std::to_string(height));
    if (wrongData) fail(o, std::to_string(wrongData) + " pixels off the generator's pattern");
    return frameRate(first, last, frames);
  }

  // FG_FPS is read before the 32-frame measurement. The throughput is frames/s times width times
  // height over 1048576, so 500 frames/s of 1024 x 1024 gives 500 MiB/s.
  void dmaMaximum(Outcome& o) {
    set("FG_OUTPUT_SELECT", "FG_DMA_PERFORMANCE");
    set("FG_DMA_PERFORMANCE_OUTPUT_MODE", "FG_DMA_PERFORMANCE_MAXIMUM");
    const long long reported = integer("FG_FPS");
    bool overflow = false;
    const double measured = measure(o, 32, &overflow);
    const double megabytes = measured * static_cast<double>(integer("FG_WIDTH") * integer("FG_HEIGHT")) / 1048576.0;
    o.figures = {{"measured", measured}, {"fps", reported}, {"MiBps", megabytes}, {"overflow", overflow}};
    o.detail = fixed(measured, 2) + " frames/s measured (" + fixed(megabytes, 1) + " MiB/s), FG_FPS " +
               std::to_string(reported);
    // A non-positive FG_FPS always fails. Otherwise a reported 400 accepts a measured 396 to 404.
    if (reported <= 0 || std::fabs(measured - static_cast<double>(reported)) > kRateTolerance * static_cast<double>(reported))
      fail(o, "measured rate differs from FG_FPS by more than 1 %");
    if (overflow) fail(o, "buffer overflow");
  }

  // The rate is written before custom mode is selected, and its read-back must equal 100.0
  // exactly. Maximum mode is restored before the checks run, so it is restored even when they
  // fail, though not when a Failure is thrown earlier.
  void dmaCustom(Outcome& o) {
    set("FG_OUTPUT_SELECT", "FG_DMA_PERFORMANCE");
    set("FG_DMA_PERFORMANCE_FRAMERATE", formatDouble(kCustomRate));
    set("FG_DMA_PERFORMANCE_OUTPUT_MODE", "FG_DMA_PERFORMANCE_CUSTOM_FRAMERATE");
    const double held = real("FG_DMA_PERFORMANCE_FRAMERATE");
    const long long reported = integer("FG_FPS");
    bool overflow = false;
    const double measured = measure(o, 20, &overflow);
    set("FG_DMA_PERFORMANCE_OUTPUT_MODE", "FG_DMA_PERFORMANCE_MAXIMUM");
    o.figures = {{"set", kCustomRate}, {"held", held}, {"fps", reported}, {"measured", measured}, {"overflow", overflow}};
    o.detail = fixed(measured, 2) + " frames/s measured at " + fixed(kCustomRate, 0) + " set, FG_FPS " +
               std::to_string(reported);
    if (held != kCustomRate) fail(o, "the design holds " + formatDouble(held) + " frames/s");
    if (std::fabs(measured - kCustomRate) > kRateTolerance * kCustomRate) fail(o, "measured rate off the set rate by more than 1 %");
    // FG_FPS must equal the set rate cast to an integer, which is 100.
    if (reported != static_cast<long long>(kCustomRate)) fail(o, "FG_FPS is not the set rate");
    if (overflow) fail(o, "buffer overflow");
  }

  // Drives 12 GPO patterns: all off, all on, two alternating patterns and eight single bits, plus
  // the 4 front patterns, for 16 in all. Only the low 8 GPI bits and the low 2 front GPI bits are
  // compared.
  void gpio(Outcome& o) {
    std::uint32_t low = 0, high = 0, frontLow = 0, frontHigh = 0;
    std::vector<std::uint32_t> patterns = {0x00, 0xff, 0x55, 0xaa};
    for (std::uint32_t bit = 1; bit < 0x100; bit <<= 1) patterns.push_back(bit);
    for (std::uint32_t pattern : patterns) {
      set("FG_GPO", std::to_string(pattern));
      auto read = static_cast<std::uint32_t>(integer("FG_GPI"));
      // Collects lines driven 1 but read 0. For example, pattern 0x55 read back as 0x54 adds bit 0
      // to low.
      low |= pattern & ~read & 0xffu;
      high |= ~pattern & read & 0xffu;
    }
    for (std::uint32_t pattern = 0; pattern < 4; ++pattern) {
      set("FG_FRONT_GPO", std::to_string(pattern));
      auto read = static_cast<std::uint32_t>(integer("FG_FRONT_GPI")) & 3u;
      frontLow |= pattern & ~read & 3u;
      frontHigh |= ~pattern & read & 3u;
    }
    set("FG_GPO", "0");
    set("FG_FRONT_GPO", "0");
    o.figures = {{"patterns", patterns.size() + 4}, {"gpiStuckLow", low}, {"gpiStuckHigh", high},
                 {"frontGpiStuckLow", frontLow}, {"frontGpiStuckHigh", frontHigh}};
    o.detail = "GPO 0 to 7 to GPI 0 to 7, front GPO 0 and 1 to front GPI 0 and 1, " + std::to_string(patterns.size() + 4) +
               " patterns";
    if (low) fail(o, "GPI " + lines(low) + " reads 0 while driven 1");
    if (high) fail(o, "GPI " + lines(high) + " reads 1 while driven 0");
    if (frontLow) fail(o, "front GPI " + lines(frontLow) + " reads 0 while driven 1");
    if (frontHigh) fail(o, "front GPI " + lines(frontHigh) + " reads 1 while driven 0");
  }

  // Sets all 16 manual patterns on the 4 LEDs. Then, in counter mode, 125 ms of simulated time
  // must move the count by exactly one, with 15 wrapping to 0.
  void leds(Outcome& o) {
    set("FG_LED_MODE", "FG_MANUAL");
    std::uint32_t dark = 0, stuck = 0;
    for (int pattern = 0; pattern < 16; ++pattern) {
      set("FG_LED_PATTERN", std::to_string(pattern));
      int lit = simLedState(board);
      // A negative state means the board has no LEDs. Throwing marks this test failed with that
      // message, and the LED settings are not restored.
      if (lit < 0) throw Failure{0, "the board has no user LEDs"};
      dark |= static_cast<std::uint32_t>(pattern & ~lit);
      // Only lit bits outside the pattern, within the 4 LED bits, count as stuck.
      stuck |= static_cast<std::uint32_t>(~pattern & lit & 15);
    }
    set("FG_LED_MODE", "FG_COUNTER");
    const int before = simLedState(board);
    advance(125 * kMillisecond);
    const int after = simLedState(board);
    set("FG_LED_MODE", "FG_MANUAL");
    set("FG_LED_PATTERN", "0");
    o.figures = {{"dark", dark}, {"stuck", stuck}, {"counterBefore", before}, {"counterAfter", after}};
    o.detail = "16 patterns by hand, counter " + std::to_string(before) + " then " + std::to_string(after);
    if (dark) fail(o, "LED " + lines(dark) + " stays dark");
    if (stuck) fail(o, "LED " + lines(stuck) + " stays lit");
    if (after != ((before + 1) & 15)) fail(o, "the counter does not count");
  }

  void testEvent(Outcome& o) {
    const std::uint64_t mask = session.exports().Fg_getEventMask(session.instanceRef(), "FG_EVENT_TEST");
    // The mask must be exactly one bit. mask & (mask - 1) clears the lowest set bit, so 0x8 passes
    // and 0xC does not.
    if (mask == 0 || (mask & (mask - 1)) != 0) throw Failure{0, "no event FG_EVENT_TEST"};
    // A zero-timeout wait consumes the event pending from start-up, so it is not mistaken for the
    // generated one.
    simWaitEvents(board, mask, 0);  // the one of start-up
    set("FG_GENERATE_TEST_EVENT", "FG_APPLY");
    const bool seen = simWaitEvents(board, mask, 1000 * kMillisecond) == mask;
    // A second zero-timeout wait must find nothing, or the event counts as coming more than once.
    const bool once = simWaitEvents(board, mask, 0) == 0;
    o.figures = {{"mask", formatMask(mask)}, {"seen", seen}, {"once", once}};
    o.detail = "FG_EVENT_TEST " + formatMask(mask) + (seen ? " seen" : " not seen");
    if (!seen) fail(o, "the event did not come within 1 s");
    if (!once) fail(o, "the event came more than once");
  }

  // Held by reference, so the session must outlive the test. board is the session's simulated
  // board.
  Session& session;
  void* host;
  SimBoard* board;
};

// Faults of the board, set before the tests run.
void presetFaults(const SelftestOptions& o, SimBoard* board) {
  // Each entry is MODULE or MODULE:ERRORS, with ERRORS defaulting to 1: "2:5" gives module 2 five
  // errors, and "1" gives module 1 one error. A parse failure, a negative count or a non-zero
  // result from simFaultyRam all give the same message.
  for (const std::string& fault : o.faultyRam) {
    std::size_t colon = fault.find(':');
    long long module = -1, errors = 1;
    if (!parseInteger(fault.substr(0, colon), &module) ||
        (colon != std::string::npos && !parseInteger(fault.substr(colon + 1), &errors)) || errors < 0 ||
        simFaultyRam(board, static_cast<int>(module), static_cast<std::uint32_t>(errors)) != 0)
      throw Failure{0, "--faulty-ram " + fault + ": MODULE (0 to 3) or MODULE:ERRORS expected"};
  }
  std::uint32_t gpi = 0, front = 0;
  // The listed lines are OR-ed into masks. simBreakGpio is called even when both masks are zero.
  for (unsigned line : o.brokenGpi) gpi |= 1u << line;
  for (unsigned line : o.brokenFrontGpi) front |= 1u << line;
  simBreakGpio(board, gpi, front);
  for (const std::string& preset : o.presets) {
    // Each preset has the form NAME=TEXT, and the text is parsed according to the kind of the
    // named register.
    std::size_t eq = preset.find('=');
    const std::string name = preset.substr(0, eq), text = preset.substr(eq + 1);
    long long integer = 0;
    double real = 0;
    // The register's kind decides how the number is stored: 97 is 97.0 in a temperature.
    const int kind = simRegisterKind(board, name.c_str());
    if (kind < 0) throw Failure{0, "--preset: the design has no register " + name};
    if (kind == SIM_KIND_TEXT) simPresetText(board, name.c_str(), text.c_str());
    else if (kind == SIM_KIND_REAL && parseDouble(text, &real)) simPresetReal(board, name.c_str(), real);
    else if (kind == SIM_KIND_INTEGER && parseInteger(text, &integer))
      simPresetInteger(board, name.c_str(), static_cast<std::uint64_t>(integer));
    else throw Failure{0, "--preset " + preset + ": " + (kind == SIM_KIND_REAL ? "a number" : "an integer") + " expected"};
  }
}

}  // namespace

// The session's normal output goes to a stream with no buffer, so writes to it are dropped. Errors
// pass through to output.err. Faults are preset after opening and before the tests. Any Failure
// during setup returns 1 without a report.
int selftest(const SelftestOptions& o, const Output& output, void* host) {
  std::ostream discard(nullptr);
  std::vector<Outcome> outcomes;
  try {
    Session session("Selfcheck", o.appletDirectory, Output{&discard, output.err, false});
    session.open(0);
    presetFaults(o, session.simulatedBoard());
    outcomes = BoardTest(session, host).run();
  } catch (const Failure& failure) {
    reportFailure(output, "selftest", failure);
    return 1;
  }
  Json tests = Json::array(), failed = Json::array();
  std::ostringstream report;
  report << "Selfcheck board test on the simulated board\n";
  for (const Outcome& t : outcomes) {
    std::string name = t.name;
    // Pads each name to at least 18 characters and always to at least one trailing space: "board
    // status" becomes 18 characters wide, and a 20-character name becomes 21.
    name.resize(std::max<std::size_t>(name.size() + 1, 18), ' ');
    report << "  " << (t.ok ? "PASS  " : "FAIL  ") << name << t.detail << "\n";
    tests.push_back({{"name", t.name}, {"ok", t.ok}, {"detail", t.detail}, {"figures", t.figures}});
    if (!t.ok) failed.push_back(t.name);
  }
  std::string names;
  for (const Json& f : failed) names += (names.empty() ? "" : ", ") + f.get<std::string>();
  report << (failed.empty() ? "  all " + std::to_string(outcomes.size()) + " tests passed\n"
                            : "  " + std::to_string(failed.size()) + " of " + std::to_string(outcomes.size()) +
                                  " tests failed: " + names + "\n");
  // JSON mode writes only the serialised object, and text mode only the report.
  if (output.json) {
    *output.out << serialise({{"command", "selftest"}, {"ok", failed.empty()}, {"tests", tests}, {"failed", failed}})
                << "\n";
  } else {
    *output.out << report.str();
  }
  // Returns 0 when every test passed. Otherwise the failed names also go to the error stream and
  // the result is 1.
  if (failed.empty()) return 0;
  *output.err << "orcatool: selftest: failed: " << names << "\n";
  return 1;
}

}  // namespace orca::tool
