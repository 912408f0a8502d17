// Simple MAPI's MAPISendMail, which composes the message and hands it to the desktop's mail client through
// xdg-email, started from an argument vector and waited for. The platform carries it as the built-in library
// "MAPI32.DLL" with the export "MAPISendMail" (registered when libplatform loads), so
// LoadLibrary("MAPI32.DLL") and GetProcAddress(..., "MAPISendMail") answer this function.
//
// The vector is: xdg-email --utf8 URI, with the one mailto URI
//   mailto:TO[,TO]...?subject=S&body=B&cc=A...&bcc=A...&attach=PATH...
// (a field only when it has a value, in that order; one cc=, bcc= or attach= per address or file):
// - the subject and the note text when given and not empty, converted from Windows-1252 to UTF-8 (--utf8
//   makes xdg-email take them so whatever the locale);
// - each recipient's address, without a leading "SMTP:" (in any case), or its name when it has no address,
//   converted to UTF-8; it must read as local@domain (one '@' with text on both sides; no space, control,
//   '?', '&' or ','; no leading '-');
// - each file's lpszPathName made absolute, its bytes as they are; lpszFileName, nPosition and the file
//   type have no place in the mail client's composer and are not used.
// Every value is percent-encoded (all but RFC 3986's unreserved characters), so the URI is plain ASCII.
// The composer always shows (xdg-email has no way to send unseen), so MAPI_DIALOG and MAPI_LOGON_UI change
// nothing; the session, the window and the reserved value are not used. The originator is not used.
//
// Answers (before anything starts when the message is refused):
// - MAPI_E_FAILURE: no message; xdg-email missing or not started; it ended with 1 (command line), 3 (no mail
//   client found), 4 (the action failed), another code or a signal;
// - MAPI_E_ATTACHMENT_NOT_FOUND: a file without a path, or files counted but not given; xdg-email's 2 (a
//   file does not exist);
// - MAPI_E_ATTACHMENT_OPEN_FAILURE: xdg-email's 5 (a file may not be read);
// - MAPI_E_BAD_RECIPTYPE: a recipient of another class than MAPI_TO, MAPI_CC and MAPI_BCC;
// - MAPI_E_UNKNOWN_RECIPIENT: a recipient without address and name, or one that is no address as above;
// - MAPI_E_INVALID_RECIPS: recipients counted but not given;
// - MAPI_E_TEXT_TOO_LARGE: the URI is longer than 131,071 bytes (the system's limit for one argument) or
//   the arguments together exceed what a program may be given;
// - SUCCESS_SUCCESS: xdg-email ended with 0, the composer has the message.
// MAPI_USER_ABORT is never answered: whether the user sends or discards the message happens in the mail
// client, after xdg-email has ended.
//
// Threads: any thread. The call returns when xdg-email has ended, which may be when the composer opens or, for
// a mail client that xdg-email runs in the foreground, when the client closes. Meanwhile the calling thread's
// messages are dispatched (its windows paint and answer, as beside a modal compose dialog); a WM_QUIT taken
// then stops that, and is posted again once the wait is over.
#pragma once

#include "platform/core/wintypes.h"

using LHANDLE = ULONG_PTR;
using FLAGS = ULONG;

#define SUCCESS_SUCCESS 0
#define MAPI_USER_ABORT 1
#define MAPI_E_FAILURE 2
#define MAPI_E_LOGIN_FAILURE 3
#define MAPI_E_DISK_FULL 4
#define MAPI_E_INSUFFICIENT_MEMORY 5
#define MAPI_E_ACCESS_DENIED 6
#define MAPI_E_TOO_MANY_SESSIONS 8
#define MAPI_E_TOO_MANY_FILES 9
#define MAPI_E_TOO_MANY_RECIPIENTS 10
#define MAPI_E_ATTACHMENT_NOT_FOUND 11
#define MAPI_E_ATTACHMENT_OPEN_FAILURE 12
#define MAPI_E_ATTACHMENT_WRITE_FAILURE 13
#define MAPI_E_UNKNOWN_RECIPIENT 14
#define MAPI_E_BAD_RECIPTYPE 15
#define MAPI_E_INVALID_MESSAGE 17
#define MAPI_E_TEXT_TOO_LARGE 18
#define MAPI_E_INVALID_SESSION 19
#define MAPI_E_INVALID_RECIPS 25
#define MAPI_E_NOT_SUPPORTED 26

#define MAPI_ORIG 0
#define MAPI_TO 1
#define MAPI_CC 2
#define MAPI_BCC 3

#define MAPI_LOGON_UI 0x00000001
#define MAPI_NEW_SESSION 0x00000002
#define MAPI_DIALOG 0x00000008

struct MapiRecipDesc {
  ULONG ulReserved = 0;
  ULONG ulRecipClass = MAPI_TO;
  LPSTR lpszName = nullptr;
  LPSTR lpszAddress = nullptr;  // "SMTP:name@host" or a bare address
  ULONG ulEIDSize = 0;
  LPVOID lpEntryID = nullptr;
};
using lpMapiRecipDesc = MapiRecipDesc*;

struct MapiFileDesc {
  ULONG ulReserved = 0;
  ULONG flFlags = 0;
  ULONG nPosition = 0;  // -1: not placed in the text
  LPSTR lpszPathName = nullptr;
  LPSTR lpszFileName = nullptr;
  LPVOID lpFileType = nullptr;
};
using lpMapiFileDesc = MapiFileDesc*;

struct MapiMessage {
  ULONG ulReserved = 0;
  LPSTR lpszSubject = nullptr;
  LPSTR lpszNoteText = nullptr;
  LPSTR lpszMessageType = nullptr;
  LPSTR lpszDateReceived = nullptr;
  LPSTR lpszConversationID = nullptr;
  FLAGS flFlags = 0;
  lpMapiRecipDesc lpOriginator = nullptr;
  ULONG nRecipCount = 0;
  lpMapiRecipDesc lpRecips = nullptr;
  ULONG nFileCount = 0;
  lpMapiFileDesc lpFiles = nullptr;
};
using lpMapiMessage = MapiMessage*;

using LPMAPISENDMAIL = ULONG (*)(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message, FLAGS flags,
                                 ULONG reserved);

namespace platform::shell {
// The desktop's mail composer, looked for through PATH.
inline constexpr const char* mailComposerProgram = "xdg-email";
}  // namespace platform::shell

ULONG MAPISendMail(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message, FLAGS flags, ULONG reserved);
