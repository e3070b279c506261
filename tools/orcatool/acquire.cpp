// orcatool acquire: frames of the simulated board saved as image files, with their
// numbers and the frame rate in simulated time.
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "device.h"
#include "frames.h"

namespace orca::tool {

namespace {

// Divides by 1e9 and keeps six decimals, so the resolution is one microsecond: 1500000 ns prints
// as "0.001500 s".
std::string seconds(std::int64_t nanoseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f s", static_cast<double>(nanoseconds) / 1e9);
  return text;
}

std::string rateText(double framesPerSecond) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", framesPerSecond);
  return text;
}

// The name joins the applet, the DMA channel and the picture number padded to six digits, inside
// the folder: Twinport, DMA 0, picture 3 and png give <folder>/Twinport_dma0_000003.png.
std::string fileName(const AcquireOptions& o, std::int64_t picture) {
  char name[96];
  std::snprintf(name, sizeof name, "%s_dma%u_%06lld.%s", o.applet.c_str(), o.dma, static_cast<long long>(picture),
                o.fileFormat.c_str());
  return (std::filesystem::path(o.folder) / name).string();
}

}  // namespace

// The steps run in order: open the session, turn on the camera simulator when the applet has one,
// apply the settings on the DMA's port, make the folder, then grab. Any Failure on the way is
// reported with the applet's name and gives exit status 1.
int acquire(const AcquireOptions& o, const Output& output, void* host) {
  std::ostream discard(nullptr);
  // With --json the text narrative goes to a stream with no buffer, which drops everything, and
  // only the final document reaches output.out.
  std::ostream& out = output.json ? discard : *output.out;
  try {
    // The session's own narrative is dropped as well, while its errors still reach output.err.
    Session session(o.applet, o.appletDirectory, Output{&discard, output.err, false});
    session.open(0);
    // The board has no cameras: the simulator stands in, unless asked not to.
    const bool simulator =
        session.exports().Fg_getParameterIdByName(session.instanceRef(), "FG_CAMERASIMULATOR_ENABLE") > 0;
    std::vector<std::string> settings = o.settings;
    // Put first so that a user's --set of the same parameter, applied later, overrides it.
    if (simulator && !o.camera) settings.insert(settings.begin(), "FG_CAMERASIMULATOR_ENABLE=1");
    for (const std::string& setting : settings) {
      // Every --set value holds '=', because runTool's nameValue check refuses any that does not
      // before this code runs.
      std::size_t eq = setting.find('=');
      try {
        session.set(setting.substr(0, eq), setting.substr(eq + 1), o.dma);
      } catch (const Failure& failure) {
        // The code is kept and the message gains the setting and the port, so a failure reads as,
        // say, "set FG_NOPE=1 on port 0: ...".
        throw Failure{failure.code, "set " + setting + " on port " + std::to_string(o.dma) + ": " + failure.message};
      }
    }
    if (!o.folder.empty()) {
      std::error_code error;
      std::filesystem::create_directories(o.folder, error);
      if (error) throw Failure{0, "cannot make the folder " + o.folder + " (" + error.message() + ")"};
    }
    out << o.applet << ": " << o.frames << (o.frames == 1 ? " frame" : " frames") << " on DMA " << o.dma
        << (simulator && !o.camera ? ", camera simulator on" : "") << "\n";

    // Read before grabbing, so both the elapsed time and the one-frame rate count from this point.
    const std::int64_t start = simBoardTime(session.simulatedBoard());
    Json frames = Json::array();
    SimFrameInfo first{}, last{};
    grab(session, host, o.dma, o.frames, o.timeout, [&](const Grabbed& frame) {
      std::string file;
      if (!o.folder.empty()) {
        file = fileName(o, frame.info.picture);
        if (o.fileFormat == "pgm") writePgm(file, frame);
        else writePng(file, frame);
      }
      // Picture numbers start at 1, so `first` holds the first frame grabbed; `last` ends as the
      // final one.
      if (frame.info.picture == 1) first = frame.info;
      last = frame.info;
      out << "  frame " << frame.info.picture << ": design frame " << frame.info.frame << ", "
          << frame.info.width << " x " << frame.info.height << ", at " << seconds(frame.info.timeNs)
          << (file.empty() ? "" : " -> " + file) << "\n";
      frames.push_back({{"picture", frame.info.picture},
                        {"frame", frame.info.frame},
                        {"timeNs", frame.info.timeNs},
                        {"file", file.empty() ? Json(nullptr) : Json(file)}});
    });
    // The rate between the first and the last frame; of one frame, since the start.
    double rate = o.frames > 1 ? frameRate(first.timeNs, last.timeNs, o.frames)
                               : frameRate(start, last.timeNs, 2);
    // The elapsed time runs from `start`, not from the first frame, so it includes the wait for
    // the first picture.
    out << "  " << o.frames << (o.frames == 1 ? " frame" : " frames") << " in " << seconds(last.timeNs - start)
        << " of simulated time: " << rateText(rate) << " frames per second\n";
    if (output.json) {
      // Width, height and format come from the last frame; the `frames` array lists every frame's
      // picture number, design frame, time and file name.
      Json document = {{"command", "acquire"}, {"ok", true}, {"applet", o.applet}, {"dma", o.dma},
                       {"width", last.width}, {"height", last.height}, {"format", last.format},
                       {"frames", frames}, {"seconds", static_cast<double>(last.timeNs - start) / 1e9},
                       {"framesPerSecond", rate}};
      *output.out << serialise(document) << "\n";
    }
    return 0;
  } catch (const Failure& failure) {
    reportFailure(output, "acquire " + o.applet, failure);
    return 1;
  }
}

}  // namespace orca::tool
