/*
 * Opens the settings dialog in one of two ways and takes it down again. Open creates it modelessly
 * and returns with its window up, while RunModal blocks in DoModal and works it from a timer. Both
 * keep the object in dlg until Close or the next opening, and ShowTab and the popup calls need its
 * window alive. LookAtPopup queues its answer in the driver before calling OpenPopup, because the
 * click that opens a popup returns only after the popup's modal loop has ended.
 */
#include "CSettingDialogBench.h"
#include <commctrl.h>

const wchar_t kMsgCaption[] = L"Zovoririr信息提示";

CSettingDialogBench::CSettingDialogBench()
{
    AfxEnableControlContainer();
    SetPumpFilter(&AfxPreTranslateMessage);
    // The settings dialog is itself a top-level dialog window: without this the driver would spend
    // the first plan on it, or close it as unplanned.
    driver.ignoreCaption(L"系统设置");
    if (hostWnd.Attach(host.hwnd()))
        AfxSetMainWnd(&hostWnd);
    ::ShowWindow(host.hwnd(), SW_SHOWNORMAL);
}

CSettingDialogBench::~CSettingDialogBench()
{
    Close();  // what stayed is the caller's to check; here it only must not outlive the host
    AfxSetMainWnd(nullptr);
    // hostWnd only borrows the recorder's window; a CWnd destroyed while still attached would
    // destroy that window too.
    hostWnd.Detach();
    SetPumpFilter(nullptr);
}

bool CSettingDialogBench::Open(Tab tab)
{
    dlg = std::make_unique<CDlgSystemSetting>(&hostWnd);
    if (!dlg->Create(CDlgSystemSetting::IDD, &hostWnd))
        return false;
    ::SetWindowPos(dlg->m_hWnd, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE);
    dlg->ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dlg->m_hWnd);
    if (tab != ImageTab)
        ShowTab(tab);
    PumpFor(500);  // the image page loads its first modality from a 400 ms timer
    CWnd& page = tab == ImageTab ? static_cast<CWnd&>(dlg->m_pageDicomImage) : dlg->m_pageECG;
    return page.IsWindowVisible() != FALSE;
}

void CSettingDialogBench::OpenPopup(Popup popup)
{
    static const struct { Popup popup; Tab tab; int nButton; } kButtons[] = {
        {AddRemoveModalities, ImageTab, IDC_BTN_ADD_REMOVE_MODALITY},
        {ApplyToOtherModalities, ImageTab, IDC_BTN_APPLY_TO_OTHER_MODALITY},
        {OverlayColourPicker, ImageTab, IDC_BTN_COLOR_SETTING},
        {AnnotationFontPicker, ImageTab, IDC_BTN_LABEL_FONT},
    };
    for (const auto& b : kButtons)
        if (b.popup == popup) {
            ShowTab(b.tab);
            ::SendMessageW(ImageItem(b.nButton), BM_CLICK, 0, 0);
            return;
        }
    // RangeMessage has no row in the table: it is the one popup raised by an edit instead of a
    // button.
    ShowTab(EcgTab);
    SetItemText(EcgPage().m_hWnd, IDC_EDIT_MAGNIFIER_HEIGHT, L"700");
}

bool CSettingDialogBench::LookAtPopup(Popup popup, const std::function<void(HWND)>& look)
{
    bool bSeen = false;
    driver.act([&](HWND hPopup) {
        bSeen = true;
        look(hPopup);
        ::PostMessageW(hPopup, WM_CLOSE, 0, 0);
    });
    OpenPopup(popup);
    return bSeen;
}

void CSettingDialogBench::ShowTab(Tab tab)
{
    HWND hTab = Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB);
    ::SendMessageW(hTab, TCM_SETCURSEL, tab, 0);
    // TCM_SETCURSEL changes the selection without sending TCN_SELCHANGE, so the notification is
    // built and sent by hand.
    NMHDR nm = {hTab, static_cast<UINT_PTR>(IDC_VEZ_TAB_SYSTEM_SETTING_TAB), static_cast<UINT>(TCN_SELCHANGE)};
    dlg->SendMessage(WM_NOTIFY, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, reinterpret_cast<LPARAM>(&nm));
}

namespace {
// A timer callback gets no pointer from its caller, so the script and the running dialog are
// handed over here.
std::function<void()> g_script;
CDlgSystemSetting* g_modal = nullptr;
void CALLBACK ScriptTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    // Killed first, because the script pumps messages for 500 ms and a 50 ms timer left alive
    // would fire again inside it.
    KillTimer(nullptr, id);
    auto script = std::move(g_script);
    if (script)
        script();
}
void CALLBACK WatchdogTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (g_modal && g_modal->m_hWnd)
        g_modal->EndDialog(-2);
}
}

INT_PTR CSettingDialogBench::RunModal(std::function<void()> script)
{
    dlg = std::make_unique<CDlgSystemSetting>(&hostWnd);
    g_script = [this, script] {
        ::SetWindowPos(dlg->m_hWnd, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE);
        ::SetForegroundWindow(dlg->m_hWnd);
        PumpFor(500);
        script();
    };
    g_modal = dlg.get();
    // Both timers are set before DoModal blocks and are dispatched by its message loop: the script
    // after 50 ms, the watchdog after 20 s.
    UINT_PTR t1 = SetTimer(nullptr, 0, 50, ScriptTimer);
    UINT_PTR t2 = SetTimer(nullptr, 0, 20000, WatchdogTimer);
    INT_PTR result = dlg->DoModal();
    KillTimer(nullptr, t1);
    KillTimer(nullptr, t2);
    g_modal = nullptr;
    return result;
}

std::string CSettingDialogBench::Close()
{
    std::string stayed;
    if (!dlg)
        return stayed;
    // MFC clears m_hWnd when a window is destroyed, so the handles are copied while they can still
    // be read. After RunModal hDlg is already null, and the check of what the host was told is
    // skipped.
    const HWND hDlg = dlg->m_hWnd, hImage = dlg->m_pageDicomImage.m_hWnd, hEcg = dlg->m_pageECG.m_hWnd;
    if (hDlg)
        dlg->DestroyWindow();
    PumpPending();
    if (hDlg && ::IsWindow(hDlg))
        stayed += "the dialog's window; ";
    if (hImage && ::IsWindow(hImage))
        stayed += "the image page's window; ";
    if (hEcg && ::IsWindow(hEcg))
        stayed += "the ECG page's window; ";
    if (hDlg) {
        const auto told = host.only(WM_SETTING_DLG_HWND);
        if (told.empty() || told.back().wParam != 0)
            stayed += "the host was not told that the window is gone; ";
    }
    dlg.reset();
    PumpPending();
    return stayed;
}

std::wstring CSettingDialogBench::TextOf(HWND hWnd)
{
    // Texts longer than 255 characters come back cut.
    wchar_t buf[256] = {};
    ::GetWindowTextW(hWnd, buf, 256);
    return buf;
}

void CSettingDialogBench::MarkImagePageChanged()
{
    dlg->m_pageDicomImage.m_bSettingChanged = 1;
    dlg->SendMessage(WM_SETTING_CHANGED, 0, 0);
}

void CSettingDialogBench::MarkEcgPageChanged()
{
    dlg->m_pageECG.m_bChanged = 1;
    dlg->SendMessage(WM_SETTING_CHANGED, 0, 0);
}

void CSettingDialogBench::BreakStore()
{
    const std::wstring blocker = store.Folder() + L"\\not-a-folder";
    CTempStore::WriteBytes(blocker, "a file where the store wants its folder");
    CTempStore::Use(blocker + L"\\settings.xml");
}
