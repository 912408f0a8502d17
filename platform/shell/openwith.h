// Open With: the layer's chooser of the desktop's applications for a file, and the argument vector it
// starts the chosen one with.
//
// The applications are the desktop entries (XDG_DATA_HOME and XDG_DATA_DIRS "applications" folders, as GIO
// reads them: an entry of the same id in an earlier folder hides a later one, Hidden entries are gone) that
// list the type in MimeType, that are shown (no NoDisplay, OnlyShowIn/NotShowIn met) and whose program is
// found (TryExec, Exec's first word through PATH). They are sorted by Name, without regard to case.
//
// An Exec line becomes an argument vector by the Desktop Entry rules: words split at unquoted blanks, a
// double-quoted word taken as it is, but for \" \` \$ \\ which stand for the character escaped; outside
// quotes a backslash takes the next character as it is; no other character means anything. Field codes
// outside quotes: %f %F %u %U give the path (a whole word %F or %U, like %f, is the one path item), %i gives
// "--icon" and the Icon value as two items when the entry has an icon (nothing otherwise), %c the Name, %k
// the entry's file, %% a '%'; the deprecated %d %D %n %N %v %m and unknown codes give nothing. A line with
// no file code gets the path as its last item, so the chosen program always gets the file. An Exec line
// with an unterminated quote, or one that gives no program, gives no vector.
//
// The chooser (dialog template openWithDialogId, in the host's resources: the file's name, the list by
// Name, OK and Cancel) is modal over the calling thread's active window. A double click on an application
// or Enter chooses; OK is disabled while no application is selected, so a type with no application shows an
// empty list that only Cancel closes.
//
// openWithChooser is WinExec's default Open With entry point (winexec.h): it shows the chooser for a text
// file and starts the chosen application through the program starter, never through a shell. It answers
// TRUE when the program started; FALSE with the last error otherwise: ERROR_FILE_NOT_FOUND for a path that
// names no file, ERROR_CANCELLED for Cancel, ERROR_RESOURCE_NAME_NOT_FOUND when the template is not in the
// resource chain, ERROR_BAD_FORMAT for an Exec line that gives no vector, the starter's error for a program
// that does not start (ERROR_FILE_NOT_FOUND for a missing one). Nothing waits for the started program.
//
// Threads: a user-interface thread (the chooser runs its modal loop on it). The listing and the vector are
// pure and may be called from any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

#ifndef ERROR_BAD_FORMAT
#define ERROR_BAD_FORMAT 11L
#endif
#ifndef ERROR_CANCELLED
#define ERROR_CANCELLED 1223L
#endif
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif

namespace platform::shell {

// The chooser's template and its controls.
inline constexpr UINT openWithDialogId = 440;
inline constexpr int openWithFileText = 1201;
inline constexpr int openWithList = 1202;

// The type of the files the chooser is shown for.
inline constexpr const char* openWithFileType = "text/plain";

struct DesktopApplication {
  std::string name;       // Name, in the user's language
  std::string exec;       // the Exec line, its key-file escapes already undone
  std::string icon;       // Icon, empty when none
  std::string entryFile;  // the desktop entry's path
};

std::vector<DesktopApplication> applicationsForType(const std::string& mimeType);

// The vector that starts `application` for the file at `path`; none for an Exec line it cannot split.
std::optional<std::vector<std::string>> execArguments(const DesktopApplication& application, const std::string& path);

// Shows the chooser for `path` with `applications`: the index chosen, none for Cancel. `notShown`, when
// given, tells whether the dialog could not be made (its template missing; then none as well).
std::optional<std::size_t> chooseApplication(const std::string& path,
                                             const std::vector<DesktopApplication>& applications,
                                             bool* notShown = nullptr);

// The Open With entry point.
BOOL openWithChooser(const std::string& path);

}  // namespace platform::shell
