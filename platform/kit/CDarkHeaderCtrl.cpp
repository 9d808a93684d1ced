/*
 * Paints a header control from scratch in the dark look. OnPaint collects each item's rectangle,
 * text and format into an array of titles and hands it to DrawBand, which fills the band, then
 * draws the titles, their separators and the bottom line. DrawBand is static and uses no member,
 * so colours and enabled state come in as arguments.
 */
#include "CDarkHeaderCtrl.h"
#include "CDarkPalette.h"
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CDarkHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CDarkHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CDarkHeaderCtrl::SetColors(COLORREF clrBk, COLORREF clrText)
{
    m_clrBk = clrBk;
    m_clrText = clrText;
    if (m_hWnd && IsWindowVisible())  // else painted whole when it appears
        Invalidate(TRUE);
}

// Erasing is skipped because OnPaint fills the whole client area; a separate erase would only
// flicker.
BOOL CDarkHeaderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CDarkHeaderCtrl::DrawBand(CDC& dc, HWND hFontOwner, const CRect& rcBand, const Title* pTitles, int nTitles,
                               COLORREF clrBk, COLORREF clrText, bool bEnabled)
{
    CDarkPalette& pal = CDarkPalette::Get();
    pal.Fill(dc, rcBand, clrBk);
    CDCSelect font(dc.m_hDC, CDarkPalette::TextFont(hFontOwner));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(pal.TextOn(bEnabled ? clrText : CDarkPalette::DisabledText, clrBk));
    // On the default Header grey of 80, 20% white gives (80 * 80 + 255 * 20 + 50) / 100 = 115 per
    // channel.
    const COLORREF clrLine = CDarkPalette::Blend(clrBk, CDarkPalette::White, 20);
    for (int i = 0; i < nTitles; ++i) {
        const CRect rc(pTitles[i].rc);
        const int fmt = pTitles[i].fmt & HDF_JUSTIFYMASK;
        UINT nAlign = fmt == HDF_CENTER ? DT_CENTER : fmt == HDF_RIGHT ? DT_RIGHT : DT_LEFT;
        CRect text = rc;
        text.DeflateRect(6, 0);
        dc.DrawText(pTitles[i].pszText, -1, &text, nAlign | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        pal.Line(dc, rc.right - 1, rc.top + 3, rc.right - 1, rc.bottom - 3, clrLine);
    }
    pal.Line(dc, rcBand.left, rcBand.bottom - 1, rcBand.right, rcBand.bottom - 1, CDarkPalette::Blend(clrBk, CDarkPalette::Black, 40));
}

void CDarkHeaderCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nCount = GetItemCount();
    std::vector<Title> titles;
    // Sized once, before the loop: titles keep c_str() pointers into these strings, and growing
    // the vector could move them.
    std::vector<std::wstring> texts(nCount > 0 ? static_cast<size_t>(nCount) : 0);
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
        texts[i] = szText;
        titles.push_back({rc, nullptr, item.fmt});
        titles.back().pszText = texts[i].c_str();
    }
    DrawBand(dc, m_hWnd, rcClient, titles.data(), static_cast<int>(titles.size()), m_clrBk, m_clrText,
             IsWindowEnabled() != FALSE);
}
