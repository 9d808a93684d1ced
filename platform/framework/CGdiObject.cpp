#include "CGdiObject.h"
#include "CDC.h"
#include "ExtensionModule.h"
#include <unordered_map>

namespace {
volatile LONG g_liveGdiObjects = 0;

// Borrowed wrappers made by FromHandle, one per handle, for this thread.
struct TempGdiMap {
    std::unordered_map<HGDIOBJ, CGdiObject*> map;
    ~TempGdiMap() { Clear(); }
    void Clear()
    {
        for (auto& e : map) {
            e.second->m_hObject = nullptr;  // borrowed: never deleted here
            delete e.second;
        }
        map.clear();
    }
};
thread_local TempGdiMap* t_tempGdi = nullptr;

CGdiObject* MakeWrapper(HGDIOBJ h)
{
    switch (GetObjectType(h)) {
    case OBJ_PEN: case OBJ_EXTPEN: return new CPen;
    case OBJ_BRUSH: return new CBrush;
    case OBJ_FONT: return new CFont;
    case OBJ_BITMAP: return new CBitmap;
    case OBJ_REGION: return new CRgn;
    default: return new CGdiObject;
    }
}
}

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject::CGdiObject(CGdiObject&& other) noexcept : CObject(), m_hObject(other.m_hObject), m_bOwned(other.m_bOwned)
{
    other.m_hObject = nullptr;
    other.m_bOwned = false;
}

CGdiObject& CGdiObject::operator=(CGdiObject&& other) noexcept
{
    if (this != &other) {
        DeleteObject();
        m_hObject = other.m_hObject;
        m_bOwned = other.m_bOwned;
        other.m_hObject = nullptr;
        other.m_bOwned = false;
    }
    return *this;
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject || m_hObject)
        return FALSE;
    m_hObject = hObject;
    m_bOwned = true;
    InterlockedIncrement(&g_liveGdiObjects);
    return TRUE;
}

BOOL CGdiObject::TakeOwnership(HGDIOBJ hObject) { return Attach(hObject); }

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h && m_bOwned)
        InterlockedDecrement(&g_liveGdiObjects);
    m_hObject = nullptr;
    m_bOwned = false;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    BOOL bOwned = m_bOwned;
    HGDIOBJ h = Detach();
    return bOwned ? ::DeleteObject(h) : TRUE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return m_hObject ? ::GetObjectW(m_hObject, nCount, lpObject) : 0;
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (!hObject)
        return nullptr;
    if (!t_tempGdi)
        t_tempGdi = new TempGdiMap;
    auto it = t_tempGdi->map.find(hObject);
    if (it != t_tempGdi->map.end())
        return it->second;
    CGdiObject* p = MakeWrapper(hObject);
    p->m_hObject = hObject;  // borrowed
    t_tempGdi->map.emplace(hObject, p);
    return p;
}

LONG PASCAL CGdiObject::GetLiveCount() { return g_liveGdiObjects; }

void AFXAPI AfxPurgeTemporaryGdiObjects()
{
    if (t_tempGdi)
        t_tempGdi->Clear();
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return TakeOwnership(::CreatePen(nPenStyle, nWidth, crColor));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) { return TakeOwnership(::CreatePenIndirect(lpLogPen)); }
BOOL CPen::CreateExtPen(DWORD dwPenStyle, DWORD dwWidth, const LOGBRUSH* pLogBrush, DWORD nStyleCount, const DWORD* lpStyle)
{
    return TakeOwnership(::ExtCreatePen(dwPenStyle, dwWidth, pLogBrush, nStyleCount, lpStyle));
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return TakeOwnership(::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return TakeOwnership(::CreateHatchBrush(nIndex, crColor)); }
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return pBitmap ? TakeOwnership(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject))) : FALSE;
}
BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    // System colour brushes are shared: borrowed, never deleted.
    m_hObject = ::GetSysColorBrush(nIndex);
    m_bOwned = false;
    return m_hObject != nullptr;
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* lpLogFont) { return TakeOwnership(::CreateFontIndirectW(lpLogFont)); }
BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCWSTR lpszFacename)
{
    return TakeOwnership(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                       cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality,
                                       nPitchAndFamily, lpszFacename));
}
BOOL CFont::CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC)
{
    LOGFONTW lf = {};
    HDC hdc = pDC ? pDC->m_hDC : ::GetDC(nullptr);
    lf.lfHeight = -MulDiv(nPointSize, ::GetDeviceCaps(hdc, LOGPIXELSY), 720);
    if (!pDC)
        ::ReleaseDC(nullptr, hdc);
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(LPCWSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    return TakeOwnership(::LoadBitmapW(hInst, lpszResourceName));
}
BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEW(nIDResource)); }
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return TakeOwnership(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return pDC ? TakeOwnership(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight)) : FALSE;
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return TakeOwnership(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return TakeOwnership(::CreateRectRgnIndirect(lpRect)); }
