// A pen owner: deletes the pen it made; moves, so a function can return one.
#pragma once
#include "CGdiObject.h"

class AFX_FW_API CPen : public CGdiObject
{
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    CPen(CPen&&) noexcept = default;
    CPen& operator=(CPen&&) noexcept = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen);
    BOOL CreateExtPen(DWORD dwPenStyle, DWORD dwWidth, const LOGBRUSH* pLogBrush, DWORD nStyleCount, const DWORD* lpStyle);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* PASCAL FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
};
