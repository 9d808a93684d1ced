#include "CNativeScrollSource.h"
#include "CDpiScale.h"
#include <commctrl.h>

namespace {
// A bar's thickness in pixels of a 96 DPI screen, the system's there.
const int kBarWidth96 = 17;
}

BOOL CNativeScrollSource::Watch(HWND hWnd)
{
    if (!Hook(hWnd))
        return FALSE;
    m_nBarWidth = CDpiScale::ForWindow(hWnd).Scale(kBarWidth96);
    return TRUE;
}

HWND CNativeScrollSource::BarParent() const
{
    return GetHookedWindow() ? ::GetParent(GetHookedWindow()) : nullptr;
}

CScrollSource::State CNativeScrollSource::Measure() const
{
    State s;
    HWND hWnd = GetHookedWindow();
    if (!hWnd)
        return s;
    HWND hParent = ::GetParent(hWnd);
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE));
    // The window's own flag: the bars are its siblings and are hidden with their parent anyway,
    // which tells the window nothing.
    s.bVisible = (dwStyle & WS_VISIBLE) != 0;
    s.bEnabled = (dwStyle & WS_DISABLED) == 0;
    ::GetWindowRect(hWnd, &s.rcWindow);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&s.rcWindow), 2);
    ::GetClientRect(hWnd, &s.rcClient);
    ::MapWindowPoints(hWnd, hParent, reinterpret_cast<POINT*>(&s.rcClient), 2);
    const DWORD kShown[2] = {WS_HSCROLL, WS_VSCROLL};
    for (int nBar = SB_HORZ; nBar <= SB_VERT; ++nBar) {
        SCROLLINFO& si = s.si[nBar];
        s.bShown[nBar] = (dwStyle & kShown[nBar]) != 0;
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (!s.bShown[nBar] || !::GetScrollInfo(hWnd, nBar, &si))
            si = SCROLLINFO{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
    }
    return s;
}

void CNativeScrollSource::Scroll(int nBar, UINT nCode)
{
    if (HWND hWnd = GetHookedWindow())
        ::SendMessageW(hWnd, nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(nCode, 0), 0);
}

void CNativeScrollSource::ScrollTo(int nBar, int nPos)
{
    const UINT msg = nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    auto current = [&] {
        SCROLLINFO si = {sizeof si, SIF_POS};
        ::GetScrollInfo(GetHookedWindow(), nBar, &si);
        return si.nPos;
    };
    if (!GetHookedWindow())
        return;
    // The thumb position first; a control that reads it elsewhere (a list view takes its own
    // tracking position) is moved line by line instead.
    ::SendMessageW(GetHookedWindow(), msg, MAKEWPARAM(SB_THUMBTRACK, nPos & 0xFFFF), 0);
    for (int nGuard = 0; nGuard < 100000 && GetHookedWindow(); ++nGuard) {
        int nNow = current();
        if (nNow == nPos)
            break;
        ::SendMessageW(GetHookedWindow(), msg, MAKEWPARAM(nNow < nPos ? SB_LINEDOWN : SB_LINEUP, 0), 0);
        int nAfter = current();
        // Stop at the end of the range, or where one line would step past the target.
        if (nAfter == nNow || (nNow < nPos) != (nAfter < nPos) || nAfter == nPos)
            break;
    }
}

void CNativeScrollSource::EndScroll(int nBar)
{
    // The position is already reached while dragging: only the end of the scroll is told.
    HWND hWnd = GetHookedWindow();
    if (hWnd && ::IsWindow(hWnd))
        ::SendMessageW(hWnd, nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

void CNativeScrollSource::Wheel(UINT nFlags, short zDelta, POINT ptScreen)
{
    if (HWND hWnd = GetHookedWindow())
        ::SendMessageW(hWnd, WM_MOUSEWHEEL, MAKEWPARAM(nFlags, zDelta), MAKELPARAM(ptScreen.x, ptScreen.y));
}

void CNativeScrollSource::AfterMessage(UINT message, WPARAM, LPARAM, LRESULT)
{
    if (MayMoveBars(message))
        Changed();
}

void CNativeScrollSource::OnUnhooked() { Gone(); }

bool CNativeScrollSource::MayMoveBars(UINT message)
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
