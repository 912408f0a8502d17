// Where a finished report goes: the values of jexDialog::outputMode. The print button chooses print or preview,
// the destination menu the others; outputReport dispatches by them.
#pragma once

#include "platform/core/wintypes.h"

enum OutputMode : BYTE {
  OUT_NONE = 0,             // nothing (a menu item without a mode)
  OUT_PRINT = 1,            // print through the print dialog
  OUT_PREVIEW = 2,          // print preview
  OUT_CLIPBOARD = 3,        // "Copy to Clipboard"
  OUT_OPEN_WITH = 4,        // "Open Report With..."
  OUT_TEXT_FILE = 5,        // "Print to File..."
  OUT_MAIL_ATTACHMENT = 6,  // "Email as Attachment"
  OUT_MAIL_BODY = 7,        // "Email as Body"
  OUT_PORT = 8,             // a port or network printer share
  OUT_REFORM = 11,          // a numbered copy ("DOS-Reform")
  OUT_PRINTER = 12,         // a named printer, without the print dialog
};
