// The record layer's supervisor prompts (rights.h: SupervisorPrompts) as the supervisor dialogs: the
// permission prompt runs CSuperPermisDlg without a parent, the verify prompt VerifySupervisorDlg without a
// parent. installRangesHooks calls installSupervisorPrompts.
//
// Window thread, while no other thread uses the prompts.
#pragma once

void installSupervisorPrompts();
