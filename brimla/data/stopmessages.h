// The private window messages that stop a module after a fatal message (the error display posts them).
//
// WM_PROCESS_ABORT goes to the module's main dialog (the session window): the dialog base ends a running
// background job and closes the dialog. The module interface's forced stop sends it too. WM_FATAL_ERROR goes to
// the application's main window when the running program is one of the launcher's own (module prefixes "JXVA",
// "MAIN" and "JXSA" except its program 12). Neither carries parameters (wParam 0, lParam 0).
#pragma once

#define WM_PROCESS_ABORT 0x80CD
#define WM_FATAL_ERROR 0x80CE
