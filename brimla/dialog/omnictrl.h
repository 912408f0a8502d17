// OmniCtrl: the description of one data field that every data-bound control and grid cell carries as its second
// base class: the kind of value (ControlType), its length, justification, padding, rounding and limits, whether
// it may be negative or blank, the record file it is linked to for lookups and notes, and how its text converts
// to and from a number and to and from a field of the current record (fields.h).
//
// The window side goes through the virtual operations: GetWnd answers the control's window (null here, so the
// base keeps its texts in its two buffers only), GetText reads the window text, SetText shows it, SetLength and
// SetFocus reach the control. Lookups, the dialog's toolbar and developer messages go through fieldhooks.h.
//
// Changed mark: SetFromFile clears it and keeps the bytes it read; a key IsValidKey accepts (but not with Ctrl
// down or a function key), MarkChanged (a paste), SetText and SetValue from anything but SetFromFile and Reformat
// set it. SaveToFile of an unchanged field
// to the record set, field and slot it was read from writes the kept bytes back, so a stored value the field could
// not show (an out-of-range amount shown as 0) stays as it was.
//
// Failures: SaveToFile and SetFromFile answer false for a type without a file form (after the developer trace) and
// when the record layer's call fails; a failed read leaves the field as it was.
//
// Threads: the window thread of the control that carries it. Texts are single-byte, NUL-terminated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/wintypes.h"

class CWnd;
class CGridCellBase;

// The kind of value a field holds (16-bit code).
enum ControlType : std::int16_t {
  CT_NONE = 0,
  CT_DATE = 1,
  CT_TEXT = 2,
  CT_CHAR = 3,
  CT_INT = 4,
  CT_LONG = 5,
  CT_DECIMAL = 6,
  CT_FLOAT = 7,
  CT_COMBO = 8,
  CT_STATIC = 9,
  CT_CELL_DATE = 10,
  CT_CELL_TEXT = 11,
  CT_CELL_UCHAR = 12,
  CT_CELL_INT = 13,
  CT_CELL_LONG = 14,
  CT_CELL_DECIMAL = 15,
  CT_UNFORMATTED = 16,
  CT_CELL_DATE_WILDCARD = 17,
  CT_BUTTON = 18,
};

class OmniCtrl {
 public:
  // Size of text and shownText; FormatText works on a buffer of this size.
  static constexpr std::size_t textSize = 500;

  // A buffer of textSize bytes that is allocated (zeroed) the first time it is reached for writing, so a
  // field that never uses it carries none; before that it reads as "". It converts to char* like the array
  // it stands for, but sizeof of it is not textSize: use textSize.
  class TextBuffer {
   public:
    operator char*();
    operator const char*() const;
    bool IsAllocated() const { return bytes != nullptr; }

   private:
    std::unique_ptr<char[]> bytes;
  };

  // The text buffer of the file conversions: a text field keeps at most textFieldSize - 1 characters.
  static constexpr std::size_t textFieldSize = 255;

  OmniCtrl();
  OmniCtrl(const OmniCtrl&) = delete;
  OmniCtrl& operator=(const OmniCtrl&) = delete;

  virtual ~OmniCtrl();
  // Reads the window's text (at most 499 characters) into text when there is a window; copies text to dst (of
  // textSize bytes) when given; answers dst or text.
  virtual const char* GetText(char* dst = nullptr);
  // The number of the text (a day number for the date types), rounded by decimals and roundMode; kept in value.
  virtual double GetValue();
  // GetText justified to length by justification into dst (of at least length + 1 bytes, length at most 499) or
  // into shownText.
  virtual char* GetJustifiedText(char* dst = nullptr);
  // GetText into dst (of textSize bytes) or text, blanks and control characters removed at both ends.
  virtual void GetTrimmedText(char* dst = nullptr);
  virtual void SetValue(double number);
  // Copies into shownText (at most 499 characters) and shows FormatText of it when there is a window.
  virtual void SetText(const char* newText);
  // Justified within its own length by justification, then SetText.
  virtual void SetJustifiedText(const char* newText);
  // Trims the caller's text in place, then SetText.
  virtual void SetTrimmedText(char* newText);
  // Normalises a buffer of textSize bytes in place for the type; null answers null.
  virtual char* FormatText(char* buffer);
  // The number as the type shows it, in text (formatted); the types without a number form leave text as it is.
  // A number type shows a number beyond its limits as 0 (or the minimum), also when it is too wide for the field.
  virtual const char* NumberToText(double number);
  // When the control gains the focus: the read-only state from the window, then the dialog's toolbar.
  virtual void OnGainFocus();
  virtual bool SaveToFile(std::int16_t recordSet, std::int16_t fieldNumber, std::int16_t slot);
  virtual bool SetFromFile(std::int16_t recordSet, std::int16_t fieldNumber, std::int16_t slot);
  // Shows the text again, formatted; the changed mark stays as it was.
  virtual void Reformat();
  virtual std::int16_t GetType();
  // Stores the type and sets isDate or isNumeric for it; never clears a flag.
  virtual void SetType(std::int16_t newType);
  // The key filter of the edit controls: ch is a character (WM_CHAR) or a function key (WM_KEYDOWN, flags its
  // scan code). Answers whether the key may go on; selStart and selEnd must hold the selection.
  virtual bool IsValidKey(UINT ch, UINT flags);
  virtual void SetTextAligned(const char* newText);
  // Length (unless -1), text and justification (unless -1) at once, then shown.
  virtual void SetTextAndFormat(std::int16_t newLength, const char* newText, char newJustification);
  // Limits (-1.0 keeps one), showZero, decimals and length (unless -1), roundMode, then the value shown.
  virtual void Setup(double newValue, double min, double max, char newShowZero, std::int16_t newDecimals,
                     std::int16_t newLength, char newRoundMode);
  // The file link; asks whether a lookup exists and whether the data file is open for notes.
  virtual void SetFileLink(std::int16_t file, std::int16_t keyFile, std::int16_t notesFile, std::int16_t link,
                           const char* prefix, const char* company);
  virtual CWnd* GetWnd();
  virtual void SetLength(std::int16_t newLength);
  virtual void SetReadOnly(BYTE newReadOnly);
  virtual void SetFocus();
  virtual void SetSelectAll(BYTE newSelectAll);
  virtual void SetFillChar(char newFillChar);
  virtual CGridCellBase* GetCell();

  // Takes over source's field description (not fillChar, the selection, the click state or the changed mark).
  void CopyFrom(OmniCtrl& source);
  // Select-all on click, called by the edit controls after their default handling.
  void HandleSetFocus();
  void HandleLButtonDblClk();
  void HandleLButtonUp(CWnd* window, UINT flags, int x, int y);

  // Whether the key filter would accept typing each character of `typed` in turn at the recorded selection (the
  // selection replaced), whatever the Ctrl key; a paste is checked with it. Marks nothing.
  bool TypingAccepts(const char* typed);
  void MarkChanged() { changed = true; }
  bool IsChanged() const { return changed; }

  double minValue = 0.0;
  double maxValue = 0.0;
  double value = 0.0;
  char roundMode = 'N';
  BYTE selectAll = 1;
  std::int16_t fileNumber = -1;
  std::int16_t keyFileNumber = -1;
  std::int16_t notesFileNumber = -1;
  std::int16_t linkField = -1;
  char filePrefix[5] = "";
  char fileCompany[3] = "";
  BYTE showZero = 1;
  std::int16_t length = 0;
  BYTE isNumeric = 0;
  BYTE isDate = 0;
  BYTE hasLookup = 0;
  BYTE hasNotes = 0;
  std::int32_t selStart = -1;
  std::int32_t selEnd = -1;
  BYTE allowNegative = 1;
  std::int32_t decimals = 0;
  std::int16_t type = CT_NONE;
  TextBuffer text;
  TextBuffer shownText;
  char justification = 'L';
  BYTE readOnly = 0;
  char fillChar = 0;
  std::int16_t focusPending = 0;
  std::int16_t clickState = 0;

 protected:
  // Where the field helpers (SetValue, SetJustifiedText, SetTrimmedText, Reformat, SetTextAligned,
  // SetTextAndFormat and so Setup and SetFromFile) store their text: SetText here.
  virtual void storeFieldText(const char* newText);

 private:
  // What SetFromFile read last, for writing an untouched field back unchanged.
  struct KeptField {
    std::int16_t recordSet = 0;
    std::int16_t fieldNumber = 0;
    std::int16_t slot = 0;
    alignas(double) unsigned char bytes[textFieldSize + 1] = {};
  };

  // Below minValue or above maxValue, beyond the tolerance.
  bool outsideLimits(double number) const;
  void formatNumber(char* buffer);
  // The filter of the type for one key typed into `current` over the selection start..end (clamped to it).
  bool keyAllowedByType(UINT ch, const char* current, int start, int end) const;
  bool numberKeyAllowed(UINT ch, const char* current, int start, int end) const;
  bool storeValue(std::int16_t recordSet, std::int16_t fieldNumber, std::int16_t slot);
  void showRead(const unsigned char* bytes);

  bool changed = false;
  // Allocated by the first successful SetFromFile.
  std::unique_ptr<KeptField> kept;
};
