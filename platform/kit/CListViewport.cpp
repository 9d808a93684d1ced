#include "CListViewport.h"
#include "CKitAccessible.h"
#include "CDarkHeaderCtrl.h"
#include "CDarkPalette.h"
#include "CDpiScale.h"
#include "CLayoutMetrics.h"
#include <commctrl.h>

IMPLEMENT_DYNAMIC(CListViewport, CWnd)

BEGIN_MESSAGE_MAP(CListViewport, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {
// Width of the bar in pixels of a 96 DPI screen, as wide as the system's own.
const int kBarWidth96 = 17;
// Rows a notch of the wheel scrolls, as a list view scrolls them.
const int kWheelRows = 3;

int Clamp(int n, int nLow, int nHigh) { return n < nLow ? nLow : (n > nHigh ? nHigh : n); }

// The frame is the viewport's; a held list has no bars, no header window and no edge of its own.
const DWORD kEdges = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
DWORD HeldStyle(DWORD dwStyle)
{
    // LVS_NOSCROLL stops the list from scrolling by itself. LVS_NOCOLUMNHEADER removes the header,
    // whose place is taken by the title band that OnNcPaint draws.
    return (dwStyle & ~(WS_BORDER | WS_VSCROLL | WS_HSCROLL)) | LVS_NOSCROLL | LVS_NOCOLUMNHEADER;
}
DWORD HeldExStyle(DWORD dwExStyle) { return dwExStyle & ~kEdges; }
}  // namespace

CListViewport::CListViewport() = default;

CListViewport::~CListViewport()
{
    // Must precede DestroyWindow, which destroys the list as a child: by then ListProc no longer
    // finds this object.
    Release();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

CListViewport* CListViewport::FromList(HWND hList)
{
    return hList ? CWindowHook::Find<CListViewport>(hList) : nullptr;
}

BOOL CListViewport::Hold(CListCtrl& list)
{
    HWND hList = list.m_hWnd;
    if (m_hList || !hList || !::IsWindow(hList))
        return FALSE;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(hList, GWL_STYLE));
    const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongW(hList, GWL_EXSTYLE));
    HWND hParent = ::GetParent(hList);
    if (!(dwStyle & WS_CHILD) || !hParent || (dwStyle & LVS_TYPEMASK) != LVS_REPORT || FromList(hList))
        return FALSE;
    // The title band is as tall as the header the list shows now.
    if (HWND hHeader = ListView_GetHeader(hList)) {
        RECT rcHeader = {};
        ::GetWindowRect(hHeader, &rcHeader);
        m_nTitleHeight = rcHeader.bottom - rcHeader.top;
        if (m_nTitleHeight <= 0) {
            RECT rcRoom = {0, 0, 1000, 1000};
            WINDOWPOS pos = {};
            HDLAYOUT layout = {&rcRoom, &pos};
            if (::SendMessageW(hHeader, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)))
                m_nTitleHeight = pos.cy;
        }
    }
    RECT rc;
    ::GetWindowRect(hList, &rc);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    // The list's id: the dialog finds the viewport where the list was.
    if (!CreateView(hParent, static_cast<UINT>(::GetDlgCtrlID(hList)), rc, dwStyle, dwExStyle))
        return FALSE;
    // Its place in the tab order and the drawing order is the list's.
    HWND hBefore = ::GetWindow(hList, GW_HWNDPREV);
    ::SetWindowPos(m_hWnd, hBefore ? hBefore : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    ::SetWindowLongW(hList, GWL_EXSTYLE, static_cast<LONG>(HeldExStyle(dwExStyle)));
    ::SetWindowLongW(hList, GWL_STYLE, static_cast<LONG>(HeldStyle(dwStyle)));
    ::SetParent(hList, m_hWnd);
    Watch(hList);  // refused only for a window not of this process, which Hold never gets
    // The first placement also applies the frame taken off (one SetWindowPos, a few round trips).
    m_nPlacedTop = m_nPlacedWidth = m_nPlacedHeight = -1;
    Fit();
    return TRUE;
}

BOOL CListViewport::CreateHolding(CListCtrl& list, CWnd* pParent, UINT nID, const RECT& rc, DWORD dwStyle,
                                  DWORD dwExStyle, HFONT hFont)
{
    if (m_hWnd || m_hList || list.m_hWnd || !pParent || !pParent->m_hWnd || (dwStyle & LVS_TYPEMASK) != LVS_REPORT)
        return FALSE;
    HWND hParent = pParent->m_hWnd;
    // Known before the viewport exists: its frame is worked out as it is made.
    m_nTitleHeight = CLayoutMetrics::HeaderHeight(hParent, hFont);
    if (!CreateView(hParent, nID, rc, dwStyle, dwExStyle))
        return FALSE;
    // As tall as the view while it has no rows, as Fit makes it.
    CRect rcClient;
    GetClientRect(&rcClient);
    HINSTANCE hInst = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(hParent, GWLP_HINSTANCE));
    HWND hList = ::CreateWindowExW(HeldExStyle(dwExStyle), WC_LISTVIEWW, L"", HeldStyle(dwStyle) | WS_CHILD, 0, 0,
                                   rcClient.Width(), rcClient.Height(), m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), hInst, nullptr);
    if (!hList || !list.SubclassWindow(hList) || !Watch(hList)) {
        if (hList)
            ::DestroyWindow(hList);
        DestroyWindow();
        return FALSE;
    }
    m_nFittedCount = 0;
    m_nRowsHeight = 0;
    m_nListHeight = rcClient.Height();
    m_nPlacedTop = 0;
    m_nPlacedWidth = rcClient.Width();
    m_nPlacedHeight = rcClient.Height();
    return TRUE;
}

BOOL CListViewport::CreateView(HWND hParent, UINT nID, const RECT& rc, DWORD dwListStyle, DWORD dwListExStyle)
{
    // The list's frame, visibility and edge, on a window that clips the list moving inside it.
    const DWORD dwViewStyle = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (dwListStyle & (WS_VISIBLE | WS_BORDER));
    // The class has no background brush; the view's surface is covered by the list or filled in
    // OnPaint.
    LPCWSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
    // WS_EX_CONTROLPARENT lets the dialog's Tab navigation step into the view and reach the list.
    if (!CreateEx(WS_EX_CONTROLPARENT | (dwListExStyle & kEdges), pszClass, L"", dwViewStyle, rc.left, rc.top,
                  rc.right - rc.left, rc.bottom - rc.top, hParent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
        return FALSE;
    // Needs the window, because the scale is that of the screen it is on.
    m_nBarWidth = CDpiScale::ForWindow(m_hWnd).Scale(kBarWidth96);
    return TRUE;
}

BOOL CListViewport::Watch(HWND hList)
{
    m_hList = hList;
    if (Hook(hList))
        return TRUE;
    m_hList = nullptr;
    return FALSE;
}

void CListViewport::Release()
{
    Gone();  // the bar lets go first
    if (!m_hList)
        return;
    Unhook();
    m_hList = nullptr;
}

void CListViewport::OnUnhooked() { Release(); }

BOOL CListViewport::BeforeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    switch (message) {
    case WM_MOUSEWHEEL:
        ScrollWheel(static_cast<short>(HIWORD(wParam)));
        lResult = 0;
        return TRUE;
    case WM_VSCROLL:
        // The list itself never scrolls: its rows move with it.
        if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION)
            ScrollTo(HIWORD(wParam));
        else
            Scroll(LOWORD(wParam));
        lResult = 0;
        return TRUE;
    case WM_HSCROLL:
        lResult = 0;
        return TRUE;
    case WM_KEYDOWN:
        if (wParam == VK_PRIOR || wParam == VK_NEXT) {
            PageKey(static_cast<UINT>(wParam));
            lResult = 0;
            return TRUE;
        }
        m_nFocusBefore = static_cast<int>(CallWindow(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        return FALSE;
    case LVM_GETTOPINDEX:
        lResult = FirstVisibleRow();
        return TRUE;
    case LVM_GETCOUNTPERPAGE:
        lResult = FullRowsVisible();
        return TRUE;
    case LVM_ENSUREVISIBLE: {
        const int nItem = static_cast<int>(wParam);
        const int nCount = static_cast<int>(CallWindow(LVM_GETITEMCOUNT, 0, 0));
        lResult = nItem >= 0 && nItem < nCount;
        if (lResult)
            EnsureVisible(nItem, lParam != 0);
        return TRUE;
    }
    case WM_SETREDRAW:
        m_bDrawingHeld = wParam == FALSE;
        return FALSE;
    default:
        return FALSE;
    }
}

void CListViewport::AfterMessage(UINT message, WPARAM wParam, LPARAM, LRESULT)
{
    switch (message) {
    case LVM_INSERTITEMW:
    case LVM_INSERTITEMA:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_SETITEMCOUNT:
        if (ListView_GetItemCount(m_hList) != m_nFittedCount) {
            if (m_bDrawingHeld)
                m_bFitPending = true;
            else
                Fit();
        }
        break;
    case WM_SETREDRAW:
        if (wParam && m_bFitPending)
            Fit();
        break;
    case WM_SETFONT:
        m_nRowHeight = 0;
        m_nRowsTop = -1;
        Fit();
        break;
    case WM_KEYDOWN: {
        // The keys that move the focus bring it into view, as the list would by scrolling.
        const int nFocus = ListView_GetNextItem(m_hList, -1, LVNI_FOCUSED);
        if (nFocus >= 0 && nFocus != m_nFocusBefore)
            EnsureVisible(nFocus, false);
        break;
    }
    default:
        break;
    }
}

// Measured from the first row when first needed and kept until the font changes. With no row to
// measure it answers 1 and caches nothing, so callers can divide by it.
int CListViewport::RowHeight() const
{
    if (m_nRowHeight <= 0 && m_hList && ListView_GetItemCount(m_hList) > 0) {
        // LVM_GETITEMRECT takes the kind of rectangle wanted in rc.left and overwrites it with the
        // result.
        RECT rc = {LVIR_BOUNDS};
        if (::SendMessageW(m_hList, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc))) {
            m_nRowHeight = rc.bottom - rc.top;
            m_nRowsTop = rc.top;
        }
    }
    return m_nRowHeight > 0 ? m_nRowHeight : 1;
}

int CListViewport::RowsTop() const
{
    // Called for its side effect: the measurement that finds the row height also sets m_nRowsTop.
    RowHeight();
    return m_nRowsTop > 0 ? m_nRowsTop : 0;
}

CRect CListViewport::VisibleRect() const
{
    CRect rc(0, 0, 0, 0);
    if (!m_hWnd)
        return rc;
    GetClientRect(&rc);
    if (NeedsBar())
        rc.right -= m_nBarWidth;
    if (rc.right < rc.left)
        rc.right = rc.left;
    return rc;
}

CRect CListViewport::VisibleScreenRect() const
{
    CRect rc = VisibleRect();
    if (m_hWnd)
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

int CListViewport::BarWidth() const { return m_nBarWidth; }

CScrollSource::State CListViewport::Measure() const
{
    State s;
    if (!m_hList || !m_hWnd)
        return s;
    s.bVisible = (GetStyle() & WS_VISIBLE) != 0;
    s.bEnabled = ::IsWindowEnabled(m_hList) != FALSE;
    ::GetClientRect(m_hWnd, &s.rcWindow);
    s.rcClient = VisibleRect();
    s.si[SB_HORZ] = SCROLLINFO{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
    s.bShown[SB_VERT] = NeedsBar();
    s.si[SB_VERT] = s.bShown[SB_VERT] ? GetScrollState() : SCROLLINFO{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
    return s;
}

void CListViewport::Scroll(int, UINT nCode) { Scroll(nCode); }
void CListViewport::ScrollTo(int, int nPos) { ScrollTo(nPos); }
void CListViewport::EndScroll(int) {}  // the view is where the press left it
void CListViewport::Wheel(UINT, short zDelta, POINT) { ScrollWheel(zDelta); }

int CListViewport::VisibleHeight() const
{
    if (!m_hWnd)
        return 0;
    CRect rc;
    GetClientRect(&rc);
    return rc.Height() > 0 ? rc.Height() : 0;
}

// Compares the height of the rows and not m_nListHeight, which is never less than the view after
// Fit. 20 rows of 18 pixels need 360, so a view of 300 shows the bar.
bool CListViewport::NeedsBar() const { return m_nRowsHeight > VisibleHeight(); }

SCROLLINFO CListViewport::GetScrollState() const
{
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS};
    si.nMin = 0;
    // The range is inclusive, hence the 1 taken off. A list of 500 in a view of 200 gives nMax 499
    // and page 200, so the furthest position is 300, the same limit Place uses.
    si.nMax = m_nListHeight > 0 ? m_nListHeight - 1 : 0;
    si.nPage = static_cast<UINT>(VisibleHeight());
    si.nPos = m_nPos;
    return si;
}

// Recomputes the heights after a change of rows, font or view size. With rows of 18 pixels
// starting at 0 and a view of 300, 50 rows make the list 900 tall, while 5 rows need only 90 and
// the list is stretched to 300 to cover the view.
void CListViewport::Fit()
{
    if (!m_hList || !m_hWnd)
        return;
    m_bFitPending = false;
    const int nCount = ListView_GetItemCount(m_hList);
    m_nFittedCount = nCount;
    m_nRowsHeight = nCount > 0 ? RowsTop() + nCount * RowHeight() : 0;
    const int nVisible = VisibleHeight();
    m_nListHeight = m_nRowsHeight > nVisible ? m_nRowsHeight : nVisible;
    Place();
}

void CListViewport::Place()
{
    if (!m_hList || !m_hWnd)
        return;
    const int nVisible = VisibleHeight();
    m_nPos = Clamp(m_nPos, 0, m_nListHeight > nVisible ? m_nListHeight - nVisible : 0);
    CRect rcClient;
    GetClientRect(&rcClient);
    const bool bBar = NeedsBar();
    const int nWidth = rcClient.Width() - (bBar ? m_nBarWidth : 0);
    const int nTop = -m_nPos;
    if (nTop != m_nPlacedTop || nWidth != m_nPlacedWidth || m_nListHeight != m_nPlacedHeight) {
        UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (m_nPlacedTop == -1 && m_nPlacedWidth == -1)
            nFlags |= SWP_FRAMECHANGED;
        else if (nWidth == m_nPlacedWidth && m_nListHeight == m_nPlacedHeight)
            nFlags |= SWP_NOSIZE;
        ::SetWindowPos(m_hList, nullptr, 0, nTop, nWidth > 0 ? nWidth : 0, m_nListHeight, nFlags);
        m_nPlacedTop = nTop;
        m_nPlacedWidth = nWidth;
        m_nPlacedHeight = m_nListHeight;
    }
    Changed();
}

void CListViewport::ScrollTo(int nPos)
{
    // A postponed Fit has to run first, or the position would be limited by the old list height.
    if (m_bFitPending)
        Fit();
    if (nPos == m_nPos)
        return;
    // Stored without a range check, since Place clamps it; Scroll relies on this when it asks for
    // positions before the start or past the end.
    m_nPos = nPos;
    Place();
}

void CListViewport::Scroll(UINT nCode)
{
    const int nRow = RowHeight();
    const int nPage = VisibleHeight();
    switch (nCode) {
    case SB_LINEUP: ScrollTo(m_nPos - nRow); break;
    case SB_LINEDOWN: ScrollTo(m_nPos + nRow); break;
    // A page is at least one row, so paging still moves in a view lower than a row.
    case SB_PAGEUP: ScrollTo(m_nPos - (nPage > nRow ? nPage : nRow)); break;
    case SB_PAGEDOWN: ScrollTo(m_nPos + (nPage > nRow ? nPage : nRow)); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(m_nListHeight); break;
    default: break;
    }
}

void CListViewport::ScrollWheel(short zDelta)
{
    // A full notch of 120 gives -3 rows, which is upwards. A finer wheel sending 30 would round to
    // 0, so the next step turns it into one row in the same direction.
    int nRows = -zDelta * kWheelRows / WHEEL_DELTA;
    if (nRows == 0 && zDelta != 0)
        nRows = zDelta > 0 ? -1 : 1;
    ScrollTo(m_nPos + nRows * RowHeight());
}

void CListViewport::EnsureVisible(int nItem, bool bPartial)
{
    if (m_bFitPending)
        Fit();
    if (nItem < 0)
        return;
    // Positions are counted from the top of the list window, as m_nPos is. Row 20 at 18 pixels
    // spans 360 to 378; a view of 300 at position 0 scrolls to 78, just enough to show the row's
    // bottom edge.
    const int nTop = RowsTop() + nItem * RowHeight();
    const int nBottom = nTop + RowHeight();
    const int nVisible = VisibleHeight();
    // With bPartial, a row showing even one pixel counts as visible and nothing moves.
    if (bPartial && nBottom > m_nPos && nTop < m_nPos + nVisible)
        return;
    if (nTop < m_nPos)
        ScrollTo(nTop);
    else if (nBottom > m_nPos + nVisible)
        ScrollTo(nBottom - nVisible);
}

int CListViewport::FirstVisibleRow() const
{
    const int nRow = RowHeight();
    // Rounds up to skip a row that is cut off: at position 20 with rows of 18 from 0, (20 + 17) /
    // 18 gives row 2, because row 1 began at 18.
    const int n = (m_nPos - RowsTop() + nRow - 1) / nRow;  // the first row wholly in view
    return n > 0 ? n : 0;
}

int CListViewport::FullRowsVisible() const
{
    const int n = VisibleHeight() / RowHeight();
    return n > 0 ? n : 0;
}

// Replaces the list's own paging, which would take the full height of the list window as one page.
// It sends the key notification, picks the target row from the rows in view, updates focus and
// selection as the modifier keys ask, and scrolls the target into view.
void CListViewport::PageKey(UINT nVKey)
{
    const int nCount = ListView_GetItemCount(m_hList);
    // The list tells its parent of the key first, as it does for every key.
    NMLVKEYDOWN nm = {};
    nm.hdr.hwndFrom = m_hList;
    nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hList));
    nm.hdr.code = LVN_KEYDOWN;
    nm.wVKey = static_cast<WORD>(nVKey);
    // The parent is this view, whose WindowProc passes the notification on to the dialog.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    // The list handle is tested after the notification, because its handler may have released the
    // list.
    if (nCount <= 0 || !m_hList)
        return;
    int nFocus = ListView_GetNextItem(m_hList, -1, LVNI_FOCUSED);
    if (nFocus < 0)
        nFocus = 0;
    const int nPer = FullRowsVisible() > 0 ? FullRowsVisible() : 1;
    const int nFirst = FirstVisibleRow();
    const int nLast = nFirst + nPer - 1;
    int nTarget;
    // The first press goes to the last full row in view, the next a page further. With rows 0 to 9
    // showing, focus 3 goes to 9 and focus 9 goes to 18, which keeps row 9 in view.
    if (nVKey == VK_NEXT)
        nTarget = nFocus < nLast ? nLast : nFocus + nPer - 1;
    else
        nTarget = nFocus > nFirst ? nFirst : nFocus - (nPer - 1);
    nTarget = Clamp(nTarget, 0, nCount - 1);
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bSingle = (::GetWindowLongW(m_hList, GWL_STYLE) & LVS_SINGLESEL) != 0;
    if (bCtrl && !bShift) {
        ListView_SetItemState(m_hList, nTarget, LVIS_FOCUSED, LVIS_FOCUSED);  // the focus alone moves
    } else if (bShift && !bSingle) {
        // The mark is the fixed end of the range and is not moved here, so repeated Shift presses
        // extend or shrink the selection from the same row.
        int nMark = ListView_GetSelectionMark(m_hList);
        if (nMark < 0)
            nMark = nFocus;
        // Index -1 addresses all items, so the old selection is cleared before the range is set.
        // Mark 5 and target 2 select rows 2 to 5.
        ListView_SetItemState(m_hList, -1, 0, LVIS_SELECTED);
        for (int i = nMark < nTarget ? nMark : nTarget, nEnd = nMark < nTarget ? nTarget : nMark; i <= nEnd; ++i)
            ListView_SetItemState(m_hList, i, LVIS_SELECTED, LVIS_SELECTED);
        ListView_SetItemState(m_hList, nTarget, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        ListView_SetItemState(m_hList, -1, 0, LVIS_SELECTED);
        ListView_SetItemState(m_hList, nTarget, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // A plain key also moves the mark, so a later Shift selection starts from this row.
        ListView_SetSelectionMark(m_hList, nTarget);
    }
    EnsureVisible(nTarget, false);
}

LRESULT CListViewport::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Whatever the list tells the window it sits in goes on to the dialog unchanged, and the
    // dialog's answer (a custom-draw result) comes back.
    if (message == WM_NOTIFY || message == WM_CONTEXTMENU) {
        if (HWND hParent = ::GetParent(m_hWnd))
            return ::SendMessageW(hParent, message, wParam, lParam);
    }
    // The viewport carries the list's id, so a caller that finds the list by it holds the viewport:
    // the list's own messages go on to the list and its answers come back.
    if (message >= LVM_FIRST && message < LVM_FIRST + 0x100 && m_hList)
        return ::SendMessageW(m_hList, message, wParam, lParam);
    switch (message) {
    case WM_GETOBJECT: {
        // A reader finds a pane named by the title it shows; the list inside answers for its rows.
        LRESULT lResult = 0;
        return CKitAccessible::Answer(m_hWnd, CKitAccessible::Pane, wParam, lParam, lResult) ? lResult
                                                                                               : CWnd::WindowProc(message, wParam, lParam);
    }
    case WM_NCCALCSIZE: {
        // The title band is the top of the frame, so the list moving up is cut off below it.
        LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        RECT* pRect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        pRect->top += m_nTitleHeight;
        if (pRect->bottom < pRect->top)
            pRect->bottom = pRect->top;
        return lResult;
    }
    case WM_NCHITTEST: {
        // The band is pointed at as the view itself: a button released there reaches the dialog
        // as a release over the view, not over the list.
        LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        if (lResult == HTNOWHERE || lResult == HTBORDER) {
            CRect rcWindow;
            GetWindowRect(&rcWindow);
            CRect rcBand = TitleRect();
            rcBand.OffsetRect(rcWindow.left, rcWindow.top);
            if (rcBand.PtInRect(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
                return HTCLIENT;
        }
        return lResult;
    }
    case WM_NCDESTROY:
        Release();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CListViewport::OnEraseBkgnd(CDC*) { return TRUE; }  // the list covers every pixel

void CListViewport::OnPaint()
{
    // Constructed even when nothing is filled: it validates the update region, without which
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // Below the list, should it ever be shorter than the view: the list's colour.
    CRect rcBelow(0, m_nListHeight - m_nPos, rcClient.right, rcClient.bottom);
    if (!rcBelow.IsRectEmpty())
        CDarkPalette::Get().Fill(dc, rcBelow, CDarkPalette::List);
}

CRect CListViewport::TitleRect() const
{
    // In window coordinates: the band lies between the frame and the client area.
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    // WM_NCCALCSIZE took the band off the top of the client area, so it is found again directly
    // above the client rectangle.
    return CRect(rcClient.left, rcClient.top - m_nTitleHeight, rcClient.right, rcClient.top);
}

void CListViewport::OnNcPaint()
{
    Default();
    CDarkPalette::Get().FieldFrame(m_hWnd, CDarkPalette::Blend(CDarkPalette::List, CDarkPalette::Black, 30));
    if (m_nTitleHeight <= 0)
        return;
    CWindowDC dc(m_hWnd);
    if (!dc.m_hDC)
        return;
    const CRect rcBand = TitleRect();
    wchar_t szTitle[256] = {};
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    col.pszText = szTitle;
    col.cchTextMax = 255;
    const BOOL bColumn = m_hList && ListView_GetColumn(m_hList, 0, &col);
    CDarkHeaderCtrl::Title title = {{rcBand.left, rcBand.top, rcBand.left + (bColumn ? col.cx : 0), rcBand.bottom},
                                    szTitle, col.fmt};
    CDarkHeaderCtrl::DrawBand(dc, m_hList ? m_hList : m_hWnd, rcBand, &title, bColumn ? 1 : 0, CDarkPalette::Header,
                              CDarkPalette::Text, !m_hList || ::IsWindowEnabled(m_hList));
}

void CListViewport::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    m_nBarWidth = CDpiScale::ForWindow(m_hWnd).Scale(kBarWidth96);
    Fit();
    Changed();
}

// Handles a wheel message that reaches the view and not the list, with the same steps as in
// Before.
BOOL CListViewport::OnMouseWheel(UINT, short zDelta, CPoint)
{
    ScrollWheel(zDelta);
    return TRUE;
}
