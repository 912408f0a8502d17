// RunningHandler: held by the main dialog and its pages while one of their message handlers runs (the main
// dialog's start-up included). A close that arrives meanwhile, through a modal loop that such a handler runs
// (an error box, a lookup, the calculator), cannot destroy the window under that code: holdClose keeps it,
// has the modal loops started inside the outermost handler end as their Cancel would, and once that handler
// has returned the close is posted to the dialog again.
//
// Threads: the module's window thread.
#pragma once

#include "platform/win/window.h"

class RunningHandler {
 public:
  RunningHandler();
  ~RunningHandler();
  RunningHandler(const RunningHandler&) = delete;
  RunningHandler& operator=(const RunningHandler&) = delete;

  // False when no handler runs: the close goes on now. True: the close of `dialog` is kept for later.
  static bool holdClose(HWND dialog);
};
