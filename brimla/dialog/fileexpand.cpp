#include "brimla/dialog/fileexpand.h"

#include <cmath>
#include <cstring>

#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"

namespace {

constexpr UINT fileExpandTemplate = 172;

constexpr int inputId = 1017;
constexpr int sizeTextId = 1050;
constexpr int questionId = 1051;
constexpr int availableId = 1125;
constexpr int neededId = 1126;

constexpr std::int16_t refusalRoutine = 0;

}  // namespace

IMPLEMENT_DYNAMIC(FileExpand, jexDialog)

BEGIN_MESSAGE_MAP(FileExpand, jexDialog)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancelButton)
END_MESSAGE_MAP()

FileExpand::FileExpand(CWnd* parent) : jexDialog(fileExpandTemplate, parent) {}

FileExpand::~FileExpand() = default;

void FileExpand::SetSizeText(const char* text) { sizeText = text; }
void FileExpand::SetQuestion(const CString& text) { question = text; }
void FileExpand::SetMaxRecords(std::int32_t records) { maxRecords = records; }
void FileExpand::SetCurrentRecords(std::int32_t records) { currentRecords = records; }
void FileExpand::SetNeededText(const char* text) { neededText = text; }
void FileExpand::SetAvailableText(const char* text) { availableText = text; }

void FileExpand::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, sizeTextId, size);
  DDX_Control(dx, questionId, questionText);
  DDX_Control(dx, inputId, input);
  DDX_Control(dx, IDOK, ok);
  DDX_Control(dx, IDCANCEL, cancel);
  DDX_Control(dx, availableId, available);
  DDX_Control(dx, neededId, needed);
}

BOOL FileExpand::OnInitDialog() {
  jexDialog::OnInitDialog();
  ok.SetBitmaps(253, 254, 255, 252);
  ok.SizeToContent();
  cancel.SetBitmaps(229, 251, 230, 250);
  cancel.SizeToContent();
  size.SetWindowText(sizeText);
  needed.SetWindowText(neededText);
  available.SetWindowText(availableText);
  questionText.SetWindowText(question);
  PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(input.m_hWnd), TRUE);
  return FALSE;
}

void FileExpand::refuse() {
  showError(refusalRoutine, beepMessage, "", 0, 0);
  input.SetFocus();
}

void FileExpand::OnOK() {
  std::memset(typedText, 0, sizeof typedText);
  input.GetLine(0, typedText, typedTextSize - 1);
  newRecords = 0;
  double number = 0;
  if (textToDouble(typedText, &number) != FS_OK || !(number > currentRecords)) {
    refuse();
    return;
  }
  const double whole = std::trunc(number);
  if (whole > largestSize || (maxRecords > 0 && whole > maxRecords)) {
    refuse();
    return;
  }
  newRecords = static_cast<std::int32_t>(whole);
  EndDialog(IDOK);
}

void FileExpand::OnCancelButton() { CDialog::OnCancel(); }

std::int32_t FileExpandOffer::runModal(const FileExpansionSetup& setup) {
  FileExpand dialog(nullptr);
  dialog.SetSizeText(setup.sizeText.c_str());
  dialog.SetQuestion(setup.question.c_str());
  dialog.SetMaxRecords(setup.maxRecords);
  dialog.SetCurrentRecords(setup.currentRecords);
  dialog.SetNeededText(setup.neededText.c_str());
  dialog.SetAvailableText(setup.availableText.c_str());
  return dialog.DoModal() == IDOK ? dialog.GetNewRecords() : 0;
}
