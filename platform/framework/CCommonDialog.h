// Base of the system's common dialogs. The system runs them modally; the framework attaches the
// object to the dialog window when it is created (so the message map sees its messages) and calls
// OnInitDialog from the hook procedure. OK and Cancel stay the system's own.
#pragma once
#include "CDialog.h"

class AFX_FW_API CCommonDialog : public CDialog
{
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);

protected:
    void OnOK() override;
    void OnCancel() override;
    HWND GetOwnerForSystemDialog();
    // Runs the system call with the object hooked to the dialog window it creates.
    template <class F> BOOL RunHooked(F&& call)
    {
        AfxHookWindowCreate(this);
        BOOL bResult = FALSE;
        try {
            bResult = call();
        } catch (...) {
            bResult = FALSE;
        }
        AfxUnhookWindowCreate();
        return bResult;
    }
};

UINT_PTR CALLBACK AfxCommDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
