// Window classes. Classes are registered per module handle (hInstance): a class is found for
// CreateWindowEx when it was registered with the same instance or with CS_GLOBALCLASS; an unloading module
// unregisters its classes (platform::unregisterModuleClasses). Names are compared without regard to case.
// The class table is the process's, guarded by the window layer's lock: any thread may call.
#pragma once

#include "platform/win/messages.h"

ATOM RegisterClass(const WNDCLASS* windowClass);
ATOM RegisterClassEx(const WNDCLASSEX* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS windowClass);
BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR className, WNDCLASSEX* windowClass);
int GetClassName(HWND window, LPSTR buffer, int bufferSize);
ULONG_PTR GetClassLongPtr(HWND window, int index);
ULONG_PTR SetClassLongPtr(HWND window, int index, LONG_PTR value);
DWORD GetClassLong(HWND window, int index);

namespace platform {
// Unregisters every class of the module; answers how many went. Classes that still have windows stay.
int unregisterModuleClasses(HINSTANCE instance);
}  // namespace platform
