#include "brimla/dialog/dialoghooks.h"

#include "brimla/data/errorhooks.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/dialog/filegrowth.h"

void installDialogHooks() {
  setFieldHooks({});
  setFileExpansionDialog(nullptr);
  setFileExpansionHook(offerFileGrowth);
}
