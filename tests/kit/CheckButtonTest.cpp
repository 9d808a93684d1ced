// Check boxes of type 9 (CMultiModeButton) driven by real input: a mouse click on the box or its
// text, and Space while it has the focus, toggle the state, which reads back as 0 or 1.
#include "GalleryFixture.h"
#include "UserInput.h"
#include "KitTestIds.h"
#include "MessageRecorder.h"
#include "Screenshot.h"
#include <gtest/gtest.h>

namespace {

class CheckButtonTest : public GalleryFixture
{
protected:
    // A click inside the button, dx pixels from its left edge.
    CPoint OnCheck1(int dx) const
    {
        CRect rc;
        m_dlg.m_check1.GetWindowRect(&rc);
        return CPoint(rc.left + dx, rc.top + rc.Height() / 2);
    }
    void ClickCheck1(int dx)
    {
        ClickAt(OnCheck1(dx));
        PumpFor(30);
    }
    // State as the module reads it, in both ways the button offers.
    int State() const { return m_dlg.m_check1.check(); }
    int Message() const { return static_cast<int>(m_dlg.m_check1.SendMessage(BM_GETCHECK)); }

};

TEST_F(CheckButtonTest, MouseClicksToggleAndNotifyTheParent)
{
    ASSERT_EQ(9, m_dlg.m_check1.getType());
    EXPECT_EQ(0, State());
    const int kWhere[] = {6, 40, 6, 90};  // on the box, on the text, again on the box, far right
    for (int i = 0; i < 4; ++i) {
        ClickCheck1(kWhere[i]);
        EXPECT_EQ((i + 1) % 2, State()) << "after click " << i + 1;
        EXPECT_EQ((i + 1) % 2, Message());
        EXPECT_EQ(i + 1, m_dlg.m_nClicks1);
    }
    EXPECT_EQ(1, m_dlg.m_check2.check()) << "the other box is untouched";
}

TEST_F(CheckButtonTest, QuickSecondClickTogglesAgain)
{
    // Within the double-click time at the same place: the button class would call it a double click.
    DoubleClickAt(OnCheck1(6));
    PumpFor(30);
    EXPECT_EQ(0, State());
    EXPECT_EQ(2, m_dlg.m_nClicks1);
}

TEST_F(CheckButtonTest, SpaceTogglesTheFocusedBox)
{
    m_dlg.m_check1.SetFocus();
    ASSERT_EQ(m_dlg.m_check1.m_hWnd, ::GetFocus());
    for (int i = 1; i <= 3; ++i) {
        KeyEvent(VK_SPACE, true);
        PumpFor(10);
        KeyEvent(VK_SPACE, false);
        PumpFor(20);
        EXPECT_EQ(i % 2, State()) << "after Space " << i;
        EXPECT_EQ(i % 2, Message());
    }
    EXPECT_EQ(3, m_dlg.m_nClicks1);
    Image shot = Image::captureClient(m_dlg.m_hWnd);
    shot.writePng(ScreenshotDir() + L"\\kit-check-focused.png");
}

TEST_F(CheckButtonTest, StateSetByTheOwnerReadsBackAsZeroOrOne)
{
    m_dlg.m_check1.SetCheck(BST_CHECKED);
    EXPECT_EQ(1, State());
    m_dlg.m_check1.setCheck(0);
    EXPECT_EQ(0, Message());
    m_dlg.m_check1.check(5);  // any non-zero value ticks
    EXPECT_EQ(1, State());
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(m_dlg.m_hWnd, IDC_G_CHECK1));
    EXPECT_EQ(0, m_dlg.m_nClicks1) << "setting the state is no click";
}

// The same click on a kit check box ticks it, and on the push button it is a click (the parent
// hears it) that leaves the state at 0: the state stays because the button is a push button, not
// because the click went elsewhere.
TEST_F(CheckButtonTest, APushButtonDoesNotToggle)
{
    Click(m_dlg.m_check1.m_hWnd);
    PumpFor(30);
    ASSERT_EQ(1, State()) << "the same click ticks a check box";
    Click(m_dlg.m_button.m_hWnd);
    PumpFor(30);
    EXPECT_EQ(1, m_dlg.m_nButtonClicks) << "the click reached the push button";
    EXPECT_EQ(0, m_dlg.m_button.check());
    EXPECT_EQ(0, static_cast<int>(m_dlg.m_button.SendMessage(BM_GETCHECK)));
}

}  // namespace
