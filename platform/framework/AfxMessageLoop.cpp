// The framework's message loops: each message is offered to PreTranslateMessage along its window's
// parents first, and the temporary wrappers go when the loop is idle.
#include "AfxTemporaries.h"
#include "CWnd.h"

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg)
{
    // From the message's window up through parents and owners to the top, as a dialog manager would.
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* p = CWnd::FromHandlePermanent(h)) {
            BOOL bHandled = FALSE;
            try {
                bHandled = p->PreTranslateMessage(pMsg);
            } catch (...) {
                AfxNoteBoundaryException(L"AfxPreTranslateMessage");
            }
            if (bHandled)
                return TRUE;
        }
    }
    return FALSE;
}

BOOL AFXAPI AfxPumpMessage()
{
    MSG msg;
    BOOL r = ::GetMessageW(&msg, nullptr, 0, 0);
    if (r == 0 || r == -1) {
        if (r == 0)
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // let outer loops see it too
        return FALSE;
    }
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (!AfxInWindowProcedure())
        AfxPurgeTemporaries();
    else
        AfxPurgeTemporaryGdiObjects(), AfxPurgeTemporaryDCs();  // windows stay: a procedure may hold one
    return TRUE;
}

int AFXAPI AfxRunMessageLoop()
{
    MSG msg;
    for (;;) {
        BOOL r = ::GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0)
            return static_cast<int>(msg.wParam);
        if (r == -1)
            return -1;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        AfxPurgeTemporaries();
    }
}
