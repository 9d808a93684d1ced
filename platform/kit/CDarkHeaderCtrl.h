// The header of a kit list view, painted by itself: dark items with white titles and a separator
// line between them. Subclassed by the list it belongs to.
#pragma once
#include "CDarkPalette.h"

class DODOVE_API CDarkHeaderCtrl : public CHeaderCtrl
{
    DECLARE_DYNAMIC(CDarkHeaderCtrl)
public:
    void SetColors(COLORREF clrBk, COLORREF clrText);

    // One title of a header: its rectangle, text and HDF_ alignment.
    struct Title
    {
        RECT rc;
        LPCWSTR pszText;
        int fmt;
    };
    // A header's band in this look, for this control and for windows that draw a title band of
    // their own: the band filled, each title in the font of hFontOwner with its separator, and the
    // line along the bottom.
    static void DrawBand(CDC& dc, HWND hFontOwner, const CRect& rcBand, const Title* pTitles, int nTitles,
                         COLORREF clrBk, COLORREF clrText, bool bEnabled);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_clrBk = CDarkPalette::Header;
    COLORREF m_clrText = CDarkPalette::Text;
};
