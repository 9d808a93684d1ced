// However the dialog goes away, a field left out of its range is repaired without a box; and the
// popup registry acts only on the dialog's own popups, whatever handles it is sent.
#include "SystemSettingFixture.h"
#include "DovarozMessages.h"
#include "UserInput.h"
#include <commctrl.h>
#include <atomic>
#include <string>
#include <thread>

namespace {
enum class Leave { Escape, CancelButton, CloseBox, CloseSettingMessage, HostDestroys };
const struct { Leave how; const char* name; } kLeaves[] = {
    {Leave::Escape, "Escape"},
    {Leave::CancelButton, "the Cancel button"},
    {Leave::CloseBox, "the close box"},
    {Leave::CloseSettingMessage, "WM_CLOSE_SETTING_DLG"},
    {Leave::HostDestroys, "the host destroying the window"},
};

bool ShowsRangeMessage(const std::vector<SeenDialog>& seen)
{
    for (const SeenDialog& d : seen)
        if (d.text().find(L"请输入") != std::wstring::npos)
            return true;
    return false;
}
}

class Closing : public SystemSettingFixture
{
protected:
    void ShowEcgTab()
    {
        HWND hTab = Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB);
        RECT rc;
        TabCtrl_GetItemRect(hTab, 1, &rc);
        MapWindowPoints(hTab, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }
};

TEST_F(Closing, NoRangeMessageWhileTheDialogGoesAway)
{
    StoreLocal(MakeLocal(25, 3000, 7, 1000));
    const struct {
        const char* name;
        bool onEcgPage;
        int id;
        const wchar_t* typed;
    } fields[] = {
        {"lock time 0", false, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"0"},
        {"lock time empty", false, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L""},
        {"query list size 5", false, IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, L"5"},
        {"magnifier width 1", true, IDC_EDIT_MAGNIFIER_WIDTH, L"1"},
        {"magnifier height empty", true, IDC_EDIT_MAGNIFIER_HEIGHT, L""},
    };
    for (const auto& field : fields) {
        for (const auto& leave : kLeaves) {
            SCOPED_TRACE(std::string(field.name) + ", leaving by " + leave.name);
            driver.clear();
            auto typeOutOfRange = [&] {
                if (field.onEcgPage)
                    ShowEcgTab();
                HWND hEdit = ::GetDlgItem(field.onEcgPage ? dlg->m_pageECG.m_hWnd : dlg->m_hWnd, field.id);
                TypeInto(hEdit, field.typed);
                ASSERT_EQ(hEdit, ::GetFocus());
            };
            if (leave.how == Leave::HostDestroys) {
                Open();
                typeOutOfRange();
                dlg->DestroyWindow();
                dlg.reset();
            } else {
                // Cancel asks whether to save the edit: the answer is No.
                if (leave.how == Leave::CancelButton)
                    driver.press(IDNO);
                RunModal([&] {
                    typeOutOfRange();
                    switch (leave.how) {
                    case Leave::Escape: PressKey(VK_ESCAPE); break;
                    case Leave::CancelButton: Click(Item(IDC_SYSTEM_SETTING_CANCEL)); break;
                    case Leave::CloseBox: dlg->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); break;
                    case Leave::CloseSettingMessage: ::SendMessageW(dlg->m_hWnd, WM_CLOSE_SETTING_DLG, 0, 0); break;
                    case Leave::HostDestroys: break;
                    }
                });
            }
            EXPECT_FALSE(ShowsRangeMessage(driver.seen()));
            EXPECT_EQ(0u, driver.unanswered());
            EXPECT_EQ(0, driver.unplanned());
        }
    }
    // Nothing was saved on any of these ways out, so nothing out of range reached the store.
    EXPECT_EQ(25, StoredLocal().LockTime);
    EXPECT_EQ(3000, StoredLocal().PatRecordMax);
}

TEST_F(Closing, LeavingAFieldWithinTheDialogStillSaysWhy)
{
    // The positive side: the same values, left for another field of the dialog, are answered.
    Open();
    driver.press(IDOK);
    TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"0");
    ::SetFocus(Item(IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME));
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_TRUE(ShowsRangeMessage(driver.seen()));
    EXPECT_EQ(L"1", Text(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME));
}

TEST_F(Closing, OnlyTheDialogsOwnPopupsAreRegisteredShownHiddenOrClosed)
{
    Open();
    // A window of another process: a second host program.
    wchar_t folder[MAX_PATH];
    GetModuleFileNameW(nullptr, folder, MAX_PATH);
    *wcsrchr(folder, L'\\') = 0;
    std::wstring command = std::wstring(L"\"") + folder + L"\\DemoHost.exe\" --store \"" + store.Path() + L".other.xml\"";
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &pi));
    struct Find { DWORD pid; HWND found; } find = {pi.dwProcessId, nullptr};
    for (int i = 0; i < 200 && !find.found; ++i) {
        EnumWindows([](HWND h, LPARAM p) WINAPI -> BOOL {
            auto* f = reinterpret_cast<Find*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid == f->pid && IsWindowVisible(h)) {
                f->found = h;
                return FALSE;
            }
            return TRUE;
        }, reinterpret_cast<LPARAM>(&find));
        PumpFor(50);
    }
    ASSERT_NE(nullptr, find.found) << "the other host shows no window";
    const HWND hForeign = find.found;

    dlg->SendMessage(WM_SET_ADD_MODALITY_HWND, reinterpret_cast<WPARAM>(hForeign), 0);
    EXPECT_EQ(nullptr, dlg->m_hDlgAddModality) << "another program's window is not taken";

    // A registration sent from another thread, even naming a real popup of the dialog, is not a
    // popup's own.
    MessageRecorder popup(WM_CLOSE, WM_CLOSE, dlg->m_hWnd);
    std::atomic<bool> sent{false};
    const HWND hDialog = dlg->m_hWnd, hPopup = popup.hwnd();
    std::thread other([&] {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(hDialog, WM_SET_DICOM_COLOR_HWND, reinterpret_cast<WPARAM>(hPopup), 0,
                            SMTO_BLOCK, 5000, &result);
        sent = true;
    });
    while (!sent)
        PumpFor(10);
    other.join();
    EXPECT_EQ(nullptr, dlg->m_hDlgDICOMColor) << "a registration from another thread is not taken";

    // Handles left in slots by popups that are gone, and reused since: one now names the host's
    // own window, one another program's.
    dlg->m_hDlgApplyOtherModality = hostWnd.m_hWnd;
    dlg->m_hDlgDICOMFont = hForeign;
    dlg->ShowWindow(SW_HIDE);
    EXPECT_TRUE(IsWindowVisible(hostWnd.m_hWnd)) << "not hidden with the dialog";
    EXPECT_TRUE(IsWindowVisible(hForeign)) << "not hidden with the dialog";
    dlg->ShowWindow(SW_SHOW);
    ::SendMessageW(dlg->m_hWnd, WM_CLOSE_POPUP_DLG, 0, 0);
    PumpFor(300);
    EXPECT_TRUE(IsWindow(hostWnd.m_hWnd)) << "the host's window survives";
    EXPECT_TRUE(IsWindow(hForeign)) << "the other program's window survives";
    EXPECT_EQ(0u, popup.count(WM_CLOSE));
    EXPECT_EQ(nullptr, dlg->m_hDlgApplyOtherModality);
    EXPECT_EQ(nullptr, dlg->m_hDlgDICOMFont);

    // The dialog's own popup, registered on its own thread, is still taken and closed.
    dlg->SendMessage(WM_SET_DICOM_COLOR_HWND, reinterpret_cast<WPARAM>(popup.hwnd()), 0);
    EXPECT_EQ(popup.hwnd(), dlg->m_hDlgDICOMColor);
    ::SendMessageW(dlg->m_hWnd, WM_CLOSE_POPUP_DLG, 0, 0);
    EXPECT_EQ(1u, popup.count(WM_CLOSE));

    PostMessageW(hForeign, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    DeleteFileW((store.Path() + L".other.xml").c_str());
}
