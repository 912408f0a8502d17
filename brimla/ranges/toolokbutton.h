// The OK button of the toolbar's tool dialogs: in save mode it reads "&Save" with the host's Save pictures,
// otherwise it keeps its caption with the OK pictures; sized to its picture either way. Window thread.
#pragma once

#include "brimla/dialog/ctrlbutton.h"

void setUpToolOkButton(CtrlButton& button, BOOL saveMode);
