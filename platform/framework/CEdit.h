/*
 * Wraps the edit control's messages as inline calls on its window, so no text or selection is
 * cached here.
 */
#pragma once
#include "CWnd.h"

class AFX_FW_API CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)
public:
    /* A range of 0 to -1 selects all the text. EM_SETSEL alone leaves the view where it is, hence
       the second message. */
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE)
    {
        SendMessage(EM_SETSEL, nStartChar, nEndChar);
        if (!bNoScroll)
            SendMessage(EM_SCROLLCARET);
    }
    /* The low word is the start and the high word the end, one past the last selected character. */
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText)); }
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, nChars); }
    void SetReadOnly(BOOL bReadOnly = TRUE) { SendMessage(EM_SETREADONLY, bReadOnly); }
};
