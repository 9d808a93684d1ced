/*
 * Edits the ECG settings held in m_setting, beside a preview that follows the colours, grid and
 * filter. LoadECGSetting fills the record from the store, repairs it and sets the controls and
 * preview from it; the handlers write the user's choices back into the record and mark the group
 * changed; SaveECGSetting writes the record out and lets the group announce it. OnInitDialog has
 * to bind the controls, fill the lists and set the ranges before the first load. The places of the
 * controls come from one table of anchors, applied when the page is sized.
 */
#include "CDlgECGSetting.h"
#include "CAnchorLayout.h"
#include "CDarkPalette.h"
#include "CDlgColorSetting.h"
#include "DovarozMessageBox.h"
#include "EditNumber.h"
#include "CEcgSettingRules.h"
#include "DovarozMessages.h"
#include "Duzorivu.h"
#include "resource.h"
#include <cmath>
#include <iterator>

namespace {

using Rules = CEcgSettingRules;
using Palette = CDarkPalette;

// The arrow bitmap's background, not a colour of the look.
const COLORREF kBitmapTransparent = CDarkPalette::TransparentKey;

const wchar_t kWidthMessage[] = L"请输入宽度值在%d～%d之间！";
// The height has two messages: the one shown while typing lacks the "！" and reads "输入的".
const wchar_t kHeightChangeMessage[] = L"请输入的高度值在%d～%d之间";
const wchar_t kHeightLeaveMessage[] = L"请输入高度值在%d～%d之间！";

// Truncation toward zero into the range of the target type (a stored float may hold anything
// finite; a conversion out of range would be undefined).
int TruncToInt(double value)
{
    // NaN is the one value that differs from itself, and it would pass both limit tests below, so
    // it is turned into 0 first.
    if (!(value == value))
        return 0;
    // The limits also catch the infinities. Values between them lose their fraction: 2.9 gives 2
    // and -2.9 gives -2.
    if (value >= 2147483647.0)
        return 2147483647;
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied.
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(std::trunc(value));
}

// Where each control goes: every coordinate is an anchor of the page's layout plus an offset.
enum Anchor : unsigned char { L, T, C, R, LK, L2K };

// The client area deflated by 8 pixels on every side: its left L, top T and right R; a fifth of its
// inner width W gives the right edge C of the left column, and K spreads the magnifier's fields.
void LayoutRules(int nWidth, int, int* a)
{
    const int nL = 8, nT = 8, nR = nWidth - 8;
    // The 8 taken off is the gap between the two columns. A width of 1024 gives nR = 1016, W =
    // (1016 - 8 - 8) / 5 = 200 and C = 8 + 600 = 608; the preview group then runs from 616 to
    // 1016, the other two fifths.
    const int W = (nR - nL - 8) / 5;
    // K is the free space between the magnifier's three label-and-field pairs. The last combo ends
    // at L2K + 396, which is 15 or 16 pixels before C depending on the rounding: with W = 200, K =
    // (600 - 411) / 2 = 94 and the combo ends at 8 + 188 + 396 = 592, against C at 608.
    const int K = (3 * W - 411) / 2;
    a[L] = nL;
    a[T] = nT;
    a[C] = nL + 3 * W;
    a[R] = nR;
    a[LK] = nL + K;
    a[L2K] = nL + 2 * K;
}

// Each row holds the left, top, right and bottom of one control. At a width of 1024 the preview's
// {C, 23} and {R, -15} become 631 and 1001. Every vertical place hangs from T, so the height of
// the page moves nothing.
const CAnchorLayout::Item kItems[] = {
    {IDC_GROUP_ECG_WAVE, {L, 0}, {T, 0}, {C, 0}, {T, 80}},
    {IDC_STATIC_FORMAT, {L, 0}, {T, 30}, {L, 50}, {T, 60}},
    {IDC_COMBO_FORMAT, {L, 50}, {T, 35}, {L, 146}, {T, 65}},
    {IDC_STATIC_GRID, {L, 151}, {T, 30}, {L, 199}, {T, 60}},
    {IDC_COMBO_GRID, {L, 199}, {T, 35}, {L, 247}, {T, 65}},
    {IDC_STATIC_COLOR_ITEM, {L, 252}, {T, 30}, {L, 300}, {T, 60}},
    {IDC_COMBO_COLOR_ITEM, {L, 300}, {T, 35}, {L, 396}, {T, 65}},
    {IDC_STATIC_COLOR_SWATCH, {L, 411}, {T, 30}, {L, 459}, {T, 60}},
    {IDC_BTN_ITEM_COLOR, {L, 459}, {T, 30}, {L, 469}, {T, 60}},
    {IDC_GROUP_FILTER, {L, 0}, {T, 110}, {C, 0}, {T, 350}},
    {IDC_STATIC_FILTER_TYPE, {L, 15}, {T, 140}, {L, 159}, {T, 160}},
    {IDC_COMBO_FILTER, {L, 15}, {T, 160}, {L, 159}, {T, 190}},
    {IDC_STATIC_COLOR_LEVEL, {C, -240}, {T, 140}, {C, -192}, {T, 160}},
    {IDC_STATIC_COLOR_LEVEL_VALUE, {C, -192}, {T, 140}, {C, -154}, {T, 160}},
    {IDC_SLIDER_COLOR_LEVEL, {C, -154}, {T, 140}, {C, -10}, {T, 160}},
    {IDC_STATIC_SMOOTHNESS, {C, -240}, {T, 175}, {C, -192}, {T, 195}},
    {IDC_STATIC_SMOOTHNESS_VALUE, {C, -192}, {T, 175}, {C, -154}, {T, 195}},
    {IDC_SLIDER_SMOOTHNESS, {C, -154}, {T, 175}, {C, -10}, {T, 195}},
    {IDC_STATIC_BASELINE, {C, -240}, {T, 210}, {C, -192}, {T, 230}},
    {IDC_STATIC_BASELINE_VALUE, {C, -192}, {T, 210}, {C, -154}, {T, 230}},
    {IDC_SLIDER_BASELINE, {C, -154}, {T, 210}, {C, -10}, {T, 230}},
    {IDC_GROUP_SMOOTH_FILTER3, {L, 5}, {T, 245}, {C, -5}, {T, 340}},
    {IDC_STATIC_QRS_AMPLITUDE, {L, 15}, {T, 275}, {L, 63}, {T, 295}},
    {IDC_STATIC_QRS_AMPLITUDE_VALUE, {L, 63}, {T, 275}, {L, 101}, {T, 295}},
    {IDC_SLIDER_QRS_AMPLITUDE, {L, 101}, {T, 275}, {L, 245}, {T, 295}},
    {IDC_STATIC_F3_COLOR_LEVEL, {L, 15}, {T, 310}, {L, 63}, {T, 330}},
    {IDC_STATIC_F3_COLOR_LEVEL_VALUE, {L, 63}, {T, 310}, {L, 101}, {T, 330}},
    {IDC_SLIDER_F3_COLOR_LEVEL, {L, 101}, {T, 310}, {L, 245}, {T, 330}},
    {IDC_STATIC_F3_BASELINE, {C, -236}, {T, 275}, {C, -188}, {T, 295}},
    {IDC_STATIC_F3_BASELINE_VALUE, {C, -188}, {T, 275}, {C, -150}, {T, 295}},
    {IDC_SLIDER_F3_BASELINE, {C, -150}, {T, 275}, {C, -6}, {T, 295}},
    // Wider to the left than the baseline label above it: "Gamma值" is 51 pixels of a 96 DPI screen.
    {IDC_STATIC_GAMMA, {C, -242}, {T, 310}, {C, -188}, {T, 330}},
    {IDC_STATIC_GAMMA_VALUE, {C, -188}, {T, 310}, {C, -150}, {T, 330}},
    {IDC_SLIDER_GAMMA, {C, -150}, {T, 310}, {C, -6}, {T, 330}},
    {IDC_GROUP_MAGNIFIER, {L, 0}, {T, 380}, {C, 0}, {T, 440}},
    {IDC_STATIC_MAGNIFIER_WIDTH, {L, 15}, {T, 405}, {L, 63}, {T, 425}},
    {IDC_EDIT_MAGNIFIER_WIDTH, {L, 78}, {T, 405}, {L, 126}, {T, 425}},
    {IDC_STATIC_MAGNIFIER_HEIGHT, {LK, 126}, {T, 405}, {LK, 174}, {T, 425}},
    {IDC_EDIT_MAGNIFIER_HEIGHT, {LK, 189}, {T, 405}, {LK, 237}, {T, 425}},
    {IDC_STATIC_ZOOM_RATIO, {L2K, 237}, {T, 405}, {L2K, 285}, {T, 425}},
    {IDC_COMBO_ZOOM_RATIO, {L2K, 300}, {T, 405}, {L2K, 396}, {T, 425}},
    {IDC_GROUP_PREVIEW, {C, 8}, {T, 0}, {R, 0}, {T, 440}},
    {IDC_ECG_VIEW, {C, 23}, {T, 30}, {R, -15}, {T, 410}},
};
const CAnchorLayout kLayout(kItems, &LayoutRules);

// Lines are only added, never cleared first, so a second call on the same combo would double its
// list. The handlers use the selected position as an index into the tables and the record, so the
// lines have to keep the table's order.
void FillList(CColorCombo& combo, const LPCWSTR* pTexts, size_t nTexts)
{
    // Drawing held: each line added would ask for a repaint of the list, shown or not.
    combo.SetRedraw(FALSE);
    for (size_t i = 0; i < nTexts; ++i)
        combo.AddString(pTexts[i]);
    combo.SetRedraw(TRUE);
    combo.SetBKColor(Palette::Edit);
    combo.SetButtonColor(Palette::Button);
    combo.SetTextColor(Palette::Text);
}

// The filter parameter controls, each a slider with its value label.
struct SliderAndLabel
{
    // Both pointers refer to member controls of the page, which owns them; a pair is only built
    // for the length of a call.
    CColorSliderCtrl* slider;
    CStatic* label;
};

// An unused slider stays visible but disabled, while its label is hidden, so no number is left
// standing beside a parameter the filter does not take.
void Enable(const SliderAndLabel& pair, bool bOn)
{
    pair.slider->EnableWindow(bOn);
    pair.label->ShowWindow(bOn ? SW_SHOW : SW_HIDE);
}

}  // namespace

// Lets MFC create the page from its runtime class, which needs a constructor without arguments.
IMPLEMENT_DYNCREATE(CDlgECGSetting, CDialog)

BEGIN_MESSAGE_MAP(CDlgECGSetting, CDialog)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_CTLCOLOR()
    ON_EN_CHANGE(IDC_EDIT_MAGNIFIER_WIDTH, &CDlgECGSetting::OnEnChangeMagnifierWidth)
    ON_EN_CHANGE(IDC_EDIT_MAGNIFIER_HEIGHT, &CDlgECGSetting::OnEnChangeMagnifierHeight)
    ON_EN_KILLFOCUS(IDC_EDIT_MAGNIFIER_WIDTH, &CDlgECGSetting::OnEnKillfocusMagnifierWidth)
    ON_EN_KILLFOCUS(IDC_EDIT_MAGNIFIER_HEIGHT, &CDlgECGSetting::OnEnKillfocusMagnifierHeight)
    ON_CBN_SELCHANGE(IDC_COMBO_FORMAT, &CDlgECGSetting::OnCbnSelchangeFormat)
    ON_CBN_SELCHANGE(IDC_COMBO_COLOR_ITEM, &CDlgECGSetting::OnCbnSelchangeColorItem)
    ON_CBN_SELCHANGE(IDC_COMBO_GRID, &CDlgECGSetting::OnCbnSelchangeGrid)
    ON_CBN_SELCHANGE(IDC_COMBO_FILTER, &CDlgECGSetting::OnCbnSelchangeFilter)
    ON_CBN_SELCHANGE(IDC_COMBO_ZOOM_RATIO, &CDlgECGSetting::OnCbnSelchangeZoomRatio)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_BTN_ITEM_COLOR, &CDlgECGSetting::OnBnClickedItemColor)
END_MESSAGE_MAP()

CDlgECGSetting::CDlgECGSetting()
    : CDialog(IDD, nullptr),
      m_group(*this, SETTING_GROUP_ECG, m_bChanged, CSettingGroup::OwnersParent, CSettingGroup::TellThenClear),
      m_fieldMagnifierWidth(m_editMagnifierWidth, kWidthMessage, nullptr, Rules::kMagnifierDefault),
      m_fieldMagnifierHeight(m_editMagnifierHeight, kHeightChangeMessage, kHeightLeaveMessage, Rules::kMagnifierDefault)
{
}

// Both lists of the record are freed by their owner; the brushes are the palette's.
CDlgECGSetting::~CDlgECGSetting() = default;

void CDlgECGSetting::DoDataExchange(CDataExchange* pDX)
{
    // Runs from CDialog::OnInitDialog. Each DDX_Control below attaches a member to its window;
    // until then the member's m_hWnd is null, and the guards in OnSize, OnPaint and
    // InvalidateControlArea rely on that.
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GROUP_ECG_WAVE, m_grpEcgWave);
    DDX_Control(pDX, IDC_STATIC_FORMAT, m_stcFormat);
    DDX_Control(pDX, IDC_COMBO_FORMAT, m_comboFormat);
    DDX_Control(pDX, IDC_STATIC_COLOR_ITEM, m_stcColorItem);
    DDX_Control(pDX, IDC_COMBO_COLOR_ITEM, m_comboColorItem);
    DDX_Control(pDX, IDC_STATIC_GRID, m_stcGrid);
    DDX_Control(pDX, IDC_COMBO_GRID, m_comboGrid);
    DDX_Control(pDX, IDC_STATIC_COLOR_SWATCH, m_stcColorSwatch);
    DDX_Control(pDX, IDC_GROUP_FILTER, m_grpFilter);
    DDX_Control(pDX, IDC_COMBO_FILTER, m_comboFilter);
    DDX_Control(pDX, IDC_STATIC_COLOR_LEVEL, m_stcColorLevel);
    DDX_Control(pDX, IDC_SLIDER_COLOR_LEVEL, m_sliderColorLevel);
    DDX_Control(pDX, IDC_SLIDER_SMOOTHNESS, m_sliderSmoothness);
    DDX_Control(pDX, IDC_STATIC_SMOOTHNESS, m_stcSmoothness);
    DDX_Control(pDX, IDC_STATIC_BASELINE, m_stcBaseline);
    DDX_Control(pDX, IDC_SLIDER_BASELINE, m_sliderBaseline);
    DDX_Control(pDX, IDC_GROUP_SMOOTH_FILTER3, m_grpSmoothFilter3);
    DDX_Control(pDX, IDC_STATIC_QRS_AMPLITUDE, m_stcQrsAmplitude);
    DDX_Control(pDX, IDC_SLIDER_QRS_AMPLITUDE, m_sliderQrsAmplitude);
    DDX_Control(pDX, IDC_STATIC_F3_COLOR_LEVEL, m_stcF3ColorLevel);
    DDX_Control(pDX, IDC_SLIDER_F3_COLOR_LEVEL, m_sliderF3ColorLevel);
    DDX_Control(pDX, IDC_STATIC_F3_BASELINE, m_stcF3Baseline);
    DDX_Control(pDX, IDC_SLIDER_F3_BASELINE, m_sliderF3Baseline);
    DDX_Control(pDX, IDC_STATIC_GAMMA, m_stcGamma);
    DDX_Control(pDX, IDC_SLIDER_GAMMA, m_sliderGamma);
    DDX_Control(pDX, IDC_GROUP_MAGNIFIER, m_grpMagnifier);
    DDX_Control(pDX, IDC_STATIC_MAGNIFIER_WIDTH, m_stcMagnifierWidth);
    DDX_Control(pDX, IDC_EDIT_MAGNIFIER_WIDTH, m_editMagnifierWidth);
    DDX_Control(pDX, IDC_STATIC_MAGNIFIER_HEIGHT, m_stcMagnifierHeight);
    DDX_Control(pDX, IDC_EDIT_MAGNIFIER_HEIGHT, m_editMagnifierHeight);
    DDX_Control(pDX, IDC_STATIC_ZOOM_RATIO, m_stcZoomRatio);
    DDX_Control(pDX, IDC_GROUP_PREVIEW, m_grpPreview);
    DDX_Control(pDX, IDC_STATIC_COLOR_LEVEL_VALUE, m_stcColorLevelValue);
    DDX_Control(pDX, IDC_STATIC_SMOOTHNESS_VALUE, m_stcSmoothnessValue);
    DDX_Control(pDX, IDC_STATIC_BASELINE_VALUE, m_stcBaselineValue);
    DDX_Control(pDX, IDC_STATIC_QRS_AMPLITUDE_VALUE, m_stcQrsAmplitudeValue);
    DDX_Control(pDX, IDC_STATIC_F3_COLOR_LEVEL_VALUE, m_stcF3ColorLevelValue);
    DDX_Control(pDX, IDC_STATIC_F3_BASELINE_VALUE, m_stcF3BaselineValue);
    DDX_Control(pDX, IDC_STATIC_GAMMA_VALUE, m_stcGammaValue);
    DDX_Control(pDX, IDC_COMBO_ZOOM_RATIO, m_comboZoomRatio);
    DDX_Control(pDX, IDC_ECG_VIEW, m_ecgView);
    DDX_Control(pDX, IDC_BTN_ITEM_COLOR, m_btnItemColor);
    // Bound last on purpose of the guard in OnSize: once this member has a window, all the others
    // have theirs. A control added to the exchange belongs above this line.
    DDX_Control(pDX, IDC_STATIC_FILTER_TYPE, m_stcFilterType);
}

BOOL CDlgECGSetting::OnInitDialog()
{
    // Binds the controls through DoDataExchange, so it has to come before anything that touches a
    // member control.
    CDialog::OnInitDialog();
    // LayOut works with this stored value, while PlaceItem asks for the window's DPI each time.
    m_dpi = CDpiScale::ForWindow(m_hWnd);

    // The format table pairs each text with a code, and FillList wants texts alone, so the texts
    // are gathered into an array of the same length and order.
    LPCWSTR formats[std::size(Rules::kFormats)];
    for (size_t i = 0; i < std::size(formats); ++i)
        formats[i] = Rules::kFormats[i].text;
    FillList(m_comboFormat, formats, std::size(formats));
    FillList(m_comboGrid, Rules::kGridStyles, std::size(Rules::kGridStyles));
    FillList(m_comboColorItem, Rules::kColorItems, std::size(Rules::kColorItems));
    FillList(m_comboFilter, Rules::kFilterTypes, std::size(Rules::kFilterTypes));
    FillList(m_comboZoomRatio, Rules::kZoomRatios, std::size(Rules::kZoomRatios));

    // The ranges have to stand before LoadECGSetting writes the edits: each write raises
    // EN_CHANGE, and that handler compares the number with the range maximum.
    m_editMagnifierWidth.SetRange(Rules::kMagnifierWidthMin, Rules::kMagnifierWidthMax);
    m_editMagnifierHeight.SetRange(Rules::kMagnifierHeightMin, Rules::kMagnifierHeightMax);

    m_btnItemColor.setBitmapId(IDB_ECG_ARROW, kBitmapTransparent);
    m_btnItemColor.setTextColor(Palette::Text);
    m_btnItemColor.setBKColor(Palette::Button);
    m_btnItemColor.set3DLookOffset(0);

    // Three positions, 0 to 2. For the colour level the position is only an index that the rules
    // turn into a code; for the baseline and the smoothness it is the value itself.
    m_sliderColorLevel.SetRange(0, 2, FALSE);
    m_sliderBaseline.SetRange(0, 2, FALSE);
    m_sliderSmoothness.SetRange(0, 2, FALSE);
    // Parameters with decimals are held as hundredths, because a trackbar knows whole positions
    // only: 100 to 200 stands for 1.00 to 2.00 here, and 1 to 999 for a gamma of 0.01 to 9.99.
    // UpdateFilterSliders multiplies by 100 and OnHScroll divides by it, so a new scale has to be
    // changed in both.
    m_sliderQrsAmplitude.SetRange(100, 200, FALSE);
    m_sliderF3ColorLevel.SetRange(1, 8, FALSE);
    m_sliderF3Baseline.SetRange(100, 200, FALSE);
    m_sliderGamma.SetRange(1, 999, FALSE);

    m_ecgView.SetPreviewFlag(1);
    // Comes after the lists and ranges: selecting a line needs the line to exist, and a trackbar
    // clamps a position to the range it has at that moment.
    LoadECGSetting();
    m_group.SetChanged(0);
    return TRUE;
}

void CDlgECGSetting::MarkChanged() { m_group.MarkChanged(); }

void CDlgECGSetting::InvalidateControlArea(CWnd& control)
{
    // A page not on the screen is painted whole when it appears.
    if (!control.m_hWnd || !IsWindowVisible())
        return;
    // The control's rectangle comes in screen coordinates and is turned into the page's own. It is
    // the page that is invalidated, not the control, because the swatch colour is painted by the
    // page's OnPaint and an invalid control alone would not bring that about.
    CRect rc;
    control.GetWindowRect(&rc);
    ScreenToClient(&rc);
    InvalidateRect(&rc, TRUE);
}

// The format needs exactly one floating-point placeholder, as the value is handed to it as a
// double: "%.2f" with 1.5 shows 1.50.
void CDlgECGSetting::SetLabel(CStatic& label, LPCWSTR pszFormat, double value)
{
    CString text;
    text.Format(pszFormat, value);
    label.SetWindowText(text);
    InvalidateControlArea(label);
}

void CDlgECGSetting::SetLabel(CStatic& label, int value)
{
    label.SetWindowText(FormatNumber(value));
    InvalidateControlArea(label);
}

// Setting a position this way sends no WM_HSCROLL, so OnHScroll does not run and filling the
// sliders from the record does not mark the page changed.
void CDlgECGSetting::SetSlider(CColorSliderCtrl& slider, int nPos)
{
    // Asked to redraw, the trackbar also moves its thumb to the new value; without, it keeps the
    // old thumb until it is sized again, so a page set while hidden would show stale thumbs.
    slider.SendMessage(TBM_SETPOS, TRUE, nPos);
}

// Gives the record's entry for the chosen filter type, or null when the type is not an index of
// the list. The pointer leads into the list itself, so writes through it change the record, and it
// must not be kept across a reload.
EcgFilterParam* CDlgECGSetting::CurrentFilterEntry()
{
    const int type = m_setting.filterType;
    if (type < 0 || static_cast<size_t>(type) >= m_setting.filterParams.size())
        return nullptr;
    return &m_setting.filterParams[type];
}

int CDlgECGSetting::LoadECGSetting()
{
    // The store leaves the record alone when it holds no ECG settings: start from the initial
    // values so that a revert never keeps the edits it is meant to drop.
    Rules::ResetToInitial(m_setting);
    XMLGetECGSettingInfo(&m_setting);  // whatever it leaves is repaired below

    // Each setting below goes the same way: repaired in the record first, then shown, so that the
    // position looked up for a control belongs to a valid value.
    Rules::RepairFormat(m_setting);
    m_comboFormat.SetCurSel(Rules::FormatPosition(m_setting.format));
    m_ecgView.SetDisplayFormat(m_setting.format);

    Rules::RepairGridType(m_setting);
    m_comboGrid.SetCurSel(m_setting.gridType);
    m_ecgView.SetGridType(m_setting.gridType);

    // A valid stored list is passed on to the preview. Otherwise the direction turns round and the
    // list is rebuilt from the colours the preview holds, so that record and preview agree in both
    // cases.
    if (Rules::IsItemColorListValid(m_setting)) {
        for (const EcgItemColor& entry : m_setting.itemColors)
            m_ecgView.SetItemColor(entry.item, Rules::ColorOf(entry));
    } else {
        Rules::RebuildItemColors(m_setting, [this](short item) { return m_ecgView.GetItemColor(item); });
    }

    // Selecting a line from code raises no CBN_SELCHANGE, so the current colour and the swatch are
    // brought up to date by hand in the next two lines.
    m_comboColorItem.SetCurSel(0);
    m_crCurrent = m_ecgView.GetItemColor(0);
    InvalidateControlArea(m_stcColorSwatch);

    // The order matters here: the type is repaired before it is used as an index, the combo is set
    // before UpdateFilterControls reads its selection, and the preview comes last because
    // UpdateFilterSliders may still replace a colour level code.
    Rules::RepairFilterType(m_setting);
    m_comboFilter.SetCurSel(m_setting.filterType);
    Rules::RepairFilterParams(m_setting);
    UpdateFilterSliders();
    UpdateFilterControls();
    ApplyFilterToPreview();

    Rules::RepairMagnifierWidth(m_setting);
    m_editMagnifierWidth.SetWindowText(FormatNumber(m_setting.magnifierWidth));
    Rules::RepairMagnifierHeight(m_setting);
    m_editMagnifierHeight.SetWindowText(FormatNumber(m_setting.magnifierHeight));

    Rules::RepairMagnifierRatio(m_setting);
    m_comboZoomRatio.SetCurSel(Rules::ZoomRatioPosition(m_setting.magnifierRatio));

    // Writing the edits raised their change notifications, which marked the page changed.
    m_group.SetChanged(0);
    return 1;
}

void CDlgECGSetting::UpdateFilterSliders()
{
    // With an incomplete list the sliders and labels stay as they are.
    if (m_setting.filterParams.size() < Rules::kFilterCount)
        return;
    EcgFilterParam* e = CurrentFilterEntry();
    if (!e)
        return;
    // The types share fields of the entry with different meanings. smoothOrQrs is the smoothness
    // for type 1 and the QRS amplitude for type 3; baseline is a whole step for types 0 and 1 but
    // a number with two decimals for type 3, which has sliders of its own.
    switch (m_setting.filterType) {
    case 0:
        SetSlider(m_sliderBaseline, TruncToInt(e->baseline));
        SetLabel(m_stcBaselineValue, TruncToInt(e->baseline));
        break;
    case 1:
    case 2: {
        // A code the filter type does not know is shown in the middle and replaced by that
        // position's code; this repair is not an edit.
        int nPos = Rules::ColorLevelPosition(m_setting.filterType, e->colorLevel);
        if (nPos < 0) {
            nPos = 1;
            e->colorLevel = Rules::ColorLevelCodeAt(m_setting.filterType, nPos);
        }
        // The label shows the stored code, while the slider shows its position among the three
        // codes of this filter type.
        SetLabel(m_stcColorLevelValue, e->colorLevel);
        SetSlider(m_sliderColorLevel, nPos);
        // Type 2 takes the colour level alone. The values are cut to whole steps only for display:
        // a stored 1.8 shows as 1, and the record keeps 1.8 until the slider is moved.
        if (m_setting.filterType == 1) {
            SetSlider(m_sliderSmoothness, TruncToInt(e->smoothOrQrs));
            SetLabel(m_stcSmoothnessValue, TruncToInt(e->smoothOrQrs));
            SetSlider(m_sliderBaseline, TruncToInt(e->baseline));
            SetLabel(m_stcBaselineValue, TruncToInt(e->baseline));
        }
        break;
    }
    case 3:
        SetLabel(m_stcQrsAmplitudeValue, L"%.2f", e->smoothOrQrs);
        // The label is formatted from the stored number and the slider gets its hundredths: 1.25
        // shows as 1.25 and puts the thumb at 125.
        SetSlider(m_sliderQrsAmplitude, TruncToInt(e->smoothOrQrs * 100.0));
        SetLabel(m_stcF3ColorLevelValue, e->colorLevel);
        // For this filter the level is the slider position itself, 1 to 8, with no table of codes
        // between them.
        SetSlider(m_sliderF3ColorLevel, e->colorLevel);
        SetLabel(m_stcF3BaselineValue, L"%.2f", e->baseline);
        SetSlider(m_sliderF3Baseline, TruncToInt(e->baseline * 100.0));
        SetLabel(m_stcGammaValue, L"%.2f", e->gamma);
        SetSlider(m_sliderGamma, TruncToInt(e->gamma * 100.0));
        break;
    }
}

void CDlgECGSetting::UpdateFilterControls()
{
    const SliderAndLabel colorLevel = {&m_sliderColorLevel, &m_stcColorLevelValue};
    const SliderAndLabel baseline = {&m_sliderBaseline, &m_stcBaselineValue};
    const SliderAndLabel smoothness = {&m_sliderSmoothness, &m_stcSmoothnessValue};
    const SliderAndLabel filter3[] = {{&m_sliderQrsAmplitude, &m_stcQrsAmplitudeValue},
                                      {&m_sliderF3Baseline, &m_stcF3BaselineValue},
                                      {&m_sliderF3ColorLevel, &m_stcF3ColorLevelValue},
                                      {&m_sliderGamma, &m_stcGammaValue}};
    // The choice is read from the combo and not from the record, so the combo has to be set before
    // this is called. With nothing selected GetCurSel gives -1 and the controls keep their state.
    const int nSel = m_comboFilter.GetCurSel();
    if (nSel < 0 || nSel >= Rules::kFilterCount)
        return;
    // The row of the rules' table says which parameters the filter takes; the four sliders of the
    // smooth filter 3 group are switched together by one flag.
    const Rules::FilterParameters& takes = Rules::kFilterParameters[nSel];
    Enable(colorLevel, takes.bColorLevel);
    Enable(baseline, takes.bBaseline);
    Enable(smoothness, takes.bSmoothness);
    for (const SliderAndLabel& pair : filter3)
        Enable(pair, takes.bFilter3);
}

void CDlgECGSetting::ApplyFilterToPreview()
{
    // The type is used as an index below, so it is checked against the list first; when the test
    // fails the preview keeps the filter it showed last.
    if (m_setting.filterType < 0 || m_setting.filterType >= Rules::kFilterCount ||
        m_setting.filterParams.size() != Rules::kFilterCount)
        return;
    m_ecgView.ShowFilter(m_setting.filterType, m_setting.filterParams[m_setting.filterType]);
}

int CDlgECGSetting::SaveECGSetting()
{
    // What is written is the record as the handlers left it; the controls are not read again here.
    const int nResult = XMLSetECGSettingInfo(&m_setting);
    // On a failure the changed flag stays set and the main window hears nothing, so the edits
    // still count as unsaved.
    if (nResult != STORE_SET_OK)
        return nResult;
    // This group was made with TellThenClear: the main window handles WM_SETTING_SAVED while the
    // changed flag is still set, and the flag is cleared after that.
    m_group.Saved();
    return nResult;
}

// ----- look and layout -----

HBRUSH CDlgECGSetting::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // Edits and lists on the field colour, the page in its own, labels and
    // value labels white over the page, which repaints a label's area itself: the palette's answers.
    if (HBRUSH hLook = Palette::Get().CtlColor(*pDC, nCtlColor, Palette::Panel, Palette::Edit))
        hbr = hLook;
    return hbr;
}

void CDlgECGSetting::OnPaint()
{
    // Made before the early return, because its constructor and destructor validate the window;
    // without it Windows would go on sending WM_PAINT.
    CPaintDC dc(this);
    if (!m_stcColorSwatch.m_hWnd)
        return;
    // The swatch control only marks the place. The page fills that rectangle with the current
    // colour, so a change of m_crCurrent shows only after the area is invalidated.
    CRect rc;
    m_stcColorSwatch.GetWindowRect(&rc);
    ScreenToClient(&rc);
    dc.FillSolidRect(&rc, m_crCurrent);
}

void CDlgECGSetting::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The page sizes itself once while its window is created, before its controls exist.
    if (!m_hWnd || !m_stcFilterType.m_hWnd)
        return;
    // Hidden or shown, a sized page is laid out at once: whoever reads its controls (a host, a
    // tool, a DPI change) finds them where its size puts them.
    LayOut();
}

void CDlgECGSetting::LayOut() { kLayout.Apply(m_hWnd, m_dpi, CAnchorLayout::ChangedOnly); }

BOOL CDlgECGSetting::PlaceItem(UINT nID, int cx, int cy, RECT* pRect)
{
    // Answers from the same table that LayOut applies, for a size the caller names, and moves no
    // control.
    return kLayout.Place(static_cast<int>(nID), cx, cy, CDpiScale::ForWindow(m_hWnd), pRect);
}

// ----- editing -----

void CDlgECGSetting::OnCbnSelchangeFormat()
{
    // The record holds the format's code, not its position in the list, so the position is
    // translated before the comparison. Choosing the same format again leaves the page unmarked.
    const short nCode = Rules::FormatCodeAt(m_comboFormat.GetCurSel());
    if (nCode == m_setting.format)
        return;
    m_setting.format = nCode;
    MarkChanged();
}

void CDlgECGSetting::OnCbnSelchangeColorItem()
{
    const int nSel = m_comboColorItem.GetCurSel();
    // With no selection nSel is -1, which has to be ruled out before the cast turns it into a huge
    // index. Looking at another item's colour is not an edit, so nothing is marked changed.
    if (nSel < 0 || static_cast<size_t>(nSel) >= m_setting.itemColors.size())
        return;
    m_crCurrent = Rules::ColorOf(m_setting.itemColors[nSel]);
    InvalidateControlArea(m_stcColorSwatch);
}

void CDlgECGSetting::OnCbnSelchangeGrid()
{
    // Compared with the grid the preview shows; LoadECGSetting and this handler set the preview
    // and the record together. Unlike the format, the grid type is the list position itself.
    const short nShown = m_ecgView.GetGridType();
    const int nSel = m_comboGrid.GetCurSel();
    if (nSel == nShown)
        return;
    m_setting.gridType = static_cast<short>(nSel);
    m_ecgView.SetGridType(m_setting.gridType);
    MarkChanged();
}

void CDlgECGSetting::OnCbnSelchangeFilter()
{
    const int nSel = m_comboFilter.GetCurSel();
    if (nSel == m_setting.filterType)
        return;
    // The record takes the new type first, since UpdateFilterSliders and ApplyFilterToPreview both
    // pick their entry by it. Each type has its own entry, so switching away and back brings the
    // earlier parameters up again.
    m_setting.filterType = static_cast<short>(nSel);
    UpdateFilterSliders();
    UpdateFilterControls();
    ApplyFilterToPreview();
    MarkChanged();
}

void CDlgECGSetting::OnCbnSelchangeZoomRatio()
{
    const int nSel = m_comboZoomRatio.GetCurSel();
    if (nSel < 0)
        return;
    CString text;
    m_comboZoomRatio.GetLBText(nSel, text);
    // The ratio is read from the line's text, so a line has to begin with its number: "2.5" gives
    // 2.5, and a text without a leading number gives 0.
    const float fRatio = static_cast<float>(_wtof(text));
    if (fRatio == m_setting.magnifierRatio)
        return;
    m_setting.magnifierRatio = fRatio;
    MarkChanged();
}

void CDlgECGSetting::OnBnClickedItemColor()
{
    CDlgColorSetting dlg(m_crCurrent, 0, this);
    // Leaving the picker without OK changes neither the swatch, the preview nor the record.
    if (dlg.DoModal() != IDOK)
        return;
    m_crCurrent = dlg.GetColor();
    InvalidateControlArea(m_stcColorSwatch);
    // The line selected in the item list serves both as the item number for the preview and as the
    // index of the record's entry.
    const int nItem = m_comboColorItem.GetCurSel();
    m_ecgView.SetItemColor(static_cast<short>(nItem), m_crCurrent);
    if (nItem >= 0 && static_cast<size_t>(nItem) < m_setting.itemColors.size())
        Rules::SetColor(m_setting.itemColors[nItem], m_crCurrent);
    MarkChanged();
}

void CDlgECGSetting::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
    // All the page's sliders report through this one handler and are told apart by window handle.
    // A null handle is ruled out in each test, as it would equal that of a slider not yet bound.
    const HWND hFrom = pScrollBar ? pScrollBar->m_hWnd : nullptr;
    // When the list is incomplete the entries are not touched and only the label follows the
    // slider. The entry lambda checks nothing itself, so every use of it has to stand behind this
    // flag.
    const bool bStore = m_setting.filterParams.size() >= Rules::kFilterCount;
    auto entry = [this](int i) -> EcgFilterParam& { return m_setting.filterParams[i]; };
    const int type = m_setting.filterType;
    const bool bTypeInList = type >= 0 && static_cast<size_t>(type) < m_setting.filterParams.size();

    if (hFrom && hFrom == m_sliderColorLevel.m_hWnd) {
        // Only Smooth Filter I and II have colour level codes.
        if (type == 1 || type == 2) {
            // The slider gives a position from 0 to 2, and the code for it depends on the filter
            // type, so the same position can store different codes for types 1 and 2.
            const short v = Rules::ColorLevelCodeAt(type, m_sliderColorLevel.GetPos());
            if (bStore)
                entry(type).colorLevel = v;
            SetLabel(m_stcColorLevelValue, v);
        }
    } else if (hFrom && hFrom == m_sliderBaseline.m_hWnd) {
        const int v = m_sliderBaseline.GetPos();
        // This slider serves more than one filter type, so the value goes to the entry of the
        // current type, and that index is checked as well. The sliders further down belong to a
        // single filter and write to a fixed entry.
        if (bStore && bTypeInList)
            entry(type).baseline = static_cast<float>(v);
        SetLabel(m_stcBaselineValue, v);
    } else if (hFrom && hFrom == m_sliderSmoothness.m_hWnd) {
        const int v = m_sliderSmoothness.GetPos();
        // Smoothness belongs to type 1 alone, so its entry is named directly.
        if (bStore)
            entry(1).smoothOrQrs = static_cast<float>(v);
        SetLabel(m_stcSmoothnessValue, v);
    } else if (hFrom && hFrom == m_sliderQrsAmplitude.m_hWnd) {
        // Positions are hundredths: 150 is stored as 1.5 and shown as 1.50.
        const float v = static_cast<float>(m_sliderQrsAmplitude.GetPos() / 100.0);
        if (bStore)
            entry(3).smoothOrQrs = v;
        SetLabel(m_stcQrsAmplitudeValue, L"%.2f", v);
    } else if (hFrom && hFrom == m_sliderGamma.m_hWnd) {
        const float v = static_cast<float>(m_sliderGamma.GetPos() / 100.0);
        if (bStore)
            entry(3).gamma = v;
        SetLabel(m_stcGammaValue, L"%.2f", v);
    } else if (hFrom && hFrom == m_sliderF3Baseline.m_hWnd) {
        // Goes to the same field as the plain baseline slider, but in entry 3 and with decimals:
        // position 125 is stored as 1.25.
        const float v = static_cast<float>(m_sliderF3Baseline.GetPos() / 100.0);
        if (bStore)
            entry(3).baseline = v;
        SetLabel(m_stcF3BaselineValue, L"%.2f", v);
    } else if (hFrom && hFrom == m_sliderF3ColorLevel.m_hWnd) {
        const int v = m_sliderF3ColorLevel.GetPos();
        if (bStore)
            entry(3).colorLevel = static_cast<short>(v);
        SetLabel(m_stcF3ColorLevelValue, v);
    }
    // The scroll code is not looked at: every notification of a drag repeats the update.
    ApplyFilterToPreview();
    // Reached for every scroll message, also when no value was stored, so any slider movement
    // counts as an edit.
    MarkChanged();
}

void CDlgECGSetting::CheckMagnifierTyped(CRangeField& field)
{
    // Only the maximum is tested while typing, because a number on its way up starts too small:
    // with a minimum of 100, typing 150 passes through 1 and 15. Reject writes the default into
    // the edit, which raises EN_CHANGE and enters this method again, so the default must not lie
    // above the maximum or the rejection would repeat without end.
    if (field.IsAbove(field.Value()))
        field.Reject(RangeCheck::Typing);
    MarkChanged();
}

void CDlgECGSetting::CheckMagnifierLeft(CRangeField& field, int16_t& nStored)
{
    // Both fields are asked, not just this one. When the width is rejected on leaving, the focus
    // may already be in the height edit, and the box then takes it from there; that EN_KILLFOCUS
    // must not start a check of the height.
    if (m_fieldMagnifierWidth.IsAsking() || m_fieldMagnifierHeight.IsAsking())
        return;
    // Answered with the message, the record keeps its value until the field is left in range;
    // repaired silently, it takes the repair value.
    if (field.IsOutside(field.Value()) && field.Reject(RangeCheck::Leaving))
        return;
    // Read from the edit again, because a silent repair has just changed its text. The cast loses
    // nothing as long as the ranges and the default fit an int16_t.
    nStored = static_cast<int16_t>(field.Value());
}

// Typing only checks the number and marks the page; the record is not written until the field
// loses the focus.
void CDlgECGSetting::OnEnChangeMagnifierWidth() { CheckMagnifierTyped(m_fieldMagnifierWidth); }
void CDlgECGSetting::OnEnChangeMagnifierHeight() { CheckMagnifierTyped(m_fieldMagnifierHeight); }
// The record's own member is passed by reference, so the check stores an accepted width straight
// into m_setting.
void CDlgECGSetting::OnEnKillfocusMagnifierWidth() { CheckMagnifierLeft(m_fieldMagnifierWidth, m_setting.magnifierWidth); }
void CDlgECGSetting::OnEnKillfocusMagnifierHeight() { CheckMagnifierLeft(m_fieldMagnifierHeight, m_setting.magnifierHeight); }
