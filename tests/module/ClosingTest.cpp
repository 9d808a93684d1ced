// However the dialog goes away, a field left out of its range is repaired without a box; and the
// popup registry acts only on the dialog's own popups, whatever handles it is sent.
#include "SystemSettingFixture.h"
#include "DovarozMessages.h"
#include "CDlgColorSetting.h"
#include "UserInput.h"
#include <commctrl.h>
#include <atomic>
#include <functional>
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
    // A range-checked edit of the band, of the ECG page or of the image page.
    HWND FieldOf(bool onEcgPage, int id) const
    {
        if (onEcgPage)
            return ::GetDlgItem(dlg->m_pageECG.m_hWnd, id);
        if (HWND hBand = ::GetDlgItem(dlg->m_hWnd, id))
            return hBand;
        return ::GetDlgItem(dlg->m_pageDicomImage.m_hWnd, id);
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
        {"refresh time 0", false, IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME, L"0"},
        {"magnifier width 1", true, IDC_EDIT_MAGNIFIER_WIDTH, L"1"},
        {"magnifier height empty", true, IDC_EDIT_MAGNIFIER_HEIGHT, L""},
        {"line size 0", false, IDC_EDIT_LABEL_SIZE, L"0"},
        {"overlay height 5", false, IDC_EDIT_FONT_HEIGHT, L"5"},
    };
    for (const auto& field : fields) {
        for (const auto& leave : kLeaves) {
            SCOPED_TRACE(std::string(field.name) + ", leaving by " + leave.name);
            driver.clear();
            auto typeOutOfRange = [&] {
                if (field.onEcgPage)
                    ShowEcgTab();
                HWND hEdit = FieldOf(field.onEcgPage, field.id);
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

// Every range-checked edit follows one rule: left for another field while the dialog stays, a
// value out of its range is answered with the field's own message, the field shows its repair
// value and has the focus back; on every way out of the dialog (above) it is repaired silently.
TEST_F(Closing, EveryRangeCheckedEditLeftForAnotherFieldSaysWhyInItsOwnWords)
{
    const struct {
        const char* name;
        bool onEcgPage;
        int id;
        const wchar_t* typed;
        const wchar_t* message;
        const wchar_t* repaired;
    } fields[] = {
        {"lock time", false, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"0", L"请输入系统超时锁定时间在1～60之间！", L"1"},
        {"query list size", false, IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, L"5", L"请输入病人查询最多显示记录数在100～10000之间！", L"100"},
        {"refresh time", false, IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME, L"0", L"请输入检查列表自动刷新时间在1～60之间！", L"1"},
        {"magnifier width", true, IDC_EDIT_MAGNIFIER_WIDTH, L"1", L"请输入宽度值在20～1020之间！", L"200"},
        {"magnifier height", true, IDC_EDIT_MAGNIFIER_HEIGHT, L"1", L"请输入高度值在20～664之间！", L"200"},
        {"line size", false, IDC_EDIT_LABEL_SIZE, L"0", L"请输入线的大小在1～10之间！", L"1"},
        {"overlay height", false, IDC_EDIT_FONT_HEIGHT, L"5", L"请输入字体高度在8～80之间！", L"10"},
    };
    Open();
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name);
        driver.clear();
        if (field.onEcgPage)
            ShowTab(EcgTab);
        else
            ShowTab(ImageTab);
        const HWND hEdit = FieldOf(field.onEcgPage, field.id);
        ASSERT_NE(nullptr, hEdit);
        ::SetFocus(hEdit);
        TypeInto(hEdit, field.typed);
        EXPECT_TRUE(driver.seen().empty()) << "below its range, typing is not answered";
        // Another field of the dialog: the band's refresh time, or its lock time for that one.
        const int idOther = field.id == IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME ? IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME
                                                                               : IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME;
        driver.press(IDOK);
        ::SetFocus(Item(idOther));
        ASSERT_EQ(1u, driver.seen().size());
        EXPECT_EQ(std::wstring(field.message), driver.seen()[0].text());
        EXPECT_EQ(std::wstring(field.repaired), TextOf(hEdit));
        EXPECT_EQ(hEdit, ::GetFocus()) << "the focus is back in the field";
        EXPECT_EQ(0u, driver.unanswered());
        EXPECT_EQ(0, driver.unplanned());
    }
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

    // Another thread can only name a window: a window of its own is not taken, the dialog's own
    // popup is what it is wherever the message came from.
    MessageRecorder popup(WM_CLOSE, WM_CLOSE, dlg->m_hWnd);
    const HWND hDialog = dlg->m_hWnd, hPopup = popup.hwnd();
    auto sendFromAnotherThread = [&](UINT message, HWND hNamed) {
        std::atomic<bool> sent{false};
        std::thread other([&] {
            DWORD_PTR result = 0;
            SendMessageTimeoutW(hDialog, message, reinterpret_cast<WPARAM>(hNamed), 0, SMTO_BLOCK, 5000, &result);
            sent = true;
        });
        while (!sent)
            PumpFor(10);
        other.join();
    };
    std::atomic<HWND> hThreadWindow{nullptr};
    std::atomic<bool> windowDone{false};
    std::thread owner([&] {
        hThreadWindow = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        while (!windowDone)
            Sleep(10);
        DestroyWindow(hThreadWindow);
    });
    while (!hThreadWindow)
        Sleep(10);
    sendFromAnotherThread(WM_SET_DICOM_COLOR_HWND, hThreadWindow);
    EXPECT_EQ(nullptr, dlg->m_hDlgDICOMColor) << "another thread's window is not taken";
    windowDone = true;
    owner.join();
    sendFromAnotherThread(WM_SET_DICOM_COLOR_HWND, hPopup);
    EXPECT_EQ(hPopup, dlg->m_hDlgDICOMColor) << "the dialog's own popup is taken";
    dlg->SendMessage(WM_SET_DICOM_COLOR_HWND, 0, 0);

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

namespace {
// A window of the test that runs a piece of the test when another program sends it WM_APP.
class CSentMessageWindow
{
public:
    explicit CSentMessageWindow(std::function<void()> onSent) : m_onSent(std::move(onSent))
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = WndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"DovarozSentMessageWindow";
        RegisterClassW(&wc);  // already registered by an earlier test is fine
        m_hWnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                 wc.hInstance, this);
    }
    ~CSentMessageWindow() { DestroyWindow(m_hWnd); }
    HWND hwnd() const { return m_hWnd; }
    bool ran = false;
    bool inSendMessage = false;

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_NCCREATE)
            SetWindowLongPtrW(hWnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<CSentMessageWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (msg == WM_APP && self) {
            self->inSendMessage = InSendMessage() != FALSE;
            self->m_onSent();
            self->ran = true;
            return 1;
        }
        return DefWindowProcW(hWnd, msg, wParam, lParam);
    }
    HWND m_hWnd = nullptr;
    std::function<void()> m_onSent;
};
}

// A host may open the dialog while it answers a message another program sent it: the pickers
// and popups opened then are still the dialog's, registered, hidden, shown and closed with it.
TEST_F(Closing, PopupsOfADialogOpenedInsideAMessageFromAnotherProgramGoWithIt)
{
    PickerWithDialog seen;
    INT_PTR pickerResult = 0;
    HWND emptiedSlot = reinterpret_cast<HWND>(1);
    CSentMessageWindow receiver([&] {
        Open();
        PlanPickerWithDialog(seen);
        CDlgColorSetting colour(RGB(10, 20, 30), 0, &dlg->m_pageDicomImage);
        pickerResult = colour.DoModal();
        emptiedSlot = dlg->m_hDlgDICOMColor;
    });
    ASSERT_NE(nullptr, receiver.hwnd());

    wchar_t folder[MAX_PATH];
    GetModuleFileNameW(nullptr, folder, MAX_PATH);
    *wcsrchr(folder, L'\\') = 0;
    std::wstring command = std::wstring(L"\"") + folder + L"\\SendFromAnotherProcess.exe\" " +
                           std::to_wstring(reinterpret_cast<UINT_PTR>(receiver.hwnd())) + L" " + std::to_wstring(WM_APP);
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &pi));
    EXPECT_TRUE(PumpUntil([&] { return receiver.ran; }, 60000)) << "the other program's message arrived";
    DWORD exitCode = 99;
    WaitForSingleObject(pi.hProcess, 10000);
    GetExitCodeProcess(pi.hProcess, &exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(0u, exitCode) << "the other program had its answer";

    EXPECT_TRUE(receiver.inSendMessage) << "the dialog ran inside a message sent by another process";
    ASSERT_NE(nullptr, seen.picker);
    EXPECT_EQ(seen.picker, seen.slot) << "the picker registered its own window";
    EXPECT_TRUE(seen.hidden);
    EXPECT_TRUE(seen.shown);
    EXPECT_NE(IDOK, pickerResult) << "closed with the dialog's popups, as cancelled";
    EXPECT_FALSE(IsWindow(seen.picker));
    EXPECT_EQ(nullptr, emptiedSlot);
}
