// The barcode control's window class, its properties, its encoding with libzint and its pictures.
#include "platform/win/barcodectrl.h"

#include <zint.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/pagedc.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/controlkit.h"
#include "platform/win/cursor.h"
#include "platform/win/windowclass.h"

namespace platform::controls {
namespace {

constexpr double kDefaultModuleWidth = 10.0;  // thousandths of an inch
// Metafile frames are measured in hundredths of a millimetre, 2540 to the inch.
constexpr double kHundredthsOfMmPerUnit = 2540.0 / BARCODE_UNITS_PER_INCH;

// The lengths of data a symbology takes, beyond what zint checks itself.
enum class LengthRule { any, upcA, ean13, ean8, interleaved };

// Ties the number used by the symbology property (`ours`) to libzint's number, with the traits
// that decide which options configure sets.
struct Symbology {
  LONG ours;
  int zint;
  bool twoDimensional;
  bool optionalCheckDigit;
  LengthRule lengths;
};

// Numbers missing here, such as 1, 2 and 8, are refused by the property. Rows 6 and 7 share
// BARCODE_EANX and differ only in their length rule.
constexpr std::array<Symbology, 11> kSymbologies{{
    {0, BARCODE_CODE39, false, true, LengthRule::any},
    {3, BARCODE_CODE128, false, false, LengthRule::any},
    {4, BARCODE_C25INTER, false, true, LengthRule::interleaved},
    {5, BARCODE_UPCA, false, false, LengthRule::upcA},
    {6, BARCODE_EANX, false, false, LengthRule::ean13},
    {7, BARCODE_EANX, false, false, LengthRule::ean8},
    {9, BARCODE_CODABAR, false, true, LengthRule::any},
    {10, BARCODE_CODE93, false, false, LengthRule::any},
    {11, BARCODE_PDF417, true, false, LengthRule::any},
    {12, BARCODE_DATAMATRIX, true, false, LengthRule::any},
    {13, BARCODE_QRCODE, true, false, LengthRule::any},
}};

const Symbology* symbologyOf(LONG ours) {
  for (const Symbology& symbology : kSymbologies) {
    if (symbology.ours == ours) return &symbology;
  }
  return nullptr;
}

// The settings an encoding uses, read from the properties.
struct Settings {
  LONG symbology = 0;
  LONG barHeight = 0;
  LONG parameter = 0;
  bool showText = false;
  bool checkDigit = false;
  bool quietZones = false;
  bool box = false;
  LONG quarterTurns = 0;
  COLORREF color = RGB(0, 0, 0);
};

// zint chooses the EAN variant from the data's length, so without this test 7 digits under
// symbology 6 could become an EAN-8. Both lengths of a pair are taken: without and with the final
// check digit, as 12 or 13 for EAN-13.
bool lengthTaken(LengthRule rule, std::size_t length, bool checkDigit) {
  switch (rule) {
    case LengthRule::any:
      return true;
    case LengthRule::upcA:
      return length == 11 || length == 12;
    case LengthRule::ean13:
      return length == 12 || length == 13;
    case LengthRule::ean8:
      return length == 7 || length == 8;
    // With the check digit on, "123" passes, as it grows to 4 digits, and "1234" is refused; with
    // it off, the reverse.
    case LengthRule::interleaved:
      // The symbol holds digit pairs; an added check digit makes one of them.
      return length % 2 == (checkDigit ? 1U : 0U);
  }
  return false;
}

struct Bar {
  double left, top, right, bottom;  // picture units
};
struct Label {
  // The point that `align` refers to: the text's left end, its centre or its right end.
  double x, baseline, size;  // picture units
  int align;                 // zint: 0 centre, 1 left, 2 right
  std::string text;
};
// An encoded symbol in picture units.
struct Symbol {
  double width = 0;
  double height = 0;
  std::vector<Bar> bars;
  std::vector<Label> labels;
};

// Owns the zint symbol for one encoding. Deleting it also frees its vector output, so results must
// be copied out first; copying the owner is barred because both copies would delete the same
// symbol.
struct ZintSymbol {
  ZintSymbol() : symbol(ZBarcode_Create()) {}
  ZintSymbol(const ZintSymbol&) = delete;
  ZintSymbol& operator=(const ZintSymbol&) = delete;
  ~ZintSymbol() { ZBarcode_Delete(symbol); }
  zint_symbol* symbol;
};

void configure(zint_symbol& symbol, const Symbology& symbology, const Settings& settings, double moduleWidth) {
  symbol.symbology = symbology.zint;
  symbol.show_hrt = settings.showText && !symbology.twoDimensional ? 1 : 0;
  // option_2 depends on the symbology: two-dimensional ones get the parameter property as it is,
  // while for linear ones with an optional check digit, 1 asks zint to add it.
  if (symbology.twoDimensional) {
    symbol.option_2 = settings.parameter;
  } else if (symbology.optionalCheckDigit && settings.checkDigit) {
    symbol.option_2 = 1;
  }
  if (!symbology.twoDimensional && settings.barHeight > 0) {
    // zint counts height in modules, so a bar height of 500 at a module width of 10 becomes 50.
    // The caller passes a module width above 0. With no height set, zint's default stays.
    symbol.height = static_cast<float>(settings.barHeight / moduleWidth);
  }
  // Or-ed in, so that quiet zones and box can be combined and other option bits are kept.
  if (settings.quietZones) symbol.output_options |= BARCODE_QUIET_ZONES;
  if (settings.box) {
    symbol.output_options |= BARCODE_BOX;
    symbol.border_width = 1;
  }
}

// zint's vector output is in half modules.
Symbol symbolFromVector(const zint_vector& vector, double moduleWidth) {
  // At a module width of 10 the scale is 5, and a rectangle at x 6 with width 2 becomes a bar from
  // 30 to 40.
  const double scale = moduleWidth / 2.0;
  Symbol out;
  out.width = vector.width * scale;
  out.height = vector.height * scale;
  for (const zint_vector_rect* rect = vector.rectangles; rect != nullptr; rect = rect->next) {
    // Stores edges instead of widths, so that bars sharing an edge round it to the same unit later
    // and leave no gap or overlap.
    out.bars.push_back(Bar{rect->x * scale, rect->y * scale, (rect->x + rect->width) * scale,
                           (rect->y + rect->height) * scale});
  }
  // The strings are copied because the list belongs to the zint symbol, which encode deletes on
  // return.
  for (const zint_vector_string* label = vector.strings; label != nullptr; label = label->next) {
    out.labels.push_back(Label{label->x * scale, label->y * scale, label->fsize * scale, label->halign,
                               std::string(reinterpret_cast<const char*>(label->text))});
  }
  return out;
}

// The symbol of `text`, or nothing when the symbology cannot encode it.
std::optional<Symbol> encode(const Settings& settings, const std::string& text) {
  const Symbology* symbology = symbologyOf(settings.symbology);
  if (symbology == nullptr || text.empty()) return std::nullopt;
  if (!lengthTaken(symbology->lengths, text.size(), settings.checkDigit)) return std::nullopt;
  // For linear symbologies the parameter is the module width: 15 gives 15, and 0 or a negative
  // value gives the default 10. Two-dimensional ones use the parameter as a zint option, so their
  // modules keep the default width.
  const double moduleWidth =
      symbology->twoDimensional || settings.parameter <= 0 ? kDefaultModuleWidth : settings.parameter;
  ZintSymbol zint;
  if (zint.symbol == nullptr) return std::nullopt;
  configure(*zint.symbol, *symbology, settings, moduleWidth);
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  // Codes below ZINT_ERROR are success or warnings, and a symbol with a warning is kept.
  if (ZBarcode_Encode(zint.symbol, data, static_cast<int>(text.size())) >= ZINT_ERROR) return std::nullopt;
  // Needs the encoded data from the call above. zint rotates by 0, 90, 180 or 270 degrees only; 3
  // quarter turns give 270.
  if (ZBarcode_Buffer_Vector(zint.symbol, static_cast<int>(settings.quarterTurns % 4) * 90) >= ZINT_ERROR ||
      zint.symbol->vector == nullptr) {
    return std::nullopt;
  }
  return symbolFromVector(*zint.symbol->vector, moduleWidth);
}

// Rounds to the nearest unit, halves away from zero, where a plain cast would cut 9.99 to 9.
LONG units(double value) { return static_cast<LONG>(std::lround(value)); }

UINT alignOf(int zintAlign) {
  if (zintAlign == 1) return TA_LEFT | TA_BASELINE;
  if (zintAlign == 2) return TA_RIGHT | TA_BASELINE;
  return TA_CENTER | TA_BASELINE;
}

void drawLabel(HDC dc, const Label& label, COLORREF color) {
  // The negative height asks for a character height; a positive one would include the internal
  // leading and give smaller letters.
  HFONT font = CreateFont(-units(label.size), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Sans");
  const HGDIOBJ old = SelectObject(dc, font);
  SetTextAlign(dc, alignOf(label.align));
  // Keeps the text's background from being filled over what is already drawn.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  TextOut(dc, units(label.x), units(label.baseline), label.text.c_str(), static_cast<int>(label.text.size()));
  // The font has to be out of the device context before it is deleted.
  SelectObject(dc, old);
  DeleteObject(font);
}

// The symbol as a metafile in picture units, framed by the symbol's size.
HENHMETAFILE recordSymbol(const Symbol& symbol, COLORREF color) {
  // A stand-alone device at the picture's resolution, so the recording does not depend on the
  // screen's. Its size of one pixel does not limit the picture, whose extent comes from the frame
  // below.
  DeviceDescription pictureDevice;
  pictureDevice.dpiX = pictureDevice.dpiY = BARCODE_UNITS_PER_INCH;
  pictureDevice.width = pictureDevice.physicalWidth = 1;
  pictureDevice.height = pictureDevice.physicalHeight = 1;
  HDC reference = createRecordingDC(pictureDevice);
  // The frame's edges are inclusive, hence the -1: a width of 2540 gives a right edge of 2539. The
  // minimum of 1 turns an empty symbol into the frame 0,0,0,0 instead of one with negative edges.
  const RECT frame{0, 0, std::max<LONG>(1, units(symbol.width * kHundredthsOfMmPerUnit)) - 1,
                   std::max<LONG>(1, units(symbol.height * kHundredthsOfMmPerUnit)) - 1};
  HDC dc = CreateEnhMetaFile(reference, nullptr, &frame, nullptr);
  DeleteDC(reference);
  if (dc == nullptr) return nullptr;
  HBRUSH brush = CreateSolidBrush(color);
  for (const Bar& bar : symbol.bars) {
    const RECT box{units(bar.left), units(bar.top), units(bar.right), units(bar.bottom)};
    // FillRect leaves out the right and bottom edges, so a bar from 30 to 40 covers 10 units and
    // meets one starting at 40 without overlap.
    FillRect(dc, &box, brush);
  }
  DeleteObject(brush);
  for (const Label& label : symbol.labels) drawLabel(dc, label, color);
  // Closing ends the recording and its device context; the caller owns the returned metafile and
  // must delete it.
  return CloseEnhMetaFile(dc);
}

// An empty picture: a frame of one unit, nothing drawn.
HENHMETAFILE recordNothing() { return recordSymbol(Symbol{}, RGB(0, 0, 0)); }

// A picture object: its Handle is its metafile, deleted with it.
class BarcodePicture final : public ControlDispatch {
 public:
  explicit BarcodePicture(HENHMETAFILE metafile) : metafile_(metafile) {}
  BarcodePicture(const BarcodePicture&) = delete;
  BarcodePicture& operator=(const BarcodePicture&) = delete;
  ~BarcodePicture() override {
    if (metafile_ != nullptr) DeleteEnhMetaFile(metafile_);
  }

  bool putProperty(DISPID, const ControlValue&) override { return false; }
  bool getProperty(DISPID id, ControlValue& value) const override {
    if (id != BARCODE_PICTURE_HANDLE) return false;
    value = ControlValue::ofLong(static_cast<LONG>(reinterpret_cast<std::uintptr_t>(metafile_)));
    return true;
  }

 private:
  HENHMETAFILE metafile_;
};

class PictureTable {
 public:
  // Takes over the metafile, which is deleted when the number is released. Numbers count up from 1
  // and are not reused after a release, so a stale number does not find a newer picture.
  LONG add(HENHMETAFILE metafile) {
    std::lock_guard lock(mutex_);
    const LONG number = ++lastNumber_;
    pictures_[number] = std::make_unique<BarcodePicture>(metafile);
    return number;
  }
  // The lock covers the search only. The pointer stays good until its number is released, so a
  // caller must not keep it beyond that.
  ControlDispatch* find(LONG number) {
    std::lock_guard lock(mutex_);
    auto found = pictures_.find(number);
    return found == pictures_.end() ? nullptr : found->second.get();
  }
  void release(LONG number) {
    // Declared before the lock, so it is destroyed after the mutex is unlocked and the metafile is
    // deleted without holding up other threads. An unknown or already released number changes
    // nothing.
    std::unique_ptr<BarcodePicture> gone;
    std::lock_guard lock(mutex_);
    auto found = pictures_.find(number);
    if (found == pictures_.end()) return;
    gone = std::move(found->second);
    pictures_.erase(found);
  }

 private:
  std::mutex mutex_;
  std::map<LONG, std::unique_ptr<BarcodePicture>> pictures_;
  LONG lastNumber_ = 0;
};

PictureTable& pictures() {
  static PictureTable table;
  return table;
}

enum class Kind { text, integer, flag };

struct PropertyRule {
  DISPID id;
  Kind kind;
  // Called only after the kind has matched, so it may read `number` or `text` without looking at
  // the type.
  bool (*takes)(const ControlValue& value);  // null: any value of the kind
};

bool nonNegative(const ControlValue& value) { return value.number >= 0; }
bool notEmpty(const ControlValue& value) { return !value.text.empty(); }
bool knownSymbology(const ControlValue& value) { return symbologyOf(value.number) != nullptr; }

constexpr std::array<PropertyRule, 10> kProperties{{
    {BARCODE_DISPID_TEXT, Kind::text, &notEmpty},
    {BARCODE_DISPID_SYMBOLOGY, Kind::integer, &knownSymbology},
    {BARCODE_DISPID_BARHEIGHT, Kind::integer, &nonNegative},
    {BARCODE_DISPID_PARAMETER, Kind::integer, nullptr},
    {BARCODE_DISPID_SHOWTEXT, Kind::flag, nullptr},
    {BARCODE_DISPID_CHECKDIGIT, Kind::flag, nullptr},
    {BARCODE_DISPID_QUIETZONES, Kind::flag, nullptr},
    {BARCODE_DISPID_BOX, Kind::flag, nullptr},
    {BARCODE_DISPID_ORIENTATION, Kind::integer, nullptr},
    {DISPID_FORECOLOR, Kind::integer, nullptr},
}};

const PropertyRule* ruleOf(DISPID id) {
  for (const PropertyRule& rule : kProperties) {
    if (rule.id == id) return &rule;
  }
  return nullptr;
}

// An integer property refuses VT_BOOL, while a flag takes any integer type, since only zero or
// non-zero counts for it.
bool ofKind(const ControlValue& value, Kind kind) {
  switch (kind) {
    case Kind::text:
      return value.vt == VT_BSTR;
    case Kind::integer:
      return value.vt == VT_I2 || value.vt == VT_I4;
    case Kind::flag:
      return value.isInteger();
  }
  return false;
}

class BarcodeState final : public ControlDispatch {
 public:
  // Puts this object behind the window as its dispatch, by plain pointer, so detach must run
  // before the object goes away.
  explicit BarcodeState(HWND control) : control_(control) { setControlDispatch(control, this); }
  ~BarcodeState() override = default;
  BarcodeState(const BarcodeState&) = delete;
  BarcodeState& operator=(const BarcodeState&) = delete;

  bool putProperty(DISPID id, const ControlValue& value) override {
    const PropertyRule* rule = ruleOf(id);
    // An unknown id or a wrong type fails quietly; only a value refused by the test below also
    // fires the event.
    if (rule == nullptr || !ofKind(value, rule->kind)) return false;
    // A new text must encode under the settings in force now, so the order of puts matters: 12
    // digits meant for EAN-13 are refused while the symbology is still 7 (EAN-8). Later changes of
    // other properties do not test the text again; if it no longer encodes, the picture is empty.
    const bool taken = (rule->takes == nullptr || rule->takes(value)) &&
                       (id != BARCODE_DISPID_TEXT || encode(settings(), value.text).has_value());
    if (!taken) {
      // The event's single argument is the id of the refused property; the old value stays.
      const ControlValue argument = ControlValue::ofLong(id);
      fireControlEvent(control_, BARCODE_EVENT_REFUSED, std::span(&argument, 1));
      return false;
    }
    ControlValue kept = value;
    // Flags are stored as TRUE or FALSE, so a put of 5 reads back as 1.
    if (rule->kind == Kind::flag) kept = ControlValue{VT_BOOL, value.number != 0 ? TRUE : FALSE, 0, {}};
    values_[id] = kept;
    InvalidateRect(control_, nullptr, TRUE);
    return true;
  }

  bool getProperty(DISPID id, ControlValue& value) const override {
    if (id == DISPID_PICTURE) {
      // Each read records a new picture and stores it in the table under a new number. It is a
      // snapshot that later puts do not change, and it stays until releaseBarcodePicture gets that
      // number.
      value = ControlValue{VT_DISPATCH, pictures().add(recordPicture()), 0, {}};
      return true;
    }
    const PropertyRule* rule = ruleOf(id);
    if (rule == nullptr) return false;
    auto found = values_.find(id);
    if (found != values_.end()) {
      value = found->second;
    } else {
      value = rule->kind == Kind::text ? ControlValue::ofText("") : ControlValue::ofLong(0);
    }
    return true;
  }

  // The current barcode as a metafile the caller owns (an empty one when nothing encodes).
  HENHMETAFILE recordPicture() const {
    const std::optional<Symbol> symbol = encode(settings(), text());
    HENHMETAFILE metafile = symbol ? recordSymbol(*symbol, settings().color) : nullptr;
    return metafile != nullptr ? metafile : recordNothing();
  }

  void detach() { setControlDispatch(control_, nullptr); }

 private:
  // 0 stands for a property not put yet, which makes the defaults symbology 0, flags off, no
  // rotation and black.
  LONG number(DISPID id) const {
    auto found = values_.find(id);
    return found == values_.end() ? 0 : found->second.number;
  }
  std::string text() const {
    auto found = values_.find(BARCODE_DISPID_TEXT);
    return found == values_.end() ? std::string() : found->second.text;
  }
  Settings settings() const {
    Settings out;
    out.symbology = number(BARCODE_DISPID_SYMBOLOGY);
    out.barHeight = number(BARCODE_DISPID_BARHEIGHT);
    out.parameter = number(BARCODE_DISPID_PARAMETER);
    out.showText = number(BARCODE_DISPID_SHOWTEXT) != 0;
    out.checkDigit = number(BARCODE_DISPID_CHECKDIGIT) != 0;
    out.quietZones = number(BARCODE_DISPID_QUIETZONES) != 0;
    out.box = number(BARCODE_DISPID_BOX) != 0;
    // Brings any value into 0 to 3, negative ones too, since % keeps the sign: -1 gives (-1 + 4) %
    // 4 = 3, and 5 gives 1.
    out.quarterTurns = ((number(BARCODE_DISPID_ORIENTATION) % 4) + 4) % 4;
    // Keeps the red, green and blue bytes and drops the top one.
    out.color = static_cast<COLORREF>(number(DISPID_FORECOLOR)) & 0x00FFFFFF;
    return out;
  }

  HWND control_;
  std::map<DISPID, ControlValue> values_;
};

void paintBarcode(HWND control, const BarcodeState& state) {
  paintControl(control, nullptr, [&](HDC dc) {
    RECT client;
    GetClientRect(control, &client);
    // Encoded anew for each paint, so no cached picture has to be kept in step with the
    // properties. Playing it into the client rectangle stretches it to the control's size,
    // whatever the symbol's proportions.
    HENHMETAFILE metafile = state.recordPicture();
    PlayEnhMetaFile(dc, metafile, &client);
    DeleteEnhMetaFile(metafile);
  });
}

LRESULT barcodeProcedure(HWND control, BarcodeState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    paintBarcode(control, state);
    return 0;
  }
  // Taken back while the window handle is still valid, so the window no longer leads to this
  // state; the message then goes on to DefWindowProc.
  if (message == WM_DESTROY) state.detach();
  return DefWindowProc(control, message, wParam, lParam);
}

// The single static object registers the window class from its constructor during static
// initialization, so no start-up call is needed.
struct ClassInstaller {
  ClassInstaller() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = &statefulProcedure<BarcodeState, &barcodeProcedure>;
    // Reserves kStateSlots pointer-sized slots in each window, for the procedure template that
    // hands barcodeProcedure its state.
    wc.cbWndExtra = kStateSlots * static_cast<int>(sizeof(LONG_PTR));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour is passed as its index plus 1, because index 0 would otherwise look like no
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = BARCODE_CLASS;
    RegisterClass(&wc);
  }
} classInstaller;

}  // namespace
}  // namespace platform::controls

namespace platform {

// Answers null for a number that was not handed out or is already released.
ControlDispatch* barcodePicture(LONG picture) { return controls::pictures().find(picture); }
void releaseBarcodePicture(LONG picture) { controls::pictures().release(picture); }

}  // namespace platform
