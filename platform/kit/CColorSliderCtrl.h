// A trackbar drawn in the dark look through custom draw: the background colour (SetBkColor,
// 0x3C3C3C unless set), a dark sunken channel and a light thumb; tick marks in the tick colour.
#pragma once
#include "DodOveApi.h"

class DODOVE_API CColorSliderCtrl : public CSliderCtrl
{
    DECLARE_DYNAMIC(CColorSliderCtrl)
public:
    CColorSliderCtrl();
    void SetBkColor(COLORREF clr);
    void SetChannelColor(COLORREF clr);
    void SetThumbColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBk; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Redraw();
    COLORREF m_clrBk, m_clrChannel, m_clrThumb;
};
