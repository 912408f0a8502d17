/*
 * Describes the module's three dialogs and its button pictures as constant data fixed at compile
 * time. The control lists feed kDialogs and the embedded picture bytes feed kBitmaps; kResources
 * joins both, and ew06Extension carries it into the resource chain. Order within a control list
 * matters, because it sets the tab order and, together with WS_GROUP, decides which radios exclude
 * each other. The ids tie each entry to the DDX_Control call that binds it, so the two have to
 * change together.
 */
#include "EW06/ew06resources.h"

#include "EW06/pictures.h"
#include "EW06/runsettings.h"
#include "platform/win/barcodectrl.h"
#include "platform/win/button.h"
#include "platform/win/combobox.h"
#include "platform/win/edit.h"
#include "platform/win/tabctrl.h"

namespace {

using platform::autoCheckBox;
using platform::autoRadioButton;
using platform::comboBox;
using platform::DialogControl;
using platform::DialogTemplate;
using platform::editText;
using platform::groupBox;
using platform::lText;

// There is no WS_VISIBLE here: the window stays hidden while it initialises, and
// EW06Module::startDialog shows it once Create has succeeded.
constexpr DWORD kMainDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// A page is a child window without a caption. DS_CONTROL lets the Tab key move between the main
// dialog's controls and those inside the page.
constexpr DWORD kPageStyle = WS_CHILD | DS_CONTROL;
// Lets a text run on past the edge of its box; without it typing would stop at the visible width,
// which is only 22 units for the state name.
constexpr DWORD kEdit = ES_AUTOHSCROLL;
// A drop-down list takes no typed text, so the selection index alone tells what a combo holds.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL;
// Put on the first radio of a group. The radios after it belong to the same group until the next
// control with WS_GROUP: the W2s group ends at the nudge edit, the employer group at the hidden
// ranges placeholder.
constexpr DWORD kFirstOfGroup = WS_GROUP | WS_TABSTOP;

// The tab control clips its siblings, so its own painting never covers the pages laid over it.
constexpr DialogControl kMainDialogControls[] = {
    platform::control("", ew06TabControl, WC_TABCONTROL, WS_TABSTOP | WS_CLIPSIBLINGS, {7, 30, 429, 261}),
    platform::pushButton("&Print", ew06PrintButton, {173, 294, 50, 14}, WS_TABSTOP),
    platform::pushButton("P&review", ew06PreviewButton, {230, 294, 50, 14}, WS_TABSTOP),
    platform::hidden(platform::control("", ew06BarcodeControl, BARCODE_CLASS, 0, {376, 7, 60, 25})),
};

// The texts are taken from printOrderChoices rather than written again, because copyPageSettings
// finds the sort key by handing the selected text to printOrderKeyFor. Entry 0 is the one
// setUpFields selects. A choice added to that table needs a line here to appear in the combo.
constexpr const char* kPrintOrders[] = {printOrderChoices[0].text, printOrderChoices[1].text, printOrderChoices[2].text,
                                        printOrderChoices[3].text};

// The General page, 402 x 297, of which the tab control shows the top 245: company, format and order at
// the top left, what to print at the top right, the nudges, options and tips below them, the FICA limits
// and the kind of employer on the right, the state and local references and the W-3 contact on the left,
// the employee ranges below (the grid takes the placeholder's place). The radios' captions double the '&'
// that is to show.
constexpr DialogControl kGeneralPageControls[] = {
    lText("Payroll Company", IDC_STATIC, {7, 9, 60, 8}),
    comboBox(companyCombo, {70, 7, 200, 120}, kList),
    lText("Report Format", IDC_STATIC, {7, 25, 60, 8}),
    comboBox(reportFormatCombo, {70, 23, 200, 120}, kList),
    lText("Print Order", IDC_STATIC, {7, 41, 60, 8}),
    comboBox(printOrderCombo, {70, 39, 120, 80}, kList, kPrintOrders),
    lText("Print", IDC_STATIC, {285, 9, 20, 8}),
    autoRadioButton("W2s", w2FormsRadio, {308, 8, 40, 10}, kFirstOfGroup),
    autoRadioButton("W3 (Summary Form)", w3SummaryRadio, {308, 19, 87, 10}),
    lText("Use exact same settings for both!", IDC_STATIC, {285, 31, 112, 8}),
    lText("Nudge Printing Right", IDC_STATIC, {7, 59, 75, 8}),
    editText(nudgeRightEdit, {85, 57, 30, 12}, kEdit | WS_GROUP),
    lText("/100th Inch", IDC_STATIC, {119, 59, 40, 8}),
    lText("Nudge Printing Down", IDC_STATIC, {7, 75, 75, 8}),
    editText(nudgeDownEdit, {85, 73, 30, 12}, kEdit),
    lText("/100th Inch", IDC_STATIC, {119, 75, 40, 8}),
    autoCheckBox("Separate SUI/SDI Totals", separateSuiSdiCheck, {170, 58, 105, 10}, WS_GROUP),
    autoCheckBox("State/Local Specific W2s", stateLocalSpecificCheck, {170, 74, 105, 10}),
    lText("Calculate Allocated Tips as", IDC_STATIC, {7, 91, 95, 8}),
    editText(tipsPercentEdit, {105, 89, 30, 12}, kEdit | WS_GROUP),
    lText("% of Sales", IDC_STATIC, {139, 91, 40, 8}),
    groupBox("FICA Limits", IDC_STATIC, {285, 44, 110, 46}),
    lText("OASDI", IDC_STATIC, {290, 57, 50, 8}),
    editText(oasdiLimitEdit, {341, 55, 50, 12}, kEdit),
    lText("Hospitalization", IDC_STATIC, {290, 73, 50, 8}),
    editText(hospitalizationLimitEdit, {341, 71, 50, 12}, kEdit),
    lText("State Name", IDC_STATIC, {7, 107, 42, 8}),
    editText(stateNameEdit, {52, 105, 22, 12}, kEdit),
    lText("State Reference #", IDC_STATIC, {110, 107, 60, 8}),
    editText(stateReferenceEdit, {172, 105, 22, 12}, kEdit),
    lText("State ID", IDC_STATIC, {203, 107, 28, 8}),
    editText(stateIdEdit, {232, 105, 46, 12}, kEdit),
    lText("Local Name", IDC_STATIC, {7, 123, 42, 8}),
    editText(localNameEdit, {52, 121, 50, 12}, kEdit),
    lText("Local Reference #", IDC_STATIC, {110, 123, 60, 8}),
    editText(localReferenceEdit, {172, 121, 22, 12}, kEdit),
    groupBox("W3 Contact Info", IDC_STATIC, {7, 135, 271, 38}),
    lText("Name", IDC_STATIC, {12, 147, 22, 8}),
    editText(w3ContactNameEdit, {36, 145, 120, 12}, kEdit | WS_GROUP),
    lText("Email", IDC_STATIC, {12, 160, 22, 8}),
    editText(w3ContactEmailEdit, {36, 158, 120, 12}, kEdit),
    lText("Phone", IDC_STATIC, {162, 147, 22, 8}),
    editText(w3ContactPhoneEdit, {186, 145, 88, 12}, kEdit),
    lText("Fax", IDC_STATIC, {162, 160, 22, 8}),
    editText(w3ContactFaxEdit, {186, 158, 88, 12}, kEdit),
    groupBox("W3 - Kind of Employer", IDC_STATIC, {285, 94, 110, 76}),
    autoRadioButton("Federal Government", employerKindChoices[0].radio, {291, 106, 100, 10}, kFirstOfGroup),
    autoRadioButton("State/Local Government", employerKindChoices[1].radio, {291, 118, 100, 10}),
    autoRadioButton("Tax Exempt", employerKindChoices[3].radio, {291, 130, 100, 10}),
    autoRadioButton("State && Local Tax Exempt", employerKindChoices[2].radio, {291, 142, 100, 10}),
    autoRadioButton("None of the Above", employerKindChoices[4].radio, {291, 154, 100, 10}),
    platform::hidden(lText("Employee SR Placeholder", rangesPlaceholder, {27, 175, 360, 68}, WS_GROUP)),
};

// Neighbouring headings overlap by one unit so that their borders fall together: "Deduction"
// starts at 7 and is 68 wide, ending at 75, while the next heading starts at 74. A changed width
// therefore moves every heading to its right.
constexpr DWORD kHeading = SS_CENTER | WS_BORDER;

// The Pay/Deduction Lists page, 377 x 277: headings over the grids' columns (the grids are made at run time)
// and the two options.
constexpr DialogControl kListsPageControls[] = {
    platform::cText("Deduction", IDC_STATIC, {7, 7, 68, 20}, kHeading),
    platform::cText("FICA\r\nOASDI", IDC_STATIC, {74, 7, 43, 20}, kHeading),
    platform::cText("FICA\r\nHosp.", IDC_STATIC, {116, 7, 43, 20}, kHeading),
    platform::cText("Insurance\r\n$50k+", IDC_STATIC, {158, 7, 42, 20}, kHeading),
    platform::cText("Dependent\r\nCare", IDC_STATIC, {199, 7, 42, 20}, kHeading),
    platform::cText("Health\r\nSavings Plan", IDC_STATIC, {240, 7, 45, 20}, kHeading),
    platform::cText("Health\r\nCoverage", IDC_STATIC, {284, 7, 45, 20}, kHeading),
    platform::cText("Pay Types", IDC_STATIC, {7, 148, 101, 20}, kHeading),
    platform::cText("Dependent\r\nCare", IDC_STATIC, {107, 148, 44, 20}, kHeading),
    autoCheckBox("Insurance $50k+: Add Contributions to State/Local Wage Amounts", insuranceToStateLocalCheck,
                 {174, 147, 194, 23}, BS_MULTILINE),
    autoCheckBox("Health Savings Plan: Include Employee Contributions in Reported Amount", hsaIncludeEmployeeCheck,
                 {174, 167, 198, 26}, BS_MULTILINE),
};

// Sizes are in dialog units, so the pixels depend on the font. In the main dialog the tab control
// ends at 30 + 261 = 291 and the buttons run from 294 to 308, inside the height of 315. The pages
// have no caption; their titles are given to AddPage.
constexpr DialogTemplate kDialogs[] = {
    DialogTemplate{.id = ew06MainDialogTemplate,
                   .style = kMainDialogStyle,
                   .cx = 443,
                   .cy = 315,
                   .caption = "Paper W2s",
                   .controls = kMainDialogControls},
    DialogTemplate{
        .id = ew06GeneralPageTemplate, .style = kPageStyle, .cx = 402, .cy = 297, .controls = kGeneralPageControls},
    DialogTemplate{
        .id = ew06ListsPageTemplate, .style = kPageStyle, .cx = 377, .cy = 277, .controls = kListsPageControls},
};

// The array is taken by reference so that N is its true byte count; a pointer would lose the size.
// The record refers to the bytes without copying them, so they need static storage.
template <std::size_t N>
constexpr platform::BitmapResource picture(UINT id, const unsigned char (&bytes)[N]) {
  return platform::BitmapResource{id, nullptr, bytes, N};
}

// The ids come from the same two constants that OnInitDialog passes to SetBitmaps, so renumbering
// is done in the header alone. They do not follow the order of the states (the print button has
// 376, 299, 300, 375), so one cannot be counted from another.
constexpr platform::BitmapResource kBitmaps[] = {
    picture(printPictures.normal, hostpictures::print_normal),
    picture(printPictures.pressed, hostpictures::print_pressed),
    picture(printPictures.hover, hostpictures::print_hover),
    picture(printPictures.disabled, hostpictures::print_disabled),
    picture(previewPictures.normal, hostpictures::preview_normal),
    picture(previewPictures.pressed, hostpictures::preview_pressed),
    picture(previewPictures.hover, hostpictures::preview_hover),
    picture(previewPictures.disabled, hostpictures::preview_disabled),
};

constexpr platform::ResourceTable kResources{.dialogs = kDialogs, .bitmaps = kBitmaps};

}  // namespace

const platform::ResourceTable& ew06Resources() { return kResources; }

// Unlike the table it points to, the record is not constant: its bInitialized changes with
// registration, and startDialog reads it before it makes a dialog.
AFX_EXTENSION_MODULE ew06Extension{.pResources = &kResources};
