// The settings dialog as a host opens it: a store of its own, a window standing in for the host
// (its parent and the application's main window, recording what they receive), and the driver
// that answers the message boxes and pickers the dialog opens.
#pragma once
#include "CDlgSystemSetting.h"
#include "Duzorivu.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "TempStore.h"
#include "resource.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

extern const wchar_t kMsgCaption[];  // "Zovoririr信息提示"

class SystemSettingFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Writes the local settings record as the store will hand it out.
    static void StoreLocal(long lockTime, long patRecordMax, long studyRefreshTime, long fourthValue);
    // The record the store holds now; every field -7 when it holds none.
    static LocalInfo StoredLocal();

    // Creates the dialog modelessly with the host window as parent, shows it and lets the
    // image page's first load run.
    void Open();
    // Runs the dialog modally; the script runs once from inside its modal loop. Returns DoModal's
    // result (-2 when the dialog had to be ended by the watchdog).
    INT_PTR RunModal(std::function<void()> script);

    HWND Item(int id) const { return ::GetDlgItem(dlg->m_hWnd, id); }
    std::wstring Text(int id) const;
    bool ApplyEnabled() const { return ::IsWindowEnabled(Item(IDC_APPLY)) != FALSE; }
    int FocusId() const { return ::GetDlgCtrlID(::GetFocus()); }
    // Marks a page changed as the page itself does: flag, then the notification to its parent.
    void MarkImagePageChanged();
    void MarkEcgPageChanged();
    // Points the store at a path that cannot be written (its folder is a file).
    void BreakStore();
    // Messages the host window received of one kind.
    size_t HostReceived(UINT message) const { return host.count(message); }

    CTempStore store;
    MessageRecorder host;
    CWnd hostWnd;
    ModalDriver driver;
    std::unique_ptr<CDlgSystemSetting> dlg;
};
