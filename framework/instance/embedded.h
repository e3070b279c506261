// The byte blocks the build embeds in every applet library (cmake/embed.cpp.in): the
// hardware applet image and the icon.
#pragma once

#include "applet_definition.h"

extern "C" const unsigned char orcaHapImage_begin[];
extern "C" const unsigned char orcaHapImage_end[];
extern "C" const unsigned char orcaIcon_begin[];
extern "C" const unsigned char orcaIcon_end[];

namespace orca::instance {

inline ImageBlock embeddedImage() { return {orcaHapImage_begin, orcaHapImage_end}; }
inline ImageBlock embeddedIcon() { return {orcaIcon_begin, orcaIcon_end}; }

}  // namespace orca::instance
