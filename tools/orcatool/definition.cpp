/*
 * Reaches an applet's definition by casting the instance pointer to FgDsWrapper, then down to
 * FgDsWrapperImpl, and asking it.
 */
#include "definition.h"

#include "../../framework/instance/instance.h"

namespace orca::tool {

const instance::AppletDefinition& definitionOf(void* instance) {
  const auto* wrapper = static_cast<const instance::FgDsWrapper*>(instance);
  return static_cast<const instance::FgDsWrapperImpl*>(wrapper)->applet();
}

}  // namespace orca::tool
