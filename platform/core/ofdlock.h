// Open-file-description locks (F_OFD_*): the byte-range locks behind LockFile and the share-mode markers
// behind CreateFile. Such locks belong to the open file, not to the process: two opens in one process
// exclude each other as two processes do, and every lock of an open goes when its descriptor is closed.
//
// On-disk protocol (every process that opens our files follows it):
//   offsets below reservedBase          data; LockFile ranges are clipped to end there
//   reservedBase + 0  (gate)            exclusive lock, held only while an open checks and takes its markers
//   reservedBase + 1  (access read)     shared lock held by an open with read access
//   reservedBase + 2  (access write)    shared lock held by an open with write access
//   reservedBase + 3  (access delete)   shared lock held by an open with delete access
//   reservedBase + 4  (deny read)       shared lock held by an open without FILE_SHARE_READ
//   reservedBase + 5  (deny write)      shared lock held by an open without FILE_SHARE_WRITE
//   reservedBase + 6  (deny delete)     shared lock held by an open without FILE_SHARE_DELETE
// A descriptor opened read-only cannot take an exclusive lock; it takes the gate shared instead and takes
// its markers before it checks the others, so two racing opens can both lose but never both win.
// Internal to the file layer. Every function may be called from any thread.
#pragma once

#include <sys/types.h>

#include "platform/core/wintypes.h"

namespace platform::ofdlock {

constexpr off_t reservedBase = 0x7FFF'FFFF'0000'0000;

// A byte range of data, clipped to end below the reserved area.
struct DataRange {
  off_t start = 0;
  off_t length = 0;  // 0 when nothing of the range lies below the reserved area
};
DataRange clipToData(ULONGLONG start, ULONGLONG length);

// Checks the Windows sharing rule against every other open of the file and, when it holds, takes the
// markers of this open (access: GENERIC_READ, GENERIC_WRITE, DELETE bits; share: FILE_SHARE_* bits).
// Answers ERROR_SUCCESS, ERROR_SHARING_VIOLATION, or the Windows code of a failing fcntl.
DWORD claimShare(int fd, bool fdWritable, DWORD access, DWORD share);

// True when another open file holds a lock over part of the data range.
bool heldByOther(int fd, DataRange range);

// Takes a non-blocking exclusive lock on the range (a shared one on a read-only descriptor, after making
// sure no other open holds any part of it). Answers ERROR_SUCCESS or ERROR_LOCK_VIOLATION.
DWORD lockRange(int fd, bool fdWritable, DataRange range);

// Releases a range this open holds.
DWORD unlockRange(int fd, DataRange range);

}  // namespace platform::ofdlock
