// The Open and Save As common dialogs: OPENFILENAME with GetOpenFileName / GetSaveFileName, the extended
// error CommDlgExtendedError, and MFC's CFileDialog over them. Drawn by the layer in the classic look.
//
// The dialog: "Save &in:" / "Look &in:" with a drop-down list of the current folder and the folders above
// it (choosing one goes there) and an "Up" button (kFileDialogUpButton) to the parent folder; a
// list of the current folder's sub-folders (first, shown with a trailing '/') and of its files that match
// the current filter; "File &name:" (edt1); "Save as &type:" / "Files of &type:" (cmb1) with the filter's
// descriptions; Save or Open (IDOK) and Cancel; "Open as &read-only" (chx1) unless OFN_HIDEREADONLY.
// Hidden entries (names starting with '.') are not listed. A click on a file puts its name in the edit; a
// double click on a folder (or Enter on it) enters the folder, on a file chooses it.
//
// OK with the edit's text, which may be a name, a relative or absolute path ('/' separators):
//  - empty: nothing;
//  - with '*' or '?' in its last part: that part becomes the filter (and its folder part, if any, the
//    current folder); the text stays;
//  - naming an existing folder: that folder becomes current and the edit is cleared;
//  - otherwise a file: a name without a dot gets the default extension (below); a trailing dot is dropped
//    and adds none. OFN_PATHMUSTEXIST (always for a Save dialog): a missing folder gives
//    "<path>\nPath does not exist.\nPlease verify the correct path was given."; OFN_FILEMUSTEXIST a missing
//    file "<path>\nFile not found.\nPlease verify the correct file name was given." (OK boxes with the
//    warning icon, titled as the dialog); OFN_OVERWRITEPROMPT, in a Save dialog, asks
//    "<name> already exists.\nDo you want to replace it?" (Yes/No, Yes the default) and goes back to the
//    dialog on No. Then the dialog ends with the path.
//
// The default extension: the current filter's first pattern's extension when it is a plain one ("*.txt":
// "txt"); otherwise lpstrDefExt when it has no wildcard. So MFC's "*.*" as default extension adds nothing
// by itself: it only switches on the filter's extension, as the Windows dialogs do for a non-null
// lpstrDefExt. It is appended whole (older Windows kept its first three characters).
//
// Results: TRUE with lpstrFile holding the full path (nFileOffset the offset of the name, nFileExtension
// of the extension after the dot, the end of the text when there is none), lpstrFileTitle the name,
// nFilterIndex the chosen filter (1-based), OFN_READONLY the check box, and CommDlgExtendedError 0. Cancel
// or the close box: FALSE with CommDlgExtendedError 0. A path that does not fit nMaxFile: FALSE with
// FNERR_BUFFERTOOSMALL, the first two bytes of lpstrFile holding the size needed (including the NUL).
// Bad arguments (lStructSize wrong, no lpstrFile or nMaxFile 0): FALSE with CDERR_STRUCTSIZE or
// FNERR_INVALIDFILENAME before anything shows. lpstrFile's first text is the initial name (a path in it
// gives the initial folder); then lpstrInitialDir; then the current folder. Without OFN_NOCHANGEDIR the
// process's current folder becomes the chosen file's folder.
//
// Names: paths in OPENFILENAME are the file layer's bytes (UTF-8 on disk); the controls show them in
// Windows-1252 (characters it lacks as '?'; a listed entry keeps its real name when chosen) and a typed
// name goes to UTF-8. The file system is case-sensitive and names are shown as they are; filter patterns
// match without regard to the case of ASCII letters, as on Windows.
//
// Threads: the dialog is modal and belongs to the calling thread (any thread may call); the extended
// error is the calling thread's.
#pragma once

#include <span>
#include <string>

#include "platform/core/cstring.h"
#include "platform/win/dialog.h"

// OPENFILENAME flags.
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLESIZING 0x00800000

// CommDlgExtendedError codes.
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_GENERALCODES 0x0000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define FNERR_FILENAMECODES 0x3000
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// The dialogs' control ids, as Windows numbers them.
inline constexpr int chx1 = 0x0410;  // "Open as read-only"
inline constexpr int stc2 = 0x0441;  // "Save as type:" label
inline constexpr int stc3 = 0x0442;  // "File name:" label
inline constexpr int stc4 = 0x0443;  // "Save in:" label
inline constexpr int lst1 = 0x0460;  // folders and files
inline constexpr int cmb1 = 0x0470;  // file types
inline constexpr int cmb2 = 0x0471;  // the folder and its ancestors
inline constexpr int edt1 = 0x0480;  // file name
inline constexpr int kFileDialogUpButton = 0x040A;

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
  DWORD lStructSize = 0;
  HWND hwndOwner = nullptr;
  HINSTANCE hInstance = nullptr;
  LPCSTR lpstrFilter = nullptr;  // pairs "description\0pattern[;pattern]\0", ended by an empty text
  LPSTR lpstrCustomFilter = nullptr;
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 0;  // 1-based; 0 is taken as the first
  LPSTR lpstrFile = nullptr;
  DWORD nMaxFile = 0;
  LPSTR lpstrFileTitle = nullptr;
  DWORD nMaxFileTitle = 0;
  LPCSTR lpstrInitialDir = nullptr;
  LPCSTR lpstrTitle = nullptr;  // null: "Save As" or "Open"
  DWORD Flags = 0;
  WORD nFileOffset = 0;
  WORD nFileExtension = 0;
  LPCSTR lpstrDefExt = nullptr;
  LPARAM lCustData = 0;
  LPOFNHOOKPROC lpfnHook = nullptr;
  LPCSTR lpTemplateName = nullptr;
};
using LPOPENFILENAME = OPENFILENAME*;

BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
// The calling thread's last common dialog error (0: none, or the user cancelled).
DWORD CommDlgExtendedError();

namespace platform {
// Sets the calling thread's common dialog error (the print dialog reports through it too).
void setCommDlgError(DWORD error);
// The owner an MFC common dialog gives its structure: the parent, else the main window, else the
// active window.
HWND commonDialogOwner(CWnd* parent);
// A common dialog's template: modal frame, caption, "MS Sans Serif" 8, the size in dialog units.
constexpr DialogTemplate commonDialogTemplate(const char* caption, short cx, short cy,
                                              std::span<const DialogControl> controls) {
  return DialogTemplate{.id = 0,
                        .name = nullptr,
                        .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                        .exStyle = 0,
                        .x = 0,
                        .y = 0,
                        .cx = cx,
                        .cy = cy,
                        .caption = caption,
                        .fontFace = "MS Sans Serif",
                        .pointSize = 8,
                        .controls = controls};
}
}  // namespace platform

// MFC's file dialog: builds m_ofn from its arguments; DoModal runs GetOpenFileName or GetSaveFileName on
// it and answers IDOK or IDCANCEL. The filter is given MFC's way, pairs separated by '|' and ended by
// "||". The path the dialog answers is held in the object; the getters read it after IDOK.
class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)

 public:
  explicit CFileDialog(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                       CWnd* parent = nullptr);
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  INT_PTR DoModal() override;

  CString GetPathName() const;
  CString GetFileName() const;    // the name with its extension
  CString GetFileExt() const;     // without the dot
  CString GetFileTitle() const;   // the name without its extension
  CString GetFolderPath() const;  // the folder, without a trailing '/' (except "/")
  BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

  OPENFILENAME m_ofn{};
  BOOL m_bOpenFileDialog;

 private:
  char file_[260 * 4] = {};
  char fileTitle_[260] = {};
  std::string filter_;
  std::string defExt_;
};
