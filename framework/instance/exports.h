// The 31 exported functions of every applet library, with C names. The first argument
// of all but Std_entry and Info is the caller's variable holding the instance pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define ORCA_EXPORT
#else
// On Windows the macro expands to nothing. Elsewhere it marks the entry points with default
// visibility, so they stay exported even when a build hides symbols by default.
#define ORCA_EXPORT __attribute__((visibility("default")))
#endif

namespace orca::instance {
// A forward declaration is enough, because callers only store and pass pointers to the instance.
// They never see its layout.
class FgDsWrapper;
}
using OrcaInstanceRef = orca::instance::FgDsWrapper**;

extern "C" {
// Creates an instance and returns its pointer. The caller keeps that pointer in a variable, and
// the variable's address is the ref passed to the other exports.
ORCA_EXPORT orca::instance::FgDsWrapper* Std_entry(void* boardHandle, int* errorOut, int flags);
// Takes no instance, so it can be called before Std_entry.
ORCA_EXPORT int Info(int item, unsigned index, unsigned subIndex, void* data, const char** text);
// type selects how the memory behind value is read, for example 32-bit integer, 64-bit integer or
// double.
ORCA_EXPORT int Fg_setParameterWithType(OrcaInstanceRef ref, int id, void* value, unsigned port, int type);
// For the 64-bit integer types, all 8 bytes at value are zeroed before the read.
ORCA_EXPORT int Fg_getParameterWithType(OrcaInstanceRef ref, int id, void* value, unsigned port, int type);
ORCA_EXPORT int Fg_getNrOfParameter(OrcaInstanceRef ref);
ORCA_EXPORT const char* Fg_getParameterName(OrcaInstanceRef ref, int index);
ORCA_EXPORT int Fg_getParameterId(OrcaInstanceRef ref, int index);
ORCA_EXPORT int Fg_getParameterIdByName(OrcaInstanceRef ref, const char* name);
// Returns 0 both for a null reference and for a failure, so 0 cannot be told apart from an empty
// mask.
ORCA_EXPORT std::uint64_t Fg_getEventMask(OrcaInstanceRef ref, const char* name);
ORCA_EXPORT const char* Fg_getEventName(OrcaInstanceRef ref, std::uint64_t mask);
// Returns null when the reference is null or the host lacks the entry.
ORCA_EXPORT void* Fg_getParameterInfo(OrcaInstanceRef ref, int port);
ORCA_EXPORT int Fg_getParameterInfoXML(OrcaInstanceRef ref, int port, char* buffer, std::size_t* length);
ORCA_EXPORT int Fg_saveConfig(OrcaInstanceRef ref, const char* path);
ORCA_EXPORT int Fg_loadConfig(OrcaInstanceRef ref, const char* path);
// The acquisition calls forward to the host function table. A negative result leaves the host's
// own error as the last error.
ORCA_EXPORT int Fg_AcquireEx(OrcaInstanceRef ref, unsigned dma, std::int64_t count, int flags, void* memory);
ORCA_EXPORT int Fg_stopAcquireEx(OrcaInstanceRef ref, unsigned dma, void* memory, int flags);
ORCA_EXPORT std::int64_t Fg_getLastPicNumberEx(OrcaInstanceRef ref, unsigned dma, void* memory);
ORCA_EXPORT std::int64_t Fg_getLastPicNumberBlockingEx(OrcaInstanceRef ref, std::int64_t picture, unsigned dma,
                                                       int timeout, void* memory);
ORCA_EXPORT std::int64_t Fg_getStatusEx(OrcaInstanceRef ref, int parameter, std::int64_t data, unsigned dma,
                                        void* memory);
ORCA_EXPORT int Fg_getAppletId(OrcaInstanceRef ref, void* argument);
// Clears the caller's variable and frees the instance; the caller must not use the old pointer
// again.
ORCA_EXPORT int Fg_FreeGrabber(OrcaInstanceRef ref);
// Returns kNullInstance for a null reference rather than a stored code.
ORCA_EXPORT int Fg_getLastErrorNumber(OrcaInstanceRef ref);
ORCA_EXPORT void* Fg_AllocShading(OrcaInstanceRef ref, void* a, void* b, void* c);
// Each shading call below stores its result, success included, as the last error.
ORCA_EXPORT int Fg_FreeShading(OrcaInstanceRef ref, void* a, void* b, void* c);
ORCA_EXPORT int Shad_SetSubValueLine(OrcaInstanceRef ref, void* a, void* b, void* c, float value);
ORCA_EXPORT int Shad_SetMultValueLine(OrcaInstanceRef ref, void* a, void* b, void* c, float value);
ORCA_EXPORT int Shad_SetFixedPatternNoiseLine(OrcaInstanceRef ref, void* a, void* b, void* c, int value);
ORCA_EXPORT int Shad_GetMaxLine(OrcaInstanceRef ref, void* a, void* b, void* c);
ORCA_EXPORT int Shad_GetAccess(OrcaInstanceRef ref, void* a, void* b, void* c);
ORCA_EXPORT int Shad_FreeAccess(OrcaInstanceRef ref, void* a, void* b, void* c);
ORCA_EXPORT int Shad_WriteActLine(OrcaInstanceRef ref, void* a, void* b, void* c);
}
