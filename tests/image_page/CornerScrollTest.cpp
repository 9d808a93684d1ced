// A full corner list scrolled to its end through its skinned scroll bar, the way a user does it:
// the thumb dragged down, the lower arrow held, the track below the thumb clicked, the wheel turned
// over the bar. Each way shows the last row, in the corner's row colours, and the thumb at the end
// of its track; a picture of each is kept.
#include "ImagePageFixture.h"
#include "UserInput.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>

namespace {
const int kRows = 40;

CString FullCorner()
{
    CString text;
    for (int i = 0; i < kRows; ++i) {
        if (i)
            text += L"\n";
        // Blank lines between two attributes, the last row one of them, so that its text is seen.
        text.AppendFormat(L"%%%08x", i == kRows - 1 ? 0x00100010u : (i == 0 ? 0x00100020u : 0u));
    }
    return text;
}

struct Way
{
    const char* name;
    std::function<void(CSkinScrollWnd&)> scroll;
};

const Way kWays[] = {
    {"thumb-dragged",
     [](CSkinScrollWnd& skin) {
         CRect rcThumb = skin.GetPartRect(SB_VERT, CSkinScrollWnd::PartThumb);
         CRect rcDown = skin.GetPartRect(SB_VERT, CSkinScrollWnd::PartLineDown);
         CPoint grab = rcThumb.CenterPoint();
         PointerDown(grab);
         PumpFor(20);
         for (int y = grab.y; y <= rcDown.bottom + 20; y += 8) {
             PointerMove({grab.x, y}, 1);
             PumpFor(10);
         }
         ReleasePointer();
     }},
    {"arrow-held",
     [](CSkinScrollWnd& skin) {
         PointerDown(skin.GetPartRect(SB_VERT, CSkinScrollWnd::PartLineDown).CenterPoint());
         PumpFor(3000);
         ReleasePointer();
     }},
    {"track-clicked",
     [](CSkinScrollWnd& skin) {
         for (int i = 0; i < kRows; ++i) {
             CRect rcPage = skin.GetPartRect(SB_VERT, CSkinScrollWnd::PartPageDown);
             if (rcPage.IsRectEmpty())
                 break;
             ClickAt(rcPage.CenterPoint());
             PumpFor(GetDoubleClickTime() / 5);
         }
     }},
    {"wheel-turned",
     [](CSkinScrollWnd& skin) {
         PointerMove(skin.GetPartRect(SB_VERT, CSkinScrollWnd::PartThumb).CenterPoint(), 1);
         PumpFor(10);
         for (int i = 0; i < 20; ++i) {
             Wheel(-WHEEL_DELTA);
             PumpFor(10);
         }
     }},
};

class CornerScroll : public ImagePageFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(CornerScroll, TheSkinnedBarReachesTheLastRow)
{
    {
        const Way& way = kWays[GetParam()];
        StoreModalities({L"General"});
        ModalityPatientInfo info;
        info.topLeftText = FullCorner();
        StorePatient(L"General", info);
        Open();
        HWND hList = PageItem(IDC_LIST_OVERLAY_TOP_LEFT);
        ASSERT_EQ(kRows, ListView_GetItemCount(hList));
        CSkinScrollWnd& skin = page().m_skinTopLeft;
        ASSERT_EQ(hList, skin.GetSkinnedWindow());
        ASSERT_EQ(0, ListView_GetTopIndex(hList));
        ASSERT_FALSE(skin.GetPartRect(SB_VERT, CSkinScrollWnd::PartThumb).IsRectEmpty());

        way.scroll(skin);
        PumpFor(50);

        EXPECT_EQ(kRows - ListView_GetCountPerPage(hList), ListView_GetTopIndex(hList)) << "scrolled to the end";
        CRect rcThumb = skin.GetPartRect(SB_VERT, CSkinScrollWnd::PartThumb);
        EXPECT_EQ(skin.GetPartRect(SB_VERT, CSkinScrollWnd::PartLineDown).top, rcThumb.bottom) << "thumb at the end";
        EXPECT_TRUE(skin.GetPartRect(SB_VERT, CSkinScrollWnd::PartPageDown).IsRectEmpty());

        // The last row is on the screen, inside the part of the list its viewport shows, at its
        // bottom, in the odd rows' colour.
        RECT rcLast = {LVIR_BOUNDS};
        ASSERT_TRUE(ListView_GetItemRect(hList, kRows - 1, &rcLast, LVIR_BOUNDS));
        ::MapWindowPoints(hList, nullptr, reinterpret_cast<POINT*>(&rcLast), 2);
        const CRect rcShown = CListViewport::FromList(hList)->VisibleScreenRect();
        EXPECT_EQ(rcShown.bottom, rcLast.bottom) << "the last row ends where the view does";
        EXPECT_GE(rcLast.top, rcShown.top);
        Image shot = Image::captureClient(page().m_hWnd);
        shot.writePng(ScreenshotDir() + L"\\corner-scrolled-to-end-" + std::wstring(way.name, way.name + strlen(way.name)) +
                      L".png");
        EXPECT_EQ(0x868686u, RowColour(shot, hList, kRows - 1)) << "the last row, odd, drawn";
        EXPECT_EQ(0x757575u, RowColour(shot, hList, kRows - 2)) << "the row above it, even";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, CornerScroll, ::testing::Range(0, static_cast<int>(sizeof kWays / sizeof kWays[0])),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = kWays[info.param].name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });
}  // namespace
