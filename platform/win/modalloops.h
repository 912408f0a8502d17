// The modal loops (CWnd::RunModalLoop) running on the calling thread, innermost last, and a request that the
// loops above a depth end as their Cancel would: each such loop, the ones running now and the ones started
// while the request holds, sends its window WM_COMMAND(IDCANCEL) once before it pumps its next message.
//
// Threads: every value is the calling thread's own.
#pragma once

#include <cstddef>

namespace platform {

// How many modal loops run on the calling thread now.
std::size_t modalLoopDepth();
// Loops deeper than `depth` (the loop at depth + 1 and further in) are to be cancelled until the request is
// cleared.
void cancelModalLoopsAbove(std::size_t depth);
void clearModalCancel();

// Held by a modal loop while it runs.
class ModalLoopScope {
 public:
  ModalLoopScope();
  ~ModalLoopScope();
  ModalLoopScope(const ModalLoopScope&) = delete;
  ModalLoopScope& operator=(const ModalLoopScope&) = delete;
  // Whether the loop is to send its window IDCANCEL now: true once while a cancel request covers it.
  bool cancelDue();

 private:
  std::size_t depth_;
  bool cancelled_ = false;
};

}  // namespace platform
