// Internal to the file layer: a shared read-only memory mapping of one open file, from which reads are copied
// instead of read with a system call.
//
// - Only a file on a local file system is mapped (mappableFileSystem): there the mapping and every descriptor's
//   reads and writes are one page cache, so a copy sees what any process wrote up to that moment, as pread does. On
//   a network or user-space file system, where a mapping may lag behind other machines' writes, copy answers false
//   and the caller reads from the file.
// - Nothing is kept but the window: the bytes are the file's own pages at the moment of the copy.
// - A file that grew (file growth extends it in place) is mapped again when a copy reaches past the mapping; a copy
//   past the end of the file answers false (the caller's read then ends short).
// - A file cut under the mapping by another handle or process raises SIGBUS where a page lies past its new end:
//   the process's handler (installed with the first mapping, passing every other SIGBUS to the handler that was
//   there) lays a zero page over the page of a copy in progress, the copy answers false, and the mapping is made
//   again from the file's size at the next copy. The owner drops the mapping itself when it cuts the file (drop).
//
// Threads: the owner guards the object with its file's mutex; copy may be called on any thread.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace platform {

// Whether files on a file system of this type (statfs f_type) are mapped: the local disk and memory file systems.
bool mappableFileSystem(unsigned long type);

class FileMapping {
 public:
  explicit FileMapping(int fd) : fd_(fd) {}
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // Copies size bytes at offset into buffer; false, with nothing promised in buffer, when the file is not mapped
  // (not mappable, past its end, or cut meanwhile).
  bool copy(off_t offset, void* buffer, std::size_t size);
  // Gives up the mapping (the file is about to shrink); the next copy maps it again.
  void drop();

 private:
  enum class State { unknown, unmappable, mapped };
  // Maps the file as it is now; false when it cannot or may not be.
  bool remap();

  const int fd_;
  State state_ = State::unknown;
  char* base_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace platform
