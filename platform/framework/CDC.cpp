/*
 * Wraps device contexts, owned when made by CreateCompatibleDC and borrowed when attached.
 * FromHandle keeps a map of borrowed wrappers for each thread until a purge, and the SelectObject
 * methods return the previous object through the matching FromHandle. The drawing helpers call GDI
 * on m_hDC directly.
 */
#include "CDC.h"
#include "AfxTemporaries.h"
#include "CWnd.h"
#include <memory>
#include <unordered_map>

namespace {
// Counts owned DCs alone: CreateCompatibleDC adds one, and Detach takes it off, also on behalf of
// DeleteDC.
volatile LONG g_liveDCs = 0;
struct TempDCMap {
    std::unordered_map<HDC, std::unique_ptr<CDC>> map;
    ~TempDCMap() { Clear(); }
    void Clear()
    {
        for (auto& e : map)
            e.second->Detach();  // borrowed: the wrapper goes, the DC stays
        map.clear();
    }
};
thread_local TempDCMap* t_tempDC = nullptr;
}

void AfxPurgeTemporaryDCs()
{
    if (t_tempDC)
        t_tempDC->Clear();
}

IMPLEMENT_DYNAMIC(CDC, CObject)

CDC::~CDC() { DeleteDC(); }

CDC::CDC(CDC&& other) noexcept : CObject(), m_hDC(other.m_hDC), m_bOwned(other.m_bOwned)
{
    // The source gives up the handle, or both destructors would delete it.
    other.m_hDC = nullptr;
    other.m_bOwned = false;
}

CDC& CDC::operator=(CDC&& other) noexcept
{
    if (this != &other) {
        DeleteDC();
        m_hDC = other.m_hDC;
        m_bOwned = other.m_bOwned;
        other.m_hDC = nullptr;
        other.m_bOwned = false;
    }
    return *this;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // A DC already held is kept and the call fails; DeleteDC or Detach must come first.
    if (m_hDC)
        return FALSE;
    m_hDC = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
    if (!m_hDC)
        return FALSE;
    m_bOwned = true;
    InterlockedIncrement(&g_liveDCs);
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Read before Detach, which clears the flag. A borrowed DC is let go without being deleted.
    bool bOwned = m_bOwned;
    HDC h = Detach();
    return bOwned ? ::DeleteDC(h) : TRUE;
}

BOOL CDC::Attach(HDC hDC)
{
    if (!hDC || m_hDC)
        return FALSE;
    m_hDC = hDC;
    m_bOwned = false;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    // The caller takes over an owned DC and must delete it, so it leaves the count.
    if (h && m_bOwned)
        InterlockedDecrement(&g_liveDCs);
    m_hDC = nullptr;
    m_bOwned = false;
    return h;
}

// Gives the same wrapper for the same handle on one thread until the next purge deletes it, so the
// pointer must not be stored.
CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    if (!hDC)
        return nullptr;
    if (!t_tempDC)
        t_tempDC = new TempDCMap;
    auto it = t_tempDC->map.find(hDC);
    if (it != t_tempDC->map.end())
        return it->second.get();
    auto p = std::make_unique<CDC>();
    p->Attach(hDC);
    return t_tempDC->map.emplace(hDC, std::move(p)).first->second.get();
}

LONG PASCAL CDC::GetLiveCount() { return g_liveDCs; }

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    // The result is the object selected before; select it back before the DC goes.
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CPen* CDC::SelectObject(CPen* pPen)
{
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pPen->m_hObject)));
}
CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, pBrush->m_hObject)));
}
CFont* CDC::SelectObject(CFont* pFont)
{
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, pFont->m_hObject)));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, pBitmap->m_hObject)));
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old = {};
    ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

void CDC::FillSolidRect(LPCRECT r, COLORREF cr)
{
    // ETO_OPAQUE with no text fills the rectangle with the background colour, so no brush is
    // needed; the old colour is put back afterwards.
    COLORREF old = ::SetBkColor(m_hDC, cr);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF cr)
{
    RECT r = {x, y, x + cx, y + cy};
    FillSolidRect(&r, cr);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The top and left lines stop one pixel short, leaving the top right and bottom left corners
    // to clrBottomRight.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    // A width of -1 reaches back inside the rectangle: with x 10 and cx 20 it spans 30 to 29,
    // which is column 29, the last one.
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, clrTopLeft, clrBottomRight);
}

CSize CDC::GetTextExtent(const CString& str) const
{
    // Zeroed so that a failed call yields an empty size.
    SIZE s = {};
    ::GetTextExtentPoint32W(m_hDC, str, str.GetLength(), &s);
    return CSize(s);
}
