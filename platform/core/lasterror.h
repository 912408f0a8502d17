// The calling thread's last-error code, as Win32 keeps it.
#pragma once

#include "platform/core/wintypes.h"

DWORD GetLastError();
void SetLastError(DWORD error);

#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define ERROR_MR_MID_NOT_FOUND 317L

// The system's text of an error code (FORMAT_MESSAGE_FROM_SYSTEM; inserts are never expanded), one sentence
// ending in CR LF, copied into buffer (size characters, terminator included). Answers the characters copied;
// 0 with ERROR_MR_MID_NOT_FOUND for a code without a text, ERROR_INVALID_PARAMETER without FROM_SYSTEM, and
// ERROR_INSUFFICIENT_BUFFER when the text does not fit. The texts are the layer's own, in English; source,
// language and arguments are not used.
DWORD FormatMessage(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                    void* arguments);

namespace platform {
// The Windows error code closest to a POSIX errno value. `path`, when given, lets ENOENT tell a missing
// file (ERROR_FILE_NOT_FOUND) from a missing parent folder (ERROR_PATH_NOT_FOUND).
DWORD windowsErrorFromErrno(int error, const char* path = nullptr);
}  // namespace platform
