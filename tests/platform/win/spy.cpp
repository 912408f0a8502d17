/*
 * Logs the messages that reach windows of one test class and lets a test answer chosen ones
 * itself. The window procedure finds the living Spy through a file-level pointer, so the Spy must
 * exist before its windows, and without one messages go straight to DefWindowProc. A message is
 * logged under the mutex with its window's name, then offered to the window's reaction outside it,
 * and goes on to DefWindowProc if that gives no value. Nothing is filtered on the way in; tests
 * choose the kinds when they read the log.
 */
#include "tests/platform/win/spy.h"

#include <algorithm>
#include <map>

#include "platform/core/cformat.h"
#include "platform/win/defwindowproc.h"
#include "platform/win/window.h"

namespace wintest {
namespace {

Spy* activeSpy = nullptr;  // one spy at a time per test process

const std::map<UINT, const char*>& names() {
  static const std::map<UINT, const char*> table = {
      {WM_CREATE, "WM_CREATE"},       {WM_DESTROY, "WM_DESTROY"},       {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},           {WM_ACTIVATE, "WM_ACTIVATE"},     {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"},         {WM_PAINT, "WM_PAINT"},
      {WM_CLOSE, "WM_CLOSE"},         {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_KEYDOWN, "WM_KEYDOWN"},       {WM_KEYUP, "WM_KEYUP"},
      {WM_CHAR, "WM_CHAR"},           {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"},
      {WM_SYSCHAR, "WM_SYSCHAR"},     {WM_TIMER, "WM_TIMER"},           {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"}, {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
      {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"}, {WM_MBUTTONUP, "WM_MBUTTONUP"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_MOUSELEAVE, "WM_MOUSELEAVE"}, {WM_MOUSEHOVER, "WM_MOUSEHOVER"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"}, {WM_NCACTIVATE, "WM_NCACTIVATE"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_NCPAINT, "WM_NCPAINT"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_USER, "WM_USER"},           {WM_USER + 1, "WM_USER+1"},     {WM_USER + 2, "WM_USER+2"},
      {WM_USER + 3, "WM_USER+3"},     {WM_NULL, "WM_NULL"},           {WM_SETCURSOR, "WM_SETCURSOR"},
      {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_CANCELMODE, "WM_CANCELMODE"}, {WM_COMMAND, "WM_COMMAND"},
  };
  return table;
}

}  // namespace

// A message missing from the table is still logged; just its text is numeric, so WM_USER + 4 reads
// "WM_0x0404".
std::string messageName(UINT message) {
  auto found = names().find(message);
  return found != names().end() ? found->second : platform::format("WM_0x%04X", message);
}

Spy::Spy() {
  activeSpy = this;
  WNDCLASS wc{CS_DBLCLKS, &Spy::procedure, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, className()};
  // The result is not looked at: the class outlives the Spy, so a later Spy in the same process
  // finds it registered with the same procedure.
  RegisterClass(&wc);
}

Spy::~Spy() {
  // Windows still standing are destroyed by their own threads' ends; the class stays for the process.
  activeSpy = nullptr;
}

HWND Spy::create(const std::string& name, DWORD style, RECT rect, HWND parent, int id, DWORD exStyle) {
  // The mutex must not be held here. Creation sends messages through procedure, which locks it,
  // and a std::mutex can't be locked twice by one thread.
  HWND window = CreateWindowEx(exStyle, className(), name.c_str(), style, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  if (window != nullptr) {
    std::lock_guard lock(mutex_);
    names_.emplace_back(window, name);
  }
  return window;
}

void Spy::react(HWND window, Reaction reaction) {
  std::lock_guard lock(mutex_);
  reactions_.emplace_back(window, std::move(reaction));
}

std::vector<Logged> Spy::log(const std::vector<UINT>& messages) const {
  std::lock_guard lock(mutex_);
  std::vector<Logged> found;
  for (const Logged& entry : log_) {
    if (std::find(messages.begin(), messages.end(), entry.message) != messages.end()) found.push_back(entry);
  }
  return found;
}

std::vector<std::string> Spy::trace(const std::vector<UINT>& messages) const {
  std::vector<std::string> lines;
  // log takes the lock itself, so this method must not hold it.
  for (const Logged& entry : log(messages)) lines.push_back(entry.window + ":" + messageName(entry.message));
  return lines;
}

void Spy::clear() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

std::string Spy::nameOf(HWND window) const {
  std::lock_guard lock(mutex_);
  for (auto& [handle, name] : names_) {
    if (handle == window) return name;
  }
  return window == nullptr ? "null" : "?";
}

LRESULT Spy::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Spy* spy = activeSpy;
  if (spy == nullptr) return DefWindowProc(window, message, wParam, lParam);
  Reaction reaction;
  {
    std::lock_guard lock(spy->mutex_);
    std::string name = "?";
    for (auto& [handle, known] : spy->names_) {
      if (handle == window) name = known;
    }
    // WM_NCCREATE is the first chance to learn the name, before create has the handle back.
    // Messages arriving earlier are logged as "?".
    if (name == "?" && message == WM_NCCREATE) {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      name = cs->lpszName != nullptr ? cs->lpszName : "?";
      spy->names_.emplace_back(window, name);
    }
    spy->log_.push_back(Logged{name, message, wParam, lParam});
    // The search runs from the newest entry, so a later react for the same window replaces an
    // earlier one.
    for (auto it = spy->reactions_.rbegin(); it != spy->reactions_.rend(); ++it) {
      if (it->first == window) {
        reaction = it->second;
        break;
      }
    }
  }
  // The reaction is a copy and runs after the lock is released, so it can send messages or call
  // the Spy without a deadlock. An answer of 0 still ends the message, as the test is whether
  // there is a value.
  if (reaction) {
    if (auto answer = reaction(window, message, wParam, lParam)) return *answer;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace wintest
