/*
 * Declares the colour picker, set up by its constructor or m_cc before DoModal and read with
 * GetColor afterwards.
 */
#pragma once
#include "CCommonDialog.h"
#include <commdlg.h>

class AFX_FW_API CColorDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    /* After a cancel this is still the colour set before DoModal. */
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; m_cc.Flags |= CC_RGBINIT; }
    static COLORREF* PASCAL GetSavedCustomColors();

    CHOOSECOLORW m_cc;

protected:
    DECLARE_MESSAGE_MAP()
};
