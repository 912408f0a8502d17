/*
 * Answers the host name through a caller's buffer, or the size that buffer needs.
 */
#include "platform/core/computername.h"

#include <unistd.h>

#include <cstring>

#include "platform/core/lasterror.h"

BOOL GetComputerName(LPSTR buffer, LPDWORD size) {
  if (buffer == nullptr || size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  char host[MAX_COMPUTERNAME_LENGTH + 2] = {};
  // A failed gethostname becomes an empty name, which still needs one character for its
  // terminator.
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  const DWORD length = static_cast<DWORD>(std::strlen(host));
  if (length + 1 > *size) {
    *size = length + 1;
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  std::memcpy(buffer, host, length + 1);
  *size = length;
  return TRUE;
}
