// The seven exported functions of the module library, the launcher's whole way in (C linkage, exported
// undecorated; the library exports nothing else but the error dialog class Cerrprocdlg1). Each calls the
// module object (moduleinterface.h); the launcher calls them on its window thread, in the order
// getProgramName, setSecurity, setInitData (only with init data), startDialog, and then showDialog, kill and
// forceKill at any time.
//  - getProgramName: programName itself (the launcher copies it).
//  - setSecurity: copies the 248-byte record into sessionLogin, without the module object's table.
//  - setInitData: copies 2048 bytes of the block (the caller passes at least that many) into the module
//    object and tells the main dialog (ModuleInterface::setInitData).
//  - startDialog, showDialog: make and show the main dialog, or bring it forward.
//  - kill: 0 when the dialog was asked to close (or there is none), 1 when refused because a job runs.
//  - forceKill: stops a running job and closes the dialog; 0.
#pragma once

#include <cstdint>

struct LoginRecord;

#define EW06_EXPORT extern "C" __attribute__((visibility("default")))

EW06_EXPORT const char* getProgramName();
EW06_EXPORT void setSecurity(const LoginRecord* record);
EW06_EXPORT void setInitData(const char* block);
EW06_EXPORT void startDialog();
EW06_EXPORT void showDialog();
EW06_EXPORT std::int16_t kill();
EW06_EXPORT std::int16_t forceKill();
