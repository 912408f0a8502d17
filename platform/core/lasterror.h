// The calling thread's last-error code, as Win32 keeps it.
#pragma once

#include "platform/core/wintypes.h"

DWORD GetLastError();
void SetLastError(DWORD error);

namespace platform {
// The Windows error code closest to a POSIX errno value. `path`, when given, lets ENOENT tell a missing
// file (ERROR_FILE_NOT_FOUND) from a missing parent folder (ERROR_PATH_NOT_FOUND).
DWORD windowsErrorFromErrno(int error, const char* path = nullptr);
}  // namespace platform
