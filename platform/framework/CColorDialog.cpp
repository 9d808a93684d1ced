/*
 * Runs the system colour dialog with this object hooked to its window, and keeps the chosen colour
 * in m_cc after OK.
 */
#include "CColorDialog.h"

IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
BEGIN_MESSAGE_MAP(CColorDialog, CCommonDialog)
END_MESSAGE_MAP()

COLORREF* PASCAL CColorDialog::GetSavedCustomColors()
{
    // One static array serves every dialog, so custom colours the user defines last until the
    // process ends.
    static COLORREF s_custom[16] = {
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    return s_custom;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd), m_cc()
{
    m_cc.lStructSize = sizeof m_cc;
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags | CC_ENABLEHOOK;
    m_cc.lpfnHook = AfxCommDlgProc;
    // Black (0) needs no CC_RGBINIT, since the system starts with black when the flag is absent.
    if ((m_cc.rgbResult = clrInit) != 0)
        m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    m_cc.hwndOwner = GetOwnerForSystemDialog();
    m_cc.hInstance = nullptr;
    CHOOSECOLORW cc = m_cc;  // the system may write into it when cancelled
    BOOL bOK = RunHooked([&] { return ::ChooseColorW(&cc); });
    if (bOK)
        m_cc.rgbResult = cc.rgbResult;
    m_nModalResult = bOK ? IDOK : IDCANCEL;
    return m_nModalResult;
}
