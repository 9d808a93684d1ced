// The system colour and font dialogs through the framework: OnInitDialog and the message map of a
// derived class see the real dialog window; the result is taken only on OK.
#include "Afx.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include <gtest/gtest.h>

namespace {

// Sent to the parent window with the dialog's handle in wParam when it opens, and with 0 when it
// is destroyed.
const UINT WM_PICKER_HWND = WM_USER + 104;

class CProbeColorDialog : public CColorDialog
{
public:
    using CColorDialog::CColorDialog;
    // Outlives the window, so the test can compare it with the handle the parent was sent after
    // DoModal has returned.
    HWND m_hSeen = nullptr;
    int m_nDestroyed = 0;
protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_hSeen = m_hWnd;
        ::SendMessageW(::GetParent(m_hWnd), WM_PICKER_HWND, reinterpret_cast<WPARAM>(m_hWnd), 0);
        return TRUE;
    }
    afx_msg void OnDestroy()
    {
        CDialog::OnDestroy();
        ++m_nDestroyed;
        ::SendMessageW(::GetParent(m_hWnd), WM_PICKER_HWND, 0, 0);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CProbeColorDialog, CColorDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

struct Owner {
    // Declared before wnd because the constructor attaches wnd to the recorder's window. The
    // destructor body runs before either member is destroyed, so wnd lets go of the handle while
    // that window still exists.
    MessageRecorder recorder{WM_PICKER_HWND, WM_PICKER_HWND};
    CWnd wnd;
    Owner() { wnd.Attach(recorder.hwnd()); }
    ~Owner() { wnd.Detach(); }
};

// Types the three values into the dialog's red, green and blue edits, 706 to 708, then posts OK
// instead of sending it, so this callback returns before the dialog begins to close.
void ChooseRgb(HWND hDlg, int r, int g, int b)
{
    SetItemText(hDlg, 706, std::to_wstring(r).c_str());
    SetItemText(hDlg, 707, std::to_wstring(g).c_str());
    SetItemText(hDlg, 708, std::to_wstring(b).c_str());
    PostMessageW(hDlg, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDOK)));
}

TEST(CommonDialogs, ColourChosenOnOkAndRegisteredWhileOpen)
{
    Owner owner;
    ModalDriver driver;
    // Queued before DoModal, which does not return until the dialog has closed.
    driver.act([](HWND h) { ChooseRgb(h, 12, 34, 56); });
    CProbeColorDialog dlg(RGB(250, 250, 0), 0, &owner.wnd);
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(RGB(12, 34, 56), dlg.GetColor());
    ASSERT_NE(nullptr, dlg.m_hSeen);
    EXPECT_EQ(1, dlg.m_nDestroyed);
    auto regs = owner.recorder.only(WM_PICKER_HWND);
    // Exactly two messages, in order: the handle from OnInitDialog, then 0 from OnDestroy. A
    // second OnDestroy would show up here and in m_nDestroyed.
    ASSERT_EQ(2u, regs.size());
    EXPECT_EQ(reinterpret_cast<WPARAM>(dlg.m_hSeen), regs[0].wParam);
    EXPECT_EQ(0u, regs[1].wParam);
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(owner.recorder.hwnd(), driver.seen()[0].owner);
}

TEST(CommonDialogs, ClosedColourDialogKeepsTheInitialColour)
{
    Owner owner;
    ModalDriver driver;
    // Closing counts as cancel, so GetColor must still answer with the colour given to the
    // constructor.
    driver.act([](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); });
    CProbeColorDialog dlg(RGB(0, 0, 255), 0, &owner.wnd);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(RGB(0, 0, 255), dlg.GetColor());
}

TEST(CommonDialogs, FontDialogTakesTheFontOnlyOnOk)
{
    Owner owner;
    ModalDriver driver;
    LOGFONTW lf = {};
    lf.lfHeight = -13;
    lstrcpyW(lf.lfFaceName, L"Tahoma");
    driver.act([](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); });
    {
        CFontDialog dlg(&lf, CF_SCREENFONTS | CF_EFFECTS, nullptr, &owner.wnd);
        // Set directly in the structure before the dialog runs; after a cancel GetColor must
        // return this same red.
        dlg.m_cf.rgbColors = RGB(255, 0, 0);
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        LOGFONTW after;
        dlg.GetCurrentFont(&after);
        // Compares the whole structure, including the characters behind the end of the face name.
        // That works because lf was zeroed at the start and GetCurrentFont has to fill all of
        // after.
        EXPECT_EQ(0, memcmp(&lf, &after, sizeof lf)) << "a cancelled choice changed the font";
        EXPECT_EQ(RGB(255, 0, 0), dlg.GetColor());
    }
    driver.act([](HWND h) { PostMessageW(h, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(h, IDOK))); });
    {
        CFontDialog dlg(&lf, CF_SCREENFONTS | CF_EFFECTS, nullptr, &owner.wnd);
        EXPECT_EQ(IDOK, dlg.DoModal());
        LOGFONTW chosen;
        dlg.GetCurrentFont(&chosen);
        // OK is pressed without choosing anything, so the test asks only for some face name and
        // does not depend on the fonts installed.
        EXPECT_NE(L'\0', chosen.lfFaceName[0]);
    }
    EXPECT_EQ(2u, driver.seen().size());
    EXPECT_EQ(0, driver.unplanned());
}

}  // namespace
