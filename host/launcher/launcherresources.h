// The launcher's own resources: its main window's menu bar, in a table of the launcher's module, first in
// the resource chain (platform/win/resources.h) beside the host's resources.
//
// The menu bar: "&File" (log in again, exit), "&Programs" (start the module of the command line), "&Help"
// (about) and, at position 3, "&Window", which the module manager fills with the running modules after the
// launcher's three items (show every module, tool tips, a separator); the manager checks the tool-tips item
// 32793 from the user's UseTooltips value.
//
// Threads: register and unregister on the launcher's window thread at its start and end.
#pragma once

#include "platform/win/messages.h"

inline constexpr UINT launcherMenu = 128;

// Command ids of the menu bar.
inline constexpr UINT showAllModulesCommand = 32791;
inline constexpr UINT logInAgainCommand = 32794;
inline constexpr UINT startModuleCommand = 32795;
inline constexpr UINT aboutCommand = 32796;
inline constexpr UINT exitCommand = 0xE141;  // ID_APP_EXIT
// Item 32793 (tooltipsCommand) and the module items 32901... are the module manager's (dllmanager.h).

// Puts the launcher's table into the chain; TRUE when it is there (also when it already was).
BOOL registerLauncherResources();
// Takes it out; FALSE when it was not in the chain.
BOOL unregisterLauncherResources();
// The module the table is registered under (the launcher's executable).
HMODULE launcherResourcesModule();
