#include "brimla/dialog/dialoghooks.h"

#include "brimla/dialog/fieldhooks.h"

void installDialogHooks() { setFieldHooks({}); }
