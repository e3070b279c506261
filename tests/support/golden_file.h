// Documents compared with reviewed copies kept beside the tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace orca::test {

// A document compared with its reviewed copy in the file `golden`. On a difference the
// document is written to `actualFile` (beside the test, for a diff) and the first
// differing byte and its line are reported.
::testing::AssertionResult matchesGoldenFile(const std::string& document, const std::string& golden,
                                             const std::string& actualFile);

}  // namespace orca::test
