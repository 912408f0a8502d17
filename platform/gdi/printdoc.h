// The document of a page DC (platform/gdi/pagedc.h) as StartDoc, StartPage, EndPage, EndDoc and AbortDoc
// keep it; platform/print's document calls come down to these for a page DC that is no printer DC, so
// the print loop and the preview run on recording and PDF DCs alike.
//  - startDocument opens the document (a job number above 0) or answers -1 (SP_ERROR): for a DC that is
//    not a page DC (ERROR_INVALID_HANDLE) or one whose document is already open.
//  - startDocumentPage and endDocumentPage answer a value above 0, or -1 out of turn (no open document, a
//    page already open / none open). endDocument completes the document (an open page is ended first).
//  - abortDocument closes the document as it stands (an open page is closed too) and marks it aborted:
//    what prints it must not hand on. A later startDocument begins a new document state.
//  - A DC is used by one thread at a time; the states of all DCs are guarded by one lock.
#pragma once

#include <string>

#include "platform/core/wintypes.h"

namespace platform {

int startDocument(HDC dc, LPCSTR name, LPCSTR output);
int startDocumentPage(HDC dc);
int endDocumentPage(HDC dc);
int endDocument(HDC dc);
int abortDocument(HDC dc);

// Where a DC's document stands, for its callers and for tests.
struct PrintDocumentState {
  enum class Phase { none, open, ended, aborted };
  Phase phase = Phase::none;
  std::string name;    // the document name
  std::string output;  // its output file, empty for none
  int pagesStarted = 0;
  int pagesEnded = 0;
};
PrintDocumentState printDocumentState(HDC dc);

}  // namespace platform
