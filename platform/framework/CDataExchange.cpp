#include "CDataExchange.h"
#include "CWnd.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;  // bound already: data exchange runs again on every UpdateData
    HWND hControl = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    if (!hControl || !rControl.SubclassWindow(hControl)) {
        AfxTrace(L"DDX_Control: control %d cannot be bound\n", nIDC);
        pDX->m_bFailed = TRUE;
        pDX->m_nFailedID = nIDC;
        return;
    }
    // A contained ActiveX control keeps its site; the member reaches its dispatch through it.
    rControl.m_pCtrlSite = AfxFindControlSite(hControl);
}
