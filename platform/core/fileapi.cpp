/*
 * Serves Win32 file calls with POSIX ones: a handle leads to a FileObject with one descriptor, the
 * access it was opened with, and a position kept here, not in the kernel. CreateFile goes through
 * openFile, which opens, claims the share mode and only then truncates. Reads and writes run
 * through transferAt, which checks access and takes the object's mutex, to transferUnder, which
 * checks locks and moves the bytes. Helpers answer a DWORD error; the public calls turn it into
 * SetLastError and a failing result. Calls on paths use openFile to copy or to probe sharing.
 */
#include "platform/core/fileapi.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/core/cformat.h"
#include "platform/core/filemapping.h"
#include "platform/core/handlelocks.h"
#include "platform/core/handles.h"
#include "platform/core/lasterror.h"
#include "platform/core/ofdlock.h"

namespace {
using platform::ofdlock::DataRange;
using platform::ofdlock::LockKind;
using platform::ofdlock::LockWait;
using platform::ofdlock::Transfer;

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD sharedAccess = GENERIC_READ | GENERIC_WRITE | DELETE;

// The kernel object behind a file handle: one open file description, its position and its locks.
class FileObject final : public platform::KernelObject {
 public:
  FileObject(int descriptor, DWORD granted, bool writable)
      : fd(descriptor), access(granted), locks(descriptor, writable), mapping(descriptor) {}
  ~FileObject() override { ::close(fd); }

  const int fd;
  // The access the caller asked for. The descriptor is usually open for reading and writing
  // whatever that was, so this field, not the kernel, refuses a write on a read handle.
  const DWORD access;
  std::mutex mutex;  // guards position, locks and mapping
  // The Win32 file pointer. Transfers use pread and pwrite, which leave the descriptor's own
  // offset alone, so nothing else records where the next read or write starts.
  LONGLONG position = 0;
  platform::HandleLocks locks;
  platform::FileMapping mapping;  // made by the first read from it
};
using FilePtr = std::shared_ptr<FileObject>;

// Answers FALSE so that a caller can set the error and return in one statement; GetTempFileName
// returns the same value as its 0.
BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Reads errno, so it must run before any other call that could change it.
DWORD errnoError(const char* path = nullptr) { return platform::windowsErrorFromErrno(errno, path); }

// The returned pointer shares ownership, so the object and its descriptor outlive the operation
// even if another thread closes the handle meanwhile. A handle of another kind counts as invalid
// too.
FilePtr fileOf(HANDLE handle) {
  FilePtr file = platform::lookupHandleAs<FileObject>(handle);
  if (file == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

// The high half is widened before the shift, which would otherwise push it out of 32 bits: low 5
// and high 1 give 0x100000005.
ULONGLONG joinParts(DWORD low, DWORD high) { return (static_cast<ULONGLONG>(high) << 32) | low; }

bool hasWriteBit(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// Trailing slashes are dropped first, so "a/b/" gives "a"; "/x" gives "/" and a bare "x" gives
// ".".
std::string parentOf(const char* path) {
  std::string text(path);
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  auto slash = text.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : text.substr(0, slash);
}

// A folder without any write bit refuses new and removed names, for root too.
bool folderWriteProtected(const char* path) {
  struct stat info {};
  // When stat fails the answer is false, so the caller goes on and its own system call reports the
  // real error.
  return ::stat(parentOf(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode) && !hasWriteBit(info.st_mode);
}

// Uses lstat, so a symbolic link whose target is gone still counts as a taken name.
bool nameExists(const char* path) {
  struct stat info {};
  return ::lstat(path, &info) == 0;
}

enum class Creation { mustExist, mayCreate, mustCreate };

Creation creationOf(DWORD disposition) {
  switch (disposition) {
    case CREATE_NEW: return Creation::mustCreate;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: return Creation::mayCreate;
    // OPEN_EXISTING and TRUNCATE_EXISTING; openFile has already refused values outside the known
    // range.
    default: return Creation::mustExist;
  }
}

// open(2) with the creation rule; `created` tells whether this call made the file.
int openPath(const char* path, int flags, Creation creation, mode_t mode, bool& created) {
  for (int attempt = 0; attempt < 8; ++attempt) {  // a name that comes and goes meanwhile is tried again
    // Opening without O_CREAT first and creating with O_EXCL second is what makes `created` exact:
    // a single open with O_CREAT alone would not tell who made the file.
    if (creation != Creation::mustCreate) {
      int fd = ::open(path, flags);
      if (fd >= 0 || errno != ENOENT || creation == Creation::mustExist) return fd;
    }
    // Checked only when a name is about to be added, so existing files in a protected folder still
    // open. The errno set here is what openFile translates.
    if (folderWriteProtected(path)) {
      errno = EACCES;
      return -1;
    }
    int fd = ::open(path, flags | O_CREAT | O_EXCL, mode);
    if (fd >= 0) created = true;
    // EEXIST after the ENOENT above means that the name appeared in between, so the next round
    // opens it. If the rounds run out, errno is still EEXIST.
    if (fd >= 0 || errno != EEXIST || creation == Creation::mustCreate) return fd;
  }
  return -1;
}

// Reads always go through a descriptor that may also write when the file allows it, so that LockFile on a
// read handle takes an exclusive lock; the handle's own access still decides what it may do.
bool mayRetryReadOnly(int error) {
  // EISDIR is in the list because a folder cannot be opened for writing; the read-only retry
  // succeeds and openFile then refuses it with ERROR_ACCESS_DENIED.
  return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY || error == EISDIR;
}

struct OpenResult {
  FilePtr file;
  DWORD error = ERROR_SUCCESS;
  bool existed = false;
};

OpenResult openFile(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  if (path == nullptr || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
    return {nullptr, ERROR_INVALID_PARAMETER};
  }
  const bool wantWrite = (access & GENERIC_WRITE) != 0;
  // Truncating an existing file needs GENERIC_WRITE, whereas CREATE_ALWAYS truncates without it;
  // `modifies` covers that case.
  if (disposition == TRUNCATE_EXISTING && !wantWrite) return {nullptr, ERROR_INVALID_PARAMETER};
  const bool truncate = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  const bool modifies = wantWrite || truncate;

  int osFlags = O_CLOEXEC | O_NOCTTY | ((flags & FILE_FLAG_WRITE_THROUGH) != 0 ? O_DSYNC : 0);
  // Read-only applies to a file made by this call. open still grants the creating descriptor write
  // access, so the creator can fill the file.
  mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  bool created = false;
  bool fdWritable = true;
  int fd = openPath(path, osFlags | O_RDWR, creationOf(disposition), mode, created);
  // Only opens that change nothing may fall back to a read-only descriptor; fdWritable passes the
  // outcome on to the lock code.
  if (fd < 0 && !modifies && mayRetryReadOnly(errno)) {
    fdWritable = false;
    fd = openPath(path, osFlags | O_RDONLY, creationOf(disposition), mode, created);
  }
  if (fd < 0) return {nullptr, errnoError(path)};
  // From here on the object owns the descriptor, so each early return below closes it by dropping
  // `file`.
  auto file = std::make_shared<FileObject>(fd, access, fdWritable);

  struct stat info {};
  if (::fstat(fd, &info) != 0) return {nullptr, errnoError()};
  if (S_ISDIR(info.st_mode)) return {nullptr, ERROR_ACCESS_DENIED};
  // Root can open a file without write bits for writing, so the mode is checked here as well. A
  // file just created with mode 0444 is exempt.
  if (modifies && !created && !hasWriteBit(info.st_mode)) return {nullptr, ERROR_ACCESS_DENIED};

  if ((access & sharedAccess) != 0) {  // an open for attributes only is not counted, as on Windows
    DWORD error = platform::ofdlock::claimShare(fd, fdWritable, access & sharedAccess, share);
    if (error != ERROR_SUCCESS) return {nullptr, error};
  }
  // Truncation comes after the share claim, so an open refused for sharing leaves the old contents
  // untouched.
  if (truncate && !created && ::ftruncate(fd, 0) != 0) return {nullptr, errnoError()};
  return {file, ERROR_SUCCESS, !created};
}

template <class Io, class Byte>
bool transferAll(Io io, int fd, Byte* data, std::size_t size, LONGLONG offset, std::size_t& done) {
  done = 0;
  // One pread or pwrite may move fewer bytes than asked, so the loop goes on from `done`. After a
  // failure `done` still counts what was moved before it.
  while (done < size) {
    ssize_t count = io(fd, data + done, size - done, static_cast<off_t>(offset + static_cast<LONGLONG>(done)));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) break;  // end of file
    done += static_cast<std::size_t>(count);
  }
  return true;
}

using platform::ReadFrom;
using platform::TransferGuard;

// A read's bytes from the file's mapping where it can give them all.
struct FromMapping {
  bool wanted = false;
  // Overload resolution picks the direction: a read passes char* and lands here, a write passes
  // const char* and gets the version that answers false, which sends it to pwrite.
  bool copy(FileObject& file, LONGLONG offset, char* data, DWORD size) const {
    return wanted && file.mapping.copy(static_cast<off_t>(offset), data, size);
  }
  bool copy(FileObject&, LONGLONG, const char*, DWORD) const { return false; }  // a write
};

// The transfer of size bytes at offset, under the file's mutex (held), guarded as the caller asks; the position
// ends after the bytes moved.
template <class Io, class Byte>
DWORD transferUnder(FileObject& file, std::unique_lock<std::mutex>& held, LONGLONG offset, Transfer transfer,
                    TransferGuard guard, FromMapping mapped, Io io, Byte* data, DWORD size, DWORD& done) {
  const DataRange range = platform::ofdlock::clipToData(static_cast<ULONGLONG>(offset), size);
  // A short lock covers just this transfer: shared for a read, exclusive for a write. An empty
  // range has nothing to lock.
  const bool shortLock = guard == TransferGuard::shortLock && range.length > 0;
  if (shortLock) {
    const LockKind kind = transfer == Transfer::read ? LockKind::shared : LockKind::exclusive;
    // Fails at once instead of waiting, so a conflicting lock is reported to the caller; no byte
    // has moved and the position is unchanged.
    if (DWORD error = file.locks.lock(held, range, kind, LockWait::failImmediately); error != ERROR_SUCCESS) {
      return error;
    }
  }
  DWORD error = ERROR_SUCCESS;
  if (guard != TransferGuard::unchecked && file.locks.refuses(range, transfer)) {
    error = ERROR_LOCK_VIOLATION;
  } else {
    // Starts at size because a successful mapping copy delivers all the bytes and never touches
    // it; transferAll resets it and counts for itself.
    std::size_t moved = size;
    if (!mapped.copy(file, offset, data, size) && !transferAll(io, file.fd, data, size, offset, moved)) {
      error = platform::windowsErrorFromErrno(errno);
    }
    done = static_cast<DWORD>(moved);
    // Set after a transfer at an explicit offset and after a partial failure too: reading 10 bytes
    // at 100 leaves 110, whatever the position was before.
    file.position = offset + static_cast<LONGLONG>(moved);
  }
  // Reached on failure as well, so the short lock never outlives the transfer.
  if (shortLock) file.locks.unlock(range);
  return error;
}

// Reads or writes at offset, or at the file's position when there is none.
template <class Io, class Byte>
DWORD transferAt(FileObject& file, const LONGLONG* offset, Transfer transfer, TransferGuard guard, FromMapping mapped,
                 Io io, Byte* data, DWORD size, DWORD& done) {
  // Cleared before the first check, so a refused transfer reports 0 bytes.
  done = 0;
  const DWORD neededAccess = transfer == Transfer::read ? GENERIC_READ : GENERIC_WRITE;
  if ((file.access & neededAccess) == 0) return ERROR_ACCESS_DENIED;
  std::unique_lock held(file.mutex);
  // Read under the mutex and kept locked through the transfer, so two threads reading from one
  // handle get successive pieces, not the same one.
  const LONGLONG at = offset != nullptr ? *offset : file.position;
  return transferUnder(file, held, at, transfer, guard, mapped, io, data, size, done);
}

// Reading at or past the end is a success with done 0, which copyContents takes as its signal to
// stop.
DWORD readBytes(FileObject& file, void* buffer, DWORD size, DWORD& done, TransferGuard guard = TransferGuard::checked,
                const LONGLONG* offset = nullptr, ReadFrom from = ReadFrom::file) {
  auto io = [](int fd, char* data, std::size_t count, off_t at) { return ::pread(fd, data, count, at); };
  const FromMapping mapped{from == ReadFrom::mapping};
  return transferAt(file, offset, Transfer::read, guard, mapped, io, static_cast<char*>(buffer), size, done);
}

DWORD writeBytes(FileObject& file, const void* buffer, DWORD size, TransferGuard guard = TransferGuard::checked,
                 const LONGLONG* offset = nullptr) {
  auto io = [](int fd, const char* data, std::size_t count, off_t at) { return ::pwrite(fd, data, count, at); };
  DWORD done = 0;
  DWORD error =
      transferAt(file, offset, Transfer::write, guard, FromMapping{}, io, static_cast<const char*>(buffer), size, done);
  // A write that stops short without an errno is reported as a full disk, so success means that
  // all the bytes were written.
  if (error == ERROR_SUCCESS && done < size) error = ERROR_HANDLE_DISK_FULL;
  return error;
}

DWORD sizeOf(const FileObject& file, LONGLONG& size) {
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return errnoError();
  size = info.st_size;
  return ERROR_SUCCESS;
}

// The position `distance` away from the origin `method` names; the file's position is not changed.
DWORD targetPosition(FileObject& file, LONGLONG distance, DWORD method, LONGLONG& target) {
  LONGLONG origin = 0;
  if (method == FILE_CURRENT) {
    origin = file.position;
  } else if (method == FILE_END) {
    if (DWORD error = sizeOf(file, origin); error != ERROR_SUCCESS) return error;
  } else if (method != FILE_BEGIN) {
    return ERROR_INVALID_PARAMETER;
  }
  if (__builtin_add_overflow(origin, distance, &target)) return ERROR_INVALID_PARAMETER;
  return target < 0 ? ERROR_NEGATIVE_SEEK : ERROR_SUCCESS;
}

// Locking and unlocking both build their range here, so the same arguments yield the same range in
// either call.
DataRange lockedRange(ULONGLONG offset, DWORD lengthLow, DWORD lengthHigh) {
  return platform::ofdlock::clipToData(offset, joinParts(lengthLow, lengthHigh));
}

BOOL lockFile(HANDLE handle, ULONGLONG offset, DWORD lengthLow, DWORD lengthHigh, LockKind kind, LockWait wait) {
  FilePtr file = fileOf(handle);
  if (file == nullptr) return FALSE;
  // A handle opened for attributes only, or just for DELETE, cannot lock.
  if ((file->access & (GENERIC_READ | GENERIC_WRITE)) == 0) return fail(ERROR_ACCESS_DENIED);
  DataRange range = lockedRange(offset, lengthLow, lengthHigh);
  if (range.length == 0) return fail(ERROR_INVALID_PARAMETER);
  std::unique_lock held(file->mutex);
  DWORD error = file->locks.lock(held, range, kind, wait);
  return error == ERROR_SUCCESS ? TRUE : fail(error);
}

BOOL unlockFile(HANDLE handle, ULONGLONG offset, DWORD lengthLow, DWORD lengthHigh) {
  FilePtr file = fileOf(handle);
  if (file == nullptr) return FALSE;
  std::lock_guard held(file->mutex);
  DWORD error = file->locks.unlock(lockedRange(offset, lengthLow, lengthHigh));
  return error == ERROR_SUCCESS ? TRUE : fail(error);
}

ULONGLONG offsetOf(const OVERLAPPED& overlapped) { return joinParts(overlapped.Offset, overlapped.OffsetHigh); }

// Copies every byte of `from` to `to`, both at their positions.
DWORD copyContents(FileObject& from, FileObject& to) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    DWORD count = 0;
    DWORD error = readBytes(from, buffer.data(), static_cast<DWORD>(buffer.size()), count);
    if (error != ERROR_SUCCESS) return error;
    if (count == 0) return ERROR_SUCCESS;
    error = writeBytes(to, buffer.data(), count);
    if (error != ERROR_SUCCESS) return error;
  }
}

DWORD copyMetadata(const FileObject& from, const FileObject& to) {
  struct stat info {};
  if (::fstat(from.fd, &info) != 0) return errnoError();
  // The access time is left alone and the modification time copied. This has to follow the
  // contents, because each write would set a new modification time.
  const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
  // The mask keeps the permission bits and drops the file type. A read-only source makes the copy
  // read-only, which does not disturb the descriptor already open.
  if (::futimens(to.fd, times) != 0 || ::fchmod(to.fd, info.st_mode & 07777) != 0) return errnoError();
  return ERROR_SUCCESS;
}

DWORD copyFile(const char* source, const char* target, BOOL failIfExists) {
  OpenResult in = openFile(source, GENERIC_READ, shareAll, OPEN_EXISTING, 0);
  if (in.file == nullptr) return in.error;
  // Share mode 0 asks for the target exclusively, so that others do not open it while it is half
  // written.
  OpenResult out = openFile(target, GENERIC_WRITE, 0, failIfExists ? CREATE_NEW : CREATE_ALWAYS, 0);
  if (out.file == nullptr) return out.error;
  DWORD error = copyContents(*in.file, *out.file);
  if (error == ERROR_SUCCESS) error = copyMetadata(*in.file, *out.file);
  // A failed copy leaves no partial target. A target that existed before goes too; CREATE_ALWAYS
  // had already emptied it.
  if (error != ERROR_SUCCESS) ::unlink(target);
  return error;
}

// Answers ERROR_SHARING_VIOLATION while another open of a regular file does not share delete.
DWORD checkDeleteSharing(const char* path) {
  struct stat info {};
  // Other kinds are skipped before the open below, which could block on a FIFO, for instance.
  if (::lstat(path, &info) != 0 || !S_ISREG(info.st_mode)) return ERROR_SUCCESS;
  OpenResult probe = openFile(path, DELETE, shareAll, OPEN_EXISTING, 0);
  // Other failures of the probe are ignored, leaving the delete or rename itself to report them.
  // The probe's object goes away on return, and its descriptor with it.
  return probe.error == ERROR_SHARING_VIOLATION ? probe.error : ERROR_SUCCESS;
}

std::string tempFolder() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, so the path is never empty when back() looks at it.
  std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}
}  // namespace

HANDLE CreateFile(LPCSTR fileName, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD flags,
                  HANDLE) {
  OpenResult result = openFile(fileName, access, share, disposition, flags);
  if (result.file == nullptr) {
    SetLastError(result.error);
    return INVALID_HANDLE_VALUE;
  }
  const bool reportsExisting = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  HANDLE handle = platform::registerHandle(result.file);
  // Set last, after the handle is registered. A successful open reports through the error code
  // whether the file was already there.
  SetLastError(reportsExisting && result.existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

namespace {
BOOL readFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, TransferGuard guard,
              const LONGLONG* offset = nullptr, ReadFrom from = ReadFrom::file) {
  if (read != nullptr) *read = 0;
  FilePtr file = fileOf(handle);
  if (file == nullptr) return FALSE;
  DWORD done = 0;
  DWORD error = readBytes(*file, buffer, toRead, done, guard, offset, from);
  // Stored on failure too, so the caller learns how many bytes arrived before the error.
  if (read != nullptr) *read = done;
  return error == ERROR_SUCCESS ? TRUE : fail(error);
}

BOOL writeFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written, TransferGuard guard,
               const LONGLONG* offset = nullptr) {
  if (written != nullptr) *written = 0;
  FilePtr file = fileOf(handle);
  if (file == nullptr) return FALSE;
  DWORD error = writeBytes(*file, buffer, toWrite, guard, offset);
  // Unlike a read, a failed write leaves *written at 0, though some bytes may have gone out and
  // moved the position.
  if (error != ERROR_SUCCESS) return fail(error);
  if (written != nullptr) *written = toWrite;
  return TRUE;
}
}  // namespace

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
  // Overlapped transfers are refused; readFileAt and writeFileAt are the way to give an offset.
  if (overlapped != nullptr) {
    if (read != nullptr) *read = 0;
    return fail(ERROR_NOT_SUPPORTED);
  }
  return readFile(handle, buffer, toRead, read, TransferGuard::checked);
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) {
  if (overlapped != nullptr) {
    if (written != nullptr) *written = 0;
    return fail(ERROR_NOT_SUPPORTED);
  }
  return writeFile(handle, buffer, toWrite, written, TransferGuard::checked);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD method) {
  FilePtr file = fileOf(handle);
  if (file == nullptr) return FALSE;
  std::lock_guard guard(file->mutex);
  LONGLONG target = 0;
  if (DWORD error = targetPosition(*file, distance.QuadPart, method, target); error != ERROR_SUCCESS)
    return fail(error);
  file->position = target;
  if (newPosition != nullptr) newPosition->QuadPart = target;
  return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method) {
  FilePtr file = fileOf(handle);
  if (file == nullptr) return INVALID_SET_FILE_POINTER;
  // Without a high half the distance is a signed 32-bit number. With one, the low half is taken as
  // unsigned: low 0xFFFFFFF6 and high -1 join to -10.
  LONGLONG move =
      distanceHigh == nullptr
          ? LONGLONG{distance}
          : static_cast<LONGLONG>(joinParts(static_cast<DWORD>(distance), static_cast<DWORD>(*distanceHigh)));
  std::lock_guard guard(file->mutex);
  LONGLONG target = 0;
  DWORD error = targetPosition(*file, move, method, target);
  // Without distanceHigh the caller could not be told a position above 32 bits, so the move is
  // refused and the position stays.
  if (error == ERROR_SUCCESS && distanceHigh == nullptr && target > LONGLONG{0xFFFFFFFF})
    error = ERROR_INVALID_PARAMETER;
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return INVALID_SET_FILE_POINTER;
  }
  file->position = target;
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(target >> 32);
  // A valid low half can equal INVALID_SET_FILE_POINTER, as at position 0xFFFFFFFF; a caller tells
  // the two apart by this cleared error.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(target);
}

DWORD GetFileSize(HANDLE handle, LPDWORD fileSizeHigh) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle, &size)) return INVALID_FILE_SIZE;
  if (fileSizeHigh != nullptr) *fileSizeHigh = static_cast<DWORD>(size.QuadPart >> 32);
  // As in SetFilePointer, the low half of a real size may look like INVALID_FILE_SIZE. A size of
  // 0x100000005 answers 5 with high half 1.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size.QuadPart);
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER fileSize) {
  FilePtr file = fileOf(handle);
  if (file == nullptr) return FALSE;
  LONGLONG size = 0;
  if (DWORD error = sizeOf(*file, size); error != ERROR_SUCCESS) return fail(error);
  fileSize->QuadPart = size;
  return TRUE;
}

BOOL SetEndOfFile(HANDLE handle) {
  FilePtr file = fileOf(handle);
  if (file == nullptr) return FALSE;
  if ((file->access & GENERIC_WRITE) == 0) return fail(ERROR_ACCESS_DENIED);
  std::lock_guard guard(file->mutex);
  // The mapping must go before the file shrinks: touching a mapped page beyond the new end would
  // raise SIGBUS. The mutex keeps a read from mapping it again in between.
  file->mapping.drop();
  // Cuts the file at the position, or extends it with zero bytes when the position lies past the
  // end.
  return ::ftruncate(file->fd, static_cast<off_t>(file->position)) == 0 ? TRUE : fail(errnoError());
}

BOOL FlushFileBuffers(HANDLE handle) {
  FilePtr file = fileOf(handle);
  if (file == nullptr) return FALSE;
  if ((file->access & GENERIC_WRITE) == 0) return fail(ERROR_ACCESS_DENIED);
  // Runs without the mutex, so other threads can use the handle during a slow flush.
  return ::fsync(file->fd) == 0 ? TRUE : fail(errnoError());
}

BOOL LockFile(HANDLE handle, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) {
  return lockFile(handle, joinParts(offsetLow, offsetHigh), lengthLow, lengthHigh, LockKind::exclusive,
                  LockWait::failImmediately);
}

BOOL UnlockFile(HANDLE handle, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) {
  return unlockFile(handle, joinParts(offsetLow, offsetHigh), lengthLow, lengthHigh);
}

BOOL LockFileEx(HANDLE handle, DWORD flags, DWORD reserved, DWORD lengthLow, DWORD lengthHigh,
                LPOVERLAPPED overlapped) {
  if (overlapped == nullptr || reserved != 0) return fail(ERROR_INVALID_PARAMETER);
  const LockKind kind = (flags & LOCKFILE_EXCLUSIVE_LOCK) != 0 ? LockKind::exclusive : LockKind::shared;
  // Without the flags the lock is shared and the call waits. The OVERLAPPED supplies only the
  // offset; the call does not return before the outcome is known.
  const LockWait wait = (flags & LOCKFILE_FAIL_IMMEDIATELY) != 0 ? LockWait::failImmediately : LockWait::untilGranted;
  return lockFile(handle, offsetOf(*overlapped), lengthLow, lengthHigh, kind, wait);
}

BOOL UnlockFileEx(HANDLE handle, DWORD reserved, DWORD lengthLow, DWORD lengthHigh, LPOVERLAPPED overlapped) {
  if (overlapped == nullptr || reserved != 0) return fail(ERROR_INVALID_PARAMETER);
  return unlockFile(handle, offsetOf(*overlapped), lengthLow, lengthHigh);
}

BOOL DeleteFile(LPCSTR fileName) {
  struct stat info {};
  // lstat judges the name itself, so a symbolic link is removed and its target stays.
  if (::lstat(fileName, &info) != 0) return fail(errnoError(fileName));
  if (S_ISDIR(info.st_mode) || folderWriteProtected(fileName)) return fail(ERROR_ACCESS_DENIED);
  // unlink looks at the folder's permissions, not the file's, so the read-only refusal has to be
  // made here.
  if (S_ISREG(info.st_mode) && !hasWriteBit(info.st_mode)) return fail(ERROR_ACCESS_DENIED);
  if (DWORD error = checkDeleteSharing(fileName); error != ERROR_SUCCESS) return fail(error);
  return ::unlink(fileName) == 0 ? TRUE : fail(errnoError(fileName));
}

BOOL CopyFile(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  DWORD error = copyFile(existingFileName, newFileName, failIfExists);
  return error == ERROR_SUCCESS ? TRUE : fail(error);
}

BOOL MoveFile(LPCSTR existingFileName, LPCSTR newFileName) {
  struct stat info {};
  if (::lstat(existingFileName, &info) != 0) return fail(errnoError(existingFileName));
  // rename would silently replace an existing target, so a taken name is refused first.
  if (nameExists(newFileName)) return fail(ERROR_ALREADY_EXISTS);
  if (folderWriteProtected(existingFileName) || folderWriteProtected(newFileName)) return fail(ERROR_ACCESS_DENIED);
  if (DWORD error = checkDeleteSharing(existingFileName); error != ERROR_SUCCESS) return fail(error);
  if (::rename(existingFileName, newFileName) == 0) return TRUE;
  // rename cannot cross file systems. Only a regular file is then copied and deleted; a folder or
  // link fails with the translated error.
  if (errno != EXDEV || !S_ISREG(info.st_mode)) return fail(errnoError(newFileName));
  // If the delete fails, the answer is FALSE and both files exist.
  return CopyFile(existingFileName, newFileName, TRUE) && DeleteFile(existingFileName);
}

DWORD GetFileAttributes(LPCSTR fileName) {
  struct stat info {};
  if (::stat(fileName, &info) != 0) {
    SetLastError(errnoError(fileName));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (!hasWriteBit(info.st_mode)) attributes |= FILE_ATTRIBUTE_READONLY;
  const char* name = PathFindFileName(fileName);
  // A leading dot marks a hidden file, except for "." and "..". A path ending in a slash has an
  // empty name here and is not hidden.
  if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
    attributes |= FILE_ATTRIBUTE_HIDDEN;
  }
  // FILE_ATTRIBUTE_NORMAL is answered only when no other attribute applies.
  return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributes(LPCSTR fileName, DWORD attributes) {
  struct stat info {};
  if (::stat(fileName, &info) != 0) return fail(errnoError(fileName));
  mode_t mode = info.st_mode & 07777;
  const mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
  // Clearing read-only gives write permission to whoever may read, by shifting each read bit onto
  // its write bit: 0440 becomes 0660, and 0444 becomes 0666.
  mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? mode & ~writeBits : mode | ((mode & 0444) >> 1);
  return ::chmod(fileName, mode) == 0 ? TRUE : fail(errnoError(fileName));
}

BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  if (folderWriteProtected(pathName)) return fail(ERROR_ACCESS_DENIED);
  if (::mkdir(pathName, 0777) == 0) return TRUE;
  return fail(errno == EEXIST ? DWORD(ERROR_ALREADY_EXISTS) : errnoError(pathName));
}

BOOL RemoveDirectory(LPCSTR pathName) {
  if (folderWriteProtected(pathName)) return fail(ERROR_ACCESS_DENIED);
  if (::rmdir(pathName) == 0) return TRUE;
  // POSIX lets rmdir report a folder with entries as EEXIST or ENOTEMPTY, so EEXIST does not mean
  // "already exists" here.
  return fail(errno == EEXIST ? DWORD(ERROR_DIR_NOT_EMPTY) : errnoError(pathName));
}

DWORD GetTempPath(DWORD bufferLength, LPSTR buffer) {
  std::string path = tempFolder();
  const auto length = static_cast<DWORD>(path.size());
  // Too small a buffer gets the size needed with terminator, success the length without it:
  // "/tmp/" answers 6 for a buffer of 5, and 5 for a buffer of 6.
  if (buffer == nullptr || bufferLength <= length) return length + 1;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return length;
}

UINT GetTempFileName(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
  std::string folder = pathName != nullptr ? pathName : "";
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string stem = folder + std::string(prefix != nullptr ? prefix : "").substr(0, 3);
  auto nameFor = [&](UINT number) { return stem + platform::format("%X", number) + ".TMP"; };
  // Four hex digits make the longest name, so this one check covers every number tried below. The
  // caller's buffer must hold MAX_PATH characters.
  if (nameFor(0xFFFF).size() >= MAX_PATH) return fail(ERROR_FILENAME_EXCED_RANGE);
  if (unique != 0) {
    // A given number only builds the name; no file is made or looked for. The name uses the low 16
    // bits, so 0x12345 gives "2345.TMP", while the full number is returned.
    std::string name = nameFor(unique & 0xFFFF);
    std::memcpy(tempFileName, name.c_str(), name.size() + 1);
    return unique;
  }
  if (folderWriteProtected(nameFor(1).c_str())) return fail(ERROR_ACCESS_DENIED);
  const UINT start = std::random_device{}() % 0xFFFF;
  for (UINT step = 0; step < 0xFFFF; ++step) {
    // Runs through 1 to 0xFFFF once each from a random start and never gives 0, which means
    // failure. From start 0xFFFE, step 0 gives 0xFFFF and step 1 gives 1.
    const UINT number = (start + step) % 0xFFFF + 1;
    std::string name = nameFor(number);
    // O_EXCL claims the name in one step, so two callers cannot get the same one. The empty file
    // stays behind to keep the name taken.
    int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return fail(errnoError(name.c_str()));
    ::close(fd);
    std::memcpy(tempFileName, name.c_str(), name.size() + 1);
    return number;
  }
  return fail(ERROR_FILE_EXISTS);
}

const char* PathFindFileName(const char* path) {
  const char* name = path;
  for (const char* at = path; *at != '\0'; ++at) {
    // Both slashes separate, and a path that ends in one answers the empty string at its end:
    // "a/b" gives "b", "a/b/" gives "".
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  return name;
}

char* PathFindFileName(char* path) { return const_cast<char*>(PathFindFileName(static_cast<const char*>(path))); }

namespace platform {
BOOL readFileAt(HANDLE file, ULONGLONG offset, LPVOID buffer, DWORD toRead, LPDWORD read, TransferGuard guard,
                ReadFrom from) {
  const auto at = static_cast<LONGLONG>(offset);
  // Offsets from 2^63 upwards turn negative in the cast and are refused before the handle is
  // looked up; *read is then left as it was.
  if (at < 0) return fail(ERROR_NEGATIVE_SEEK);
  return readFile(file, buffer, toRead, read, guard, &at, from);
}

BOOL writeFileAt(HANDLE file, ULONGLONG offset, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                 TransferGuard guard) {
  const auto at = static_cast<LONGLONG>(offset);
  if (at < 0) return fail(ERROR_NEGATIVE_SEEK);
  return writeFile(file, buffer, toWrite, written, guard, &at);
}

std::string fileTitleOf(const char* path) {
  std::string name = PathFindFileName(path);
  auto dot = name.find_last_of('.');
  // Only the last extension goes: "a.tar.gz" gives "a.tar". A name whose only dot is its first
  // character, such as ".profile", is kept whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
}  // namespace platform
