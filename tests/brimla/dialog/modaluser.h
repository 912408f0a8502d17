// The user of modal dialogs, played from a thread of its own while the test's thread (or a worker) runs them.
// Each step waits until the foreground window is a visible, enabled top-level window its test accepts and
// every thread's queue is idle, then acts on it with the test input API (any thread may call it).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win/messages.h"

namespace modaltest {

using Recognise = std::function<bool(HWND window)>;
using Act = std::function<void(HWND window)>;

// A window whose text is the caption.
Recognise captioned(std::string caption);

// The foreground window once it is recognised and the queues are idle; null after ten seconds.
HWND waitForForeground(const Recognise& recognise);

struct Step {
  Recognise recognise;
  Act act;
};

class User {
 public:
  explicit User(std::vector<Step> steps);
  ~User();
  User(const User&) = delete;
  User& operator=(const User&) = delete;

  // Handles the calling thread's messages until the last step is done; reports each step whose window never
  // showed as a test failure.
  void join();

 private:
  std::vector<Step> steps_;
  std::vector<std::size_t> missed_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// The text of a dialog's control.
std::string itemText(HWND dialog, int id);
bool itemVisible(HWND dialog, int id);
bool itemEnabled(HWND dialog, int id);
// The control that has the focus of the dialog's thread is `id`.
bool itemFocused(HWND dialog, int id);
// Clicks a control and lets every thread handle it.
void clickItem(HWND dialog, int id);
// Presses a key, or types a text, and lets every thread handle it.
void press(UINT key);
void type(const std::string& text);

}  // namespace modaltest
