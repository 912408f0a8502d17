/*
 * Counts nested message handlers and puts off a dialog's close until the outermost one ends.
 */
#include "EW06/runninghandler.h"

#include <cstddef>

#include "platform/win/modalloops.h"
#include "platform/win/msgqueue.h"

namespace {

std::size_t runningHandlers = 0;
// The modal loops that ran when the outermost handler began.
std::size_t outerModalDepth = 0;
HWND heldClose = nullptr;

}  // namespace

RunningHandler::RunningHandler() {
  if (runningHandlers++ == 0) outerModalDepth = platform::modalLoopDepth();
}

RunningHandler::~RunningHandler() {
  // With two handlers nested, the inner end lowers the count to 1 and keeps the close; the outer
  // end reaches 0 and posts it.
  if (--runningHandlers != 0 || heldClose == nullptr) return;
  HWND dialog = heldClose;
  heldClose = nullptr;
  platform::clearModalCancel();
  PostMessage(dialog, WM_CLOSE, 0, 0);
}

bool RunningHandler::holdClose(HWND dialog) {
  if (runningHandlers == 0) return false;
  // A later close overwrites an earlier one, so a single WM_CLOSE is posted.
  heldClose = dialog;
  platform::cancelModalLoopsAbove(outerModalDepth);
  return true;
}
