/*
 * Runs a main window with a row of buttons over a log, which drives the settings dialog, the ECG
 * window and the image viewer. A button leads to one method that acts and logs the outcome. The
 * dialog answers by messages: its window handle, and each save, which is passed on to the open
 * viewer or ECG window. Modal and modeless use share m_pDialog, so at most one dialog exists, and
 * a timer clears away a modeless one that has ended.
 */
#include "CHostMainWnd.h"
#include "CDicomViewerWnd.h"
#include "CEcgPreviewWnd.h"

namespace {
// The button identifiers must stay consecutive from ID_OPEN_MODAL to ID_DICOM_VIEW, 100 to 108,
// because the message map routes that range to OnButton. A new button also needs a row in kButtons
// and a case there.
enum {
    ID_OPEN_MODAL = 100, ID_OPEN_MODELESS, ID_SAVE, ID_CANCEL, ID_IS_CHANGED, ID_CLOSE_POPUP, ID_CLOSE_SETTING,
    ID_ECG_VIEW, ID_DICOM_VIEW,
    ID_LOG = 200, ID_WATCH_TIMER = 1
};
struct ButtonDef { int id; const wchar_t* text; };
// The order here is the order from left to right on the window.
const ButtonDef kButtons[] = {
    {ID_OPEN_MODAL, L"系统设置（模态）"},   {ID_OPEN_MODELESS, L"系统设置（非模态）"},
    {ID_SAVE, L"SaveDovaroz"},               {ID_CANCEL, L"CancelDovaroz"},
    {ID_IS_CHANGED, L"IsDovarozChanged"},    {ID_CLOSE_POPUP, L"WM_CLOSE_POPUP_DLG"},
    {ID_CLOSE_SETTING, L"WM_CLOSE_SETTING_DLG"}, {ID_ECG_VIEW, L"心电图"},
    {ID_DICOM_VIEW, L"DICOM 影像"},
};
const int kButtonPadding = 20, kButtonHeight = 28;
}

BEGIN_MESSAGE_MAP(CHostMainWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SETTING_DLG_HWND, &CHostMainWnd::OnSettingDlgHwnd)
    ON_MESSAGE(WM_SETTING_SAVED, &CHostMainWnd::OnSettingSaved)
    ON_CONTROL_RANGE(BN_CLICKED, ID_OPEN_MODAL, ID_DICOM_VIEW, &CHostMainWnd::OnButton)
END_MESSAGE_MAP()

CHostMainWnd::CHostMainWnd() = default;
// Defined where the viewer and ECG classes are complete, as deleting them through the smart
// pointers requires.
CHostMainWnd::~CHostMainWnd() = default;

// Created without WS_VISIBLE, so the caller has to show the window.
BOOL CHostMainWnd::CreateMain()
{
    LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return CreateEx(0, cls, L"Zovoririr 工作站 — 演示宿主", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                    20, 20, 1180, 300, nullptr, nullptr);
}

int CHostMainWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    m_font.CreatePointFont(90, L"MS Shell Dlg");
    // Each button as wide as its text, so that all of them fit on the screen.
    int widths[std::size(kButtons)] = {};
    HDC hdc = ::GetDC(m_hWnd);
    // Measured in the font the buttons will get; the DC's default font would give other widths.
    // The old font goes back before the DC is released.
    HGDIOBJ hOldFont = ::SelectObject(hdc, m_font.GetSafeHandle());
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        SIZE text = {};
        ::GetTextExtentPoint32W(hdc, kButtons[i].text, lstrlenW(kButtons[i].text), &text);
        widths[i] = text.cx + kButtonPadding;
    }
    ::SelectObject(hdc, hOldFont);
    ::ReleaseDC(m_hWnd, hdc);
    // A text 60 wide gives a button of 80, so the first stands at 8 and the next at 8 + 80 + 4 =
    // 92.
    int x = 8;
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonDef& b = kButtons[i];
        // Plain buttons: their clicks reach this window's message map as WM_COMMAND.
        HWND hButton = ::CreateWindowExW(0, L"BUTTON", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                         x, 8, widths[i], kButtonHeight, m_hWnd,
                                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)),
                                         AfxGetInstanceHandle(), nullptr);
        if (!hButton)
            return -1;
        ::SendMessageW(hButton, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);
        x += widths[i] + 4;
    }
    m_log.CreateEx(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                   8, 44, 600, 200, m_hWnd, reinterpret_cast<HMENU>(ID_LOG));
    m_log.SetFont(&m_font);
    Log(L"宿主已启动：Dovaroz.dll 已加载");
    // Ten times a second the timer looks for a modeless dialog that has ended.
    SetTimer(ID_WATCH_TIMER, 100);
    return 0;
}

void CHostMainWnd::OnSize(UINT, int cx, int cy)
{
    if (m_log.m_hWnd)
        m_log.MoveWindow(8, 44, cx - 16, cy - 52);
}

// Does nothing while the list box does not exist, so it may be called at any time.
void CHostMainWnd::Log(const CString& line)
{
    if (!m_log.m_hWnd)
        return;
    SYSTEMTIME t;
    GetLocalTime(&t);
    CString entry;
    entry.Format(L"%02u:%02u:%02u.%03u  %s", t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, line.GetString());
    int n = m_log.AddString(entry);
    // Scrolls the newest entry into view.
    m_log.SetTopIndex(n);
}

LRESULT CHostMainWnd::OnSettingDlgHwnd(WPARAM wParam, LPARAM lParam)
{
    // The two Send methods address this handle, not m_pDialog. A wParam of 0 leaves them no
    // target, and they only log that.
    m_hReportedDialog = reinterpret_cast<HWND>(wParam);
    CString line;
    line.Format(L"WM_SETTING_DLG_HWND  wParam=0x%08lx  lParam=%ld", static_cast<unsigned long>(wParam), static_cast<long>(lParam));
    Log(line);
    return 0;
}

LRESULT CHostMainWnd::OnSettingSaved(WPARAM wParam, LPARAM lParam)
{
    // Indexed by wParam, which is unsigned, so the check against 3 below covers the whole range; a
    // larger value is logged as "?".
    static const wchar_t* const kGroups[] = {L"本地设置", L"影像设置", L"心电设置"};
    CString line;
    line.Format(L"WM_SETTING_SAVED  wParam=%lu (%s)  lParam=%ld", static_cast<unsigned long>(wParam),
                wParam < 3 ? kGroups[wParam] : L"?", static_cast<long>(lParam));
    Log(line);
    // What was saved is shown at once: the open image and the ECG read their settings again.
    if (wParam == 1 && GetViewer())
        GetViewer()->ReloadSettings();
    if (wParam == 2 && GetEcgWindow())
        GetEcgWindow()->ApplyStoredSettings();
    return 0;
}

// Returns when the dialog has closed. The -1 for a dialog already open is also what DoModal
// returns on failure.
INT_PTR CHostMainWnd::OpenModal()
{
    if (m_pDialog) {
        Log(L"系统设置已经打开");
        return -1;
    }
    // Must be cleared before DoModal: its message loop still delivers the timer, and
    // EndModelessIfDone would otherwise destroy the dialog while DoModal is using it.
    m_bModeless = false;
    m_pDialog.reset(new CDlgSystemSetting(this));
    INT_PTR result = m_pDialog->DoModal();
    m_pDialog.reset();
    CString line;
    line.Format(L"DoModal 返回 %ld", static_cast<long>(result));
    Log(line);
    return result;
}

// Returns at once; the dialog then lives in m_pDialog until EndModelessIfDone finds it ended.
BOOL CHostMainWnd::OpenModeless()
{
    if (m_pDialog) {
        Log(L"系统设置已经打开");
        return FALSE;
    }
    m_bModeless = true;
    m_pDialog.reset(new CDlgSystemSetting(this));
    if (!m_pDialog->Create(CDlgSystemSetting::IDD, this)) {
        m_pDialog.reset();
        Log(L"无法创建系统设置对话框");
        return FALSE;
    }
    m_pDialog->ShowWindow(SW_SHOW);
    return TRUE;
}

void CHostMainWnd::EndModelessIfDone()
{
    // A modeless dialog that ended (OK, Cancel, Escape, WM_CLOSE_SETTING_DLG) is hidden: the host
    // destroys it then.
    if (!m_bModeless || !m_pDialog)
        return;
    // A result of -1 means the dialog is still running. One whose window is already gone counts as
    // ended, whatever its result.
    if (m_pDialog->m_hWnd && m_pDialog->GetEndResult() == -1)
        return;
    CString line;
    // Built before the reset, since the result is read from the dialog object.
    line.Format(L"非模态对话框结束，结果 %d", m_pDialog->GetEndResult());
    if (m_pDialog->m_hWnd)
        m_pDialog->DestroyWindow();
    m_pDialog.reset();
    Log(line);
}

void CHostMainWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == ID_WATCH_TIMER)
        EndModelessIfDone();
}

void CHostMainWnd::CallSaveDovaroz()
{
    // The object can exist without a window, so both are checked before the dialog is called; the
    // next two methods do the same.
    if (!m_pDialog || !m_pDialog->m_hWnd)
        return Log(L"没有打开的系统设置对话框");
    CString line;
    line.Format(L"SaveDovaroz() = %ld", m_pDialog->SaveDovaroz());
    Log(line);
}

void CHostMainWnd::CallCancelDovaroz()
{
    if (!m_pDialog || !m_pDialog->m_hWnd)
        return Log(L"没有打开的系统设置对话框");
    m_pDialog->CancelDovaroz();
    Log(L"CancelDovaroz()");
}

void CHostMainWnd::CallIsDovarozChanged()
{
    if (!m_pDialog || !m_pDialog->m_hWnd)
        return Log(L"没有打开的系统设置对话框");
    CString line;
    line.Format(L"IsDovarozChanged() = %d", m_pDialog->IsDovarozChanged());
    Log(line);
}

void CHostMainWnd::SendClosePopup()
{
    if (!m_hReportedDialog)
        return Log(L"没有打开的系统设置对话框");
    ::SendMessageW(m_hReportedDialog, WM_CLOSE_POPUP_DLG, 0, 0);
    Log(L"已发送 WM_CLOSE_POPUP_DLG");
}

void CHostMainWnd::SendCloseSetting()
{
    if (!m_hReportedDialog)
        return Log(L"没有打开的系统设置对话框");
    ::SendMessageW(m_hReportedDialog, WM_CLOSE_SETTING_DLG, 0, 0);
    Log(L"已发送 WM_CLOSE_SETTING_DLG");
    // SendMessage returns once the dialog has handled the message, so a modeless dialog that ended
    // by it is cleared now and not at the next timer tick.
    EndModelessIfDone();
}

// Closing the window leaves the object in m_pEcg, so a window handle is what counts as open.
// GetViewer works the same way.
CEcgPreviewWnd* CHostMainWnd::GetEcgWindow() const
{
    return m_pEcg && m_pEcg->m_hWnd ? m_pEcg.get() : nullptr;
}

CDicomViewerWnd* CHostMainWnd::GetViewer() const
{
    return m_pViewer && m_pViewer->m_hWnd ? m_pViewer.get() : nullptr;
}

CEcgPreviewWnd* CHostMainWnd::OpenEcgPreview()
{
    if (CEcgPreviewWnd* pOpen = GetEcgWindow()) {
        pOpen->SetForegroundWindow();
        return pOpen;
    }
    // Also frees an object left over from a window the user closed.
    m_pEcg.reset(new CEcgPreviewWnd);
    if (!m_pEcg->CreatePreview(this)) {
        m_pEcg.reset();
        Log(L"心电图控件无法创建（EcgViewer.dll 未注册？）");
        return nullptr;
    }
    // Only after creation, because the settings go straight to the control.
    m_pEcg->ApplyStoredSettings();
    Log(L"心电图已打开，显示已保存的心电设置");
    return m_pEcg.get();
}

// Reuses an open viewer or makes a new one; an empty path just opens the window. The viewer is
// returned even when the file fails to load, so a null result means only that there is no window.
CDicomViewerWnd* CHostMainWnd::OpenViewer(const std::wstring& strPath)
{
    CDicomViewerWnd* pViewer = GetViewer();
    if (!pViewer) {
        m_pViewer.reset(new CDicomViewerWnd);
        if (!m_pViewer->CreateViewer(this)) {
            m_pViewer.reset();
            Log(L"DICOM 影像窗口无法创建");
            return nullptr;
        }
        pViewer = m_pViewer.get();
    }
    if (!strPath.empty()) {
        CString line;
        if (pViewer->OpenFile(strPath))
            line.Format(L"已打开 %s（设置：%s）", strPath.c_str(), pViewer->Settings().m_strKey.GetString());
        else
            line = pViewer->Message();
        Log(line);
    }
    return pViewer;
}

void CHostMainWnd::OnButton(UINT nID)
{
    switch (nID) {
    case ID_OPEN_MODAL: OpenModal(); break;
    case ID_OPEN_MODELESS: OpenModeless(); break;
    case ID_SAVE: CallSaveDovaroz(); break;
    case ID_CANCEL: CallCancelDovaroz(); break;
    case ID_IS_CHANGED: CallIsDovarozChanged(); break;
    case ID_CLOSE_POPUP: SendClosePopup(); break;
    case ID_CLOSE_SETTING: SendCloseSetting(); break;
    case ID_ECG_VIEW: OpenEcgPreview(); break;
    case ID_DICOM_VIEW: OpenViewer(); break;
    }
}

// The timer stops first, so no tick looks at the dialog during the teardown. The dialog's window
// is destroyed before its object is freed, and the base class comes last.
void CHostMainWnd::OnDestroy()
{
    KillTimer(ID_WATCH_TIMER);
    m_pViewer.reset();
    m_pEcg.reset();
    if (m_pDialog && m_pDialog->m_hWnd)
        m_pDialog->DestroyWindow();
    m_pDialog.reset();
    CWnd::OnDestroy();
}

// The last call for this window: it ends the message loop with code 0 and does not delete the
// object, which stays with its creator.
void CHostMainWnd::PostNcDestroy() { ::PostQuitMessage(0); }
