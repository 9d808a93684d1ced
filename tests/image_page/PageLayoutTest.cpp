// The image page's layout for any page size: every control's rectangle, read back from the real
// windows after the page was sized, against rectangles this test works out from the layout rules.
#include "ImagePageFixture.h"
#include "Screenshot.h"
#include "WindowsShown.h"
#include <commctrl.h>
#include <map>
#include <sstream>

namespace {
using PageLayout = ImagePageFixture;

struct Box { int l, t, r, b; };

bool operator==(const Box& a, const Box& b) { return a.l == b.l && a.t == b.t && a.r == b.r && a.b == b.b; }

std::ostream& operator<<(std::ostream& os, const Box& x)
{
    return os << "(" << x.l << "," << x.t << ")-(" << x.r << "," << x.b << ")";
}

// The rectangle of every control for a page of W x H, worked out here from the layout rules (C++
// division truncates toward zero, as the rules ask). Combos: the height includes the drop-down list.
std::map<int, Box> ExpectedLayout(int W, int H)
{
    const int u = (W - 800) / 10, e = (W - 120) / 5, g = (H - 340) / 2, f = g + 10, y = 110 + 2 * f;
    const int c = (3 * e - 30) / 5, d = (2 * e - 20) / 5, x2 = 40 + c + d, x3 = x2 + c + d + 10;
    const int E = 3 * e + 80, F = W - 20, K = W - 30, I = (3 * g) / 2 + 150;
    const int t = ((F - E - 120) / 2) * 2, R = E + 50 + t / 3, J = I + (H - I - 220) / 2;
    return {
        {2999, {0, 10, 80, 40}},
        {3000, {80, 15, 240, 315}},
        {3001, {3 * u + 240, 10, 3 * u + 400, 40}},
        {3002, {4 * u + 400, 10, 4 * u + 520, 40}},
        {3036, {12 * u + 520, 10, 12 * u + 640, 40}},
        {3003, {10, 60, 3 * e + 50, H - 10}},
        {3005, {20, 90, e + 20, f + 90}},
        {3006, {20, f + 100, e + 20, 2 * f + 100}},
        {3004, {e + 30, 90, 2 * e + 30, 2 * f + 100}},
        {3007, {2 * e + 40, 90, 3 * e + 40, f + 90}},
        {3008, {2 * e + 40, f + 100, 3 * e + 40, 2 * f + 100}},
        {3009, {20, y, 3 * e + 40, y + 90}},
        {3010, {30, y + 20, 30 + c, y + 50}},
        {3011, {x2, y + 20, x2 + (4 * e - 40) / 5, y + 50}},
        {3012, {30, y + 60, 30 + c, y + 90}},
        {3013, {x2, y + 60, x2 + c, y + 90}},
        {3015, {x3, y + 60, x3 + c, y + 90}},
        {3063, {20, H - 110, 3 * e + 40, H - 20}},
        {3064, {40, H - 70, 80, H - 50}},
        {3065, {80, H - 70, 160, H - 50}},
        {3016, {200, H - 75, 360, H - 45}},
        {3017, {380, H - 85, 3 * e + 30, H - 35}},
        {3018, {3 * e + 70, 60, W - 10, H - 10}},
        {3020, {E, 90, F, I}},
        {3023, {E + 10, 120, E + 50, 150}},
        {3024, {E + 50, 120, R, I - 10}},
        {3025, {R + 20, 120, R + 60, 140}},
        {3028, {R + 20, 150, R + 60, 170}},
        {3030, {R + 20, 200, R + 60, 230}},
        {3031, {R + 60, I - 85, K, I - 10}},
        {3029, {R + 60, I - 115, K, I - 95}},
        {3027, {R + 60, I - 145, K, I + 95}},
        {3019, {E, J, F, J + 90}},
        {3032, {E + 20, J + 15, E + 100, J + 45}},
        {3034, {E + 20, J + 50, E + 100, J + 80}},
        {3035, {E + 100, J + 60, E + 260, J + 180}},
        {3033, {E + 100, J + 20, E + 260, J + 260}},
        {3066, {E, H - 115, F, H - 25}},
        {3021, {E + 40, H - 75, E + 200, H - 45}},
        {3022, {E + 230, H - 85, K, H - 35}},
    };
}

const int kCombos[] = {3000, 3027, 3033, 3035};
const int kListViews[] = {3004, 3005, 3006, 3007, 3008};

bool IsCombo(int id)
{
    for (int c : kCombos)
        if (c == id)
            return true;
    return false;
}

// A window keeps no negative size: a rule that gives one leaves it empty at its left and top.
Box AsPlaced(Box x) { return {x.l, x.t, std::max(x.l, x.r), std::max(x.t, x.b)}; }

Box InPage(HWND hPage, RECT rc)
{
    ::MapWindowPoints(nullptr, hPage, reinterpret_cast<POINT*>(&rc), 2);
    return {rc.left, rc.top, rc.right, rc.bottom};
}

// Where a control is now, in page client pixels.
Box Placed(HWND hPage, int id)
{
    RECT rc = {};
    ::GetWindowRect(::GetDlgItem(hPage, id), &rc);
    return InPage(hPage, rc);
}

// Every placement the page asks of its controls while the log is active (WM_WINDOWPOSCHANGING as
// it arrives, before a combo replaces the height with that of its field), in page client pixels.
class MoveLog
{
public:
    explicit MoveLog(HWND hPage) : m_hPage(hPage)
    {
        s_pLog = this;
        m_hHook = ::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~MoveLog()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_pLog = nullptr;
    }
    std::vector<std::pair<int, Box>> moves;
    // The last placement asked of a control.
    bool last(int id, Box& out) const
    {
        for (auto it = moves.rbegin(); it != moves.rend(); ++it)
            if (it->first == id) {
                out = it->second;
                return true;
            }
        return false;
    }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        auto* p = reinterpret_cast<CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_pLog && p->message == WM_WINDOWPOSCHANGING && ::GetParent(p->hwnd) == s_pLog->m_hPage) {
            const WINDOWPOS* wp = reinterpret_cast<const WINDOWPOS*>(p->lParam);
            if ((wp->flags & (SWP_NOMOVE | SWP_NOSIZE)) == 0)
                s_pLog->moves.push_back({::GetDlgCtrlID(p->hwnd), {wp->x, wp->y, wp->x + wp->cx, wp->y + wp->cy}});
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static MoveLog* s_pLog;
    HWND m_hPage;
    HHOOK m_hHook = nullptr;
};
MoveLog* MoveLog::s_pLog = nullptr;

void SizePage(HWND hPage, int W, int H)
{
    RECT rc;
    ::GetWindowRect(hPage, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hPage), reinterpret_cast<POINT*>(&rc), 1);
    ::MoveWindow(hPage, rc.left, rc.top, W, H, TRUE);
}

TEST_F(PageLayout, TheWorkedExampleAtAThousandBySixHundred)
{
    Open();
    HWND hPage = page().m_hWnd;
    SizePage(hPage, 1000, 600);
    RECT rc;
    ::GetClientRect(hPage, &rc);
    ASSERT_EQ(1000, rc.right);
    ASSERT_EQ(600, rc.bottom);
    // u = 20, e = 176, f = 140, I = 345.
    EXPECT_EQ((Box{20, 90, 196, 230}), Placed(hPage, 3005)) << "corner lists are 176 x 140";
    EXPECT_EQ((Box{20, 240, 196, 380}), Placed(hPage, 3006));
    EXPECT_EQ((Box{206, 90, 382, 380}), Placed(hPage, 3004));
    EXPECT_EQ((Box{392, 90, 568, 230}), Placed(hPage, 3007));
    EXPECT_EQ((Box{392, 240, 568, 380}), Placed(hPage, 3008));
    EXPECT_EQ((Box{300, 10, 460, 40}), Placed(hPage, 3001));
    EXPECT_EQ((Box{608, 90, 980, 345}), Placed(hPage, 3020));
    EXPECT_EQ((Box{802, 260, 970, 335}), Placed(hPage, 3031)) << "the preview";
    for (int id : kListViews)
        EXPECT_EQ(172, ListView_GetColumnWidth(PageItem(id), 0)) << id;
}

struct SizeCase
{
    int W, H;
    const char* why;
};
const SizeCase kSizes[] = {
    {1000, 600, "the worked example"},
    {790, 500, "u = -1: the buttons move left of their base places"},
    {799, 339, "u and g truncate toward zero: both 0"},
    {1000, 300, "H below 340: g = -20, corner lists under 10 pixels tall"},
    {1000, 330, "g = -5"},
    {1281, 767, "odd sizes"},
    {400, 250, "a page smaller than its controls: negative widths and heights"},
};

TEST_F(PageLayout, EveryControlForATableOfPageSizes)
{
    Open();
    HWND hPage = page().m_hWnd;
    for (const SizeCase& sc : kSizes) {
        SCOPED_TRACE(testing::Message() << sc.W << " x " << sc.H << ": " << sc.why);
        MoveLog log(hPage);
        SizePage(hPage, sc.W, sc.H);
        const std::map<int, Box> expected = ExpectedLayout(sc.W, sc.H);
        for (const auto& [id, box] : expected) {
            Box asked;
            ASSERT_TRUE(log.last(id, asked)) << "control " << id << " was not placed";
            EXPECT_EQ(AsPlaced(box), AsPlaced(asked)) << "control " << id << " asked";
            // A combo's window keeps the height of its field; the rest take the rectangle asked.
            if (!IsCombo(id))
                EXPECT_EQ(AsPlaced(box), Placed(hPage, id)) << "control " << id;
            else
                EXPECT_EQ((Box{box.l, box.t, std::max(box.l, box.r), 0}).r, Placed(hPage, id).r) << "combo " << id;
        }
        const int e = (sc.W - 120) / 5;
        for (int id : kListViews)
            EXPECT_EQ(std::max(0, e - 4), ListView_GetColumnWidth(PageItem(id), 0)) << "column of " << id;

        // List box 3024 is placed twice: first with a provisional bottom, then with the group's.
        const int g = (sc.H - 340) / 2, I = (3 * g) / 2 + 150;
        std::vector<int> bottoms;
        for (const auto& m : log.moves)
            if (m.first == 3024)
                bottoms.push_back(m.second.b);
        ASSERT_EQ(2u, bottoms.size());
        // A negative height reaches the window as an empty one.
        EXPECT_EQ(std::max(120, 120 + (4 * g) / 3), bottoms[0]);
        EXPECT_EQ(std::max(120, I - 10), bottoms[1]);
    }
}

TEST_F(PageLayout, WmSizeBeforeTheControlsAreBoundMovesNothing)
{
    // A page of its own inside the dialog window: WM_SIZE sent while its template's last control is
    // being made, before OnInitDialog binds any of them.
    Open();
    static HWND s_hNewPage = nullptr;
    static std::vector<std::pair<int, RECT>> s_before, s_after;
    s_hNewPage = nullptr;
    s_before.clear();
    s_after.clear();
    auto snapshot = [](std::vector<std::pair<int, RECT>>& out) {
        for (HWND h = ::GetWindow(s_hNewPage, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            RECT rc;
            ::GetWindowRect(h, &rc);
            out.push_back({::GetDlgCtrlID(h), rc});
        }
    };
    static void (*s_snapshot)(std::vector<std::pair<int, RECT>>&) = nullptr;
    s_snapshot = snapshot;
    HHOOK hook = ::SetWindowsHookExW(
        WH_CBT,
        [](int code, WPARAM wParam, LPARAM lParam) WINAPI -> LRESULT {
            if (code == HCBT_CREATEWND) {
                auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
                if (cbt->lpcs->hMenu == reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_STATIC_LABEL_SAMPLE)) &&
                    cbt->lpcs->hwndParent && !s_hNewPage) {
                    s_hNewPage = cbt->lpcs->hwndParent;
                    s_snapshot(s_before);
                    ::SendMessageW(s_hNewPage, WM_SIZE, SIZE_RESTORED, MAKELPARAM(1000, 600));
                    s_snapshot(s_after);
                }
            }
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, ::GetCurrentThreadId());
    CDlgDicomImageSetting second;
    BOOL bCreated = second.Create(CDlgDicomImageSetting::IDD, dlg.get());
    ::UnhookWindowsHookEx(hook);
    ASSERT_TRUE(bCreated);
    ASSERT_NE(nullptr, s_hNewPage);
    ASSERT_EQ(39u, s_before.size()) << "every control but the last exists";
    ASSERT_EQ(s_before.size(), s_after.size());
    for (size_t i = 0; i < s_before.size(); ++i)
        EXPECT_TRUE(::EqualRect(&s_before[i].second, &s_after[i].second)) << "control " << s_before[i].first << " moved";
    // Once bound, the page lays itself out on the next WM_SIZE.
    SizePage(second.m_hWnd, 1000, 600);
    EXPECT_EQ((Box{802, 260, 970, 335}), Placed(second.m_hWnd, 3031));
    second.DestroyWindow();
    PumpPending();
}

TEST_F(PageLayout, APageMadeAtItsPlaceShowsWhatAPageSizedThereShows)
{
    // Made at its place, the page builds its overlay lists inside their viewports at once; made at
    // its template size and then sized, it puts them there afterwards. Both must look the same
    // (a list's place in its viewport is where its title band ends).
    Open();
    const CRect place(2, 94, 852, 579);
    CDlgDicomImageSetting atPlace, sized;
    ASSERT_TRUE(atPlace.CreateAt(CDlgDicomImageSetting::IDD, dlg.get(), place));
    ASSERT_TRUE(sized.Create(CDlgDicomImageSetting::IDD, dlg.get()));
    sized.MoveWindow(place.left, place.top, place.Width(), place.Height(), FALSE);
    const std::vector<WindowShown> a = WindowsShown(atPlace.m_hWnd), b = WindowsShown(sized.m_hWnd);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << "window " << i;
    atPlace.DestroyWindow();
    sized.DestroyWindow();
    PumpPending();
}
}  // namespace
