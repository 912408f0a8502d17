// Open-file-description locks (F_OFD_*): the byte-range locks behind LockFile and LockFileEx and the
// share-mode markers behind CreateFile. Such locks belong to the open file, not to the process: two opens
// in one process exclude each other as two processes do, and every lock of an open goes when its
// descriptor is closed.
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
//
// Data ranges: a shared lock is a read lock (F_RDLCK, which any of our descriptors may take: they are all
// opened for reading), an exclusive lock a write lock (F_WRLCK) on a descriptor opened for writing. A
// read-only descriptor holds an exclusive lock as a read lock taken after making sure no other open holds
// any part of the range: it refuses other opens' writes and exclusive locks but, unlike a write lock, not
// their reads and shared locks (nothing tells it from a shared lock), and it cannot be waited for.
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

enum class LockKind { shared, exclusive };
enum class LockWait { failImmediately, untilGranted };
enum class Transfer { read, write };

// True when another open file holds a lock over part of the data range that refuses the transfer: an
// exclusive lock refuses a read, any lock a write.
bool refusedByOther(int fd, DataRange range, Transfer transfer);

// Locks the range as said above. Without waiting a conflict answers ERROR_LOCK_VIOLATION; with it the call
// blocks until the conflicting locks go (an exclusive lock on a read-only descriptor answers
// ERROR_NOT_SUPPORTED instead). Other failures answer their Windows code.
DWORD lockRange(int fd, bool fdWritable, DataRange range, LockKind kind, LockWait wait);

// Releases a range this open holds.
DWORD unlockRange(int fd, DataRange range);

}  // namespace platform::ofdlock
