/*
 * Routes reflected owner-draw messages to virtual methods and copies list item text into a
 * CString.
 */
#include "CComboBox.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

// An owner-drawn combo box: the WM_DRAWITEM / WM_MEASUREITEM its parent got come back here.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A combo box without an owner-draw style leaves the message to CWnd.
    if (message == WM_DRAWITEM && (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    if (message == WM_MEASUREITEM && (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    // A bad index gives CB_ERR (-1), which ends as an empty string.
    int n = GetLBTextLen(nIndex);
    if (n < 0) {
        rString.Empty();
        return;
    }
    // The system may report a length above the real one, so it serves to size the buffer.
    SendMessage(CB_GETLBTEXT, nIndex, reinterpret_cast<LPARAM>(rString.GetBufferSetLength(n)));
    rString.ReleaseBuffer();
}
