// Parameter identifiers of the Selfcheck applet in the host numbering; those it shares
// with the acquisition applets keep their declarations there.
#pragma once

#include "../twinport/param_ids.h"

namespace orca::selfcheck {

using namespace orca::acquisition;  // NOLINT: the shared identifiers

enum TestParameterId : int {
  FG_OUTPUT_SELECT = 100000,
  FG_DMA_PERFORMANCE_OUTPUT_MODE = 400010,
  FG_DMA_PERFORMANCE_FRAMERATE = 400009,
  FG_CAMERA_PORT = 400005,
  FG_FPS = 200394,
  FG_NUMBER_OF_RAMS = 400006,
  FG_RAM_SIZE = 400007,
  FG_ERROR_OCCURRED = 300014,
  FG_ENABLE_RAM0 = 200390,
  FG_ENABLE_RAM1 = 200391,
  FG_ENABLE_RAM2 = 200392,
  FG_ENABLE_RAM3 = 200393,
  FG_ERROR_COUNT_RAM0 = 300010,
  FG_ERROR_COUNT_RAM1 = 300011,
  FG_ERROR_COUNT_RAM2 = 300012,
  FG_ERROR_COUNT_RAM3 = 300013,
  FG_IMAGE_COUNT_RAM0 = 300200,
  FG_IMAGE_COUNT_RAM1 = 300201,
  FG_IMAGE_COUNT_RAM2 = 300202,
  FG_IMAGE_COUNT_RAM3 = 300203,
  FG_INJECT_ERRORS_RAM0 = 300100,
  FG_INJECT_ERRORS_RAM1 = 300101,
  FG_INJECT_ERRORS_RAM2 = 300102,
  FG_INJECT_ERRORS_RAM3 = 300103,
  FG_GPO = 400001,
  FG_FRONT_GPO = 400002,
  FG_LED_MODE = 400004,
  FG_LED_PATTERN = 400003,
  FG_GENERATE_TEST_EVENT = 400008,
};

}  // namespace orca::selfcheck
