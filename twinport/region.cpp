#include "region.h"

#include "acquisition_port.h"
#include "param_ids.h"

namespace orca::acquisition {

}  // namespace orca::acquisition
