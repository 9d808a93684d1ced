// A combo box painted in the dark look: its field in the background and text colours, the drop
// button in the button colour with an arrow in the arrow colour, each with a disabled form used
// while the window is disabled. The drop-down list and an editable field take the background and
// text colours. A drop-down list (CBS_DROPDOWNLIST) is painted entirely by this class; for an
// editable combo the edit paints its text and this class the frame and the button.
#pragma once
#include "DodOveApi.h"

class DODOVE_API CColorCombo : public CComboBox
{
    DECLARE_DYNAMIC(CColorCombo)
public:
    CColorCombo();

    void SetBKColor(COLORREF clr);
    void SetTextColor(COLORREF clr);
    void SetArrowColor(COLORREF clr);
    void SetButtonColor(COLORREF clr);
    void SetDisabledBKColor(COLORREF clr);
    void SetDisabledTextColor(COLORREF clr);
    void SetDisabledArrowColor(COLORREF clr);
    void SetDisabledButtonColor(COLORREF clr);
    void SetBkColor(COLORREF clr) { SetBKColor(clr); }

    // The colours in use now (the disabled forms while disabled).
    COLORREF GetCurrentBKColor() const;
    COLORREF GetCurrentTextColor() const;
    COLORREF GetCurrentButtonColor() const;
    COLORREF GetCurrentArrowColor() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    void Paint(CDC& dc);
    void Redraw();

    COLORREF m_clrBk, m_clrText, m_clrArrow, m_clrButton;
    COLORREF m_clrBkOff, m_clrTextOff, m_clrArrowOff, m_clrButtonOff;
};
