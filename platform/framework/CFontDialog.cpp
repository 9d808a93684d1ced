/*
 * Runs the system font dialog on the settings gathered by the constructor and keeps the result
 * only when the user confirms. The getters then read the stored font and settings.
 */
#include "CFontDialog.h"

IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
BEGIN_MESSAGE_MAP(CFontDialog, CCommonDialog)
END_MESSAGE_MAP()

CFontDialog::CFontDialog(LPLOGFONTW lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_cf(), m_lf()
{
    m_cf.lStructSize = sizeof m_cf;
    m_cf.Flags = dwFlags | CF_ENABLEHOOK;
    m_cf.lpfnHook = AfxCommDlgProc;
    m_cf.hDC = pdcPrinter ? pdcPrinter->m_hDC : nullptr;
    if (pdcPrinter)
        m_cf.Flags |= CF_PRINTERFONTS;
    if (lplfInitial) {
        m_lf = *lplfInitial;
        // Without this flag the dialog ignores the contents of the LOGFONTW and opens with no font
        // preselected.
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

INT_PTR CFontDialog::DoModal()
{
    m_cf.hwndOwner = GetOwnerForSystemDialog();
    // The system dialog works on copies: a cancelled choice must leave this object's font alone.
    LOGFONTW lf = m_lf;
    CHOOSEFONTW cf = m_cf;
    cf.lpLogFont = &lf;
    BOOL bOK = RunHooked([&] { return ::ChooseFontW(&cf); });
    if (bOK) {
        // Only these three results are taken over; flags changed in the local cf are dropped.
        m_lf = lf;
        m_cf.rgbColors = cf.rgbColors;
        m_cf.iPointSize = cf.iPointSize;
    }
    m_cf.lpLogFont = &m_lf;
    // A failed call and a cancelled dialog both end as IDCANCEL.
    m_nModalResult = bOK ? IDOK : IDCANCEL;
    return m_nModalResult;
}
