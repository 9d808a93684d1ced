/*
 * Draws dark scroll bars in a window of its own and keeps them in step with the list they stand
 * for. ListProc hands a message to the list first and then calls Sync, which takes a fresh State
 * with Measure, compares it with m_state and lets Apply move, shape and repaint the skin. Mouse
 * input runs the other way: it scrolls the list or viewport and leaves m_state alone, so the drawn
 * thumb moves only when the new position comes back through Sync. A list in a viewport is not
 * hooked, so there Sync has to be called from outside. The hook table is shared by all skins and
 * guarded by g_hookedLock.
 */
#include "CSkinScrollWnd.h"
#include "CDarkPalette.h"
#include "CDpiScale.h"
#include "CListViewport.h"
#include <commctrl.h>
#include <map>
#include <mutex>

IMPLEMENT_DYNAMIC(CSkinScrollWnd, CWnd)

BEGIN_MESSAGE_MAP(CSkinScrollWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_CAPTURECHANGED()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_MOUSEACTIVATE, &CSkinScrollWnd::OnMouseActivate)
END_MESSAGE_MAP()

namespace {
// Times are in milliseconds: a held arrow or track part repeats first after 300, then every 50,
// about 20 steps a second.
const UINT_PTR kRepeatTimer = 1;
const UINT kFirstDelay = 300, kRepeatDelay = 50;
const int kMinThumb = 10;
// A bar's thickness in pixels of a 96 DPI screen, the system's there.
const int kBarWidth96 = 17;
// The bar colours.
const COLORREF kArrowFace = 0x464646;
const COLORREF kArrowGlyph = 0xC8C8C8;

// Counts a nested Apply for its scope, also when it ends by an exception.
struct SyncDepth {
    explicit SyncDepth(int& n) : m_n(n) { ++m_n; }
    ~SyncDepth() { --m_n; }
    // A copy would count down a second time for one count up and leave Sync's guard too low.
    SyncDepth(const SyncDepth&) = delete;
    SyncDepth& operator=(const SyncDepth&) = delete;
    int& m_n;
};

// The skinned lists by window: the skin that follows each (none once it let go while another
// procedure sat above its own) and the procedure it chains to.
struct Hooked {
    CSkinScrollWnd* pSkin;
    WNDPROC pfnNext;
};
// Not recursive, so it must not be held while a window procedure is called: the list's handling of
// one message can send another, which enters ListProc and locks again on the same thread.
std::mutex g_hookedLock;
// The caller must hold g_hookedLock for as long as it uses the map or an iterator into it.
std::map<HWND, Hooked>& HookedLists()
{
    static std::map<HWND, Hooked> lists;
    return lists;
}
// Copies the entry out, so the caller can chain to the next procedure without the lock. The copy
// can be out of date after that call, and ListProc therefore looks the window up again before it
// uses pSkin.
bool FindHooked(HWND hWnd, Hooked& out)
{
    std::lock_guard<std::mutex> lock(g_hookedLock);
    auto it = HookedLists().find(hWnd);
    if (it == HookedLists().end())
        return false;
    out = it->second;
    return true;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// Thumb of a bar along a track of nTrack pixels: offset and length; false when the bar cannot scroll.
bool ThumbOf(const SCROLLINFO& si, int nTrack, int& nOffset, int& nLength)
{
    // Widened before the subtraction, since a range such as INT_MIN to INT_MAX does not fit an
    // int. Both ends count: 0 to 99 is 100 positions.
    long long nRange = static_cast<long long>(si.nMax) - si.nMin + 1;
    long long nPage = si.nPage;
    if (nRange <= 0 || nPage >= nRange || nTrack <= 0)
        return false;
    // With range 0 to 99, page 10 and a track of 200 pixels the thumb is 200 * 10 / 100 = 20 long.
    // A page of 0 says nothing about the proportion, so the smallest thumb is used.
    nLength = nPage > 0 ? static_cast<int>(nTrack * nPage / nRange) : kMinThumb;
    if (nLength < kMinThumb) nLength = kMinThumb;
    if (nLength > nTrack) nLength = nTrack;
    // The last page fills the view, so the position stops short of nMax: in the example the span
    // is 100 - 10 = 90. Position 45 then gives the offset (200 - 20) * 45 / 90 = 90, and position
    // 90 gives 180, where the thumb ends exactly at the track's end.
    long long nSpan = nRange - (nPage > 0 ? nPage : 1);  // positions the thumb can take, less one
    long long nPos = static_cast<long long>(si.nPos) - si.nMin;
    if (nPos < 0) nPos = 0;
    if (nPos > nSpan) nPos = nSpan;
    nOffset = nSpan > 0 ? static_cast<int>((nTrack - nLength) * nPos / nSpan) : 0;
    return true;
}
}

CSkinScrollWnd::CSkinScrollWnd() = default;

// Has to let the list go before the object dies, because the hook table holds a plain pointer to
// it that ListProc would go on using.
CSkinScrollWnd::~CSkinScrollWnd() { UnskinWindow(); }

BOOL CSkinScrollWnd::SkinWindow(CWnd* pWnd, HBITMAP)
{
    // The previous list is released before the new one is checked, so a call that fails leaves the
    // skin on no list at all.
    UnskinWindow();
    HWND hList = pWnd ? pWnd->m_hWnd : nullptr;
    if (!hList || !::IsWindow(hList) || !(::GetWindowLongW(hList, GWL_STYLE) & WS_CHILD))
        return FALSE;
    HWND hParent = ::GetParent(hList);
    if (!hParent)
        return FALSE;
    LPCWSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
    if (CListViewport* pViewport = CListViewport::FromList(hList)) {
        // The viewport scrolls the list: the skin is its bar, and nothing of the list is watched.
        if (!CreateEx(0, pszClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, pViewport->m_hWnd, nullptr))
            return FALSE;
        m_hList = hList;
        m_pViewport = pViewport;
        m_nBarWidth = pViewport->BarWidth();
        pViewport->SetBar(this);
        m_state = State();
        // m_hList and m_pViewport must be set by now, as Measure reads both. Geometry is forced
        // because the window was created hidden and with no size.
        Apply(Measure(), true);
        return TRUE;
    }
    {
        // Checked before a window is made for nothing. The lock is dropped again before CreateEx,
        // which sends messages while it runs.
        std::lock_guard<std::mutex> lock(g_hookedLock);
        auto it = HookedLists().find(hList);
        if (it != HookedLists().end() && it->second.pSkin)
            return FALSE;  // one skin to a list
    }
    if (!CreateEx(0, pszClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, hParent, nullptr))
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(g_hookedLock);
        auto it = HookedLists().find(hList);
        if (it != HookedLists().end()) {
            it->second.pSkin = this;  // our procedure is still in the chain: take it up again
        } else {
            // Entered before the procedure, so that the first message through it finds its way on.
            Hooked& h = HookedLists()[hList];
            h.pSkin = this;
            h.pfnNext = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hList, GWLP_WNDPROC));
            if (!h.pfnNext || !::SetWindowLongPtrW(hList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListProc))) {
                HookedLists().erase(hList);
                DestroyWindow();
                return FALSE;
            }
        }
    }
    // Set only once the hook is in place, so a failure above leaves the object unattached. Until
    // then Sync returns at once, even if the list already gets messages through ListProc.
    m_hList = hList;
    m_nBarWidth = CDpiScale::ForWindow(hList).Scale(kBarWidth96);
    m_state = State();
    Apply(Measure(), true);
    return TRUE;
}

int CSkinScrollWnd::BarWidth() const { return m_nBarWidth > 0 ? m_nBarWidth : kBarWidth96; }

// Takes this skin out of the list's message path. If another procedure was put above ListProc,
// that one holds ListProc's address and writing the old procedure back would cut it off. The entry
// then stays with an empty pSkin: ListProc still needs pfnNext from it, and SkinWindow can take it
// over later.
void CSkinScrollWnd::Unhook()
{
    if (!m_hList)
        return;
    std::lock_guard<std::mutex> lock(g_hookedLock);
    auto it = HookedLists().find(m_hList);
    if (it == HookedLists().end() || it->second.pSkin != this)
        return;
    // Only a procedure still on top can be taken out; under another one it stays and just passes
    // the messages on.
    if (::IsWindow(m_hList) &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hList, GWLP_WNDPROC)) == &ListProc) {
        ::SetWindowLongPtrW(m_hList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.pfnNext));
        HookedLists().erase(it);
    } else {
        it->second.pSkin = nullptr;
    }
}

// The order matters. EndTracking needs m_hList to tell the list that the scroll has ended. Unhook
// comes before the region is removed, as otherwise the messages of that change would reach Sync,
// which could shape the list again. The skin window goes last, when nothing points to the list any
// more. A second call finds nothing left to do.
void CSkinScrollWnd::UnskinWindow()
{
    EndTracking();
    if (m_pViewport) {
        m_pViewport->SetBar(nullptr);
        m_pViewport = nullptr;
    } else if (m_hList && ::IsWindow(m_hList)) {
        Unhook();
        if (m_bHasListRegion)
            ::SetWindowRgn(m_hList, nullptr, TRUE);
    }
    m_hList = nullptr;
    m_bHasListRegion = false;
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

// Filters out messages after which measuring would be wasted. Whatever is not listed counts as
// able to move the bars: a needless Measure costs a little time, while a message wrongly listed
// here would leave the skin showing an old position.
bool CSkinScrollWnd::MayMoveBars(UINT message)
{
    switch (message) {
    // Frequent messages that never move the scroll bars.
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_GETDLGCODE:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETFONT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_MOUSEACTIVATE:
    case WM_NCMOUSEMOVE:
        return false;
    default:
        break;
    }
    // The queries among the list controls' own messages change nothing.
    switch (message) {
    case LVM_GETITEMCOUNT:
    case LVM_GETITEMW:
    case LVM_GETITEMA:
    case LVM_GETITEMTEXTW:
    case LVM_GETITEMTEXTA:
    case LVM_GETITEMSTATE:
    case LVM_GETNEXTITEM:
    case LVM_GETSELECTEDCOUNT:
    case LVM_GETTOPINDEX:
    case LVM_GETCOUNTPERPAGE:
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT:
    case LVM_GETHEADER:
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
    case LVM_GETCOLUMNWIDTH:
    case LVM_GETCOLUMNW:
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
    case LVM_GETBKCOLOR:
    case LVM_GETTEXTBKCOLOR:
    case LVM_GETTEXTCOLOR:
    case LB_GETCOUNT:
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
    case LB_GETITEMDATA:
    case LB_GETSEL:
    case LB_GETCURSEL:
    case LB_GETSELCOUNT:
    case LB_GETSELITEMS:
    case LB_GETTOPINDEX:
    case LB_GETITEMRECT:
    case LB_GETITEMHEIGHT:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return false;
    default:
        return true;
    }
}

// Runs for every message of a hooked list, including those sent while another one is still being
// handled. The list's answer is returned unchanged, whatever happens to the skin.
LRESULT CALLBACK CSkinScrollWnd::ListProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Hooked hooked = {};
    if (!FindHooked(hWnd, hooked))
        return ::DefWindowProcW(hWnd, message, wParam, lParam);  // cannot happen: entered before it runs
    if (message == WM_NCDESTROY) {
        {
            // This is the last message the window gets, and its handle may be given to a new
            // window later, so the entry must not outlive it.
            std::lock_guard<std::mutex> lock(g_hookedLock);
            HookedLists().erase(hWnd);
        }
        // The list's own procedure back in place, so that its C++ object parts from it as usual.
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == &ListProc)
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hooked.pfnNext));
        if (CSkinScrollWnd* self = hooked.pSkin) {
            try {
                // Cleared first, so that an EndTracking set off by destroying the skin sends
                // nothing to the dying list. The C++ object stays and can skin another window.
                self->m_hList = nullptr;
                self->m_bHasListRegion = false;
                if (self->m_hWnd && ::IsWindow(self->m_hWnd))
                    self->DestroyWindow();
            } catch (...) {
                AfxNoteBoundaryException(L"CSkinScrollWnd::ListProc (WM_NCDESTROY)");
            }
        }
        return ::CallWindowProcW(hooked.pfnNext, hWnd, message, wParam, lParam);
    }
    // The list goes first, because Measure has to see the styles and scroll positions the message
    // leaves behind. CallWindowProcW is needed, since the value read from GWLP_WNDPROC may be a
    // handle and not a callable address.
    LRESULT lResult = ::CallWindowProcW(hooked.pfnNext, hWnd, message, wParam, lParam);
    if (hooked.pSkin && MayMoveBars(message)) {
        try {
            // Found again: the message may have let the skin go.
            if (FindHooked(hWnd, hooked) && hooked.pSkin)
                hooked.pSkin->Sync();
        } catch (...) {
            // The list has had its message; a skin that failed to follow must not unwind into it.
            AfxNoteBoundaryException(L"CSkinScrollWnd::ListProc");
        }
    }
    return lResult;
}

// Compares just what is drawn or placed. The remaining SCROLLINFO fields, such as nTrackPos, are
// left out so that they cannot cause a repaint.
bool CSkinScrollWnd::SameState(const State& a, const State& b)
{
    if (a.bVisible != b.bVisible || a.bEnabled != b.bEnabled || !SameRect(a.rcWindow, b.rcWindow) ||
        !SameRect(a.rcClient, b.rcClient))
        return false;
    for (int i = 0; i < 2; ++i) {
        const BarState& x = a.bars[i];
        const BarState& y = b.bars[i];
        if (x.bShown != y.bShown || x.si.nMin != y.si.nMin || x.si.nMax != y.si.nMax || x.si.nPage != y.si.nPage ||
            x.si.nPos != y.si.nPos)
            return false;
    }
    return true;
}

// Reads the present state without changing anything, and returns the default, invisible state when
// there is no list.
CSkinScrollWnd::State CSkinScrollWnd::Measure() const
{
    State s;
    if (!m_hList)
        return s;
    if (m_pViewport) {
        DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(m_pViewport->m_hWnd, GWL_STYLE));
        s.bVisible = (dwStyle & WS_VISIBLE) != 0;
        s.bEnabled = ::IsWindowEnabled(m_hList) != FALSE;
        ::GetClientRect(m_pViewport->m_hWnd, &s.rcWindow);
        // Here the coordinates are those of the viewport's client area, since the skin is its
        // child. The horizontal bar keeps its default of not shown.
        s.rcClient = s.rcWindow;
        s.bars[SB_HORZ].si = SCROLLINFO{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
        s.bars[SB_VERT].bShown = m_pViewport->NeedsBar();
        s.bars[SB_VERT].si = s.bars[SB_VERT].bShown ? m_pViewport->GetScrollState() : SCROLLINFO{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
        return s;
    }
    HWND hParent = ::GetParent(m_hList);
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(m_hList, GWL_STYLE));
    // The list's own flag: the skin is its sibling and is hidden with their parent anyway, which
    // tells the list nothing.
    s.bVisible = (dwStyle & WS_VISIBLE) != 0;
    s.bEnabled = (dwStyle & WS_DISABLED) == 0;
    ::GetWindowRect(m_hList, &s.rcWindow);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&s.rcWindow), 2);
    ::GetClientRect(m_hList, &s.rcClient);
    ::MapWindowPoints(m_hList, hParent, reinterpret_cast<POINT*>(&s.rcClient), 2);
    // Indexed by SB_HORZ (0) and SB_VERT (1), like State::bars.
    const DWORD kShown[2] = {WS_HSCROLL, WS_VSCROLL};
    for (int nBar = SB_HORZ; nBar <= SB_VERT; ++nBar) {
        BarState& b = s.bars[nBar];
        b.bShown = (dwStyle & kShown[nBar]) != 0;
        b.si.cbSize = sizeof b.si;
        b.si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // A hidden bar is zeroed, so a range that changes while it cannot be seen does not make
        // SameState report a difference.
        if (!b.bShown || !::GetScrollInfo(m_hList, nBar, &b.si))
            b.si = SCROLLINFO{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
    }
    return s;
}

// Can be called at any time: it does nothing without a list or a skin window, or while Apply is
// running. When only a range, a position or the enabled state differs, Apply is told to skip the
// costly placing and region work and just repaints.
void CSkinScrollWnd::Sync()
{
    if (!m_hList || !m_hWnd || m_nSyncDepth > 0)
        return;
    State s = Measure();
    if (SameState(s, m_state))
        return;
    bool bGeometry = !SameRect(s.rcWindow, m_state.rcWindow) || !SameRect(s.rcClient, m_state.rcClient) ||
                     s.bVisible != m_state.bVisible || s.bars[0].bShown != m_state.bars[0].bShown ||
                     s.bars[1].bShown != m_state.bars[1].bShown;
    Apply(s, bGeometry);
}

void CSkinScrollWnd::Apply(const State& s, bool bGeometryChanged)
{
    SyncDepth depth(m_nSyncDepth);  // the region and position changes below come back through the subclass
    // Stored before any window is touched, because the drawing and hit testing that may follow
    // read m_state and not the list.
    m_state = s;
    const bool bVert = s.bars[SB_VERT].bShown, bHorz = s.bars[SB_HORZ].bShown;
    if (!s.bVisible || (!bVert && !bHorz)) {
        // A drag cannot go on with a bar that has vanished. The list also gets its full shape
        // back, or the strip cut out for the bars would stay a hole in it.
        EndTracking();
        ShowWindow(SW_HIDE);
        if (m_bHasListRegion && ::IsWindow(m_hList)) {
            ::SetWindowRgn(m_hList, nullptr, TRUE);
            m_bHasListRegion = false;
        }
        return;
    }
    if (bGeometryChanged && m_pViewport) {
        m_nBarWidth = m_pViewport->BarWidth();
        const RECT& c = s.rcClient;
        ::SetWindowPos(m_hWnd, HWND_TOP, c.right - m_nBarWidth, c.top, m_nBarWidth, c.bottom - c.top,
                       SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else if (bGeometryChanged) {
        const int cx = BarWidth(), cy = BarWidth();
        const RECT& c = s.rcClient;
        // The native bars lie right of and below the client area, inside the list's border.
        CRect rcVert(c.right, c.top, c.right + cx, c.bottom);
        CRect rcHorz(c.left, c.bottom, c.right, c.bottom + cy);
        CRect rcBox(c.right, c.bottom, c.right + cx, c.bottom + cy);
        // The smallest box around the bars shown. With a client area of (0,0)-(183,83) and bars 17
        // thick, both bars give (0,0)-(200,100), which covers the list itself until the region
        // below cuts it down; the vertical bar alone gives (183,0)-(200,83).
        CRect rcAll(bHorz ? c.left : c.right, bVert ? c.top : c.bottom, bVert ? c.right + cx : c.right,
                    bHorz ? c.bottom + cy : c.bottom);
        HWND hAbove = ::GetWindow(m_hList, GW_HWNDPREV);
        HWND hAfter = hAbove == m_hWnd ? nullptr : (hAbove ? hAbove : HWND_TOP);
        ::SetWindowPos(m_hWnd, hAfter, rcAll.left, rcAll.top, rcAll.Width(), rcAll.Height(),
                       SWP_NOACTIVATE | SWP_SHOWWINDOW | (hAfter ? 0 : SWP_NOZORDER));

        // Shapes: the skin is the bars; the list is everything else of itself.
        CRgn skin, list;
        if (skin.CreateRectRgn(0, 0, 0, 0) &&
            list.CreateRectRgn(0, 0, s.rcWindow.right - s.rcWindow.left, s.rcWindow.bottom - s.rcWindow.top)) {
            CRect parts[3] = {bVert ? rcVert : CRect(), bHorz ? rcHorz : CRect(), bVert && bHorz ? rcBox : CRect()};
            for (CRect& r : parts) {
                if (r.IsRectEmpty())
                    continue;
                CRgn part, cut;
                // A window region counts from the window's own top left corner, while the
                // rectangles are in the parent's coordinates. The same part is therefore shifted
                // by rcAll for the skin and by rcWindow for the list.
                if (part.CreateRectRgn(r.left - rcAll.left, r.top - rcAll.top, r.right - rcAll.left, r.bottom - rcAll.top))
                    ::CombineRgn(skin, skin, part, RGN_OR);
                if (cut.CreateRectRgn(r.left - s.rcWindow.left, r.top - s.rcWindow.top, r.right - s.rcWindow.left,
                                      r.bottom - s.rcWindow.top))
                    ::CombineRgn(list, list, cut, RGN_DIFF);
            }
            // A window owns its region once it is set: the owner gives it up then.
            if (::SetWindowRgn(m_hWnd, skin, TRUE))
                skin.Detach();
            if (::SetWindowRgn(m_hList, list, TRUE)) {
                list.Detach();
                m_bHasListRegion = true;
            }
        }
    }
    Invalidate(FALSE);
}

// When both bars are shown each stops short of the corner, which belongs to neither, so a click
// there hits no bar.
CRect CSkinScrollWnd::BarRect(int nBar) const
{
    CRect rc;
    if (!m_hWnd || nBar < SB_HORZ || nBar > SB_VERT || !m_state.bars[nBar].bShown)
        return CRect();
    GetClientRect(&rc);
    const int cx = BarWidth(), cy = BarWidth();
    const bool bOther = m_state.bars[nBar == SB_VERT ? SB_HORZ : SB_VERT].bShown;
    if (nBar == SB_VERT)
        return CRect(rc.right - cx, 0, rc.right, bOther ? rc.bottom - cy : rc.bottom);
    return CRect(0, rc.bottom - cy, bOther ? rc.right - cx : rc.right, rc.bottom);
}

// Divides a bar into its parts. A vertical bar 17 wide and 234 long has arrows of 17 and a track
// of 200. With a thumb of 20 at offset 90 the parts run 0-17, 17-107, 107-127, 127-217 and
// 217-234. Drawing, hit testing and dragging all use these rectangles, so they agree with each
// other.
CRect CSkinScrollWnd::PartRectClient(int nBar, int nPart) const
{
    CRect bar = BarRect(nBar);
    if (bar.IsRectEmpty())
        return CRect();
    const bool bVert = nBar == SB_VERT;
    const int nLength = bVert ? bar.Height() : bar.Width();
    int nArrow = bVert ? bar.Width() : bar.Height();
    // On a very short bar the arrows share the length and no track is left: at length 20 they are
    // 10 each, and ThumbOf then reports no thumb.
    if (nArrow * 2 > nLength)
        nArrow = nLength / 2;
    // Positions along the bar; the across extent is the bar's.
    auto span = [&](int a, int b) {
        return bVert ? CRect(bar.left, bar.top + a, bar.right, bar.top + b) : CRect(bar.left + a, bar.top, bar.left + b, bar.bottom);
    };
    const int nTrack = nLength - 2 * nArrow;
    int nOffset = 0, nThumb = 0;
    // A disabled list gets no thumb, and without one the track parts are empty too; the arrows
    // keep their rectangles.
    const bool bThumb = m_state.bEnabled && ThumbOf(m_state.bars[nBar].si, nTrack, nOffset, nThumb);
    switch (nPart) {
    case PartLineUp: return span(0, nArrow);
    case PartLineDown: return span(nLength - nArrow, nLength);
    case PartThumb: return bThumb ? span(nArrow + nOffset, nArrow + nOffset + nThumb) : CRect();
    case PartPageUp: return bThumb && nOffset > 0 ? span(nArrow, nArrow + nOffset) : CRect();
    case PartPageDown:
        return bThumb && nOffset + nThumb < nTrack ? span(nArrow + nOffset + nThumb, nLength - nArrow) : CRect();
    default: return CRect();
    }
}

CRect CSkinScrollWnd::GetPartRect(int nBar, int nPart) const
{
    CRect rc = PartRectClient(nBar, nPart);
    if (!rc.IsRectEmpty())
        ClientToScreen(&rc);
    return rc;
}

// nBar is -1 outside the bars. On a bar without a thumb the track gives that bar with PartNone,
// which OnLButtonDown ignores.
void CSkinScrollWnd::HitTest(CPoint pt, int& nBar, int& nPart) const
{
    nBar = -1;
    nPart = PartNone;
    for (int b = SB_HORZ; b <= SB_VERT; ++b) {
        if (!BarRect(b).PtInRect(pt))
            continue;
        nBar = b;
        // Relies on the enum running from PartLineUp to PartLineDown without gaps.
        for (int p = PartLineUp; p <= PartLineDown; ++p)
            if (PartRectClient(b, p).PtInRect(pt))
                nPart = p;
        return;
    }
}

BOOL CSkinScrollWnd::OnEraseBkgnd(CDC*) { return TRUE; }  // OnPaint covers every pixel

void CSkinScrollWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // Drawn off-screen, then copied, so a moving thumb does not flicker.
    CDC mem;
    CBitmap bmp;
    CDC* pTarget = &dc;
    // If the memory DC or the bitmap cannot be had, the bars are drawn straight to the screen,
    // with flicker but complete.
    if (mem.CreateCompatibleDC(&dc) && bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height()))
        pTarget = &mem;
    {
        CDCSelect sel(pTarget->m_hDC, pTarget == &mem ? bmp.m_hObject : nullptr);
        CDarkPalette::Get().Fill(*pTarget, rc, CDarkPalette::Track);  // the size box too
        DrawBar(*pTarget, SB_VERT);
        DrawBar(*pTarget, SB_HORZ);
        if (pTarget == &mem)
            ::BitBlt(dc, 0, 0, rc.Width(), rc.Height(), mem, 0, 0, SRCCOPY);
    }
}

void CSkinScrollWnd::DrawBar(CDC& dc, int nBar)
{
    CRect bar = BarRect(nBar);
    if (bar.IsRectEmpty())
        return;
    CDarkPalette& pal = CDarkPalette::Get();
    const bool bVert = nBar == SB_VERT;
    pal.Fill(dc, bar, CDarkPalette::Track);
    CRect thumb = PartRectClient(nBar, PartThumb);
    // A thumb is missing both when the list is disabled and when there is nothing to scroll, and
    // the arrows are dimmed in both cases.
    const bool bActive = !thumb.IsRectEmpty();
    const bool bPressed = m_nTrackBar == nBar;
    for (int nPart : {PartLineUp, PartLineDown}) {
        CRect r = PartRectClient(nBar, nPart);
        COLORREF clrFace = bPressed && m_nTrackPart == nPart ? CDarkPalette::Blend(kArrowFace, 0xFFFFFF, 20) : kArrowFace;
        pal.Fill(dc, r, clrFace);
        pal.Frame(dc, r, CDarkPalette::Track);
        CDarkPalette::Direction dir = nPart == PartLineUp ? (bVert ? CDarkPalette::Up : CDarkPalette::Left)
                                                          : (bVert ? CDarkPalette::Down : CDarkPalette::Right);
        pal.Arrow(dc, r, dir, bActive ? kArrowGlyph : CDarkPalette::Border, 3);
    }
    if (bActive) {
        CRect t = thumb;
        // Shrinks only the drawn thumb: on a bar 17 wide the rectangle becomes 13 wide, while
        // presses still count over the full 17.
        if (bVert) t.DeflateRect(2, 1); else t.DeflateRect(1, 2);
        COLORREF clr = bPressed && m_nTrackPart == PartThumb ? CDarkPalette::ThumbActive : CDarkPalette::Thumb;
        CDCSelect pen(dc.m_hDC, pal.Pen(CDarkPalette::Blend(clr, 0, 30)));
        CDCSelect brush(dc.m_hDC, pal.Brush(clr));
        ::RoundRect(dc, t.left, t.top, t.right, t.bottom, 4, 4);
    }
}

void CSkinScrollWnd::Step(int nBar, int nPart)
{
    // Indexed by Part. The two zeros stand for PartNone and PartThumb, which the check below turns
    // away. Horizontal bars use the same table, as SB_LINELEFT and its companions have the same
    // values as the vertical codes.
    static const WORD kCodes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
    if (!m_hList || nPart <= PartNone || nPart > PartLineDown || nPart == PartThumb)
        return;
    if (m_pViewport) {
        m_pViewport->Scroll(kCodes[nPart]);
        return;
    }
    ::SendMessageW(m_hList, nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(kCodes[nPart], 0), 0);
}

// Brings the list to nPos or as near as its own steps allow. For a hooked list the position is
// read back from the list after each message, because m_state need not match it in the middle of
// the loop.
void CSkinScrollWnd::ScrollTo(int nBar, int nPos)
{
    if (m_pViewport) {
        m_pViewport->ScrollTo(nPos);
        return;
    }
    const UINT msg = nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    auto current = [&] {
        SCROLLINFO si = {sizeof si, SIF_POS};
        ::GetScrollInfo(m_hList, nBar, &si);
        return si.nPos;
    };
    // The thumb position first; a control that reads it elsewhere (a list view takes its own
    // tracking position) is moved line by line instead.
    ::SendMessageW(m_hList, msg, MAKEWPARAM(SB_THUMBTRACK, nPos & 0xFFFF), 0);
    // The message above carries only 16 bits of the position: 70000 arrives as 4464, and the line
    // steps have to cover the rest. The count bounds the loop, and m_hList is tested each time
    // because a message can end with the list gone.
    for (int nGuard = 0; nGuard < 100000 && m_hList; ++nGuard) {
        int nNow = current();
        if (nNow == nPos)
            break;
        ::SendMessageW(m_hList, msg, MAKEWPARAM(nNow < nPos ? SB_LINEDOWN : SB_LINEUP, 0), 0);
        int nAfter = current();
        // Stop at the end of the range, or where one line would step past the target.
        if (nAfter == nNow || (nNow < nPos) != (nAfter < nPos) || nAfter == nPos)
            break;
    }
}

void CSkinScrollWnd::OnLButtonDown(UINT, CPoint point)
{
    int nBar, nPart;
    HitTest(point, nBar, nPart);
    if (nBar < 0 || nPart == PartNone || !m_state.bEnabled)
        return;
    m_nTrackBar = nBar;
    m_nTrackPart = nPart;
    // Keeps the moves and the release coming here when the pointer leaves the narrow bar.
    SetCapture();
    if (nPart == PartThumb) {
        CRect thumb = PartRectClient(nBar, PartThumb);
        // Remembers where the thumb was gripped, so it does not jump to the pointer on the first
        // move: a press at 112 on a thumb starting at 107 keeps a distance of 5.
        m_nThumbGrab = nBar == SB_VERT ? point.y - thumb.top : point.x - thumb.left;
    } else {
        Step(nBar, nPart);
        SetTimer(kRepeatTimer, kFirstDelay);
    }
    Invalidate(FALSE);
}

// The reverse of ThumbOf: turns the pointer's place into a scroll position while the thumb is
// held.
void CSkinScrollWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_nTrackPart != PartThumb || m_nTrackBar < 0 || !m_hList)
        return;
    const int nBar = m_nTrackBar;
    CRect up = PartRectClient(nBar, PartLineUp), down = PartRectClient(nBar, PartLineDown);
    CRect thumb = PartRectClient(nBar, PartThumb);
    if (thumb.IsRectEmpty())
        return;
    const bool bVert = nBar == SB_VERT;
    int nTrackStart = bVert ? up.bottom : up.right;
    int nTrack = (bVert ? down.top : down.left) - nTrackStart;
    int nThumb = bVert ? thumb.Height() : thumb.Width();
    int nOffset = (bVert ? point.y : point.x) - m_nThumbGrab - nTrackStart;
    if (nOffset < 0) nOffset = 0;
    if (nOffset > nTrack - nThumb) nOffset = nTrack - nThumb;
    const SCROLLINFO& si = m_state.bars[nBar].si;
    long long nSpan = static_cast<long long>(si.nMax) - si.nMin + 1 - (si.nPage > 0 ? si.nPage : 1);
    int nPos = si.nMin;
    // Half the divisor is added to round to the nearest position. With span 90 and 180 pixels of
    // free track, offset 91 gives (8190 + 90) / 180 = 46. A thumb that fills the track leaves no
    // free pixels to divide by, and the position stays at nMin.
    if (nTrack - nThumb > 0)
        nPos = si.nMin + static_cast<int>((nSpan * nOffset + (nTrack - nThumb) / 2) / (nTrack - nThumb));
    if (nPos != si.nPos)
        ScrollTo(nBar, nPos);
}

void CSkinScrollWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kRepeatTimer) {
        Default();
        return;
    }
    // The press may have ended while Step was still scrolling, for instance because the bar
    // vanished, and the timer was set again after that. It is stopped here.
    if (m_nTrackBar < 0 || m_nTrackPart == PartNone || m_nTrackPart == PartThumb) {
        KillTimer(kRepeatTimer);
        return;
    }
    // Repeats while the pointer stays on the pressed part (the track parts shrink as the thumb comes).
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    int nBar, nPart;
    HitTest(pt, nBar, nPart);
    // Off the pressed part nothing scrolls but the timer keeps running, so the repeat resumes when
    // the pointer comes back.
    if (nBar == m_nTrackBar && nPart == m_nTrackPart)
        Step(nBar, nPart);
    SetTimer(kRepeatTimer, kRepeatDelay);
}

// Ends a press, whatever ended it, and does nothing when there is none.
void CSkinScrollWnd::EndTracking()
{
    if (m_nTrackBar < 0)
        return;
    const int nBar = m_nTrackBar;
    // Reset before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED, which
    // calls this method again. The inner call must find no press, or the list would be told twice
    // that the scroll has ended.
    m_nTrackBar = -1;
    m_nTrackPart = PartNone;
    if (m_hWnd) {
        KillTimer(kRepeatTimer);
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        Invalidate(FALSE);
    }
    if (m_hList && ::IsWindow(m_hList) && !m_pViewport) {
        // The position is already reached while dragging: only the end of the scroll is told.
        ::SendMessageW(m_hList, nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    }
}

void CSkinScrollWnd::OnLButtonUp(UINT, CPoint) { EndTracking(); }

// When another window takes the capture no button release will come here, so the press ends now.
void CSkinScrollWnd::OnCaptureChanged(CWnd*) { EndTracking(); }

// The pointer position is already in screen coordinates, as WM_MOUSEWHEEL expects, so the message
// is put together again unchanged for the list.
BOOL CSkinScrollWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (m_pViewport)
        m_pViewport->ScrollWheel(zDelta);
    else if (m_hList)
        ::SendMessageW(m_hList, WM_MOUSEWHEEL, MAKEWPARAM(nFlags, zDelta), MAKELPARAM(pt.x, pt.y));
    return TRUE;
}

// Pressing the bars leaves the focus and activation where they are, as native scroll bars do.
LRESULT CSkinScrollWnd::OnMouseActivate(WPARAM, LPARAM) { return MA_NOACTIVATE; }
