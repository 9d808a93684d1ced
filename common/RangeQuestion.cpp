#include "RangeQuestion.h"
#include "resource.h"

BOOL MayShowRangeMessage(const CWnd& field, RangeCheck when)
{
    HWND hDialog = field.m_hWnd ? ::GetAncestor(field.m_hWnd, GA_ROOT) : nullptr;
    if (!hDialog || !::IsWindowVisible(hDialog))
        return FALSE;
    if (when == RangeCheck::Typing)
        return TRUE;
    HWND hFocus = ::GetFocus();
    // The dialog window itself takes the focus only as it ends (EndDialog focuses it before hiding it).
    if (!hFocus || hFocus == field.m_hWnd || hFocus == hDialog || ::GetAncestor(hFocus, GA_ROOT) != hDialog)
        return FALSE;
    if (::GetParent(hFocus) == hDialog && ::GetDlgCtrlID(hFocus) == IDC_SYSTEM_SETTING_CANCEL)
        return FALSE;
    return TRUE;
}
