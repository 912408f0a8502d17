// The document calls of a page DC (platform/gdi/pagedc.h): StartDoc, StartPage, EndPage, EndDoc and
// AbortDoc with the Win32 answers, and the state a document is in.
//  - StartDoc opens the document (a job number above 0) or answers SP_ERROR: for a DC that is not a
//    page DC (ERROR_INVALID_HANDLE) or one whose document is already open.
//  - StartPage and EndPage answer a value above 0, or SP_ERROR out of turn (no open document, a page
//    already open / none open). EndDoc completes the document (an open page is ended first).
//  - AbortDoc closes the document as it stands (an open page is closed too) and marks it aborted: what
//    prints it must not hand on. A later StartDoc begins a new document state.
//  - A DC is used by one thread at a time; the states of all DCs are guarded by one lock.
#pragma once

#include <string>

#include "platform/core/wintypes.h"

#define SP_ERROR (-1)

struct DOCINFO {
  int cbSize = sizeof(DOCINFO);
  LPCSTR lpszDocName = nullptr;
  LPCSTR lpszOutput = nullptr;  // a file to print to, or null
  LPCSTR lpszDatatype = nullptr;
  DWORD fwType = 0;
};
using LPDOCINFO = DOCINFO*;

int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);

namespace platform {

// Where a DC's document stands, for its callers and for tests.
struct PrintDocumentState {
  enum class Phase { none, open, ended, aborted };
  Phase phase = Phase::none;
  std::string name;    // the DOCINFO's document name
  std::string output;  // its output file, empty for none
  int pagesStarted = 0;
  int pagesEnded = 0;
};
PrintDocumentState printDocumentState(HDC dc);

}  // namespace platform
