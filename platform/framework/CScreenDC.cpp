#include "CScreenDC.h"

CScreenDC::CScreenDC() : CClientDC(static_cast<HWND>(nullptr)) {}

int CScreenDC::GetDpi(int nIndex) const
{
    int nDpi = m_hDC ? ::GetDeviceCaps(m_hDC, nIndex) : 0;
    return nDpi > 0 ? nDpi : 96;
}
