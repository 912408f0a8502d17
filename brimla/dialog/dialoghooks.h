// The dialog room's hook installation.
//
// The dialog room reaches the rooms after it only through hooks it declares, each with a safe default:
//  - the field interface's lookups (fieldhooks.h): no lookup;
//  - the dialog base's toolbar (dialogtoolbar.h): the plain strip; its note windows (notewindow.h): none; its
//    report operations (dialogreports.h): nothing, FALSE;
//  - the job runner's thread creation (jobs.h): CreateThread.
// It also implements hooks itself: the field interface's toolbar calls and focused lookup go to the jexDialog
// of the field's parent window (and of sessionWindow) and its developer trace to inHouseTrace (jexmessbox.h);
// the error dialog Cerrprocdlg1 (errordialogs.h) is the data room's error display and the file-full offer
// (filegrowth.h) its file-expansion hook (errorhooks.h), running FileExpand (fileexpand.h) as the dialog; the
// wait behind the wait dialog (jobs.h) is the record layer's lock-wait hook (lockwait.h), and the job runner
// closes the wait dialog for the error display (jobstate.h).
// installDialogHooks puts every one of its own hooks at its default and installs its implementations. A
// product calls it after installDataHooks, at its start before any dialog opens, and then the installer of
// each later room it links, each replacing the defaults it implements. Window thread only, while no other
// thread uses a hook.
#pragma once

void installDialogHooks();
