// Error codes of the whole system. Failures are negative; 0 is success.
#pragma once

namespace orca::errors {

constexpr int kOk = 0;
constexpr int kShadingUnavailable = -1;      // Fg_AllocShading (last error only)
constexpr int kHostFunctionMissing = -12;    // host function or host handle missing; set of a read-only parameter
constexpr int kSoftwareTriggerBusy = -60;
constexpr int kHapNotOpened = -100;          // also: host gave no handle and has no last-error function
constexpr int kBufferTooSmall = -500;        // also: text storage could not be allocated
constexpr int kNullInstance = -2001;
constexpr int kNotSupported = -2031;         // host library or handle creation missing; unsupported value
constexpr int kInvalidParameter = -2070;
constexpr int kNoParameterInfo = -2075;      // also: simulator speed mode outside 0 to 2
constexpr int kConfigFileMissing = -2076;
constexpr int kDownscaleDoesNotFit = -2078;
constexpr int kPeriodDoesNotFit = -2079;
constexpr int kNotProvided = -2130;
constexpr int kNotSoftwareMode = -2140;
constexpr int kTriggerNotActive = -2141;
constexpr int kConfigLoadFailed = -5000;
constexpr int kConfigSaveFailed = -5001;
constexpr int kOutOfRange = -6000;
constexpr int kNotByteAligned = -7080;
constexpr int kKeyNotFound = -8000;          // inside the configuration parser only

// Identifier ranges and special identifiers.
constexpr int kLastOrdinaryId = 1000000;
constexpr int kDirectRegisterBase = 1000000;  // + register byte address
constexpr int kDirectDesignBase = 2000000;    // + host design item identifier
constexpr int kDescriptionQuery = 24114;

// Value type codes of set and get.
constexpr int kTypeUInt32 = 2;
constexpr int kTypeInt64 = 3;
constexpr int kTypeUInt64 = 4;
constexpr int kTypeDouble = 5;
constexpr int kTypeString = 6;

}  // namespace orca::errors
