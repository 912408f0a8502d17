// The grid's text save and load.
#include <cstring>

#include "brimla/dialog/jexmessbox.h"
#include "brimla/grid/gridctrl.h"
#include "platform/core/cstdiofile.h"

namespace {

// The fields of one line: each ends at the separator, at a line feed or at the end of the text; an empty
// field at the very end does not count.
std::vector<CString> splitLine(const CString& line, char separator) {
  // For "a;;b;" split at ';' the fields are "a", "" and "b": the inner empty field keeps later
  // ones in their columns. An empty line gives no fields.
  std::vector<CString> fields;
  const char* text = line;
  const std::size_t length = std::strlen(text);
  std::size_t start = 0;
  while (start < length) {
    std::size_t end = start;
    while (end < length && text[end] != separator && text[end] != '\n') ++end;
    fields.emplace_back(CString(text + start, static_cast<int>(end - start)));
    start = end + 1;
  }
  return fields;
}

}  // namespace

// Fixed rows are written as well, so row 0 becomes the first line, which Load reads back as the
// column headings.
BOOL CGridCtrl::Save(const char* fileName, char separator) {
  CStdioFile file;
  CFileException openError;
  if (!file.Open(fileName, CFile::modeWrite | CFile::modeCreate | CFile::typeText, &openError)) {
    reportFileError(openError);
    return FALSE;
  }
  const char separatorText[2] = {separator, '\0'};
  try {
    for (int row = 0; row < rowCount; ++row) {
      for (int col = 0; col < columnCount; ++col) {
        file.WriteString(GetItemText(row, col));
        file.WriteString(col + 1 < columnCount ? separatorText : "\n");
      }
    }
    // Closing inside the try matters, because buffered text may be written only now and a failure
    // then still reaches the handler.
    file.Close();
  } catch (CFileException* error) {
    // The exception arrives as a pointer, and the handler must release it through Delete.
    error->Delete();
    showMessageBox("Unable to save grid list", "Error", MB_OK, nullptr);
    return FALSE;
  }
  return TRUE;
}

BOOL CGridCtrl::Load(const char* fileName, char separator) {
  if (virtualMode) return FALSE;
  CStdioFile file;
  CFileException openError;
  if (!file.Open(fileName, CFile::modeRead | CFile::typeText, &openError)) {
    reportFileError(openError);
    return FALSE;
  }
  // The grid is cleared only after the file has opened, so a failed open leaves its contents
  // alone. A read error later on does not bring them back.
  DeleteAllItems();
  try {
    CString line;
    if (file.ReadString(line)) {
      for (const CString& heading : splitLine(line, separator)) {
        InsertColumn(heading, DT_CENTER | DT_VCENTER | DT_SINGLELINE, -1);
      }
    }
    while (file.ReadString(line)) {
      const std::vector<CString> fields = splitLine(line, separator);
      // Blank lines add no row; the check also guards front() below.
      if (fields.empty()) continue;
      const int row = InsertRow(fields.front(), -1);
      // Field 0 went in with InsertRow, so the remaining ones start at column 1.
      for (std::size_t field = 1; field < fields.size(); ++field) {
        SetItemText(row, static_cast<int>(field), fields[field]);
      }
    }
    AutoSizeColumns(static_cast<UINT>(autoSizeStyle));
    file.Close();
  } catch (CFileException* error) {
    error->Delete();
    showMessageBox("Unable to load grid data", "Error", MB_OK, nullptr);
    return FALSE;
  }
  return TRUE;
}
