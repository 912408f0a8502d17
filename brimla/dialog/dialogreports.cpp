#include "brimla/dialog/dialogreports.h"

namespace {

DialogReports noReports;
DialogReports* current = &noReports;

}  // namespace

DialogReports* setDialogReports(DialogReports* reports) {
  DialogReports* before = current;
  current = reports != nullptr ? reports : &noReports;
  return before;
}

DialogReports& dialogReports() { return *current; }
