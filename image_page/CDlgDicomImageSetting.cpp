#include "CDlgDicomImageSetting.h"
#include "CDlgAddModality.h"
#include "CDlgApplyOtherModality.h"
#include "CDlgColorSetting.h"
#include "CDlgFontSetting.h"
#include "CDlgMsgBox.h"
#include "CModalityCatalog.h"
#include "DovarozMessages.h"
#include "Duzorivu.h"
#include "LabelStyleTable.h"
#include "OverlayTagTable.h"
#include "resource.h"
#include <climits>
#include <cstring>
#include <cwchar>

IMPLEMENT_DYNCREATE(CDlgDicomImageSetting, CDialog)

BEGIN_MESSAGE_MAP(CDlgDicomImageSetting, CDialog)
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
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
const COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
const COLORREF kPageBack = RGB(0x3C, 0x3C, 0x3C);
const COLORREF kFieldBack = RGB(0x86, 0x86, 0x86);
const COLORREF kButtonBack = RGB(0x5A, 0x5A, 0x5A);
const COLORREF kModalityComboBack = RGB(0x9C, 0x9C, 0x9C);
const COLORREF kListBack = RGB(0x3A, 0x3A, 0x3A);
const long kFontHeightMin = 8, kFontHeightMax = 80;
const COLORREF kRowEven = RGB(0x75, 0x75, 0x75);
const COLORREF kRowOdd = RGB(0x86, 0x86, 0x86);
const int kCornerItemMax = 40;
const wchar_t kBlankLine[] = L"空行";

// Selected rows keep the list's selection colour: the row colours would hide what a drag takes.
bool RowSelected(HWND hList, const NMLVCUSTOMDRAW* pCD)
{
    const int nItem = static_cast<int>(pCD->nmcd.dwItemSpec);
    return (::SendMessageW(hList, LVM_GETITEMSTATE, nItem, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}
const int kDefaultOverlayHeight = 10, kDefaultLabelHeight = 10;
// A stored size of 0 means "not set": these are shown instead.
const int kPointSizeWhenZero = 3, kLineSizeWhenZero = 1, kArrowSizeWhenZero = 5;

// The value of an edit's text: a signed decimal number from its leading characters, 0 when there is
// none (an empty field counts as 0).
long ParseNumber(const CString& strText)
{
    long n = wcstol(strText.GetString(), nullptr, 10);
    return n;
}

CString FormatNumber(long n)
{
    CString s;
    s.Format(L"%ld", n);
    return s;
}
}

CDlgDicomImageSetting::CDlgDicomImageSetting() : CDialog(IDD, nullptr)
{
    std::memset(&m_lfOverlay, 0, sizeof(m_lfOverlay));
    std::memset(&m_lfLabel, 0, sizeof(m_lfLabel));
    m_brushBack.CreateSolidBrush(kPageBack);
    m_brushField.CreateSolidBrush(kFieldBack);
}

// The brushes and fonts are owners: they delete their objects with the members.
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
    LoadModalityList();

    for (CMultiModeButton* pButton : {&m_btnAddModality, &m_btnApplyTo}) {
        pButton->setTextColor(kWhite);
        pButton->setBKColor(kButtonBack);
    }
    m_chkDownloadAll.setTextColor(kWhite);
    m_chkDownloadAll.setType(CMultiModeButton::TypeCheck);
    m_chkDownloadAll.setBKColor(kPageBack);

    m_comboModality.SetButtonColor(kButtonBack);
    m_comboModality.SetBKColor(kModalityComboBack);
    m_comboModality.SetTextColor(kWhite);
    for (CColorCombo* pCombo : {&m_comboLabelStyle, &m_comboUnit, &m_comboPrecision}) {
        pCombo->SetButtonColor(kButtonBack);
        pCombo->SetBKColor(kFieldBack);
        pCombo->SetTextColor(kWhite);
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

    CListCtrl* lists[] = {&m_listAvailable, &m_listTopLeft, &m_listBottomLeft, &m_listTopRight, &m_listBottomRight};
    for (CListCtrl* pList : lists)
        pList->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    m_listAvailable.SetBkColor(kListBack);
    m_listTopLeft.SetBkColor(kListBack);
    m_listBottomLeft.SetBkColor(kListBack);
    m_listTopRight.SetBkColor(kListBack);
    m_listBottomRight.SetBkColor(kListBack);

    CRect rc;
    m_listAvailable.GetClientRect(&rc);
    CString strHeading;
    strHeading.Format(L"可用病人信息,%d;", rc.Width());
    m_listAvailable.SetHeadings(strHeading);
    const struct { CListCtrl* pList; LPCWSTR pszTitle; } corners[] = {
        {&m_listTopLeft, L"左上角"}, {&m_listBottomLeft, L"左下角"},
        {&m_listTopRight, L"右上角"}, {&m_listBottomRight, L"右下角"}};
    for (const auto& c : corners) {
        c.pList->GetClientRect(&rc);
        c.pList->InsertColumn(0, c.pszTitle, LVCFMT_LEFT, rc.Width());
    }

    m_editFontHeight.SetRange(kFontHeightMin, kFontHeightMax);

    for (CMultiModeButton* pCheck : {&m_chkZoom, &m_chkImageSeriesNo, &m_chkImageSize, &m_chkWindowLevel,
                                     &m_chkOrientation}) {
        pCheck->setTextColor(kWhite);
        pCheck->setTextStyle(CMultiModeButton::TextLeft);
        pCheck->setType(CMultiModeButton::TypeCheck);
        pCheck->setBKColor(kPageBack);
    }
    m_btnColor.setTextColor(kWhite);
    m_btnColor.setBKColor(kButtonBack);

    for (const LabelTypeInfo& type : LabelTypeTable)
        m_listLabelType.AddString(type.pszName);
    m_listLabelType.SetCurSel(LABEL_LINE);
    m_nLabelType = LABEL_LINE;

    m_comboUnit.AddString(L"MM");
    m_comboUnit.AddString(L"CM");
    for (int i = 0; i <= 4; ++i)
        m_comboPrecision.AddString(FormatNumber(i));

    // The preview is painted by the page; the static only frames it.
    m_stcLabelPreview.ModifyStyle(0x000F, SS_BITMAP | SS_CENTERIMAGE);

    m_btnLabelFont.setTextColor(kWhite);
    m_btnLabelFont.setBKColor(kButtonBack);

    LoadLabelInfo();

    m_hDragCursor = ::LoadCursorW(AFX_THIS_MODULE, MAKEINTRESOURCEW(IDC_DRAG_CURSOR));
    SetTimer(TIMER_FIRST_LOAD, FIRST_LOAD_DELAY_MS);
    return TRUE;
}

void CDlgDicomImageSetting::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    CWnd* controls[] = {
        &m_stcDeviceType, &m_comboModality, &m_btnAddModality, &m_btnApplyTo, &m_chkDownloadAll,
        &m_grpPatientInfo, &m_listAvailable, &m_listTopLeft, &m_listBottomLeft, &m_listTopRight,
        &m_listBottomRight, &m_grpInfoDisplay, &m_chkZoom, &m_chkImageSeriesNo, &m_chkImageSize,
        &m_chkWindowLevel, &m_chkOrientation, &m_grpOverlayFont, &m_stcFontHeight, &m_editFontHeight,
        &m_btnColor, &m_stcOverlaySample, &m_grpLabelInfo, &m_grpLabelSymbol, &m_stcLabelType,
        &m_listLabelType, &m_stcLabelStyle, &m_comboLabelStyle, &m_stcLabelSize, &m_editLabelSize,
        &m_stcPreviewTitle, &m_stcLabelPreview, &m_grpLabelText, &m_stcUnit, &m_comboUnit, &m_stcPrecision,
        &m_comboPrecision, &m_grpLabelFont, &m_btnLabelFont, &m_stcLabelSample};
    // WM_SIZE also arrives while the window is being made, before the controls are bound.
    if (!m_hWnd)
        return;
    for (CWnd* pWnd : controls)
        if (!pWnd->m_hWnd)
            return;

    CRect rcClient;
    GetClientRect(&rcClient);
    const int W = rcClient.Width(), H = rcClient.Height();
    const int u = (W - 800) / 10, e = (W - 120) / 5, g = (H - 340) / 2, f = g + 10, y = 110 + 2 * f;
    const int c = (3 * e - 30) / 5, d = (2 * e - 20) / 5, x2 = 40 + c + d, x3 = x2 + c + d + 10;
    const int E = 3 * e + 80, F = W - 20, K = W - 30, I = (3 * g) / 2 + 150;
    const int t = ((F - E - 120) / 2) * 2, R = E + 50 + t / 3, J = I + (H - I - 220) / 2;

    auto place = [](CWnd& wnd, int l, int tp, int r, int b) { wnd.MoveWindow(l, tp, r - l, b - tp, TRUE); };
    auto placeList = [&](CListCtrl& list, int l, int tp, int r, int b) {
        place(list, l, tp, r, b);
        list.SetColumnWidth(0, e - 4);
    };
    place(m_stcDeviceType, 0, 10, 80, 40);
    place(m_comboModality, 80, 15, 240, 315);
    place(m_btnAddModality, 3 * u + 240, 10, 3 * u + 400, 40);
    place(m_btnApplyTo, 4 * u + 400, 10, 4 * u + 520, 40);
    place(m_chkDownloadAll, 12 * u + 520, 10, 12 * u + 640, 40);
    place(m_grpPatientInfo, 10, 60, 3 * e + 50, H - 10);
    placeList(m_listTopLeft, 20, 90, e + 20, f + 90);
    placeList(m_listBottomLeft, 20, f + 100, e + 20, 2 * f + 100);
    placeList(m_listAvailable, e + 30, 90, 2 * e + 30, 2 * f + 100);
    placeList(m_listTopRight, 2 * e + 40, 90, 3 * e + 40, f + 90);
    placeList(m_listBottomRight, 2 * e + 40, f + 100, 3 * e + 40, 2 * f + 100);
    place(m_grpInfoDisplay, 20, y, 3 * e + 40, y + 90);
    place(m_chkZoom, 30, y + 20, 30 + c, y + 50);
    place(m_chkImageSeriesNo, x2, y + 20, x2 + (4 * e - 40) / 5, y + 50);
    place(m_chkImageSize, 30, y + 60, 30 + c, y + 90);
    place(m_chkWindowLevel, x2, y + 60, x2 + c, y + 90);
    place(m_chkOrientation, x3, y + 60, x3 + c, y + 90);
    place(m_grpOverlayFont, 20, H - 110, 3 * e + 40, H - 20);
    place(m_stcFontHeight, 40, H - 70, 80, H - 50);
    place(m_editFontHeight, 80, H - 70, 160, H - 50);
    place(m_btnColor, 200, H - 75, 360, H - 45);
    place(m_stcOverlaySample, 380, H - 85, 3 * e + 30, H - 35);
    place(m_grpLabelInfo, 3 * e + 70, 60, W - 10, H - 10);
    place(m_grpLabelSymbol, E, 90, F, I);
    place(m_stcLabelType, E + 10, 120, E + 50, 150);
    // The type list is placed twice: first with a provisional bottom, finally with the group's.
    place(m_listLabelType, E + 50, 120, R, 120 + (4 * g) / 3);
    place(m_stcLabelStyle, R + 20, 120, R + 60, 140);
    place(m_stcLabelSize, R + 20, 150, R + 60, 170);
    place(m_stcPreviewTitle, R + 20, 200, R + 60, 230);
    place(m_stcLabelPreview, R + 60, I - 85, K, I - 10);
    place(m_listLabelType, E + 50, 120, R, I - 10);
    place(m_editLabelSize, R + 60, I - 115, K, I - 95);
    place(m_comboLabelStyle, R + 60, I - 145, K, I + 95);
    place(m_grpLabelText, E, J, F, J + 90);
    place(m_stcUnit, E + 20, J + 15, E + 100, J + 45);
    place(m_stcPrecision, E + 20, J + 50, E + 100, J + 80);
    place(m_comboPrecision, E + 100, J + 60, E + 260, J + 180);
    place(m_comboUnit, E + 100, J + 20, E + 260, J + 260);
    place(m_grpLabelFont, E, H - 115, F, H - 25);
    place(m_btnLabelFont, E + 40, H - 75, E + 200, H - 45);
    place(m_stcLabelSample, E + 230, H - 85, K, H - 35);
}

HBRUSH CDlgDicomImageSetting::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    switch (nCtlColor) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
        pDC->SetTextColor(kWhite);
        pDC->SetBkColor(kFieldBack);
        return m_brushField;
    case CTLCOLOR_DLG:
        return m_brushBack;
    case CTLCOLOR_STATIC: {
        const int nID = pWnd ? pWnd->GetDlgCtrlID() : 0;
        if (nID == IDC_GROUP_PATIENT_INFO || nID == IDC_GROUP_LABEL_INFO)
            return hbr;
        if (nID == IDC_STATIC_OVERLAY_SAMPLE || nID == IDC_STATIC_LABEL_SAMPLE) {
            pDC->SetTextColor(nID == IDC_STATIC_OVERLAY_SAMPLE ? m_clrOverlay : m_clrLabel);
            pDC->SetBkMode(TRANSPARENT);
            return m_brushField;
        }
        pDC->SetTextColor(kWhite);
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    default:
        return hbr;
    }
}

BOOL CDlgDicomImageSetting::PreTranslateMessage(MSG* pMsg)
{
    // A drag of the overlay editor completes here on WM_LBUTTONUP, before anything else.
    if (pMsg->message == WM_LBUTTONUP && m_bDragging && m_pDragSource && m_hWnd &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        CompleteDrag(pMsg);  // the release still goes on to its window
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;  // Enter anywhere on the page does nothing
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgDicomImageSetting::SetChanged(BOOL bChanged)
{
    m_bSettingChanged = bChanged;
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_SETTING_CHANGED, 0, 0);
}

void CDlgDicomImageSetting::MarkChanged() { SetChanged(1); }

// A field loses the focus also while the dialog is destroyed (it is hidden first): the value is
// then repaired without a message and without taking the focus back.
BOOL CDlgDicomImageSetting::CanAskUser() { return m_hWnd && IsWindowVisible(); }

void CDlgDicomImageSetting::ShowMessage(const CString& strText)
{
    CDlgMsgBox box(this);
    box.SetMsgPara(strText, MB_ICONINFORMATION, DOVAROZ_MSGBOX_CAPTION);
    box.DoModal();
}

// ----- modality selection, loading and saving -----

void CDlgDicomImageSetting::LoadModalityList()
{
    AddedModalityList list;
    XMLGetDICOMAddedModality(&list);  // a failed read leaves the list empty
    m_comboModality.ResetContent();
    bool bGeneral = false;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        // The stored list may name the general device in any case ("general").
        if (list[i].CompareNoCase(CModalityCatalog::kGeneralKey) == 0) {
            m_comboModality.AddString(CModalityCatalog::kGeneralDisplayName);
            bGeneral = true;
        } else {
            m_comboModality.AddString(list[i]);
        }
    }
    // The general device is always offered; a list without it differs from what the page shows.
    if (!bGeneral) {
        SetChanged(1);
        m_comboModality.AddString(CModalityCatalog::kGeneralDisplayName);
    }
    m_comboModality.SetCurSel(m_comboModality.FindStringExact(-1, CModalityCatalog::kGeneralDisplayName));
    m_strModality = CModalityCatalog::kGeneralKey;
}

void CDlgDicomImageSetting::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_FIRST_LOAD) {
        KillTimer(TIMER_FIRST_LOAD);
        LoadPatientInfo();
        m_skinAvailable.SkinWindow(&m_listAvailable, nullptr);
        m_skinTopLeft.SkinWindow(&m_listTopLeft, nullptr);
        m_skinBottomLeft.SkinWindow(&m_listBottomLeft, nullptr);
        m_skinTopRight.SkinWindow(&m_listTopRight, nullptr);
        m_skinBottomRight.SkinWindow(&m_listBottomRight, nullptr);
        // Loading is not an edit, whatever the loads did to the flag.
        SetChanged(0);
    }
    CDialog::OnTimer(nIDEvent);
}

CListCtrl& CDlgDicomImageSetting::CornerList(int nCorner)
{
    switch (nCorner) {
    case CORNER_TOP_LEFT: return m_listTopLeft;
    case CORNER_BOTTOM_LEFT: return m_listBottomLeft;
    case CORNER_TOP_RIGHT: return m_listTopRight;
    default: return m_listBottomRight;
    }
}

void CDlgDicomImageSetting::RebuildFont(CFont& font, const LOGFONTW& lf, CStatic& sample)
{
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
    sample.SetFont(&font, TRUE);
}

void CDlgDicomImageSetting::FillOverlayLists()
{
    bool used[OVERLAY_TAG_COUNT] = {};
    for (int nCorner = 0; nCorner < CORNER_COUNT; ++nCorner) {
        CListCtrl& list = CornerList(nCorner);
        list.SetRedraw(FALSE);
        list.DeleteAllItems();
        const CTagArray& tags = m_arrCornerTags[nCorner];
        for (INT_PTR j = 0; j < tags.GetSize(); ++j) {
            int nEntry = FindOverlayTag(tags[j]);
            if (nEntry < 0)
                continue;  // an unknown tag is dropped: the next save forgets it
            int nItem = list.InsertItem(static_cast<int>(j), OverlayTagTable[nEntry].pszName);
            list.SetItemData(nItem, tags[j]);
            used[nEntry] = true;
        }
        list.SetRedraw(TRUE);
    }
    m_listAvailable.SetRedraw(FALSE);
    m_listAvailable.DeleteAllItems();
    for (int i = 0; i < OVERLAY_TAG_COUNT; ++i) {
        if (used[i])
            continue;
        int nItem = m_listAvailable.AddItem(OverlayTagTable[i].pszName);
        m_listAvailable.SetItemData(nItem, OverlayTagTable[i].nTag);
    }
    // The blank line is offered once, however many corners use it.
    if (used[OVERLAY_BLANK_LINE_INDEX]) {
        const OverlayTagEntry& blank = OverlayTagTable[OVERLAY_BLANK_LINE_INDEX];
        int nItem = m_listAvailable.AddItem(blank.pszName);
        m_listAvailable.SetItemData(nItem, blank.nTag);
    }
    m_listAvailable.SetRedraw(TRUE);
}

void CDlgDicomImageSetting::LoadPatientInfo()
{
    if (!m_hWnd || m_strModality.IsEmpty())
        return;
    ModalityPatientInfo info;
    XMLGetDICOMModalityPatientInfo(m_strModality, &info);  // a failed read leaves the defaults
    CCornerText::Decode(info.topLeftText, m_arrCornerTags[CORNER_TOP_LEFT]);
    CCornerText::Decode(info.bottomLeftText, m_arrCornerTags[CORNER_BOTTOM_LEFT]);
    CCornerText::Decode(info.topRightText, m_arrCornerTags[CORNER_TOP_RIGHT]);
    CCornerText::Decode(info.bottomRightText, m_arrCornerTags[CORNER_BOTTOM_RIGHT]);
    FillOverlayLists();

    m_chkZoom.setCheck(info.showZoom == 1);
    m_chkImageSeriesNo.setCheck(info.showImageSeriesNumber == 1);
    m_chkImageSize.setCheck(info.showImageSize == 1);
    m_chkWindowLevel.setCheck(info.showWindowLevel == 1);
    m_chkOrientation.setCheck(info.showOrientation == 1);

    m_lfOverlay.lfHeight = info.overlayFontHeight != 0 ? info.overlayFontHeight : kDefaultOverlayHeight;
    m_editFontHeight.SetWindowText(FormatNumber(m_lfOverlay.lfHeight));
    m_clrOverlay = info.overlayColour;
    // The face is not stored: the overlay is always drawn in this one.
    lstrcpynW(m_lfOverlay.lfFaceName, L"Gothic", LF_FACESIZE);
    RebuildFont(m_fontOverlay, m_lfOverlay, m_stcOverlaySample);

    int32_t nKeyImage = 0;
    XMLGetDICOMDisplayKINImage(m_strModality, &nKeyImage);
    m_chkDownloadAll.setCheck(nKeyImage == 0);
}

long CDlgDicomImageSetting::SavePatientInfo()
{
    // Without its window the page would read empty corner lists and write them over the stored ones.
    if (!m_hWnd || m_strModality.IsEmpty())
        return STORE_NO_TARGET;
    for (int nCorner = 0; nCorner < CORNER_COUNT; ++nCorner) {
        CListCtrl& list = CornerList(nCorner);
        CTagArray& tags = m_arrCornerTags[nCorner];
        tags.RemoveAll();
        for (int i = 0; i < list.GetItemCount(); ++i)
            tags.Add(static_cast<UINT>(list.GetItemData(i)));
    }
    ModalityPatientInfo info;
    info.topLeftText = CCornerText::Encode(m_arrCornerTags[CORNER_TOP_LEFT]);
    info.bottomLeftText = CCornerText::Encode(m_arrCornerTags[CORNER_BOTTOM_LEFT]);
    info.topRightText = CCornerText::Encode(m_arrCornerTags[CORNER_TOP_RIGHT]);
    info.bottomRightText = CCornerText::Encode(m_arrCornerTags[CORNER_BOTTOM_RIGHT]);
    info.showZoom = m_chkZoom.check() ? 1 : 0;
    info.showImageSeriesNumber = m_chkImageSeriesNo.check() ? 1 : 0;
    info.showImageSize = m_chkImageSize.check() ? 1 : 0;
    info.showWindowLevel = m_chkWindowLevel.check() ? 1 : 0;
    info.showOrientation = m_chkOrientation.check() ? 1 : 0;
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
    if (!m_hWnd || m_strModality.IsEmpty())
        return;
    DicomLabelInfo info;
    XMLGetDICOMLabelInfo(m_strModality, &info);  // a failed read leaves the defaults
    m_nPointStyle = info.pointStyle;
    m_nPointSize = info.pointSize != 0 ? info.pointSize : kPointSizeWhenZero;
    m_nLineStyle = info.lineStyle;
    m_nLineWidth = info.lineSize != 0 ? info.lineSize : kLineSizeWhenZero;
    m_nArrowStyle = info.arrowStyle;
    m_nArrowSize = info.arrowSize != 0 ? info.arrowSize : kArrowSizeWhenZero;
    m_nUnit = info.unit;
    m_nPrecision = info.precision;
    m_lfLabel = info.labelFont;
    if (m_lfLabel.lfHeight == 0)
        m_lfLabel.lfHeight = kDefaultLabelHeight;
    m_clrLabel = info.labelColour;
    RebuildFont(m_fontLabel, m_lfLabel, m_stcLabelSample);

    ExchangeLabelStyle(m_nLabelType, FALSE);
    ExchangeLabelUnit(FALSE);
}

long CDlgDicomImageSetting::SaveLabelInfo()
{
    if (!m_hWnd || m_strModality.IsEmpty())
        return STORE_NO_TARGET;
    // What is still being edited in the combo and the edit reaches the members first.
    ExchangeLabelStyle(m_nLabelType, TRUE);
    ExchangeLabelUnit(TRUE);
    DicomLabelInfo info;
    info.pointStyle = static_cast<int16_t>(m_nPointStyle);
    info.pointSize = m_nPointSize;
    info.lineStyle = static_cast<int16_t>(m_nLineStyle);
    info.lineSize = m_nLineWidth;
    info.arrowStyle = static_cast<int16_t>(m_nArrowStyle);
    info.arrowSize = m_nArrowSize;
    info.unit = m_nUnit;
    info.precision = m_nPrecision;
    info.labelFont = m_lfLabel;
    info.labelColour = m_clrLabel;
    return XMLSetDICOMLabelInfo(m_strModality, &info);
}

void CDlgDicomImageSetting::ExchangeLabelUnit(BOOL bStore)
{
    if (bStore) {
        m_nUnit = m_comboUnit.GetCurSel();
        m_nPrecision = m_comboPrecision.GetCurSel();
        return;
    }
    // Compared as unsigned, so that a negative value is out of range too.
    if (static_cast<unsigned>(m_nUnit) > 1)
        m_nUnit = 1;
    if (static_cast<unsigned>(m_nPrecision) > 4)
        m_nPrecision = 2;
    m_comboUnit.SetCurSel(m_nUnit);
    m_comboPrecision.SetCurSel(m_nPrecision);
}

int CDlgDicomImageSetting::SaveModalitySettings()
{
    if (SavePatientInfo() != STORE_SET_OK)
        return STORE_SAVE_FAILED;
    if (SaveLabelInfo() != STORE_SET_OK)
        return STORE_SAVE_FAILED;
    NotifySaved();
    SetChanged(0);
    return STORE_SET_OK;
}

void CDlgDicomImageSetting::ReloadModalitySettings()
{
    LoadPatientInfo();
    LoadLabelInfo();
    SetChanged(0);
}

BOOL CDlgDicomImageSetting::AskToSaveChanges()
{
    CDlgMsgBox box(this);
    box.SetMsgPara(L"当前使用设备设置已变化，需要保存吗？", MB_YESNO, DOVAROZ_MSGBOX_CAPTION);
    return box.DoModal() == IDYES;
}

void CDlgDicomImageSetting::NotifySaved()
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain->m_hWnd)
        pMain->SendMessage(WM_SETTING_SAVED, SETTING_GROUP_IMAGE, 0);
}

void CDlgDicomImageSetting::OnModalitySelChange()
{
    // m_strModality still names the modality whose edits are on the page. A failed save is not
    // reported here: the newly chosen modality is loaded all the same.
    if (m_bSettingChanged && AskToSaveChanges())
        SaveModalitySettings();
    int nSel = m_comboModality.GetCurSel();
    if (nSel < 0)
        return;
    CString strName;
    m_comboModality.GetLBText(nSel, strName);
    m_strModality = CModalityCatalog::KeyFromDisplayName(strName);
    ReloadModalitySettings();
}

void CDlgDicomImageSetting::OnAddRemoveModality()
{
    CStringArray names;
    for (int i = 0; i < m_comboModality.GetCount(); ++i) {
        CString strName;
        m_comboModality.GetLBText(i, strName);
        names.Add(strName);
    }
    CString strCurrent;
    m_comboModality.GetWindowText(strCurrent);
    CDlgAddModality dlg(this, names, strCurrent);
    if (dlg.DoModal() != IDOK)
        return;
    m_comboModality.ResetContent();
    for (INT_PTR i = 0; i < dlg.modalityList.GetSize(); ++i)
        m_comboModality.AddString(dlg.modalityList[i]);
    // The combo's own search matches a prefix ignoring case; among modality names that is the name itself.
    const int nFound = static_cast<int>(
        m_comboModality.SendMessage(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(strCurrent.GetString())));
    if (nFound != CB_ERR) {
        m_comboModality.SetCurSel(nFound);  // the edits on the page stay
    } else {
        if (m_comboModality.GetCount() == 0)
            return;
        m_comboModality.SetCurSel(0);
        CString strFirst;
        m_comboModality.GetLBText(0, strFirst);
        m_strModality = CModalityCatalog::KeyFromDisplayName(strFirst);
        ReloadModalitySettings();
    }
    NotifySaved();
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
    CString strCurrent;
    m_comboModality.GetWindowText(strCurrent);
    CStringArray others;
    for (int i = 0; i < m_comboModality.GetCount(); ++i) {
        CString strName;
        m_comboModality.GetLBText(i, strName);
        if (strName != strCurrent)
            others.Add(strName);
    }
    CDlgApplyOtherModality dlg(this, others, strCurrent);
    // The dialog has told the main window already; the page tells it again, as hosts expect.
    if (dlg.DoModal() == IDOK)
        NotifySaved();
}

// ----- display options, fonts and colours -----

void CDlgDicomImageSetting::OnBnClickedDisplayOption() { MarkChanged(); }

void CDlgDicomImageSetting::ApplyOverlayHeight(long nHeight)
{
    m_lfOverlay.lfHeight = nHeight;
    RebuildFont(m_fontOverlay, m_lfOverlay, m_stcOverlaySample);
    m_stcOverlaySample.Invalidate(TRUE);
}

void CDlgDicomImageSetting::RejectOverlayHeight()
{
    // Replacing the text applies 10 through the nested change notification.
    m_editFontHeight.SetWindowText(FormatNumber(kDefaultOverlayHeight));
    if (!CanAskUser())
        return;
    CString strMessage;
    strMessage.Format(L"请输入字体高度在%d～%d之间！", static_cast<int>(kFontHeightMin), static_cast<int>(kFontHeightMax));
    ShowMessage(strMessage);
    m_editFontHeight.SetFocus();
}

void CDlgDicomImageSetting::OnEnChangeFontHeight()
{
    CString strText;
    m_editFontHeight.GetWindowText(strText);
    const long v = ParseNumber(strText);
    if (v > kFontHeightMax)
        RejectOverlayHeight();
    else
        ApplyOverlayHeight(v < kFontHeightMin ? kFontHeightMin : v);  // a short value stands while typing
    MarkChanged();
}

void CDlgDicomImageSetting::OnEnKillfocusFontHeight()
{
    CString strText;
    m_editFontHeight.GetWindowText(strText);
    long v = ParseNumber(strText);
    if (v > kFontHeightMax || v < kFontHeightMin) {
        RejectOverlayHeight();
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

CListCtrl* CDlgDicomImageSetting::CornerListOf(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    for (int nCorner = 0; nCorner < CORNER_COUNT; ++nCorner)
        if (CornerList(nCorner).m_hWnd == hWnd)
            return &CornerList(nCorner);
    return nullptr;
}

CListCtrl* CDlgDicomImageSetting::OverlayList(HWND hWnd)
{
    if (hWnd && hWnd == m_listAvailable.m_hWnd)
        return &m_listAvailable;
    return CornerListOf(hWnd);
}

void CDlgDicomImageSetting::OnLvnBegindragOverlayList(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    CListCtrl* pList = OverlayList(pNMHDR->hwndFrom);
    if (!pList || pList->GetSelectedCount() == 0)
        return;
    m_bDragging = TRUE;
    m_pDragSource = pList;
    SetCapture();
}

void CDlgDicomImageSetting::OnNMClickOverlayList(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (CListCtrl* pList = OverlayList(pNMHDR->hwndFrom))
        pList->SetFocus();
}

void CDlgDicomImageSetting::EndDrag()
{
    m_bDragging = FALSE;
    m_pDragSource = nullptr;
}

void CDlgDicomImageSetting::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pDragSource && (nFlags & MK_LBUTTON)) {
        // The capture only carries the first movement: from then on the window under the pointer
        // gets the movement and the page sees it only over its own background.
        ::ReleaseCapture();
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        if (::WindowFromPoint(ptScreen) == m_pDragSource->m_hWnd)
            return;
        // Items dragged out of a corner leave it at once; there is no move between corners.
        if (m_pDragSource != &m_listAvailable) {
            CListCtrl* pSource = m_pDragSource;
            EndDrag();
            RemoveFromCorner(pSource);
        }
    }
    CDialog::OnMouseMove(nFlags, point);
}

BOOL CDlgDicomImageSetting::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // A button released outside the page never reaches it: a movement without the button ends
    // that drag. (The release's own WM_SETCURSOR comes before the release: that drag completes.)
    if (m_bDragging && message == WM_MOUSEMOVE && (::GetKeyState(VK_LBUTTON) & 0x8000) == 0)
        EndDrag();
    if (m_bDragging) {
        ::SetCursor(m_hDragCursor);
        return TRUE;
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CDlgDicomImageSetting::CompleteDrag(const MSG* pMsg)
{
    m_bDragging = FALSE;
    ::ReleaseCapture();
    // Coordinates left of or above the window are negative.
    const CPoint point(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
    CListCtrl* pTarget = CornerListOf(pMsg->hwnd);
    if (m_pDragSource == &m_listAvailable && pTarget)
        DropIntoCorner(pTarget, point);
    else if (m_pDragSource != &m_listAvailable && pTarget == m_pDragSource)
        SwapInCorner(pTarget, point);
    else
        m_pDragSource = nullptr;
}

void CDlgDicomImageSetting::DropIntoCorner(CListCtrl* pTarget, CPoint point)
{
    const int n = static_cast<int>(m_listAvailable.GetSelectedCount());
    if (n <= 0 || !pTarget) {
        m_pDragSource = nullptr;
        return;
    }
    for (int i = pTarget->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = pTarget->GetNextItem(i, LVNI_SELECTED))
        pTarget->SetItemState(i, 0, LVIS_SELECTED);
    const int nHit = pTarget->HitTest(point);

    int nAfter = -1;  // the walk goes on after this index of the available list
    for (int k = 0; k < n; ++k) {
        if (pTarget->GetItemCount() >= kCornerItemMax) {
            ShowMessage(L"此列表中记录已经超过40项，请删除后再进行添加！");
            break;
        }
        const int nItem = m_listAvailable.GetNextItem(nAfter, LVNI_SELECTED);
        if (nItem < 0)
            break;
        const CString strText = m_listAvailable.GetItemText(nItem, 0);
        const DWORD_PTR dwData = m_listAvailable.GetItemData(nItem);
        // Every item of one drop goes to the same index: onto an item they end up above it in
        // reverse order, below the last item in their order.
        const int nNew = pTarget->InsertItem(nHit >= 0 ? nHit : pTarget->GetItemCount(), strText);
        if (nNew >= 0)
            pTarget->SetItemData(nNew, dwData);
        if (strText == kBlankLine) {
            nAfter = nItem;  // the blank line is offered for ever
        } else {
            m_listAvailable.DeleteItem(nItem);  // its follower moves into its place
            nAfter = nItem - 1;
        }
    }
    pTarget->EnsureVisible(0, TRUE);
    pTarget->SetFocus();
    m_pDragSource = nullptr;
    MarkChanged();
}

void CDlgDicomImageSetting::SwapInCorner(CListCtrl* pList, CPoint point)
{
    m_pDragSource = nullptr;
    if (!pList)
        return;
    const int nHit = pList->HitTest(point);
    if (nHit < 0 || nHit > pList->GetItemCount() || pList->GetSelectedCount() > 1)
        return;
    const int nSel = pList->GetNextItem(-1, LVNI_SELECTED);
    if (nSel < 0)
        return;  // nothing to move
    if (nSel != nHit) {
        const CString strSel = pList->GetItemText(nSel, 0), strHit = pList->GetItemText(nHit, 0);
        const DWORD_PTR dwSel = pList->GetItemData(nSel), dwHit = pList->GetItemData(nHit);
        pList->SetItemText(nSel, 0, strHit);
        pList->SetItemData(nSel, dwHit);
        pList->SetItemText(nHit, 0, strSel);
        pList->SetItemData(nHit, dwSel);
    }
    MarkChanged();
}

void CDlgDicomImageSetting::RemoveFromCorner(CListCtrl* pList)
{
    if (!pList || pList->GetSelectedCount() == 0)
        return;
    // Each handled item is deleted, so the next selected one is always the first.
    for (int nItem = pList->GetNextItem(-1, LVNI_SELECTED); nItem >= 0; nItem = pList->GetNextItem(-1, LVNI_SELECTED)) {
        const CString strText = pList->GetItemText(nItem, 0);
        if (strText != kBlankLine) {
            const DWORD_PTR dwData = pList->GetItemData(nItem);
            m_listAvailable.AddItem(strText);
            m_listAvailable.SetItemData(m_listAvailable.GetItemCount() - 1, dwData);
        }
        if (!pList->DeleteItem(nItem))
            break;  // a row that cannot go would be found again
    }
    pList->EnsureVisible(0, TRUE);
    pList->SetFocus();
    MarkChanged();
}

void CDlgDicomImageSetting::OnNMCustomdrawAvailable(NMHDR* pNMHDR, LRESULT* pResult)
{
    ColourRows(pNMHDR, pResult, false);
}

void CDlgDicomImageSetting::OnNMCustomdrawCorner(NMHDR* pNMHDR, LRESULT* pResult)
{
    ColourRows(pNMHDR, pResult, true);
}

void CDlgDicomImageSetting::ColourRows(NMHDR* pNMHDR, LRESULT* pResult, bool bAlternate)
{
    auto* pCD = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    switch (pCD->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;  // the same value asks for the sub-items
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        if (!RowSelected(pNMHDR->hwndFrom, pCD))
            pCD->clrTextBk = (bAlternate && pCD->nmcd.dwItemSpec % 2 != 0) ? kRowOdd : kRowEven;
        break;
    default:
        break;
    }
}

// ----- annotation styles -----

void CDlgDicomImageSetting::ExchangeLabelStyle(int nType, BOOL bStore)
{
    int* pStyle = nullptr;
    int* pSize = nullptr;
    switch (nType) {
    case LABEL_POINT: pStyle = &m_nPointStyle; pSize = &m_nPointSize; break;
    case LABEL_LINE: pStyle = &m_nLineStyle; pSize = &m_nLineWidth; break;
    case LABEL_ARROW: pStyle = &m_nArrowStyle; pSize = &m_nArrowSize; break;
    default: break;
    }
    if (bStore) {
        int nStyle = m_comboLabelStyle.GetCurSel();
        CString strSize;
        m_editLabelSize.GetWindowText(strSize);
        if (nStyle >= 0 && pStyle) {
            *pStyle = nStyle;
            // A size still being typed may be outside the range (it is checked when the field is
            // left); what is kept, and saved, is the size the preview draws: the range's minimum.
            *pSize = SizeInRange(nType, static_cast<int>(ParseNumber(strSize)));
        }
        return;
    }
    m_comboLabelStyle.ResetContent();
    if (const LabelTypeInfo* pType = FindLabelType(nType)) {
        m_editLabelSize.SetRange(pType->nMinSize, pType->nMaxSize);
        for (int i = 0; i < pType->nStyleCount; ++i)
            m_comboLabelStyle.AddString(pType->ppszStyles[i]);
        m_comboLabelStyle.SetCurSel(*pStyle);
        // A stored size outside the range is repaired on showing, without a message: reads from
        // the store never fail visibly.
        *pSize = SizeInRange(nType, *pSize);
        m_nCurSize = *pSize;
    }
    m_editLabelSize.SetWindowText(FormatNumber(m_nCurSize));
    InvalidatePreview();
}

int CDlgDicomImageSetting::SizeInRange(int nType, int nSize)
{
    const LabelTypeInfo* pType = FindLabelType(nType);
    if (!pType || (nSize >= pType->nMinSize && nSize <= pType->nMaxSize))
        return nSize;
    return static_cast<int>(pType->nMinSize);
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
    CString strText;
    m_editLabelSize.GetWindowText(strText);
    long v = ParseNumber(strText);
    m_nCurSize = static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
    const LabelTypeInfo* pType = FindLabelType(m_nLabelType);
    if (pType && m_comboLabelStyle.GetCurSel() >= 0) {
        // While typing a value below the range stands in the field (the preview draws the minimum);
        // one above it, or anything outside it once the field is left, is replaced at once.
        if (v > pType->nMaxSize || (bLeaving && v < pType->nMinSize)) {
            m_editLabelSize.SetWindowText(FormatNumber(pType->nMinSize));
            m_nCurSize = pType->nMinSize;
            if (CanAskUser()) {
                CString strMessage;
                strMessage.Format(pType->pszRangeMessage, pType->nMinSize, pType->nMaxSize);
                ShowMessage(strMessage);
                m_editLabelSize.SetFocus();
            }
        } else if (v < pType->nMinSize) {
            m_nCurSize = pType->nMinSize;
        }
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

HPEN CDlgDicomImageSetting::CreateLabelPen(int nWidth, int nStyle, COLORREF clr)
{
    if (nStyle < 0 || nStyle >= LINE_STYLE_COUNT)
        nStyle = 0;
    const LineStyleInfo& style = LineStyleTable[nStyle];
    LOGBRUSH lb = {BS_SOLID, clr, 0};
    if (style.nDashCount == 0)
        return ::ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID | PS_JOIN_ROUND, nWidth, &lb, 0, nullptr);
    // The dashes are given in line widths.
    DWORD dash[LINE_DASH_MAX];
    for (int i = 0; i < style.nDashCount; ++i)
        dash[i] = style.arrDash[i] * static_cast<DWORD>(nWidth);
    // A zero-length dash is a dot only through its round ends, and a pen one pixel wide has no room
    // for them: GDI then draws nothing at all. There the dot is one pixel, taken from its gap.
    for (int i = 0; nWidth == 1 && i + 1 < style.nDashCount; i += 2) {
        if (dash[i] == 0 && dash[i + 1] > 1) {
            dash[i] = 1;
            dash[i + 1] -= 1;
        }
    }
    DWORD dwStyle = PS_GEOMETRIC | PS_USERSTYLE | PS_JOIN_ROUND |
                    (style.bRoundEnds ? PS_ENDCAP_ROUND : PS_ENDCAP_FLAT);
    return ::ExtCreatePen(dwStyle, nWidth, &lb, style.nDashCount, dash);
}

void CDlgDicomImageSetting::OnPaint()
{
    CPaintDC dcPage(this);  // validates the page's own update region
    if (!m_stcLabelPreview.m_hWnd || !m_listLabelType.m_hWnd)
        return;
    // The static repaints its own background first, so that it does not paint over the preview.
    m_stcLabelPreview.Invalidate(TRUE);
    m_stcLabelPreview.UpdateWindow();

    CClientDC dc(&m_stcLabelPreview);
    CRect rcWin;
    m_stcLabelPreview.GetWindowRect(&rcWin);
    const int W = rcWin.Width(), H = rcWin.Height();
    const int y = H / 2 - 2;
    const int nSel = m_listLabelType.GetCurSel();
    const int s = m_nCurSize;

    CPen pen;
    switch (nSel) {
    case LABEL_LINE:
        if (s < 1 || s > 10)
            return;
        {
            int nStyle = m_comboLabelStyle.GetCurSel();
            if (nStyle >= 0 && nStyle < LINE_STYLE_COUNT)
                m_nPreviewLineStyle = nStyle;
        }
        pen.Attach(CreateLabelPen(s, m_nPreviewLineStyle, m_clrLabel));
        break;
    case LABEL_POINT:
        if (s < 1 || s > 30)
            return;
        pen.Attach(CreateLabelPen(m_nLineWidth, m_nLineStyle, m_clrLabel));  // markers follow the line settings
        break;
    case LABEL_ARROW:
        if (s < 5 || s > 50)
            return;
        pen.Attach(CreateLabelPen(m_nLineWidth, m_nLineStyle, m_clrLabel));
        break;
    default:
        return;
    }
    if (!pen.m_hObject)
        return;

    CDC dcMem;
    CBitmap bmp;
    if (!dcMem.CreateCompatibleDC(&dc) || !bmp.CreateCompatibleBitmap(&dc, W - 3, H - 3))
        return;
    {
        CDCSelect selBitmap(dcMem, bmp);
        CDCSelect selPen(dcMem, pen);
        dcMem.FillSolidRect(0, 0, W - 3, H - 3, kFieldBack);
        if (nSel == LABEL_POINT) {
            const int c = W / 2 - 5, a = W / 2 - 8;
            switch (m_comboLabelStyle.GetCurSel()) {
            case 0:
                ::Arc(dcMem, c - s, y - s, c + s, y + s, c, y, c, y);
                break;
            case 1:
                dcMem.MoveTo(c - s, y - s);
                dcMem.LineTo(c + s + 1, y + s + 1);
                dcMem.MoveTo(c - s, y + s);
                dcMem.LineTo(c + s + 1, y - s - 1);
                break;
            case 2:
                dcMem.MoveTo(a + 2 * s, y - s);
                dcMem.LineTo(a, y);
                dcMem.MoveTo(a + 2 * s, y + s);
                dcMem.LineTo(a, y);
                break;
            default:
                break;
            }
        } else {
            dcMem.MoveTo(4, y);
            dcMem.LineTo(W - 8, y);
        }
        dc.BitBlt(0, 0, W - 3, H - 3, &dcMem, 0, 0, SRCCOPY);
    }
    if (nSel == LABEL_ARROW)
        DrawArrowHead(&dc);
}

void CDlgDicomImageSetting::DrawArrowHead(CDC* pDC)
{
    CRect rcWin;
    m_stcLabelPreview.GetWindowRect(&rcWin);
    const int x = rcWin.Width() - 8, y = rcWin.Height() / 2 - 2;
    const int s = m_nCurSize, h = s / 2;
    // The outline is always solid: the head keeps its shape whatever dash the shaft has, and a
    // geometric pen exists for every line width the shaft can have.
    CPen pen;
    pen.Attach(CreateLabelPen(m_nLineWidth, 0, m_clrLabel));
    CBrush brush(m_clrLabel);
    if (!pen.m_hObject || !brush.m_hObject)
        return;
    CDCSelect selPen(*pDC, pen);
    CDCSelect selBrush(*pDC, brush);
    switch (m_comboLabelStyle.GetCurSel()) {
    case 0: {
        POINT pts[] = {{x - s, y - h}, {x, y}, {x - s, y + h}};
        pDC->Polyline(pts, 3);
        break;
    }
    case 1: {
        POINT pts[] = {{x - s, y - h}, {x, y}, {x - s, y + h}};
        pDC->Polygon(pts, 3);
        break;
    }
    case 2: {
        const int q = static_cast<int>(x - 0.7 * s);
        POINT pts[] = {{x - s, y - h}, {x, y}, {x - s, y + h}, {q, y}};
        pDC->Polygon(pts, 4);
        break;
    }
    case 3: {
        POINT pts[] = {{x - h, y - h}, {x, y}, {x - h, y + h}, {x - 2 * h, y}};
        pDC->Polygon(pts, 4);
        break;
    }
    case 4:
        pDC->Ellipse(x - s, y - h, x, y + h);
        break;
    default:
        break;
    }
}
