// WinExec for the one command line the framework gives it, the Open With chooser of the shell:
// "rundll32.exe shell32.dll,OpenAs_RunDLL <path>", with the path (everything after the one space, taken as it
// is, spaces and quotes included) handed to the Open With entry point. Any other command line is refused
// with ERROR_FILE_NOT_FOUND and never run or interpreted. `show` is not used.
//
// Answers as WinExec does: 33 (above 31) when the entry point started what opens the file; otherwise a value
// of at most 31: ERROR_FILE_NOT_FOUND for a refused or empty command line, else the entry point's last error
// when it is 1 to 31, else 0 (out of resources). Nothing waits for the started program.
//
// The Open With entry point is a hook: it gets the path and answers TRUE when it started a program for it,
// FALSE with the last error set otherwise. Its default, also after setOpenWithEntry(nullptr), is
// openWithChooser (openwith.h), the layer's own chooser of the desktop's applications, which needs its
// template in the resource chain (the host's resources); openWithDesktop (desktopopener.h) may be installed
// instead. The hook may be set and WinExec called from any thread; the chooser needs a user-interface thread.
#pragma once

#include <string>

#include "platform/core/wintypes.h"
#include "platform/win/messages.h"  // SW_ values of `show`

namespace platform::shell {

// The command line's fixed part before the path.
inline constexpr const char* openWithCommandPrefix = "rundll32.exe shell32.dll,OpenAs_RunDLL ";

using OpenWithEntry = BOOL (*)(const std::string& path);

// Installs the entry point (nullptr: the default); answers the one it replaces (nullptr for the default).
OpenWithEntry setOpenWithEntry(OpenWithEntry entry);

}  // namespace platform::shell

UINT WinExec(LPCSTR commandLine, UINT show);
