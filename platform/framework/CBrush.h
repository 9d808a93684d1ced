// A brush owner. A system colour brush (CreateSysColorBrush) is shared and only borrowed.
#pragma once
#include "CGdiObject.h"

class CBitmap;

class AFX_FW_API CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // Brushes can be moved; declaring the moves also rules out copying, so two objects cannot own
    // one handle.
    CBrush(CBrush&&) noexcept = default;
    CBrush& operator=(CBrush&&) noexcept = default;
    // The result of CreateSolidBrush is dropped here; where failure matters, construct empty and
    // call it directly.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    BOOL CreateSysColorBrush(int nIndex);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* PASCAL FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
};
