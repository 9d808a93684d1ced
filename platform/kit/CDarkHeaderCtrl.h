// The header of a kit list view, painted by itself: dark items with white titles and a separator
// line between them. Subclassed by the list it belongs to.
#pragma once
#include "CDarkPalette.h"

class DODOVE_API CDarkHeaderCtrl : public CHeaderCtrl
{
    DECLARE_DYNAMIC(CDarkHeaderCtrl)
public:
    void SetColors(COLORREF clrBk, COLORREF clrText);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_clrBk = CDarkPalette::Header;
    COLORREF m_clrText = CDarkPalette::Text;
};
