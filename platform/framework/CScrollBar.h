#pragma once
#include "CWnd.h"

// OnHScroll receives the trackbar or scroll bar that scrolled as this type, as in MFC.
class AFX_FW_API CScrollBar : public CWnd
{
    DECLARE_DYNAMIC(CScrollBar)
public:
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
};
