// The launcher's hook installation and identity: its own copy of the framework gets every room's hooks up to
// the module room (which declares none) and the identity the suite gives its desktop, module prefix "JXVA",
// so a fatal message in the launcher posts WM_FATAL_ERROR to the launcher's main window (errordisplay.h).
//
// installLauncherHooks runs once at the launcher's start, on its window thread, before any file opens or
// dialog shows: the data, dialog, report and ranges rooms' installers in room order (the error display then is
// the error dialog), the launcher's identity, the host's resources and the launcher's own in the chain.
#pragma once

#include <cstdint>

inline constexpr char launcherProgramName[] = "HVT-Jexmoor";
inline constexpr char launcherModulePrefix[] = "JXVA";
inline constexpr char launcherProgramVersion[] = "5.05";
inline constexpr std::uint8_t launcherProgramNumber = 0;

// False when a resource table does not enter the chain.
bool installLauncherHooks();
