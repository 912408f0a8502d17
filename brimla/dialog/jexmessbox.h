// The framework's own message box, for plain messages that are not numbered messages of the suite's message
// file, and the developer trace.
//
// jexMessBox (template 420) shows a text of lines separated by "\n" over picture buttons and sizes itself to
// the text: MB_YESNO shows Yes and No, MB_OKCANCEL OK and Cancel, every other type OK alone; MB_DEFBUTTON2
// gives the second button the focus at the first paint. The first button (OK or Yes) answers IDOK; the second
// (Cancel or No), Escape and the Close box answer IDCANCEL. The texts are the caller's and must outlive the box.
//
// showMessageBox runs one modally and answers its result. inHouseTrace shows a developer message in the
// application's message box (AfxMessageBox) only where the configuration value IN_HOUSE is not blank.
//
// Threads: any thread may show a box; it belongs to that thread. The first-paint mark is process-wide, as the
// system's: two boxes opening at once on two threads share it.
#pragma once

#include <cstdint>

#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/jexdialog.h"
#include "platform/core/cfile.h"
#include "platform/win/messagebox.h"
#include "platform/win/staticctrl.h"

class jexMessBox : public jexDialog {
  DECLARE_DYNAMIC(jexMessBox)

 public:
  explicit jexMessBox(CWnd* parent = nullptr);
  ~jexMessBox() override;

  const char* messageText = "";
  const char* captionText = "";
  std::int32_t boxType = 0;  // MB_ flags
  std::int32_t lineCount = 0;
  CStatic textControl;
  CtrlButton firstButton;
  CtrlButton secondButton;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Chooses the buttons, measures the text and lays the box out around it (see the .cpp).
  BOOL OnInitDialog() override;
  // The first button takes the focus, then the box ends with IDOK.
  void OnOK() override;
  void OnPaint();

  DECLARE_MESSAGE_MAP()

 private:
  // Shows the buttons of the box type; answers how many there are.
  int setUpButtons();
  // The widest line in pixels in the static control's font (at least the text's length), counting the lines.
  int measureText(CDC& dc);
};

// Runs a jexMessBox modally over `parent` (none when null); IDOK for the first button, IDCANCEL otherwise.
// Null texts show as empty.
int showMessageBox(const char* text, const char* caption, UINT type, CWnd* parent);

// The framework's failure reports, each in a box captioned "Error" with OK over no parent: a resource (a window
// class, a template) that could not be had, memory that ran out, and a file error (the exception's own message).
void reportResourceFailure();
void reportOutOfMemory();
void reportFileError(const CFileException& error);

// Where IN_HOUSE is not blank: formats the arguments printf-style into at most 511 characters, shows them with
// AfxMessageBox (no flags) and answers its result. Elsewhere shows nothing and answers -1.
int inHouseTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The size of the text inHouseTrace shows, its terminator included.
inline constexpr int inHouseTraceSize = 512;
