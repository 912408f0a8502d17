/*
 * Installs the hooks of the rooms, sets the launcher's identity and then registers the resource
 * tables, whose results alone decide success.
 */
#include "host/launcher/launcherhooks.h"

#include "brimla/data/datahooks.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/dialog/dialoghooks.h"
#include "brimla/ranges/rangeshooks.h"
#include "brimla/report/reporthooks.h"
#include "host/launcher/launcherresources.h"
#include "host/resources/hostresources.h"
#include "platform/win/afxmessagebox.h"

bool installLauncherHooks() {
  installDataHooks();
  installDialogHooks();
  installReportHooks();
  installRangesHooks();
  setModuleIdentity(launcherProgramName, launcherModulePrefix, launcherProgramVersion, launcherProgramNumber);
  AfxSetAppName(launcherProgramName);
  // The launcher's table first, so the launcher's module is the application's instance.
  const bool launcherTable = registerLauncherResources() != FALSE;
  // The launcher's result was saved beforehand, so the host's table is registered even when the
  // launcher's was refused.
  return hostresources::registerHostResources() != FALSE && launcherTable;
}
