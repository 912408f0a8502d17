// What the message box, file dialog and print dialog tests share: a user on another thread who waits for
// a modal window to come to the front and then works it with injected input while the test's thread runs
// the modal loop, and readers of what the window's controls show.
#pragma once

#include <gtest/gtest.h>
#include <strings.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win/button.h"
#include "platform/win/combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/listbox.h"
#include "platform/win/messagebox.h"
#include "platform/win/msgqueue.h"
#include "platform/win/staticctrl.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"

namespace commondialogtest {

namespace input = platform::testinput;

inline std::string windowText(HWND window) { return input::controlText(window); }

// The foreground window once it is visible and `accept` takes it; null after ten seconds.
inline HWND waitForForeground(const std::function<bool(HWND)>& accept) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    HWND front = GetForegroundWindow();
    if (front != nullptr && IsWindowVisible(front) && accept(front)) {
      input::waitUntilIdle();
      return front;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return nullptr;
}

// A message box in front (its text static and buttons, nothing else), or a dialog in front that is not one.
inline bool isMessageBox(HWND window) {
  if (GetDlgItem(window, IDC_MESSAGEBOX_TEXT) == nullptr) return false;
  bool onlyTextAndButtons = true;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM found) -> BOOL {
        char name[32] = "";
        GetClassName(child, name, sizeof name);
        if (strcasecmp(name, WC_STATIC) != 0 && strcasecmp(name, WC_BUTTON) != 0)
          *reinterpret_cast<bool*>(found) = false;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&onlyTextAndButtons));
  return onlyTextAndButtons;
}
inline HWND waitForDialog(const std::string& caption) {
  return waitForForeground([&](HWND w) { return !isMessageBox(w) && windowText(w) == caption; });
}
inline HWND waitForMessageBox() { return waitForForeground(isMessageBox); }
inline std::string messageText(HWND box) { return windowText(GetDlgItem(box, IDC_MESSAGEBOX_TEXT)); }

// The items of a list box or a combo box's list.
inline std::vector<std::string> listItems(HWND list) {
  std::vector<std::string> items;
  const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)) + 1, '\0');
    SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.size() - 1);
    items.push_back(text);
  }
  return items;
}
inline std::string comboSelection(HWND combo) { return windowText(combo); }

// Types text and lets every thread handle it.
inline void type(const std::string& text) {
  input::typeText(text);
  input::waitUntilIdle();
}
inline void press(UINT key, UINT modifiers = input::kNone) {
  input::pressKey(key, modifiers);
  input::waitUntilIdle();
}

// A visible top-level window to own the modal windows of a test.
class Owner : public CWnd {
 public:
  Owner() {
    CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 40, 40, 600, 450, nullptr, nullptr);
    SetActiveWindow();
  }
  ~Owner() override { DestroyWindow(); }
};

// A user on another thread. The test's thread runs the modal window meanwhile and, once it is back,
// handles its messages until the user is done (the user waits for every thread to be idle). Whatever
// modal window the user leaves up is cancelled, so a failing test never hangs.
class User {
 public:
  explicit User(std::function<void()> work)
      : thread_([this, work = std::move(work)] {
          work();
          endLeftovers();
          done_ = true;
        }) {}
  ~User() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done_ && std::chrono::steady_clock::now() < deadline) {
      MSG message;
      while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    thread_.join();
  }
  User(const User&) = delete;
  User& operator=(const User&) = delete;

 private:
  // Cancels what is left up as a user would: Cancel, or No where there is no Cancel.
  static void endLeftovers() {
    for (int i = 0; i < 4; ++i) {
      HWND front = GetForegroundWindow();
      if (front == nullptr || !platform::isDialogWindow(front)) return;
      ADD_FAILURE() << "a modal window was left open: " << windowText(front);
      PostMessage(front, WM_COMMAND, MAKEWPARAM(i % 2 == 0 ? IDCANCEL : IDNO, BN_CLICKED), 0);
      input::waitUntilIdle(2000);
    }
  }

  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace commondialogtest
