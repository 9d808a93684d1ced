#include "SystemSettingFixture.h"
#include "UserInput.h"

const wchar_t kMsgCaption[] = L"Zovoririr信息提示";

void SystemSettingFixture::SetUpTestSuite() { AfxEnableControlContainer(); }

void SystemSettingFixture::SetUp()
{
    SetPumpFilter(&AfxPreTranslateMessage);
    driver.ignoreCaption(L"系统设置");
    ASSERT_TRUE(hostWnd.Attach(host.hwnd()));
    AfxSetMainWnd(&hostWnd);
    ::ShowWindow(host.hwnd(), SW_SHOWNORMAL);
}

void SystemSettingFixture::TearDown()
{
    dlg.reset();
    PumpPending();
    AfxSetMainWnd(nullptr);
    hostWnd.Detach();
    SetPumpFilter(nullptr);
    EXPECT_EQ(0, driver.unplanned()) << "a box opened that the test did not expect";
    EXPECT_EQ(0u, driver.unanswered()) << "a planned box never opened";
}

void SystemSettingFixture::StoreLocal(long lockTime, long patRecordMax, long studyRefreshTime, long fourthValue)
{
    LocalInfo info;
    info.LockTime = lockTime;
    info.PatRecordMax = patRecordMax;
    info.StudyRefreshTime = studyRefreshTime;
    info.FourthValue = fourthValue;
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&info));
}

LocalInfo SystemSettingFixture::StoredLocal()
{
    LocalInfo info;
    info.LockTime = info.PatRecordMax = info.StudyRefreshTime = info.FourthValue = -7;
    XMLGetLocalInfo(&info);
    return info;
}

void SystemSettingFixture::Open()
{
    dlg = std::make_unique<CDlgSystemSetting>(&hostWnd);
    ASSERT_TRUE(dlg->Create(CDlgSystemSetting::IDD, &hostWnd));
    // Above every window of other test programs sharing the desktop: clicks land on it.
    ::SetWindowPos(dlg->m_hWnd, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE);
    dlg->ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dlg->m_hWnd);
    PumpFor(500);  // the image page loads its first modality from a 400 ms timer
}

namespace {
std::function<void()> g_script;
CDlgSystemSetting* g_modal = nullptr;
void CALLBACK ScriptTimer(HWND, UINT, UINT_PTR id, DWORD)
{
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

INT_PTR SystemSettingFixture::RunModal(std::function<void()> script)
{
    dlg = std::make_unique<CDlgSystemSetting>(&hostWnd);
    g_script = [this, script] {
        ::SetWindowPos(dlg->m_hWnd, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE);
        ::SetForegroundWindow(dlg->m_hWnd);
        PumpFor(500);
        script();
    };
    g_modal = dlg.get();
    UINT_PTR t1 = SetTimer(nullptr, 0, 50, ScriptTimer);
    UINT_PTR t2 = SetTimer(nullptr, 0, 20000, WatchdogTimer);
    INT_PTR result = dlg->DoModal();
    KillTimer(nullptr, t1);
    KillTimer(nullptr, t2);
    g_modal = nullptr;
    return result;
}

std::wstring SystemSettingFixture::Text(int id) const
{
    wchar_t buf[256] = {};
    ::GetWindowTextW(Item(id), buf, 256);
    return buf;
}

void SystemSettingFixture::MarkImagePageChanged()
{
    dlg->m_pageDicomImage.m_bSettingChanged = 1;
    dlg->SendMessage(WM_SETTING_CHANGED, 0, 0);
}

void SystemSettingFixture::MarkEcgPageChanged()
{
    dlg->m_pageECG.m_bChanged = 1;
    dlg->SendMessage(WM_SETTING_CHANGED, 0, 0);
}

void SystemSettingFixture::BreakStore()
{
    const std::wstring blocker = store.Folder() + L"\\not-a-folder";
    CTempStore::WriteBytes(blocker, "a file where the store wants its folder");
    CTempStore::Use(blocker + L"\\settings.xml");
}
