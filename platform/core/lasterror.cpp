/*
 * Stores an error code per thread and translates POSIX errno values into Windows codes. The
 * translation only returns its result; a caller that wants it as the last error passes it to
 * SetLastError.
 */
#include "platform/core/lasterror.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;

// Cuts the path at its last slash: "a/b.txt" checks "a", "/x" checks "/", and a bare name counts
// as having a parent, the current folder.
bool parentFolderExists(const char* path) {
  std::string text(path);
  auto slash = text.find_last_of('/');
  if (slash == std::string::npos) return true;
  std::string parent = slash == 0 ? "/" : text.substr(0, slash);
  struct stat info {};
  return ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD error) { lastError = error; }

namespace platform {
// Several errno values share one code, so the mapping cannot be reversed. With a path, ENOENT runs
// stat, which may overwrite errno.
DWORD windowsErrorFromErrno(int error, const char* path) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT:
      return (path != nullptr && !parentFolderExists(path)) ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EROFS: return ERROR_WRITE_PROTECT;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return ERROR_NOT_READY;
    case EIO: return ERROR_READ_FAULT;
    case EAGAIN:
    case EDEADLK: return ERROR_LOCK_VIOLATION;
    case ETXTBSY:
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_HANDLE_DISK_FULL;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ESPIPE: return ERROR_SEEK;
    case EXDEV: return ERROR_NOT_SUPPORTED;
    // Values without a case of their own end here.
    default: return ERROR_GEN_FAILURE;
  }
}
}  // namespace platform
