// For tests: the camera simulator of one port as its registers hold it, and the check
// that the simulator's gets report exactly that.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../tests/support/instance.h"
#include "../tests/support/sim_board.h"
#include "param_ids.h"

namespace orca::acquisition {

struct SimulatorDesign {
  double line, width, frame, height;  // pixels of a line with its gap, active pixels, lines
  double activeClocks, linePeriod;    // N of every 2000 clocks, S clocks

  static SimulatorDesign read(const test::Board& board, unsigned port) {
    auto reg = [&](const char* name) {
      return static_cast<double>(board.peek("Device1_Process" + std::to_string(port) + "_CameraSimulator_" + name));
    };
    return {reg("Size_ImageWidth") * 32, reg("LineGap_Number") * 32, reg("Size_ImageHeight"), reg("FrameGap_Number"),
            reg("PixelFrequency_ActivePixel_Number"), reg("PixelFrequency_SequenceLength_ImageWidth")};
  }
  double lineGap() const { return line > width ? line - width : 0; }
  double frameGap() const { return frame > height ? frame - height : 0; }
  double pixelFrequency(std::uint32_t mode) const {
    return mode == 0 ? activeClocks * 32 / 2000 / 8e-9 / 1e6 : 3999.9999999999995;
  }
  double lineRate(std::uint32_t mode) const {
    if (mode == 0) return pixelFrequency(0) * 1e6 / line;
    return mode == 1 ? 1 / (linePeriod * 8e-9) : 32 / (width * 8e-9);
  }
  double frameRate(std::uint32_t mode) const {
    if (mode == 0) return pixelFrequency(0) * 1e6 / (line * frame);
    return mode == 1 ? lineRate(1) / frame : 1 / (height * linePeriod * 8e-9);
  }
};

// The gets of a port against its registers: width, the gaps its mode reports, the three
// rates and, unless a failed set left the stored height apart from the design's, the height.
inline void expectSimulatorGetsReportTheDesign(test::Instance& in, const test::Board& board, unsigned port,
                                               bool heightToo = true) {
  SCOPED_TRACE(testing::Message() << "port " << port);
  const SimulatorDesign d = SimulatorDesign::read(board, port);
  const std::uint32_t mode = in.getInt(FG_CAMERASIMULATOR_SELECT_MODE, port);
  EXPECT_EQ(static_cast<double>(in.getInt(FG_CAMERASIMULATOR_WIDTH, port)), d.width);
  if (heightToo) {
    EXPECT_EQ(static_cast<double>(in.getInt(FG_CAMERASIMULATOR_HEIGHT, port)), d.height);
  }
  EXPECT_EQ(static_cast<double>(in.getInt(FG_CAMERASIMULATOR_LINE_GAP, port)), mode == 0 ? d.lineGap() : 0);
  EXPECT_EQ(static_cast<double>(in.getInt(FG_CAMERASIMULATOR_FRAME_GAP, port)), mode == 2 ? 0 : d.frameGap());
  const struct {
    int id;
    double expected;
  } rates[] = {{FG_CAMERASIMULATOR_PIXEL_FREQUENCY, d.pixelFrequency(mode)},
               {FG_CAMERASIMULATOR_LINERATE, d.lineRate(mode)},
               {FG_CAMERASIMULATOR_FRAMERATE, d.frameRate(mode)}};
  for (const auto& r : rates) EXPECT_NEAR(in.getDouble(r.id, port), r.expected, r.expected * 1e-12) << r.id;
}

}  // namespace orca::acquisition
