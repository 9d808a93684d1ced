// Data exchange between a dialog's controls and its members.
#pragma once
#include "AfxDefs.h"

class CWnd;

class AFX_FW_API CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    BOOL m_bFailed = FALSE;  // a control could not be bound
    UINT m_nFailedID = 0;
};

// Binds the dialog's control nIDC to rControl by subclassing it, once. A missing control is
// recorded in pDX (m_bFailed) and reported by UpdateData's result.
AFX_FW_API void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
