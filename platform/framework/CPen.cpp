#include "CPen.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return TakeOwnership(::CreatePen(nPenStyle, nWidth, crColor));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) { return TakeOwnership(::CreatePenIndirect(lpLogPen)); }
BOOL CPen::CreateExtPen(DWORD dwPenStyle, DWORD dwWidth, const LOGBRUSH* pLogBrush, DWORD nStyleCount, const DWORD* lpStyle)
{
    return TakeOwnership(::ExtCreatePen(dwPenStyle, dwWidth, pLogBrush, nStyleCount, lpStyle));
}
