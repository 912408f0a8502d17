// Internal to platform/print: laying out the information structures the enumerations answer in a
// caller's buffer: the structures first, then their texts and DEVMODEs. With a null buffer it only counts
// the bytes needed. Only the platform/print sources include this header.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/core/lasterror.h"
#include "platform/core/wintypes.h"
#include "platform/print/printers.h"

namespace platform::print {

class InfoPacker {
 public:
  InfoPacker(LPBYTE buffer, std::size_t structureBytes) : buffer_(buffer), next_(structureBytes) {}

  LPSTR text(const std::string& value) {
    const std::size_t at = next_;
    next_ += value.size() + 1;
    if (buffer_ == nullptr) return nullptr;
    std::memcpy(buffer_ + at, value.c_str(), value.size() + 1);
    return reinterpret_cast<LPSTR>(buffer_ + at);
  }
  // Null for an empty text.
  LPSTR optionalText(const std::string& value) { return value.empty() ? nullptr : text(value); }
  LPDEVMODE devMode(const DEVMODE& value) {
    next_ = (next_ + alignof(DEVMODE) - 1) / alignof(DEVMODE) * alignof(DEVMODE);
    const std::size_t at = next_;
    next_ += sizeof(DEVMODE);
    if (buffer_ == nullptr) return nullptr;
    std::memcpy(buffer_ + at, &value, sizeof value);
    return reinterpret_cast<LPDEVMODE>(buffer_ + at);
  }
  template <class T>
  T* structure(std::size_t index) {
    return buffer_ == nullptr ? nullptr : reinterpret_cast<T*>(buffer_) + index;
  }
  std::size_t size() const { return next_; }

 private:
  LPBYTE buffer_;
  std::size_t next_;
};

// Counts, then lays out what `pack`(InfoPacker&) places after `structureBytes` of structures; *needed the
// bytes it takes. FALSE with ERROR_INSUFFICIENT_BUFFER when they do not fit in the buffer.
template <class Pack>
BOOL layOutInfo(std::size_t structureBytes, Pack pack, LPBYTE buffer, DWORD bufferSize, LPDWORD needed) {
  InfoPacker counter(nullptr, structureBytes);
  pack(counter);
  if (needed != nullptr) *needed = static_cast<DWORD>(counter.size());
  if (counter.size() > bufferSize || (buffer == nullptr && counter.size() > 0)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  InfoPacker writer(buffer, structureBytes);
  pack(writer);
  return TRUE;
}

}  // namespace platform::print
