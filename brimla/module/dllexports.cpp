/*
 * Turns calls on a loaded library into calls of its named exports, looked up afresh each time. The
 * helpers at the top share the work: findExport reports a missing name, and callVoidExport and
 * callAnswerExport wrap the exports that take no arguments. A false answer means that the export
 * was not called and the user has already seen a message, so callers need not show another.
 */
#include "brimla/module/dllexports.h"

#include <cstring>
#include <string>

#include "brimla/dialog/jexmessbox.h"
#include "brimla/module/modulelibrary.h"
#include "platform/core/registry.h"

namespace {

using GetProgramNameExport = const char* (*)();
using SetSecurityExport = void (*)(LoginRecord*);
using SetInitDataExport = void (*)(const char*);
using VoidExport = void (*)();
using AnswerExport = std::int16_t (*)();

void showPlainMessage(const char* text, const char* caption) { showMessageBox(text, caption, MB_OK, nullptr); }

// The export, or null after reportMissingFunction.
template <class Export>
Export findExport(ModuleHandle handle, const char* name) {
  void* address = findModuleExport(handle, name);
  if (address == nullptr) {
    reportMissingFunction(name);
    return nullptr;
  }
  // Nothing checks the signature behind the address, so each alias above has to match what the
  // modules export.
  return reinterpret_cast<Export>(address);
}

// Calls a void export after the handle check; false when it could not be called.
bool callVoidExport(ModuleHandle handle, const char* name) {
  if (!checkDllHandle(handle)) return false;
  const auto call = findExport<VoidExport>(handle, name);
  if (call == nullptr) return false;
  call();
  return true;
}

std::int16_t callAnswerExport(ModuleHandle handle, const char* name) {
  // A 0 for a missing library or export looks the same as an export answering 0, which
  // DllManager::OnDllDone takes as leave to unregister the module.
  if (handle == nullptr) return 0;
  const auto call = findExport<AnswerExport>(handle, name);
  return call != nullptr ? call() : 0;
}

}  // namespace

bool checkDllHandle(ModuleHandle handle) {
  if (handle != nullptr) return true;
  showPlainMessage(dllHandleEmptyText, dllHandleEmptyCaption);
  return false;
}

std::string missingFunctionText(const char* exportName) {
  std::string text = "Function \"";
  // Appending a null pointer to a std::string is undefined, so a missing name becomes an empty
  // one.
  text.append(exportName != nullptr ? exportName : "");
  text.append("\" was not found in the DLL.\r\n");
  text.append("Likely program files need to be updated.");
  return text;
}

void reportMissingFunction(const char* exportName) {
  const std::string text = missingFunctionText(exportName);
  showPlainMessage(text.c_str(), missingFunctionCaption);
}

bool isBarcodeControlRegistered() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, barcodeControlClassKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool dllGetProgramName(ModuleHandle handle, char* buffer, std::size_t size) {
  if (!checkDllHandle(handle)) return false;
  const auto call = findExport<GetProgramNameExport>(handle, "getProgramName");
  if (call == nullptr) return false;
  const char* name = call();
  // The export has run by now, so without a buffer the answer still tells that it exists.
  if (buffer == nullptr || size == 0) return true;
  // A size of 0 has been turned away, so size - 1 cannot wrap. With size 5 the name "Invoice" is
  // cut to "Invo" and the terminator goes to index 4.
  const std::size_t length = name != nullptr ? strnlen(name, size - 1) : 0;
  if (length > 0) std::memcpy(buffer, name, length);
  buffer[length] = '\0';
  return true;
}

bool dllSetSecurity(ModuleHandle handle, const LoginRecord* login) {
  if (!checkDllHandle(handle)) return false;
  const auto call = findExport<SetSecurityExport>(handle, "setSecurity");
  if (call == nullptr) return false;
  call(const_cast<LoginRecord*>(login));
  return true;
}

bool dllSetInitData(ModuleHandle handle, const char* text) {
  if (!checkDllHandle(handle)) return false;
  const auto call = findExport<SetInitDataExport>(handle, "setInitData");
  if (call == nullptr) return false;
  call(text);
  return true;
}

bool dllStartDialog(ModuleHandle handle) {
  if (!isBarcodeControlRegistered()) {
    showPlainMessage(barcodeMissingText, barcodeMissingCaption);
    return false;
  }
  return callVoidExport(handle, "startDialog");
}

bool dllShowDialog(ModuleHandle handle) { return callVoidExport(handle, "showDialog"); }

std::int16_t dllKill(ModuleHandle handle) { return callAnswerExport(handle, "kill"); }

std::int16_t dllForceKill(ModuleHandle handle) { return callAnswerExport(handle, "forceKill"); }
