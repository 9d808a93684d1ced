/*
 * Takes owner-draw messages handed back from the parent and turns them into virtual calls, and
 * reads item text into a CString.
 */
#include "CListBox.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

// An owner-drawn list box: the WM_DRAWITEM / WM_MEASUREITEM its parent got come back here.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// TRUE means handled here. A list without an owner-draw style falls through to CWnd, and pResult
// may be null.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM && (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    if (message == WM_MEASUREITEM && (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    int n = GetTextLen(nIndex);
    // LB_GETTEXTLEN gives LB_ERR (-1) for a bad index, which must not reach the buffer call as a
    // length.
    if (n < 0) {
        rString.Empty();
        return;
    }
    SendMessage(LB_GETTEXT, nIndex, reinterpret_cast<LPARAM>(rString.GetBufferSetLength(n)));
    // Ends the direct write, which must happen before rString is used as a string again.
    rString.ReleaseBuffer();
}
