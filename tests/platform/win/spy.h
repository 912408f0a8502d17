// A window class that records the messages its windows receive, for the window layer's tests.
//
// Every window of class "Spy" logs the messages in `recorded` (the rest are noise for these tests) with
// its name, and lets a test take over any message through a per-window reaction. The log is shared by all
// threads (guarded); reactions run on the window's own thread.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/messages.h"

namespace wintest {

struct Logged {
  std::string window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// What a reaction answers: a value ends the message there; nullopt goes on to DefWindowProc.
using Reaction = std::function<std::optional<LRESULT>(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

class Spy {
 public:
  Spy();
  ~Spy();
  Spy(const Spy&) = delete;
  Spy& operator=(const Spy&) = delete;

  // Creates a "Spy" window with that name (also its text).
  HWND create(const std::string& name, DWORD style, RECT rect, HWND parent = nullptr, int id = 0,
              DWORD exStyle = 0);
  void react(HWND window, Reaction reaction);
  // The recorded messages of these kinds since the last clear, in order.
  std::vector<Logged> log(const std::vector<UINT>& messages) const;
  // "name:WM_X" strings for quick comparison.
  std::vector<std::string> trace(const std::vector<UINT>& messages) const;
  void clear();
  std::string nameOf(HWND window) const;

  static const char* className() { return "Spy"; }

 private:
  static LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  mutable std::mutex mutex_;
  std::vector<Logged> log_;
  std::vector<std::pair<HWND, std::string>> names_;
  std::vector<std::pair<HWND, Reaction>> reactions_;
};

// The WM_ name of a message number ("WM_0x1234" for others).
std::string messageName(UINT message);

}  // namespace wintest
