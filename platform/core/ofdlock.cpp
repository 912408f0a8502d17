#include "platform/core/ofdlock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

#include "platform/core/fileapi.h"
#include "platform/core/lasterror.h"

namespace platform::ofdlock {
namespace {
constexpr off_t gateOffset = reservedBase + 0;

// One marker pair per kind of access: an open with the access holds `access`; an open that does not
// share it holds `deny`.
struct MarkerPair {
  DWORD accessBit;
  DWORD shareBit;
  off_t access;
  off_t deny;
};
constexpr MarkerPair markerPairs[] = {
    {GENERIC_READ, FILE_SHARE_READ, reservedBase + 1, reservedBase + 4},
    {GENERIC_WRITE, FILE_SHARE_WRITE, reservedBase + 2, reservedBase + 5},
    {DELETE, FILE_SHARE_DELETE, reservedBase + 3, reservedBase + 6},
};

// fcntl with an OFD command on one range; EINTR is retried.
int ofdFcntl(int fd, int command, struct flock& lock) {
  int result;
  do {
    result = ::fcntl(fd, command, &lock);
  } while (result != 0 && errno == EINTR);
  return result;
}

struct flock rangeLock(short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  lock.l_pid = 0;  // required by the OFD commands
  return lock;
}

bool setLock(int fd, int command, short type, off_t start, off_t length) {
  struct flock lock = rangeLock(type, start, length);
  return ofdFcntl(fd, command, lock) == 0;
}

// True when another open holds a lock on the range that conflicts with one of the probe's type: a read
// probe meets write locks only, a write probe every lock.
bool otherConflicts(int fd, short probe, off_t start, off_t length) {
  struct flock lock = rangeLock(probe, start, length);
  return ofdFcntl(fd, F_OFD_GETLK, lock) == 0 && lock.l_type != F_UNLCK;
}

bool otherHolds(int fd, off_t start, off_t length) { return otherConflicts(fd, F_WRLCK, start, length); }

DWORD lastErrno() { return windowsErrorFromErrno(errno); }

// Holds the file's gate byte for its lifetime.
class Gate {
 public:
  Gate(int fd, bool exclusive) : fd_(fd) {
    held_ = setLock(fd, F_OFD_SETLKW, exclusive ? F_WRLCK : F_RDLCK, gateOffset, 1);
    error_ = held_ ? ERROR_SUCCESS : lastErrno();
  }
  ~Gate() {
    if (held_) setLock(fd_, F_OFD_SETLK, F_UNLCK, gateOffset, 1);
  }
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  DWORD error() const { return error_; }

 private:
  int fd_;
  bool held_ = false;
  DWORD error_ = ERROR_SUCCESS;
};

// The Windows rule: the new access must not be denied by another open, and the new sharing must not deny
// another open's access.
bool conflictsWithOthers(int fd, DWORD access, DWORD share) {
  for (const MarkerPair& pair : markerPairs) {
    if ((access & pair.accessBit) != 0 && otherHolds(fd, pair.deny, 1)) return true;
    if ((share & pair.shareBit) == 0 && otherHolds(fd, pair.access, 1)) return true;
  }
  return false;
}

bool takeMarker(int fd, off_t offset) { return setLock(fd, F_OFD_SETLK, F_RDLCK, offset, 1); }

// The markers of an open with this access and sharing.
bool takeMarkers(int fd, DWORD access, DWORD share) {
  for (const MarkerPair& pair : markerPairs) {
    if ((access & pair.accessBit) != 0 && !takeMarker(fd, pair.access)) return false;
    if ((share & pair.shareBit) == 0 && !takeMarker(fd, pair.deny)) return false;
  }
  return true;
}

void dropMarkers(int fd) { setLock(fd, F_OFD_SETLK, F_UNLCK, reservedBase + 1, 6); }

DWORD checkThenTake(int fd, DWORD access, DWORD share) {
  if (conflictsWithOthers(fd, access, share)) return ERROR_SHARING_VIOLATION;
  return takeMarkers(fd, access, share) ? ERROR_SUCCESS : lastErrno();
}

DWORD takeThenCheck(int fd, DWORD access, DWORD share) {
  if (!takeMarkers(fd, access, share)) return lastErrno();
  return conflictsWithOthers(fd, access, share) ? ERROR_SHARING_VIOLATION : ERROR_SUCCESS;
}

// A refused F_OFD_SETLK answers EAGAIN or EACCES.
DWORD lockError() { return (errno == EAGAIN || errno == EACCES) ? ERROR_LOCK_VIOLATION : lastErrno(); }
}  // namespace

DataRange clipToData(ULONGLONG start, ULONGLONG length) {
  const auto limit = static_cast<ULONGLONG>(reservedBase);
  if (start >= limit) return {static_cast<off_t>(limit), 0};
  ULONGLONG end = start + std::min(length, limit - start);
  return {static_cast<off_t>(start), static_cast<off_t>(end - start)};
}

DWORD claimShare(int fd, bool fdWritable, DWORD access, DWORD share) {
  Gate gate(fd, fdWritable);
  if (gate.error() != ERROR_SUCCESS) return gate.error();
  // With the gate shared, other openers may be inside too: such an open takes first, then looks.
  DWORD result = fdWritable ? checkThenTake(fd, access, share) : takeThenCheck(fd, access, share);
  if (result != ERROR_SUCCESS) dropMarkers(fd);
  return result;
}

bool refusedByOther(int fd, DataRange range, Transfer transfer) {
  const short probe = transfer == Transfer::read ? F_RDLCK : F_WRLCK;
  return range.length > 0 && otherConflicts(fd, probe, range.start, range.length);
}

DWORD lockRange(int fd, bool fdWritable, DataRange range, LockKind kind, LockWait wait) {
  const int command = wait == LockWait::untilGranted ? F_OFD_SETLKW : F_OFD_SETLK;
  const bool emulatedExclusive = kind == LockKind::exclusive && !fdWritable;
  if (emulatedExclusive && wait == LockWait::untilGranted) return ERROR_NOT_SUPPORTED;
  if (emulatedExclusive && otherHolds(fd, range.start, range.length)) return ERROR_LOCK_VIOLATION;
  const short type = kind == LockKind::exclusive && fdWritable ? F_WRLCK : F_RDLCK;
  return setLock(fd, command, type, range.start, range.length) ? ERROR_SUCCESS : lockError();
}

DWORD unlockRange(int fd, DataRange range) {
  return setLock(fd, F_OFD_SETLK, F_UNLCK, range.start, range.length) ? ERROR_SUCCESS : lastErrno();
}

}  // namespace platform::ofdlock
