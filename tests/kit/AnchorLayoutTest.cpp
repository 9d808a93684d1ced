// The layout engine on its own, with plain windows: the edges it works out at any client size and
// DPI (which the pages' tests, at 96 DPI, cannot tell apart from other roundings), what Place
// answers, and which moves Apply sends, with what flags, in what order.
#include "CAnchorLayout.h"
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <vector>

namespace {

enum Anchor : unsigned char { kZero, kWidth, kHeight, kHalfWidth, kRow };

// kHalfWidth truncates toward zero: (90 - 101) / 2 is -5, not -6.
void Rules(int nWidth, int nHeight, int* a)
{
    a[kZero] = 0;
    a[kWidth] = nWidth;
    a[kHeight] = nHeight;
    a[kHalfWidth] = (nWidth - 101) / 2;
}

const CAnchorLayout::Item kItems[] = {
    {101, {kZero, 10}, {kZero, 10}, {kZero, 60}, {kZero, 30}},               // fixed
    {102, {kHalfWidth, 0}, {kZero, 10}, {kWidth, -10}, {kZero, 30}, 7},      // follows the width
    {103, {kZero, 10}, {kRow, 40}, {kWidth, -10}, {kHeight, -10}},           // below a measured row
    {104, {kZero, 10}, {kZero, 40}, {kZero, 50}, {kZero, 45}},               // placed twice: first here,
    {105, {kHalfWidth, 1}, {kZero, 1}, {kHalfWidth, 3}, {kZero, 3}},         // odd values at odd DPIs
    {104, {kZero, 10}, {kZero, 40}, {kZero, 50}, {kHeight, -60}},            // then at its own place
};
const CAnchorLayout kLayout(kItems, &Rules, kRow);
const int kIds[] = {101, 102, 103, 104, 105};

struct Box
{
    int l, t, r, b;
    bool operator==(const Box& o) const { return l == o.l && t == o.t && r == o.r && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Box& x)
{
    return os << "(" << x.l << "," << x.t << ")-(" << x.r << "," << x.b << ")";
}
Box FromRect(const RECT& rc) { return {rc.left, rc.top, rc.right, rc.bottom}; }

struct PlaceCase
{
    int nDpi, cx, cy, nRow;  // nRow: the measured row's height, in window pixels
    Box b101, b102, b103, b104, b105;
    const char* why;
};
const PlaceCase kPlaceCases[] = {
    {96, 400, 300, 20, {10, 10, 60, 30}, {149, 10, 390, 30}, {10, 60, 390, 290}, {10, 40, 50, 240}, {150, 1, 152, 3},
     "96 DPI: the table as written; 104 at its second row"},
    // 600 x 450 is 400 x 300 at 96 DPI. Each edge is scaled whole: 105's left is 150 scaled (225),
    // not 149 and 1 scaled apart (224 + 2); 103's top is 40 scaled plus the row as measured (60 +
    // 30), not 70 scaled.
    {144, 600, 450, 30, {15, 15, 90, 45}, {224, 15, 585, 45}, {15, 90, 585, 435}, {15, 60, 75, 360}, {225, 2, 228, 5},
     "144 DPI: edges scaled whole, the measured row added as it is"},
    // 601 window pixels are 401 at 96 DPI (rounded), so the half width is 150.
    {144, 601, 450, 30, {15, 15, 90, 45}, {225, 15, 587, 45}, {15, 90, 587, 435}, {15, 60, 75, 360}, {227, 2, 230, 5},
     "144 DPI: the client size taken back to 96 DPI pixels, rounded"},
    {120, 500, 375, 24, {13, 13, 75, 38}, {186, 13, 488, 38}, {13, 74, 488, 363}, {13, 50, 63, 300}, {188, 1, 190, 4},
     "120 DPI"},
    // A client smaller than the table: (100 - 101) / 2 is 0; 103 and 104 would have negative
    // heights and are empty at their tops.
    {96, 100, 50, 20, {10, 10, 60, 30}, {0, 10, 90, 30}, {10, 60, 90, 60}, {10, 40, 50, 40}, {1, 1, 3, 3},
     "a small client: negative sizes empty"},
    {96, 90, 50, 20, {10, 10, 60, 30}, {-5, 10, 80, 30}, {10, 60, 80, 60}, {10, 40, 50, 40}, {-4, 1, -2, 3},
     "a negative anchor"},
};

TEST(AnchorLayout, PlaceForATableOfClientSizesAndDpis)
{
    for (const PlaceCase& c : kPlaceCases) {
        SCOPED_TRACE(testing::Message() << c.nDpi << " DPI, " << c.cx << " x " << c.cy << ": " << c.why);
        const std::pair<int, Box> expected[] = {{101, c.b101}, {102, c.b102}, {103, c.b103}, {104, c.b104}, {105, c.b105}};
        for (const auto& [id, box] : expected) {
            RECT rc = {};
            ASSERT_TRUE(kLayout.Place(id, c.cx, c.cy, CDpiScale(c.nDpi), &rc, {c.nRow})) << id;
            EXPECT_EQ(box, FromRect(rc)) << "control " << id;
        }
    }
    RECT rc = {1, 2, 3, 4};
    EXPECT_FALSE(kLayout.Place(106, 400, 300, CDpiScale(96), &rc, {20})) << "a control of no row";
    EXPECT_EQ((Box{1, 2, 3, 4}), FromRect(rc)) << "left as it was";
}

// A hidden top-level window with a plain child for each id, and every move asked of the children
// (WM_WINDOWPOSCHANGING, as it arrives).
class AnchorLayoutApply : public ::testing::Test
{
protected:
    struct Move
    {
        int id;
        UINT flags;
    };

    void SetUp() override
    {
        m_hParent = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 100, 100, nullptr,
                                      nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_hParent);
        for (int id : kIds)
            ASSERT_NE(nullptr, Child(id));
        s_pTest = this;
        m_hHook = ::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    void TearDown() override
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_pTest = nullptr;
        ::DestroyWindow(m_hParent);
    }

    HWND Child(int id)
    {
        HWND h = ::GetDlgItem(m_hParent, id);
        return h ? h : ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hParent,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    // The parent's client area made cx x cy.
    void SizeClient(int cx, int cy)
    {
        RECT rc = {0, 0, cx, cy};
        ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongW(m_hParent, GWL_STYLE)), FALSE, 0);
        ::SetWindowPos(m_hParent, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT rcClient;
        ::GetClientRect(m_hParent, &rcClient);
        ASSERT_EQ(cx, rcClient.right);
        ASSERT_EQ(cy, rcClient.bottom);
    }
    std::vector<int> MovedIds() const
    {
        std::vector<int> ids;
        for (const Move& m : moves)
            ids.push_back(m.id);
        return ids;
    }
    Box Placed(int id) const
    {
        RECT rc;
        ::GetWindowRect(::GetDlgItem(m_hParent, id), &rc);
        ::MapWindowPoints(nullptr, m_hParent, reinterpret_cast<POINT*>(&rc), 2);
        return FromRect(rc);
    }

    HWND m_hParent = nullptr;
    std::vector<Move> moves;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_pTest && p->message == WM_WINDOWPOSCHANGING &&
            ::GetParent(p->hwnd) == s_pTest->m_hParent) {
            const WINDOWPOS* wp = reinterpret_cast<const WINDOWPOS*>(p->lParam);
            if ((wp->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
                s_pTest->moves.push_back({::GetDlgCtrlID(p->hwnd), wp->flags});
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static AnchorLayoutApply* s_pTest;
    HHOOK m_hHook = nullptr;
};
AnchorLayoutApply* AnchorLayoutApply::s_pTest = nullptr;

// Each step's client size and the moves that Apply sends then, changed-only or every one, at two DPIs.
TEST_F(AnchorLayoutApply, ChangedOnlyMovesWhatChangedAndEveryMovesEachRow)
{
    struct Step
    {
        int cx, cy;
        CAnchorLayout::Moves how;
        std::vector<int> moved;
        const char* why;
    };
    const Step steps[] = {
        {400, 300, CAnchorLayout::ChangedOnly, {101, 102, 103, 104, 105, 104}, "from nowhere: every control"},
        // 104 goes to its first row's place and back each time: both rows differ from where it is.
        {400, 300, CAnchorLayout::ChangedOnly, {104, 104}, "the same size: only the control placed twice"},
        {500, 300, CAnchorLayout::ChangedOnly, {102, 103, 104, 105, 104}, "wider: what follows the width"},
        {500, 350, CAnchorLayout::ChangedOnly, {103, 104, 104}, "taller: what follows the height"},
        {500, 350, CAnchorLayout::Every, {101, 102, 103, 104, 105, 104}, "every row, placed or not"},
    };
    for (int nDpi : {96, 144}) {
        const CDpiScale dpi(nDpi);
        for (int id : kIds)
            ::SetWindowPos(::GetDlgItem(m_hParent, id), nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << nDpi << " DPI, " << s.cx << " x " << s.cy << ": " << s.why);
            SizeClient(s.cx, s.cy);
            moves.clear();
            kLayout.Apply(m_hParent, dpi, s.how, {20});
            EXPECT_EQ(s.moved, MovedIds());
            // What Place answered before is where Apply leaves each control: a dialog made at its
            // place looks as one sized there.
            for (int id : kIds) {
                RECT rc;
                ASSERT_TRUE(kLayout.Place(id, s.cx, s.cy, dpi, &rc, {20}));
                EXPECT_EQ(FromRect(rc), Placed(id)) << "control " << id;
            }
        }
    }
}

TEST_F(AnchorLayoutApply, MovesAskNoRepaintWhileTheParentIsNotOnTheScreen)
{
    struct Case
    {
        bool bShown;
        UINT flagsSet, flagsClear;
    };
    const Case cases[] = {
        {false, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS, 0},
        {true, SWP_NOZORDER | SWP_NOACTIVATE, SWP_NOREDRAW | SWP_NOCOPYBITS},
    };
    int cx = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bShown ? "shown" : "hidden");
        ::ShowWindow(m_hParent, c.bShown ? SW_SHOWNOACTIVATE : SW_HIDE);
        ASSERT_EQ(c.bShown, ::IsWindowVisible(m_hParent) != FALSE);
        SizeClient(cx += 50, 300);
        moves.clear();
        kLayout.Apply(m_hParent, CDpiScale(96), CAnchorLayout::Every, {20});
        ASSERT_EQ(6u, moves.size());
        for (const Move& m : moves) {
            EXPECT_EQ(c.flagsSet, m.flags & c.flagsSet) << "control " << m.id;
            EXPECT_EQ(0u, m.flags & c.flagsClear) << "control " << m.id;
        }
    }
}

TEST_F(AnchorLayoutApply, NothingMovesWhileAControlHasNoWindow)
{
    SizeClient(400, 300);
    ::DestroyWindow(::GetDlgItem(m_hParent, 105));
    for (CAnchorLayout::Moves how : {CAnchorLayout::ChangedOnly, CAnchorLayout::Every}) {
        moves.clear();
        kLayout.Apply(m_hParent, CDpiScale(96), how, {20});
        EXPECT_EQ(std::vector<int>{}, MovedIds());
    }
    // A caller that finds the windows itself: rows keyed by what its own windows are (here 105 is
    // stood for by 101's window, which the second of its rows leaves at 105's place).
    const CAnchorLayout::Find find = [this](int id) { return ::GetDlgItem(m_hParent, id == 105 ? 101 : id); };
    kLayout.Apply(m_hParent, CDpiScale(96), CAnchorLayout::ChangedOnly, {20}, find);
    EXPECT_EQ((std::vector<int>{101, 102, 103, 104, 101, 104}), MovedIds());
    EXPECT_EQ((Box{150, 1, 152, 3}), Placed(101));
}

// What runs after each row: the row, its window and the anchors of the client size, in table order,
// for the rows whose control did not move too.
TEST_F(AnchorLayoutApply, AfterRunsForEachRowInOrderWithTheFrame)
{
    SizeClient(400, 300);
    kLayout.Apply(m_hParent, CDpiScale(96), CAnchorLayout::ChangedOnly, {20});
    SizeClient(400, 350);
    struct Call
    {
        int id, tag;
        HWND hWnd;
        int halfWidth, height, row;
    };
    std::vector<Call> calls;
    moves.clear();
    kLayout.Apply(m_hParent, CDpiScale(96), CAnchorLayout::ChangedOnly, {20}, nullptr,
                  [&calls, this](const CAnchorLayout::Item& item, HWND hControl, const CAnchorLayout::Frame& frame) {
                      // The row's own control stands where its row puts it when this runs.
                      RECT rc;
                      ::GetWindowRect(hControl, &rc);
                      ::MapWindowPoints(nullptr, m_hParent, reinterpret_cast<POINT*>(&rc), 2);
                      EXPECT_EQ(FromRect(frame.Rect(item)), FromRect(rc)) << "control " << item.nId;
                      calls.push_back({item.nId, item.nTag, hControl, frame.At(kHalfWidth), frame.At(kHeight),
                                       frame.At(kRow)});
                  });
    EXPECT_EQ((std::vector<int>{103, 104, 104}), MovedIds());
    const int order[] = {101, 102, 103, 104, 105, 104};
    ASSERT_EQ(std::size(order), calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "call " << i);
        EXPECT_EQ(order[i], calls[i].id);
        EXPECT_EQ(order[i] == 102 ? 7 : 0, calls[i].tag);
        EXPECT_EQ(::GetDlgItem(m_hParent, order[i]), calls[i].hWnd);
        EXPECT_EQ(149, calls[i].halfWidth);
        EXPECT_EQ(350, calls[i].height);
        EXPECT_EQ(20, calls[i].row);
    }
}
}  // namespace
