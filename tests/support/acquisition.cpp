/*
 * Drives one acquisition: construction creates simulated host memory and starts Fg_AcquireEx into
 * it, destruction stops the acquisition before freeing that memory, and delivered pictures are
 * copied out on request.
 */
#include "acquisition.h"

namespace orca::test {

Acquisition::Acquisition(Instance& instance, unsigned dma, std::int64_t pictures, unsigned slots,
                         std::size_t frameBytes, int format)
    : instance(instance), dma(dma) {
  memory = simHostMemoryCreate(slots, frameBytes, format, &result);
  // If creation fails, Fg_AcquireEx is skipped and started() reports the code creation wrote into
  // result.
  if (memory) result = instance.exports().Fg_AcquireEx(instance.ref(), dma, pictures, 0, memory);
}

Acquisition::~Acquisition() {
  instance.exports().Fg_stopAcquireEx(instance.ref(), dma, nullptr, 0);
  simHostMemoryDestroy(memory);
}

std::int64_t Acquisition::waitFor(std::int64_t picture, int timeoutSeconds) {
  return instance.exports().Fg_getLastPicNumberBlockingEx(instance.ref(), picture, dma, timeoutSeconds, nullptr);
}

Frame Acquisition::frame(std::int64_t picture) const {
  Frame f;
  // A copy without a buffer only fills in info, including its size; the second copy then fills
  // exactly that many bytes.
  f.result = simHostMemoryCopy(memory, picture, nullptr, 0, &f.info);
  if (f.result != 0) return f;
  f.bytes.resize(f.info.size);
  f.result = simHostMemoryCopy(memory, picture, f.bytes.data(), f.bytes.size(), &f.info);
  return f;
}

}  // namespace orca::test
