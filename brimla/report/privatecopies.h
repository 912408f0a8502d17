// Private copies of a finished report for programs outside the process: the copy an Open With application
// reads and the attachment a mail client reads.
//
//  - Each copy goes in a folder of its own, "jexcopy-XXXXXX" (mkdtemp: a new folder, mode 0700, never a
//    link followed), in the user's runtime folder (XDG_RUNTIME_DIR when it names a folder) or else the
//    temporary folder (GetTempPath). The copy keeps the name it is given; it is created new, mode 0600,
//    relative to the opened folder and without following a link.
//  - Each folder holds the lock file ".lock", locked (an open-file-description write lock) from the
//    copy's creation until the session that made it ends: releaseSessionCopies, or the process's end. The
//    lock file is made under another name and takes its own only once locked, so a folder being made is
//    one without a lock file.
//  - clearFreeCopies removes every such folder of the current user whose lock file exists and is free:
//    the copies of sessions that have ended. A folder whose lock another open holds (another session, in
//    this process or another) stays, as does one without a lock file (still being made) and anything that
//    is not a folder of ours. The report room's session-start reset releases this session's copies and
//    clears the free ones.
//
// A failed copy answers an empty path with the calling thread's last error set (the Windows code of the
// failure) and leaves no folder behind.
// Threads: any thread; the held locks are guarded.
#pragma once

#include <string>

// The folder the copy folders are made in, ending with '/'.
std::string privateCopyRoot();

// Copies the file at `source` into a new private folder under the name `name` (no separator); answers the
// copy's full path, or empty on failure with the last error set.
std::string makePrivateCopy(const char* source, const std::string& name);

// The same with the bytes given instead of a source file.
std::string makePrivateFile(const std::string& name, const std::string& bytes);

// Removes a copy this session made, with its folder, at once; a path it did not make does nothing.
void discardPrivateCopy(const std::string& copy);

// Lets go of the locks of the copies made since the last release, so that a later clearFreeCopies removes
// them.
void releaseSessionCopies();

// Removes the copy folders whose lock is free; answers how many it removed.
int clearFreeCopies();
