#include "CColorListCtrl.h"
#include "CDarkPalette.h"

IMPLEMENT_DYNAMIC(CColorListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CColorListCtrl, CListCtrl)
    ON_WM_CREATE()
    ON_WM_NCPAINT()
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CColorListCtrl::OnCustomDraw)
END_MESSAGE_MAP()

CColorListCtrl::CColorListCtrl()
    : m_clrBk(CDarkPalette::List), m_clrText(CDarkPalette::Text), m_clrSelection(CDarkPalette::Selection)
{
}

void CColorListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    ApplyColours();
    SkinHeader();
}

int CColorListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    int n = CListCtrl::OnCreate(lpCreateStruct);
    if (n != -1) {
        ApplyColours();
        SkinHeader();
    }
    return n;
}

void CColorListCtrl::ApplyColours()
{
    CListCtrl::SetBkColor(m_clrBk);
    CListCtrl::SetTextBkColor(m_clrBk);
    CListCtrl::SetTextColor(m_clrText);
}

void CColorListCtrl::SkinHeader()
{
    if (m_header.m_hWnd)
        return;
    HWND hHeader = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, LVM_GETHEADER, 0, 0));
    if (hHeader && m_header.SubclassWindow(hHeader))
        m_header.SetColors(CDarkPalette::Header, CDarkPalette::Text);
}

LRESULT CColorListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = CListCtrl::WindowProc(message, wParam, lParam);
    if (message == LVM_INSERTCOLUMNW || message == WM_STYLECHANGED || message == LVM_SETVIEW)
        SkinHeader();
    return lResult;
}

BOOL CColorListCtrl::SetBkColor(COLORREF clr)
{
    m_clrBk = clr;
    BOOL b = CListCtrl::SetBkColor(clr);
    CListCtrl::SetTextBkColor(clr);
    Invalidate(TRUE);
    return b;
}

BOOL CColorListCtrl::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    BOOL b = CListCtrl::SetTextColor(clr);
    Invalidate(FALSE);
    return b;
}

void CColorListCtrl::SetSelectionColor(COLORREF clr)
{
    m_clrSelection = clr;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CColorListCtrl::SetHeaderColors(COLORREF clrBk, COLORREF clrText)
{
    SkinHeader();
    if (m_header.m_hWnd)
        m_header.SetColors(clrBk, clrText);
}

void CColorListCtrl::OnNcPaint()
{
    Default();
    // The client edge in the look's colours instead of the system's light 3-D frame.
    DWORD dwEx = GetExStyle();
    if (!(dwEx & WS_EX_CLIENTEDGE) && !(GetStyle() & WS_BORDER))
        return;
    CWindowDC dc(this);
    CRect rc;
    GetWindowRect(&rc);
    rc.OffsetRect(-rc.left, -rc.top);
    CDarkPalette& pal = CDarkPalette::Get();
    pal.Frame(dc, rc, CDarkPalette::DarkBorder);
    if (dwEx & WS_EX_CLIENTEDGE) {
        rc.DeflateRect(1, 1);
        pal.Frame(dc, rc, CDarkPalette::Blend(m_clrBk, 0, 30));
    }
}

void CColorListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pCD = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    switch (pCD->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT: {
        int nItem = static_cast<int>(pCD->nmcd.dwItemSpec);
        bool bSelected = (GetItemState(nItem, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        if (bSelected) {
            // Our selection colour replaces the system's highlight.
            pCD->nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
            pCD->clrTextBk = m_clrSelection;
        } else {
            pCD->clrTextBk = m_clrBk;
        }
        pCD->clrText = IsWindowEnabled() ? m_clrText : CDarkPalette::DisabledText;
        *pResult = CDRF_NEWFONT;
        return;
    }
    default:
        *pResult = CDRF_DODEFAULT;
    }
}
