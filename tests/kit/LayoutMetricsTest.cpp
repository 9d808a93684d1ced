// The measure-once heights: what is measured again and what is answered from before, and a header
// height that is what a list view in that font shows.
#include "CLayoutMetrics.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <string>

namespace {

LOGFONTW Font(int nHeight, const wchar_t* pszFace)
{
    LOGFONTW lf = {};
    lf.lfHeight = nHeight;
    lf.lfWeight = FW_NORMAL;
    ::lstrcpynW(lf.lfFaceName, pszFace, LF_FACESIZE);
    return lf;
}

TEST(LayoutMetrics, EachHeightIsMeasuredOnceForItsPartDpiAndFont)
{
    using Metrics = CLayoutMetrics;
    const LOGFONTW a = Font(-17, L"Tahoma"), b = Font(-23, L"Tahoma"), c = Font(-17, L"Arial");
    struct Ask
    {
        Metrics::Part part;
        int nDpi;
        const LOGFONTW* pFont;
        int nMeasures;  // what measuring answers now
        int nAnswer;    // what Height answers
        bool bMeasured;
        const char* why;
    };
    const Ask asks[] = {
        {Metrics::HeaderRow, 96, &a, 21, 21, true, "first asked: measured"},
        {Metrics::HeaderRow, 96, &a, 99, 21, false, "asked again: what was measured"},
        {Metrics::TabRow, 96, &a, 25, 25, true, "another part"},
        {Metrics::HeaderRow, 144, &a, 31, 31, true, "another DPI"},
        {Metrics::HeaderRow, 96, &b, 27, 27, true, "another height"},
        {Metrics::HeaderRow, 96, &c, 0, 0, true, "another face; measuring failed"},
        {Metrics::HeaderRow, 96, &c, 22, 22, true, "a failed measure is not kept"},
        {Metrics::HeaderRow, 96, &c, 98, 22, false, "kept once it succeeded"},
        {Metrics::TabRow, 96, &a, 97, 25, false, "each part keeps its own"},
        {Metrics::HeaderRow, 144, &a, 96, 31, false, "each DPI keeps its own"},
    };
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.why);
        bool bMeasured = false;
        const int nHeight = Metrics::Height(ask.part, CDpiScale(ask.nDpi), *ask.pFont, [&] {
            bMeasured = true;
            return ask.nMeasures;
        });
        EXPECT_EQ(ask.nAnswer, nHeight);
        EXPECT_EQ(ask.bMeasured, bMeasured);
    }
}

// A viewport's title band stands where the list's own header would be: as tall as the header a
// report list view shows in the same font.
TEST(LayoutMetrics, HeaderHeightIsTheHeaderOfAListViewInThatFont)
{
    HWND hParent = ::CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hParent);
    const int heights[] = {-11, -16, -24, -37};
    for (int nHeight : heights) {
        SCOPED_TRACE("font height " + std::to_string(nHeight));
        const LOGFONTW lf = Font(nHeight, L"MS Shell Dlg");
        HFONT hFont = ::CreateFontIndirectW(&lf);
        ASSERT_NE(nullptr, hFont);
        HWND hList = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 300, 200,
                                       hParent, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, hList);
        ::SendMessageW(hList, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        LVCOLUMNW col = {};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = 200;
        col.pszText = const_cast<LPWSTR>(L"左上角");
        ::SendMessageW(hList, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
        RECT rcHeader = {};
        ::GetWindowRect(ListView_GetHeader(hList), &rcHeader);
        ASSERT_GT(rcHeader.bottom - rcHeader.top, 0);
        EXPECT_EQ(rcHeader.bottom - rcHeader.top, CLayoutMetrics::HeaderHeight(hParent, hFont));
        ::DestroyWindow(hList);
        ::DeleteObject(hFont);
    }
    ::DestroyWindow(hParent);
}
}  // namespace
