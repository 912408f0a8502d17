/*
 * Holds the launcher's menu as constant tables and puts them into the resource chain or takes them
 * out. The table's own address identifies the owning module, so registering and unregistering name
 * the same one.
 */
#include "host/launcher/launcherresources.h"

#include "brimla/module/dllmanager.h"
#include "platform/core/lasterror.h"
#include "platform/win/resources.h"

namespace {

using platform::MenuItemTemplate;

constexpr MenuItemTemplate fileItems[] = {
    {MF_STRING, logInAgainCommand, "Log In &Again"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, exitCommand, "E&xit"},
};
constexpr MenuItemTemplate programItems[] = {
    {MF_STRING, startModuleCommand, "&Start Module"},
};
constexpr MenuItemTemplate helpItems[] = {
    {MF_STRING, aboutCommand, "&About HVT-Jexmoor"},
};
// The launcher's three items; the module manager appends the running modules after them.
constexpr MenuItemTemplate windowItems[] = {
    {MF_STRING, showAllModulesCommand, "&Show All Modules"},
    {MF_STRING, tooltipsCommand, "Use Tool &Tips"},
    {MF_SEPARATOR, 0, ""},
};
// The count includes the separator, so it is 4 here; adding an item means changing
// launcherWindowItems as well.
static_assert(std::size(windowItems) == launcherWindowItems);

constexpr MenuItemTemplate barItems[] = {
    {MF_POPUP, 0, "&File", fileItems},
    {MF_POPUP, 0, "&Programs", programItems},
    {MF_POPUP, 0, "&Help", helpItems},
    {MF_POPUP, 0, "&Window", windowItems},
};
// Keeps Window the last popup: with four popups its zero-based position is 3.
static_assert(std::size(barItems) == windowMenuPosition + 1);

constexpr platform::MenuTemplate menus[] = {
    {launcherMenu, nullptr, barItems},
};

constexpr platform::ResourceTable table{{}, {}, menus, {}};

}  // namespace

HMODULE launcherResourcesModule() { return platform::moduleOfAddress(&table); }

BOOL registerLauncherResources() {
  if (platform::addResourceModule(launcherResourcesModule(), &table, platform::ResourcePlace::launcher)) return TRUE;
  // A table already in the chain counts as success, so registering twice does no harm. The error
  // code is read straight after the failed call, before another call can replace it.
  return GetLastError() == ERROR_ALREADY_EXISTS ? TRUE : FALSE;
}

BOOL unregisterLauncherResources() { return platform::removeResourceModule(launcherResourcesModule()); }
