// The parameter reference of an applet in Markdown: written from the applet's own
// declarations and from an instance started on the simulated board (its information
// records, descriptions, values after start-up, events and Info items).
#pragma once

#include <string>

namespace orca::tool {

class Session;

// Starts the session's applet with flags 0 and describes it; throws Failure.
std::string writeReference(Session& session);

}  // namespace orca::tool
