// The instance's binding to the host library: the library handle, the host functions
// looked up by name, the host handle for board and design, the parameter information
// container and the instance's last error.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "../metadata/info_tree.h"

namespace orca::host {

struct HostFunctionTable {
  int (*getAppletId)(void* host, void* argument) = nullptr;
  int (*setParameterWithType)(void* host, int id, const void* value, unsigned port, int type) = nullptr;
  int (*getParameterWithType)(void* host, int id, void* value, unsigned port, int type) = nullptr;
  std::int64_t (*getLastPicNumberEx)(void* host, unsigned dma, void* memory) = nullptr;
  std::int64_t (*getLastPicNumberBlockingEx)(void* host, std::int64_t picture, unsigned dma, int timeout,
                                             void* memory) = nullptr;
  int (*freeGrabber)(void* host) = nullptr;
  int (*getLastErrorNumber)(void* host) = nullptr;
  std::int64_t (*getStatusEx)(void* host, int parameter, std::int64_t data, unsigned dma, void* memory) = nullptr;
  int (*acquireEx)(void* host, unsigned dma, std::int64_t count, int flags, void* memory) = nullptr;
  int (*stopAcquireEx)(void* host, unsigned dma, void* memory, int flags) = nullptr;
  void* (*getParameterInfo)(void* host, int port) = nullptr;
};

// A plain 32-bit code that calls on any thread write and read without a lock: the last
// writer wins, and a reader sees one writer's code whole.
class SharedCode {
 public:
  SharedCode& operator=(std::int32_t code) {
    value.store(code, std::memory_order_relaxed);
    return *this;
  }
  operator std::int32_t() const { return value.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::int32_t> value{0};
};

// Process-wide memory of the most recent successful host handle creation (read by Info).
void* lastBoardHandle();
void* lastHapHandle();

class HostBinding {
 public:
  using InitSlaveAware = void* (*)(const char* hapFileName, void* board, void* hap, int flags);
  using Init = void* (*)(const char* hapFileName, void* board, void* hap);
  using IdByName = int (*)(void* host, const char* name);
  using LastError = int (*)(void* host);

  HostBinding();
  HostBinding(const HostBinding&) = delete;
  HostBinding& operator=(const HostBinding&) = delete;
  // Unloads the library, then closes the HAP handle, then frees the table and records.
  ~HostBinding();

  // Loads the host library by bare name (platform search order) and looks up its
  // functions; 0, or -2031 when the library cannot be loaded.
  int bind(const char* libraryName);
  // 0, -2031 when neither creation function exists, or the host's last error for a
  // null handle when creation gives no handle (-100 without a last-error function or
  // when that error is not negative).
  int createHostHandle(const char* hapFileName, void* board, void* hap, int flags);

  int parameterIdOf(const char* name) const;
  int setHostParameter(int id, const void* value, unsigned port, int type) const;
  int getHostParameter(int id, void* value, unsigned port, int type) const;
  void* hostParameterInfo() const;
  // The host's last error for this host handle, -12 without the function or a handle.
  int hostLastError() const;

  std::unique_ptr<HostFunctionTable> functions;
  void* hostHandle = nullptr;
  void* boardHandle = nullptr;
  void* hapHandle = nullptr;
  void* library = nullptr;
  InitSlaveAware initHandleSlaveAware = nullptr;
  Init initHandle = nullptr;
  IdByName parameterIdByName = nullptr;
  LastError lastErrorNumber = nullptr;
  std::unique_ptr<metadata::InfoTree> parameterInfo;
  SharedCode lastError;  // set and get write it under the parameter lock, other exports without
};

}  // namespace orca::host
