// A device context. CDC owns a memory DC it created (CreateCompatibleDC) and borrows one it was
// given (Attach, FromHandle); the owner moves, so a function can return a memory DC it made. The
// scoped DCs (CPaintDC, CClientDC, CWindowDC, CScreenDC) end the paint or release the DC when they
// go out of scope; CDCSelect puts back whatever a selection replaced.
#pragma once
#include "CBitmap.h"
#include "CBrush.h"
#include "CFont.h"
#include "CPen.h"
#include "CRgn.h"
#include "CRect.h"
#include "CString.h"

class CWnd;

// Most members pass m_hDC straight to the GDI function of the same name and hand back its result,
// so failures show as GDI reports them: zero or FALSE, CLR_INVALID for colours.
class AFX_FW_API CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)
public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    // Ownership moves with the handle; the source is left empty.
    CDC(CDC&& other) noexcept;
    CDC& operator=(CDC&& other) noexcept;

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    // Lets a CDC stand wherever Win32 wants an HDC. The object keeps the handle, so the receiver
    // must not delete or release it.
    operator HDC() const { return m_hDC; }

    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    BOOL Attach(HDC hDC);  // borrowed: never deleted
    HDC Detach();
    static CDC* PASCAL FromHandle(HDC hDC);
    // Number of memory DCs currently owned by framework owners.
    static LONG PASCAL GetLiveCount();

    CGdiObject* SelectStockObject(int nIndex);
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    // Returns the object that was selected before; put it back before deleting hObject, since GDI
    // objects should not be deleted while selected. For a region the result is a complexity code,
    // not a handle.
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    // A positive nSavedDC is a value SaveDC returned, a negative one counts back from the latest
    // state. After saves 1 and 2, RestoreDC(-1) returns to state 2, while RestoreDC(1) drops both.
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }

    COLORREF SetTextColor(COLORREF cr) { return ::SetTextColor(m_hDC, cr); }
    COLORREF SetBkColor(COLORREF cr) { return ::SetBkColor(m_hDC, cr); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int nMode) { return ::SetBkMode(m_hDC, nMode); }
    int SetROP2(int nMode) { return ::SetROP2(m_hDC, nMode); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF cr) { return ::SetPixel(m_hDC, x, y, cr); }

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    // The end point is not drawn: from (0,0), LineTo(10,0) paints x 0 to 9 with a one-pixel pen
    // and leaves the current position at (10,0).
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const POINT* pts, int n) { return ::Polyline(m_hDC, pts, n); }
    BOOL Polygon(const POINT* pts, int n) { return ::Polygon(m_hDC, pts, n); }
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
    // pBrush must not be null, as its handle is read here. The right and bottom edges are left
    // out, so a rectangle from 0 to 10 fills pixels 0 to 9.
    void FillRect(LPCRECT r, CBrush* pBrush) { ::FillRect(m_hDC, r, static_cast<HBRUSH>(pBrush->m_hObject)); }
    void FillRect(LPCRECT r, HBRUSH hBrush) { ::FillRect(m_hDC, r, hBrush); }
    void FrameRect(LPCRECT r, CBrush* pBrush) { ::FrameRect(m_hDC, r, static_cast<HBRUSH>(pBrush->m_hObject)); }
    void FillSolidRect(LPCRECT r, COLORREF cr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF cr);
    void Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    BOOL DrawEdge(LPRECT r, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, r, nEdge, nFlags); }
    // Drawn by XOR, so a second call with the same rectangle removes the first.
    BOOL DrawFocusRect(LPCRECT r) { return ::DrawFocusRect(m_hDC, r); }

    BOOL TextOut(int x, int y, const CString& str) { return ::TextOutW(m_hDC, x, y, str, str.GetLength()); }
    BOOL TextOut(int x, int y, LPCWSTR psz, int n) { return ::TextOutW(m_hDC, x, y, psz, n); }
    // With DT_CALCRECT nothing is drawn and r is changed to the size the text needs.
    int DrawText(const CString& str, LPRECT r, UINT nFormat) { return ::DrawTextW(m_hDC, str, str.GetLength(), r, nFormat); }
    int DrawText(LPCWSTR psz, int n, LPRECT r, UINT nFormat) { return ::DrawTextW(m_hDC, psz, n, r, nFormat); }
    CSize GetTextExtent(const CString& str) const;
    BOOL GetTextMetrics(LPTEXTMETRICW ptm) const { return ::GetTextMetricsW(m_hDC, ptm); }

    // pSrc may be null for raster operations that read no source, such as PATCOPY or BLACKNESS.
    BOOL BitBlt(int x, int y, int w, int h, CDC* pSrc, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, w, h, pSrc ? pSrc->m_hDC : nullptr, xSrc, ySrc, dwRop);
    }
    // Needs a source DC, unlike BitBlt. Widths or heights of opposite sign in source and
    // destination mirror the image.
    BOOL StretchBlt(int x, int y, int w, int h, CDC* pSrc, int xSrc, int ySrc, int wSrc, int hSrc, DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, w, h, pSrc->m_hDC, xSrc, ySrc, wSrc, hSrc, dwRop);
    }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
    // Can only shrink the clip region; bracket it with SaveDC and RestoreDC to get the larger one
    // back.
    int IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }

protected:
    bool m_bOwned = false;
};
