/*
 * Reads the number in an edit and, when a caller rejects it, writes the repair value over it.
 * Reject first settles whether a message may be shown, then rewrites the text, then opens the box
 * and gives the focus back.
 */
#include "CRangeField.h"
#include "DovarozMessageBox.h"
#include "EditNumber.h"
#include "resource.h"
#include <climits>

const long CRangeField::kResetToMinimum = LONG_MIN;

CRangeField::CRangeField(CRangeEdit& edit, LPCWSTR pszMessage, LPCWSTR pszLeavingMessage, long nReset)
    : m_edit(edit), m_pszMessage(pszMessage), m_pszLeavingMessage(pszLeavingMessage ? pszLeavingMessage : pszMessage),
      m_nReset(nReset)
{
}

long CRangeField::Value() const { return EditNumber(m_edit); }

BOOL CRangeField::Reject(RangeCheck when)
{
    // Asked before the text changes: the check looks at where the focus went.
    const BOOL bAsk = MayAsk(m_edit, when);
    m_edit.SetWindowText(FormatNumber(RepairValue()));
    if (!bAsk)
        return FALSE;
    CString strMessage;
    strMessage.Format(when == RangeCheck::Leaving ? m_pszLeavingMessage : m_pszMessage, m_edit.GetRangeMin(),
                      m_edit.GetRangeMax());
    // The box takes the focus, so an EN_KILLFOCUS arrives while it is open; a leaving check that
    // looks at IsAsking can then ignore it instead of opening a second box.
    m_bAsking = true;
    DovarozMessageBox(m_edit.GetParent(), strMessage);
    m_bAsking = false;
    m_edit.SetFocus();
    return TRUE;
}

BOOL CRangeField::MayAsk(const CWnd& field, RangeCheck when)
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
