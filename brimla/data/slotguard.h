// A record file opened for one operation and closed when the guard goes, so no early return leaves it open.
// Owns the slot it opened; one thread.
#pragma once

#include <cstdint>
#include <string>

#include "brimla/data/filetable.h"

class SlotGuard {
 public:
  SlotGuard() = default;
  ~SlotGuard() { close(); }
  SlotGuard(const SlotGuard&) = delete;
  SlotGuard& operator=(const SlotGuard&) = delete;

  // openFile into this guard (an earlier file is closed first); answers its status.
  FileStatus open(const std::string& path, std::int16_t openMode) {
    close();
    return openFile(path.c_str(), openMode, slot_);
  }
  void close() {
    if (slot_ >= 0) closeFile(slot_);
    slot_ = -1;
  }
  std::int16_t slot() const { return slot_; }
  // Hands the open slot to the caller, who closes it; the guard forgets it.
  std::int16_t release() {
    std::int16_t slot = slot_;
    slot_ = -1;
    return slot;
  }

 private:
  std::int16_t slot_ = -1;
};
