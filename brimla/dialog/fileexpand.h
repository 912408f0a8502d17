// FileExpand: the modal dialog (template 172) in which the user types a new size, in records, for a full data
// file. It shows the file's question (control 1051), the current size (1050) and, when the caller knows them,
// the records needed (1126) and available (1125); the input (1017) has the focus when it opens.
//
// OK accepts the input when it is a number (textToDouble) above the current size and, cut toward zero, not
// above the maximum (when there is one) and small enough that the file's end mark (the size + 2) is still a
// record number (at most 2,147,483,647). Anything else is refused with message 62, the beep alone, and the
// focus goes back to the input, which keeps its text. Cancel and Escape close it with IDCANCEL.
//
// FileExpandOffer is the file-expansion dialog (filegrowth.h) that installDialogHooks installs: it runs a
// FileExpand without a parent for the offer's setup and answers the accepted size, 0 when cancelled.
//
// Threads: the thread that runs the dialog.
#pragma once

#include <cstdint>

#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/filegrowth.h"
#include "brimla/dialog/jexdialog.h"
#include "platform/core/cstring.h"
#include "platform/win/edit.h"
#include "platform/win/staticctrl.h"

class FileExpand : public jexDialog {
  DECLARE_DYNAMIC(FileExpand)

 public:
  // The typed text holds the first 10 characters of the input.
  static constexpr int typedTextSize = 11;
  // The largest size whose end mark is still a record number.
  static constexpr std::int32_t largestSize = 2147483647 - 2;

  explicit FileExpand(CWnd* parent = nullptr);
  ~FileExpand() override;

  void SetSizeText(const char* text);
  void SetQuestion(const CString& text);
  void SetMaxRecords(std::int32_t records);
  void SetCurrentRecords(std::int32_t records);
  void SetNeededText(const char* text);
  void SetAvailableText(const char* text);
  // The accepted size; 0 until OK succeeds.
  std::int32_t GetNewRecords() const { return newRecords; }

  std::int32_t newRecords = 0;
  char typedText[typedTextSize] = {};
  std::int32_t maxRecords = 0;  // 0: no limit
  std::int32_t currentRecords = 0;
  CString question;
  CString sizeText;
  CString availableText;
  CString neededText;
  CEdit input;
  CStatic size;
  CStatic questionText;
  CtrlButton ok;
  CtrlButton cancel;
  CStatic needed;
  CStatic available;

  // Button 1: accepts the input or refuses it (see above).
  void OnOK() override;
  // Button 2: closes with IDCANCEL.
  void OnCancelButton();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Answers FALSE: it puts the focus on the input itself.
  BOOL OnInitDialog() override;

  DECLARE_MESSAGE_MAP()

 private:
  void refuse();
};

class FileExpandOffer final : public FileExpansionDialog {
 public:
  std::int32_t runModal(const FileExpansionSetup& setup) override;
};
