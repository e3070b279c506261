// The declarations an applet was built from, reached through its instance.
#pragma once

namespace orca::instance {
struct AppletDefinition;
}

namespace orca::tool {

// `instance` is what the applet's Std_entry returned: its FgDsWrapperImpl, which keeps
// the definition it was built from. The tool is built from the same sources as the
// applets it ships with, so it reads that object as the applet does.
const instance::AppletDefinition& definitionOf(void* instance);

}  // namespace orca::tool
