// The report room's hook installation.
//
// The report room implements the data room's report-state reset (session.h): the session start unloads the
// print layout (closeLayout, printlayout.h) and puts the run's line and spool state back to its start
// (reportlines.h: no spool or side file, no lines written, no note text pending, no page-header routine, the
// line characters '|' and '-'), clears the mail recipient, lets go of the previous session's private report
// copies and removes the copy folders of every session that has ended (privatecopies.h).
// installReportHooks installs it. A product calls it after installDialogHooks, at its start before any
// session starts. Window thread only, while no other thread uses a hook.
#pragma once

void installReportHooks();

// What the installed reset does; also callable directly.
void resetReportState();
