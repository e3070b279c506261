// The layout of the acquisition applets' parameter information tree; Twinport builds
// it for both ports and Widelane for its one, each port keeping what it serves.
#pragma once

#include "../framework/metadata/tree_layout.h"
#include "../framework/params/span.h"

namespace orca::acquisition {

Span<metadata::TreeNode> acquisitionTree();

}  // namespace orca::acquisition
