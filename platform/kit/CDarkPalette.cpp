#include "CDarkPalette.h"
#include <map>
#include <memory>

struct CDarkPalette::Store
{
    CRITICAL_SECTION lock;
    std::map<COLORREF, std::unique_ptr<CBrush>> brushes;
    std::map<std::pair<COLORREF, int>, std::unique_ptr<CPen>> pens;
};

namespace {
struct Locked {
    explicit Locked(CRITICAL_SECTION* p) : m_p(p) { EnterCriticalSection(m_p); }
    ~Locked() { LeaveCriticalSection(m_p); }
    CRITICAL_SECTION* m_p;
};
}

CDarkPalette::CDarkPalette() : m_pStore(new Store) { InitializeCriticalSection(&m_pStore->lock); }

CDarkPalette::~CDarkPalette()
{
    DeleteCriticalSection(&m_pStore->lock);
    delete m_pStore;
}

CDarkPalette& CDarkPalette::Get()
{
    static CDarkPalette palette;  // one per process, freed when the library unloads
    return palette;
}

HBRUSH CDarkPalette::Brush(COLORREF clr)
{
    Locked lock(&m_pStore->lock);
    auto& slot = m_pStore->brushes[clr];
    if (!slot) {
        slot.reset(new CBrush);
        if (!slot->CreateSolidBrush(clr)) {
            slot.reset();
            m_pStore->brushes.erase(clr);
            return static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        }
    }
    return *slot;
}

HPEN CDarkPalette::Pen(COLORREF clr, int nWidth)
{
    Locked lock(&m_pStore->lock);
    auto key = std::make_pair(clr, nWidth);
    auto& slot = m_pStore->pens[key];
    if (!slot) {
        slot.reset(new CPen);
        if (!slot->CreatePen(PS_SOLID, nWidth, clr)) {
            slot.reset();
            m_pStore->pens.erase(key);
            return static_cast<HPEN>(GetStockObject(WHITE_PEN));
        }
    }
    return *slot;
}

int CDarkPalette::GetObjectCount() const
{
    Locked lock(&m_pStore->lock);
    return static_cast<int>(m_pStore->brushes.size() + m_pStore->pens.size());
}

HGDIOBJ CDarkPalette::TextFont(HWND hWnd)
{
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0));
    return hFont ? static_cast<HGDIOBJ>(hFont) : ::GetStockObject(DEFAULT_GUI_FONT);
}

COLORREF CDarkPalette::Blend(COLORREF a, COLORREF b, int nPercentB)
{
    auto mix = [nPercentB](int x, int y) { return (x * (100 - nPercentB) + y * nPercentB + 50) / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

void CDarkPalette::Fill(HDC hdc, const RECT& rc, COLORREF clr) { ::FillRect(hdc, &rc, Brush(clr)); }

void CDarkPalette::Frame(HDC hdc, const RECT& rc, COLORREF clr) { ::FrameRect(hdc, &rc, Brush(clr)); }

void CDarkPalette::Line(HDC hdc, int x1, int y1, int x2, int y2, COLORREF clr, int nWidth)
{
    CDCSelect pen(hdc, Pen(clr, nWidth));
    ::MoveToEx(hdc, x1, y1, nullptr);
    ::LineTo(hdc, x2, y2);
}

void CDarkPalette::Arrow(HDC hdc, const RECT& rc, Direction dir, COLORREF clr, int nSize)
{
    int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    POINT pts[3];
    switch (dir) {
    case Down: pts[0] = {cx - nSize, cy - nSize / 2}; pts[1] = {cx + nSize, cy - nSize / 2}; pts[2] = {cx, cy + nSize / 2 + 1}; break;
    case Up: pts[0] = {cx - nSize, cy + nSize / 2}; pts[1] = {cx + nSize, cy + nSize / 2}; pts[2] = {cx, cy - nSize / 2 - 1}; break;
    case Left: pts[0] = {cx + nSize / 2, cy - nSize}; pts[1] = {cx + nSize / 2, cy + nSize}; pts[2] = {cx - nSize / 2 - 1, cy}; break;
    case Right: pts[0] = {cx - nSize / 2, cy - nSize}; pts[1] = {cx - nSize / 2, cy + nSize}; pts[2] = {cx + nSize / 2 + 1, cy}; break;
    }
    CDCSelect pen(hdc, Pen(clr));
    CDCSelect brush(hdc, Brush(clr));
    ::Polygon(hdc, pts, 3);
}

void CDarkPalette::CheckBox(HDC hdc, const RECT& box, bool bChecked, bool bEnabled)
{
    COLORREF clrFrame = bEnabled ? 0xD0D0D0 : Border;
    COLORREF clrInside = bEnabled ? 0x202020 : 0x343434;
    Fill(hdc, box, clrInside);
    Frame(hdc, box, clrFrame);
    if (!bChecked)
        return;
    // A tick from the left middle down to the lower third and up to the top right.
    int w = box.right - box.left, h = box.bottom - box.top;
    POINT pts[3] = {{box.left + w * 3 / 13, box.top + h * 6 / 13},
                    {box.left + w * 5 / 13, box.top + h * 9 / 13},
                    {box.left + w * 10 / 13, box.top + h * 3 / 13}};
    CDCSelect pen(hdc, Pen(bEnabled ? Text : DisabledText, w >= 12 ? 2 : 1));
    ::Polyline(hdc, pts, 3);
}

void CDarkPalette::FieldFrame(HWND hWnd, COLORREF clrInner)
{
    const DWORD dwEx = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE));
    if (!(dwEx & WS_EX_CLIENTEDGE) && !(::GetWindowLongW(hWnd, GWL_STYLE) & WS_BORDER))
        return;
    HDC hdc = ::GetWindowDC(hWnd);
    if (!hdc)
        return;
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    ::OffsetRect(&rc, -rc.left, -rc.top);
    Frame(hdc, rc, DarkBorder);
    if (dwEx & WS_EX_CLIENTEDGE) {
        ::InflateRect(&rc, -1, -1);
        Frame(hdc, rc, clrInner);
    }
    ::ReleaseDC(hWnd, hdc);
}
