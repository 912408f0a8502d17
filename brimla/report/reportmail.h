// The mail destinations' message: Simple MAPI's MAPISendMail from "MAPI32.DLL", which shows the mail
// client's compose window with the report as its text or as an attached file.
//
// The message: subject programName; the note text when it is not blank; one recipient (class MAPI_TO, name
// "Recipient", address "SMTP:<mailRecipient>") when mailRecipient is not blank; one attachment (position -1,
// the path, its last path component as file name) when attachmentPath is not blank. Flags MAPI_LOGON_UI and
// MAPI_DIALOG, no session and no window.
//
// Window thread (the call waits for the mail client's composer while the thread's messages flow).
#pragma once

#include "platform/core/wintypes.h"

inline constexpr int mailRecipientSize = 256;
// The recipient's address for the mail destinations; empty after the session start, set only from
// outputReport's mail address.
extern char mailRecipient[mailRecipientSize];

// Sends the message and answers MAPISendMail's result; MAPI_E_FAILURE when a text is null or the library or
// its export cannot be had. The addresses MAPISendMail refuses (no address: MAPI_E_UNKNOWN_RECIPIENT) start
// nothing.
ULONG sendReportMail(const char* noteText, const char* attachmentPath);

// Whether a result counts as the message handed over: SUCCESS_SUCCESS or MAPI_USER_ABORT (the user
// cancelled in the mail client). A login failure, a client that does not start or answers failure, are not.
bool mailSucceeded(ULONG result);

// sendReportMail, answering whether it succeeded.
bool sendMapiMail(const char* noteText, const char* attachmentPath);

// Sets mailRecipient to address (null: none). An address longer than mailRecipientSize - 1 characters is no
// address: mailRecipient becomes empty and the answer is false.
bool setMailRecipient(const char* address);
