// The ECG page as a user meets it: inside the real settings dialog, opened modelessly by a window
// standing in for the host (its parent and the application's main window, recording what they
// receive), on a store file of its own, with the driver that answers the boxes and pickers.
#pragma once
#include "CDlgSystemSetting.h"
#include "CEcgCallRecorder.h"
#include "Duzorivu.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "TempStore.h"
#include "resource.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

extern const wchar_t kMsgCaption[];  // "Zovoririr信息提示"

// The colours the real control reports before any is set (its README): waveform, grid,
// background, lead text, scale.
extern const COLORREF kViewerDefaultColours[5];

class EcgPageFixture : public ::testing::Test
{
public:
    // A complete valid record: every field differs from the defaults and the repair values.
    static EcgSettingInfo Sample();

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static void Store(const EcgSettingInfo& info);
    // What the store holds now (read into a fresh record).
    static EcgSettingInfo Stored();

    // The preview's calls are recorded from the next Open on.
    void Record();
    // Creates the dialog with the host window as parent, shows it on the ECG tab.
    void Open();

    CDlgECGSetting& Page() { return dlg->m_pageECG; }
    HWND Item(int id) const { return ::GetDlgItem(dlg->m_pageECG.m_hWnd, id); }
    std::wstring Text(int id) const;
    int Selection(int id) const { return static_cast<int>(::SendMessageW(Item(id), CB_GETCURSEL, 0, 0)); }
    std::wstring SelectedText(int id) const;
    int SliderPos(int id) const { return static_cast<int>(::SendMessageW(Item(id), TBM_GETPOS, 0, 0)); }
    bool Visible(int id) const { return (::GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
    bool ApplyEnabled() const { return ::IsWindowEnabled(::GetDlgItem(dlg->m_hWnd, IDC_APPLY)) != FALSE; }
    int FocusId() const { return ::GetDlgCtrlID(::GetFocus()); }

    // What a user's choice in a list sends the page.
    void Choose(int id, int index);
    // A slider moved to a position: one notification of the drag.
    void Slide(int id, int pos);
    // Typing into an edit that has the focus, and leaving it for another control.
    void Type(int id, const wchar_t* text);
    void Leave(int idTo);

    // The control's own answers (its dispatch, not the page's view of it).
    COLORREF PreviewColour(short item);
    short PreviewGrid();
    // The swatch as the screen shows it now: pending paints are done, nothing is forced.
    COLORREF SwatchOnScreen();

    CTempStore store;
    std::unique_ptr<CEcgCallRecorder> recorder;
    MessageRecorder host;
    CWnd hostWnd;
    ModalDriver driver;
    std::unique_ptr<CDlgSystemSetting> dlg;
};

bool operator==(const EcgItemColor& a, const EcgItemColor& b);
bool operator==(const EcgFilterParam& a, const EcgFilterParam& b);
std::ostream& operator<<(std::ostream& os, const EcgItemColor& c);
std::ostream& operator<<(std::ostream& os, const EcgFilterParam& p);
