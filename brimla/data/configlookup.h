// The configuration lookup by key name, and small file helpers: a writable-folder probe, the split of a path
// into folder and file name, and the copy of a text to the clipboard.
//
// getConfigValue looks a key up, in this order, in the current user's key "Software\Halvertone Software\WinJex",
// in the local machine's key "SOFTWARE\Halvertone\Rampstead" and in the environment variable of the same name.
// A read that fails, or whose value is blank, goes on to the next source; the value's type is not checked. A
// value longer than the 99 characters the answer holds is never used cut: it counts as a failed read (with a
// trace line saying so, trace.h). A non-blank folder value (AUSER, AFILES, APROGS, PIC_PATH, REFORMDIR) without
// its closing '/' gets one, and the 99 characters count it. A key found nowhere answers the empty text. The
// lookup never fails and never answers null.
//
// A blank text is one whose characters all have a signed 8-bit code of at most 32 (see texthelpers.h).
//
// Threads: the answer buffer belongs to the calling thread and is overwritten by its next lookup; copy the value
// before looking up another key. The other helpers work on the caller's buffers only.
#pragma once

#include "platform/core/wintypes.h"

// Size of the answer buffer: a value holds at most 99 characters and its terminator.
inline constexpr int configValueSize = 100;

// Buffer sizes that splitPath and splitFileName need: the folder (with its terminator) and the file name with its
// extension (12 characters and the terminator, "NAME0001.DAT").
inline constexpr int splitFolderSize = 256;
inline constexpr int splitFileNameSize = 13;

// The value of a configuration key (AUSER, AFILES, APROGS, ARETRIES, TERMNO, IN_HOUSE, REFORMDIR, PIC_PATH, ...), in
// the calling thread's answer buffer: terminated, at most 99 characters.
char* getConfigValue(const char* key);

// What one lookup found: the value as getConfigValue answers it, and whether it is not usable because a source
// held the key with a value too long (no source gave a usable one, and at least one held one too long).
struct ConfigLookup {
  char* value;
  bool tooLong;
};
ConfigLookup lookUpConfigValue(const char* key);

// Whether a file can be created in `folder`: 1 when a probe file could be created there, 0 when not.
// The text is changed in place: leading and trailing blanks go and a missing trailing '/' is appended, so the
// buffer needs room for one more character. A blank folder answers 1 when blankAnswer is not 0, else 0.
// The probe has a name of its own ("q2yxtf-<host>-<process>-<random>.fjk"), is created exclusively and is the
// only file removed; a folder without any write permission bit answers 0, also for root.
BYTE isFolderWritable(char* folder, BYTE blankAnswer);

// Splits a path after its last '/' (or '\\') into the folder, separator included, and the file name with its
// extension. Answers 1 when the file name is shorter than 13 characters and the folder shorter than 256; otherwise 0
// with both outputs empty. folder needs splitFolderSize bytes, fileName splitFileNameSize.
BYTE splitPath(const char* path, char* folder, char* fileName);

// The file name part of splitPath alone; answers as splitPath. fileName needs splitFileNameSize bytes.
BYTE splitFileName(const char* path, char* fileName);

// Puts the text on the clipboard as CF_TEXT, replacing its contents; does nothing when the clipboard cannot be
// opened (another thread has it open).
void copyToClipboard(const char* text);
