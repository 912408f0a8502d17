// The host's wrappers of a module library's seven exports. Each takes the library's handle and finds its
// export by name; its messages go through showMessageBox with OK and no parent, so they are modal on the
// calling thread.
//
//   - dllGetProgramName, dllSetSecurity, dllSetInitData, dllStartDialog and dllShowDialog first ask
//     checkDllHandle: a null handle shows "DLL load error\r\nDLL HANDLE is empty" (caption "DLL load error")
//     and answers false. A missing export shows reportMissingFunction's message and answers false; otherwise
//     they call it and answer true.
//   - dllStartDialog checks before anything else that the barcode control is registered: the key
//     "TALBarCd.TALBarCd" of HKEY_CLASSES_ROOT opens for reading. When it does not, it shows "TAL Barcode
//     Library is not not installed on this computer" (caption "Error") and answers false without calling.
//   - dllKill and dllForceKill answer the export's 16-bit answer, and 0 for a null handle (nothing shown) or a
//     missing export (its message shown).
//   - dllGetProgramName copies the module's name into a buffer of `size` bytes: at most size - 1 characters,
//     always terminated.
// dllSetInitData passes the text as it is: the module copies 2048 bytes from it, so it must lie in a block of
// at least 2048 bytes; dllSetSecurity passes the whole 248-byte record.
//
// Threads: the window thread that owns the modules' windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "brimla/data/rights.h"
#include "brimla/module/dllrecord.h"

// The messages and captions, as the module manager shows them.
inline constexpr char dllHandleEmptyText[] = "DLL load error\r\nDLL HANDLE is empty";
inline constexpr char dllHandleEmptyCaption[] = "DLL load error";
inline constexpr char missingFunctionCaption[] = "Function Not Found";
inline constexpr char barcodeMissingText[] = "TAL Barcode Library is not not installed on this computer";
inline constexpr char barcodeMissingCaption[] = "Error";
// The class key of the barcode control under HKEY_CLASSES_ROOT.
inline constexpr char barcodeControlClassKey[] = "TALBarCd.TALBarCd";

// False after showing the empty-handle message when the handle is null.
bool checkDllHandle(ModuleHandle handle);
// Shows "Function \"<name>\" was not found in the DLL.\r\nLikely program files need to be updated."
// captioned "Function Not Found".
void reportMissingFunction(const char* exportName);
// The text reportMissingFunction shows for an export.
std::string missingFunctionText(const char* exportName);
// Whether the barcode control's class key opens for reading.
bool isBarcodeControlRegistered();

bool dllGetProgramName(ModuleHandle handle, char* buffer, std::size_t size);
bool dllSetSecurity(ModuleHandle handle, const LoginRecord* login);
bool dllSetInitData(ModuleHandle handle, const char* text);
bool dllStartDialog(ModuleHandle handle);
bool dllShowDialog(ModuleHandle handle);
std::int16_t dllKill(ModuleHandle handle);
std::int16_t dllForceKill(ModuleHandle handle);
