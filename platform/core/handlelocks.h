// Internal to the file layer: the byte-range locks of one file handle, kept beside the kernel's
// open-file-description locks of its descriptor (ofdlock.h).
//
// Invariant, for every byte of the data area, between calls:
// - the kernel holds a write lock on the descriptor where a granted exclusive entry covers the byte, a read lock
//   where only granted shared entries cover it, and none where no granted entry does;
// - a granted exclusive entry overlaps no other entry, granted or waiting; shared entries may overlap (a handle
//   stacks shared locks), and the kernel keeps a byte locked until the last entry covering it goes;
// - an entry whose call still waits for the kernel is not granted: it conflicts with the handle's new requests
//   but neither releases nor guards anything.
// So a transfer inside a granted entry of the handle is settled here, without asking the kernel.
//
// Threads: the owner guards the object with one mutex, held around every call; lock with LockWait::untilGranted
// lets it go while the kernel waits and takes it again.
#pragma once

#include <list>
#include <mutex>
#include <vector>

#include "platform/core/ofdlock.h"
#include "platform/core/wintypes.h"

namespace platform {

class HandleLocks {
 public:
  // fdWritable: the descriptor was opened for writing, so it may take write locks.
  HandleLocks(int fd, bool fdWritable) : fd_(fd), fdWritable_(fdWritable) {}
  HandleLocks(const HandleLocks&) = delete;
  HandleLocks& operator=(const HandleLocks&) = delete;

  // Locks the range for the handle. An exclusive request conflicting with any entry of the handle over the range,
  // or a shared one with an exclusive entry, answers ERROR_LOCK_VIOLATION at once; otherwise as
  // ofdlock::lockRange. guard is the owner's lock of its mutex.
  DWORD lock(std::unique_lock<std::mutex>& guard, ofdlock::DataRange range, ofdlock::LockKind kind,
             ofdlock::LockWait wait);
  // Releases one granted entry of exactly that range; the kernel keeps the parts other entries still cover.
  // ERROR_NOT_LOCKED when the handle holds no such entry.
  DWORD unlock(ofdlock::DataRange range);

  // Whether the transfer over range is refused: a write by a shared entry of the handle over any part of it;
  // otherwise, unless a granted entry of the handle covering the whole range settles it (an exclusive one, or a
  // shared one for a read), by another open's lock that refuses it.
  bool refuses(ofdlock::DataRange range, ofdlock::Transfer transfer) const;

 private:
  struct Entry {
    ofdlock::DataRange range;
    ofdlock::LockKind kind = ofdlock::LockKind::exclusive;
    bool granted = false;
  };

  bool conflictsWithOwn(const ofdlock::DataRange& range, ofdlock::LockKind kind) const;
  bool ownSharedOver(const ofdlock::DataRange& range) const;
  bool ownSettles(const ofdlock::DataRange& range, ofdlock::Transfer transfer) const;
  // The parts of range that no granted entry other than leaving covers.
  std::vector<ofdlock::DataRange> uncoveredParts(const ofdlock::DataRange& range, const Entry* leaving) const;

  const int fd_;
  const bool fdWritable_;
  std::list<Entry> entries_;  // a list: a waiting call keeps its entry while others come and go
};

}  // namespace platform
