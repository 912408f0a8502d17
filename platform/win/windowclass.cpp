// Window classes: registering, finding and reading them.
#include "platform/win/windowclass.h"

#include <algorithm>
#include <cstring>

#include "platform/core/lasterror.h"
#include "platform/win/window.h"
#include "platform/win/windowtable.h"
#include "platform/win/winlayer.h"

namespace platform::win {
namespace {

// The table holds one reference to each class and every window record can hold another, so erasing
// an entry here does not free a class that is still referenced elsewhere. nextAtom only counts up:
// unregistering a class does not give its number back.
struct ClassTable {
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
};

// The reference gives access to unguarded data, so callers hold windowLock() for as long as they
// use it.
ClassTable& classTable() {
  static ClassTable* instance = new ClassTable;  // outlives every thread's windows
  return *instance;
}

// Shared by RegisterClass and RegisterClassEx. The duplicate check and the insertion happen under
// one lock, so two threads cannot both register the same name for the same module.
ATOM registerClass(const WNDCLASSEX& wc) {
  if (wc.lpszClassName == nullptr || wc.lpfnWndProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowGuard guard(windowLock());
  for (auto& c : classTable().classes) {
    // Two modules may each have a class "Foo" while neither is global; if either the old or the
    // new one has CS_GLOBALCLASS, the second registration is refused. An atom in place of a name
    // is a small integer, not a string, so it must be ruled out before sameName reads it.
    if (!IS_INTRESOURCE(wc.lpszClassName) && sameName(c->name, wc.lpszClassName) &&
        (c->instance == wc.hInstance || ((c->style | wc.style) & CS_GLOBALCLASS) != 0)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto c = std::make_shared<WindowClass>();
  // A class registered with an atom as its name is stored with an empty name and is found through
  // the new atom answered here, not the one passed in.
  c->name = IS_INTRESOURCE(wc.lpszClassName) ? std::string() : wc.lpszClassName;
  c->atom = classTable().nextAtom++;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  // Negative sizes become 0; otherwise the conversion to size_t below would ask for a huge buffer.
  c->classExtra = std::max(0, wc.cbClsExtra);
  c->windowExtra = std::max(0, wc.cbWndExtra);
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  // Only a string menu name is kept; an integer resource id leaves menuName empty, which reads
  // back as null.
  if (wc.lpszMenuName != nullptr && !IS_INTRESOURCE(wc.lpszMenuName)) c->menuName = wc.lpszMenuName;
  c->extraBytes.assign(static_cast<std::size_t>(c->classExtra), 0);
  classTable().classes.push_back(c);
  return c->atom;
}

// The two string pointers point into the class record, so they are good only while that record
// lives and its strings stay unchanged. cbSize is left as the caller had it, and hIconSm is null
// because the record does not keep a small icon.
void fillClassInfo(const WindowClass& c, WNDCLASSEX* out) {
  out->style = c.style;
  out->lpfnWndProc = c.proc;
  out->cbClsExtra = c.classExtra;
  out->cbWndExtra = c.windowExtra;
  out->hInstance = c.instance;
  out->hIcon = c.icon;
  out->hCursor = c.cursor;
  out->hbrBackground = c.background;
  out->lpszMenuName = c.menuName.empty() ? nullptr : c.menuName.c_str();
  out->lpszClassName = c.name.c_str();
  out->hIconSm = nullptr;
}

}  // namespace

// The module's own class is preferred; a global one is taken only when the first pass finds
// nothing. A null name counts as atom 0, below the 0xC000 where numbering starts.
std::shared_ptr<WindowClass> findClass(LPCSTR name, HINSTANCE instance) {
  auto& classes = classTable().classes;
  auto matches = [&](const std::shared_ptr<WindowClass>& c) {
    return IS_INTRESOURCE(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                                : sameName(c->name, name);
  };
  for (auto& c : classes)
    if (matches(c) && c->instance == instance) return c;
  for (auto& c : classes)
    if (matches(c) && (c->style & CS_GLOBALCLASS) != 0) return c;
  return nullptr;
}

}  // namespace platform::win

using namespace platform::win;

ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (windowClass == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The values are positional and must follow the member order of WNDCLASSEX: cbSize comes first
  // and the null at the end is hIconSm.
  WNDCLASSEX ex{sizeof(WNDCLASSEX), windowClass->style, windowClass->lpfnWndProc, windowClass->cbClsExtra,
                windowClass->cbWndExtra, windowClass->hInstance, windowClass->hIcon, windowClass->hCursor,
                windowClass->hbrBackground, windowClass->lpszMenuName, windowClass->lpszClassName, nullptr};
  return registerClass(ex);
}

ATOM RegisterClassEx(const WNDCLASSEX* windowClass) {
  if (windowClass == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return registerClass(*windowClass);
}

// Only the registering instance matches: unlike findClass, there is no second pass for global
// classes, so another module's global class answers ERROR_CLASS_DOES_NOT_EXIST.
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  WindowGuard guard(windowLock());
  auto& classes = classTable().classes;
  auto found = std::find_if(classes.begin(), classes.end(), [&](const std::shared_ptr<WindowClass>& c) {
    return c->instance == instance &&
           (IS_INTRESOURCE(className) ? c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className))
                                      : sameName(c->name, className));
  });
  if (found == classes.end()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if ((*found)->windowCount > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  classes.erase(found);
  return TRUE;
}

int platform::unregisterModuleClasses(HINSTANCE instance) {
  WindowGuard guard(windowLock());
  auto& classes = classTable().classes;
  auto before = classes.size();
  classes.erase(std::remove_if(classes.begin(), classes.end(),
                               [&](const std::shared_ptr<WindowClass>& c) {
                                 return c->instance == instance && c->windowCount == 0;
                               }),
                classes.end());
  return static_cast<int>(before - classes.size());
}

BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR className, WNDCLASSEX* windowClass) {
  WindowGuard guard(windowLock());
  auto found = findClass(className, instance);
  if (found == nullptr || windowClass == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  fillClassInfo(*found, windowClass);
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS windowClass) {
  WNDCLASSEX ex{};
  // The output is written only on success. Its strings still point into the class record, not into
  // the local ex, so they outlast this call.
  if (windowClass == nullptr || !GetClassInfoEx(instance, className, &ex)) return FALSE;
  *windowClass = WNDCLASS{ex.style,   ex.lpfnWndProc,   ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                          ex.hIcon,   ex.hCursor,       ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
  return TRUE;
}

int GetClassName(HWND window, LPSTR buffer, int bufferSize) {
  auto record = windowOrError(window);
  if (record == nullptr || buffer == nullptr || bufferSize <= 0) return 0;
  WindowGuard guard(windowLock());
  std::string name = record->windowClass != nullptr ? record->windowClass->name : "#32769";
  // One byte is reserved for the terminator: "Button" with a bufferSize of 4 gives "But" and
  // answers 3.
  auto length = std::min<std::size_t>(name.size(), static_cast<std::size_t>(bufferSize - 1));
  std::memcpy(buffer, name.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

ULONG_PTR GetClassLongPtr(HWND window, int index) {
  auto record = windowOrError(window);
  if (record == nullptr || record->windowClass == nullptr) return 0;
  WindowGuard guard(windowLock());
  const WindowClass& c = *record->windowClass;
  switch (index) {
    case GCL_STYLE: return c.style;
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.windowExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.classExtra);
    default: break;
  }
  // The whole value must fit in the extra bytes: with 12 of them and an 8-byte LONG_PTR, index 4
  // is accepted and 5 is not. The index need not be aligned, hence memcpy.
  if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= c.extraBytes.size()) {
    LONG_PTR value;
    std::memcpy(&value, c.extraBytes.data() + index, sizeof value);
    return static_cast<ULONG_PTR>(value);
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

// Writes the class record that all windows of the class share; Window::proc of existing windows is
// not touched. The old value is read first through GetClassLongPtr, which also sets the error for
// a bad handle, so findWindow is enough afterwards.
ULONG_PTR SetClassLongPtr(HWND window, int index, LONG_PTR value) {
  ULONG_PTR previous = GetClassLongPtr(window, index);
  auto record = findWindow(window);
  if (record == nullptr || record->windowClass == nullptr) return 0;
  WindowGuard guard(windowLock());
  WindowClass& c = *record->windowClass;
  switch (index) {
    case GCL_STYLE: c.style = static_cast<UINT>(value); break;
    case GCLP_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); break;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c.icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    // The extra-byte sizes and the module handle can be read but not set: their indexes are
    // negative, so they end in ERROR_INVALID_INDEX. This keeps classExtra in step with the size of
    // extraBytes.
    default:
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= c.extraBytes.size()) {
        std::memcpy(c.extraBytes.data() + index, &value, sizeof value);
      } else {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
      }
  }
  return previous;
}

// Keeps only the low 32 bits, so handles and procedure addresses on a 64-bit platform need
// GetClassLongPtr.
DWORD GetClassLong(HWND window, int index) { return static_cast<DWORD>(GetClassLongPtr(window, index)); }
