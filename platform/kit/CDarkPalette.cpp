#include "CDarkPalette.h"
#include <map>
#include <memory>

struct CDarkPalette::Store
{
    Store() { InitializeCriticalSection(&lock); }
    ~Store() { DeleteCriticalSection(&lock); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    CRITICAL_SECTION lock;
    std::map<COLORREF, CBrush> brushes;
    std::map<std::pair<COLORREF, int>, CPen> pens;
};

namespace {
struct Locked {
    explicit Locked(CRITICAL_SECTION* p) : m_p(p) { EnterCriticalSection(m_p); }
    ~Locked() { LeaveCriticalSection(m_p); }
    CRITICAL_SECTION* m_p;
};
}

CDarkPalette::CDarkPalette() : m_pStore(std::make_unique<Store>()) {}

CDarkPalette::~CDarkPalette() = default;

CDarkPalette& CDarkPalette::Get()
{
    static CDarkPalette palette;  // one per process, freed when the library unloads
    return palette;
}

HBRUSH CDarkPalette::Brush(COLORREF clr)
{
    Locked lock(&m_pStore->lock);
    auto it = m_pStore->brushes.find(clr);
    if (it != m_pStore->brushes.end())
        return it->second;
    CBrush brush;
    if (!brush.CreateSolidBrush(clr))
        return static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    return m_pStore->brushes.emplace(clr, std::move(brush)).first->second;
}

HPEN CDarkPalette::Pen(COLORREF clr, int nWidth)
{
    Locked lock(&m_pStore->lock);
    const auto key = std::make_pair(clr, nWidth);
    auto it = m_pStore->pens.find(key);
    if (it != m_pStore->pens.end())
        return it->second;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, nWidth, clr))
        return static_cast<HPEN>(GetStockObject(WHITE_PEN));
    return m_pStore->pens.emplace(key, std::move(pen)).first->second;
}

HBRUSH CDarkPalette::CtlColor(HDC hdc, UINT nCtlColor, COLORREF clrBack, COLORREF clrField, UINT nKinds)
{
    switch (nCtlColor) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
        if (!(nKinds & (nCtlColor == CTLCOLOR_EDIT ? Edits : ListBoxes)))
            return nullptr;
        ::SetTextColor(hdc, Text);
        ::SetBkColor(hdc, clrField);
        return Brush(clrField);
    case CTLCOLOR_DLG:
        return (nKinds & Dialog) ? Brush(clrBack) : nullptr;
    case CTLCOLOR_STATIC:
        if (!(nKinds & Labels))
            return nullptr;
        ::SetTextColor(hdc, Text);
        ::SetBkMode(hdc, TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    default:
        return nullptr;
    }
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
    COLORREF clrFrame = bEnabled ? CheckFrame : Border;
    COLORREF clrInside = bEnabled ? CheckInside : CheckInsideOff;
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
    CWindowDC dc(hWnd);
    if (!dc.m_hDC)
        return;
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    ::OffsetRect(&rc, -rc.left, -rc.top);
    Frame(dc, rc, DarkBorder);
    if (dwEx & WS_EX_CLIENTEDGE) {
        ::InflateRect(&rc, -1, -1);
        Frame(dc, rc, clrInner);
    }
}
