// The two hooks through which the error display (errordisplay.h) reaches the rooms that show windows: the
// display of a composed message (the error dialog) and the file-full offer (the file-expansion dialog). The
// record layer includes this header for showError as well.
//
// ErrorDisplay: installed by the dialog room through installDialogHooks (its Cerrprocdlg1 runs modally
// without a parent and reads errorHeader, errorTitle, errorBody, errorType and errorNumber, which are filled
// when show is called). show is called on the thread that called showError, with the display's lock held: it
// may show a nested message on the same thread, but must not wait for another thread that shows one. It
// answers nothing; what follows (a fatal stop, the file-full offer) is the display's. It must not throw. The
// default writes the header, the title and the body to stderr.
//
// FileExpansionHook: installed by the dialog room's file-expansion offer through installDialogHooks. Called
// after a file-full message of a data file with the file's name ("<prefix><company><nn>.DAT") and the records
// available and needed; answers 1 when the user enlarged the files, else 0. The default declines: 0.
//
// installDataHooks (datahooks.h) puts both defaults back. Install each before any message is shown; any
// thread may then call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "brimla/data/errordisplay.h"

// One composed message, as the display globals hold it.
struct ComposedError {
  std::int16_t routine = 0;
  std::int16_t number = 0;
  char type = 0;
  bool fallback = false;  // the message file was unusable: the fallback text
  std::string header;
  std::string title;
  std::string body;
};

class ErrorDisplay {
 public:
  virtual ~ErrorDisplay() = default;
  virtual void show(const ComposedError& message) = 0;
};

// Installs the display (not owned; it must outlive its use); nullptr restores the default. Answers the
// previous one.
ErrorDisplay* setErrorDisplay(ErrorDisplay* display);
// Hands the message to the installed display.
void displayComposedError(const ComposedError& message);

using FileExpansionHook = std::function<int(const char* fileId, std::int32_t available, std::int32_t needed)>;
// Installs the offer; an empty hook restores the default. Answers the previous one.
FileExpansionHook setFileExpansionHook(FileExpansionHook hook);
int OfferFileExpansion(const char* fileId, std::int32_t available, std::int32_t needed);
