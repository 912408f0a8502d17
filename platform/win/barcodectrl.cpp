// The barcode control's window class and its properties.
#include "platform/win/barcodectrl.h"

#include <array>
#include <map>

#include "platform/gdi/syscolors.h"
#include "platform/win/controlkit.h"
#include "platform/win/cursor.h"
#include "platform/win/windowclass.h"

namespace platform::controls {
namespace {

enum class Kind { text, integer, flag };

struct PropertyRule {
  DISPID id;
  Kind kind;
  bool (*takes)(const ControlValue& value);  // null: any value of the kind
};

bool nonNegative(const ControlValue& value) { return value.number >= 0; }
bool notEmpty(const ControlValue& value) { return !value.text.empty(); }

constexpr std::array<PropertyRule, 10> kProperties{{
    {BARCODE_DISPID_TEXT, Kind::text, &notEmpty},
    {BARCODE_DISPID_SYMBOLOGY, Kind::integer, nullptr},
    {BARCODE_DISPID_BARHEIGHT, Kind::integer, &nonNegative},
    {BARCODE_DISPID_PARAMETER, Kind::integer, nullptr},
    {10, Kind::flag, nullptr},
    {11, Kind::flag, nullptr},
    {13, Kind::flag, nullptr},
    {14, Kind::flag, nullptr},
    {42, Kind::integer, nullptr},
    {DISPID_FORECOLOR, Kind::integer, nullptr},
}};

const PropertyRule* ruleOf(DISPID id) {
  for (const PropertyRule& rule : kProperties) {
    if (rule.id == id) return &rule;
  }
  return nullptr;
}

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
  explicit BarcodeState(HWND control) : control_(control) { setControlDispatch(control, this); }
  ~BarcodeState() override = default;
  BarcodeState(const BarcodeState&) = delete;
  BarcodeState& operator=(const BarcodeState&) = delete;

  bool putProperty(DISPID id, const ControlValue& value) override {
    const PropertyRule* rule = ruleOf(id);
    if (rule == nullptr || !ofKind(value, rule->kind)) return false;
    if (rule->takes != nullptr && !rule->takes(value)) {
      const ControlValue argument = ControlValue::ofLong(id);
      fireControlEvent(control_, BARCODE_EVENT_REFUSED, std::span(&argument, 1));
      return false;
    }
    ControlValue kept = value;
    if (rule->kind == Kind::flag) kept = ControlValue{VT_BOOL, value.number != 0 ? TRUE : FALSE, 0, {}};
    values_[id] = kept;
    return true;
  }

  bool getProperty(DISPID id, ControlValue& value) const override {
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

  void detach() { setControlDispatch(control_, nullptr); }

 private:
  HWND control_;
  std::map<DISPID, ControlValue> values_;
};

LRESULT barcodeProcedure(HWND control, BarcodeState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) state.detach();
  return DefWindowProc(control, message, wParam, lParam);
}

struct ClassInstaller {
  ClassInstaller() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = &statefulProcedure<BarcodeState, &barcodeProcedure>;
    wc.cbWndExtra = kStateSlots * static_cast<int>(sizeof(LONG_PTR));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = BARCODE_CLASS;
    RegisterClass(&wc);
  }
} classInstaller;

}  // namespace
}  // namespace platform::controls
