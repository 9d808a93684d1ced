/*
 * Draws a standard group box in the dark palette, while the button class keeps its text, font and
 * enabled state. OnPaint replaces the button's own painting, and WindowProc repaints after the
 * messages on which the button draws by itself. The colour setters store their value and
 * invalidate only a visible window. The font given to the control belongs to m_font.
 */
#include "CSxGroupBox.h"
#include "CDpiScale.h"
#include "CDarkPalette.h"

IMPLEMENT_DYNAMIC(CSxGroupBox, CButton)

BEGIN_MESSAGE_MAP(CSxGroupBox, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSxGroupBox::CSxGroupBox() : m_clrText(CDarkPalette::Text), m_clrFrame(CDarkPalette::Border) {}

BOOL CSxGroupBox::SetFont(const LOGFONTW* pLogFont, BOOL bRedraw)
{
    if (!pLogFont)
        return FALSE;
    LOGFONTW lf = *pLogFont;
    if (lf.lfHeight > 0) {
        CClientDC dc(m_hWnd);
        int nDpi = dc.m_hDC ? dc.GetDeviceCaps(LOGPIXELSY) : 96;
        // Tenths of a point become pixels: 100 at 96 DPI is 100 * 96 / 720 = 13.3, rounded to 13
        // and stored as -13. The minus sign asks GDI for character height.
        lf.lfHeight = -::MulDiv(lf.lfHeight, nDpi, 720);
    }
    CFont font;
    if (!font.CreateFontIndirect(&lf))
        return FALSE;
    // The control gets the new font before the old one is deleted, so it holds no dead handle in
    // between. DeleteObject also empties m_font, which Attach needs.
    if (m_hWnd)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), bRedraw);
    m_font.DeleteObject();
    m_font.Attach(font.Detach());
    return TRUE;
}

void CSxGroupBox::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    if (m_hWnd && IsWindowVisible())  // else painted whole when it appears
        Invalidate(FALSE);
}

void CSxGroupBox::SetFrameColor(COLORREF clr)
{
    m_clrFrame = clr;
    if (m_hWnd && IsWindowVisible())
        Invalidate(FALSE);
}

int CSxGroupBox::GetTitleFontHeight() const
{
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    LOGFONTW lf = {};
    if (!hFont || !::GetObjectW(hFont, sizeof lf, &lf))
        return 0;
    return lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
}

LRESULT CSxGroupBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The button must finish its drawing before it is painted over. The window is checked
    // afterwards because a handler may have destroyed it.
    LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
    // The button draws a group box directly on these; paint the dark look over it.
    if ((message == WM_SETTEXT || message == WM_ENABLE || message == WM_SETFONT || message == WM_UPDATEUISTATE) &&
        m_hWnd && ::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd))
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return lResult;
}

BOOL CSxGroupBox::OnEraseBkgnd(CDC*) { return TRUE; }  // transparent inside

void CSxGroupBox::OnPaint()
{
    CPaintDC dc(this);
    CDarkPalette& pal = CDarkPalette::Get();
    CRect rc;
    GetClientRect(&rc);
    CDCSelect font(dc.m_hDC, CDarkPalette::TextFont(m_hWnd));
    CString strText;
    GetWindowText(strText);
    TEXTMETRICW tm = {};
    dc.GetTextMetrics(&tm);
    int nTop = rc.top + tm.tmHeight / 2;
    // The title's inset and padding, in pixels of a 96 DPI screen scaled to the DC's.
    const CDpiScale dpi(dc.GetDeviceCaps(LOGPIXELSY));
    CRect rcText(rc.left + dpi.Scale(9), rc.top, rc.left + dpi.Scale(9), rc.top + tm.tmHeight);
    if (!strText.IsEmpty()) {
        CSize size = dc.GetTextExtent(strText);
        // The 6 is a padding of 3 on each side of the text, matching the 3 added to t.left below.
        rcText.right = rcText.left + size.cx + dpi.Scale(6);
        if (rcText.right > rc.right - dpi.Scale(4))
            rcText.right = rc.right - dpi.Scale(4);
    }
    // The frame, open where the title is.
    pal.Line(dc, rc.left, nTop, rc.left, rc.bottom - 1, m_clrFrame);
    pal.Line(dc, rc.left, rc.bottom - 1, rc.right - 1, rc.bottom - 1, m_clrFrame);
    pal.Line(dc, rc.right - 1, rc.bottom - 1, rc.right - 1, nTop, m_clrFrame);
    // The top edge is drawn in two pieces around the title. Without a title rcText has no width,
    // so the pieces meet.
    pal.Line(dc, rc.right - 1, nTop, rcText.right, nTop, m_clrFrame);
    pal.Line(dc, rcText.left, nTop, rc.left, nTop, m_clrFrame);
    if (!strText.IsEmpty()) {
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(pal.TextOn(IsWindowEnabled() ? m_clrText : CDarkPalette::DisabledText, CDarkPalette::Panel));
        CRect t = rcText;
        t.left += dpi.Scale(3);
        dc.DrawText(strText, &t, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}
