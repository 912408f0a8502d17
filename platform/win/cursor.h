// Cursors and beeps: the standard cursors, the cursor position, the wait cursor, and MessageBeep, which here
// only counts (tests read the count). Any thread may call. Cursors are shared system objects: DestroyCursor
// of a standard cursor does nothing.
#pragma once

#include "platform/core/geometry.h"
#include "platform/win/messages.h"

// The standard cursors (IDC_*) for a null instance; null with ERROR_RESOURCE_NAME_NOT_FOUND otherwise.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// Makes `cursor` the one shown (the display backend reads it); answers the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR cursor);
int ShowCursor(BOOL show);
BOOL GetCursorPos(LPPOINT point);
// Moves the cursor without a mouse event (no messages), kept inside the clip rectangle.
BOOL SetCursorPos(int x, int y);
// Keeps the cursor inside `rect` (screen coordinates, cut to the screen; right and bottom edges left out),
// moving it there at once, until ClipCursor(null) frees it. Cursor moves and injected mouse input land on the
// nearest point inside.
BOOL ClipCursor(const RECT* rect);
// The clip rectangle, or the screen when the cursor is free.
BOOL GetClipCursor(RECT* rect);
BOOL MessageBeep(UINT type);

#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

namespace platform {
// MessageBeep calls so far, all types together, and of one type.
int beepCount();
int beepCount(UINT type);
void resetBeepCount();
// The standard cursor id (32512 for IDC_ARROW, ...) a cursor handle stands for, 0 for none.
int standardCursorId(HCURSOR cursor);
}  // namespace platform

// MFC's wait cursor: the wait cursor from construction to destruction, nested; Restore shows it again after
// something changed the cursor.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore();
};

namespace platform {
// How many wait cursors are up (BeginWaitCursor/CWaitCursor); the wait cursor shows while above 0.
int waitCursorDepth();
void beginWaitCursor();
void endWaitCursor();
}  // namespace platform
