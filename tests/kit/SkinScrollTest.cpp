// Skinned scroll bars (CSkinScrollWnd) on the gallery's available list (a list view) and its check
// list (a list box): the list's own bars are hidden under the skin, the skin is dark, and real
// clicks, drags and wheel turns on it scroll the list; scrolling the list otherwise moves the skin.
#include "GalleryFixture.h"
#include "CDarkPalette.h"
#include "UserInput.h"
#include "KitTestIds.h"
#include "MessageRecorder.h"
#include "Screenshot.h"
#include <gtest/gtest.h>

namespace {

class SkinScrollTest : public GalleryFixture
{
protected:
    int Top() const { return m_dlg.m_listAvailable.GetTopIndex(); }
    int PerPage() const { return m_dlg.m_listAvailable.GetCountPerPage(); }
    CRect Part(int nPart) const { return m_dlg.m_skinAvailable.GetPartRect(SB_VERT, nPart); }
    void Click(POINT pt)
    {
        ClickAt(pt);
        PumpFor(20);
        // Clicks apart in time, so that none is a double click.
        PumpFor(GetDoubleClickTime() / 10);
    }

};

TEST_F(SkinScrollTest, TheSkinCoversTheListsOwnBarAndIsDark)
{
    CRect rcDown = Part(CSkinScrollWnd::PartLineDown);
    ASSERT_FALSE(rcDown.IsRectEmpty());
    EXPECT_EQ(m_dlg.m_listAvailable.m_hWnd, m_dlg.m_skinAvailable.GetSkinnedWindow());
    // The pointer over the bar finds the skin, not the list; over the rows it finds the list.
    EXPECT_EQ(m_dlg.m_skinAvailable.m_hWnd, ::WindowFromPoint(rcDown.CenterPoint()));
    CRect rcList;
    m_dlg.m_listAvailable.GetWindowRect(&rcList);
    EXPECT_EQ(m_dlg.m_listAvailable.m_hWnd, ::WindowFromPoint(CPoint(rcList.left + 30, rcList.top + 60)));
    EXPECT_EQ(m_dlg.m_listAvailable.m_hWnd, ::GetDlgItem(m_dlg.m_hWnd, IDC_G_SORTLIST)) << "the list keeps its parent";

    Image shot = Image::captureClient(m_dlg.m_hWnd);
    CRect rcBar = m_dlg.RectOf(m_dlg.m_listAvailable);
    rcBar.left = rcBar.right - 2 - GetSystemMetrics(SM_CXVSCROLL);
    rcBar.DeflateRect(0, 2);
    rcBar.right -= 2;
    shot.writePng(ScreenshotDir() + L"\\kit-skinned-list.png");
    EXPECT_GT(shot.count(CDarkPalette::Track, rcBar), 200) << "the dark track";
    EXPECT_GT(shot.count(CDarkPalette::Thumb, rcBar), 50) << "the thumb";
    EXPECT_EQ(0, shot.count(GetSysColor(COLOR_SCROLLBAR), rcBar));
    EXPECT_EQ(0, shot.count(GetSysColor(COLOR_BTNFACE), rcBar));
}

TEST_F(SkinScrollTest, ArrowsAndTrackScrollTheList)
{
    ASSERT_EQ(0, Top());
    Click(Part(CSkinScrollWnd::PartLineDown).CenterPoint());
    EXPECT_EQ(1, Top());
    Click(Part(CSkinScrollWnd::PartLineDown).CenterPoint());
    EXPECT_EQ(2, Top());
    Click(Part(CSkinScrollWnd::PartLineUp).CenterPoint());
    EXPECT_EQ(1, Top());
    int nPage = PerPage();
    ASSERT_GT(nPage, 2);
    CRect rcPageDown = Part(CSkinScrollWnd::PartPageDown);
    Click(CPoint(rcPageDown.CenterPoint().x, rcPageDown.bottom - 2));
    EXPECT_EQ(1 + nPage, Top());
    CRect rcPageUp = Part(CSkinScrollWnd::PartPageUp);
    Click(CPoint(rcPageUp.CenterPoint().x, rcPageUp.top + 1));
    EXPECT_EQ(1, Top());
}

TEST_F(SkinScrollTest, HoldingTheArrowRepeats)
{
    PointerDown(Part(CSkinScrollWnd::PartLineDown).CenterPoint());
    PumpFor(700);
    ReleasePointer();
    PumpFor(20);
    EXPECT_GT(Top(), 3) << "repeated while held";
}

TEST_F(SkinScrollTest, DraggingTheThumbScrollsAndTheThumbFollowsTheList)
{
    CRect rcThumb = Part(CSkinScrollWnd::PartThumb);
    CRect rcDown = Part(CSkinScrollWnd::PartLineDown);
    ASSERT_FALSE(rcThumb.IsRectEmpty());
    CPoint grab = rcThumb.CenterPoint();
    PointerDown(grab);
    PumpFor(20);
    for (int y = grab.y; y <= rcDown.top + 20; y += 10) {
        PointerMove({grab.x, y}, 1);
        PumpFor(10);
    }
    ReleasePointer();
    PumpFor(30);
    const int nLast = CKitGallery::kAvailableItems - PerPage();
    EXPECT_EQ(nLast, Top()) << "dragged to the end";
    CRect rcAtEnd = Part(CSkinScrollWnd::PartThumb);
    EXPECT_EQ(rcDown.top, rcAtEnd.bottom);

    // Back half way.
    PointerDown(rcAtEnd.CenterPoint());
    PumpFor(20);
    CRect rcUp = Part(CSkinScrollWnd::PartLineUp);
    int yMid = (rcUp.bottom + rcDown.top) / 2;
    PointerMove({grab.x, yMid}, 1);
    PumpFor(20);
    ReleasePointer();
    PumpFor(30);
    EXPECT_NEAR(nLast / 2, Top(), 2);

    // Keyboard in the list: Home scrolls to the top, and the thumb goes with it.
    m_dlg.m_listAvailable.SetFocus();
    m_dlg.m_listAvailable.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    PumpPending();
    EXPECT_EQ(0, Top());
    EXPECT_EQ(rcUp.bottom, Part(CSkinScrollWnd::PartThumb).top);
    EXPECT_TRUE(Part(CSkinScrollWnd::PartPageUp).IsRectEmpty());
}

TEST_F(SkinScrollTest, TheWheelOverTheSkinScrollsTheList)
{
    PointerMove(Part(CSkinScrollWnd::PartThumb).CenterPoint(), 1);
    PumpFor(10);
    Wheel(-WHEEL_DELTA);
    PumpFor(30);
    EXPECT_GT(Top(), 0);
}

TEST_F(SkinScrollTest, TheSkinFollowsItemsAndSizeAndGoesWhenNotNeeded)
{
    CRect rcThumb = Part(CSkinScrollWnd::PartThumb);
    for (int i = 0; i < 40; ++i)
        m_dlg.m_listAvailable.AddItem(L"更多");
    PumpPending();
    EXPECT_LT(Part(CSkinScrollWnd::PartThumb).Height(), rcThumb.Height()) << "more rows, smaller thumb";

    m_dlg.m_listAvailable.DeleteAllItems();
    m_dlg.m_listAvailable.AddItem(L"仅一项");
    PumpPending();
    EXPECT_FALSE(m_dlg.m_skinAvailable.IsWindowVisible()) << "no bar, no skin";

    for (int i = 0; i < 30; ++i)
        m_dlg.m_listAvailable.AddItem(L"再来");
    m_dlg.m_listAvailable.MoveWindow(20, 170, 180, 140);
    PumpPending();
    EXPECT_TRUE(m_dlg.m_skinAvailable.IsWindowVisible());
    CRect rcClient;
    m_dlg.m_listAvailable.GetClientRect(&rcClient);
    m_dlg.m_listAvailable.ClientToScreen(&rcClient);
    CRect rcDown = Part(CSkinScrollWnd::PartLineDown);
    EXPECT_EQ(rcClient.right + GetSystemMetrics(SM_CXVSCROLL), rcDown.right) << "moved with the list";
    EXPECT_EQ(rcClient.bottom, rcDown.bottom);
    EXPECT_EQ(rcClient.left, m_dlg.m_skinAvailable.GetPartRect(SB_HORZ, CSkinScrollWnd::PartLineUp).left);

    m_dlg.m_listAvailable.ShowWindow(SW_HIDE);
    PumpPending();
    EXPECT_FALSE(m_dlg.m_skinAvailable.IsWindowVisible());
}

TEST_F(SkinScrollTest, AListBoxScrollsThroughItsSkinToo)
{
    CSkinScrollWnd& skin = m_dlg.m_skinCheckList;
    ASSERT_FALSE(skin.GetPartRect(SB_VERT, CSkinScrollWnd::PartLineDown).IsRectEmpty());
    EXPECT_EQ(0, m_dlg.m_checkList.GetTopIndex());
    Click(skin.GetPartRect(SB_VERT, CSkinScrollWnd::PartLineDown).CenterPoint());
    EXPECT_EQ(1, m_dlg.m_checkList.GetTopIndex());
}

TEST_F(SkinScrollTest, UnskinningGivesTheListItsOwnBarsBack)
{
    HWND hSkin = m_dlg.m_skinAvailable.m_hWnd;
    m_dlg.m_skinAvailable.UnskinWindow();
    EXPECT_FALSE(::IsWindow(hSkin));
    EXPECT_EQ(nullptr, m_dlg.m_skinAvailable.GetSkinnedWindow());
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ERROR, ::GetWindowRgn(m_dlg.m_listAvailable.m_hWnd, hRgn)) << "no region left on the list";
    ::DeleteObject(hRgn);
    // Skinning again works, and destroying the list releases the skin.
    ASSERT_TRUE(m_dlg.m_skinAvailable.SkinWindow(&m_dlg.m_listAvailable));
    hSkin = m_dlg.m_skinAvailable.m_hWnd;
    EXPECT_TRUE(::IsWindow(hSkin));
    m_dlg.m_listAvailable.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hSkin));
    EXPECT_EQ(nullptr, m_dlg.m_skinAvailable.GetSkinnedWindow());
    EXPECT_FALSE(m_dlg.m_skinAvailable.SkinWindow(nullptr));
}

// A procedure another party puts on the list after the skin: it counts what passes it.
WNDPROC g_pfnBelow = nullptr;
int g_nPassed = 0;
LRESULT CALLBACK CountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++g_nPassed;
    return ::CallWindowProcW(g_pfnBelow, hWnd, message, wParam, lParam);
}

TEST_F(SkinScrollTest, AProcedureAboveTheSkinKeepsWorkingWhenTheSkinLetsGoAndComesBack)
{
    HWND hList = m_dlg.m_listAvailable.m_hWnd;
    g_nPassed = 0;
    g_pfnBelow = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
    ASSERT_NE(nullptr, g_pfnBelow);

    // Under another procedure the skin cannot take its own out: it lets go and the list still
    // answers through both.
    HWND hSkin = m_dlg.m_skinAvailable.m_hWnd;
    m_dlg.m_skinAvailable.UnskinWindow();
    EXPECT_FALSE(::IsWindow(hSkin));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&CountingProc), ::GetWindowLongPtrW(hList, GWLP_WNDPROC));
    EXPECT_EQ(CKitGallery::kAvailableItems, m_dlg.m_listAvailable.GetItemCount());
    EXPECT_GT(g_nPassed, 0);
    m_dlg.m_listAvailable.EnsureVisible(CKitGallery::kAvailableItems - 1, FALSE);
    PumpPending();
    EXPECT_GT(Top(), 0) << "the list itself still scrolls";

    // Skinned again below the other procedure: the skin follows the list once more.
    ASSERT_TRUE(m_dlg.m_skinAvailable.SkinWindow(&m_dlg.m_listAvailable));
    const CRect rcThumb = Part(CSkinScrollWnd::PartThumb);
    ASSERT_FALSE(rcThumb.IsRectEmpty());
    m_dlg.m_listAvailable.EnsureVisible(0, FALSE);
    PumpPending();
    EXPECT_LT(Part(CSkinScrollWnd::PartThumb).top, rcThumb.top) << "the thumb went up with the list";
    Click(Part(CSkinScrollWnd::PartLineDown).CenterPoint());
    EXPECT_EQ(1, Top()) << "and the bar scrolls it";

    // Destroying the list passes through both procedures and releases the skin.
    hSkin = m_dlg.m_skinAvailable.m_hWnd;
    m_dlg.m_listAvailable.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hSkin));
    EXPECT_EQ(nullptr, m_dlg.m_skinAvailable.GetSkinnedWindow());
}

}  // namespace
