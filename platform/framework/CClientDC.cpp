/*
 * Borrows a DC with GetDC and detaches it before ReleaseDC, so that ~CDC finds null.
 */
#include "CClientDC.h"
#include "CWnd.h"

CClientDC::CClientDC(CWnd* pWnd) : CClientDC(pWnd ? pWnd->m_hWnd : nullptr) {}

CClientDC::CClientDC(HWND hWnd) : m_hWnd(hWnd) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC()
{
    HDC h = Detach();
    if (h)
        ::ReleaseDC(m_hWnd, h);
}
