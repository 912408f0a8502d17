// The work memory of one record-layer operation (a key search or update, a delete's copy of its record):
// inside the object when it fits in inlineBytes, otherwise on the heap.
//
// - Owned by the operation that made it; the memory goes with the object.
// - reserve answers null when the heap cannot give the bytes (callers answer FS_NO_MEMORY); a later reserve
//   gives up the memory of the earlier one.
// - One thread: the operation's.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

template <std::size_t inlineBytes>
class WorkMemory {
 public:
  WorkMemory() = default;
  WorkMemory(const WorkMemory&) = delete;
  WorkMemory& operator=(const WorkMemory&) = delete;

  unsigned char* reserve(std::size_t bytes) {
    if (bytes <= inlineBytes) return inline_;
    heap_.reset(new (std::nothrow) unsigned char[bytes]);
    return heap_.get();
  }

 private:
  alignas(std::max_align_t) unsigned char inline_[inlineBytes];
  std::unique_ptr<unsigned char[]> heap_;
};
