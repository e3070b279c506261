/*
 * Compares a document byte for byte with its golden file and, on a mismatch, saves the document
 * and locates the first difference.
 */
#include "golden_file.h"

#include <algorithm>
#include <cstddef>

#include "environment.h"

namespace orca::test {

::testing::AssertionResult matchesGoldenFile(const std::string& document, const std::string& golden,
                                             const std::string& actualFile) {
  const std::string expected = readFile(golden);
  // A missing file reads as empty, so an empty golden file is reported as missing too.
  if (expected.empty()) return ::testing::AssertionFailure() << "golden file " << golden << " missing";
  if (document == expected) return ::testing::AssertionSuccess();
  writeFile(actualFile, document);
  std::size_t at = 0;
  while (at < document.size() && at < expected.size() && document[at] == expected[at]) ++at;
  return ::testing::AssertionFailure()
         << "the document differs from the golden file from byte " << at << " on (line "
         << std::count(document.begin(), document.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1
         << "); it was written to " << actualFile;
}

}  // namespace orca::test
