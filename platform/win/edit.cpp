// The EDIT class and CEdit.
#include "platform/win/edit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/clipboard.h"
#include "platform/core/globalmem.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/caret.h"
#include "platform/win/controlkit.h"
#include "platform/win/edittext.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/menu.h"
#include "platform/win/msgqueue.h"
#include "platform/win/scrollbar.h"

namespace platform::controls {
namespace {

constexpr UINT kDefaultLimit = 32767;
constexpr UINT kLargestSingleLineLimit = 0x7FFFFFFE;
constexpr UINT kLargestMultiLineLimit = 0xFFFFFFFF;
constexpr char kDefaultPasswordChar = '*';
constexpr int kDefaultMargin = 1;
constexpr int kWheelLines = 3;
constexpr int kCaretWidth = 1;
constexpr UINT kSelectAllCommand = EM_SETSEL;  // the context menu's other commands are the messages they send
constexpr UINT_PTR kDragScrollTimer = 1;
constexpr UINT kDragScrollInterval = 100;

// Windows-1252 letters

char upperOf(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) return static_cast<char>(b - 0x20);
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
  }
}

// The inverse of upperOf(): the excluded 0xD7 is the multiplication sign, which sits among the
// accented capitals.
char lowerOf(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return static_cast<char>(b + 0x20);
  switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
  }
}

// GetKeyState sets the top bit of its SHORT while the key is down, which makes the value negative.
bool keyDown(int key) { return GetKeyState(key) < 0; }

// The DC an edit measures with: a memory DC of its own, made at its first use and kept with the edit's font
// selected, so measuring takes no window DC.
class MeasuringDc {
 public:
  MeasuringDc() = default;
  ~MeasuringDc() {
    if (dc_ == nullptr) return;
    // The edit's font has to leave the DC before the DC goes; the font itself belongs to whoever
    // set it and is not deleted here.
    SelectObject(dc_, original_);
    DeleteDC(dc_);
  }
  MeasuringDc(const MeasuringDc&) = delete;
  MeasuringDc& operator=(const MeasuringDc&) = delete;

  // The DC with `font` selected (null: the default control font); null when no DC can be made.
  HDC get(HFONT font) {
    if (dc_ == nullptr) {
      dc_ = CreateCompatibleDC(nullptr);
      if (dc_ == nullptr) return nullptr;
      // Kept from the first selection alone: that is the font the DC was made with. What later
      // selections return is an earlier font of the edit, so it is dropped.
      original_ = selectControlFont(dc_, font);
      font_ = font;
    } else if (font != font_) {
      selectControlFont(dc_, font);
      font_ = font;
    }
    return dc_;
  }

 private:
  HDC dc_ = nullptr;
  HGDIOBJ original_ = nullptr;
  HFONT font_ = nullptr;
};

// The state of one edit window, owned by its extra bytes from WM_NCCREATE to WM_NCDESTROY.
class Editor final : public EditText {
 public:
  explicit Editor(HWND window) : window_(window) {}

  // Creation
  void create(const CREATESTRUCT& cs) {
    if ((style() & ES_PASSWORD) != 0) passwordChar_ = kDefaultPasswordChar;
    // A name that is really a resource number is no pointer and must not be read as text.
    if (cs.lpszName != nullptr && !IS_INTRESOURCE(cs.lpszName)) text_ = converted(cs.lpszName);
    measureFont();
  }
  void created() {
    relayout();
    updateScrollBars();
  }

  // Text
  LRESULT getText(WPARAM size, LPSTR buffer) const {
    if (buffer == nullptr || size == 0) return 0;
    const std::size_t count = std::min<std::size_t>(text_.size(), size - 1);
    std::memcpy(buffer, text_.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
  }
  LRESULT textLength() const { return static_cast<LRESULT>(text_.size()); }

  // Starts the edit afresh: caret and scrolling at the start, unmodified, nothing to undo. The
  // text does not pass through admitted(), so it may be longer than the limit. EN_UPDATE goes out
  // either way, EN_CHANGE just for a single-line edit, and the drawing waits for the next
  // WM_PAINT.
  LRESULT setText(LPCSTR text) {
    text_ = converted(text != nullptr ? text : "");
    anchor_ = caret_ = 0;
    caretAtLineEnd_ = false;
    xOffset_ = 0;
    firstLine_ = 0;
    modified_ = false;
    emptyUndo();
    relayout();
    changed(!multiLine(), false);
    return TRUE;
  }

  // Selection
  LRESULT getSelection(WPARAM startOut, LPARAM endOut) const {
    const auto [start, end] = ordered();
    if (startOut != 0) *reinterpret_cast<DWORD*>(startOut) = static_cast<DWORD>(start);
    if (endOut != 0) *reinterpret_cast<DWORD*>(endOut) = static_cast<DWORD>(end);
    if (start > 0xFFFF || end > 0xFFFF) return -1;
    return MAKELONG(start, end);
  }

  // Start -1 drops the selection and leaves the caret where it is. A negative end stands for the
  // end of the text, so (0, -1) on 12 characters selects 0 to 12. The first argument becomes the
  // anchor and the second the caret.
  void setSelectionMessage(WPARAM anchor, LPARAM caret) {
    const auto start = static_cast<int>(static_cast<INT_PTR>(anchor));
    const auto end = static_cast<int>(static_cast<LONG_PTR>(caret));
    if (start == -1) {
      select(caret_, caret_, false);
      return;
    }
    select(start, end < 0 ? length() : end, true);
    breakTyping();
  }

  // Messages about lines
  LRESULT lineCount() const { return static_cast<LRESULT>(lines_.size()); }
  // Line -1 asks for the caret's line; a line past the last one answers -1.
  LRESULT lineIndex(WPARAM line) const {
    const int index = static_cast<int>(static_cast<INT_PTR>(line));
    const int wanted = index < 0 ? caretLine() : index;
    if (wanted >= static_cast<int>(lines_.size())) return -1;
    return lines_[static_cast<std::size_t>(wanted)].start;
  }
  // Takes a character position, not a line number, and answers the length of the line that holds
  // it.
  LRESULT lineLength(WPARAM character) const {
    if (!multiLine()) return length();
    const int index = static_cast<int>(static_cast<INT_PTR>(character));
    if (index >= 0) return lineAt(lineOf(std::min(index, length()))).length;
    // The characters of the selection's lines that are not selected.
    const auto [start, end] = ordered();
    const Line& first = lineAt(lineOf(start));
    const Line& last = lineAt(lineOf(end));
    // With lines at 0 (length 10) and 12 (length 8) and 4 to 15 selected, this is (4 - 0) + (12 +
    // 8 - 15) = 9.
    return (start - first.start) + (last.start + last.length - end);
  }
  // A negative position asks for the line where the selection starts; one past the end counts as
  // the end.
  LRESULT lineFromChar(WPARAM character) const {
    const int index = static_cast<int>(static_cast<INT_PTR>(character));
    return lineOf(index < 0 ? ordered().first : std::min(index, length()));
  }
  LRESULT getLine(WPARAM line, LPARAM bufferParam) const {
    auto* buffer = reinterpret_cast<char*>(bufferParam);
    if (buffer == nullptr) return 0;
    // The caller passes the capacity in the buffer's first WORD, so it is read before the copy
    // overwrites it. memcpy does it because a char buffer need not be aligned for a WORD. The text
    // copied out gets no terminator.
    WORD capacity = 0;
    std::memcpy(&capacity, buffer, sizeof capacity);
    // A single-line edit answers its one line whatever number it is asked for.
    const int index = multiLine() ? static_cast<int>(line) : 0;
    if (index < 0 || index >= static_cast<int>(lines_.size())) return 0;
    const Line& shown = lineAt(index);
    const int count = std::min<int>(shown.length, capacity);
    std::memcpy(buffer, text_.data() + shown.start, static_cast<std::size_t>(count));
    return count;
  }
  // For a single-line edit the answer is a character, not a line: the first whose left edge is not
  // scrolled off. With edges at 0, 7, 14 and 21 and 10 pixels scrolled off, that is character 2.
  LRESULT firstVisibleLine() const {
    if (multiLine()) return firstLine_;
    HDC dc = measuringDc();
    const std::vector<int> x = extentsOf(dc, text_, 0, length());
    int index = 0;
    while (index < length() && x[static_cast<std::size_t>(index)] < xOffset_) ++index;
    return index;
  }
  LRESULT thumb() const { return multiLine() ? firstLine_ : 0; }
  // The position just after the last character is valid, since the caret can stand there.
  // Coordinates are relative to the client area and turn negative for text scrolled off, so a
  // reader of the two words has to take them as signed.
  LRESULT positionFromChar(WPARAM character) const {
    const int index = static_cast<int>(character);
    if (index < 0 || index > length()) return -1;
    const POINT at = pointOf(index);
    return MAKELONG(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
  }
  LRESULT charFromPosition(LPARAM point) const {
    // The namespace is spelled out because the member pointOf() functions hide the one that
    // unpacks an LPARAM.
    const int index = positionAt(controls::pointOf(point));
    return MAKELONG(static_cast<WORD>(index), static_cast<WORD>(lineOf(index)));
  }

  // Limits, flags, margins
  void setLimit(WPARAM limit) {
    limit_ = limit != 0 ? static_cast<UINT>(limit) : (multiLine() ? kLargestMultiLineLimit : kLargestSingleLineLimit);
  }
  LRESULT limit() const { return static_cast<LRESULT>(limit_); }
  LRESULT modified() const { return modified_ ? TRUE : FALSE; }
  void setModified(bool modified) { modified_ = modified; }
  // The style bit is the one place this state is kept; readOnly() reads it back from the window.
  LRESULT setReadOnly(bool readOnly) {
    const DWORD current = style();
    const DWORD wanted = readOnly ? current | ES_READONLY : current & ~static_cast<DWORD>(ES_READONLY);
    if (wanted != current) SetWindowLongPtr(window_, GWL_STYLE, static_cast<LONG_PTR>(wanted));
    InvalidateRect(window_, nullptr, FALSE);
    return TRUE;
  }
  // The character and ES_PASSWORD change together, as password() wants both; character 0 shows the
  // text plainly again. The text is laid out anew because the characters drawn now have other
  // widths.
  void setPasswordChar(WPARAM character) {
    if (multiLine()) return;
    passwordChar_ = static_cast<char>(character);
    const DWORD current = style();
    const DWORD wanted = passwordChar_ != 0 ? current | ES_PASSWORD : current & ~static_cast<DWORD>(ES_PASSWORD);
    if (wanted != current) SetWindowLongPtr(window_, GWL_STYLE, static_cast<LONG_PTR>(wanted));
    relayout();
    InvalidateRect(window_, nullptr, FALSE);
  }
  LRESULT passwordChar() const { return static_cast<unsigned char>(passwordChar_); }
  // The flags choose which margins change; the other keeps its value. EC_USEFONTINFO takes half
  // the average character width, so 3 pixels for a width of 7.
  void setMargins(WPARAM flags, LPARAM margins) {
    const int fontMargin = aveWidth_ / 2;
    if ((flags & EC_LEFTMARGIN) != 0) leftMargin_ = LOWORD(margins) == EC_USEFONTINFO ? fontMargin : LOWORD(margins);
    if ((flags & EC_RIGHTMARGIN) != 0) rightMargin_ = HIWORD(margins) == EC_USEFONTINFO ? fontMargin : HIWORD(margins);
    relayout();
    InvalidateRect(window_, nullptr, FALSE);
  }
  LRESULT margins() const { return MAKELONG(leftMargin_, rightMargin_); }
  void getFormatRect(LPARAM rect) const {
    if (rect != 0) *reinterpret_cast<RECT*>(rect) = formatRect();
  }
  // EM_SETTABSTOPS: no stops sets the default, one an interval, more the stops themselves (dialog units).
  LRESULT setTabStops(WPARAM count, LPARAM stops) {
    if (!multiLine()) return FALSE;
    tabStops_.clear();
    const auto* given = reinterpret_cast<const int*>(stops);
    if (given == nullptr && count != 0) return FALSE;
    tabStops_.assign(given, given + count);
    relayout();
    InvalidateRect(window_, nullptr, FALSE);
    return TRUE;
  }
  // EM_SETRECT / EM_SETRECTNP: a null rectangle gives back the one the margins make.
  void setFormatRect(LPARAM rect, bool redraw) {
    ownFormat_ = rect != 0;
    if (ownFormat_) {
      ownFormatRect_ = *reinterpret_cast<const RECT*>(rect);
      ownFormatRect_.right = std::max(ownFormatRect_.right, ownFormatRect_.left);
      ownFormatRect_.bottom = std::max(ownFormatRect_.bottom, ownFormatRect_.top);
    }
    relayout();
    revealCaret();
    placeCaret();
    if (redraw) InvalidateRect(window_, nullptr, FALSE);
  }

  // Font
  void setFont(HFONT font, bool redraw) {
    font_ = font;
    measuringDc();  // the old font leaves the measuring DC at once
    measureFont();
    relayout();
    if (focused_) {
      // A caret's height is fixed when it is created, so a new line height needs a new caret,
      // which starts hidden until ShowCaret.
      CreateCaret(window_, nullptr, kCaretWidth, lineHeight_);
      placeCaret();
      ShowCaret(window_);
    }
    if (redraw) InvalidateRect(window_, nullptr, FALSE);
  }
  HFONT font() const { return font_; }

  // Changes

  // EM_REPLACESEL.
  void replaceSelectionMessage(WPARAM canUndo, LPCSTR text) {
    breakTyping();
    // A change that cannot be undone also throws away the earlier undo record, which describes a
    // text that the change is about to make out of date.
    if (canUndo == 0) emptyUndo();
    replaceSelection(text != nullptr ? text : "", canUndo != 0 ? UndoStep::start : UndoStep::none);
  }
  // The whole text is laid out again, since swapUndo() reports success but no changed span. The
  // undone text counts as modified, and the parent gets the same EN_UPDATE and EN_CHANGE as for
  // typing.
  LRESULT undo() {
    if (!swapUndo()) return FALSE;
    breakTyping();
    modified_ = true;
    relayout();
    changed(true);
    return TRUE;
  }
  LRESULT canUndo() const { return canUndo_ ? TRUE : FALSE; }

  // Clipboard
  void copy() const {
    const auto [start, end] = ordered();
    if (password() || start == end) return;
    putOnClipboard(text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  }
  // In a read-only edit clear() does nothing, so a cut there comes down to a copy.
  void cut() {
    if (password()) return;
    copy();
    clear();
  }
  void clear() {
    if (readOnly() || anchor_ == caret_) return;
    breakTyping();
    replaceSelection("", UndoStep::start);
  }
  void paste() {
    if (readOnly()) return;
    std::string pasted = clipboardText();
    // A single-line edit takes the text up to the first line break: "one\r\ntwo" pastes as "one".
    // Without a break find_first_of gives npos and the whole text stays.
    if (!multiLine()) pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
    breakTyping();
    replaceSelection(pasted, UndoStep::start);
  }

  // Keyboard
  UINT dialogCode(const MSG* message) const {
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!multiLine()) return code;
    code |= DLGC_WANTALLKEYS;
    if (message != nullptr && message->message == WM_KEYDOWN) {
      const bool ctrl = keyDown(VK_CONTROL);
      const bool kept = (message->wParam == VK_TAB && !ctrl) || message->wParam == VK_ESCAPE ||
                        (message->wParam == VK_RETURN && (style() & ES_WANTRETURN) == 0 && !ctrl);
      if (kept) code &= ~static_cast<UINT>(DLGC_WANTALLKEYS);
    }
    return code;
  }

  // WM_KEYDOWN; false for keys the edit leaves to DefWindowProc.
  bool key(WPARAM key) {
    const bool shift = keyDown(VK_SHIFT);
    const bool ctrl = keyDown(VK_CONTROL);
    switch (key) {
      case VK_LEFT: horizontal(false, shift, ctrl); return true;
      case VK_RIGHT: horizontal(true, shift, ctrl); return true;
      // A single-line edit has no lines to move between, so Up and Down work as Left and Right.
      case VK_UP:
      case VK_DOWN:
        if (multiLine()) {
          vertical(key == VK_DOWN ? 1 : -1, shift);
        } else {
          horizontal(key == VK_DOWN, shift, ctrl);
        }
        return true;
      case VK_PRIOR:
      case VK_NEXT:
        // A page is the number of whole lines shown. In a single-line edit the key is taken and
        // does nothing.
        if (multiLine()) vertical((key == VK_NEXT ? 1 : -1) * visibleLines(), shift);
        return true;
      case VK_HOME: moveTo(ctrl || !multiLine() ? 0 : lineAt(caretLine()).start, shift); return true;
      case VK_END:
        if (ctrl || !multiLine()) {
          moveTo(length(), shift);
        } else {
          // In wrapped text the end of one line is the same position as the start of the next. The
          // last argument records that the caret belongs at this line's end; without it the caret
          // would show one line lower.
          moveTo(lineEnd(caretLine()), shift, true);
        }
        return true;
      case VK_DELETE: deleteKey(shift); return true;
      case VK_INSERT:
        // Sent as messages rather than called, so a procedure that subclasses the edit sees them
        // as well.
        if (shift) SendMessage(window_, WM_PASTE, 0, 0);
        if (ctrl) SendMessage(window_, WM_COPY, 0, 0);
        return true;
      case VK_TAB:  // Ctrl+Tab makes no character: it types the tab a dialog keeps plain Tab for
        if (!ctrl || !multiLine()) return false;
        type("\t");
        return true;
      default: return false;
    }
  }

  // WM_CHAR.
  void character(WPARAM wParam) {
    const auto c = static_cast<char>(wParam);
    switch (c) {
      case '\x03': SendMessage(window_, WM_COPY, 0, 0); return;
      case '\x16': SendMessage(window_, WM_PASTE, 0, 0); return;
      case '\x18': SendMessage(window_, WM_CUT, 0, 0); return;
      case '\x1A':
        if (readOnly()) {
          MessageBeep(MB_OK);
        } else {
          undo();
        }
        return;
      case '\b': backspace(); return;
      case '\r':
      case '\n':
        if (multiLine()) type("\r\n");
        return;
      case '\t':
        if (multiLine()) type("\t");
        return;
      default: break;
    }
    // Compared as unsigned: accented letters lie above 0x7F and would be negative in a signed
    // char, which the test below would take for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return;
    // The digit test applies to typed characters; pasted text and WM_SETTEXT do not come through
    // here.
    if ((style() & ES_NUMBER) != 0 && (c < '0' || c > '9')) {
      MessageBeep(MB_OK);
      return;
    }
    type(std::string(1, c));
  }

  // Mouse
  void mouseDown(LPARAM point, bool doubleClick) {
    if (GetFocus() != window_) {
      SetFocus(window_);
      // Handlers run while the focus moves, and one may send it elsewhere; the click is then
      // dropped.
      if (GetFocus() != window_) return;
    }
    const auto [at, atLineEnd] = hit(controls::pointOf(point));
    breakTyping();
    // The column kept for Up and Down is forgotten, so the next vertical move starts from where
    // the click put the caret.
    desiredX_ = -1;
    if (doubleClick) {
      word_ = wordAround(at);
      select(word_.first, word_.second, true);
    } else {
      // The pair -1, -1 marks a plain drag, which mouseMove() extends by characters instead of
      // whole words. With Shift the old anchor stays and the click moves the other end.
      word_ = {-1, -1};
      select(keyDown(VK_SHIFT) ? anchor_ : at, at, true, atLineEnd);
    }
    tracking_ = true;
    SetCapture(window_);
  }
  void mouseMove(LPARAM point) {
    if (!tracking_) return;
    // Remembered for timer(), whose message carries no mouse position.
    mouse_ = controls::pointOf(point);
    const auto [at, atLineEnd] = hit(mouse_);
    if (word_.first >= 0) {
      dragWords(at);
    } else {
      select(anchor_, at, true, atLineEnd);
    }
    const bool beyond = beyondText(mouse_);
    // The timer is set once, on the way out of the text. Setting it again at each move would
    // restart its interval, and a steadily moving mouse would hold the scrolling back.
    if (beyond && !dragScrolling_) SetTimer(window_, kDragScrollTimer, kDragScrollInterval, nullptr);
    if (!beyond && dragScrolling_) KillTimer(window_, kDragScrollTimer);
    dragScrolling_ = beyond;
  }
  void mouseUp() {
    if (!tracking_) return;
    // The drag is ended before the capture is released, so the WM_CAPTURECHANGED that follows
    // finds nothing left to stop.
    endTracking();
    if (GetCapture() == window_) ReleaseCapture();
  }
  void captureLost() { endTracking(); }
  // A drag that began with a double click takes whole words: from the first word to the one under the mouse.
  void dragWords(int at) {
    const auto [start, end] = wordAround(at);
    if (at < word_.first) {
      select(word_.second, start, true);
    } else {
      select(word_.first, std::max(end, word_.second), true);
    }
  }
  // WM_TIMER; false for timers that are not the edit's. While a drag holds the mouse beyond the text, each
  // tick takes one more character (or line) into the selection, scrolling with it.
  bool timer(WPARAM id) {
    if (id != kDragScrollTimer) return false;
    // A tick that comes after the drag has ended, or once the mouse is back over the text, stops
    // the timer.
    if (!tracking_ || !beyondText(mouse_)) {
      endTracking();
      return true;
    }
    const RECT format = formatRect();
    if (multiLine() && (mouse_.y < format.top || mouse_.y >= format.bottom)) {
      const int line = caretLine() + (mouse_.y < format.top ? -1 : 1);
      if (line < 0 || line >= static_cast<int>(lines_.size())) return true;
      // The point is made from the top of the neighbouring line, which may lie outside the visible
      // part; lineAtPoint() reaches one line beyond it, and select() then scrolls the line into
      // view.
      const auto [at, atLineEnd] = hit(POINT{mouse_.x, lineTop(line)});
      select(anchor_, at, true, atLineEnd);
      return true;
    }
    select(anchor_, mouse_.x < format.left ? charLeft(caret_) : charRight(caret_), true);
    return true;
  }

  // The context menu
  void contextMenu(LPARAM lParam) {
    // The menu runs a message loop in which the edit may be destroyed, so the handle is held in a
    // local and tested with IsWindow before anything is sent.
    HWND window = window_;
    if (GetFocus() != window) SetFocus(window);
    POINT at = controls::pointOf(lParam);
    if (at.x == -1 && at.y == -1) {  // from the keyboard: the middle of the edit
      RECT rect;
      GetWindowRect(window, &rect);
      at = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    HMENU menu = contextMenuItems();
    // With TPM_RETURNCMD the choice comes back as the result, 0 when the menu was dismissed,
    // instead of as a WM_COMMAND.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, window, nullptr));
    DestroyMenu(menu);
    if (chosen == 0 || !IsWindow(window)) return;
    if (chosen == kSelectAllCommand) {
      SendMessage(window, EM_SETSEL, 0, -1);
    } else {
      // The item's id is itself the message to send, so the commands take the same way as those
      // from the keyboard or the parent.
      SendMessage(window, chosen, 0, 0);
    }
  }

  // Focus
  void focusGained() {
    // Set first, because placeCaret() does nothing while this is false.
    focused_ = true;
    CreateCaret(window_, nullptr, kCaretWidth, lineHeight_);
    placeCaret();
    ShowCaret(window_);
    InvalidateRect(window_, nullptr, FALSE);
    commandToParent(window_, EN_SETFOCUS);
  }
  void focusLost() {
    focused_ = false;
    // Losing the focus in the middle of a drag ends the drag, stops its timer and gives up the
    // capture.
    mouseUp();
    breakTyping();
    RECT caret;
    // Destroyed just when caretOf() finds the caret to be this window's; the window taking the
    // focus may have made its own by now.
    if (caretOf(window_, &caret, nullptr)) DestroyCaret();
    InvalidateRect(window_, nullptr, FALSE);
    commandToParent(window_, EN_KILLFOCUS);
  }
  void destroyed() {
    if (caretOf(window_, nullptr, nullptr)) DestroyCaret();
  }

  // Scrolling
  void scrollMessage(int bar, WPARAM wParam) {
    if (bar == SB_VERT) {
      if (!multiLine()) return;
      // The target may lie out of range; scrollLinesTo() clamps it. The end of a scroll moves
      // nothing new, so the parent is not told of it.
      scrollLinesTo(verticalTarget(LOWORD(wParam), HIWORD(wParam)));
      if (LOWORD(wParam) != SB_ENDSCROLL) commandToParent(window_, EN_VSCROLL);
      return;
    }
    scrollColumnsTo(horizontalTarget(LOWORD(wParam), HIWORD(wParam)));
    if (LOWORD(wParam) != SB_ENDSCROLL) commandToParent(window_, EN_HSCROLL);
  }
  // EM_SCROLL: answers the lines scrolled in the low word and TRUE in the high word.
  LRESULT scrollCommand(WPARAM action) {
    // Line and page steps have the codes up to SB_PAGEDOWN; the codes above it, such as those of
    // the thumb, are refused, as this message has no room for a position.
    if (!multiLine() || action > SB_PAGEDOWN) return FALSE;
    const int before = firstLine_;
    scrollLinesTo(verticalTarget(static_cast<int>(action), 0));
    // Taken after clamping, so a line down at the very end answers 0 lines scrolled.
    return MAKELONG(static_cast<WORD>(firstLine_ - before), TRUE);
  }
  // Both counts are relative and may be negative. Columns become pixels by the average character
  // width: 3 columns of 7 pixels scroll by 21.
  LRESULT lineScroll(WPARAM columns, LPARAM lines) {
    if (!multiLine()) return FALSE;
    scrollLinesTo(firstLine_ + static_cast<int>(lines));
    scrollColumnsTo(xOffset_ + static_cast<int>(static_cast<INT_PTR>(columns)) * aveWidth_);
    return TRUE;
  }
  bool wheel(WPARAM wParam) {
    if (!multiLine()) return false;
    const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    // A positive delta, the wheel turned away from the user, goes towards the start of the text: a
    // delta of 240 is two notches and moves up 6 lines.
    scrollLinesTo(firstLine_ - notches * kWheelLines);
    return true;
  }
  void scrollCaretIntoView() {
    revealCaret();
    placeCaret();
  }
  void resized() {
    // The layout comes first: a new width may wrap the text differently, and the caret's line is
    // known after that.
    relayout();
    revealCaret();
    placeCaret();
    InvalidateRect(window_, nullptr, FALSE);
  }
  void restyled() {
    relayout();
    InvalidateRect(window_, nullptr, FALSE);
  }

  // Painting
  void paint(HDC dc) {
    RECT client;
    GetClientRect(window_, &client);
    const bool enabled = IsWindowEnabled(window_) != FALSE;
    // A read-only or disabled edit asks its parent for the colours of a static control, so it
    // blends in with the dialog.
    HBRUSH brush = parentBrush(window_, dc, readOnly() || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    FillRect(dc, &client, brush);
    const int saved = SaveDC(dc);
    selectControlFont(dc, font_);
    // Comes after the parent was asked, so the grey of a disabled edit replaces a text colour set
    // on the DC by then.
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    const RECT format = formatRect();
    IntersectClipRect(dc, format.left, format.top, format.right, format.bottom);
    const int first = multiLine() ? firstLine_ : 0;
    // One line more than fits whole, so a partly visible last line is drawn too; the clip
    // rectangle cuts it off.
    const int last = std::min<int>(static_cast<int>(lines_.size()), first + visibleLines() + 1);
    for (int line = first; line < last; ++line) paintLine(dc, line, enabled);
    RestoreDC(dc, saved);
    // Drawn after RestoreDC, so the clipping to the formatting rectangle no longer applies to the
    // caret.
    paintCaret(window_, dc);
  }

 private:
  // How a change treats the undo record: `none` saves nothing, `start` saves a new one, and
  // `extend` keeps the one already there, so a run of typed characters shares one record.
  enum class UndoStep { none, start, extend };

  HWND window_;
  UINT limit_ = kDefaultLimit;
  HFONT font_ = nullptr;
  // Mutable because const queries measure text too, and the DC is made at the first of them.
  mutable MeasuringDc measuring_;
  // Holds until a font has been measured. It stays at 1 or more, as visibleLines() and
  // lineAtPoint() divide by it.
  int lineHeight_ = 16;
  bool modified_ = false;
  bool focused_ = false;
  bool tracking_ = false;
  bool dragScrolling_ = false;
  POINT mouse_{};  // where a drag has the mouse, in client coordinates
  std::pair<int, int> word_{-1, -1};  // the word a double click took, while its drag lasts
  // Set while the scroll bars are being updated: a message SetScrollInfo causes may lead back to
  // updateScrollBars(), which then returns at once.
  bool updatingBars_ = false;
  bool ownFormat_ = false;  // EM_SETRECT gave the formatting rectangle
  RECT ownFormatRect_{};
  int leftMargin_ = kDefaultMargin;
  int rightMargin_ = kDefaultMargin;
  int xOffset_ = 0;    // pixels scrolled off at the left
  int firstLine_ = 0;  // the top line shown (multi-line)
  int desiredX_ = -1;  // the column Up and Down keep to

  DWORD style() const { return styleOf(window_); }
  HDC measuringDc() const { return measuring_.get(font_); }
  bool rightAligned() const {
    return (style() & ES_RIGHT) != 0 || (GetWindowLongPtr(window_, GWL_EXSTYLE) & WS_EX_RIGHT) != 0;
  }
  bool multiLine() const override { return (style() & ES_MULTILINE) != 0; }
  bool readOnly() const { return (style() & ES_READONLY) != 0; }
  bool password() const override { return !multiLine() && (style() & ES_PASSWORD) != 0 && passwordChar_ != 0; }
  // Above or below counts in a multi-line edit; in a single-line one a drag scrolls when the mouse
  // leaves sideways.
  bool beyondText(POINT point) const {
    const RECT format = formatRect();
    const bool sideways = point.x < format.left || point.x >= format.right;
    return sideways || (multiLine() && (point.y < format.top || point.y >= format.bottom));
  }
  // May be called again after the drag is over: the timer is killed just when it runs, and the
  // flags are simply cleared once more.
  void endTracking() {
    tracking_ = false;
    if (dragScrolling_) KillTimer(window_, kDragScrollTimer);
    dragScrolling_ = false;
  }
  // Text wraps at the formatting width unless the edit can scroll sideways, by either of the two
  // styles.
  bool wraps() const override { return multiLine() && (style() & (ES_AUTOHSCROLL | WS_HSCROLL)) == 0; }

  // With both styles set the lower-case pass runs last and wins.
  std::string converted(std::string text) const {
    if ((style() & ES_UPPERCASE) != 0) std::transform(text.begin(), text.end(), text.begin(), upperOf);
    if ((style() & ES_LOWERCASE) != 0) std::transform(text.begin(), text.end(), text.begin(), lowerOf);
    return text;
  }

  void measureFont() {
    HDC dc = measuringDc();
    TEXTMETRIC metrics{};
    // Without a DC or metrics the previous measures stay in force.
    if (dc != nullptr && GetTextMetrics(dc, &metrics)) {
      lineHeight_ = std::max<int>(1, metrics.tmHeight);
      aveWidth_ = std::max<int>(1, metrics.tmAveCharWidth);
    }
  }

  // Windows' edit menu, each item enabled when its command would do something.
  HMENU contextMenuItems() const {
    HMENU menu = CreatePopupMenu();
    const auto [start, end] = ordered();
    const bool selection = start != end;
    auto item = [&](UINT command, bool enabled, const char* text) {
      AppendMenu(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), command, text);
    };
    item(WM_UNDO, canUndo_ && !readOnly(), "&Undo");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    item(WM_CUT, selection && !readOnly() && !password(), "Cu&t");
    item(WM_COPY, selection && !password(), "&Copy");
    item(WM_PASTE, !readOnly() && IsClipboardFormatAvailable(CF_TEXT), "&Paste");
    item(WM_CLEAR, selection && !readOnly(), "&Delete");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    item(kSelectAllCommand, length() > 0 && !(start == 0 && end == length()), "Select &All");
    return menu;
  }

  // Geometry
  RECT formatRect() const {
    if (ownFormat_) return ownFormatRect_;
    RECT client;
    GetClientRect(window_, &client);
    RECT format{client.left + leftMargin_, client.top, client.right - rightMargin_, client.bottom};
    // Margins wider than the client area give an empty rectangle, not an inverted one.
    format.right = std::max(format.right, format.left);
    return format;
  }
  int formatWidth() const override {
    const RECT format = formatRect();
    return format.right - format.left;
  }
  // Whole lines that fit, at least 1: 50 pixels with 16-pixel lines give 3. The minimum keeps
  // paging moving in a very low edit.
  int visibleLines() const {
    const RECT format = formatRect();
    return std::max(1, static_cast<int>(format.bottom - format.top) / lineHeight_);
  }

  void relayout() {
    HDC dc = measuringDc();
    lines_ = layOut(dc, text_);
    clampScroll();
  }
  // After the change: lays out the span again, `delta` characters longer, and moves the lines after it.
  void relayout(const ChangedSpan& span, int delta) {
    // A single-line edit has one line, so there are no others to spare and the full layout serves.
    if (!multiLine()) {
      relayout();
      return;
    }
    {
      HDC dc = measuringDc();
      layOutChange(dc, span, delta);
    }
    clampScroll();
  }

  // The client x where a line starts. Alignment applies while the line is narrower than the room:
  // 40 pixels in 100 shift by 60 when right-aligned and by 30 when centred, right alignment taking
  // precedence. A wider line starts at the left edge less the scrolled part.
  int lineLeft(int lineWidth) const {
    const RECT format = formatRect();
    const int room = format.right - format.left;
    int shift = 0;
    if (lineWidth < room) {
      if (rightAligned()) shift = room - lineWidth;
      else if ((style() & ES_CENTER) != 0) shift = (room - lineWidth) / 2;
    }
    return format.left - xOffset_ + shift;
  }
  int lineTop(int line) const { return formatRect().top + (multiLine() ? (line - firstLine_) * lineHeight_ : 0); }

  POINT pointOf(int position) const { return pointOf(position, lineOf(position)); }
  // The line is passed in because a position at a wrap belongs to two lines; caretPoint() gives
  // the one the caret shows on. The last extent is the line's width, and a position outside the
  // line is clamped to its nearest end.
  POINT pointOf(int position, int line) const {
    HDC dc = measuringDc();
    const std::vector<int> x = lineExtents(dc, line);
    const int column = std::clamp(position - lineAt(line).start, 0, static_cast<int>(x.size()) - 1);
    return POINT{lineLeft(x.back()) + x[static_cast<std::size_t>(column)], lineTop(line)};
  }
  // The character boundary nearest a client point (the text beyond the visible part included).
  int positionAt(POINT point) const { return hit(point).first; }
  // The same, and whether it is the end of the line the point is on.
  std::pair<int, bool> hit(POINT point) const {
    const int line = lineAtPoint(point);
    const int position = positionInLine(line, point.x);
    return {position, position == lineEnd(line)};
  }
  int lineAtPoint(POINT point) const {
    if (!multiLine()) return 0;
    // A point above the text gets row -1 by its own test, because integer division rounds towards
    // zero: -5 / 16 is 0, which would name the top line and keep a drag from going past it.
    const int row = point.y < formatRect().top ? -1 : (point.y - formatRect().top) / lineHeight_;
    return std::clamp(firstLine_ + row, 0, static_cast<int>(lines_.size()) - 1);
  }
  int positionInLine(int line, int clientX) const {
    HDC dc = measuringDc();
    const std::vector<int> x = lineExtents(dc, line);
    const int relative = clientX - lineLeft(x.back());
    int column = 0;
    while (column + 1 < static_cast<int>(x.size()) &&
           relative >= (x[static_cast<std::size_t>(column)] + x[static_cast<std::size_t>(column) + 1] + 1) / 2) {
      ++column;
    }
    return lineAt(line).start + column;
  }

  POINT caretPoint() const { return pointOf(caret_, caretLine()); }
  // The anchor is the end that stays put and the caret the one that moves, so the anchor may be
  // the greater; ordered() sorts them for callers that need a range. The typing run and the kept
  // column are left to the callers.
  void select(int anchor, int caret, bool reveal, bool atLineEnd = false) {
    anchor_ = clampPosition(anchor);
    caret_ = clampPosition(caret);
    caretAtLineEnd_ = atLineEnd;
    if (reveal) revealCaret();
    placeCaret();
    InvalidateRect(window_, nullptr, FALSE);
  }
  void moveTo(int position, bool extend, bool atLineEnd = false) {
    breakTyping();
    desiredX_ = -1;
    select(extend ? anchor_ : position, position, true, atLineEnd);
  }
  void horizontal(bool right, bool extend, bool byWord) {
    const auto [start, end] = ordered();
    // A plain arrow first collapses a selection to its edge: with 3 to 7 selected, Right goes to 7
    // and Left to 3, without a further step.
    if (!extend && !byWord && start != end) {
      moveTo(right ? end : start, false);
      return;
    }
    const int to =
        byWord ? (right ? wordRight(caret_) : wordLeft(caret_)) : (right ? charRight(caret_) : charLeft(caret_));
    moveTo(to, extend);
  }
  // Moves by lines while aiming at one x. That x is taken from the caret when no column is kept
  // and survives the move, so passing a short line does not pull the caret left on the longer one
  // after it.
  void vertical(int lines, bool extend) {
    breakTyping();
    const int from = caretLine();
    if (desiredX_ < 0) desiredX_ = caretPoint().x;
    const int to = std::clamp(from + lines, 0, static_cast<int>(lines_.size()) - 1);
    // A page move scrolls the view by as many lines as the caret moves, so the caret keeps its row
    // in the window unless the scrolling is clamped.
    if (std::abs(lines) > 1) scrollLinesTo(firstLine_ + (to - from));
    const int position = positionInLine(to, desiredX_);
    const int kept = desiredX_;
    select(extend ? anchor_ : position, position, true, position == lineEnd(to));
    desiredX_ = kept;
  }

  // Editing
  void type(const std::string& characters) {
    if (readOnly()) {
      MessageBeep(MB_OK);
      return;
    }
    // Replacing a selection begins a new undo record even in the middle of a typing run, since it
    // removes text as well.
    const bool continues = typing_ && anchor_ == caret_;
    replaceSelection(characters, continues ? UndoStep::extend : UndoStep::start);
    typing_ = true;
  }
  void backspace() {
    if (readOnly()) {
      MessageBeep(MB_OK);
      return;
    }
    breakTyping();
    if (anchor_ == caret_) {
      if (caret_ == 0) return;
      // With nothing selected, the character before the caret is selected first, so both cases
      // delete through the same path. deleteKey() does likewise to the right.
      anchor_ = charLeft(caret_);
    }
    replaceSelection("", UndoStep::start);
  }
  void deleteKey(bool shift) {
    if (shift) {
      SendMessage(window_, WM_CUT, 0, 0);
      return;
    }
    if (readOnly()) return;
    breakTyping();
    if (anchor_ == caret_) {
      if (caret_ == length()) return;
      caret_ = charRight(caret_);
    }
    replaceSelection("", UndoStep::start);
  }

  // Whether a text fits where the edit cannot scroll: the width of a single-line edit without
  // ES_AUTOHSCROLL, the height of a multi-line edit without ES_AUTOVSCROLL.
  bool fits(HDC dc, const std::string& text) const {
    const DWORD s = style();
    if (!multiLine()) {
      if ((s & ES_AUTOHSCROLL) != 0) return true;
      // The last extent is the width of the whole text.
      return extentsOf(dc, text, 0, static_cast<int>(text.size())).back() <= formatWidth();
    }
    if ((s & ES_AUTOVSCROLL) != 0) return true;
    return static_cast<int>(layOut(dc, text).size()) <= visibleLines();
  }

  // The part of `insert` that may replace the selection; tells EN_MAXTEXT when something had to go.
  std::string admitted(std::string insert) {
    const auto [start, end] = ordered();
    const std::size_t kept = text_.size() - static_cast<std::size_t>(end - start);
    // The room is counted without the selection, which is about to go: limit 10, 9 characters and
    // 3 of them selected leave 6 and room for 4. The test comes before the subtraction because
    // WM_SETTEXT may have stored more than the limit, and the unsigned difference would wrap.
    const std::size_t room = limit_ > kept ? static_cast<std::size_t>(limit_) - kept : 0;
    bool cut = false;
    if (insert.size() > room) {
      insert.resize(room);
      cut = true;
    }
    HDC dc = measuringDc();
    auto candidate = [&](const std::string& piece) {
      std::string result = text_;
      result.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), piece);
      return result;
    };
    // Shortens the insertion from its end and measures the complete resulting text again each
    // time. It stops at the empty string, so a deletion passes even if what remains does not fit.
    while (!insert.empty() && !fits(dc, candidate(insert))) {
      insert.pop_back();
      // A "\r" whose "\n" was just dropped goes with it, so "ab\r\n" shrinks to "ab".
      if (!insert.empty() && insert.back() == '\r') insert.pop_back();
      cut = true;
    }
    if (cut) commandToParent(window_, EN_MAXTEXT);
    return insert;
  }

  // Typing, pasting, deleting and EM_REPLACESEL meet here. Case is converted before admitted()
  // measures, since capitals and small letters differ in width.
  void replaceSelection(std::string insert, UndoStep step) {
    HWND window = window_;
    insert = converted(std::move(insert));
    const auto [start, end] = ordered();
    insert = admitted(std::move(insert));
    if (!IsWindow(window)) return;  // the parent destroyed the edit when told EN_MAXTEXT
    // Nothing to insert and nothing to delete: no undo record, no modified flag and no
    // notification.
    if (insert.empty() && start == end) return;
    // Has to precede replaceText(), because the record holds the state before the change.
    if (step == UndoStep::start || (step == UndoStep::extend && !canUndo_)) saveUndo();
    const ChangedSpan span = replaceText(start, end, insert);
    desiredX_ = -1;
    modified_ = true;
    // The second argument is the growth in characters: 5 inserted over 3 selected is +2, a plain
    // deletion is negative.
    relayout(span, static_cast<int>(insert.size()) - (end - start));
    changed(true);
  }

  // Shows a change of the text: EN_UPDATE, the drawing (now, or with the next WM_PAINT), EN_CHANGE.
  void changed(bool tellChange, bool drawNow = true) {
    HWND window = window_;
    revealCaret();
    placeCaret();
    updateScrollBars();
    commandToParent(window, EN_UPDATE);
    // The parent may destroy the edit while it handles EN_UPDATE; the handle in the local tells.
    if (!IsWindow(window)) return;
    InvalidateRect(window, nullptr, FALSE);
    if (drawNow) UpdateWindow(window);
    if (tellChange) commandToParent(window, EN_CHANGE);
  }

  // Scrolling
  int widestLine() const {
    int widest = 0;
    for (const Line& line : lines_) widest = std::max(widest, line.width);
    return widest;
  }
  void clampScroll() {
    // The last line stops at the bottom of the view: 10 lines with 4 visible give a top line of 6
    // at most.
    const int lastTop = std::max(0, static_cast<int>(lines_.size()) - visibleLines());
    firstLine_ = std::clamp(firstLine_, 0, lastTop);
    if (wraps()) {
      xOffset_ = 0;
      return;
    }
    const int room = formatWidth();
    const int widest = widestLine();
    // One pixel beyond the text leaves room for the caret after the last character: a widest line
    // of 150 in a room of 100 scrolls to 51 at most.
    xOffset_ = widest <= room ? 0 : std::clamp(xOffset_, 0, widest - room + 1);
  }
  void revealCaret() {
    const int line = caretLine();
    if (multiLine()) {
      if (line < firstLine_) firstLine_ = line;
      if (line >= firstLine_ + visibleLines()) firstLine_ = line - visibleLines() + 1;
    }
    if (!wraps()) revealColumn(line);
    clampScroll();
    updateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
  }
  // Scrolls sideways so the caret shows, jumping a quarter of the width past it.
  void revealColumn(int line) {
    HDC dc = measuringDc();
    const std::vector<int> x = lineExtents(dc, line);
    const int room = formatWidth();
    const int width = x.back();
    // Reset for a single-line edit alone: in a multi-line one another line may be wider, and a
    // short caret line says nothing about the offset.
    if (width <= room && !multiLine()) {
      xOffset_ = 0;
      return;
    }
    const int column = std::clamp(caret_ - lineAt(line).start, 0, static_cast<int>(x.size()) - 1);
    const int caretX = x[static_cast<std::size_t>(column)];
    // To the left: with a room of 100, an offset of 60 and the caret at 40, the offset becomes 15,
    // leaving 25 pixels of text before the caret.
    if (caretX < xOffset_) xOffset_ = std::max(0, caretX - room / 4);
    if (caretX > xOffset_ + room - kCaretWidth) {
      const int farthest = std::max(widestLine() - room + kCaretWidth, caretX - room + kCaretWidth);
      // To the right: with a room of 100, the caret at 130 and a widest line of 300, the offset
      // becomes 55 and the caret stands at three quarters. If the caret is at the end of the
      // widest line, the offset is 31, just enough to show it, with no empty space beyond.
      xOffset_ = std::max(caretX - room + kCaretWidth, std::min(caretX - (room * 3) / 4, farthest));
    }
  }
  // Works in lines, while horizontalTarget() works in pixels with the average character width as
  // its step.
  int verticalTarget(int code, int thumb) const {
    return controls::scrollCodeTarget(code, firstLine_, 1, visibleLines(), thumb, static_cast<int>(lines_.size()));
  }
  int horizontalTarget(int code, int thumb) const {
    return controls::scrollCodeTarget(code, xOffset_, aveWidth_, formatWidth(), thumb, widestLine());
  }
  void scrollLinesTo(int top) {
    firstLine_ = top;
    scrolled();
  }
  void scrollColumnsTo(int offset) {
    xOffset_ = offset;
    scrolled();
  }
  // The common end of a scroll: clamps first, so the bars and the caret are set from the offsets
  // really in force.
  void scrolled() {
    clampScroll();
    updateScrollBars();
    placeCaret();
    InvalidateRect(window_, nullptr, FALSE);
  }
  void updateScrollBars() {
    if (updatingBars_ || !multiLine()) return;
    updatingBars_ = true;
    const DWORD s = style();
    if ((s & WS_VSCROLL) != 0) {
      // The range includes its last value, so a bar's furthest position is maximum - page + 1: for
      // 10 lines and a page of 4 it is 9 - 4 + 1 = 6, the same limit clampScroll() sets.
      // SIF_DISABLENOSCROLL greys a bar that has nothing to scroll instead of removing it, so the
      // client width, and with it the wrapping, stays the same.
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
                      static_cast<int>(lines_.size()) - 1, static_cast<UINT>(visibleLines()), firstLine_, 0};
      SetScrollInfo(window_, SB_VERT, &info, TRUE);
    }
    if ((s & WS_HSCROLL) != 0) {
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
                      std::max(0, widestLine() + kCaretWidth - 1), static_cast<UINT>(formatWidth()), xOffset_, 0};
      SetScrollInfo(window_, SB_HORZ, &info, TRUE);
    }
    updatingBars_ = false;
  }

  void placeCaret() {
    // A caret is shared by the thread's windows, so without the focus this would move another
    // window's.
    if (!focused_) return;
    const POINT at = caretPoint();
    SetCaretPos(at.x, at.y);
  }

  // Clipboard
  void putOnClipboard(const std::string& text) const {
    if (!OpenClipboard(window_)) return;
    EmptyClipboard();
    // CF_TEXT needs the terminator, hence the extra byte, and the clipboard needs movable memory.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
      auto* bytes = static_cast<char*>(GlobalLock(memory));
      std::memcpy(bytes, text.c_str(), text.size() + 1);
      GlobalUnlock(memory);
      // Once SetClipboardData succeeds the system owns the memory; it is freed here just when that
      // call fails.
      if (SetClipboardData(CF_TEXT, memory) == nullptr) GlobalFree(memory);
    }
    CloseClipboard();
  }
  std::string clipboardText() const { return platform::clipboardText(window_); }

  // Drawing
  void paintLine(HDC dc, int line, bool enabled) {
    const Line& l = lineAt(line);
    const std::vector<int> x = extentsOf(dc, text_, l.start, l.length);
    const std::string shown = shownText(text_, l.start, l.length);
    const int left = lineLeft(x.back());
    const int top = lineTop(line);
    const bool showSelection = enabled && (focused_ || (style() & ES_NOHIDESEL) != 0);
    auto [from, to] = ordered();
    // From positions in the text to columns of this line: for a line at 12 of length 8, a
    // selection of 4 to 15 becomes 0 to 3.
    from = std::clamp(from - l.start, 0, l.length);
    to = std::clamp(to - l.start, 0, l.length);
    // With the selection hidden the first two pieces are empty and the last one draws the whole
    // line.
    if (!showSelection) from = to = 0;
    const auto [first, last] = shownRange(dc, x, left, l.length);
    drawPiece(dc, shown, x, left, top, first, std::min(from, last));
    if (from < to) {
      RECT band{left + x[static_cast<std::size_t>(from)], top, left + x[static_cast<std::size_t>(to)],
                top + lineHeight_};
      FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
      const COLORREF previous = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      drawPiece(dc, shown, x, left, top, std::max(from, first), std::min(to, last));
      SetTextColor(dc, previous);
    }
    drawPiece(dc, shown, x, left, top, std::max(to, first), last);
  }
  // The characters [first, last) of a line that reach into the part of the DC that shows; x holds each
  // character's start and, last, the line's end.
  static std::pair<int, int> shownRange(HDC dc, const std::vector<int>& x, int left, int length) {
    RECT clip;
    if (GetClipBox(dc, &clip) == ERROR) return {0, length};
    const auto end = x.begin() + length + 1;
    // With edges at 0, 7, 14 and 21, left at 0 and a clip from 8 to 15, upper_bound finds 14 and
    // steps back to character 1, and lower_bound below finds 21, so characters 1 and 2 are drawn.
    const int first = static_cast<int>(std::upper_bound(x.begin(), end, clip.left - left) - x.begin()) - 1;
    const int last = static_cast<int>(std::lower_bound(x.begin(), end, clip.right - left) - x.begin());
    return {std::clamp(first, 0, length), std::clamp(last, 0, length)};
  }
  // Draws shown[from, to) in runs between tabs.
  static void drawPiece(HDC dc, const std::string& shown, const std::vector<int>& x, int left, int top, int from,
                        int to) {
    int run = from;
    // Runs up to and including `to`, where no character is read, so the last run is drawn as well.
    // Each run starts at its own extent, which leaves the gap of a tab without drawing it. An
    // inverted range draws nothing.
    for (int i = from; i <= to; ++i) {
      if (i < to && shown[static_cast<std::size_t>(i)] != '\t') continue;
      if (i > run) TextOut(dc, left + x[static_cast<std::size_t>(run)], top, shown.data() + run, i - run);
      run = i + 1;
    }
  }
};

// A WS_BORDER edit takes the sunken client edge instead, as Windows gives edits of current programs.
void sinkBorder(HWND window, CREATESTRUCT* cs) {
  if ((cs->style & WS_BORDER) == 0) return;
  cs->style &= ~static_cast<LONG>(WS_BORDER);
  cs->dwExStyle |= WS_EX_CLIENTEDGE;
  // The window already has its styles at this point, so they are changed along with the structure
  // DefWindowProc is about to receive.
  SetWindowLongPtr(window, GWL_STYLE, GetWindowLongPtr(window, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_BORDER));
  SetWindowLongPtr(window, GWL_EXSTYLE, GetWindowLongPtr(window, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
}

LRESULT createEditor(HWND window, Editor& editor, LPARAM lParam) {
  auto* given = reinterpret_cast<CREATESTRUCT*>(lParam);
  if (given == nullptr) return FALSE;
  // A copy, so that the border and name changed here do not alter the creator's structure.
  CREATESTRUCT cs = *given;
  sinkBorder(window, &cs);
  editor.create(cs);
  cs.lpszName = nullptr;  // the text lives in the editor only
  return DefWindowProc(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs));
}

void paint(HWND window, Editor& editor) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (dc != nullptr) editor.paint(dc);
  EndPaint(window, &ps);
}

LRESULT setCursor(HWND window, WPARAM wParam, LPARAM lParam) {
  // The borders, the scroll bars and other windows keep the default handling; the I-beam is for
  // the edit's own client area.
  if (LOWORD(lParam) != HTCLIENT || reinterpret_cast<HWND>(wParam) != window)
    return DefWindowProc(window, WM_SETCURSOR, wParam, lParam);
  SetCursor(LoadCursor(nullptr, IDC_IBEAM));
  return TRUE;
}

// Cases that leave the switch by break, such as keys, timers or wheel turns the editor declines,
// end in DefWindowProc like the messages not listed.
LRESULT editorMessage(HWND window, Editor& e, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: e.created(); return 0;
    case WM_DESTROY: e.destroyed(); return 0;
    case WM_PAINT: paint(window, e); return 0;
    // Nothing to erase: paint() fills the whole client area itself, and erasing first would
    // flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_GETDLGCODE: return e.dialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_SETFONT: e.setFont(reinterpret_cast<HFONT>(wParam), lParam != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(e.font());
    case WM_SETTEXT: return e.setText(reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return e.getText(wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: return e.textLength();
    case WM_SIZE: e.resized(); return 0;
    // Style bits decide wrapping and alignment, so the layout follows them.
    case WM_STYLECHANGED: e.restyled(); return 0;
    case WM_ENABLE: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_SETFOCUS: e.focusGained(); return 0;
    case WM_KILLFOCUS: e.focusLost(); return 0;
    case WM_SETCURSOR: return setCursor(window, wParam, lParam);
    case WM_LBUTTONDOWN: e.mouseDown(lParam, false); return 0;
    case WM_LBUTTONDBLCLK: e.mouseDown(lParam, true); return 0;
    case WM_MOUSEMOVE: e.mouseMove(lParam); return 0;
    case WM_LBUTTONUP: e.mouseUp(); return 0;
    case WM_CAPTURECHANGED:
      // A change that names this edit as the new owner of the capture is no loss, and the drag
      // goes on.
      if (reinterpret_cast<HWND>(lParam) != window) e.captureLost();
      return 0;
    case WM_TIMER:
      if (e.timer(wParam)) return 0;
      break;
    case WM_KEYDOWN:
      if (e.key(wParam)) return 0;
      break;
    case WM_CHAR:
    case WM_IME_CHAR: e.character(wParam); return 0;
    case WM_VSCROLL: e.scrollMessage(SB_VERT, wParam); return 0;
    case WM_HSCROLL: e.scrollMessage(SB_HORZ, wParam); return 0;
    case WM_MOUSEWHEEL:
      if (e.wheel(wParam)) return 0;
      break;
    case WM_CONTEXTMENU: e.contextMenu(lParam); return 0;
    case WM_COPY: e.copy(); return 0;
    case WM_CUT: e.cut(); return 0;
    case WM_PASTE: e.paste(); return 0;
    case WM_CLEAR: e.clear(); return 0;
    case WM_UNDO:
    case EM_UNDO: return e.undo();
    case EM_CANUNDO: return e.canUndo();
    case EM_EMPTYUNDOBUFFER: e.emptyUndo(); return 0;
    case EM_GETSEL: return e.getSelection(wParam, lParam);
    case EM_SETSEL: e.setSelectionMessage(wParam, lParam); return 0;
    case EM_REPLACESEL: e.replaceSelectionMessage(wParam, reinterpret_cast<LPCSTR>(lParam)); return 0;
    case EM_SCROLLCARET: e.scrollCaretIntoView(); return TRUE;
    case EM_SCROLL: return e.scrollCommand(wParam);
    case EM_LINESCROLL: return e.lineScroll(wParam, lParam);
    case EM_LIMITTEXT: e.setLimit(wParam); return 0;
    case EM_GETLIMITTEXT: return e.limit();
    case EM_GETMODIFY: return e.modified();
    case EM_SETMODIFY: e.setModified(wParam != 0); return 0;
    case EM_SETREADONLY: return e.setReadOnly(wParam != 0);
    case EM_SETPASSWORDCHAR: e.setPasswordChar(wParam); return 0;
    case EM_GETPASSWORDCHAR: return e.passwordChar();
    case EM_SETMARGINS: e.setMargins(wParam, lParam); return 0;
    case EM_GETMARGINS: return e.margins();
    case EM_GETRECT: e.getFormatRect(lParam); return 0;
    case EM_SETRECT: e.setFormatRect(lParam, true); return 0;
    case EM_SETTABSTOPS: return e.setTabStops(wParam, lParam);
    case EM_SETRECTNP: e.setFormatRect(lParam, false); return 0;
    case EM_GETLINECOUNT: return e.lineCount();
    case EM_LINEINDEX: return e.lineIndex(wParam);
    case EM_LINELENGTH: return e.lineLength(wParam);
    case EM_LINEFROMCHAR: return e.lineFromChar(wParam);
    case EM_GETLINE: return e.getLine(wParam, lParam);
    case EM_GETFIRSTVISIBLELINE: return e.firstVisibleLine();
    case EM_GETTHUMB: return e.thumb();
    case EM_POSFROMCHAR: return e.positionFromChar(wParam);
    case EM_CHARFROMPOS: return e.charFromPosition(lParam);
    default: break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT editProcedure(HWND window, Editor& editor, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) return createEditor(window, editor, lParam);
  return editorMessage(window, editor, message, wParam, lParam);
}

struct ClassInstaller {
  // Registers the class while static objects are constructed, so no start-up code has to ask for
  // it.
  ClassInstaller() { registerControlClass(WC_EDIT, &statefulProcedure<Editor, &editProcedure>, kStateSlots); }
} classInstaller;

}  // namespace
}  // namespace platform::controls

// CEdit

IMPLEMENT_DYNAMIC(CEdit, CWnd)

CEdit::~CEdit() = default;

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_EDIT, nullptr, style | WS_CHILD, rect, parent, id);
}

// Holds 16 bits for each end and is 0xFFFFFFFF when a position exceeds 65535; the overload with
// two ints has no such bound.
DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
void CEdit::GetSel(int& start, int& end) const {
  DWORD first = 0;
  DWORD last = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  start = static_cast<int>(first);
  end = static_cast<int>(last);
}
void CEdit::SetSel(DWORD selection, BOOL noScroll) {
  SetSel(static_cast<int>(LOWORD(selection)), static_cast<int>(HIWORD(selection)), noScroll);
}
void CEdit::SetSel(int start, int end, BOOL noScroll) {
  // A negative int is sign-extended here and narrowed back by the edit, so -1 keeps its special
  // meaning.
  SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
  if (!noScroll) SendMessage(EM_SCROLLCARET);
}
void CEdit::ReplaceSel(LPCSTR text, BOOL canUndo) {
  SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}

void CEdit::LimitText(int maxChars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars)); }
// EM_SETLIMITTEXT and EM_LIMITTEXT are two names of one message, so both setters end in the same
// case.
void CEdit::SetLimitText(UINT maxChars) { SendMessage(EM_SETLIMITTEXT, maxChars); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) {
  return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly)));
}
void CEdit::SetPasswordChar(char character) { SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(character)); }
char CEdit::GetPasswordChar() const { return static_cast<char>(SendMessage(EM_GETPASSWORDCHAR)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified)); }
void CEdit::SetMargins(UINT left, UINT right) {
  SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right));
}
DWORD CEdit::GetMargins() const { return static_cast<DWORD>(SendMessage(EM_GETMARGINS)); }
void CEdit::GetRect(LPRECT rect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect)); }
void CEdit::SetRect(LPCRECT rect) { SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(rect)); }
BOOL CEdit::SetTabStops(int count, const int* stops) {
  return static_cast<BOOL>(SendMessage(EM_SETTABSTOPS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(stops)));
}
// The address of the parameter is enough, because the message is handled before SendMessage
// returns and the edit copies the stops.
BOOL CEdit::SetTabStops(int interval) { return SetTabStops(1, &interval); }
void CEdit::SetTabStops() { SetTabStops(0, nullptr); }
void CEdit::SetRectNP(LPCRECT rect) { SendMessage(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(rect)); }

int CEdit::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
int CEdit::GetLine(int index, LPSTR buffer) const {
  return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}
// Goes through a buffer of its own, so the caller's buffer does not need room for the capacity
// word. The result is the number of characters copied, and no terminator is added.
int CEdit::GetLine(int index, LPSTR buffer, int maxLength) const {
  if (buffer == nullptr || maxLength <= 0) return 0;
  // EM_GETLINE reads its capacity from the buffer's first WORD, which a one-byte buffer cannot hold.
  std::string line(std::max<std::size_t>(static_cast<std::size_t>(maxLength), sizeof(WORD)), '\0');
  const WORD capacity = static_cast<WORD>(std::min(maxLength, 0xFFFF));
  std::memcpy(line.data(), &capacity, sizeof capacity);
  const int copied = std::min(GetLine(index, line.data()), maxLength);
  std::memcpy(buffer, line.data(), static_cast<std::size_t>(std::max(copied, 0)));
  return copied;
}
int CEdit::LineIndex(int line) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line))); }
// The edit takes this argument as a character position, not as a line number; -1 counts the
// unselected characters on the selection's lines.
int CEdit::LineLength(int line) const {
  return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(line)));
}
int CEdit::LineFromChar(int index) const {
  return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(index)));
}
int CEdit::GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }
// The message has the order reversed: characters travel in wParam and lines in lParam.
void CEdit::LineScroll(int lines, int chars) {
  SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), static_cast<LPARAM>(lines));
}
CPoint CEdit::PosFromChar(UINT index) const {
  const auto answer = static_cast<DWORD>(SendMessage(EM_POSFROMCHAR, index));
  // The casts to short bring back negative coordinates of text scrolled out of view; a position
  // out of range gives (-1, -1).
  return CPoint(static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer)));
}
// The answer has the character in its low word and the line in its high word.
int CEdit::CharFromPos(CPoint point) const {
  return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y)));
}

void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Paste() { SendMessage(WM_PASTE); }
void CEdit::Clear() { SendMessage(WM_CLEAR); }
BOOL CEdit::Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
void CEdit::EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
