#include "CDlgSystemSetting.h"
#include "CAnchorLayout.h"
#include "CDarkPalette.h"
#include "CLayoutMetrics.h"
#include "DovarozMessageBox.h"
#include "EditNumber.h"
#include "Duzorivu.h"
#include "resource.h"
#include "COleDialogTemplate.h"
#include "ExtensionModule.h"
#include <algorithm>
#include <utility>

namespace {
// The local settings: defaults, the range accepted after a read and the range accepted on saving.
const long kLockTimeDefault = 10, kPatRecordMaxDefault = 1000, kStudyRefreshDefault = 5, kFourthValue = 1000;

// A value outside the range becomes the default, not the nearest limit: Clamp(75, 1, 60, 10) gives
// 10. Both limits themselves are accepted.
long Clamp(long value, long nMin, long nMax, long nDefault)
{
    return (value < nMin || value > nMax) ? nDefault : value;
}

// ShowRangeMessage formats these with two long values, the minimum first, so each text needs
// exactly two %ld in that order.
const wchar_t kLockTimeMessage[] = L"请输入系统超时锁定时间在%ld～%ld之间！";
const wchar_t kPatRecordMaxMessage[] = L"请输入病人查询最多显示记录数在%ld～%ld之间！";
const wchar_t kStudyRefreshMessage[] = L"请输入检查列表自动刷新时间在%ld～%ld之间！";

// The dialog's layout, in pixels of a 96 DPI screen: the band and the tab control, then what sits
// below the tab row, placed once the row's height is known (in the dialog's pixels already).
enum Anchor : unsigned char { kOrigin, kWidth, kHeight, kTabRow };
void LayoutRules(int nWidth, int nHeight, int* a)
{
    a[kOrigin] = 0;
    a[kWidth] = nWidth;
    a[kHeight] = nHeight;
}
const CAnchorLayout::Item kBandItems[] = {
    {IDC_VEZ_GROUP_LOCAL_INFO, {kOrigin, 0}, {kOrigin, 0}, {kWidth, -5}, {kOrigin, 50}},
    {IDC_VEZ_STATIC_LOCAL_INFO_TITLE, {kOrigin, 0}, {kOrigin, 7}, {kOrigin, 80}, {kOrigin, 50}},
    {IDC_VEZ_STATIC_DOVAROZ_LOCK_TIME, {kOrigin, 90}, {kOrigin, 22}, {kOrigin, 260}, {kOrigin, 42}},
    {IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, {kOrigin, 260}, {kOrigin, 22}, {kOrigin, 310}, {kOrigin, 42}},
    {IDC_VEZ_STATIC_DOVAROZ_PAT_RECORD_MAX, {kOrigin, 340}, {kOrigin, 22}, {kOrigin, 510}, {kOrigin, 42}},
    {IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, {kOrigin, 510}, {kOrigin, 22}, {kOrigin, 560}, {kOrigin, 42}},
    {IDC_VEZ_STATIC_DOVAROZ_STUDY_REFRESH_TIME, {kOrigin, 590}, {kOrigin, 22}, {kOrigin, 760}, {kOrigin, 42}},
    {IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME, {kOrigin, 760}, {kOrigin, 22}, {kOrigin, 800}, {kOrigin, 42}},
    {IDC_VEZ_TAB_SYSTEM_SETTING_TAB, {kOrigin, 0}, {kOrigin, 65}, {kWidth, 0}, {kHeight, -50}},
};
// The pages, keyed by their templates, share one place: the image page is moved first.
const CAnchorLayout::Item kBelowTabRowItems[] = {
    {CDlgDicomImageSetting::IDD, {kOrigin, 2}, {kTabRow, 70}, {kWidth, -2}, {kHeight, -60}},
    {CDlgECGSetting::IDD, {kOrigin, 2}, {kTabRow, 70}, {kWidth, -2}, {kHeight, -60}},
    {IDC_SYSTEM_SETTING_CANCEL, {kWidth, -85}, {kHeight, -40}, {kWidth, -10}, {kHeight, -10}},
    {IDC_SYSTEM_SETTING_OK, {kWidth, -170}, {kHeight, -40}, {kWidth, -95}, {kHeight, -10}},
    {IDC_APPLY, {kWidth, -255}, {kHeight, -40}, {kWidth, -180}, {kHeight, -10}},
};
const CAnchorLayout kBandLayout(kBandItems, &LayoutRules, kTabRow);
const CAnchorLayout kBelowTabRowLayout(kBelowTabRowItems, &LayoutRules, kTabRow);

// The band's title font, as tall as the screen's DPI makes 16 pixels of a 96 DPI screen.
LOGFONTW TitleLogFont(const CDpiScale& dpi)
{
    LOGFONTW lf = {};
    lf.lfHeight = dpi.Scale(16);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = 0x20;
    ::lstrcpynW(lf.lfFaceName, L"Microsoft Sans Serif", LF_FACESIZE);
    return lf;
}

// The height of the row of a tab control made as template nIDD makes 3048, at rcTab on hDialog, in
// the font lf describes: the rectangle it reports for item 0 before any item exists.
int MeasureTabRow(HWND hDialog, UINT nIDD, const RECT& rcTab, const LOGFONTW& lf)
{
    COleDialogTemplate tmpl;
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEW(nIDD), RT_DIALOG);
    if (!tmpl.Load(hInst, MAKEINTRESOURCEW(nIDD)))
        return 0;
    for (const CDialogItem& item : tmpl.GetItems())
        if (item.nID == IDC_VEZ_TAB_SYSTEM_SETTING_TAB && item.pszClass) {
            HWND hTab = ::CreateWindowExW(item.dwExStyle | WS_EX_NOPARENTNOTIFY, item.pszClass, L"",
                                          (item.dwStyle | WS_CHILD) & ~WS_VISIBLE, rcTab.left, rcTab.top,
                                          rcTab.right - rcTab.left, rcTab.bottom - rcTab.top, hDialog, nullptr, hInst,
                                          nullptr);
            if (!hTab)
                return 0;
            CFont font;
            font.CreateFontIndirect(&lf);
            ::SendMessageW(hTab, WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), FALSE);
            RECT rcItem = {0, 0, 0, 0};
            ::SendMessageW(hTab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcItem));
            ::DestroyWindow(hTab);
            return rcItem.bottom - rcItem.top;
        }
    return 0;
}

// A popup handle the dialog will not act on; said in a debug build only.
void TracePopupIgnored(LPCWSTR pszWhat, HWND hWnd)
{
#ifndef NDEBUG
    wchar_t text[96];
    // wsprintfW is not told the buffer's size. The longest word passed here, "registration", gives
    // 56 characters, well within the 96; a longer one has to be counted again.
    wsprintfW(text, L"Dovaroz: popup %s ignored for window %08lx\n", pszWhat,
              static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hWnd)));
    ::OutputDebugStringW(text);
#else
    (void)pszWhat;
    (void)hWnd;
#endif
}
}

IMPLEMENT_DYNAMIC(CDlgSystemSetting, CGnomeDialog)

BEGIN_MESSAGE_MAP(CDlgSystemSetting, CGnomeDialog)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SHOWWINDOW()
    ON_WM_CTLCOLOR()
    ON_WM_WINDOWPOSCHANGED()
    ON_MESSAGE(WM_DPICHANGED, &CDlgSystemSetting::OnDpiChanged)
    ON_BN_CLICKED(IDC_APPLY, &CDlgSystemSetting::OnSystemSettingApply)
    ON_BN_CLICKED(IDC_SYSTEM_SETTING_CANCEL, &CDlgSystemSetting::OnSystemSettingCancel)
    ON_BN_CLICKED(IDC_SYSTEM_SETTING_OK, &CDlgSystemSetting::OnSystemSettingOk)
    ON_EN_CHANGE(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, &CDlgSystemSetting::OnEnChangeVezEditDovarozLockTime)
    ON_EN_CHANGE(IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, &CDlgSystemSetting::OnEnChangeVezEditDovarozPatRecordMax)
    ON_EN_CHANGE(IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME, &CDlgSystemSetting::OnEnChangeVezEditDovarozStudyRefreshTime)
    ON_EN_KILLFOCUS(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, &CDlgSystemSetting::OnEnKillfocusVezEditDovarozLockTime)
    ON_EN_KILLFOCUS(IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, &CDlgSystemSetting::OnEnKillfocusVezEditDovarozPatRecordMax)
    ON_EN_KILLFOCUS(IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME, &CDlgSystemSetting::OnEnKillfocusVezEditDovarozStudyRefreshTime)
    ON_NOTIFY(TCN_SELCHANGE, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, &CDlgSystemSetting::OnTcnSelchangeVezTabSystemSettingTab)
    ON_MESSAGE(WM_SETTING_CHANGED, &CDlgSystemSetting::OnUpdateDovarozChanged)
    ON_MESSAGE(WM_SET_ADD_MODALITY_HWND, &CDlgSystemSetting::OnSetDlgAddModalityHwnd)
    ON_MESSAGE(WM_SET_APPLY_OTHER_MODALITY_HWND, &CDlgSystemSetting::OnSetDlgApplyOtherModalityHwnd)
    ON_MESSAGE(WM_SET_DICOM_LOAD_SETTING_HWND, &CDlgSystemSetting::OnSetDlgDICOMLoadSettingHwnd)
    ON_MESSAGE(WM_SET_DICOM_COLOR_HWND, &CDlgSystemSetting::OnSetDlgDICOMColorHwnd)
    ON_MESSAGE(WM_SET_DICOM_FONT_HWND, &CDlgSystemSetting::OnSetDlgDICOMFontHwnd)
    ON_MESSAGE(WM_CLOSE_POPUP_DLG, &CDlgSystemSetting::OnClosePopupDlg)
    ON_MESSAGE(WM_CLOSE_SETTING_DLG, &CDlgSystemSetting::OnCloseDlg)
    ON_MESSAGE(WM_ENTER_KEY_DOWN, &CDlgSystemSetting::OnEnterKeyDown)
END_MESSAGE_MAP()

CDlgSystemSetting::CDlgSystemSetting(CWnd* pParent)
    : CGnomeDialog(IDD, pParent), m_tabSetting(0),
      m_local(*this, SETTING_GROUP_LOCAL, m_bLocalChanged, CSettingGroup::Owner, CSettingGroup::ClearThenTell),
      m_fieldLockTime(m_editLockTime, kLockTimeMessage),
      m_fieldPatRecordMax(m_editPatRecordMax, kPatRecordMaxMessage),
      m_fieldStudyRefreshTime(m_editStudyRefreshTime, kStudyRefreshMessage)
{
}

// The window must not outlive this body: OnDestroy uses the popup handles and the base's parent
// pointer, and messages can reach this class's handlers only while its part of the object still
// exists.
CDlgSystemSetting::~CDlgSystemSetting()
{
    // The font goes with its owner (the brushes are the palette's); the window, if still there, goes first.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CDlgSystemSetting::DoDataExchange(CDataExchange* pDX)
{
    CGnomeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VEZ_GROUP_LOCAL_INFO, m_grpLocalInfo);
    DDX_Control(pDX, IDC_VEZ_STATIC_LOCAL_INFO_TITLE, m_stLocalInfoTitle);
    DDX_Control(pDX, IDC_VEZ_STATIC_DOVAROZ_LOCK_TIME, m_stLockTime);
    DDX_Control(pDX, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, m_editLockTime);
    DDX_Control(pDX, IDC_VEZ_STATIC_DOVAROZ_PAT_RECORD_MAX, m_stPatRecordMax);
    DDX_Control(pDX, IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, m_editPatRecordMax);
    DDX_Control(pDX, IDC_VEZ_STATIC_DOVAROZ_STUDY_REFRESH_TIME, m_stStudyRefreshTime);
    DDX_Control(pDX, IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME, m_editStudyRefreshTime);
    DDX_Control(pDX, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, m_tabSetting);
    DDX_Control(pDX, IDC_APPLY, m_btnApply);
    DDX_Control(pDX, IDC_SYSTEM_SETTING_CANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_SYSTEM_SETTING_OK, m_btnOK);
}

int CDlgSystemSetting::ShowMessage(LPCWSTR pszText, UINT nStyle)
{
    return DovarozMessageBox(this, pszText, nStyle);
}

int CDlgSystemSetting::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // At WM_CREATE the template's controls have not been created yet, so the page rectangle cannot
    // be asked of m_tabSetting and has to be worked out beforehand. Returning -1 makes the
    // creation of the whole dialog fail.
    if (CGnomeDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Has to be set before PageRectAtOpening, which scales with it.
    m_dpi = CDpiScale::ForWindow(m_hWnd);
    // The ECG page first: the image page's timer then starts last. Both are made at their place,
    // their controls too: nothing is moved again, not even when the ECG page is first shown.
    const CRect rcPage = PageRectAtOpening();
    if (!m_pageECG.CreateAt(CDlgECGSetting::IDD, this, rcPage)) {
        ShowMessage(L"创建ECG设置页面失败！", MB_ICONINFORMATION);
        return -1;
    }
    if (!m_pageDicomImage.CreateAt(CDlgDicomImageSetting::IDD, this, rcPage)) {
        ShowMessage(L"创建DICOM影像设置页面失败！", MB_ICONINFORMATION);
        return -1;
    }
    return 0;
}

BOOL CDlgSystemSetting::OnInitDialog()
{
    CGnomeDialog::OnInitDialog();
    CWnd* pParent = m_pParentWnd ? m_pParentWnd : GetParent();
    if (pParent)
        pParent->SendMessage(WM_SETTING_DLG_HWND, reinterpret_cast<WPARAM>(m_hWnd), 0);

    m_editLockTime.SetRange(1, 60);
    m_editPatRecordMax.SetRange(100, 10000);
    m_editStudyRefreshTime.SetRange(1, 60);

    MakeTitleFont();
    KeepLayoutRoom();

    SetDlgBKColor(CDarkPalette::Window);
    LayOut();
    LoadLocalSetting();

    m_tabSetting.InsertItem(0, L"  影 像 设 置  ");
    m_tabSetting.InsertItem(1, L"  心 电 设 置  ");
    m_pageDicomImage.ShowWindow(SW_SHOW);
    m_pageECG.ShowWindow(SW_HIDE);
    m_tabSetting.SetCurSel(0);

    m_tabSetting.SetBkgndColor(CDarkPalette::Window);
    m_tabSetting.EnableDraw(2);
    m_tabSetting.EnableCustomLook(CDarkPalette::SelectedTab, 0x13);

    for (CMultiModeButton* pButton : {&m_btnApply, &m_btnCancel, &m_btnOK}) {
        pButton->setBKColor(CDarkPalette::Button);
        pButton->setTextColor(CDarkPalette::Text);
    }

    // Loading the edits raised EN_CHANGE: nothing of the local group is unsaved yet.
    m_local.SetChanged(0);
    Invalidate(TRUE);
    return TRUE;
}

void CDlgSystemSetting::CreateTitleFont(CFont& font, const CDpiScale& dpi)
{
    const LOGFONTW lf = TitleLogFont(dpi);
    font.CreateFontIndirect(&lf);
}

void CDlgSystemSetting::MakeTitleFont()
{
    // A CFont that still holds a handle cannot take a new one, so the old font goes first.
    // Controls keep the handle they were given, not a copy of the font, which is why both need
    // SetFont again after every change of DPI.
    if (m_fontTitle.m_hObject)
        m_fontTitle.DeleteObject();
    CreateTitleFont(m_fontTitle, m_dpi);
    m_stLocalInfoTitle.SetFont(&m_fontTitle, TRUE);
    m_tabSetting.SetFont(&m_fontTitle, TRUE);
}

void CDlgSystemSetting::KeepLayoutRoom()
{
    // Dialog units follow the font, whose width grows a little slower than the DPI: the template
    // alone gives less room than the layouts' 854 x 639 pixels of a 96 DPI screen.
    CRect rcClient, rcWindow;
    GetClientRect(&rcClient);
    // At 144 DPI the layout needs 1281 pixels of width; a client area 1250 wide gives nGrowX = 31.
    // A negative value means there is room to spare, and the window is never made smaller.
    const int nGrowX = m_dpi.Scale(854) - rcClient.Width(), nGrowY = m_dpi.Scale(639) - rcClient.Height();
    if (nGrowX <= 0 && nGrowY <= 0)
        return;
    GetWindowRect(&rcWindow);
    // The missing client pixels are added to the outer size, since the frame around the client
    // area stays as thick as it was.
    SetWindowPos(nullptr, 0, 0, rcWindow.Width() + (nGrowX > 0 ? nGrowX : 0),
                 rcWindow.Height() + (nGrowY > 0 ? nGrowY : 0), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgSystemSetting::LayOut()
{
    // The members stand for the controls: no search among the dialog's windows for each.
    const std::pair<int, CWnd*> windows[] = {
        {IDC_VEZ_GROUP_LOCAL_INFO, &m_grpLocalInfo},
        {IDC_VEZ_STATIC_LOCAL_INFO_TITLE, &m_stLocalInfoTitle},
        {IDC_VEZ_STATIC_DOVAROZ_LOCK_TIME, &m_stLockTime},
        {IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, &m_editLockTime},
        {IDC_VEZ_STATIC_DOVAROZ_PAT_RECORD_MAX, &m_stPatRecordMax},
        {IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, &m_editPatRecordMax},
        {IDC_VEZ_STATIC_DOVAROZ_STUDY_REFRESH_TIME, &m_stStudyRefreshTime},
        {IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME, &m_editStudyRefreshTime},
        {IDC_VEZ_TAB_SYSTEM_SETTING_TAB, &m_tabSetting},
        {CDlgDicomImageSetting::IDD, &m_pageDicomImage},
        {CDlgECGSetting::IDD, &m_pageECG},
        {IDC_SYSTEM_SETTING_CANCEL, &m_btnCancel},
        {IDC_SYSTEM_SETTING_OK, &m_btnOK},
        {IDC_APPLY, &m_btnApply},
    };
    const auto find = [&windows](int nId) -> HWND {
        for (const auto& window : windows)
            if (window.first == nId)
                return window.second->m_hWnd;
        return nullptr;
    };
    // Only a control whose place changes is moved: a page made at its place stays, not even a move
    // that changes nothing is sent to it.
    kBandLayout.Apply(m_hWnd, m_dpi, CAnchorLayout::ChangedOnly, {}, find);
    // The height of the tab row, asked of the tab control at its place, before any tab exists.
    CRect rcItem(0, 0, 0, 0);
    m_tabSetting.GetItemRect(0, &rcItem);
    kBelowTabRowLayout.Apply(m_hWnd, m_dpi, CAnchorLayout::ChangedOnly, {rcItem.Height()}, find);
}

CRect CDlgSystemSetting::PageRectAtOpening() const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int cx = std::max(rcClient.Width(), m_dpi.Scale(854)), cy = std::max(rcClient.Height(), m_dpi.Scale(639));
    // The tab row's height depends on the title font, which follows the DPI alone: measured once for
    // each DPI on a tab control like the dialog's, at its place.
    const LOGFONTW lf = TitleLogFont(m_dpi);
    const int ih = CLayoutMetrics::Height(CLayoutMetrics::TabRow, m_dpi, lf, [this, cx, cy, &lf] {
        RECT rcTab = {};
        kBandLayout.Place(IDC_VEZ_TAB_SYSTEM_SETTING_TAB, cx, cy, m_dpi, &rcTab);
        return MeasureTabRow(m_hWnd, IDD, rcTab, lf);
    });
    CRect rcPage;
    kBelowTabRowLayout.Place(CDlgDicomImageSetting::IDD, cx, cy, m_dpi, &rcPage, {ih});
    return rcPage;
}

LRESULT CDlgSystemSetting::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    // The high word of wParam carries the new DPI. It has to reach m_dpi, both pages and the title
    // font before LayOut, which scales with it and asks the tab control for its new row height.
    m_dpi = CDpiScale(HIWORD(wParam));
    m_pageDicomImage.SetDpi(m_dpi);
    m_pageECG.SetDpi(m_dpi);
    MakeTitleFont();
    // The window takes the place the system proposes for the new DPI; the pages then lay out again.
    if (const RECT* pSuggested = reinterpret_cast<const RECT*>(lParam))
        SetWindowPos(nullptr, pSuggested->left, pSuggested->top, pSuggested->right - pSuggested->left,
                     pSuggested->bottom - pSuggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    LayOut();
    Invalidate(TRUE);
    return 0;
}

// Filling the edits raises EN_CHANGE, whose handlers mark the local group as changed. Callers
// therefore have to clear m_bLocalChanged after this call, not before.
void CDlgSystemSetting::LoadLocalSetting()
{
    LocalInfo info;
    XMLGetLocalInfo(&info);  // a failed read leaves the defaults
    info.LockTime = Clamp(info.LockTime, 1, 60, kLockTimeDefault);
    info.PatRecordMax = Clamp(info.PatRecordMax, 1, 10000, kPatRecordMaxDefault);
    info.StudyRefreshTime = Clamp(info.StudyRefreshTime, 1, 60, kStudyRefreshDefault);
    m_editLockTime.SetWindowText(FormatNumber(info.LockTime));
    m_editPatRecordMax.SetWindowText(FormatNumber(info.PatRecordMax));
    m_editStudyRefreshTime.SetWindowText(FormatNumber(info.StudyRefreshTime));
}

long CDlgSystemSetting::SaveLocalSetting()
{
    LocalInfo info;
    auto take = [](CWnd& edit, long nMin, long nMax, long nDefault) {
        long value = EditNumber(edit);
        return (value != 0 && value >= nMin && value <= nMax) ? value : nDefault;
    };
    info.LockTime = take(m_editLockTime, 1, 60, kLockTimeDefault);
    info.PatRecordMax = take(m_editPatRecordMax, 100, 10000, kPatRecordMaxDefault);
    info.StudyRefreshTime = take(m_editStudyRefreshTime, 1, 60, kStudyRefreshDefault);
    info.FourthValue = kFourthValue;
    long nResult = XMLSetLocalInfo(&info);
    if (nResult == STORE_SET_OK)
        m_local.SetChanged(0);
    return nResult;
}


void CDlgSystemSetting::CheckEditOnChange(CRangeField& field)
{
    if (field.IsAbove(field.Value()))
        field.Reject(RangeCheck::Typing);
    m_local.SetChanged(1);
}

void CDlgSystemSetting::CheckEditOnKillFocus(CRangeField& field)
{
    // The repair text raises EN_CHANGE, which marks the group.
    if (field.IsOutside(field.Value()))
        field.Reject(RangeCheck::Leaving);
}

void CDlgSystemSetting::OnEnChangeVezEditDovarozLockTime() { CheckEditOnChange(m_fieldLockTime); }
void CDlgSystemSetting::OnEnChangeVezEditDovarozPatRecordMax() { CheckEditOnChange(m_fieldPatRecordMax); }
void CDlgSystemSetting::OnEnChangeVezEditDovarozStudyRefreshTime() { CheckEditOnChange(m_fieldStudyRefreshTime); }
void CDlgSystemSetting::OnEnKillfocusVezEditDovarozLockTime() { CheckEditOnKillFocus(m_fieldLockTime); }
void CDlgSystemSetting::OnEnKillfocusVezEditDovarozPatRecordMax() { CheckEditOnKillFocus(m_fieldPatRecordMax); }
void CDlgSystemSetting::OnEnKillfocusVezEditDovarozStudyRefreshTime() { CheckEditOnKillFocus(m_fieldStudyRefreshTime); }

LRESULT CDlgSystemSetting::OnUpdateDovarozChanged(WPARAM, LPARAM)
{
    // The pages report from their own initialisation, before this dialog has its buttons.
    if (!m_btnApply.m_hWnd || !m_btnCancel.m_hWnd)
        return 0;
    // The flags are read again on every report and the message's parameters are ignored, so one
    // part becoming clean does not disable Apply while another still has changes.
    m_btnApply.EnableWindow(IsDovarozChanged() ? TRUE : FALSE);
    return 0;
}

int CDlgSystemSetting::IsDovarozChanged()
{
    return (m_bLocalChanged || m_pageDicomImage.m_bSettingChanged || m_pageECG.m_bChanged) ? 1 : 0;
}

long CDlgSystemSetting::SaveDovaroz()
{
    long nResult = STORE_SET_OK;
    if (m_bLocalChanged) {
        nResult = SaveLocalSetting();
        if (nResult != STORE_SET_OK)
            return nResult;
        m_local.Saved();
    }
    if (m_pageDicomImage.m_bSettingChanged) {
        nResult = m_pageDicomImage.SaveModalitySettings();
        if (nResult != STORE_SET_OK)
            return nResult;
    }
    if (m_pageECG.m_bChanged)
        nResult = m_pageECG.SaveECGSetting();
    return nResult;
}

void CDlgSystemSetting::CancelDovaroz()
{
    if (m_bLocalChanged) {
        LoadLocalSetting();
        m_local.SetChanged(0);
    }
    if (m_pageDicomImage.m_bSettingChanged)
        m_pageDicomImage.ReloadModalitySettings();
    if (m_pageECG.m_bChanged)
        m_pageECG.LoadECGSetting();
}

void CDlgSystemSetting::OnSystemSettingApply()
{
    long nResult;
    {
        // The inner scope ends the wait cursor before a message box can appear.
        CWaitCursor wait;
        nResult = SaveDovaroz();
    }
    if (nResult != STORE_SET_OK)
        ShowMessage(L"保存设置失败！", MB_ICONINFORMATION);
}

void CDlgSystemSetting::OnSystemSettingOk()
{
    OnSystemSettingApply();
    // The base is called by name because this class's own OnOK is empty and would leave the dialog
    // open.
    CGnomeDialog::OnOK();
}

void CDlgSystemSetting::OnSystemSettingCancel()
{
    // The unsaved changes are dealt with before the dialog ends, because OnShowWindow asks a
    // question of its own when the window is hidden while a changed flag is still set.
    if (IsDovarozChanged()) {
        if (ShowMessage(L"设置信息已经改变，确定保存吗？", MB_YESNO) == IDYES)
            OnSystemSettingApply();
        else
            CancelDovaroz();
    }
    CGnomeDialog::OnCancel();
}

// Enter on the dialog's own default does nothing: the buttons handle Enter themselves.
void CDlgSystemSetting::OnOK() {}

// Escape and the caption's close button end the dialog at once, without asking.
void CDlgSystemSetting::OnCancel() { EndDialog(IDCANCEL); }

void CDlgSystemSetting::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // Covers the ways of hiding the window that do not pass through the buttons. The flags are
    // checked first, so hiding a dialog without changes asks nothing.
    if (!bShow && IsDovarozChanged()) {
        if (ShowMessage(L"系统设置已经改变，是否保存？", MB_YESNO | MB_ICONQUESTION) == IDYES)
            SaveDovaroz();  // the result is not shown here
        else
            CancelDovaroz();
    }
    CGnomeDialog::OnShowWindow(bShow, nStatus);
}

void CDlgSystemSetting::OnTcnSelchangeVezTabSystemSettingTab(NMHDR*, LRESULT* pResult)
{
    // TCN_SELCHANGE arrives after the selection has changed, so GetCurSel already gives the new
    // tab. Another index, such as -1 for no selection, leaves the pages as they are.
    switch (m_tabSetting.GetCurSel()) {
    case 0:
        m_pageDicomImage.ShowWindow(SW_SHOW);
        m_pageECG.ShowWindow(SW_HIDE);
        break;
    case 1:
        m_pageDicomImage.ShowWindow(SW_HIDE);
        m_pageECG.ShowWindow(SW_SHOW);
        break;
    }
    *pResult = 0;
}

HBRUSH CDlgSystemSetting::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CGnomeDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    CDarkPalette& pal = CDarkPalette::Get();
    // The band's edits are lighter than the pages' fields; list boxes keep the base's answer.
    if (HBRUSH hLook = pal.CtlColor(*pDC, nCtlColor, CDarkPalette::Panel, CDarkPalette::EditBand,
                                    CDarkPalette::Edits | CDarkPalette::Dialog | CDarkPalette::Labels))
        hbr = hLook;
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_VEZ_STATIC_LOCAL_INFO_TITLE) {
        pDC->SetTextColor(pal.TextOn(CDarkPalette::Text, CDarkPalette::TitleBand));
        pDC->SetBkColor(pal.Shown(CDarkPalette::TitleBand));
        hbr = pal.Brush(CDarkPalette::TitleBand);
    }
    return hbr;
}

void CDlgSystemSetting::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CGnomeDialog::OnWindowPosChanged(lpwndpos);
    // The flags carry show or hide only when the visibility changes, so plain moves and resizes
    // return here. The popups are owned windows, not children, and hiding an owner does not hide
    // them; they have to be told one by one.
    UINT nShow = (lpwndpos->flags & SWP_SHOWWINDOW) ? SWP_SHOWWINDOW
                 : (lpwndpos->flags & SWP_HIDEWINDOW) ? SWP_HIDEWINDOW : 0;
    if (!nShow)
        return;
    for (HWND hPopup : {m_hDlgAddModality, m_hDlgApplyOtherModality, m_hDlgDICOMLoadSetting, m_hDlgDICOMColor, m_hDlgDICOMFont})
        if (IsOwnPopup(hPopup))
            ::SetWindowPos(hPopup, nullptr, 0, 0, 0, 0,
                           nShow | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
}

void CDlgSystemSetting::OnDestroy()
{
    // Comes first, while the pages that may own a popup still exist and IsOwnPopup can recognise
    // them.
    ClosePopupDlg();
    CGnomeDialog::OnDestroy();
    CWnd* pParent = m_pParentWnd ? m_pParentWnd : GetParent();
    if (pParent)
        pParent->SendMessage(WM_SETTING_DLG_HWND, 0, 0);
}

void CDlgSystemSetting::ClosePopupDlg()
{
    for (HWND* pSlot : {&m_hDlgAddModality, &m_hDlgApplyOtherModality, &m_hDlgDICOMLoadSetting, &m_hDlgDICOMColor, &m_hDlgDICOMFont}) {
        // The handle is copied and the slot emptied before the message goes out, because a closing
        // popup reports back to the same slot and a nested call must not close it twice. WM_CLOSE
        // takes the way of the popup's close box, so the popup may still ask its own question.
        HWND hPopup = *pSlot;
        *pSlot = nullptr;
        if (IsOwnPopup(hPopup))
            ::SendMessageW(hPopup, WM_CLOSE, 0, 0);
        else if (hPopup)
            TracePopupIgnored(L"close", hPopup);
    }
}

// Tested again at every use, since the system may give the handle of a destroyed window to an
// unrelated one. A window passes if it exists, belongs to this thread and is owned by this dialog
// or by a window inside it, such as a page; a child window has no owner and fails.
BOOL CDlgSystemSetting::IsOwnPopup(HWND hWnd) const
{
    if (!hWnd || !m_hWnd || !::IsWindow(hWnd) || ::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId())
        return FALSE;
    HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
    return hOwner && (hOwner == m_hWnd || ::IsChild(m_hWnd, hOwner));
}

// Only a live window of this thread owned by the dialog or a page is taken: another program can
// name a window, but not make one of the dialog's. Where the message came from says nothing: a
// host may run the dialog inside a message another process sent it, and its popups are then
// registered from inside that message too.
LRESULT CDlgSystemSetting::RegisterPopup(HWND& hSlot, WPARAM wParam)
{
    HWND hPopup = reinterpret_cast<HWND>(wParam);
    if (hPopup && !IsOwnPopup(hPopup)) {
        TracePopupIgnored(L"registration", hPopup);
        return 0;
    }
    hSlot = hPopup;
    return 0;
}

// Each of these five handlers serves one slot; a new kind of popup also needs its slot in the
// lists of OnWindowPosChanged and ClosePopupDlg.
LRESULT CDlgSystemSetting::OnSetDlgAddModalityHwnd(WPARAM wParam, LPARAM) { return RegisterPopup(m_hDlgAddModality, wParam); }
LRESULT CDlgSystemSetting::OnSetDlgApplyOtherModalityHwnd(WPARAM wParam, LPARAM) { return RegisterPopup(m_hDlgApplyOtherModality, wParam); }
LRESULT CDlgSystemSetting::OnSetDlgDICOMLoadSettingHwnd(WPARAM wParam, LPARAM) { return RegisterPopup(m_hDlgDICOMLoadSetting, wParam); }
LRESULT CDlgSystemSetting::OnSetDlgDICOMColorHwnd(WPARAM wParam, LPARAM) { return RegisterPopup(m_hDlgDICOMColor, wParam); }
LRESULT CDlgSystemSetting::OnSetDlgDICOMFontHwnd(WPARAM wParam, LPARAM) { return RegisterPopup(m_hDlgDICOMFont, wParam); }

LRESULT CDlgSystemSetting::OnClosePopupDlg(WPARAM, LPARAM)
{
    ClosePopupDlg();
    return 0;
}

LRESULT CDlgSystemSetting::OnCloseDlg(WPARAM, LPARAM)
{
    // The popups go first, while this window still exists as their owner. The base's OnOK is named
    // because the override here does nothing.
    ClosePopupDlg();
    CGnomeDialog::OnOK();
    return 0;
}

BOOL CDlgSystemSetting::PreTranslateMessage(MSG* pMsg)
{
    // Posted so that the key message finishes its normal way before a button's action can open a
    // message box or end the dialog. The message still goes on to the base.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        PostMessage(WM_ENTER_KEY_DOWN, 0, 0);
    return CGnomeDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgSystemSetting::OnEnterKeyDown(WPARAM, LPARAM)
{
    // The button holding the focus decides, at the time the posted message arrives. With the focus
    // anywhere else, an edit for instance, Enter does nothing here.
    if (m_btnCancel.GetState() & BST_FOCUS)
        OnSystemSettingCancel();
    else if (m_btnOK.GetState() & BST_FOCUS)
        OnSystemSettingOk();
    else if (m_btnApply.GetState() & BST_FOCUS)
        OnSystemSettingApply();
    return 0;
}
