/*
 * Creates brushes through GDI: solid, hatched and pattern brushes go to TakeOwnership, while a
 * system colour brush is stored directly and marked as not owned.
 */
#include "CBrush.h"
#include "CBitmap.h"

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return TakeOwnership(::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return TakeOwnership(::CreateHatchBrush(nIndex, crColor)); }
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    // A null pBitmap gives FALSE without calling GDI.
    return pBitmap ? TakeOwnership(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject))) : FALSE;
}
BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    // System colour brushes are shared: borrowed, never deleted.
    m_hObject = ::GetSysColorBrush(nIndex);
    m_bOwned = false;
    return m_hObject != nullptr;
}
