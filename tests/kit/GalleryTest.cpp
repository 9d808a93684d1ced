// Every kit control in its dark look, captured from the real windows under Wine: the screenshots
// are written for review and the colours the dialogs rely on are read back pixel by pixel.
#include "CKitGallery.h"
#include "KitTestIds.h"
#include "CDarkPalette.h"
#include "MessageRecorder.h"
#include "KitPixels.h"
#include "Screenshot.h"
#include <gtest/gtest.h>

namespace {

// A point inside r, dx/dy from its top-left corner.
POINT At(const CRect& r, int dx, int dy) { return {r.left + dx, r.top + dy}; }

// A push button as the kit paints it: its face 0x5A5A5A left of the text, the text white.
testing::AssertionResult LooksLikeAKitButton(const Image& shot, const CRect& rc)
{
    const COLORREF face = shot.pixel(rc.left + 5, rc.top + rc.Height() / 2);
    const int white = CountNear(shot, 0xFFFFFF, rc, 0x20);
    if (face == 0x5A5A5Au && white > 20 && white < rc.Width() * rc.Height() / 2)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "face 0x" << std::hex << face << std::dec << ", " << white
                                       << " white pixels of " << rc.Width() * rc.Height();
}

class GalleryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Open());
        PumpPending();
        m_shot = Image::captureClient(m_dlg.m_hWnd);
        ASSERT_FALSE(m_shot.empty());
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    COLORREF Pixel(POINT p) const { return m_shot.pixel(p.x, p.y); }
    int White(const CRect& r) const { return CountWhite(m_shot, r); }

    CKitGallery m_dlg;
    Image m_shot;
};

TEST_F(GalleryTest, EveryControlIsDrawnInTheDarkLook)
{
    ASSERT_TRUE(m_shot.writePng(ScreenshotDir() + L"\\kit-gallery.png"));
    EXPECT_EQ(CKitGallery::kClientWidth, m_shot.width());

    // The page background, with white labels on it.
    EXPECT_EQ(0x3C3C3Cu, Pixel({5, 5}));
    EXPECT_EQ(0x3C3C3Cu, Pixel({615, 325}));
    CRect rcLabel = m_dlg.RectOf(*m_dlg.GetDlgItem(IDC_G_LABEL));
    EXPECT_GT(White(rcLabel), 20) << "label text is white";
    EXPECT_EQ(0x3C3C3Cu, Pixel(At(rcLabel, rcLabel.Width() - 2, 1))) << "labels are transparent";

    // Edits: 0x868686, and 0x9C9C9C in the band, with white digits.
    CRect rcEdit = m_dlg.RectOf(m_dlg.m_edit);
    EXPECT_EQ(0x868686u, Pixel(At(rcEdit, rcEdit.Width() - 8, rcEdit.Height() / 2)));
    EXPECT_GT(White(rcEdit), 5);
    CRect rcBand = m_dlg.RectOf(m_dlg.m_editBand);
    EXPECT_EQ(0x9C9C9Cu, Pixel(At(rcBand, rcBand.Width() - 8, rcBand.Height() / 2)));
    EXPECT_GT(White(rcBand), 5);

    // Push buttons: 0x5A5A5A with white text; the bitmap button shows its picture without the
    // magenta of its transparent colour.
    CRect rcButton = m_dlg.RectOf(m_dlg.m_button);
    EXPECT_TRUE(LooksLikeAKitButton(m_shot, rcButton));
    CRect rcBitmap = m_dlg.RectOf(m_dlg.m_bitmapButton);
    EXPECT_TRUE(m_dlg.m_bBitmapLoaded);
    EXPECT_EQ(0, m_shot.count(0xFF00FF, rcBitmap));
    EXPECT_GT(White(rcBitmap), 10) << "the white triangle";
    EXPECT_EQ(0x5A5A5Au, Pixel(At(rcBitmap, 3, 3)));

    // Check boxes of type 9: white text on the page colour, the ticked one with a white tick.
    CRect rcCheck1 = m_dlg.RectOf(m_dlg.m_check1), rcCheck2 = m_dlg.RectOf(m_dlg.m_check2);
    EXPECT_EQ(0x3C3C3Cu, Pixel(At(rcCheck1, rcCheck1.Width() - 3, 2)));
    EXPECT_GT(White(rcCheck1), 20);
    CRect box1(rcCheck1.left, rcCheck1.top, rcCheck1.left + 18, rcCheck1.bottom);
    CRect box2(rcCheck2.left, rcCheck2.top, rcCheck2.left + 18, rcCheck2.bottom);
    EXPECT_EQ(0, White(box1)) << "unticked";
    EXPECT_GT(White(box2), 6) << "ticked";

    // The tab control on 0x282828, captions white.
    CRect rcTab = m_dlg.RectOf(m_dlg.m_tab);
    EXPECT_EQ(0x282828u, Pixel(At(rcTab, rcTab.Width() - 4, 4)));
    EXPECT_GT(White(rcTab), 40);

    // List views on 0x3A3A3A with white rows; the available list has its one titled column.
    CRect rcCorner = m_dlg.RectOf(m_dlg.m_listCorner);
    EXPECT_EQ(0x3A3A3Au, Pixel(At(rcCorner, rcCorner.Width() / 2, rcCorner.Height() - 6)));
    EXPECT_GT(White(rcCorner), 40);
    // The parent's own row colours win on the corner list: even rows 0x757575, odd rows 0x868686.
    CRect rcRow0, rcRow1;
    m_dlg.m_listCorner.GetItemRect(0, &rcRow0, LVIR_BOUNDS);
    m_dlg.m_listCorner.GetItemRect(1, &rcRow1, LVIR_BOUNDS);
    EXPECT_EQ(0x757575u, Pixel(At(rcCorner, rcRow0.right - 20, rcRow0.top + rcRow0.Height() / 2 + 2)));
    EXPECT_EQ(0x868686u, Pixel(At(rcCorner, rcRow1.right - 20, rcRow1.top + rcRow1.Height() / 2 + 2)));
    CRect rcAvail = m_dlg.RectOf(m_dlg.m_listAvailable);
    EXPECT_GT(White(rcAvail), 100);

    // Combos: field 0x868686, button 0x5A5A5A, white text; the disabled one in its disabled forms.
    CRect rcCombo = m_dlg.RectOf(m_dlg.m_combo);
    EXPECT_EQ(0x868686u, Pixel(At(rcCombo, rcCombo.Width() - 30, 3)));
    EXPECT_EQ(0x5A5A5Au, Pixel(At(rcCombo, rcCombo.Width() - 4, 3)));
    EXPECT_GT(White(rcCombo), 10);
    CRect rcOff = m_dlg.RectOf(m_dlg.m_comboOff);
    EXPECT_EQ(0x5C5C5Cu, Pixel(At(rcOff, rcOff.Width() - 30, 3)));
    EXPECT_EQ(0x464646u, Pixel(At(rcOff, rcOff.Width() - 4, 3)));
    EXPECT_EQ(0, White(rcOff));

    // The slider on the page colour; the check list on the list colour with white items.
    CRect rcSlider = m_dlg.RectOf(m_dlg.m_slider);
    EXPECT_EQ(0x3C3C3Cu, Pixel(At(rcSlider, 1, 1)));
    CRect rcCheckList = m_dlg.RectOf(m_dlg.m_checkList);
    EXPECT_EQ(0x868686u, Pixel(At(rcCheckList, 60, 5)));
    EXPECT_GT(White(rcCheckList), 40);

    // The group frame is drawn and its title is white.
    CRect rcGroup = m_dlg.RectOf(m_dlg.m_group);
    EXPECT_GT(White(CRect(rcGroup.left, rcGroup.top, rcGroup.right, rcGroup.top + 16)), 20);
    EXPECT_EQ(COLORREF{CDarkPalette::Border}, Pixel(At(rcGroup, 0, rcGroup.Height() - 1)));

    // Fields are framed dark, not in the system's light 3-D edge.
    for (const CWnd* p : {static_cast<const CWnd*>(&m_dlg.m_edit), static_cast<const CWnd*>(&m_dlg.m_editBand),
                          static_cast<const CWnd*>(&m_dlg.m_listAvailable), static_cast<const CWnd*>(&m_dlg.m_listCorner),
                          static_cast<const CWnd*>(&m_dlg.m_checkList)}) {
        CRect r = m_dlg.RectOf(*p);
        EXPECT_EQ(COLORREF{CDarkPalette::DarkBorder}, Pixel(At(r, 0, r.Height() / 2))) << "control " << p->GetDlgCtrlID();
        EXPECT_EQ(COLORREF{CDarkPalette::DarkBorder}, Pixel(At(r, r.Width() / 2, r.Height() - 1)));
    }
}

// The push button's check above passes because the kit paints it: a plain button of the system
// in the same place, with the same text and parent, fails it.
TEST_F(GalleryTest, APlainButtonInThePushButtonsPlaceIsNotTakenForAKitButton)
{
    const CRect rcButton = m_dlg.RectOf(m_dlg.m_button);
    ASSERT_TRUE(LooksLikeAKitButton(m_shot, rcButton));
    wchar_t text[64] = {};
    ::GetWindowTextW(m_dlg.m_button.m_hWnd, text, 64);
    m_dlg.m_button.ShowWindow(SW_HIDE);
    HWND hPlain = ::CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rcButton.left,
                                    rcButton.top, rcButton.Width(), rcButton.Height(), m_dlg.m_hWnd, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, hPlain);
    ::SendMessageW(hPlain, WM_SETFONT, m_dlg.m_button.SendMessage(WM_GETFONT), TRUE);
    ::RedrawWindow(m_dlg.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    const Image shot = Image::captureClient(m_dlg.m_hWnd);
    EXPECT_FALSE(LooksLikeAKitButton(shot, rcButton));
    ::DestroyWindow(hPlain);
    m_dlg.m_button.ShowWindow(SW_SHOW);
}

TEST_F(GalleryTest, DialogBackgroundFollowsSetDlgBKColor)
{
    m_dlg.SetDlgBKColor(CDarkPalette::Window);
    m_dlg.UpdateWindow();
    PumpPending();
    Image shot = Image::captureClient(m_dlg.m_hWnd);
    ASSERT_TRUE(shot.writePng(ScreenshotDir() + L"\\kit-gallery-0x282828.png"));
    EXPECT_EQ(0x282828u, shot.pixel(5, 5));
    EXPECT_EQ(0x282828u, shot.pixel(615, 325));
    EXPECT_EQ(COLORREF{CDarkPalette::Window}, m_dlg.GetDlgBKColor());
    // Controls keep their own colours.
    CRect rcEdit = m_dlg.RectOf(m_dlg.m_edit);
    EXPECT_EQ(0x868686u, shot.pixel(rcEdit.right - 8, rcEdit.top + rcEdit.Height() / 2));
}

TEST_F(GalleryTest, GroupBoxTakesItsLogFontInTenthsOfAPoint)
{
    // Height 100 is a 10-point title: 13 pixels at 96 dots per inch.
    HDC hdc = ::GetDC(nullptr);
    int nExpected = ::MulDiv(10, ::GetDeviceCaps(hdc, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, hdc);
    EXPECT_EQ(nExpected, m_dlg.m_group.GetTitleFontHeight());
    LOGFONTW lf = {};
    lf.lfHeight = -20;  // a plain pixel height is kept
    wcscpy(lf.lfFaceName, L"Microsoft Sans Serif");
    EXPECT_TRUE(m_dlg.m_group.SetFont(&lf));
    EXPECT_EQ(20, m_dlg.m_group.GetTitleFontHeight());
    EXPECT_FALSE(m_dlg.m_group.SetFont(static_cast<const LOGFONTW*>(nullptr)));
}

TEST_F(GalleryTest, TabsRepaintOnTheirBackgroundWhenTheSelectionMoves)
{
    CRect rcTab = m_dlg.RectOf(m_dlg.m_tab);
    CRect rc0, rc1;
    m_dlg.m_tab.GetItemRect(0, &rc0);
    m_dlg.m_tab.GetItemRect(1, &rc1);
    auto selectedFill = [&](const Image& shot, const CRect& item) {
        return shot.pixel(rcTab.left + item.left + 6, rcTab.top + item.bottom - 4);
    };
    EXPECT_EQ(0x28283Bu, selectedFill(m_shot, rc0)) << "the selected tab in the custom look colour";
    EXPECT_NE(0x28283Bu, selectedFill(m_shot, rc1));
    m_dlg.m_tab.SetCurSel(1);
    m_dlg.m_tab.Invalidate();
    m_dlg.UpdateWindow();
    PumpPending();
    Image shot = Image::captureClient(m_dlg.m_hWnd);
    shot.writePng(ScreenshotDir() + L"\\kit-tab-second.png");
    EXPECT_EQ(0x28283Bu, selectedFill(shot, rc1));
    EXPECT_NE(0x28283Bu, selectedFill(shot, rc0));
    EXPECT_EQ(0x282828u, shot.pixel(rcTab.right - 4, rcTab.top + 4));
}

}  // namespace
