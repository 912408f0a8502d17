// A control's MFC wrapper over an existing window for a test's duration: attached at construction,
// detached (the window stays) at destruction.
#pragma once

#include "platform/win/cwnd.h"

namespace wintest {

template <class Control>
class Attached {
 public:
  explicit Attached(HWND window) { control_.Attach(window); }
  ~Attached() { control_.Detach(); }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;
  Control* operator->() { return &control_; }

 private:
  Control control_;
};

}  // namespace wintest
