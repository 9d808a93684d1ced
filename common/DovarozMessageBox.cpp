/*
 * Builds the box on the stack, runs it modally and returns its result.
 */
#include "DovarozMessageBox.h"
#include "CDlgMsgBox.h"
#include "DovarozMessages.h"

int DovarozMessageBox(CWnd* pParent, LPCWSTR pszText, UINT nStyle)
{
    CDlgMsgBox box(pParent);
    box.SetMsgPara(pszText, nStyle, DOVAROZ_MSGBOX_CAPTION);
    return static_cast<int>(box.DoModal());
}
