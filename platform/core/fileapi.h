// Win32 file functions over POSIX files, with the Windows behaviours that shared data files rely on.
//
// A file HANDLE (from CreateFile, released with CloseHandle) owns one open file description and a 64-bit
// position of its own; reads and writes go to that position. Paths are used exactly as given ('/'
// separators, no case folding). Every function may be called from any thread; one handle used from two
// threads at once sees its reads and writes in some order, as on Windows.
//
// Failures answer FALSE, INVALID_HANDLE_VALUE or the documented invalid value, with the Windows code
// through SetLastError: a missing file 2, a missing parent folder 3, too many open files 4, access denied
// 5, a read-only file system 19, a sharing conflict 32, a lock conflict 33, a full disk 39, an existing
// file 80 (183 where Windows answers ERROR_ALREADY_EXISTS).
//
// Windows rules kept on Linux:
// - Share modes hold across processes and between two opens of one process (see ofdlock.h).
// - Byte-range locks belong to the handle. An exclusive lock (LockFile, or LockFileEx with
//   LOCKFILE_EXCLUSIVE_LOCK) refuses every other handle's reads, writes and locks over its range, while
//   the holder reads and writes it freely. A shared lock refuses writes through any handle, the holder's
//   included, and exclusive locks, and lets every handle read the range and take shared locks over it. A
//   refused read or write fails with ERROR_LOCK_VIOLATION.
// - A file without any write permission bit is read-only and a folder without any is write-protected,
//   also for root: opening such a file for writing, deleting it, or creating or deleting a name in such
//   a folder answers ERROR_ACCESS_DENIED.
// - DeleteFile and MoveFile fail with ERROR_SHARING_VIOLATION while another open does not share delete.
// Not kept: overlapped I/O (ReadFile and WriteFile answer ERROR_NOT_SUPPORTED for a non-null OVERLAPPED;
// LockFileEx and UnlockFileEx only take their offset from it and complete before they return), security
// attributes and handle inheritance (handles are never inherited), FILE_FLAG_NO_BUFFERING and the access
// hints. An exclusive lock through a handle whose file could only be opened for reading (one this user
// may not write) does not refuse other handles' reads and shared locks, and cannot be waited for (see
// ofdlock.h).
#pragma once

#include <string>

#include "platform/core/handles.h"    // CloseHandle
#include "platform/core/lasterror.h"  // GetLastError
#include "platform/core/wintypes.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define DELETE 0x00010000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

#define ERROR_NEGATIVE_SEEK 131L

union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};
using PLARGE_INTEGER = LARGE_INTEGER*;

#define LOCKFILE_FAIL_IMMEDIATELY 0x00000001u
#define LOCKFILE_EXCLUSIVE_LOCK 0x00000002u

// The offset of a LockFileEx or UnlockFileEx range; the other members are not used.
struct OVERLAPPED {
  ULONG_PTR Internal = 0;
  ULONG_PTR InternalHigh = 0;
  DWORD Offset = 0;
  DWORD OffsetHigh = 0;
  HANDLE hEvent = nullptr;
};
using LPOVERLAPPED = OVERLAPPED*;

// Opens or creates a file. access: GENERIC_READ and/or GENERIC_WRITE; share: FILE_SHARE_* bits;
// disposition: CREATE_NEW, CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS, TRUNCATE_EXISTING; flags:
// FILE_ATTRIBUTE_* (FILE_ATTRIBUTE_READONLY makes a new file read-only) and FILE_FLAG_WRITE_THROUGH.
// A file that CREATE_ALWAYS or OPEN_ALWAYS found already there leaves ERROR_ALREADY_EXISTS as last error.
HANDLE CreateFile(LPCSTR fileName, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                  DWORD flags, HANDLE templateFile);

// Reads up to toRead bytes at the handle's position and advances it; fewer bytes (0 at the end of the
// file) is success.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
// Writes all bytes at the handle's position and advances it.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);

// Moves the position. Without distanceHigh the distance is a signed 32-bit value and the new position must
// fit in 32 bits; with it, the distance is the signed 64-bit (high, low) pair and the new position's high
// part is written back. Answers the new position's low part, or INVALID_SET_FILE_POINTER with the error
// set (a result that merely equals it leaves NO_ERROR). A negative position answers ERROR_NEGATIVE_SEEK.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD method);

// The size's low part (the high part through fileSizeHigh), or INVALID_FILE_SIZE with the error set.
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize);

// Cuts or extends the file to the handle's position (needs write access).
BOOL SetEndOfFile(HANDLE file);
// Writes the file's data and metadata to disk (needs write access).
BOOL FlushFileBuffers(HANDLE file);

// Takes an exclusive, non-blocking lock on a byte range (64-bit offset and length from low/high pairs).
// A range that overlaps one another open holds, or one this handle holds already, answers
// ERROR_LOCK_VIOLATION. Ranges are clipped below the reserved lock area, so "to the end of the file"
// lengths work; an empty range answers ERROR_INVALID_PARAMETER. Locks go when the handle closes.
BOOL LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh);
// Releases exactly a range taken by LockFile on this handle; anything else answers ERROR_NOT_LOCKED.
BOOL UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh);

// Locks the range at overlapped's Offset/OffsetHigh: exclusive with LOCKFILE_EXCLUSIVE_LOCK, else shared.
// An exclusive lock conflicts with any lock over its range, a shared one with exclusive ones, this
// handle's own included; so one handle may hold overlapping shared locks. With LOCKFILE_FAIL_IMMEDIATELY
// a conflict with another handle answers ERROR_LOCK_VIOLATION; without it the call waits until the other
// handles' conflicting locks go (it cannot be cancelled meanwhile; other threads may use the handle). A
// conflict with this handle's own locks always answers ERROR_LOCK_VIOLATION at once. A null overlapped
// or a reserved value other than 0 answers ERROR_INVALID_PARAMETER; ranges are clipped as for LockFile.
BOOL LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD lengthLow, DWORD lengthHigh,
                LPOVERLAPPED overlapped);
// Releases one lock of this handle over exactly that range, whatever its kind (UnlockFile with the offset
// from overlapped); the range stays locked where another lock of the handle still covers it.
BOOL UnlockFileEx(HANDLE file, DWORD reserved, DWORD lengthLow, DWORD lengthHigh, LPOVERLAPPED overlapped);

// Deletes a file; a read-only file answers ERROR_ACCESS_DENIED.
BOOL DeleteFile(LPCSTR fileName);
// Copies a file with its permissions and modification time; with failIfExists an existing target answers
// ERROR_FILE_EXISTS. A failed copy leaves no partial target.
BOOL CopyFile(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);
// Renames a file or folder (files also across file systems); an existing target answers
// ERROR_ALREADY_EXISTS.
BOOL MoveFile(LPCSTR existingFileName, LPCSTR newFileName);

// FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_READONLY (no write permission bit), FILE_ATTRIBUTE_HIDDEN (a
// name beginning with '.'), or FILE_ATTRIBUTE_NORMAL when none applies; INVALID_FILE_ATTRIBUTES on failure.
DWORD GetFileAttributes(LPCSTR fileName);
// Only FILE_ATTRIBUTE_READONLY has an effect: set, it clears every write bit; clear, it gives write
// permission to each class that may read.
BOOL SetFileAttributes(LPCSTR fileName, DWORD attributes);

// Creates a folder; an existing one answers ERROR_ALREADY_EXISTS.
BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
// Removes an empty folder; one with entries answers ERROR_DIR_NOT_EMPTY.
BOOL RemoveDirectory(LPCSTR pathName);

// Copies the temporary folder (TMPDIR, else /tmp, ending with '/') into buffer and answers its length;
// a buffer too small gets nothing and the answer is the size needed, terminator included.
DWORD GetTempPath(DWORD bufferLength, LPSTR buffer);
// Forms "<path>/<up to 3 prefix characters><hex number>.TMP" in tempFileName (MAX_PATH characters).
// With unique 0 a free number is found and the file is created empty and private; otherwise the name is
// only formed. Answers the number used, or 0 with the error set.
UINT GetTempFileName(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName);

// The text after the last '/' or '\\' (the whole path when it has neither).
const char* PathFindFileName(const char* path);
char* PathFindFileName(char* path);

namespace platform {
// How a positioned transfer (readFileAt, writeFileAt) meets byte-range locks.
enum class TransferGuard {
  checked,    // as ReadFile and WriteFile: refused where a lock refuses it
  shortLock,  // a lock of the handle over the range for the length of the transfer, shared for a read and
              // exclusive for a write, taken as LockFileEx with LOCKFILE_FAIL_IMMEDIATELY (a refusal answers its
              // error and nothing is transferred) and released before the call returns
  unchecked,  // no lock check, for a caller whose own protocol keeps every other open from locking or writing
              // the range meanwhile (a lock it holds elsewhere in the file, which every writer of the range
              // takes first)
};

// ReadFile and WriteFile at offset, with one look-up of the handle for the whole call: the transfer starts at
// offset and leaves the position after the bytes moved, as a synchronous Windows handle's transfer at an
// OVERLAPPED offset does. Access rights and failures as ReadFile and WriteFile; an offset beyond 2^63 answers
// ERROR_NEGATIVE_SEEK.
// Where a positioned read takes its bytes: a system call, or a copy from a shared read-only mapping of the file that
// the handle keeps (made at its first such read), where the file lies on a local file system and the mapping holds
// the whole range; otherwise, and on a network file system, a system call all the same. Either way the bytes are
// the file's at that moment, with what every other handle and process wrote before.
enum class ReadFrom { file, mapping };

BOOL readFileAt(HANDLE file, ULONGLONG offset, LPVOID buffer, DWORD toRead, LPDWORD read, TransferGuard guard,
                ReadFrom from = ReadFrom::file);
BOOL writeFileAt(HANDLE file, ULONGLONG offset, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                 TransferGuard guard);

// The name part of a path without its extension: "data/REPORT.TXT" gives "REPORT"; a leading dot is no
// extension (".profile" stays).
std::string fileTitleOf(const char* path);
}  // namespace platform
