/*
 * Wraps two modal dialogs in plain functions and registers both with setSupervisorPrompts, so its
 * callers can ask for a permission or a login without knowing the dialogs.
 */
#include "brimla/ranges/supervisorprompts.h"

#include "brimla/data/rights.h"
#include "brimla/ranges/csuperpermisdlg.h"
#include "brimla/ranges/verifysupervisordlg.h"

namespace {

bool askPermission(std::int16_t mode, const char* prefixText, const char* company, std::int16_t program,
                   std::int16_t right) {
  CSuperPermisDlg dialog(mode, prefixText, company, program, right);
  return dialog.DoModal() == IDOK;
}

// The caller's buffers are written only after IDOK; on false they keep their contents.
bool collectLogin(char (&name)[loginTextLength + 1], char (&password)[loginTextLength + 1]) {
  VerifySupervisorDlg dialog(nullptr);
  if (dialog.DoModal() != IDOK) return false;
  dialog.takeLogin(name, password);
  return true;
}

}  // namespace

void installSupervisorPrompts() { setSupervisorPrompts({askPermission, collectLogin}); }
