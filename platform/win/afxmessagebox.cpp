// AfxMessageBox and the application's title.
#include "platform/win/afxmessagebox.h"

#include <deque>
#include <mutex>
#include <string>

#include "platform/core/cstring.h"
#include "platform/core/trace.h"
#include "platform/win/cwnd.h"

namespace {

// Every title set stays, so a pointer AfxGetAppName gave out never dangles (titles are set a few times).
struct AppTitles {
  std::mutex lock;
  // The back is the current title. A deque's emplace_back leaves existing elements where they are,
  // while a vector would move short strings along with their inline characters. The initial empty
  // string keeps back() valid before a title is set.
  std::deque<std::string> all{std::string()};
};

AppTitles& appTitles() {
  static auto* titles = new AppTitles;  // read by message boxes until the process ends
  return *titles;
}

HWND messageBoxOwner() {
  CWnd* main = AfxGetMainWnd();
  // The main window object can outlive its window, so the handle is tested before it is used.
  if (main != nullptr && ::IsWindow(main->m_hWnd)) {
    HWND top = ::GetAncestor(main->m_hWnd, GA_ROOT);
    return top != nullptr ? top : main->m_hWnd;
  }
  return ::GetActiveWindow();
}

// An icon already in the type wins. MB_YESNO (0x04) becomes 0x24 with the question icon.
UINT withDefaultIcon(UINT type) {
  if ((type & MB_ICONMASK) != 0) return type;
  switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
      return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return type | MB_ICONQUESTION;
    default:
      return type;
  }
}

}  // namespace

LPCSTR AfxGetAppName() {
  AppTitles& titles = appTitles();
  std::lock_guard guard(titles.lock);
  return titles.all.back().c_str();
}

void AfxSetAppName(LPCSTR title) {
  AppTitles& titles = appTitles();
  std::lock_guard guard(titles.lock);
  titles.all.emplace_back(title != nullptr ? title : "");
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  return ::MessageBox(messageBoxOwner(), text != nullptr ? text : "", AfxGetAppName(), withDefaultIcon(type));
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
  CString text;
  if (!text.LoadString(textId)) platform::trace("AfxMessageBox: no string %u\n", textId);
  // The cast picks the text overload, and `text` lives until that call returns, so the pointer
  // holds while the box runs.
  return AfxMessageBox(static_cast<LPCSTR>(text), type, helpId == static_cast<UINT>(-1) ? textId : helpId);
}
