#include "CWindowDC.h"
#include "CWnd.h"

CWindowDC::CWindowDC(CWnd* pWnd) : CWindowDC(pWnd ? pWnd->m_hWnd : nullptr) {}

CWindowDC::CWindowDC(HWND hWnd) : m_hWnd(hWnd) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC()
{
    HDC h = Detach();
    if (h)
        ::ReleaseDC(m_hWnd, h);
}
