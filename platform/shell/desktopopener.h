// Opening files and URLs with the desktop: the program the desktop chooses for a file's type or a URL's
// scheme (xdg-open), started through the program starter, not waited for.
//
// A target is a URL when it starts with a scheme of two or more characters and a ':' ("https:", "file:",
// "mailto:"); anything else is a file path, which must name an existing file or folder. Paths and URLs are
// passed as their bytes, never through a shell; a relative path that starts with '-' or reads as a URL is given
// as "./..." so that it cannot read as an option or a URL.
//
// Failures answer FALSE and set the last error: ERROR_FILE_NOT_FOUND for a path that names nothing or when
// xdg-open is missing (the errno of the start otherwise, as the starter maps it), ERROR_INVALID_PARAMETER
// for an empty target. What the started opener does later (no application for the type, a URL that does not
// load) is the desktop's to show.
//
// Threads: any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/wintypes.h"
#include "platform/win/messages.h"  // SW_ values of `show`

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

namespace platform::shell {

// The desktop's opener, looked for through PATH.
inline constexpr const char* desktopOpenerProgram = "xdg-open";

bool isUrl(std::string_view target);

// A file URL of the path made absolute, its bytes outside the unreserved set and '/' percent-encoded, with
// "#" and the fragment appended when one is given (encoded the same way).
std::string fileUrl(const std::string& path, std::string_view fragment = {});

// Opens a file path or a URL.
BOOL openWithDesktop(const std::string& target);

// Opens an existing file, at the fragment when one is given (as its file URL: "help.htm#131073").
BOOL openFileWithDesktop(const std::string& path, std::string_view fragment = {});

}  // namespace platform::shell

// The "open" verb (or none, which is "open") on a file or URL, through openWithDesktop. `file` is taken
// relative to `directory` when it is a relative path and a directory is given; parameters are for starting
// programs, which this does not do, and are refused. Answers a value above 32 on success, otherwise
// SE_ERR_NOASSOC for another verb, parameters or a missing xdg-open, SE_ERR_FNF for a file that is not
// there, another of the codes up to 32 for a start that failed otherwise. `window` and `show` are not used.
HINSTANCE ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);
inline HINSTANCE ShellExecute(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                              INT show) {
  return ShellExecuteA(window, operation, file, parameters, directory, show);
}
