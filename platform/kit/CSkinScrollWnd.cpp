#include "CSkinScrollWnd.h"
#include "CDarkPalette.h"
#include "CDpiScale.h"
#include "CNativeScrollSource.h"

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
const UINT_PTR kRepeatTimer = 1;
const UINT kFirstDelay = 300, kRepeatDelay = 50;
const int kMinThumb = 10;
// A bar's thickness in pixels of a 96 DPI screen, the system's there, until its source says.
const int kBarWidth96 = 17;

// Counts a nested Apply for its scope, also when it ends by an exception.
struct SyncDepth {
    explicit SyncDepth(int& n) : m_n(n) { ++m_n; }
    ~SyncDepth() { --m_n; }
    // A copy would count down a second time for one count up and leave Sync's guard too low.
    SyncDepth(const SyncDepth&) = delete;
    SyncDepth& operator=(const SyncDepth&) = delete;
    int& m_n;
};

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
    UnskinWindow();
    HWND hList = pWnd ? pWnd->m_hWnd : nullptr;
    if (!hList || !::IsWindow(hList) || !(::GetWindowLongW(hList, GWL_STYLE) & WS_CHILD) || !::GetParent(hList))
        return FALSE;
    // A list that scrolls by other means (a viewport holding it) is its own source; any other has
    // its native bars read and driven.
    CScrollSource* pSource = CWindowHook::Find<CScrollSource>(hList);
    if (pSource && pSource->GetFollower())
        return FALSE;  // one skin to a list
    if (!pSource) {
        m_pNative.reset(new CNativeScrollSource);
        if (!m_pNative->Watch(hList)) {
            m_pNative.reset();
            return FALSE;
        }
        pSource = m_pNative.get();
    }
    LPCWSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
    if (!CreateEx(0, pszClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, pSource->BarParent(), nullptr)) {
        m_pNative.reset();
        return FALSE;
    }
    m_hList = hList;
    m_pSource = pSource;
    m_nBarWidth = pSource->BarWidth();
    pSource->SetFollower(this);
    m_state = State();
    Apply(Measure(), true);
    return TRUE;
}

int CSkinScrollWnd::BarWidth() const { return m_nBarWidth > 0 ? m_nBarWidth : kBarWidth96; }

void CSkinScrollWnd::UnskinWindow()
{
    EndTracking();
    if (m_pSource)
        m_pSource->SetFollower(nullptr);
    if (m_bHasListRegion && m_hList && ::IsWindow(m_hList))
        ::SetWindowRgn(m_hList, nullptr, TRUE);
    m_pNative.reset();
    m_pSource = nullptr;
    m_hList = nullptr;
    m_bHasListRegion = false;
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CSkinScrollWnd::SourceChanged() { Sync(); }

void CSkinScrollWnd::SourceGone()
{
    // Its window is being destroyed or the viewport lets go: the skin goes with it (the native
    // source the skin made is dropped at the next skinning or with the skin).
    m_pSource = nullptr;
    m_hList = nullptr;
    m_bHasListRegion = false;
    EndTracking();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

bool CSkinScrollWnd::SameState(const State& a, const State& b)
{
    if (a.bVisible != b.bVisible || a.bEnabled != b.bEnabled || !SameRect(a.rcWindow, b.rcWindow) ||
        !SameRect(a.rcClient, b.rcClient))
        return false;
    for (int i = 0; i < 2; ++i) {
        const SCROLLINFO& x = a.si[i];
        const SCROLLINFO& y = b.si[i];
        if (a.bShown[i] != b.bShown[i] || x.nMin != y.nMin || x.nMax != y.nMax || x.nPage != y.nPage ||
            x.nPos != y.nPos)
            return false;
    }
    return true;
}

CSkinScrollWnd::State CSkinScrollWnd::Measure() const { return m_pSource ? m_pSource->Measure() : State(); }

void CSkinScrollWnd::Sync()
{
    if (!m_pSource || !m_hWnd || m_nSyncDepth > 0)
        return;
    State s = Measure();
    if (SameState(s, m_state))
        return;
    bool bGeometry = !SameRect(s.rcWindow, m_state.rcWindow) || !SameRect(s.rcClient, m_state.rcClient) ||
                     s.bVisible != m_state.bVisible || s.bShown[0] != m_state.bShown[0] ||
                     s.bShown[1] != m_state.bShown[1];
    Apply(s, bGeometry);
}

void CSkinScrollWnd::Apply(const State& s, bool bGeometryChanged)
{
    SyncDepth depth(m_nSyncDepth);  // the region and position changes below come back through the source
    m_state = s;
    const bool bVert = s.bShown[SB_VERT], bHorz = s.bShown[SB_HORZ];
    if (!s.bVisible || (!bVert && !bHorz)) {
        EndTracking();
        ShowWindow(SW_HIDE);
        if (m_bHasListRegion && ::IsWindow(m_hList)) {
            ::SetWindowRgn(m_hList, nullptr, TRUE);
            m_bHasListRegion = false;
        }
        return;
    }
    if (bGeometryChanged && m_pSource) {
        m_nBarWidth = m_pSource->BarWidth();
        const int cx = BarWidth(), cy = BarWidth();
        const RECT& c = s.rcClient;
        // The bars lie right of and below what scrolls.
        CRect rcAll(bHorz ? c.left : c.right, bVert ? c.top : c.bottom, bVert ? c.right + cx : c.right,
                    bHorz ? c.bottom + cy : c.bottom);
        if (m_pSource->HidesNativeBars())
            Cover(s, rcAll);
        else
            ::SetWindowPos(m_hWnd, HWND_TOP, rcAll.left, rcAll.top, rcAll.Width(), rcAll.Height(),
                           SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    Invalidate(FALSE);
}

void CSkinScrollWnd::Cover(const State& s, const CRect& rcAll)
{
    const bool bVert = s.bShown[SB_VERT], bHorz = s.bShown[SB_HORZ];
    const int cx = BarWidth(), cy = BarWidth();
    const RECT& c = s.rcClient;
    // The native bars lie right of and below the client area, inside the list's border.
    CRect rcVert(c.right, c.top, c.right + cx, c.bottom);
    CRect rcHorz(c.left, c.bottom, c.right, c.bottom + cy);
    CRect rcBox(c.right, c.bottom, c.right + cx, c.bottom + cy);
    HWND hAbove = ::GetWindow(m_hList, GW_HWNDPREV);
    HWND hAfter = hAbove == m_hWnd ? nullptr : (hAbove ? hAbove : HWND_TOP);
    ::SetWindowPos(m_hWnd, hAfter, rcAll.left, rcAll.top, rcAll.Width(), rcAll.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW | (hAfter ? 0 : SWP_NOZORDER));

    // Shapes: the skin is the bars; the list is everything else of itself.
    CRgn skin, list;
    if (!skin.CreateRectRgn(0, 0, 0, 0) ||
        !list.CreateRectRgn(0, 0, s.rcWindow.right - s.rcWindow.left, s.rcWindow.bottom - s.rcWindow.top))
        return;
    CRect parts[3] = {bVert ? rcVert : CRect(), bHorz ? rcHorz : CRect(), bVert && bHorz ? rcBox : CRect()};
    for (CRect& r : parts) {
        if (r.IsRectEmpty())
            continue;
        CRgn part, cut;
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

CRect CSkinScrollWnd::BarRect(int nBar) const
{
    CRect rc;
    if (!m_hWnd || nBar < SB_HORZ || nBar > SB_VERT || !m_state.bShown[nBar])
        return CRect();
    GetClientRect(&rc);
    const int cx = BarWidth(), cy = BarWidth();
    const bool bOther = m_state.bShown[nBar == SB_VERT ? SB_HORZ : SB_VERT];
    if (nBar == SB_VERT)
        return CRect(rc.right - cx, 0, rc.right, bOther ? rc.bottom - cy : rc.bottom);
    return CRect(0, rc.bottom - cy, bOther ? rc.right - cx : rc.right, rc.bottom);
}

CRect CSkinScrollWnd::PartRectClient(int nBar, int nPart) const
{
    CRect bar = BarRect(nBar);
    if (bar.IsRectEmpty())
        return CRect();
    const bool bVert = nBar == SB_VERT;
    const int nLength = bVert ? bar.Height() : bar.Width();
    int nArrow = bVert ? bar.Width() : bar.Height();
    if (nArrow * 2 > nLength)
        nArrow = nLength / 2;
    // Positions along the bar; the across extent is the bar's.
    auto span = [&](int a, int b) {
        return bVert ? CRect(bar.left, bar.top + a, bar.right, bar.top + b) : CRect(bar.left + a, bar.top, bar.left + b, bar.bottom);
    };
    const int nTrack = nLength - 2 * nArrow;
    int nOffset = 0, nThumb = 0;
    const bool bThumb = m_state.bEnabled && ThumbOf(m_state.si[nBar], nTrack, nOffset, nThumb);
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
    const bool bActive = !thumb.IsRectEmpty();
    const bool bPressed = m_nTrackBar == nBar;
    for (int nPart : {PartLineUp, PartLineDown}) {
        CRect r = PartRectClient(nBar, nPart);
        COLORREF clrFace = bPressed && m_nTrackPart == nPart ? CDarkPalette::Tint(CDarkPalette::ScrollArrow, CDarkPalette::White, 20) : CDarkPalette::ScrollArrow;
        pal.Fill(dc, r, clrFace);
        pal.Frame(dc, r, CDarkPalette::Track);
        CDarkPalette::Direction dir = nPart == PartLineUp ? (bVert ? CDarkPalette::Up : CDarkPalette::Left)
                                                          : (bVert ? CDarkPalette::Down : CDarkPalette::Right);
        pal.Arrow(dc, r, dir, bActive ? CDarkPalette::Glyph : CDarkPalette::Border, 3);
    }
    if (bActive) {
        CRect t = thumb;
        if (bVert) t.DeflateRect(2, 1); else t.DeflateRect(1, 2);
        COLORREF clr = bPressed && m_nTrackPart == PartThumb ? CDarkPalette::ThumbActive : CDarkPalette::Thumb;
        CDCSelect pen(dc.m_hDC, pal.Pen(CDarkPalette::Blend(clr, CDarkPalette::Black, 30)));
        CDCSelect brush(dc.m_hDC, pal.Brush(clr));
        ::RoundRect(dc, t.left, t.top, t.right, t.bottom, 4, 4);
    }
}

void CSkinScrollWnd::Step(int nBar, int nPart)
{
    static const WORD kCodes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
    if (!m_pSource || nPart <= PartNone || nPart > PartLineDown || nPart == PartThumb)
        return;
    m_pSource->Scroll(nBar, kCodes[nPart]);
}

void CSkinScrollWnd::ScrollTo(int nBar, int nPos)
{
    if (m_pSource)
        m_pSource->ScrollTo(nBar, nPos);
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

void CSkinScrollWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_nTrackPart != PartThumb || m_nTrackBar < 0 || !m_pSource)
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
    const SCROLLINFO& si = m_state.si[nBar];
    long long nSpan = static_cast<long long>(si.nMax) - si.nMin + 1 - (si.nPage > 0 ? si.nPage : 1);
    int nPos = si.nMin;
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

void CSkinScrollWnd::EndTracking()
{
    if (m_nTrackBar < 0)
        return;
    const int nBar = m_nTrackBar;
    m_nTrackBar = -1;
    m_nTrackPart = PartNone;
    if (m_hWnd) {
        KillTimer(kRepeatTimer);
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        Invalidate(FALSE);
    }
    if (m_pSource)
        m_pSource->EndScroll(nBar);
}

void CSkinScrollWnd::OnLButtonUp(UINT, CPoint) { EndTracking(); }

// When another window takes the capture no button release will come here, so the press ends now.
void CSkinScrollWnd::OnCaptureChanged(CWnd*) { EndTracking(); }

BOOL CSkinScrollWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (m_pSource)
        m_pSource->Wheel(nFlags, zDelta, pt);
    return TRUE;
}

// Pressing the bars leaves the focus and activation where they are, as native scroll bars do.
LRESULT CSkinScrollWnd::OnMouseActivate(WPARAM, LPARAM) { return MA_NOACTIVATE; }
