/*
 * Paints a trackbar through its custom draw notifications and reports thumb movement to
 * accessibility clients. WindowProc wraps the messages that can change the position, while
 * OnCustomDraw answers each drawing stage, filling the background, then the channel and the thumb.
 * The setters store colours that OnCustomDraw reads at the next paint, so they also work before
 * the window exists.
 */
#include "CColorSliderCtrl.h"
#include "CKitAccessible.h"
#include "CDarkPalette.h"

IMPLEMENT_DYNAMIC(CColorSliderCtrl, CSliderCtrl)

BEGIN_MESSAGE_MAP(CColorSliderCtrl, CSliderCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CColorSliderCtrl::OnCustomDraw)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_GETOBJECT, &CColorSliderCtrl::OnGetObject)
END_MESSAGE_MAP()

LRESULT CColorSliderCtrl::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // lResult counts when Answer accepts the request; otherwise the message goes on to the
    // standard handling.
    return CKitAccessible::Answer(m_hWnd, CKitAccessible::Slider, wParam, lParam, lResult) ? lResult : Default();
}

LRESULT CColorSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto pass = [&] { return CSliderCtrl::WindowProc(message, wParam, lParam); };
    // The messages that can move the thumb, by the program, the keys or the mouse.
    switch (message) {
    case TBM_SETPOS:
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEWHEEL:
        return CKitAccessible::Watching(m_hWnd, TBM_GETPOS, EVENT_OBJECT_VALUECHANGE, pass);
    case WM_MOUSEMOVE:
        // A move with the left button down may be a drag of the thumb; plain hovering can't change
        // the position and skips the watch.
        if (wParam & MK_LBUTTON)
            return CKitAccessible::Watching(m_hWnd, TBM_GETPOS, EVENT_OBJECT_VALUECHANGE, pass);
        return pass();
    default:
        return pass();
    }
}

CColorSliderCtrl::CColorSliderCtrl() : m_clrBk(CDarkPalette::Panel), m_clrChannel(CDarkPalette::Track), m_clrThumb(CDarkPalette::Glyph) {}

void CColorSliderCtrl::Redraw()
{
    if (m_hWnd && IsWindowVisible())  // else painted whole when it appears
        Invalidate(TRUE);
}

void CColorSliderCtrl::SetBkColor(COLORREF clr) { m_clrBk = clr; Redraw(); }
void CColorSliderCtrl::SetChannelColor(COLORREF clr) { m_clrChannel = clr; Redraw(); }
void CColorSliderCtrl::SetThumbColor(COLORREF clr) { m_clrThumb = clr; Redraw(); }

BOOL CColorSliderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }  // the paint cycle fills it (PREERASE)

void CColorSliderCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pCD = reinterpret_cast<NMCUSTOMDRAW*>(pNMHDR);
    CDarkPalette& pal = CDarkPalette::Get();
    const bool bEnabled = IsWindowEnabled() != FALSE;
    switch (pCD->dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        // Without CDRF_NOTIFYITEMDRAW the control wouldn't send the item stages, and the channel
        // and thumb code below would not run.
        return;
    case CDDS_PREERASE:
        // OnEraseBkgnd draws nothing, so this fill is what removes the thumb's old image.
        pal.Fill(pCD->hdc, pCD->rc, m_clrBk);
        *pResult = CDRF_SKIPDEFAULT;
        return;
    case CDDS_ITEMPREPAINT:
        break;
    default:
        *pResult = CDRF_DODEFAULT;
        return;
    }
    CRect rc(pCD->rc);
    switch (pCD->dwItemSpec) {
    case TBCD_CHANNEL: {
        pal.Fill(pCD->hdc, rc, m_clrChannel);
        pal.Line(pCD->hdc, rc.left, rc.top, rc.right - 1, rc.top, CDarkPalette::DarkBorder);
        // A dark line on top and a lighter one below make the channel look sunken. The light line
        // is mixed from the background, not the channel colour, so it follows SetBkColor.
        pal.Line(pCD->hdc, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1, CDarkPalette::Blend(m_clrBk, CDarkPalette::White, 15));
        *pResult = CDRF_SKIPDEFAULT;
        return;
    }
    case TBCD_THUMB: {
        bool bActive = (pCD->uItemState & (CDIS_SELECTED | CDIS_HOT)) != 0;
        // The disabled state wins over hot or pressed, and those win over the colour from
        // SetThumbColor.
        COLORREF clr = !bEnabled ? CDarkPalette::Border : bActive ? CDarkPalette::Text : m_clrThumb;
        // With the focus the thumb's outline is the accent colour, seen from across the room.
        const bool bFocus = (pCD->uItemState & CDIS_FOCUS) != 0;
        // RoundRect outlines with the selected pen and fills with the selected brush, so both must
        // be in the DC before the call.
        CDCSelect pen(pCD->hdc, pal.Pen(bFocus ? CDarkPalette::Accent : CDarkPalette::Blend(clr, CDarkPalette::Black, 45)));
        CDCSelect brush(pCD->hdc, pal.Brush(clr));
        ::RoundRect(pCD->hdc, rc.left, rc.top, rc.right, rc.bottom, 4, 4);
        // Focus also adds a line across the middle: a thumb from (40,4) to (51,24) gets it at y
        // 14, from x 42 to 49.
        if (pCD->uItemState & CDIS_FOCUS)
            pal.Line(pCD->hdc, rc.left + 2, rc.top + rc.Height() / 2, rc.right - 2, rc.top + rc.Height() / 2, CDarkPalette::Blend(clr, CDarkPalette::Black, 40));
        *pResult = CDRF_SKIPDEFAULT;
        return;
    }
    default:
        *pResult = CDRF_DODEFAULT;  // tick marks
    }
}
