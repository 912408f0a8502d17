// The dialog room's hook installation.
//
// The dialog room reaches the rooms after it only through hooks it declares, each with a safe default:
//  - the field interface's lookups, toolbar and developer trace (fieldhooks.h): no lookup, nothing shown.
// installDialogHooks puts every one of them at its default. A product calls it after installDataHooks, at its
// start before any dialog opens, and then the installer of each later room it links, each replacing the defaults
// it implements. Window thread only, while no other thread uses a hook.
#pragma once

void installDialogHooks();
