#include "CDataExchange.h"
#include "CDialog.h"
#include "CWnd.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;  // bound already: data exchange runs again on every UpdateData
    // A dialog made at its place knows its children: no search for each (a round trip under Wine).
    HWND hControl = nullptr;
    if (pDX->m_pDlgWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        hControl = static_cast<CDialog*>(pDX->m_pDlgWnd)->FindPlacedItem(nIDC);
    if (!hControl)
        hControl = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    if (!hControl || !rControl.SubclassWindow(hControl)) {
        AfxTrace(L"DDX_Control: control %d cannot be bound\n", nIDC);
        pDX->m_bFailed = TRUE;
        pDX->m_nFailedID = nIDC;
        return;
    }
    // A contained ActiveX control keeps its site; the member reaches its dispatch through it.
    rControl.m_pCtrlSite = AfxFindControlSite(hControl);
}
