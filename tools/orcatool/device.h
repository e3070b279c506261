// The commands that use the simulated board as a device: acquire frames into image
// files, and run the board test sequence through Selfcheck.
#pragma once

#include <string>
#include <vector>

#include "session.h"

namespace orca::tool {

struct AcquireOptions {
  std::string applet;
  std::string appletDirectory;
  unsigned dma = 0;
  long long frames = 1;
  std::string folder;                 // empty: the frames are not saved
  std::string fileFormat = "png";     // or "pgm"
  std::vector<std::string> settings;  // NAME=VALUE, set on the DMA's port before acquiring
  bool camera = false;                // leaves the camera simulator off
  int timeout = 10;                   // seconds of simulated time to wait for a frame
};

// `host` is the loaded host library. Exit status as runTool's.
int acquire(const AcquireOptions& options, const Output& output, void* host);

struct SelftestOptions {
  std::string appletDirectory;
  std::vector<std::string> faultyRam;  // MODULE or MODULE:ERRORS_PER_IMAGE
  std::vector<unsigned> brokenGpi;     // GPI lines that read 0
  std::vector<unsigned> brokenFrontGpi;
  std::vector<std::string> presets;    // REGISTER=VALUE, what a board register reads
};

int selftest(const SelftestOptions& options, const Output& output, void* host);

}  // namespace orca::tool
