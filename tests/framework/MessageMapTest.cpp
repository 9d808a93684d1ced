// Message maps on real windows: each entry kind reaches its handler with MFC's parameters, the
// most derived map wins, unhandled messages go on to the default procedure (not dropped), reflected
// notifications reach the child, and no exception escapes a window procedure.
#include "Afx.h"
#include "MessageRecorder.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A real but never shown top window, with real child controls, writes a line to a shared log from
// its handlers, and each test compares that log with what a message should have caused. Messages
// are sent, not posted, so the log is complete when the call returns. The fixture points g_log at
// its own vector before the window is made and clears it once the children exist. CProbeWnd's map
// is searched before CProbeBase's, and CReflectingButton sees its own notifications before the
// parent's handlers do. Further tests cover exceptions, attaching and detaching, temporary
// wrappers and the main window of each thread.
const UINT WM_PROBE = WM_USER + 300;
// Counts up from 11, so ID_EDIT is 12, ID_SLIDER 15, ID_LISTVIEW 16 and ID_OWNERDRAW 18. The
// expected log lines spell these numbers out, so a new id belongs at the end.
enum { ID_BUTTON = 11, ID_EDIT, ID_COMBO, ID_LIST, ID_SLIDER, ID_LISTVIEW, ID_TAB, ID_OWNERDRAW };

// Set only between SetUp and TearDown. Log uses it unchecked, so no logging handler may run
// outside that time.
std::vector<std::string>* g_log;
void Log(const char* fmt, ...)
{
    // vsnprintf cuts a longer line to 199 characters and the terminator.
    char buf[200];
    va_list a;
    va_start(a, fmt);
    vsnprintf(buf, sizeof buf, fmt, a);
    va_end(a);
    g_log->push_back(buf);
}

// A control that handles its own notifications: BN_CLICKED, and lets the parent see it too.
class CReflectingButton : public CButton
{
protected:
    // FALSE means the click is not used up, so the parent's OnButton runs next; TRUE would keep it
    // from the parent.
    BOOL OnReflectedClick() { Log("child:clicked"); return FALSE; }
    // A brush of its own, which the test can recognise when it comes back as the result of the
    // parent's WM_CTLCOLORBTN.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) { Log("child:ctlcolor %u", nCtlColor); return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override { Log("child:drawitem %u", lpDIS->CtlID); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CReflectingButton::OnReflectedClick)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CProbeBase : public CWnd
{
public:
    // CProbeWnd has its own WM_SIZE entry and doesn't call this one, so a "base:size" line in the
    // log would mean the maps were searched in the wrong order.
    afx_msg void OnSize(UINT nType, int cx, int cy) { Log("base:size %u %d %d", nType, cx, cy); }
    // CProbeWnd has no timer entry, so reaching this shows that the search goes on into the base
    // map.
    afx_msg void OnTimer(UINT_PTR id) { Log("base:timer %u", static_cast<unsigned>(id)); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CProbeBase, CWnd)
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CProbeWnd : public CProbeBase
{
public:
    CReflectingButton m_button;
    CButton m_ownerDraw;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        // The log holds UTF-8, so the caption is converted; the length of -1 takes the terminator
        // along. Comparing it with a narrow literal needs literals in UTF-8 as well.
        char name[64] = {};
        WideCharToMultiByte(CP_UTF8, 0, lpcs->lpszName, -1, name, sizeof name, nullptr, nullptr);
        Log("create %s", name);
        return CWnd::OnCreate(lpcs);
    }
    afx_msg void OnSize(UINT nType, int cx, int cy) { Log("size %u %d %d", nType, cx, cy); }
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) { Log("show %d %u", bShow, nStatus); }
    afx_msg void OnMouseMove(UINT nFlags, CPoint p) { Log("mousemove %u %ld %ld", nFlags, p.x, p.y); }
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        // "self" needs pWnd to be this very object; a temporary wrapper of the same window would
        // log "other".
        Log("setcursor %s %u 0x%x", pWnd == this ? "self" : "other", nHitTest, message);
        return TRUE;
    }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        // The base is called before logging, so a child that colours itself logs first and its
        // brush is passed on as the result.
        HBRUSH hbr = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
        Log("ctlcolor %u id %d dc %s", nCtlColor, pWnd ? pWnd->GetDlgCtrlID() : -1, pDC && pDC->m_hDC ? "yes" : "no");
        return hbr;
    }
    afx_msg void OnWindowPosChanged(WINDOWPOS* p) { Log("posChanged %d", p->cx); CWnd::OnWindowPosChanged(p); }
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* pBar)
    {
        // The bar's id tells the trackbar from the window's own scroll bar, which comes without a
        // control and logs -1.
        Log("hscroll %u %u id %d", code, pos, pBar ? pBar->GetDlgCtrlID() : -1);
    }
    afx_msg LRESULT OnProbe(WPARAM wp, LPARAM lp) { Log("probe %u %ld", static_cast<unsigned>(wp), static_cast<long>(lp)); return 77; }
    afx_msg void OnButton() { Log("parent:clicked"); }
    afx_msg void OnEditChange() { Log("edit:change"); }
    afx_msg void OnEditKillFocus() { Log("edit:killfocus"); }
    afx_msg void OnComboSel() { Log("combo:selchange"); }
    afx_msg void OnListSel() { Log("list:selchange"); }
    afx_msg void OnListDbl() { Log("list:dblclk"); }
    afx_msg void OnBeginDrag(NMHDR* p, LRESULT* r) { Log("lv:begindrag %u", static_cast<unsigned>(p->idFrom)); *r = 0; }
    // An unusual result, so the test can see that *r travels back through SendMessage.
    afx_msg void OnClick(NMHDR* p, LRESULT* r) { Log("lv:click %u", static_cast<unsigned>(p->idFrom)); *r = 5; }
    afx_msg void OnCustomDraw(NMHDR* p, LRESULT* r) { Log("lv:customdraw"); *r = CDRF_DODEFAULT; }
    afx_msg void OnTabSel(NMHDR* p, LRESULT* r) { Log("tab:selchange"); *r = 0; }
    // CPaintDC validates the update region; without it Windows would keep sending WM_PAINT.
    afx_msg void OnPaint() { CPaintDC dc(this); Log("paint"); }
    afx_msg void OnDestroy() { Log("destroy"); CWnd::OnDestroy(); }
    // Doesn't delete the object: the windows here are fixture members or locals.
    void PostNcDestroy() override { Log("postncdestroy"); }
    // Throws a plain int, so a window procedure that caught only the framework's own exception
    // classes would not stop it.
    afx_msg LRESULT OnThrow(WPARAM, LPARAM) { throw 42; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CProbeWnd, CProbeBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_CTLCOLOR()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_HSCROLL()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_PROBE, &CProbeWnd::OnProbe)
    ON_MESSAGE(WM_PROBE + 1, &CProbeWnd::OnThrow)
    ON_BN_CLICKED(ID_BUTTON, &CProbeWnd::OnButton)
    ON_EN_CHANGE(ID_EDIT, &CProbeWnd::OnEditChange)
    ON_EN_KILLFOCUS(ID_EDIT, &CProbeWnd::OnEditKillFocus)
    ON_CBN_SELCHANGE(ID_COMBO, &CProbeWnd::OnComboSel)
    ON_LBN_SELCHANGE(ID_LIST, &CProbeWnd::OnListSel)
    ON_LBN_DBLCLK(ID_LIST, &CProbeWnd::OnListDbl)
    ON_NOTIFY(LVN_BEGINDRAG, ID_LISTVIEW, &CProbeWnd::OnBeginDrag)
    ON_NOTIFY(NM_CLICK, ID_LISTVIEW, &CProbeWnd::OnClick)
    ON_NOTIFY(NM_CUSTOMDRAW, ID_LISTVIEW, &CProbeWnd::OnCustomDraw)
    ON_NOTIFY(TCN_SELCHANGE, ID_TAB, &CProbeWnd::OnTabSel)
END_MESSAGE_MAP()

class MessageMapTest : public testing::Test
{
public:
    void SetUp() override
    {
        // Must come before CreateEx, during which OnCreate already logs.
        g_log = &log;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"探针", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
        HINSTANCE hi = GetModuleHandleW(nullptr);
        auto child = [&](LPCWSTR cls, DWORD style, int id) {
            // For a child window the menu parameter carries the control's id.
            return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 60, 20, wnd.m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), hi, nullptr);
        };
        hButton = child(L"BUTTON", BS_PUSHBUTTON, ID_BUTTON);
        // Only this button gets an object that stays attached; the other children remain plain
        // handles, which the FromHandle test relies on.
        ASSERT_TRUE(wnd.m_button.SubclassWindow(hButton));
        hOwnerDraw = child(L"BUTTON", BS_OWNERDRAW, ID_OWNERDRAW);
        hEdit = child(L"EDIT", WS_BORDER, ID_EDIT);
        hCombo = child(L"COMBOBOX", CBS_DROPDOWNLIST, ID_COMBO);
        hList = child(L"LISTBOX", LBS_NOTIFY, ID_LIST);
        hSlider = child(TRACKBAR_CLASSW, 0, ID_SLIDER);
        hListView = child(WC_LISTVIEWW, LVS_REPORT, ID_LISTVIEW);
        hTab = child(WC_TABCONTROLW, 0, ID_TAB);
        // Drops the lines logged while the windows were made, so each test starts empty.
        log.clear();
    }
    void TearDown() override
    {
        // Destroying the window logs "destroy" and "postncdestroy", so g_log may be reset only
        // afterwards.
        if (wnd.m_hWnd)
            wnd.DestroyWindow();
        g_log = nullptr;
    }
    LRESULT Notify(HWND from, UINT code)
    {
        // A bare NMHDR even for codes that normally carry a larger struct, so the handlers may
        // read no more than its fields. It can live on the stack because SendMessage waits for the
        // answer.
        NMHDR nm = {from, static_cast<UINT_PTR>(GetDlgCtrlID(from)), code};
        return SendMessageW(wnd.m_hWnd, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
    }
    // Declared before wnd, so it is destroyed after it.
    std::vector<std::string> log;
    CProbeWnd wnd;
    HWND hButton, hOwnerDraw, hEdit, hCombo, hList, hSlider, hListView, hTab;
};

TEST_F(MessageMapTest, EntriesReachTheirHandlersWithTheirParameters)
{
    struct Case {
        const char* what;
        // Gets the fixture as an argument, so the lambdas capture nothing. They sit in a class
        // derived from the fixture and reach it through a base reference, which is why its members
        // are public.
        std::function<void(MessageMapTest&)> action;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"ON_MESSAGE returns the handler's result",
         [](MessageMapTest& t) { EXPECT_EQ(77, SendMessageW(t.wnd.m_hWnd, WM_PROBE, 3, -9)); }, {"probe 3 -9"}},
        {"ON_WM_SIZE in the derived map wins over the base's",
         [](MessageMapTest& t) { SendMessageW(t.wnd.m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 45)); }, {"size 0 120 45"}},
        {"ON_WM_TIMER from the base map",
         [](MessageMapTest& t) { SendMessageW(t.wnd.m_hWnd, WM_TIMER, 100, 0); }, {"base:timer 100"}},
        {"ON_WM_SHOWWINDOW",
         [](MessageMapTest& t) { SendMessageW(t.wnd.m_hWnd, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING); }, {"show 0 1"}},
        {"ON_WM_MOUSEMOVE with signed coordinates",
         [](MessageMapTest& t) { SendMessageW(t.wnd.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5, 20)); }, {"mousemove 1 -5 20"}},
        {"ON_WM_SETCURSOR with the window object",
         [](MessageMapTest& t) { SendMessageW(t.wnd.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(t.wnd.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)); },
         {"setcursor self 1 0x200"}},
        {"BN_CLICKED: reflected to the child first, which lets the parent have it too",
         [](MessageMapTest& t) { SendMessageW(t.hButton, BM_CLICK, 0, 0); }, {"child:clicked", "parent:clicked"}},
        {"EN_CHANGE from a real edit",
         [](MessageMapTest& t) { SetWindowTextW(t.hEdit, L"61"); }, {"edit:change"}},
        {"EN_KILLFOCUS from a real edit",
         [](MessageMapTest& t) { SetFocus(t.hEdit); t.log.clear(); SetFocus(t.hButton); }, {"edit:killfocus"}},
        {"CBN_SELCHANGE",
         [](MessageMapTest& t) { SendMessageW(t.wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(t.hCombo)); },
         {"combo:selchange"}},
        {"LBN_SELCHANGE and LBN_DBLCLK",
         [](MessageMapTest& t) {
             // Built by hand as a list box would send it: the id in the low word, the notification
             // code in the high word, the control in lParam.
             SendMessageW(t.wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(t.hList));
             SendMessageW(t.wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_LIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(t.hList));
         },
         {"list:selchange", "list:dblclk"}},
        {"ON_NOTIFY: LVN_BEGINDRAG, NM_CLICK (result passed back), TCN_SELCHANGE",
         [](MessageMapTest& t) {
             t.Notify(t.hListView, LVN_BEGINDRAG);
             EXPECT_EQ(5, t.Notify(t.hListView, NM_CLICK));
             t.Notify(t.hTab, TCN_SELCHANGE);
         },
         {"lv:begindrag 16", "lv:click 16", "tab:selchange"}},
        {"ON_WM_CTLCOLOR: nCtlColor by message; the base hands it to a child that colours itself",
         [](MessageMapTest& t) {
             // A real DC, since the handler logs whether it was given one. nCtlColor is the
             // message's distance from WM_CTLCOLORMSGBOX: 1 for the edit, 3 for the button.
             HDC hdc = GetDC(t.wnd.m_hWnd);
             SendMessageW(t.wnd.m_hWnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(t.hEdit));
             LRESULT hbr = SendMessageW(t.wnd.m_hWnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(t.hButton));
             EXPECT_EQ(reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)), hbr);
             ReleaseDC(t.wnd.m_hWnd, hdc);
         },
         {"ctlcolor 1 id 12 dc yes", "child:ctlcolor 3", "ctlcolor 3 id 11 dc yes"}},
        {"ON_WM_HSCROLL passes the trackbar",
         [](MessageMapTest& t) { SendMessageW(t.wnd.m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), reinterpret_cast<LPARAM>(t.hSlider)); },
         {"hscroll 4 7 id 15"}},
        {"an unhandled message goes on to the default procedure, not dropped: the caption is set and read back",
         [](MessageMapTest& t) {
             EXPECT_TRUE(SendMessageW(t.wnd.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"改名了")));
             wchar_t caption[16] = {};
             // Reading the caption sends WM_GETTEXT, which also has to reach the default
             // procedure.
             GetWindowTextW(t.wnd.m_hWnd, caption, 16);
             EXPECT_STREQ(L"改名了", caption);
             // Three UTF-16 units, not bytes.
             EXPECT_EQ(3, SendMessageW(t.wnd.m_hWnd, WM_GETTEXTLENGTH, 0, 0));
         },
         {}},
    };
    for (const auto& c : cases) {
        // The cases share one window and run in order, so what the previous one logged is dropped
        // first.
        log.clear();
        c.action(*this);
        EXPECT_EQ(c.expected, log) << c.what;
    }
}

TEST_F(MessageMapTest, OwnerDrawItemReachesTheControlsDrawItem)
{
    CReflectingButton owner;
    ASSERT_TRUE(owner.SubclassWindow(hOwnerDraw));
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = ID_OWNERDRAW;
    dis.hwndItem = hOwnerDraw;
    dis.hDC = GetDC(hOwnerDraw);
    EXPECT_EQ(TRUE, SendMessageW(wnd.m_hWnd, WM_DRAWITEM, ID_OWNERDRAW, reinterpret_cast<LPARAM>(&dis)));
    ReleaseDC(hOwnerDraw, dis.hDC);
    // The parent logs nothing of its own: it has no WM_DRAWITEM entry, and the item goes to the
    // control named by hwndItem.
    EXPECT_EQ(std::vector<std::string>{"child:drawitem 18"}, log);
    // The window lives on until TearDown but owner ends here, so they are parted first.
    owner.UnsubclassWindow();
}

TEST_F(MessageMapTest, AnExceptionInAHandlerStaysInTheWindowProcedure)
{
    const LONG before = AfxGetBoundaryExceptionCount();
    // The sender gets 0 when the handler threw instead of returning.
    EXPECT_EQ(0, SendMessageW(wnd.m_hWnd, WM_PROBE + 1, 0, 0));
    EXPECT_EQ(before + 1, AfxGetBoundaryExceptionCount()) << "the stopped exception is counted";
    EXPECT_EQ(77, SendMessageW(wnd.m_hWnd, WM_PROBE, 1, 1));  // still working afterwards
}

TEST_F(MessageMapTest, CreateAttachesBeforeCreateAndDestroyDetaches)
{
    CProbeWnd other;
    log.clear();
    // Taken as a difference, because the fixture's window and its button are attached already.
    LONG attached = CWnd::GetAttachedCount();
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"第二", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(attached + 1, CWnd::GetAttachedCount());
    EXPECT_EQ(&other, CWnd::FromHandlePermanent(other.m_hWnd));
    ASSERT_FALSE(log.empty());
    // Windows sends other messages before WM_CREATE, but none of them has a logging handler here.
    EXPECT_EQ("create 第二", log.front());  // WM_CREATE already went through the map
    // Kept aside, since m_hWnd is null once the window is destroyed.
    HWND h = other.m_hWnd;
    log.clear();
    other.DestroyWindow();
    EXPECT_EQ(nullptr, other.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
    EXPECT_EQ(attached, CWnd::GetAttachedCount());
    // Stops the test before log.size() - 2 could wrap around on a short log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ("destroy", log[log.size() - 2]);
    EXPECT_EQ("postncdestroy", log.back());
}

TEST_F(MessageMapTest, FromHandleGivesATemporaryForForeignWindows)
{
    CWnd* pTemp = CWnd::FromHandle(hEdit);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hEdit, pTemp->m_hWnd);
    // Wrapping a foreign window must not enter it among the permanent ones.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hEdit));
    EXPECT_EQ(&wnd.m_button, CWnd::FromHandle(hButton));
    EXPECT_EQ(ID_EDIT, pTemp->GetDlgCtrlID());
}

// Runs on the second thread and hands what it sees back through the pointer.
DWORD WINAPI ReadMainWindow(LPVOID p)
{
    *static_cast<CWnd**>(p) = AfxGetMainWnd();
    return 0;
}

TEST(MainWindow, IsPerThread)
{
    CWnd main;
    AfxSetMainWnd(&main);
    // Neither null nor &main, so a thread that never wrote its answer fails the check too.
    CWnd* seenByOther = reinterpret_cast<CWnd*>(1);
    HANDLE h = CreateThread(nullptr, 0, ReadMainWindow, &seenByOther, 0, nullptr);
    // The thread writes into a local of this test, so the test waits for it before reading.
    WaitForSingleObject(h, 5000);
    CloseHandle(h);
    EXPECT_EQ(&main, AfxGetMainWnd());
    EXPECT_EQ(nullptr, seenByOther);
    // main is a local; left set, the pointer would outlive it and be seen by later tests on this
    // thread.
    AfxSetMainWnd(nullptr);
}

}  // namespace
