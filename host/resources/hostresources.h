// The host's resources: the framework's dialog templates and button pictures, in a shared library of
// their own so that they form one module of the resource chain (platform/win/resources.h), apart from
// the executable's and every loaded module's.
//
// A product (the launcher, the module's test host, the framework's test programs) calls
// registerHostResources once at its start, before the first dialog; the table then comes first in the
// chain (ResourcePlace::launcher). The ids below are the resource ids and control ids the framework's
// dialogs look for; the control ids of a template are fixed, its layout is ours.
//
// Threads: register and unregister from any thread; what the chain answers stays valid while the table
// is registered (the library is never unloaded before the process ends).
#pragma once

#include "platform/core/wintypes.h"
#include "platform/print/previewview.h"
#include "platform/print/view.h"
#include "platform/shell/openwith.h"
#include "platform/win/afxmessagebox.h"

namespace hostresources {

// Dialog templates
inline constexpr UINT kErrorSummaryDialog = 129;
inline constexpr UINT kErrorDetailsDialog = 130;
inline constexpr UINT kFileExpandDialog = 172;
inline constexpr UINT kWaitDialog = 176;
inline constexpr UINT kMessageBoxDialog = 420;
inline constexpr UINT kNotesDialog = 182;
inline constexpr UINT kLoginDialog = 165;
inline constexpr UINT kSupervisorPermissionDialog = 171;
inline constexpr UINT kVerifySupervisorDialog = 465;
inline constexpr UINT kLookupDialog = 140;
// The toolbar's calendar and calculator; their control ids are the dialogs' (brimla/ranges/ccalendar.h,
// ccalcdlg.h).
inline constexpr UINT kCalendarDialog = 163;
inline constexpr UINT kCalculatorDialog = 2001;
// The shell's Open With chooser; its control ids are the shell's (platform/shell/openwith.h).
inline constexpr UINT kOpenWithDialog = platform::shell::openWithDialogId;

// The print preview's toolbar, a dialog bar (a child of the preview's frame) with MFC's preview command ids.
inline constexpr UINT kPreviewToolbarDialog = AFX_IDD_PREVIEW_TOOLBAR;

// Strings: the title of a report job's frame (the template resource of its document template) and the
// message of a command that failed.
inline constexpr UINT kPrintFrameString = 128;
inline constexpr UINT kCommandFailureString = AFX_IDP_COMMAND_FAILURE;
// The message that help could not be started.
inline constexpr UINT kHelpFailureString = AFX_IDP_FAILED_TO_LAUNCH_HELP;

// Controls of the error dialogs
inline constexpr int kErrorHeader = 707;
inline constexpr int kErrorBody = 708;
inline constexpr int kErrorDetailsButton = 1000;
inline constexpr int kErrorSecondButton = 1001;
inline constexpr int kErrorTitle = 1002;
inline constexpr int kErrorFileFullNote = 1005;

// Controls of the file-expansion dialog
inline constexpr int kExpandNewSize = 1017;
inline constexpr int kExpandSizeText = 1050;
inline constexpr int kExpandQuestion = 1051;
inline constexpr int kExpandAvailable = 1125;
inline constexpr int kExpandNeeded = 1126;

// The wait dialog's text and the message box's text
inline constexpr int kWaitText = 1136;
inline constexpr int kMessageText = 1062;

// Controls of the note window: the note's text, the viewer's Edit and plain Close, the editor's Save,
// Close, Stamp and Clear
inline constexpr int kNoteText = 11022;
inline constexpr int kNoteEdit = 1059;
inline constexpr int kNoteViewerClose = 1028;
inline constexpr int kNoteSave = 1060;
inline constexpr int kNoteEditorClose = 1029;
inline constexpr int kNoteStamp = 1061;
inline constexpr int kNoteClear = 1062;
// Controls of the lookup dialog
inline constexpr int kLookupList = 1002;
inline constexpr int kLookupNextPage = 1005;
inline constexpr int kLookupFirstPage = 1006;
inline constexpr int kLookupPreviousPage = 1007;
inline constexpr int kLookupLastPage = 1008;
inline constexpr int kLookupSearchLabel = 1009;
inline constexpr int kLookupSearchField = 1010;
inline constexpr int kLookupKeyButton = 1128;

// The lookup list's header pictures: 8 x 12 pixels each, the first marking a key column.
inline constexpr UINT kLookupKeyPictures = 154;

// Controls of the login dialog and of the supervisor permission dialog (the same ids); the password edits
// are ES_PASSWORD
inline constexpr int kLoginNameEdit = 1002;
inline constexpr int kLoginPasswordEdit = 1007;
inline constexpr int kLoginPasswordLabel = 1053;

// Controls of the supervisor verify dialog
inline constexpr int kVerifyNameEdit = 1064;
inline constexpr int kVerifyPasswordEdit = 1065;
inline constexpr int kVerifyButton = 1066;

// Button pictures: the normal, pressed, hover and disabled bitmap of each caption, 75 x 23 pixels with
// pure red (RGB 255, 0, 0) in the transparent corners.
struct ButtonPictures {
  UINT normal;
  UINT pressed;
  UINT hover;
  UINT disabled;
};

inline constexpr ButtonPictures kOkPictures{253, 254, 255, 252};
inline constexpr ButtonPictures kCancelPictures{229, 251, 230, 250};
inline constexpr ButtonPictures kDetailsPictures{326, 327, 328, 325};
inline constexpr ButtonPictures kYesPictures{457, 458, 459, 456};
inline constexpr ButtonPictures kNoPictures{453, 454, 455, 452};
inline constexpr ButtonPictures kSavePictures{236, 237, 238, 235};
inline constexpr ButtonPictures kEditPictures{232, 233, 234, 231};
inline constexpr ButtonPictures kStampPictures{449, 450, 427, 448};
inline constexpr ButtonPictures kClearPictures{220, 221, 222, 219};
// The login dialog's own: log in and exit.
inline constexpr ButtonPictures kLoginPictures{363, 364, 365, 362};
inline constexpr ButtonPictures kExitPictures{374, 348, 349, 346};
// The lookup's paging buttons, 40 x 23 pixels.
inline constexpr ButtonPictures kFirstPagePictures{445, 447, 446, 444};
inline constexpr ButtonPictures kNextPagePictures{437, 438, 439, 436};
inline constexpr ButtonPictures kPreviousPagePictures{441, 442, 443, 440};
inline constexpr ButtonPictures kLastPagePictures{433, 434, 435, 432};
inline constexpr int kPagingPictureWidth = 40;

// The picture toolbar's pictures, 32 x 32 pixels (the website link 30 x 32, the strip's background 640 x 36):
// the tools' normal, pressed, hover and disabled pictures (lookup and notes show theirs; the help button's
// disabled one is loaded but never shown; the calculator and calendar have none, 0).
inline constexpr ButtonPictures kCalculatorToolPictures{386, 387, 388, 0};
inline constexpr ButtonPictures kCalendarToolPictures{390, 391, 392, 0};
inline constexpr ButtonPictures kLookupToolPictures{394, 395, 396, 393};
inline constexpr ButtonPictures kNotesToolPictures{398, 399, 400, 397};
inline constexpr ButtonPictures kHelpToolPictures{462, 460, 463, 464};
inline constexpr UINT kWebsitePicture = 401;
inline constexpr UINT kToolbarBackgroundPicture = 384;

inline constexpr int kButtonPictureWidth = 75;
inline constexpr int kButtonPictureHeight = 23;

// Puts the host's table first in the resource chain. TRUE when it is there (also when it already was).
BOOL registerHostResources();
// Takes it out again; FALSE when it was not in the chain.
BOOL unregisterHostResources();
// The library's module handle, under which the table is registered.
HMODULE hostResourcesModule();

}  // namespace hostresources
