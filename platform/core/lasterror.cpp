#include "platform/core/lasterror.h"

#include <cerrno>
#include <cstring>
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

namespace {
const char* systemText(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS: return "The operation completed.";
    case ERROR_INVALID_FUNCTION: return "The function is not valid.";
    case ERROR_FILE_NOT_FOUND: return "The file was not found.";
    case ERROR_PATH_NOT_FOUND: return "The path was not found.";
    case ERROR_TOO_MANY_OPEN_FILES: return "Too many files are open.";
    case ERROR_ACCESS_DENIED: return "Access is denied.";
    case ERROR_INVALID_HANDLE: return "The handle is not valid.";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "There is not enough memory.";
    case ERROR_INVALID_DRIVE: return "The drive was not found.";
    case ERROR_WRITE_PROTECT: return "The medium is write-protected.";
    case ERROR_NOT_READY: return "The device is not ready.";
    case ERROR_SEEK: return "The position in the file could not be reached.";
    case ERROR_WRITE_FAULT: return "The device could not be written to.";
    case ERROR_READ_FAULT: return "The device could not be read from.";
    case ERROR_GEN_FAILURE: return "The device does not work.";
    case ERROR_SHARING_VIOLATION: return "The file is in use by another process.";
    case ERROR_LOCK_VIOLATION: return "Another process has locked a part of the file.";
    case ERROR_HANDLE_EOF: return "The end of the file was reached.";
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return "The disk is full.";
    case ERROR_NOT_SUPPORTED: return "The request is not supported.";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "The file exists.";
    case ERROR_INVALID_PARAMETER: return "A parameter is not valid.";
    case ERROR_BROKEN_PIPE: return "The pipe has been ended.";
    case ERROR_INVALID_NAME: return "The file name is not valid.";
    case ERROR_DIR_NOT_EMPTY: return "The folder is not empty.";
    case ERROR_FILENAME_EXCED_RANGE: return "The file name is too long.";
    default: return nullptr;
  }
}
}  // namespace

DWORD FormatMessage(DWORD flags, const void*, DWORD messageId, DWORD, LPSTR buffer, DWORD size, void*) {
  if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || buffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char* text = systemText(messageId);
  if (text == nullptr) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  const std::string line = std::string(text) + "\r\n";
  if (line.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, line.c_str(), line.size() + 1);
  return static_cast<DWORD>(line.size());
}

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
