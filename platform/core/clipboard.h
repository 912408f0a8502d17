// The clipboard: one per process, shared by all its threads, with the Win32 functions over it.
//
// One thread at a time has the clipboard open (OpenClipboard), with or without an owner window; another
// thread's OpenClipboard answers FALSE with ERROR_ACCESS_DENIED until the first closes it. Only the opening
// thread may empty it, set data and get data (otherwise ERROR_CLIPBOARD_NOT_OPEN); whether a format is there
// and how many there are can be asked from any thread without opening.
//
// Ownership: SetClipboardData takes the data handle over; the clipboard frees it when it is replaced or
// emptied (a global memory block with GlobalFree; another object, such as a CF_BITMAP, through the releaser
// its owner installed with setClipboardObjectReleaser, or not at all when none is installed). A handle from
// GetClipboardData belongs to the clipboard: read it (GlobalLock) while the clipboard is open and never free
// it. Delayed rendering (a null data handle) is not supported and answers ERROR_INVALID_PARAMETER.
//
// Text formats are synthesized as on Windows: with any one of CF_TEXT (Windows-1252), CF_OEMTEXT and
// CF_UNICODETEXT (UTF-16) set, the other two are available too and are converted when asked for. There is
// no OEM code page here: CF_OEMTEXT holds the same single-byte text as CF_TEXT.
//
// The display backend joins the clipboard to the system's one (the X11 selection) through ClipboardBackend.
// Without a backend the clipboard lives in this process only.
#pragma once

#include <string>
#include <vector>

#include "platform/core/wintypes.h"

#define CF_TEXT 1u
#define CF_BITMAP 2u
#define CF_METAFILEPICT 3u
#define CF_SYLK 4u
#define CF_DIF 5u
#define CF_TIFF 6u
#define CF_OEMTEXT 7u
#define CF_DIB 8u
#define CF_PALETTE 9u
#define CF_UNICODETEXT 13u
#define CF_ENHMETAFILE 14u
#define CF_HDROP 15u
#define CF_LOCALE 16u

// First number RegisterClipboardFormat gives.
#define CF_REGISTERED_FIRST 0xC000u

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees every format's data; the opening window becomes the clipboard's owner.
BOOL EmptyClipboard();
// Stores `data` as the format's data, replacing (and freeing) what it held; answers `data`, or null.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The format's data, synthesized for a text format when needed; null when the format is not there.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The number of formats available, synthesized text formats included.
int CountClipboardFormats();
// The format after `format` (0 starts), in the order they were set, synthesized ones last; 0 at the end.
UINT EnumClipboardFormats(UINT format);
// The format number of a name (case-insensitive), from CF_REGISTERED_FIRST on; the same name answers the same
// number. 0 with ERROR_INVALID_PARAMETER for a null or empty name.
UINT RegisterClipboardFormat(LPCSTR name);
// Copies a registered format's name (cut to maxCount - 1 characters) and answers its length; 0 otherwise.
int GetClipboardFormatName(UINT format, LPSTR name, int maxCount);
HWND GetOpenClipboardWindow();
HWND GetClipboardOwner();
// Counts every change of the contents.
DWORD GetClipboardSequenceNumber();

#define RegisterClipboardFormatA RegisterClipboardFormat
#define GetClipboardFormatNameA GetClipboardFormatName

namespace platform {

// One format's bytes, as they travel between the clipboard and a backend.
struct ClipboardItem {
  UINT format = 0;
  std::string bytes;
};

// The system clipboard behind this process's one. The clipboard calls it while it holds its own lock, so a
// backend must not call the clipboard functions from these operations.
class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  // After CloseClipboard when this process changed the contents: offer them to other programs. `items` are
  // the formats set as global memory blocks, in the order they were set.
  virtual void publish(const std::vector<ClipboardItem>& items) = 0;
  // In OpenClipboard: when another program holds the system clipboard, put its contents into `items` and
  // answer true; the clipboard then holds them (as global memory blocks). False keeps the contents.
  virtual bool fetch(std::vector<ClipboardItem>& items) = 0;
};

// Installs the backend (null: this process only). The backend must stay alive while installed. The X11
// display backend installs itself while it is connected; the default keeps the clipboard in this process.
void setClipboardBackend(ClipboardBackend* backend);

// The function that frees a format's data that is not a global memory block (CF_BITMAP: DeleteObject).
using ClipboardReleaser = void (*)(HANDLE data);
void setClipboardObjectReleaser(UINT format, ClipboardReleaser release);

// The CF_TEXT contents (Windows-1252), read with the clipboard opened for `owner` and closed again; empty when
// the clipboard holds no text or another thread has it open.
std::string clipboardText(HWND owner);

}  // namespace platform
