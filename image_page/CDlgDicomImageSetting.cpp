#include "CDlgDicomImageSetting.h"
#include "CDarkPalette.h"
#include "CDlgAddModality.h"
#include "CDlgApplyOtherModality.h"
#include "CDlgColorSetting.h"
#include "CDlgFontSetting.h"
#include "DovarozMessageBox.h"
#include "EditNumber.h"
#include "CImageSettingRules.h"
#include "ImagePageLayout.h"
#include "COleDialogTemplate.h"
#include "CModalityCatalog.h"
#include "DovarozMessages.h"
#include "Duzorivu.h"
#include "resource.h"
#include <cstring>
#include <cwchar>

IMPLEMENT_DYNCREATE(CDlgDicomImageSetting, CDialog)

BEGIN_MESSAGE_MAP(CDlgDicomImageSetting, CDialog)
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_LBN_SELCHANGE(IDC_LIST_LABEL_TYPE, &CDlgDicomImageSetting::OnLbnSelchangeLabelType)
    ON_CBN_SELCHANGE(IDC_COMBO_LABEL_STYLE, &CDlgDicomImageSetting::OnCbnSelchangeLabelStyle)
    ON_EN_CHANGE(IDC_EDIT_LABEL_SIZE, &CDlgDicomImageSetting::OnEnChangeLabelSize)
    ON_EN_KILLFOCUS(IDC_EDIT_LABEL_SIZE, &CDlgDicomImageSetting::OnEnKillfocusLabelSize)
    ON_CBN_SELCHANGE(IDC_COMBO_LABEL_UNIT, &CDlgDicomImageSetting::OnCbnSelchangeLabelUnit)
    ON_CBN_SELCHANGE(IDC_COMBO_LABEL_PRECISION, &CDlgDicomImageSetting::OnCbnSelchangeLabelPrecision)
    ON_CBN_SELCHANGE(IDC_COMBO_MODALITY, &CDlgDicomImageSetting::OnModalitySelChange)
    ON_WM_TIMER()
    ON_NOTIFY(LVN_BEGINDRAG, IDC_LIST_OVERLAY_AVAILABLE, &CDlgDicomImageSetting::OnLvnBegindragOverlayList)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_LIST_OVERLAY_TOP_LEFT, &CDlgDicomImageSetting::OnLvnBegindragOverlayList)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_LIST_OVERLAY_BOTTOM_LEFT, &CDlgDicomImageSetting::OnLvnBegindragOverlayList)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_LIST_OVERLAY_TOP_RIGHT, &CDlgDicomImageSetting::OnLvnBegindragOverlayList)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_LIST_OVERLAY_BOTTOM_RIGHT, &CDlgDicomImageSetting::OnLvnBegindragOverlayList)
    ON_NOTIFY(NM_CLICK, IDC_LIST_OVERLAY_AVAILABLE, &CDlgDicomImageSetting::OnNMClickOverlayList)
    ON_NOTIFY(NM_CLICK, IDC_LIST_OVERLAY_TOP_LEFT, &CDlgDicomImageSetting::OnNMClickOverlayList)
    ON_NOTIFY(NM_CLICK, IDC_LIST_OVERLAY_BOTTOM_LEFT, &CDlgDicomImageSetting::OnNMClickOverlayList)
    ON_NOTIFY(NM_CLICK, IDC_LIST_OVERLAY_TOP_RIGHT, &CDlgDicomImageSetting::OnNMClickOverlayList)
    ON_NOTIFY(NM_CLICK, IDC_LIST_OVERLAY_BOTTOM_RIGHT, &CDlgDicomImageSetting::OnNMClickOverlayList)
    // The five lists' ids follow one another, from the available list to the bottom right corner.
    ON_NOTIFY_RANGE(NM_RCLICK, IDC_LIST_OVERLAY_AVAILABLE, IDC_LIST_OVERLAY_BOTTOM_RIGHT,
                    &CDlgDicomImageSetting::OnNMRClickOverlayList)
    ON_NOTIFY_RANGE(LVN_KEYDOWN, IDC_LIST_OVERLAY_AVAILABLE, IDC_LIST_OVERLAY_BOTTOM_RIGHT,
                    &CDlgDicomImageSetting::OnLvnKeydownOverlayList)
    ON_MESSAGE(WM_CONTEXTMENU, &CDlgDicomImageSetting::OnContextMenuMessage)
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_LIST_OVERLAY_AVAILABLE, &CDlgDicomImageSetting::OnNMCustomdrawAvailable)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_LIST_OVERLAY_TOP_LEFT, &CDlgDicomImageSetting::OnNMCustomdrawCorner)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_LIST_OVERLAY_BOTTOM_LEFT, &CDlgDicomImageSetting::OnNMCustomdrawCorner)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_LIST_OVERLAY_TOP_RIGHT, &CDlgDicomImageSetting::OnNMCustomdrawCorner)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_LIST_OVERLAY_BOTTOM_RIGHT, &CDlgDicomImageSetting::OnNMCustomdrawCorner)
    ON_BN_CLICKED(IDC_CHECK_ZOOM, &CDlgDicomImageSetting::OnBnClickedDisplayOption)
    ON_BN_CLICKED(IDC_CHECK_IMAGE_SERIES_NO, &CDlgDicomImageSetting::OnBnClickedDisplayOption)
    ON_BN_CLICKED(IDC_CHECK_IMAGE_SIZE, &CDlgDicomImageSetting::OnBnClickedDisplayOption)
    ON_BN_CLICKED(IDC_CHECK_WINDOW_LEVEL, &CDlgDicomImageSetting::OnBnClickedDisplayOption)
    ON_BN_CLICKED(IDC_CHECK_ORIENTATION, &CDlgDicomImageSetting::OnBnClickedDisplayOption)
    ON_BN_CLICKED(IDC_CHECK_DOWNLOAD_ALL_IMAGES, &CDlgDicomImageSetting::OnBnClickedDisplayOption)
    ON_EN_CHANGE(IDC_EDIT_FONT_HEIGHT, &CDlgDicomImageSetting::OnEnChangeFontHeight)
    ON_EN_KILLFOCUS(IDC_EDIT_FONT_HEIGHT, &CDlgDicomImageSetting::OnEnKillfocusFontHeight)
    ON_BN_CLICKED(IDC_BTN_COLOR_SETTING, &CDlgDicomImageSetting::OnBnClickedColorSetting)
    ON_BN_CLICKED(IDC_BTN_LABEL_FONT, &CDlgDicomImageSetting::OnBnClickedLabelFont)
    ON_BN_CLICKED(IDC_BTN_ADD_REMOVE_MODALITY, &CDlgDicomImageSetting::OnAddRemoveModality)
    ON_BN_CLICKED(IDC_BTN_APPLY_TO_OTHER_MODALITY, &CDlgDicomImageSetting::OnApplyToOtherModality)
END_MESSAGE_MAP()

namespace {
using Palette = CDarkPalette;
using Rules = CImageSettingRules;
const long kFontHeightMin = Rules::kOverlayHeightMin, kFontHeightMax = Rules::kOverlayHeightMax;
const int kDefaultOverlayHeight = Rules::kOverlayHeightDefault;

// A switch of modality touches a control only where the shown value changes: every write repaints
// the control, and an edit's text tells its handlers once more.
void SetTextIfDiffers(CWnd& wnd, const CString& strText)
{
    CString strNow;
    wnd.GetWindowText(strNow);
    if (strNow != strText)
        wnd.SetWindowText(strText);
}
void SetCheckIfDiffers(CMultiModeButton& button, bool bChecked)
{
    if ((button.check() != 0) != bChecked)
        button.setCheck(bChecked ? 1 : 0);
}
void SetCurSelIfDiffers(CComboBox& combo, int nIndex)
{
    if (combo.GetCurSel() != nIndex)
        combo.SetCurSel(nIndex);
}
bool SameFont(const LOGFONTW& a, const LOGFONTW& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameDrawing(const CLabelPreview::Drawing& a, const CLabelPreview::Drawing& b)
{
    return a.nType == b.nType && a.nStyle == b.nStyle && a.nSize == b.nSize && a.nLineWidth == b.nLineWidth &&
           a.nLineStyle == b.nLineStyle && a.clr == b.clr;
}
}

CDlgDicomImageSetting::CDlgDicomImageSetting()
    : CDialog(IDD, nullptr),
      m_modalities(m_comboModality),
      m_overlay(*this, m_overlayCorners, m_listAvailable, m_listTopLeft, m_listBottomLeft, m_listTopRight, m_listBottomRight,
                [this] { MarkChanged(); }, [this](const CString& strText) { ShowMessage(strText); }),
      m_group(*this, SETTING_GROUP_IMAGE, m_bSettingChanged, CSettingGroup::OwnersParent, CSettingGroup::TellThenClear),
      m_fieldFontHeight(m_editFontHeight, Rules::kOverlayHeightMessage, nullptr, kDefaultOverlayHeight),
      m_fieldLabelSize(m_editLabelSize)
{
    std::memset(&m_lfOverlay, 0, sizeof(m_lfOverlay));
    m_stcLabelPreview.SetSource([this] { return PreviewDrawing(); });
}

// The fonts are owners: they delete their objects with the members; the brushes are the palette's.
CDlgDicomImageSetting::~CDlgDicomImageSetting() = default;

void CDlgDicomImageSetting::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATIC_DEVICE_TYPE, m_stcDeviceType);
    DDX_Control(pDX, IDC_COMBO_MODALITY, m_comboModality);
    DDX_Control(pDX, IDC_BTN_ADD_REMOVE_MODALITY, m_btnAddModality);
    DDX_Control(pDX, IDC_BTN_APPLY_TO_OTHER_MODALITY, m_btnApplyTo);
    DDX_Control(pDX, IDC_CHECK_DOWNLOAD_ALL_IMAGES, m_chkDownloadAll);
    DDX_Control(pDX, IDC_GROUP_PATIENT_INFO, m_grpPatientInfo);
    DDX_Control(pDX, IDC_LIST_OVERLAY_AVAILABLE, m_listAvailable);
    DDX_Control(pDX, IDC_LIST_OVERLAY_TOP_LEFT, m_listTopLeft);
    DDX_Control(pDX, IDC_LIST_OVERLAY_BOTTOM_LEFT, m_listBottomLeft);
    DDX_Control(pDX, IDC_LIST_OVERLAY_TOP_RIGHT, m_listTopRight);
    DDX_Control(pDX, IDC_LIST_OVERLAY_BOTTOM_RIGHT, m_listBottomRight);
    DDX_Control(pDX, IDC_GROUP_INFO_DISPLAY, m_grpInfoDisplay);
    DDX_Control(pDX, IDC_CHECK_ZOOM, m_chkZoom);
    DDX_Control(pDX, IDC_CHECK_IMAGE_SERIES_NO, m_chkImageSeriesNo);
    DDX_Control(pDX, IDC_CHECK_IMAGE_SIZE, m_chkImageSize);
    DDX_Control(pDX, IDC_CHECK_WINDOW_LEVEL, m_chkWindowLevel);
    DDX_Control(pDX, IDC_CHECK_ORIENTATION, m_chkOrientation);
    DDX_Control(pDX, IDC_GROUP_OVERLAY_FONT, m_grpOverlayFont);
    DDX_Control(pDX, IDC_STATIC_FONT_HEIGHT, m_stcFontHeight);
    DDX_Control(pDX, IDC_EDIT_FONT_HEIGHT, m_editFontHeight);
    DDX_Control(pDX, IDC_BTN_COLOR_SETTING, m_btnColor);
    DDX_Control(pDX, IDC_STATIC_OVERLAY_SAMPLE, m_stcOverlaySample);
    DDX_Control(pDX, IDC_GROUP_LABEL_INFO, m_grpLabelInfo);
    DDX_Control(pDX, IDC_GROUP_LABEL_SYMBOL, m_grpLabelSymbol);
    DDX_Control(pDX, IDC_STATIC_LABEL_TYPE, m_stcLabelType);
    DDX_Control(pDX, IDC_LIST_LABEL_TYPE, m_listLabelType);
    DDX_Control(pDX, IDC_STATIC_LABEL_STYLE, m_stcLabelStyle);
    DDX_Control(pDX, IDC_COMBO_LABEL_STYLE, m_comboLabelStyle);
    DDX_Control(pDX, IDC_STATIC_LABEL_SIZE, m_stcLabelSize);
    DDX_Control(pDX, IDC_EDIT_LABEL_SIZE, m_editLabelSize);
    DDX_Control(pDX, IDC_STATIC_LABEL_PREVIEW_TITLE, m_stcPreviewTitle);
    DDX_Control(pDX, IDC_STATIC_LABEL_PREVIEW, m_stcLabelPreview);
    DDX_Control(pDX, IDC_GROUP_LABEL_TEXT, m_grpLabelText);
    DDX_Control(pDX, IDC_STATIC_LABEL_UNIT, m_stcUnit);
    DDX_Control(pDX, IDC_COMBO_LABEL_UNIT, m_comboUnit);
    DDX_Control(pDX, IDC_STATIC_LABEL_PRECISION, m_stcPrecision);
    DDX_Control(pDX, IDC_COMBO_LABEL_PRECISION, m_comboPrecision);
    DDX_Control(pDX, IDC_GROUP_LABEL_FONT, m_grpLabelFont);
    DDX_Control(pDX, IDC_BTN_LABEL_FONT, m_btnLabelFont);
    DDX_Control(pDX, IDC_STATIC_LABEL_SAMPLE, m_stcLabelSample);
}

// ----- construction and layout -----

BOOL CDlgDicomImageSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_dpi = CDpiScale::ForWindow(m_hWnd);
    LoadModalityList();

    for (CMultiModeButton* pButton : {&m_btnAddModality, &m_btnApplyTo}) {
        pButton->setTextColor(Palette::Text);
        pButton->setBKColor(Palette::Button);
    }
    m_chkDownloadAll.setTextColor(Palette::Text);
    m_chkDownloadAll.setType(CMultiModeButton::TypeCheck);
    m_chkDownloadAll.setBKColor(Palette::Panel);

    m_comboModality.SetButtonColor(Palette::Button);
    m_comboModality.SetBKColor(Palette::EditBand);
    m_comboModality.SetTextColor(Palette::Text);
    for (CColorCombo* pCombo : {&m_comboLabelStyle, &m_comboUnit, &m_comboPrecision}) {
        pCombo->SetButtonColor(Palette::Button);
        pCombo->SetBKColor(Palette::Edit);
        pCombo->SetTextColor(Palette::Text);
    }

    {
        // The group boxes make their own font from this description; the font itself is not kept.
        CFont fontGroup;
        fontGroup.CreateFont(100, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Microsoft Sans Serif");
        LOGFONTW lf;
        std::memset(&lf, 0, sizeof(lf));
        if (fontGroup.GetLogFont(&lf)) {
            m_grpPatientInfo.SetFont(&lf);
            m_grpLabelInfo.SetFont(&lf);
        }
    }

    m_overlay.SetUp();
    // The lists may already stand at their places (the page made there): no resize will fit them.
    FitOverlayColumns(m_hWnd, m_dpi);

    m_editFontHeight.SetRange(kFontHeightMin, kFontHeightMax);

    for (CMultiModeButton* pCheck : {&m_chkZoom, &m_chkImageSeriesNo, &m_chkImageSize, &m_chkWindowLevel,
                                     &m_chkOrientation}) {
        pCheck->setTextColor(Palette::Text);
        pCheck->setTextStyle(CMultiModeButton::TextLeft);
        pCheck->setType(CMultiModeButton::TypeCheck);
        pCheck->setBKColor(Palette::Panel);
    }
    m_btnColor.setTextColor(Palette::Text);
    m_btnColor.setBKColor(Palette::Button);

    // Filled with their drawing held: each line added would ask for a repaint, shown or not.
    CWnd* const filled[] = {&m_listLabelType, &m_comboUnit, &m_comboPrecision};
    for (CWnd* pList : filled)
        pList->SetRedraw(FALSE);
    for (const Rules::LabelTypeInfo& type : Rules::kLabelTypes)
        m_listLabelType.AddString(type.pszName);
    for (LPCWSTR pszUnit : Rules::kUnits)
        m_comboUnit.AddString(pszUnit);
    for (int i = 0; i < Rules::PRECISION_COUNT; ++i)
        m_comboPrecision.AddString(FormatNumber(i));
    for (CWnd* pList : filled)
        pList->SetRedraw(TRUE);
    m_listLabelType.SetCurSel(Rules::LABEL_LINE);
    m_nLabelType = Rules::LABEL_LINE;

    // The preview paints itself; as a static it only frames the drawing.
    m_stcLabelPreview.ModifyStyle(0x000F, SS_BITMAP | SS_CENTERIMAGE);

    m_btnLabelFont.setTextColor(Palette::Text);
    m_btnLabelFont.setBKColor(Palette::Button);

    LoadLabelInfo();

    SetTimer(TIMER_FIRST_LOAD, FIRST_LOAD_DELAY_MS);
    return TRUE;
}

BOOL CDlgDicomImageSetting::PlaceItem(UINT nID, int cx, int cy, RECT* pRect)
{
    return kImagePageLayout.Place(static_cast<int>(nID), cx, cy, CDpiScale::ForWindow(m_hWnd), pRect);
}

HWND CDlgDicomImageSetting::CreateItem(const CDialogItem& item, const RECT& rc, DWORD dwStyle, DWORD dwExStyle)
{
    CListCtrl* pList = nullptr;
    switch (item.nID) {
    case IDC_LIST_OVERLAY_AVAILABLE: pList = &m_listAvailable; break;
    case IDC_LIST_OVERLAY_TOP_LEFT: pList = &m_listTopLeft; break;
    case IDC_LIST_OVERLAY_BOTTOM_LEFT: pList = &m_listBottomLeft; break;
    case IDC_LIST_OVERLAY_TOP_RIGHT: pList = &m_listTopRight; break;
    case IDC_LIST_OVERLAY_BOTTOM_RIGHT: pList = &m_listBottomRight; break;
    default: break;
    }
    if (pList) {
        if (HWND hList = m_overlay.CreateList(*pList, item.nID, rc, dwStyle, dwExStyle))
            return hList;
    }
    return CDialog::CreateItem(item, rc, dwStyle, dwExStyle);
}

void CDlgDicomImageSetting::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE also arrives while the window is being made, before the controls are bound; they are
    // bound together, so the last one bound stands for all.
    if (!m_hWnd || !m_stcLabelSample.m_hWnd)
        return;
    LayOutImagePage(m_hWnd, m_dpi);
}

HBRUSH CDlgDicomImageSetting::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC) {
        const int nID = pWnd ? pWnd->GetDlgCtrlID() : 0;
        // The group boxes paint themselves.
        if (nID == IDC_GROUP_PATIENT_INFO || nID == IDC_GROUP_LABEL_INFO)
            return hbr;
        // The font samples show their text in the colour being edited, on the field colour.
        if (nID == IDC_STATIC_OVERLAY_SAMPLE || nID == IDC_STATIC_LABEL_SAMPLE) {
            pDC->SetBkMode(TRANSPARENT);
            pDC->SetTextColor(nID == IDC_STATIC_OVERLAY_SAMPLE ? m_clrOverlay : m_clrLabel);
            return Palette::Get().Brush(Palette::Edit);
        }
    }
    if (HBRUSH hLook = CDarkPalette::Get().CtlColor(*pDC, nCtlColor, Palette::Panel, Palette::Edit))
        return hLook;
    return hbr;
}

BOOL CDlgDicomImageSetting::PreTranslateMessage(MSG* pMsg)
{
    // A drag of the overlay editor completes here on WM_LBUTTONUP, before anything else.
    if (pMsg->message == WM_LBUTTONUP)
        m_overlay.OnButtonUp(pMsg);  // the release still goes on to its window
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;  // Enter anywhere on the page does nothing
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgDicomImageSetting::MarkChanged() { m_group.MarkChanged(); }

void CDlgDicomImageSetting::ShowMessage(const CString& strText)
{
    DovarozMessageBox(this, strText);
}

// ----- modality selection, loading and saving -----

namespace {
// The display options' check boxes and the fields of the overlay record they show.
struct DisplayOption
{
    CMultiModeButton CDlgDicomImageSetting::*pCheck;
    int32_t ModalityPatientInfo::*pShown;
};
const DisplayOption kDisplayOptions[] = {
    {&CDlgDicomImageSetting::m_chkZoom, &ModalityPatientInfo::showZoom},
    {&CDlgDicomImageSetting::m_chkImageSeriesNo, &ModalityPatientInfo::showImageSeriesNumber},
    {&CDlgDicomImageSetting::m_chkImageSize, &ModalityPatientInfo::showImageSize},
    {&CDlgDicomImageSetting::m_chkWindowLevel, &ModalityPatientInfo::showWindowLevel},
    {&CDlgDicomImageSetting::m_chkOrientation, &ModalityPatientInfo::showOrientation},
};
}  // namespace

void CDlgDicomImageSetting::LoadModalityList()
{
    // A stored list without the general device differs from what the page shows.
    m_modalities.Load([this] { m_group.SetChanged(1); });
    m_strModality = CModalityCatalog::kGeneralKey;
}

void CDlgDicomImageSetting::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_FIRST_LOAD) {
        KillTimer(TIMER_FIRST_LOAD);
        LoadPatientInfo();
        m_overlay.AttachSkins();
        // Loading is not an edit, whatever the loads did to the flag.
        m_group.SetChanged(0);
    }
    CDialog::OnTimer(nIDEvent);
}

// The stored height is in pixels of a 96 DPI screen, as the font picker hands it back; the sample
// shows it at the page's DPI, so that it matches the picker's sample on any screen.
void CDlgDicomImageSetting::RebuildFont(CFont& font, const LOGFONTW& lf, CStatic& sample)
{
    LOGFONTW shown = lf;
    shown.lfHeight = m_dpi.Scale(lf.lfHeight);
    font.DeleteObject();
    font.CreateFontIndirect(&shown);
    sample.SetFont(&font, TRUE);
}

void CDlgDicomImageSetting::SetDpi(const CDpiScale& dpi)
{
    m_dpi = dpi;
    if (m_fontOverlay.GetSafeHandle())
        RebuildFont(m_fontOverlay, m_lfOverlay, m_stcOverlaySample);
    if (m_fontLabel.GetSafeHandle())
        RebuildFont(m_fontLabel, m_lfLabel, m_stcLabelSample);
}

// Without its window the page would read empty lists and write them over the stored ones.
BOOL CDlgDicomImageSetting::HasTarget() { return m_hWnd && !m_strModality.IsEmpty(); }

void CDlgDicomImageSetting::LoadPatientInfo()
{
    if (!HasTarget())
        return;
    ModalityPatientInfo info;
    XMLGetDICOMModalityPatientInfo(m_strModality, &info);  // a failed read leaves the defaults
    m_overlay.ShowCorners(info);

    for (const DisplayOption& option : kDisplayOptions)
        SetCheckIfDiffers(this->*option.pCheck, Rules::IsOptionShown(info.*option.pShown));

    // 0 means "not set"; a height outside the range is repaired here, before the edit shows it, so
    // that showing a stored record never raises the range message.
    const LOGFONTW lfBefore = m_lfOverlay;
    m_lfOverlay.lfHeight = Rules::ShownOverlayHeight(info.overlayFontHeight);
    SetTextIfDiffers(m_editFontHeight, FormatNumber(m_lfOverlay.lfHeight));
    m_clrOverlay = info.overlayColour;
    lstrcpynW(m_lfOverlay.lfFaceName, Rules::kOverlayFace, LF_FACESIZE);
    if (!m_fontOverlay.m_hObject || !SameFont(lfBefore, m_lfOverlay))
        RebuildFont(m_fontOverlay, m_lfOverlay, m_stcOverlaySample);

    int32_t nKeyImage = 0;
    XMLGetDICOMDisplayKINImage(m_strModality, &nKeyImage);
    SetCheckIfDiffers(m_chkDownloadAll, nKeyImage == 0);
}

long CDlgDicomImageSetting::SavePatientInfo()
{
    if (!HasTarget())
        return STORE_NO_TARGET;
    ModalityPatientInfo info;
    m_overlay.StoreCorners(info);
    for (const DisplayOption& option : kDisplayOptions)
        info.*option.pShown = (this->*option.pCheck).check() ? 1 : 0;
    info.overlayColour = m_clrOverlay;
    info.overlayFontHeight = m_lfOverlay.lfHeight;

    // Both writes are always made; the first failure is the result.
    long nInfo = XMLSetDICOMModalityPatientInfo(m_strModality, &info);
    long nKeyImage = XMLSetDICOMDisplayKINImage(m_strModality, m_chkDownloadAll.check() ? 0 : 1);
    if (nInfo != STORE_SET_OK)
        return nInfo;
    return nKeyImage;
}

void CDlgDicomImageSetting::LoadLabelInfo()
{
    if (!HasTarget())
        return;
    DicomLabelInfo info;
    XMLGetDICOMLabelInfo(m_strModality, &info);  // a failed read leaves the defaults
    const LOGFONTW lfBefore = m_lfLabel;
    const CLabelPreview::Drawing before = PreviewDrawing();
    m_label.Load(info);
    if (!m_fontLabel.m_hObject || !SameFont(lfBefore, m_lfLabel))
        RebuildFont(m_fontLabel, m_lfLabel, m_stcLabelSample);

    ShowLabelStyle(m_nLabelType, false);
    ExchangeLabelUnit(FALSE);
    if (!SameDrawing(before, PreviewDrawing()))
        InvalidatePreview();
}

long CDlgDicomImageSetting::SaveLabelInfo()
{
    if (!HasTarget())
        return STORE_NO_TARGET;
    // What is still being edited in the combo and the edit reaches the members first.
    ExchangeLabelStyle(m_nLabelType, TRUE);
    ExchangeLabelUnit(TRUE);
    DicomLabelInfo info;
    m_label.Save(info);
    return XMLSetDICOMLabelInfo(m_strModality, &info);
}

void CDlgDicomImageSetting::ExchangeLabelUnit(BOOL bStore)
{
    if (bStore) {
        m_nUnit = m_comboUnit.GetCurSel();
        m_nPrecision = m_comboPrecision.GetCurSel();
        return;
    }
    m_label.ClampUnitAndPrecision();
    SetCurSelIfDiffers(m_comboUnit, m_nUnit);
    SetCurSelIfDiffers(m_comboPrecision, m_nPrecision);
}

int CDlgDicomImageSetting::SaveModalitySettings()
{
    if (SavePatientInfo() != STORE_SET_OK)
        return STORE_SAVE_FAILED;
    if (SaveLabelInfo() != STORE_SET_OK)
        return STORE_SAVE_FAILED;
    m_group.Saved();
    return STORE_SET_OK;
}

void CDlgDicomImageSetting::ReloadModalitySettings()
{
    LoadPatientInfo();
    LoadLabelInfo();
    m_group.SetChanged(0);
}

BOOL CDlgDicomImageSetting::AskToSaveChanges()
{
    return DovarozMessageBox(this, L"当前使用设备设置已变化，需要保存吗？", MB_YESNO) == IDYES;
}

void CDlgDicomImageSetting::OnModalitySelChange()
{
    // m_strModality still names the modality whose edits are on the page. A failed save is not
    // reported here: the newly chosen modality is loaded all the same.
    if (m_bSettingChanged && AskToSaveChanges())
        SaveModalitySettings();
    if (!m_modalities.SelectedKey(m_strModality))
        return;
    ReloadModalitySettings();
}

void CDlgDicomImageSetting::OnAddRemoveModality()
{
    const CString strCurrent = m_modalities.Current();
    CDlgAddModality dlg(this, m_modalities.Names(), strCurrent);
    if (dlg.DoModal() != IDOK)
        return;
    switch (m_modalities.Refill(dlg.modalityList, strCurrent)) {
    case CModalityChooser::CURRENT_KEPT:
        break;  // the edits on the page stay
    case CModalityChooser::FIRST_CHOSEN:
        m_modalities.SelectedKey(m_strModality);
        ReloadModalitySettings();
        break;
    case CModalityChooser::NONE_LEFT:
        return;
    }
    m_group.TellSaved();
}

void CDlgDicomImageSetting::OnApplyToOtherModality()
{
    // The dialog copies the stored record: the page first saves or drops its edits.
    if (m_bSettingChanged) {
        if (AskToSaveChanges())
            SaveModalitySettings();
        else
            ReloadModalitySettings();
    }
    const CString strCurrent = m_modalities.Current();
    CDlgApplyOtherModality dlg(this, m_modalities.Names(&strCurrent), strCurrent);
    // The dialog has told the main window already; the page tells it again, as hosts expect.
    if (dlg.DoModal() == IDOK)
        m_group.TellSaved();
}

// ----- display options, fonts and colours -----

void CDlgDicomImageSetting::OnBnClickedDisplayOption() { MarkChanged(); }

void CDlgDicomImageSetting::ApplyOverlayHeight(long nHeight)
{
    m_lfOverlay.lfHeight = nHeight;
    RebuildFont(m_fontOverlay, m_lfOverlay, m_stcOverlaySample);
    m_stcOverlaySample.Invalidate(TRUE);
}

void CDlgDicomImageSetting::OnEnChangeFontHeight()
{
    const long v = EditNumber(m_editFontHeight);
    // Replacing the text applies 10 through the nested change notification.
    if (m_fieldFontHeight.IsAbove(v))
        m_fieldFontHeight.Reject(RangeCheck::Typing);
    else
        ApplyOverlayHeight(v < kFontHeightMin ? kFontHeightMin : v);  // a short value stands while typing
    MarkChanged();
}

void CDlgDicomImageSetting::OnEnKillfocusFontHeight()
{
    long v = EditNumber(m_editFontHeight);
    if (m_fieldFontHeight.IsOutside(v)) {
        m_fieldFontHeight.Reject(RangeCheck::Leaving);
        v = kDefaultOverlayHeight;
    }
    ApplyOverlayHeight(v);
}

void CDlgDicomImageSetting::OnBnClickedColorSetting()
{
    CDlgColorSetting dlg(m_clrOverlay, 0, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_clrOverlay = dlg.GetColor();
    m_stcOverlaySample.Invalidate(TRUE);
    MarkChanged();
}

void CDlgDicomImageSetting::OnBnClickedLabelFont()
{
    // The annotation text is drawn at this orientation whatever the dialog's outcome.
    m_lfLabel.lfOrientation = 90;
    CDlgFontSetting dlg(&m_lfLabel, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    dlg.m_cf.rgbColors = m_clrLabel;
    if (dlg.DoModal() != IDOK)
        return;
    dlg.GetCurrentFont(&m_lfLabel);
    RebuildFont(m_fontLabel, m_lfLabel, m_stcLabelSample);
    m_clrLabel = dlg.GetColor();
    m_stcLabelSample.Invalidate(TRUE);
    InvalidatePreview();  // lines and symbols take the new colour
    MarkChanged();
}

// ----- the overlay editor -----

void CDlgDicomImageSetting::OnLvnBegindragOverlayList(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    m_overlay.OnBeginDrag(pNMHDR->hwndFrom);
}

void CDlgDicomImageSetting::OnNMClickOverlayList(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    m_overlay.OnClick(pNMHDR->hwndFrom);
}

void CDlgDicomImageSetting::OnNMRClickOverlayList(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;  // the list's WM_CONTEXTMENU follows and opens the menu
    m_overlay.OnRightClick(pNMHDR->hwndFrom);
}

void CDlgDicomImageSetting::OnLvnKeydownOverlayList(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    m_overlay.OnKeyDown(pNMHDR->hwndFrom, reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey);
}

LRESULT CDlgDicomImageSetting::OnContextMenuMessage(WPARAM wParam, LPARAM lParam)
{
    // The point's halves are signed: (-1, -1) comes from the keyboard.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (m_overlay.OnContextMenu(reinterpret_cast<HWND>(wParam), point))
        return 0;
    return Default();
}

void CDlgDicomImageSetting::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_overlay.OnMouseMove(nFlags, point))
        CDialog::OnMouseMove(nFlags, point);
}

BOOL CDlgDicomImageSetting::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    return m_overlay.OnSetCursor(message) || CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CDlgDicomImageSetting::DropIntoCorner(CListCtrl* pTarget, CPoint point) { m_overlay.DropIntoCorner(pTarget, point); }

void CDlgDicomImageSetting::SwapInCorner(CListCtrl* pList, CPoint point) { m_overlay.SwapInCorner(pList, point); }

void CDlgDicomImageSetting::RemoveFromCorner(CListCtrl* pList) { m_overlay.RemoveFromCorner(pList); }

void CDlgDicomImageSetting::OnNMCustomdrawAvailable(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_overlay.OnCustomDraw(pNMHDR, pResult, false);
}

void CDlgDicomImageSetting::OnNMCustomdrawCorner(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_overlay.OnCustomDraw(pNMHDR, pResult, true);
}

// ----- annotation styles -----

void CDlgDicomImageSetting::ExchangeLabelStyle(int nType, BOOL bStore)
{
    CLabelSettings::TypeStyle* pStyle = m_label.Find(nType);
    if (bStore) {
        int nStyle = m_comboLabelStyle.GetCurSel();
        if (nStyle >= 0 && pStyle) {
            pStyle->nStyle = nStyle;
            // A size still being typed may be outside the range (it is checked when the field is
            // left); what is kept, and saved, is the size the preview draws: the range's minimum.
            pStyle->nSize = Rules::SizeInRange(nType, static_cast<int>(EditNumber(m_editLabelSize)));
        }
        return;
    }
    // The size's text is written even when it reads the same: its change notification is what marks
    // the page changed after a type change, whichever sizes the two types hold.
    ShowLabelStyle(nType, true);
    InvalidatePreview();
}

void CDlgDicomImageSetting::ShowLabelStyle(int nType, bool bWriteSize)
{
    CLabelSettings::TypeStyle* pStyle = m_label.Find(nType);
    if (const Rules::LabelTypeInfo* pType = Rules::FindLabelType(nType)) {
        m_editLabelSize.SetRange(pType->nMinSize, pType->nMaxSize);
        m_fieldLabelSize.SetMessage(pType->pszRangeMessage);
        // The combo keeps its strings when they are already this type's styles.
        bool bSameStyles = m_comboLabelStyle.GetCount() == pType->nStyleCount;
        for (int i = 0; bSameStyles && i < pType->nStyleCount; ++i) {
            CString strStyle;
            m_comboLabelStyle.GetLBText(i, strStyle);
            bSameStyles = strStyle == pType->ppszStyles[i];
        }
        if (!bSameStyles) {
            m_comboLabelStyle.SetRedraw(FALSE);  // one repaint for the whole list
            m_comboLabelStyle.ResetContent();
            for (int i = 0; i < pType->nStyleCount; ++i)
                m_comboLabelStyle.AddString(pType->ppszStyles[i]);
            m_comboLabelStyle.SetRedraw(TRUE);
            if (m_comboLabelStyle.IsWindowVisible())  // drawing back on repaints nothing by itself
                m_comboLabelStyle.Invalidate();
        }
        SetCurSelIfDiffers(m_comboLabelStyle, pStyle->nStyle);
        // A stored size outside the range is repaired on showing, without a message: reads from
        // the store never fail visibly.
        pStyle->nSize = Rules::SizeInRange(nType, pStyle->nSize);
        m_nCurSize = pStyle->nSize;
    } else if (m_comboLabelStyle.GetCount() > 0) {
        m_comboLabelStyle.ResetContent();
    }
    if (bWriteSize)
        m_editLabelSize.SetWindowText(FormatNumber(m_nCurSize));
    else
        SetTextIfDiffers(m_editLabelSize, FormatNumber(m_nCurSize));
}

void CDlgDicomImageSetting::InvalidatePreview()
{
    if (!m_stcLabelPreview.m_hWnd)
        return;
    CRect rc;
    m_stcLabelPreview.GetWindowRect(&rc);
    ScreenToClient(&rc);
    InvalidateRect(&rc, TRUE);
}

CLabelPreview::Drawing CDlgDicomImageSetting::PreviewDrawing()
{
    CLabelPreview::Drawing drawing;
    if (!m_listLabelType.m_hWnd)
        return drawing;  // nothing to draw
    drawing.nType = m_listLabelType.GetCurSel();
    drawing.nStyle = m_comboLabelStyle.GetCurSel();
    drawing.nSize = m_nCurSize;
    drawing.nLineWidth = m_nLineWidth;
    drawing.nLineStyle = m_nLineStyle;
    drawing.clr = m_clrLabel;
    return drawing;
}

void CDlgDicomImageSetting::OnLbnSelchangeLabelType()
{
    ExchangeLabelStyle(m_nLabelType, TRUE);
    m_nLabelType = m_listLabelType.GetCurSel();
    ExchangeLabelStyle(m_nLabelType, FALSE);
}

void CDlgDicomImageSetting::OnCbnSelchangeLabelStyle()
{
    MarkChanged();
    InvalidatePreview();
}

void CDlgDicomImageSetting::CheckLabelSize(bool bLeaving)
{
    m_nLabelType = m_listLabelType.GetCurSel();
    // Without a chosen style the size is not checked: the preview draws it only inside the range.
    const int nCheckedType = m_comboLabelStyle.GetCurSel() >= 0 ? m_nLabelType : -1;
    const Rules::SizeCheck check = Rules::CheckTypedSize(nCheckedType, EditNumber(m_editLabelSize), bLeaving);
    m_nCurSize = check.nDrawn;
    if (check.bRejected) {
        // The edit holds the shown type's range and message. Replacing the text checks the
        // minimum through a nested change notification first.
        m_fieldLabelSize.Reject(bLeaving ? RangeCheck::Leaving : RangeCheck::Typing);
        m_nCurSize = check.nDrawn;
    }
    InvalidatePreview();
    MarkChanged();
}

void CDlgDicomImageSetting::OnEnChangeLabelSize() { CheckLabelSize(false); }

void CDlgDicomImageSetting::OnEnKillfocusLabelSize() { CheckLabelSize(true); }

void CDlgDicomImageSetting::OnCbnSelchangeLabelUnit()
{
    m_nUnit = m_comboUnit.GetCurSel();
    MarkChanged();
}

void CDlgDicomImageSetting::OnCbnSelchangeLabelPrecision()
{
    m_nPrecision = m_comboPrecision.GetCurSel();
    MarkChanged();
}
