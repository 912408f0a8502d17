/*
 * Sizes a modal dialog to its caption, text and buttons before it appears, then hands back the
 * user's answer. showMessageBox stores the texts and type in the box before DoModal, because
 * OnInitDialog reads them to choose the button faces, measure the lines and place the controls.
 * The report functions go through showMessageBox with fixed or fetched texts, while inHouseTrace
 * uses AfxMessageBox instead.
 */
#include "brimla/dialog/jexmessbox.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "brimla/data/configlookup.h"
#include "brimla/data/fields.h"
#include "platform/gdi/cdc.h"
#include "platform/win/afxmessagebox.h"

namespace {

constexpr UINT messageBoxTemplate = 420;
constexpr int messageTextId = 1062;

// Set by every OnInitDialog of a box, cleared by its first paint.
std::atomic<bool> firstPaintPending{false};

// The layout's measures, in pixels.
constexpr double textWidening = 1.1;
constexpr int buttonGap = 5;
constexpr int sideMargin = 20;
constexpr int heightBesideText = 89;
constexpr int frameWidth = 6;
constexpr int textTop = 10;
constexpr int buttonsFromBottom = 68;

struct ButtonFace {
  UINT normal, pressed, hover, disabled;
  const char* caption;
};
constexpr ButtonFace okFace{253, 254, 255, 252, "&OK"};
constexpr ButtonFace cancelFace{229, 251, 230, 250, "&Cancel"};
constexpr ButtonFace yesFace{457, 458, 459, 456, "&Yes"};
constexpr ButtonFace noFace{453, 454, 455, 452, "&No"};

void putFace(CtrlButton& button, const ButtonFace& face) {
  button.SetBitmaps(face.normal, face.pressed, face.hover, face.disabled);
  button.SetWindowText(face.caption);
  button.SizeToContent();
}

// The fraction is cut off, not rounded: 155 gives 170.
int widened(int width) { return static_cast<int>(width * textWidening); }

int widthOf(const CWnd& window) {
  CRect r;
  window.GetWindowRect(&r);
  return r.Width();
}

}  // namespace

IMPLEMENT_DYNAMIC(jexMessBox, jexDialog)

BEGIN_MESSAGE_MAP(jexMessBox, jexDialog)
ON_COMMAND(IDOK, OnOK)
ON_WM_PAINT()
END_MESSAGE_MAP()

jexMessBox::jexMessBox(CWnd* parent) : jexDialog(messageBoxTemplate, parent) {}

jexMessBox::~jexMessBox() = default;

// Until this has bound the three controls to their windows, they can't be measured, captioned or
// moved.
void jexMessBox::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, messageTextId, textControl);
  DDX_Control(dx, IDOK, firstButton);
  DDX_Control(dx, IDCANCEL, secondButton);
}

int jexMessBox::setUpButtons() {
  // The mask drops the other flags, so MB_YESNO with MB_DEFBUTTON2 (0x104) still compares equal to
  // MB_YESNO (4).
  const std::int32_t buttonsOfType = boxType & MB_TYPEMASK;
  if (buttonsOfType == MB_YESNO) {
    putFace(firstButton, yesFace);
    putFace(secondButton, noFace);
  } else if (buttonsOfType == MB_OKCANCEL) {
    putFace(firstButton, okFace);
    putFace(secondButton, cancelFace);
  } else {
    putFace(firstButton, okFace);
    secondButton.SetBitmaps(cancelFace.normal, cancelFace.pressed, cancelFace.hover, cancelFace.disabled);
    secondButton.ShowWindow(SW_HIDE);
    return 1;
  }
  firstButton.ShowWindow(SW_SHOW);
  secondButton.ShowWindow(SW_SHOW);
  return 2;
}

int jexMessBox::measureText(CDC& dc) {
  CFont* previous = dc.SelectObject(textControl.GetFont());
  const std::string_view text(messageText);
  int widest = 0;
  lineCount = 0;
  // An empty line is measured as one space and still counts: "ab\n" gives two lines, and an empty
  // text gives one. With no further newline, find answers npos, which min turns into the text's
  // end, and that ends the loop.
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = end > start ? text.substr(start, end - start) : std::string_view(" ");
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(line.data(), static_cast<int>(line.size())).cx));
    ++lineCount;
    if (end == text.size()) break;
    start = end + 1;
  }
  dc.SelectObject(previous);
  return std::max(widest, static_cast<int>(text.size()));
}

BOOL jexMessBox::OnInitDialog() {
  jexDialog::OnInitDialog();
  firstPaintPending = true;
  // The faces go on before any width is read, because putFace resizes the buttons.
  const int buttons = setUpButtons();

  CClientDC dc(this);
  CFont* previous = dc.SelectObject(GetFont());
  const int captionWidth =
      static_cast<int>(dc.GetTextExtent(captionText, static_cast<int>(std::strlen(captionText))).cx);
  dc.SelectObject(previous);
  // The first button's width stands for both: at 75 pixels, two buttons take 75 * 2 + 5 = 155.
  const int buttonWidth = widthOf(firstButton);
  const int buttonsWidth = buttonWidth * buttons + buttonGap * (buttons - 1);
  // measureText also sets lineCount, which the height below needs, and puts the DC's earlier font
  // back, so the text font is selected again for the line height.
  const int textWidth = widened(measureText(dc));
  previous = dc.SelectObject(textControl.GetFont());
  const int lineHeight = static_cast<int>(dc.GetTextExtent("Yy", 2).cy);
  dc.SelectObject(previous);

  const int width = std::max({captionWidth, buttonsWidth, textWidth}) + sideMargin;
  const int height = lineHeight * lineCount + heightBesideText;
  SetWindowPos(nullptr, 0, 0, width + frameWidth, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowText(captionText);
  textControl.MoveWindow((width - textWidth) / 2, textTop, widened(textWidth), lineHeight * lineCount);
  textControl.SetWindowText(messageText);
  CenterWindow();
  // The gap between text and buttons stays the same for any number of lines. Two lines of 16 give
  // a height of 32 + 89 = 121 and buttons at 53, 11 pixels below the text's end at 10 + 32 = 42.
  const int buttonTop = height - buttonsFromBottom;
  const int firstLeft = (width - buttonsWidth) / 2;
  firstButton.SetWindowPos(nullptr, firstLeft, buttonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  secondButton.SetWindowPos(nullptr, firstLeft + buttonWidth + buttonGap, buttonTop, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // TRUE lets the system set the default focus after this returns, so a focus set here would be
  // lost; OnPaint sets it later.
  return TRUE;
}

void jexMessBox::OnPaint() {
  // Constructed even when nothing else is done, since it validates the window; without it WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  if (!firstPaintPending.exchange(false)) return;
  if ((boxType & MB_DEFBUTTON2) != 0) secondButton.SetFocus();
}

// Ends the box itself, as the base's OnOK does nothing. Yes also ends with IDOK, so callers must
// not test for IDYES.
void jexMessBox::OnOK() {
  firstButton.SetFocus();
  EndDialog(IDOK);
}

int showMessageBox(const char* text, const char* caption, UINT type, CWnd* parent) {
  jexMessBox box(parent);
  // The box keeps only the pointers; DoModal returns before the caller's buffers can go, as with
  // the local one in reportFileError.
  box.messageText = text != nullptr ? text : "";
  box.captionText = caption != nullptr ? caption : "";
  box.boxType = static_cast<std::int32_t>(type);
  return static_cast<int>(box.DoModal());
}

void reportResourceFailure() { showMessageBox("A required resource was unavailable.", "Error", MB_OK, nullptr); }

void reportOutOfMemory() { showMessageBox("Out of memory.", "Error", MB_OK, nullptr); }

void reportFileError(const CFileException& error) {
  char message[512] = {};
  error.GetErrorMessage(message, sizeof message);
  showMessageBox(message, "Error", MB_OK, nullptr);
}

int inHouseTrace(const char* format, ...) {
  // Checked first, so the arguments are not formatted when nothing will be shown.
  if (isBlank(getConfigValue("IN_HOUSE")) != 0) return -1;
  char text[inHouseTraceSize] = {};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return AfxMessageBox(text);
}
