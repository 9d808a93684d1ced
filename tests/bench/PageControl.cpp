/*
 * Only a child with WS_EX_CONTROLPARENT is searched further; an unknown id gives null.
 */
#include "PageControl.h"

HWND PageControl(HWND hPage, int id)
{
    HWND hWnd = ::GetDlgItem(hPage, id);
    if (hWnd && (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
        if (HWND hInner = ::GetDlgItem(hWnd, id))
            return hInner;
    return hWnd;
}
