// Fuzz target: the runtime stand-in's image reader. The first input byte chooses what
// the rest is: an image as it stands (even), or a design description that is wrapped
// into an image with a valid header and checksum (odd), so that the description parser
// is reached. Whatever the bytes:
// - the runtime opens the image exactly when the reader accepts it, and never reads
//   outside the block (ASan);
// - an opened image answers every query as the parsed design says;
// - every open handle is closed once.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../../fuzz/harness.h"
#include "bitrun.h"
#include "hap_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string image = data[0] % 2 ? orca::sim::buildImage(rest) : rest;
  // An exact copy on the heap, so that a read past its end is seen.
  std::vector<char> block(image.begin(), image.end());

  orca::sim::Design design;
  std::string error;
  const bool parsed = orca::sim::parseImage(block.data(), block.size(), &design, &error);
  ORCA_FUZZ_CHECK(parsed || !error.empty(), "refused without a reason");

  const int openBefore = hapOpenHandleCount();
  void* hap = hapOpenMemory(block.data(), block.size(), 1);
  ORCA_FUZZ_CHECK((hap != nullptr) == parsed, "the runtime and the reader disagree: " + error);
  if (!hap) return 0;

  ORCA_FUZZ_CHECK(std::strcmp(hapDesignName(hap), design.name.c_str()) == 0, "design name");
  ORCA_FUZZ_CHECK(hapDmaCount(hap) == design.dmaCount && hapAppletId(hap) == design.appletId, "dma or applet id");
  const int count = hapRegisterCount(hap);
  ORCA_FUZZ_CHECK(count == static_cast<int>(design.registers.size()), "register count");
  ORCA_FUZZ_CHECK(hapRegisterName(hap, 0) == nullptr && hapRegisterName(hap, count + 1) == nullptr, "index range");
  for (int i = 1; i <= count; ++i) {
    const orca::sim::DesignRegister& r = design.registers[static_cast<std::size_t>(i - 1)];
    const char* name = hapRegisterName(hap, i);
    ORCA_FUZZ_CHECK(name && r.name == name, "register name " + r.name);
    ORCA_FUZZ_CHECK(hapRegisterAddress(hap, name) == r.address, "address of " + r.name);
    ORCA_FUZZ_CHECK(hapRegisterWidth(hap, r.address) == r.width, "width of " + r.name);
    ORCA_FUZZ_CHECK((hapRegisterWritable(hap, r.address) != 0) == r.writable, "access of " + r.name);
    HapValue init{};
    ORCA_FUZZ_CHECK(hapRegisterInit(hap, r.address, &init) == 1 && init.kind == static_cast<int>(r.init.kind),
                    "initial value of " + r.name);
    if (init.kind == 3) ORCA_FUZZ_CHECK(r.init.text == init.text, "initial text of " + r.name);
  }
  std::size_t items = 0;
  for (const HapItemRecord* item = hapItem(hap, 0); item; item = hapItem(hap, static_cast<int>(++items))) {
    ORCA_FUZZ_CHECK(items < design.items.size(), "more items than the design has");
    const orca::sim::DesignItem& expected = design.items[items];
    ORCA_FUZZ_CHECK(expected.name == item->name && expected.kind == item->kind, "item " + expected.name);
    if (item->parameter)
      ORCA_FUZZ_CHECK(item->parameter->entryCount >= 0 && (item->parameter->entryCount == 0 || item->parameter->entryNames),
                      "parameter of item " + expected.name);
  }
  ORCA_FUZZ_CHECK(items == design.items.size(), "fewer items than the design has");
  hapClose(hap);
  ORCA_FUZZ_CHECK(hapOpenHandleCount() == openBefore, "the handle was not closed");
  return 0;
}
