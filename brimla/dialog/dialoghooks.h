// The dialog room's hook installation.
//
// The dialog room reaches the rooms after it only through hooks it declares, each with a safe default:
//  - the field interface's lookups, toolbar and developer trace (fieldhooks.h): no lookup, nothing shown;
//  - the file-expansion dialog (filegrowth.h): cancelled.
// It also implements a hook of the data room: the file-full offer (filegrowth.h) as the file-expansion hook
// (errorhooks.h).
// installDialogHooks puts every one of its own hooks at its default and installs the offer. A product calls it
// after installDataHooks, at its start before any dialog opens, and then the installer of each later room it
// links, each replacing the defaults it implements. Window thread only, while no other thread uses a hook.
#pragma once

void installDialogHooks();
