/*
 * Draws a tab control in one of three modes and reports selection changes to accessibility
 * clients. With DrawSystem the control paints itself, with DrawItems it calls back DrawItem for
 * each tab, and with DrawAll OnPaint draws the row and page frame. The last two meet in DrawTab,
 * which reads the shared colours and look flags. EnableDraw and EnableCustomLook change that state
 * and ask for a repaint.
 */
#include "CColorTabCtrl.h"
#include "CKitAccessible.h"
#include "CDpiScale.h"
#include "CDarkPalette.h"

IMPLEMENT_DYNAMIC(CColorTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CColorTabCtrl, CTabCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_GETOBJECT, &CColorTabCtrl::OnGetObject)
    ON_MESSAGE(TCM_SETCURSEL, &CColorTabCtrl::OnSetCurSel)
    ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, &CColorTabCtrl::OnSelChange)
END_MESSAGE_MAP()

LRESULT CColorTabCtrl::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    return CKitAccessible::Answer(m_hWnd, CKitAccessible::TabRow, wParam, lParam, lResult) ? lResult : Default();
}

LRESULT CColorTabCtrl::OnSetCurSel(WPARAM, LPARAM)
{
    // Default reuses the message being handled, parameters included, which is why they are unnamed
    // here. TCM_SETCURSEL sends no TCN_SELCHANGE, so OnSelChange doesn't report the same change
    // again.
    return CKitAccessible::Watching(m_hWnd, TCM_GETCURSEL, EVENT_OBJECT_SELECTION, [this] { return Default(); });
}

BOOL CColorTabCtrl::OnSelChange(NMHDR*, LRESULT*)
{
    // Accessible child numbers start at 1, as 0 means the control itself: tab 0 is reported as 1.
    CKitAccessible::Notify(m_hWnd, EVENT_OBJECT_SELECTION, static_cast<LONG>(GetCurSel()) + 1);
    return FALSE;  // the parent sees TCN_SELCHANGE too
}

CColorTabCtrl::CColorTabCtrl(int nStyle)
    : m_nCtrlStyle(nStyle), m_clrBk(CDarkPalette::Window), m_clrText(CDarkPalette::Text), m_clrSelected(CDarkPalette::Panel)
{
}

void CColorTabCtrl::Redraw()
{
    if (m_hWnd && IsWindowVisible())  // else painted whole when it appears
        Invalidate(TRUE);
}

void CColorTabCtrl::SetBkgndColor(COLORREF clr) { m_clrBk = clr; Redraw(); }
void CColorTabCtrl::SetTextColor(COLORREF clr) { m_clrText = clr; Redraw(); }

void CColorTabCtrl::EnableDraw(int nMode)
{
    m_nDrawMode = nMode;
    if (m_hWnd) {
        // The style is removed first and added back for DrawItems, so leaving that mode also
        // clears it.
        ModifyStyle(TCS_OWNERDRAWFIXED, nMode == DrawItems ? TCS_OWNERDRAWFIXED : 0);
        // Pages lie over the tab control as siblings: painting must leave them alone.
        ModifyStyle(0, WS_CLIPSIBLINGS);
    }
    Redraw();
}

void CColorTabCtrl::EnableCustomLook(int clrSelected, int nFlags)
{
    // Keeps the three colour bytes and drops the top one: 0xFF3C3C3C becomes 0x3C3C3C.
    m_clrSelected = static_cast<COLORREF>(clrSelected) & 0xFFFFFF;
    m_nLookFlags = nFlags;
    Redraw();
}

BOOL CColorTabCtrl::OnEraseBkgnd(CDC* pDC)
{
    if (m_nDrawMode == DrawSystem)
        return CTabCtrl::OnEraseBkgnd(pDC);
    CRect rc;
    GetClientRect(&rc);
    CDarkPalette::Get().Fill(*pDC, rc, m_clrBk);
    return TRUE;
}

void CColorTabCtrl::OnPaint()
{
    // In DrawItems mode Default is still needed, since the control's own painting is what sends
    // the requests that reach DrawItem.
    if (m_nDrawMode != DrawAll) {
        Default();
        return;
    }
    CPaintDC dc(this);
    CDarkPalette& pal = CDarkPalette::Get();
    CRect rcClient;
    GetClientRect(&rcClient);
    pal.Fill(dc, rcClient, m_clrBk);
    CDCSelect font(dc.m_hDC, CDarkPalette::TextFont(m_hWnd));
    dc.SetBkMode(TRANSPARENT);

    const int nCount = GetItemCount();
    const int nSel = GetCurSel();
    CRect rcRow;
    if (nCount > 0)
        GetItemRect(0, &rcRow);
    // The page area starts below the tab row.
    CRect rcPage = rcClient;
    // With no tabs there is no row to measure, so the page takes the whole client area.
    rcPage.top = nCount > 0 ? rcRow.bottom : rcClient.top;
    if (m_nLookFlags & LookFrame)
        pal.Frame(dc, rcPage, CDarkPalette::Border);
    // The selected tab is left for last because its enlarged rectangle overlaps its neighbours,
    // which would otherwise paint over its edges.
    for (int i = 0; i < nCount; ++i) {
        if (i == nSel)
            continue;
        CRect rc;
        if (GetItemRect(i, &rc))
            DrawTab(dc, i, rc, false);
    }
    if (nSel >= 0) {
        CRect rc;
        if (GetItemRect(nSel, &rc)) {
            // A tab from (50,2) to (100,22) becomes (48,0) to (102,23). DrawTab fills one pixel
            // further, to 24, so with the page starting at 22 its top line is covered under the
            // tab.
            rc.InflateRect(2, 2);
            rc.bottom -= 1;  // reaches the page frame and covers it: the tab opens into its page
            DrawTab(dc, nSel, rc, true);
        }
    }
}

void CColorTabCtrl::DrawTab(CDC& dc, int nItem, CRect rc, bool bSelected)
{
    CDarkPalette& pal = CDarkPalette::Get();
    COLORREF clrFill = bSelected ? ((m_nLookFlags & LookSelectedColour) ? m_clrSelected : CDarkPalette::Panel)
                                 : CDarkPalette::Tint(m_clrBk, CDarkPalette::White, 8);
    CRect fill = rc;
    if (bSelected)
        fill.bottom += 1;
    pal.Fill(dc, fill, clrFill);
    if (m_nLookFlags & LookFrame) {
        // Three sides are drawn and the bottom stays open; on the selected tab the side lines run
        // one pixel lower.
        pal.Line(dc, rc.left, rc.bottom - (bSelected ? 0 : 1), rc.left, rc.top, CDarkPalette::Border);
        pal.Line(dc, rc.left, rc.top, rc.right - 1, rc.top, CDarkPalette::Border);
        pal.Line(dc, rc.right - 1, rc.top, rc.right - 1, rc.bottom - (bSelected ? 0 : 1), CDarkPalette::Border);
    }
    if (bSelected && (m_nLookFlags & LookAccent)) {
        COLORREF clrAccent = CDarkPalette::Blend(clrFill, CDarkPalette::Accent, 70);
        // Two pixels of a 96 DPI screen thick at the DC's DPI.
        CRect bar(rc.left + 1, rc.top + 1, rc.right - 1, rc.top + 1 + CDpiScale(dc.GetDeviceCaps(LOGPIXELSY)).Scale(2));
        // The bar is inset by one pixel at the top and sides so that it doesn't cover the frame
        // lines.
        pal.Fill(dc, bar, clrAccent);
    }
    wchar_t szText[128] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = szText;
    // One less than the zeroed buffer, so the text stays terminated; a longer caption is cut.
    item.cchTextMax = 127;
    GetItem(nItem, &item);
    dc.SetTextColor(pal.TextOn(IsWindowEnabled() ? m_clrText : CDarkPalette::DisabledText, clrFill));
    CRect text = rc;
    if (bSelected)
        text.top += 1;
    dc.DrawText(szText, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CColorTabCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC dc;
    // The DC belongs to the control: its state is restored and it is detached at the end, or the
    // CDC destructor would delete it.
    dc.Attach(lpDIS->hDC);
    int nSaved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    DrawTab(dc, static_cast<int>(lpDIS->itemID), CRect(lpDIS->rcItem), (lpDIS->itemState & ODS_SELECTED) != 0);
    dc.RestoreDC(nSaved);
    dc.Detach();
}
