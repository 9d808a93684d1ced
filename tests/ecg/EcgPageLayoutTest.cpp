// The page on its own (a child of a window standing in for the main dialog, which records the
// notifications) and inside the dialog: its controls as the template makes them, the layout for
// any size, the colours it hands out, its change notification, and screenshots of the real
// control drawing in it.
#include "CDlgECGSetting.h"
#include "EcgPageFixture.h"
#include "EcgViewerDiagnostics.h"
#include "EcgViewerIds.h"
#include "Screenshot.h"
#include "WindowsShown.h"
#include <functional>

namespace {

// Lets the test send WM_SIZE while the page's controls exist as windows but are not bound yet.
class CProbePage : public CDlgECGSetting
{
public:
    RECT beforeSize = {}, afterSize = {};
    // Shows that OnInitDialog got as far as the early WM_SIZE. Without it the test could pass on
    // two rectangles that are still empty, since EqualRect finds those equal.
    bool sizedEarly = false;

protected:
    // By now the dialog manager has created the control windows, but the base class has not yet
    // run its own OnInitDialog. The size is sent before calling the base, so the page gets it in
    // exactly that gap; sent afterwards it would be an ordinary size.
    BOOL OnInitDialog() override
    {
        ItemRect(IDC_COMBO_FORMAT, beforeSize);
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1016, 600));
        ItemRect(IDC_COMBO_FORMAT, afterSize);
        sizedEarly = true;
        return CDlgECGSetting::OnInitDialog();
    }

private:
    // Looks the control up by its id, which works before any member is bound, and returns page
    // coordinates, so the result does not depend on where the page lies.
    void ItemRect(int id, RECT& rc) const
    {
        ::GetWindowRect(::GetDlgItem(m_hWnd, id), &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    }
};

// Holds one page under a window that records messages. A test calls Create itself, so that it can
// fill the store first, and some tests never call it and make their own pages under parentWnd
// instead.
class EcgPageAlone : public ::testing::Test
{
protected:
    // MFC needs its control container support switched on before a dialog template with an ActiveX
    // control can be created.
    static void SetUpTestSuite() { AfxEnableControlContainer(); }
    void SetUp() override
    {
        ASSERT_TRUE(parentWnd.Attach(parent.hwnd()));
        ::SetWindowPos(parent.hwnd(), nullptr, 0, 0, 1024, 700, SWP_NOZORDER);
        ::ShowWindow(parent.hwnd(), SW_SHOWNORMAL);
    }
    void TearDown() override
    {
        // The page goes while its parent window still exists. Tests that never called Create have
        // no window here.
        if (page.m_hWnd)
            page.DestroyWindow();
        // Gives the handle back to the recorder; a CWnd destroyed while still attached would
        // destroy the recorder's window.
        parentWnd.Detach();
    }
    void Create()
    {
        ASSERT_TRUE(page.Create(CDlgECGSetting::IDD, &parentWnd));
        page.ShowWindow(SW_SHOW);
    }
    HWND Item(int id) const { return ::GetDlgItem(page.m_hWnd, id); }
    RECT ItemRect(int id) const
    {
        RECT rc;
        ::GetWindowRect(Item(id), &rc);
        ::MapWindowPoints(nullptr, page.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    CTempStore store;
    MessageRecorder parent;
    CWnd parentWnd;
    CProbePage page;
};

// Every control of a page where the layout puts it for a client area of this size.
void ExpectLaidOutFor(HWND hPage, SIZE size);

std::string Show(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Works from a table that says what each control must be, then reads the live windows. The ids are
// plain numbers, so the table holds the values themselves and does not follow a renumbering.
TEST_F(EcgPageAlone, TemplateMakesEveryControlWithItsClassStyleAndText)
{
    Create();
    struct Expected
    {
        int id;
        // A null class or text is not checked: the combo boxes, edits and value labels show what
        // was loaded, and for the preview only its style is compared.
        const wchar_t* cls;
        DWORD style;  // bits that must be set
        const wchar_t* text;
    };
    const DWORD kLabel = SS_CENTER | SS_CENTERIMAGE;
    const DWORD kList = CBS_DROPDOWNLIST;  // a combo box hands its scroll bar style to its list
    const DWORD kSlider = TBS_NOTICKS;
    const Expected items[] = {
        {3076, L"Button", BS_GROUPBOX, L"心电波形"}, {3077, L"Static", kLabel, L"格式"},
        {3079, L"ComboBox", kList, nullptr}, {3082, L"Static", kLabel, L"颜色"},
        {3083, L"ComboBox", kList, nullptr}, {3080, L"Static", kLabel, L"&Grid"},
        {3081, L"ComboBox", kList, nullptr}, {3121, L"Static", SS_NOTIFY, L""},
        {3085, L"Button", BS_GROUPBOX, L"滤波设置"}, {3086, L"ComboBox", kList, nullptr},
        {3087, L"Static", kLabel, L"色      阶"}, {3088, L"msctls_trackbar32", kSlider, L""},
        {3089, L"msctls_trackbar32", kSlider, L""}, {3090, L"Static", kLabel, L"平滑度"},
        {3091, L"Static", kLabel, L"基线幅度"}, {3092, L"msctls_trackbar32", kSlider, L""},
        {3109, L"Button", BS_GROUPBOX, L"Smooth Filter III 参数设置"}, {3093, L"Static", kLabel, L"&QRS幅度"},
        {3094, L"msctls_trackbar32", kSlider, L""}, {3097, L"Static", kLabel, L"色阶"},
        {3098, L"msctls_trackbar32", kSlider, L""}, {3095, L"Static", kLabel, L"基线幅度"},
        {3096, L"msctls_trackbar32", kSlider, L""}, {3099, L"Static", kLabel, L"G&amma值"},
        {3100, L"msctls_trackbar32", kSlider, L""}, {3110, L"Button", BS_GROUPBOX, L"放大镜"},
        {3101, L"Static", kLabel, L"宽度"}, {3102, L"Edit", ES_NUMBER, nullptr},
        {3103, L"Static", kLabel, L"高度"}, {3104, L"Edit", ES_NUMBER, nullptr},
        {3105, L"Static", kLabel, L"放大率"}, {3107, L"Button", BS_GROUPBOX, L"图形预览"},
        {3113, L"Static", kLabel, nullptr}, {3114, L"Static", kLabel, nullptr},
        {3115, L"Static", kLabel, nullptr}, {3118, L"Static", kLabel, nullptr},
        {3119, L"Static", kLabel, nullptr}, {3117, L"Static", kLabel, nullptr},
        {3116, L"Static", kLabel, nullptr}, {3106, L"ComboBox", kList, nullptr},
        {3123, nullptr, WS_TABSTOP | WS_VISIBLE, nullptr}, {3124, L"Button", 0, L""},
        {3125, L"Static", 0, L"滤波类型选择"},
    };
    for (const Expected& it : items) {
        SCOPED_TRACE("control " + std::to_string(it.id));
        HWND h = Item(it.id);
        ASSERT_NE(nullptr, h);
        wchar_t cls[64] = {}, text[128] = {};
        ::GetClassNameW(h, cls, 64);
        ::GetWindowTextW(h, text, 128);
        const DWORD style = static_cast<DWORD>(::GetWindowLongW(h, GWL_STYLE));
        if (it.cls) {
            EXPECT_STREQ(it.cls, cls);
        }
        // Compares only the bits the table names. BS_GROUPBOX is 7, so its three bits must be set;
        // an entry of 0 demands nothing. SS_LEFT is 0 as well, which is why label 3125 gets its
        // own check of the whole type field further down.
        EXPECT_EQ(it.style, style & it.style);
        if (it.text) {
            EXPECT_STREQ(it.text, text);
        }
    }
    // The edits and the swatch have a border (the dialog manager may turn it into a client edge).
    for (int id : {3102, 3104, 3121}) {
        const bool border = (::GetWindowLongW(Item(id), GWL_STYLE) & WS_BORDER) ||
                            (::GetWindowLongW(Item(id), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
        EXPECT_TRUE(border) << "control " << id;
    }
    // Label 3125 is left-aligned; the page itself is a child without caption.
    EXPECT_EQ(static_cast<DWORD>(SS_LEFT), ::GetWindowLongW(Item(3125), GWL_STYLE) & SS_TYPEMASK);
    const DWORD pageStyle = page.GetStyle();
    EXPECT_TRUE(pageStyle & WS_CHILD);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so this also rules out a page with a
    // plain border.
    EXPECT_FALSE(pageStyle & WS_CAPTION);
    // The preview is the viewer control, bound with its site.
    EXPECT_NE(nullptr, AfxFindControlSite(Item(3123)));
    // The five lists with their vocabularies.
    struct List
    {
        int id;
        std::vector<const wchar_t*> texts;
    };
    // The order counts as much as the texts, as a choice is made by index: entry 4 of list 3079 is
    // what EveryEditNotifiesTheParentOnce picks as a new format.
    const List lists[] = {
        {3079, {L"3chx4波形同期", L"3chx4波形连续", L"6chx2波形同期", L"6chx2波形连续", L"6chx1波形连续", L"12chx1波形连续"}},
        {3081, {L"点", L"线"}},
        {3083, {L"波形线", L"Grid", L"背景区域", L"导联文字", L"scale"}},
        {3086, {L"无", L"Smooth Filter I", L"Smooth Filter II", L"Smooth Filter III"}},
        {3106, {L"1.0", L"2.0", L"3.0", L"4.0", L"5.0", L"6.0", L"7.0", L"8.0", L"9.0", L"10.0"}},
    };
    for (const List& l : lists) {
        // The count comes first: a surplus entry would go unseen by the loop, and a missing one
        // would make it read past the end of the list.
        ASSERT_EQ(static_cast<LRESULT>(l.texts.size()), ::SendMessageW(Item(l.id), CB_GETCOUNT, 0, 0)) << l.id;
        for (size_t i = 0; i < l.texts.size(); ++i) {
            wchar_t buf[64] = {};
            ::SendMessageW(Item(l.id), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
            EXPECT_STREQ(l.texts[i], buf) << "list " << l.id << " item " << i;
        }
    }
    // Slider ranges.
    const int ranges[][3] = {{3088, 0, 2}, {3092, 0, 2}, {3089, 0, 2}, {3094, 100, 200},
                             {3098, 1, 8}, {3096, 100, 200}, {3100, 1, 999}};
    // Each row is id, minimum, maximum. The QRS and gamma sliders count in hundredths, so 100 to
    // 200 stands for 1.00 to 2.00 and 1 to 999 for 0.01 to 9.99.
    for (const auto& r : ranges) {
        EXPECT_EQ(r[1], ::SendMessageW(Item(r[0]), TBM_GETRANGEMIN, 0, 0)) << r[0];
        EXPECT_EQ(r[2], ::SendMessageW(Item(r[0]), TBM_GETRANGEMAX, 0, 0)) << r[0];
    }
}

TEST_F(EcgPageAlone, SizeBeforeTheControlsExistMovesNothing)
{
    Create();
    ASSERT_TRUE(page.sizedEarly);
    EXPECT_TRUE(EqualRect(&page.beforeSize, &page.afterSize)) << Show(page.beforeSize) << " " << Show(page.afterSize);
    // Once they exist a size lays them out.
    page.MoveWindow(0, 0, 1016, 600);
    EXPECT_EQ(58, ItemRect(IDC_COMBO_FORMAT).left);
}

// The layout's formulas, computed here for any client size.
struct Geometry
{
    // L, T and R are the page's edges less a margin of 8. W is a fifth of the width between them
    // after a gap of 8, C the right end of the left column, which takes three fifths, and K the
    // slack between the three parts of the magnifier row.
    int L, T, R, W, C, K;
    Geometry(int cx, int cy)
    {
        L = 8;
        T = 8;
        R = cx - 8;
        // For cx = 1016: R = 1008, W = 992 / 5 = 198 and C = 8 + 594 = 602. The pixels the
        // division drops go to the preview group, which runs from C + 8 to R: 398 wide, not 396.
        W = (R - L - 8) / 5;
        C = L + 3 * W;
        // 411 is the width the magnifier row needs without slack: its last field ends at L + 396,
        // and 15 remain to the group's edge. The rest is halved because K is inserted twice. With
        // 3 * W = 594 it is 183 / 2 = 91; the odd pixel stays at the right.
        K = (3 * W - 411) / 2;
    }
};

struct Placed
{
    int id;
    std::function<RECT(const Geometry&)> rect;
    bool combo;  // a combo's window is its field: its bottom is not the rectangle's
};

// Built once, on the first call. Items given from L alone keep their place when the width changes,
// those given from C follow the column's right end, and those with K in the magnifier row spread
// out. All vertical positions are offsets from T, so the height of the page moves nothing.
const std::vector<Placed>& LayoutTable()
{
    static const std::vector<Placed> table = {
        {3076, [](const Geometry& g) { return RECT{g.L, g.T, g.C, g.T + 80}; }, false},
        {3077, [](const Geometry& g) { return RECT{g.L, g.T + 30, g.L + 50, g.T + 60}; }, false},
        {3079, [](const Geometry& g) { return RECT{g.L + 50, g.T + 35, g.L + 146, g.T + 65}; }, true},
        {3080, [](const Geometry& g) { return RECT{g.L + 151, g.T + 30, g.L + 199, g.T + 60}; }, false},
        {3081, [](const Geometry& g) { return RECT{g.L + 199, g.T + 35, g.L + 247, g.T + 65}; }, true},
        {3082, [](const Geometry& g) { return RECT{g.L + 252, g.T + 30, g.L + 300, g.T + 60}; }, false},
        {3083, [](const Geometry& g) { return RECT{g.L + 300, g.T + 35, g.L + 396, g.T + 65}; }, true},
        {3121, [](const Geometry& g) { return RECT{g.L + 411, g.T + 30, g.L + 459, g.T + 60}; }, false},
        {3124, [](const Geometry& g) { return RECT{g.L + 459, g.T + 30, g.L + 469, g.T + 60}; }, false},
        {3085, [](const Geometry& g) { return RECT{g.L, g.T + 110, g.C, g.T + 350}; }, false},
        {3125, [](const Geometry& g) { return RECT{g.L + 15, g.T + 140, g.L + 159, g.T + 160}; }, false},
        {3086, [](const Geometry& g) { return RECT{g.L + 15, g.T + 160, g.L + 159, g.T + 190}; }, true},
        {3087, [](const Geometry& g) { return RECT{g.C - 240, g.T + 140, g.C - 192, g.T + 160}; }, false},
        {3113, [](const Geometry& g) { return RECT{g.C - 192, g.T + 140, g.C - 154, g.T + 160}; }, false},
        {3088, [](const Geometry& g) { return RECT{g.C - 154, g.T + 140, g.C - 10, g.T + 160}; }, false},
        {3090, [](const Geometry& g) { return RECT{g.C - 240, g.T + 175, g.C - 192, g.T + 195}; }, false},
        {3114, [](const Geometry& g) { return RECT{g.C - 192, g.T + 175, g.C - 154, g.T + 195}; }, false},
        {3089, [](const Geometry& g) { return RECT{g.C - 154, g.T + 175, g.C - 10, g.T + 195}; }, false},
        {3091, [](const Geometry& g) { return RECT{g.C - 240, g.T + 210, g.C - 192, g.T + 230}; }, false},
        {3115, [](const Geometry& g) { return RECT{g.C - 192, g.T + 210, g.C - 154, g.T + 230}; }, false},
        {3092, [](const Geometry& g) { return RECT{g.C - 154, g.T + 210, g.C - 10, g.T + 230}; }, false},
        {3109, [](const Geometry& g) { return RECT{g.L + 5, g.T + 245, g.C - 5, g.T + 340}; }, false},
        {3093, [](const Geometry& g) { return RECT{g.L + 15, g.T + 275, g.L + 63, g.T + 295}; }, false},
        {3118, [](const Geometry& g) { return RECT{g.L + 63, g.T + 275, g.L + 101, g.T + 295}; }, false},
        {3094, [](const Geometry& g) { return RECT{g.L + 101, g.T + 275, g.L + 245, g.T + 295}; }, false},
        {3097, [](const Geometry& g) { return RECT{g.L + 15, g.T + 310, g.L + 63, g.T + 330}; }, false},
        {3119, [](const Geometry& g) { return RECT{g.L + 63, g.T + 310, g.L + 101, g.T + 330}; }, false},
        {3098, [](const Geometry& g) { return RECT{g.L + 101, g.T + 310, g.L + 245, g.T + 330}; }, false},
        {3095, [](const Geometry& g) { return RECT{g.C - 236, g.T + 275, g.C - 188, g.T + 295}; }, false},
        {3117, [](const Geometry& g) { return RECT{g.C - 188, g.T + 275, g.C - 150, g.T + 295}; }, false},
        {3096, [](const Geometry& g) { return RECT{g.C - 150, g.T + 275, g.C - 6, g.T + 295}; }, false},
        {3099, [](const Geometry& g) { return RECT{g.C - 242, g.T + 310, g.C - 188, g.T + 330}; }, false},
        {3116, [](const Geometry& g) { return RECT{g.C - 188, g.T + 310, g.C - 150, g.T + 330}; }, false},
        {3100, [](const Geometry& g) { return RECT{g.C - 150, g.T + 310, g.C - 6, g.T + 330}; }, false},
        {3110, [](const Geometry& g) { return RECT{g.L, g.T + 380, g.C, g.T + 440}; }, false},
        {3101, [](const Geometry& g) { return RECT{g.L + 15, g.T + 405, g.L + 63, g.T + 425}; }, false},
        {3102, [](const Geometry& g) { return RECT{g.L + 78, g.T + 405, g.L + 126, g.T + 425}; }, false},
        {3103, [](const Geometry& g) { return RECT{g.L + 126 + g.K, g.T + 405, g.L + 174 + g.K, g.T + 425}; }, false},
        {3104, [](const Geometry& g) { return RECT{g.L + 189 + g.K, g.T + 405, g.L + 237 + g.K, g.T + 425}; }, false},
        {3105, [](const Geometry& g) { return RECT{g.L + 237 + 2 * g.K, g.T + 405, g.L + 285 + 2 * g.K, g.T + 425}; }, false},
        {3106, [](const Geometry& g) { return RECT{g.L + 300 + 2 * g.K, g.T + 405, g.L + 396 + 2 * g.K, g.T + 425}; }, true},
        {3107, [](const Geometry& g) { return RECT{g.C + 8, g.T, g.R, g.T + 440}; }, false},
        {3123, [](const Geometry& g) { return RECT{g.C + 23, g.T + 30, g.R - 15, g.T + 410}; }, false},
    };
    return table;
}

// Takes a bare handle, so it serves pages made by a test and the one inside the dialog. It visits
// every row of LayoutTable and compares each window in page coordinates.
void ExpectLaidOutFor(HWND hPage, SIZE size)
{
    RECT client;
    ::GetClientRect(hPage, &client);
    // If the page did not take the size asked for, the comparisons below would say nothing about
    // the layout, so the check stops here. The page has no border, so its client area is the size
    // given to the window.
    ASSERT_EQ(size.cx, client.right);
    ASSERT_EQ(size.cy, client.bottom);
    const Geometry g(client.right, client.bottom);
    for (const Placed& p : LayoutTable()) {
        const RECT expected = p.rect(g);
        RECT actual;
        ::GetWindowRect(::GetDlgItem(hPage, p.id), &actual);
        ::MapWindowPoints(nullptr, hPage, reinterpret_cast<POINT*>(&actual), 2);
        EXPECT_EQ(expected.left, actual.left) << "control " << p.id;
        EXPECT_EQ(expected.top, actual.top) << "control " << p.id;
        EXPECT_EQ(expected.right, actual.right) << "control " << p.id;
        if (!p.combo) {
            EXPECT_EQ(expected.bottom, actual.bottom) << "control " << p.id;
        }
    }
}

TEST_F(EcgPageAlone, LayoutAt1016By600)
{
    Create();
    // The expected values are written out rather than taken from Geometry. The preview runs from C
    // + 23 = 625 to R - 15 = 993 and from T + 30 = 38 to T + 410 = 418.
    page.MoveWindow(0, 0, 1016, 600);
    const RECT wave = ItemRect(IDC_GROUP_ECG_WAVE);
    EXPECT_EQ(602, wave.right) << "the left column ends at x = 602";
    const RECT view = ItemRect(IDC_ECG_VIEW);
    EXPECT_EQ(625, view.left);
    EXPECT_EQ(993, view.right);
    EXPECT_EQ(38, view.top);
    EXPECT_EQ(418, view.bottom);
    EXPECT_EQ(8 + 126 + 91, ItemRect(IDC_STATIC_MAGNIFIER_HEIGHT).left) << "K = 91";
}

TEST_F(EcgPageAlone, LayoutFollowsTheFormulasAtAnySize)
{
    Create();
    // 695 wide gives K = -9 / 2: truncated toward zero it is -4, not -5.
    const SIZE sizes[] = {{1016, 600}, {1400, 840}, {860, 520}, {695, 480}, {700, 470}, {1017, 601}};
    // One page goes through all the sizes, so nothing of an earlier layout may remain. 1017 gives
    // the same W = 993 / 5 = 198 as 1016: the left column stays, and only the right edges of the
    // preview and its group move by one pixel.
    for (const SIZE& size : sizes) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        page.MoveWindow(0, 0, size.cx, size.cy);
        ExpectLaidOutFor(page.m_hWnd, size);
    }
}

// The dialog opens on the image tab: the ECG page, sized while hidden, is first seen when it is
// shown, however that is done, and then has the layout of the size it has by then.
TEST_F(EcgPageAlone, PageSizedWhileHiddenShowsTheLayoutOfItsSizeWhenShown)
{
    struct Case
    {
        const char* how;
        // The client size expected after the show, which in the last case differs from the size
        // the hidden page had.
        SIZE shown;
        std::function<void(HWND)> show;
    };
    const Case cases[] = {
        {"ShowWindow", {1016, 600}, [](HWND h) { ::ShowWindow(h, SW_SHOW); }},
        {"SetWindowPos showing it", {1016, 600},
         [](HWND h) { ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER); }},
        {"SetWindowPos showing and sizing it", {1400, 840},
         [](HWND h) { ::SetWindowPos(h, nullptr, 0, 0, 1400, 840, SWP_SHOWWINDOW | SWP_NOZORDER); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A new page for each case, because a page is shown for the first time only once. The
        // fixture's Create would show it too early.
        CDlgECGSetting hidden;
        ASSERT_TRUE(hidden.Create(CDlgECGSetting::IDD, &parentWnd));
        ASSERT_FALSE(hidden.GetStyle() & WS_VISIBLE) << "the template makes the page hidden";
        hidden.MoveWindow(0, 0, 860, 520);
        hidden.MoveWindow(0, 0, 1016, 600);
        // The last case shows and sizes in one call, so the layout must be the one for 1400 by 840
        // and not for the 1016 by 600 set before.
        c.show(hidden.m_hWnd);
        ASSERT_TRUE(hidden.IsWindowVisible());
        ExpectLaidOutFor(hidden.m_hWnd, c.shown);
        // Once shown, every size lays it out again.
        hidden.MoveWindow(0, 0, 700, 470);
        ExpectLaidOutFor(hidden.m_hWnd, {700, 470});
        hidden.DestroyWindow();
    }
}

// The dialog makes the page at its place, its controls there too: it is what a page made at its
// template size and then sized shows, the preview control in its place in the order included,
// and being shown the first time moves none of its controls.
TEST_F(EcgPageAlone, MadeAtItsPlaceItIsWhatAPageSizedThereIs)
{
    const CRect place(4, 6, 4 + 1016, 6 + 600);
    CDlgECGSetting atPlace, sized;
    ASSERT_TRUE(atPlace.CreateAt(CDlgECGSetting::IDD, &parentWnd, place));
    ASSERT_TRUE(sized.Create(CDlgECGSetting::IDD, &parentWnd));
    sized.MoveWindow(place.left, place.top, place.Width(), place.Height(), FALSE);
    sized.ShowWindow(SW_SHOW);
    ASSERT_FALSE(atPlace.GetStyle() & WS_VISIBLE);
    const std::vector<WindowShown> before = WindowsShown(atPlace.m_hWnd);
    atPlace.ShowWindow(SW_SHOW);
    EXPECT_EQ(before, WindowsShown(atPlace.m_hWnd)) << "nothing moved when first shown";
    const std::vector<WindowShown> a = WindowsShown(atPlace.m_hWnd), b = WindowsShown(sized.m_hWnd);
    // Equal lengths first, so the index is valid for both lists. Comparing entry by entry then
    // names the window that differs.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << "window " << i;
    ExpectLaidOutFor(atPlace.m_hWnd, {1016, 600});
    atPlace.DestroyWindow();
    sized.DestroyWindow();
}

TEST_F(EcgPageAlone, EveryEditNotifiesTheParentOnce)
{
    Create();
    EXPECT_EQ(0, page.m_bChanged);
    ASSERT_GT(parent.count(WM_SETTING_CHANGED), 0u) << "the load reports its cleared flag";
    parent.clear();
    HWND hFormat = Item(IDC_COMBO_FORMAT);
    ::SendMessageW(hFormat, CB_SETCURSEL, 4, 0);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_FORMAT, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hFormat));
    EXPECT_EQ(1, page.m_bChanged);
    EXPECT_SEQUENCE(parent, (std::vector<ExpectedMessage>{{WM_SETTING_CHANGED, 0, 0, ExpectedMessage::Both}}),
                    "a new format");
    parent.clear();
    // Loading again clears the flag, and the parent hears of that as well. Only the last message
    // is compared, and the check for an empty record keeps back() valid.
    EXPECT_EQ(1, page.LoadECGSetting());
    EXPECT_EQ(0, page.m_bChanged);
    ASSERT_FALSE(parent.messages().empty());
    EXPECT_EQ(static_cast<UINT>(WM_SETTING_CHANGED), parent.messages().back().message);
}

TEST_F(EcgPageAlone, ColoursHandedToTheControls)
{
    Create();
    // A memory DC is enough, since nothing is drawn: the page only sets attributes on it and
    // returns a brush.
    HDC hdc = ::CreateCompatibleDC(nullptr);
    struct Case
    {
        UINT message;
        int id;  // 0: the page itself
        COLORREF brush;  // CLR_NONE: the hollow brush
        // CLR_INVALID skips the text checks, as for the page itself. It has the same value as
        // CLR_NONE, so the meaning depends on the field.
        COLORREF text;
        int bkMode;
    };
    const Case cases[] = {
        {WM_CTLCOLOREDIT, IDC_EDIT_MAGNIFIER_WIDTH, RGB(0x86, 0x86, 0x86), RGB(255, 255, 255), OPAQUE},
        {WM_CTLCOLORSTATIC, IDC_STATIC_FORMAT, CLR_NONE, RGB(255, 255, 255), TRANSPARENT},
        {WM_CTLCOLORDLG, 0, RGB(0x3C, 0x3C, 0x3C), CLR_INVALID, 0},
    };
    // Colour and mode are reset before each message, so the white text left by one case cannot
    // pass for the answer to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE("message " + std::to_string(c.message));
        ::SetTextColor(hdc, RGB(1, 2, 3));
        ::SetBkMode(hdc, OPAQUE);
        HWND hFrom = c.id ? Item(c.id) : page.m_hWnd;
        HBRUSH hbr = reinterpret_cast<HBRUSH>(
            ::SendMessageW(page.m_hWnd, c.message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hFrom)));
        ASSERT_NE(nullptr, hbr);
        LOGBRUSH lb = {};
        ASSERT_EQ(static_cast<int>(sizeof lb), ::GetObjectW(hbr, sizeof lb, &lb));
        if (c.brush == CLR_NONE) {
            EXPECT_EQ(static_cast<UINT>(BS_HOLLOW), lb.lbStyle);
        } else {
            EXPECT_EQ(static_cast<UINT>(BS_SOLID), lb.lbStyle);
            EXPECT_EQ(c.brush, lb.lbColor);
        }
        if (c.text != CLR_INVALID) {
            EXPECT_EQ(c.text, ::GetTextColor(hdc));
            EXPECT_EQ(c.bkMode, ::GetBkMode(hdc));
        }
    }
    ::DeleteDC(hdc);
}

// Counts the pixels of one colour inside a control's rectangle of a page picture.
int CountIn(const Image& img, HWND hPage, HWND hControl, COLORREF colour)
{
    RECT rc;
    ::GetWindowRect(hControl, &rc);
    ::MapWindowPoints(nullptr, hPage, reinterpret_cast<POINT*>(&rc), 2);
    return img.count(colour, rc);
}

TEST_F(EcgPageAlone, ScreenshotAt1016By600)
{
    EcgSettingInfo info = EcgPageFixture::Sample();
    info.filterType = 0;  // no filter: the trace is drawn in exactly its colour
    // Stored before Create, because the page loads its settings while it is created.
    ASSERT_EQ(STORE_SET_OK, XMLSetECGSettingInfo(&info));
    Create();
    page.MoveWindow(0, 0, 1016, 600);  // the null driver's screen is 1024 x 768
    const Image img = Image::captureClient(page.m_hWnd);
    ASSERT_FALSE(img.empty());
    img.writePng(ScreenshotDir() + L"\\ecg_page_1016x600.png");
    RECT swatch = ItemRect(IDC_STATIC_COLOR_SWATCH);
    EXPECT_EQ(RGB(10, 200, 30), img.pixel((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2));
    // The control draws its background and grid in the stored colours.
    EXPECT_GT(CountIn(img, page.m_hWnd, Item(IDC_ECG_VIEW), RGB(20, 20, 60)), 1000);
    // The preview is 368 by 380, or 139840 pixels, so the limits of 1000 and 100 ask whether the
    // colour is there, not how much the control draws with it.
    EXPECT_GT(CountIn(img, page.m_hWnd, Item(IDC_ECG_VIEW), RGB(10, 200, 30)), 100) << "the waveform";
    // Point (2, 2) lies in the margin of 8 that the layout keeps free of controls.
    EXPECT_EQ(RGB(0x3C, 0x3C, 0x3C), img.pixel(2, 2)) << "the page background";
}

using EcgPageInDialog = EcgPageFixture;

TEST_F(EcgPageInDialog, ScreenshotOnTheEcgTab)
{
    EcgSettingInfo info = Sample();
    info.filterType = 1;
    Store(info);
    Open();
    // This picture includes the frame and starts at the window's corner, so the rectangles below
    // are shifted by that corner instead of being mapped to client coordinates.
    const Image img = Image::captureWindow(dlg->m_hWnd);
    ASSERT_FALSE(img.empty());
    img.writePng(ScreenshotDir() + L"\\ecg_page_in_dialog.png");
    // The swatch, in the dialog's window coordinates.
    RECT swatch, frame;
    ::GetWindowRect(Item(IDC_STATIC_COLOR_SWATCH), &swatch);
    ::GetWindowRect(dlg->m_hWnd, &frame);
    ::OffsetRect(&swatch, -frame.left, -frame.top);
    EXPECT_EQ(RGB(10, 200, 30), img.pixel((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2));
    RECT view;
    ::GetWindowRect(Item(IDC_ECG_VIEW), &view);
    ::OffsetRect(&view, -frame.left, -frame.top);
    EXPECT_GT(img.count(RGB(20, 20, 60), view), 1000) << "the control's background in the stored colour";
}

// The dialog opens on the image tab. A host or a tool that sizes the hidden ECG page (or a DPI
// change that does) and reads it finds every control where the new size puts it, without the
// page being shown.
TEST_F(EcgPageInDialog, HiddenPageIsLaidOutAtEverySizeItIsGiven)
{
    Store(Sample());
    // The fixture's own Open always chooses the ECG tab and hides the inherited one, so the base
    // is named here.
    SettingDialogFixture::Open(ImageTab);
    const HWND hPage = Page().m_hWnd;
    RECT place;
    ::GetWindowRect(hPage, &place);
    ::MapWindowPoints(nullptr, dlg->m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    const SIZE sizes[] = {{1016, 600}, {860, 520}, {1400, 840}};
    for (const SIZE& size : sizes) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        ::SetWindowPos(hPage, nullptr, place.left, place.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        // If the page became visible, its layout could come from being shown and the check would
        // prove nothing.
        ASSERT_FALSE(::IsWindowVisible(hPage)) << "the image tab stays in front";
        ExpectLaidOutFor(hPage, size);
    }
}

TEST_F(EcgPageInDialog, OpeningAndClosingLeavesNoWindowObjectsOrControls)
{
    Store(Sample());
    // This reference keeps the library loaded through all the closings, so the function pointer
    // stays valid and the count is not started anew.
    HMODULE hViewer = ::LoadLibraryW(L"EcgViewer.dll");
    ASSERT_NE(nullptr, hViewer);
    auto liveObjects = reinterpret_cast<PFN_EcgViewerLiveObjects>(::GetProcAddress(hViewer, "EcgViewerLiveObjects"));
    ASSERT_NE(nullptr, liveObjects);
    Open();  // the first opening loads what stays loaded
    dlg->DestroyWindow();
    dlg.reset();
    PumpPending();
    // Both baselines are taken after a complete opening and closing, with pending messages
    // handled, so that the rounds below start from the same state as they end in.
    const LONG windows = CWnd::GetAttachedCount();
    const LONG controls = liveObjects();
    for (int i = 0; i < 5; ++i) {
        Open();
        EXPECT_EQ(controls + 1, liveObjects()) << "one preview while the dialog is open";
        dlg->DestroyWindow();
        dlg.reset();
        PumpPending();
    }
    EXPECT_EQ(windows, CWnd::GetAttachedCount());
    EXPECT_EQ(controls, liveObjects());
    ::FreeLibrary(hViewer);
}

}  // namespace
