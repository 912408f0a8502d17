// GetComputerName: the machine's name, which on this system is its host name (gethostname), as the system
// gives it (no case change, no cut to the NetBIOS length).
//
// `size` holds the buffer's size in characters on entry. When the name and its terminator fit, they are
// copied, *size becomes the name's length and TRUE is answered. Otherwise nothing is copied, *size becomes the
// size needed (terminator included) and FALSE is answered with ERROR_BUFFER_OVERFLOW; a null buffer or size
// answers FALSE with ERROR_INVALID_PARAMETER. Any thread.
#pragma once

#include "platform/core/wintypes.h"

#define ERROR_BUFFER_OVERFLOW 111L
// The longest name a buffer must be ready for on this system (a host name), without its terminator.
#define MAX_COMPUTERNAME_LENGTH 64

BOOL GetComputerName(LPSTR buffer, LPDWORD size);
#define GetComputerNameA GetComputerName
