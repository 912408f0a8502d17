// The ranges room's hook installation.
//
// installRangesHooks installs what this room implements for the rooms before it: the dialogs' picture toolbar
// (setDialogToolbarFactory, dialogtoolbar.h), the field interface's lookup test (fieldhooks.h), the note window
// of jexDialog::openNote (setNoteWindowFactory, notewindow.h) and the record layer's supervisor prompts
// (setSupervisorPrompts, rights.h). A product calls it after installReportHooks, at its start before any
// session starts. Window thread only, while no other thread uses a hook.
#pragma once

void installRangesHooks();
