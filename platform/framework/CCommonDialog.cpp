/*
 * Bridges the system's common dialogs to CDialog: the hook procedure calls OnInitDialog on the
 * attached object, and OK and Cancel go on to the system.
 */
#include "CCommonDialog.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog(static_cast<LPCWSTR>(nullptr), pParentWnd) {}

void CCommonDialog::OnOK() { Default(); }
void CCommonDialog::OnCancel() { Default(); }

HWND CCommonDialog::GetOwnerForSystemDialog() { return PreModal(); }

UINT_PTR CALLBACK AfxCommDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // TRUE leaves setting the initial focus to the system.
    if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return TRUE;
    // An exception must not unwind through the system's dialog code.
    try {
        return static_cast<CDialog*>(pWnd)->OnInitDialog();
    } catch (...) {
        AfxNoteBoundaryException(L"AfxCommDlgProc (OnInitDialog)");
        return TRUE;
    }
}
