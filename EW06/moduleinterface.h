// The module object's base: the one object of the library that the seven exported functions call
// (moduleexports.h), through the global moduleInstance.
//
//  - The constructor records the object in moduleInstance, sets initData to the empty text and leaves
//    mainDialog null. A module class derives from it, sets the module identity (moduleidentity.h) in its own
//    constructor and overrides startDialog.
//  - mainDialog is the module's modeless main dialog, created by startDialog; the dialog owns itself, and its
//    post-destroy step calls mainDialogDestroyed, which forgets it and tells the launcher the module is gone.
//    A start that fails to make the dialog tells the launcher the same.
//  - Every operation that acts on the dialog does nothing while there is none.
// The virtual operations keep their order (the layout of the table the launcher's protocol knows); those
// without a caller stay in their places. There is no virtual destructor: the object is a global, never
// deleted through the base.
//
// Threads: the launcher's window thread, which owns the module's windows. kill reads busyCount (jobstate.h),
// which the job runner changes on that thread and on its worker.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/wintypes.h"

class jexDialog;
struct LoginRecord;

// Posted by the main dialog, once its window and object are gone, to the launcher's main window
// (AfxGetMainWnd): wParam the module's modulePrefix text (it points into the library: the launcher reads it
// before it unloads the library), lParam programNumber.
inline constexpr UINT WM_MODULE_CLOSED = 0x807D;
// Posted by setInitData to the main dialog: wParam 0, lParam the launcher's own block (not the copy).
inline constexpr UINT WM_MODULE_INITDATA = 0x807F;

// The block setInitData copies (whole), and the byte after it that is always 0.
inline constexpr std::size_t moduleInitDataSize = 2048;

class ModuleInterface {
 public:
  ModuleInterface();
  ModuleInterface(const ModuleInterface&) = delete;
  ModuleInterface& operator=(const ModuleInterface&) = delete;

  // Base: nothing. The module's class creates and shows its main dialog.
  virtual void startDialog();
  virtual bool reserved1(std::int32_t value);
  virtual std::int32_t reserved2(std::int32_t value);
  virtual void reserved3();
  // Copies the whole 248-byte record into sessionLogin.
  virtual void setSecurity(const LoginRecord* record);
  // Copies moduleInitDataSize bytes of the block into initData; then, when no job's wait dialog is up and
  // the dialog exists, posts WM_MODULE_INITDATA (0, the caller's block) to it.
  virtual void setInitData(const char* block);
  virtual std::uint8_t getProgramNumber();
  virtual const char* getModulePrefix();
  virtual const char* getProgramName();
  virtual void hideDialog();
  // The job's wait dialog when one is up, else the main dialog: brought to the foreground, sent WM_NULL and
  // WM_SETFOCUS through the queue (posted, 0, 0) and shown.
  virtual void showDialog();
  // 1 while a job runs (nothing else happens); otherwise sends WM_CLOSE to the dialog and answers 0.
  virtual std::int16_t kill();
  // Sends WM_PROCESS_ABORT to the dialog, which ends a running job and closes; answers 0.
  virtual std::int16_t forceKill();
  // showDialog.
  virtual void activate();

  // The dialog's post-destroy step, after it has deleted its object: forgets the dialog, waits for the end
  // of a job's worker thread that has not been waited for (dispatching messages meanwhile) and closes its
  // handle, then tellLauncherClosed. So the library runs no code once the launcher hears of the close.
  void mainDialogDestroyed();
  // Posts WM_MODULE_CLOSED to the launcher's main window; also a start that made no dialog tells it so.
  void tellLauncherClosed();

  jexDialog* mainDialog = nullptr;
  char initData[moduleInitDataSize + 1] = {};
};

// The library's one module object; set by its constructor.
extern ModuleInterface* moduleInstance;
