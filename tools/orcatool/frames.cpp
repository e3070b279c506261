/*
 * Grabs pictures from one DMA channel of the simulated board into frame memory taken from the host
 * library, and writes single frames as PNG or PGM files. grab reads the channel's geometry and
 * format, allocates four frame buffers through Memory, starts the acquisition, and only then
 * creates Running. Because locals are destroyed in reverse order, the acquisition is stopped
 * before Memory frees the buffers. For each picture, grab blocks until its number arrives, copies
 * it out in two calls (the first only learns its size) and hands it to the callback. writePng
 * keeps one byte per pixel, while writePgm keeps the frame's own depth.
 */
#include "frames.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_WINDOWS_UTF8
#include <stb/stb_image_write.h>

#include <algorithm>
#include <fstream>

#include "../loader/error_text.h"
#include "os.h"

namespace orca::tool {

namespace os = orca::templates::platform::os;

namespace {

using AllocMem = int (*)(unsigned, std::size_t, int, void**);
using FreeMem = int (*)(void*);
using CopyFrame = int (*)(void*, std::int64_t, void*, std::size_t, SimFrameInfo*);

// Resolves a host export by name. A null host and an absent symbol both throw with code 0, so
// callers never receive a null function pointer.
template <class Function>
Function hostFunction(void* host, const char* name) {
  void* f = host ? os::findSymbol(host, name) : nullptr;
  if (!f) throw Failure{0, std::string("the host library offers no ") + name + " (frame memory of the simulated board)"};
  return reinterpret_cast<Function>(f);
}

// Turns a nonzero return code into a Failure carrying that code and its text; zero passes through
// silently.
void check(int code) {
  if (code != 0) throw Failure{code, loader::errorText(code)};
}

// Frame memory from the host, freed when it goes.
class Memory {
 public:
  // The free function is resolved in the initializer list, before allocation, so a host without
  // Fg_simFreeMem throws before any memory is taken. If the allocation itself fails, the
  // constructor throws and the destructor never runs.
  Memory(void* host, unsigned frames, std::size_t frameBytes, int format)
      : release(hostFunction<FreeMem>(host, "Fg_simFreeMem")) {
    check(hostFunction<AllocMem>(host, "Fg_simAllocMem")(frames, frameBytes, format, &memory));
  }
  ~Memory() { release(memory); }
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;
  // Set by the host's allocator through the out-pointer passed in the constructor.
  void* memory = nullptr;

 private:
  FreeMem release;
};

// Stops the acquisition when grabbing ends early, so that its memory can go.
class Running {
 public:
  Running(Session& session, unsigned dma) : session(session), dma(dma) {}
  // Runs on every exit from grab, the normal end of the loop included; the stop call's result is
  // ignored.
  ~Running() { session.exports().Fg_stopAcquireEx(session.instanceRef(), dma, nullptr, 0); }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  Session& session;
  unsigned dma;
};

// The 8 bits of each pixel.
std::vector<std::uint8_t> eightBits(const Grabbed& frame) {
  // Uses the last byte of each pixel. With 2 bytes per pixel, a 4x2 frame yields 8 bytes taken
  // from offsets 1, 3, 5 and so on up to 15.
  const std::size_t pixels = std::size_t{frame.info.width} * frame.info.height;
  const unsigned step = frame.info.bytesPerPixel;
  std::vector<std::uint8_t> out(pixels);
  for (std::size_t i = 0; i < pixels; ++i) out[i] = frame.bytes[i * step + step - 1];
  return out;
}

}  // namespace

void grab(Session& session, void* host, unsigned dma, long long count, int timeoutSeconds,
          const std::function<void(const Grabbed&)>& each) {
  std::uint32_t bytesPerLine = 0, lines = 0;
  // A nonzero answer means the design has no such channel; the geometry found here sizes the frame
  // buffers.
  if (simFrameGeometry(session.simulatedBoard(), dma, &bytesPerLine, &lines) != 0)
    throw Failure{0, "the design has no DMA channel " + std::to_string(dma)};
  // Kept when reading FG_FORMAT throws, following the comment in the catch block.
  int format = 3;
  try {
    format = session.get("FG_FORMAT", dma)["value"].get<int>();
  } catch (const Failure&) {
    // An applet without a format parameter sends 8-bit gray.
  }
  // Four buffers of bytesPerLine times lines each. The max with 1 keeps a zero geometry from
  // requesting zero bytes.
  Memory memory(host, 4, std::max<std::size_t>(1, std::size_t{bytesPerLine} * lines), format);
  const CopyFrame copy = hostFunction<CopyFrame>(host, "Fg_simCopyFrame");
  const loader::AppletExports& x = session.exports();
  // Started before Running exists, so a start that fails throws without a stop call.
  check(x.Fg_AcquireEx(session.instanceRef(), dma, count, 0, memory.memory));
  Running running(session, dma);
  // Picture numbers count from 1, so a count of 3 waits for pictures 1, 2 and 3 in turn.
  for (long long picture = 1; picture <= count; ++picture) {
    // A negative result throws with the instance's last error; Running then stops the acquisition
    // as the stack unwinds.
    if (x.Fg_getLastPicNumberBlockingEx(session.instanceRef(), picture, dma, timeoutSeconds, nullptr) < 0) {
      int code = x.Fg_getLastErrorNumber(session.instanceRef());
      throw Failure{code, "no picture " + std::to_string(picture) + " on DMA " + std::to_string(dma) + " within " +
                              std::to_string(timeoutSeconds) + " s of simulated time (" + loader::errorText(code) + ")"};
    }
    Grabbed frame;
    // The first call passes no buffer and only fills the info, including its size. The second call
    // copies exactly that many bytes.
    check(copy(memory.memory, picture, nullptr, 0, &frame.info));
    frame.bytes.resize(frame.info.size);
    check(copy(memory.memory, picture, frame.bytes.data(), frame.bytes.size(), &frame.info));
    each(frame);
  }
}

double frameRate(std::int64_t firstNs, std::int64_t lastNs, long long frames) {
  // Counts intervals rather than frames: 10 frames spread over 0.9e9 ns give 9 intervals, which is
  // 10 frames per second. Fewer than two frames, or a last time not after the first, give 0.
  if (frames < 2 || lastNs <= firstNs) return 0;
  return static_cast<double>(frames - 1) * 1e9 / static_cast<double>(lastNs - firstNs);
}

void writePng(const std::string& path, const Grabbed& frame) {
  std::vector<std::uint8_t> pixels = eightBits(frame);
  const int width = static_cast<int>(frame.info.width), height = static_cast<int>(frame.info.height);
  // The row stride equals the width because eightBits packs one byte per pixel. A zero dimension
  // is reported as a failure to write.
  if (width == 0 || height == 0 || !stbi_write_png(path.c_str(), width, height, 1, pixels.data(), width))
    throw Failure{0, "cannot write " + path};
}

void writePgm(const std::string& path, const Grabbed& frame) {
  std::ofstream file(path, std::ios::binary);
  // Only 2 bytes per pixel counts as wide. Any other depth writes the bytes unchanged with a
  // maximum value of 255.
  const bool wide = frame.info.bytesPerPixel == 2;
  file << "P5\n" << frame.info.width << " " << frame.info.height << "\n" << (wide ? 65535 : 255) << "\n";
  if (wide) {
    // PGM keeps 16-bit samples most significant byte first.
    std::vector<std::uint8_t> swapped(frame.bytes.size());
    // Swaps each byte pair so the high byte comes first. With an odd byte count, the last byte of
    // swapped stays zero.
    for (std::size_t i = 0; i + 1 < frame.bytes.size(); i += 2) {
      swapped[i] = frame.bytes[i + 1];
      swapped[i + 1] = frame.bytes[i];
    }
    file.write(reinterpret_cast<const char*>(swapped.data()), static_cast<std::streamsize>(swapped.size()));
  } else {
    file.write(reinterpret_cast<const char*>(frame.bytes.data()), static_cast<std::streamsize>(frame.bytes.size()));
  }
  // The stream is checked once, at the end; a failed open or any failed write leaves it false.
  if (!file) throw Failure{0, "cannot write " + path};
}

}  // namespace orca::tool
