// The five overlay lists as the user sees them in their viewports: no list has a native scroll
// bar or header, each column title is drawn in the viewport's band in the header's look, and the
// keys that move the focus through a corner taller than its view keep the focused row in view,
// with the skinned bar's thumb following.
#include "ImagePageFixture.h"
#include "UserInput.h"
#include <commctrl.h>
#include <gtest/gtest.h>

namespace {
const int kRows = 40;
const int kListIds[] = {IDC_LIST_OVERLAY_AVAILABLE, IDC_LIST_OVERLAY_TOP_LEFT, IDC_LIST_OVERLAY_BOTTOM_LEFT,
                        IDC_LIST_OVERLAY_TOP_RIGHT, IDC_LIST_OVERLAY_BOTTOM_RIGHT};
const COLORREF kHeaderColour = 0x505050;  // the dark header's
const wchar_t* const kTitles[] = {L"可用病人信息", L"左上角", L"左下角", L"右上角", L"右下角"};

// Every row of the top-left corner an attribute or a blank line, 40 in all.
CString FullCorner()
{
    CString text;
    for (int i = 0; i < kRows; ++i)
        text.AppendFormat(L"%ls%%%08x", i ? L"\n" : L"", i == 0 ? 0x00100020u : (i == kRows - 1 ? 0x00100010u : 0u));
    return text;
}

class OverlayViewport : public ImagePageFixture
{
protected:
    void OpenFull()
    {
        StoreModalities({L"General"});
        ModalityPatientInfo info;
        info.topLeftText = FullCorner();
        StorePatient(L"General", info);
        Open();
    }
    static CRect Shown(HWND hList) { return CListViewport::FromList(hList)->VisibleScreenRect(); }
    static CRect RowOnScreen(HWND hList, int item)
    {
        RECT r = {LVIR_BOUNDS};
        ListView_GetItemRect(hList, item, &r, LVIR_BOUNDS);
        ::MapWindowPoints(hList, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return CRect(r);
    }
    static bool WhollyShown(HWND hList, int item)
    {
        const CRect row = RowOnScreen(hList, item), view = Shown(hList);
        return row.top >= view.top && row.bottom <= view.bottom;
    }
};

TEST_F(OverlayViewport, NoListHasNativeScrollBarsOrAHeaderEvenWhenFull)
{
    OpenFull();
    ASSERT_EQ(kRows, ListView_GetItemCount(PageItem(IDC_LIST_OVERLAY_TOP_LEFT)));
    // Scrolled as well: a list view shows its bars again when its rows outgrow it.
    ::SetFocus(PageItem(IDC_LIST_OVERLAY_TOP_LEFT));
    PressKey(VK_END);
    for (int id : kListIds) {
        HWND hList = PageItem(id);
        const LONG style = ::GetWindowLongW(hList, GWL_STYLE);
        EXPECT_EQ(0, style & (WS_VSCROLL | WS_HSCROLL)) << "list " << id;
        EXPECT_EQ(LVS_NOSCROLL, style & LVS_NOSCROLL) << "list " << id;
        EXPECT_FALSE(::IsWindowVisible(ListView_GetHeader(hList))) << "list " << id << ": the viewport draws the title";
        // The list sits in the window that has its place on the page, and is as tall as its rows.
        HWND hView = ::GetParent(hList);
        EXPECT_EQ(::GetDlgItem(page().m_hWnd, id), hView) << "list " << id;
        RECT rcList, rcShown = Shown(hList);
        ::GetWindowRect(hList, &rcList);
        const int nRows = ListView_GetItemCount(hList);
        if (nRows > 0) {
            EXPECT_GE(rcList.bottom - rcList.top, nRows * RowOnScreen(hList, 0).Height()) << "list " << id;
        }
        EXPECT_GE(rcList.bottom - rcList.top, rcShown.bottom - rcShown.top) << "list " << id;
        // A caller holding the window found by the id still talks to the list.
        EXPECT_EQ(nRows, ListView_GetItemCount(hView)) << "list " << id;
        wchar_t szFirst[64] = {}, szThroughView[64] = {};
        ListView_GetItemText(hList, 0, 0, szFirst, 64);
        ListView_GetItemText(hView, 0, 0, szThroughView, 64);
        EXPECT_STREQ(szFirst, szThroughView) << "list " << id;
    }
}

TEST_F(OverlayViewport, EachColumnTitleIsDrawnInTheViewportsBand)
{
    OpenFull();
    PumpFor(50);
    const Image shot = Image::captureClient(page().m_hWnd);
    for (size_t i = 0; i < sizeof kListIds / sizeof kListIds[0]; ++i) {
        SCOPED_TRACE(kListIds[i]);
        HWND hList = PageItem(kListIds[i]);
        wchar_t title[32] = {};
        LVCOLUMNW col = {LVCF_TEXT};
        col.pszText = title;
        col.cchTextMax = 32;
        ASSERT_TRUE(ListView_GetColumn(hList, 0, &col));
        EXPECT_STREQ(kTitles[i], title) << "the same title as the header had";
        // The band: across the viewport's frame, from its top edge to where the rows are shown.
        RECT rcView;
        ::GetWindowRect(::GetParent(hList), &rcView);
        CRect band(rcView.left + 2, rcView.top + 2, rcView.right - 2, Shown(hList).top);
        ::MapWindowPoints(nullptr, page().m_hWnd, reinterpret_cast<POINT*>(&band), 2);
        ASSERT_GT(band.Height(), 8) << "a band as tall as a header";
        EXPECT_EQ(kHeaderColour, shot.pixel(band.right - 4, band.CenterPoint().y)) << "the header's colour";
        // The title's text in the header's text colour (white, its edges smoothed into the band),
        // at the left of the band; the band's colour alone right of it.
        auto bright = [&](const CRect& area) {
            int n = 0;
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x) {
                    const COLORREF c = shot.pixel(x, y);
                    n += GetRValue(c) >= 0xC0 && GetGValue(c) >= 0xC0 && GetBValue(c) >= 0xC0;
                }
            return n;
        };
        EXPECT_GT(bright(CRect(band.left, band.top, band.left + band.Width() / 2, band.bottom - 1)), 20)
            << "white text in the band";
        EXPECT_EQ(0, bright(CRect(band.right - 20, band.top, band.right, band.bottom)))
            << "nothing but the band's colour right of the title";
    }
}

// A key pressed in the full corner, and where the focus must be then (per: the rows a view holds).
struct KeyStep
{
    const char* what;
    WORD vk;
    int (*focus)(int per);
};
const KeyStep kSteps[] = {
    {"PageDown from the top goes to the view's last row", VK_NEXT, [](int per) { return per - 1; }},
    {"PageDown again goes a view further", VK_NEXT, [](int per) { return 2 * per - 2; }},
    {"Down goes one row on", VK_DOWN, [](int per) { return 2 * per - 1; }},
    {"End goes to the last row", VK_END, [](int) { return kRows - 1; }},
    {"PageUp goes to the view's first row", VK_PRIOR, [](int per) { return kRows - per; }},
    {"Home goes to the first row", VK_HOME, [](int) { return 0; }},
};

TEST_F(OverlayViewport, TheKeysKeepTheFocusedRowInViewAndTheThumbFollows)
{
    OpenFull();
    HWND hList = PageItem(IDC_LIST_OVERLAY_TOP_LEFT);
    CSkinScrollWnd& bar = page().m_skinTopLeft;
    ::SetFocus(hList);
    ListView_SetItemState(hList, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    PumpPending();
    const int per = ListView_GetCountPerPage(hList);
    ASSERT_GT(per, 2);
    ASSERT_LT(per, kRows / 3) << "a corner that shows only some of its rows";
    for (const KeyStep& step : kSteps) {
        SCOPED_TRACE(step.what);
        PressKey(step.vk, hList);
        PumpPending();
        const int focus = ListView_GetNextItem(hList, -1, LVNI_FOCUSED);
        EXPECT_EQ(step.focus(per), focus);
        EXPECT_EQ(focus, ListView_GetNextItem(hList, -1, LVNI_SELECTED)) << "the selection goes with it";
        EXPECT_EQ(1u, ListView_GetSelectedCount(hList));
        EXPECT_TRUE(WhollyShown(hList, focus)) << "the focused row in view";
        const CRect thumb = bar.GetPartRect(SB_VERT, CSkinScrollWnd::PartThumb);
        if (focus == kRows - 1) {
            EXPECT_EQ(bar.GetPartRect(SB_VERT, CSkinScrollWnd::PartLineDown).top, thumb.bottom) << "thumb at the end";
        }
        if (focus == 0) {
            EXPECT_EQ(bar.GetPartRect(SB_VERT, CSkinScrollWnd::PartLineUp).bottom, thumb.top) << "thumb at the top";
        }
    }
}
}  // namespace
