#include "CDarkHeaderCtrl.h"
#include "CDarkPalette.h"

IMPLEMENT_DYNAMIC(CDarkHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CDarkHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CDarkHeaderCtrl::SetColors(COLORREF clrBk, COLORREF clrText)
{
    m_clrBk = clrBk;
    m_clrText = clrText;
    if (m_hWnd)
        Invalidate(TRUE);
}

BOOL CDarkHeaderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CDarkHeaderCtrl::OnPaint()
{
    CPaintDC dc(this);
    CDarkPalette& pal = CDarkPalette::Get();
    CRect rcClient;
    GetClientRect(&rcClient);
    pal.Fill(dc, rcClient, m_clrBk);
    CDCSelect font(dc.m_hDC, CDarkPalette::TextFont(m_hWnd));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(IsWindowEnabled() ? m_clrText : CDarkPalette::DisabledText);
    const COLORREF clrLine = CDarkPalette::Blend(m_clrBk, 0xFFFFFF, 20);
    const int nCount = GetItemCount();
    for (int i = 0; i < nCount; ++i) {
        CRect rc;
        if (!GetItemRect(i, &rc))
            continue;
        wchar_t szText[256] = {};
        HDITEMW item = {};
        item.mask = HDI_TEXT | HDI_FORMAT;
        item.pszText = szText;
        item.cchTextMax = 255;
        SendMessage(HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        UINT nAlign = (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                    : (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT : DT_LEFT;
        CRect text = rc;
        text.DeflateRect(6, 0);
        dc.DrawText(szText, -1, &text, nAlign | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        pal.Line(dc, rc.right - 1, rc.top + 3, rc.right - 1, rc.bottom - 3, clrLine);
    }
    pal.Line(dc, rcClient.left, rcClient.bottom - 1, rcClient.right, rcClient.bottom - 1, CDarkPalette::Blend(m_clrBk, 0, 40));
}
