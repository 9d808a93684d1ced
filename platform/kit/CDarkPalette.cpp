/*
 * Maps the look's colours to what is drawn and caches the brushes and pens made from them.
 * Controls reach the one palette through Get(); Brush and Pen first pass a colour through Shown,
 * which in high contrast swaps a named colour for its system colour, then look it up in maps
 * guarded by a lock. Refresh compares the system state with the stored one and, on a change,
 * empties both maps and raises the look number. The painting helpers take named colours and let
 * Brush and Pen translate them.
 */
#include "CDarkPalette.h"
#include "CHighContrastMode.h"
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

namespace {
// High contrast: the system colour each named colour is drawn in, by its role. Backgrounds of
// fields are the window colour, of dialogs, buttons and bars the face colour; frames and glyphs are
// drawn as text; the selection and the selected tab in the highlight colour, the accent in the hot one.
// Every named colour that is drawn has its row (one without would stay dark in high contrast);
// White, Black and TransparentKey are never drawn as such.
struct Role { COLORREF clrName; int nSysColor; };
constexpr Role kRoles[] = {
    {CDarkPalette::Window, COLOR_BTNFACE},       {CDarkPalette::Panel, COLOR_BTNFACE},
    {CDarkPalette::Edit, COLOR_WINDOW},          {CDarkPalette::EditBand, COLOR_WINDOW},
    {CDarkPalette::List, COLOR_WINDOW},          {CDarkPalette::Button, COLOR_BTNFACE},
    {CDarkPalette::Text, COLOR_BTNTEXT},         {CDarkPalette::DisabledText, COLOR_GRAYTEXT},
    {CDarkPalette::Border, COLOR_BTNTEXT},       {CDarkPalette::DarkBorder, COLOR_WINDOWTEXT},
    {CDarkPalette::Header, COLOR_BTNFACE},       {CDarkPalette::Selection, COLOR_HIGHLIGHT},
    {CDarkPalette::Track, COLOR_BTNFACE},        {CDarkPalette::Thumb, COLOR_BTNTEXT},
    {CDarkPalette::ThumbActive, COLOR_HIGHLIGHT}, {CDarkPalette::TitleBand, COLOR_BTNFACE},
    {CDarkPalette::SelectedTab, COLOR_HIGHLIGHT}, {CDarkPalette::Accent, COLOR_HOTLIGHT},
    {CDarkPalette::Glyph, COLOR_BTNTEXT},        {CDarkPalette::ScrollArrow, COLOR_BTNFACE},
    {CDarkPalette::CheckFrame, COLOR_BTNTEXT},   {CDarkPalette::CheckInside, COLOR_BTNFACE},
    {CDarkPalette::CheckInsideOff, COLOR_BTNFACE}, {CDarkPalette::FieldOff, COLOR_BTNFACE},
    {CDarkPalette::ArrowOff, COLOR_GRAYTEXT},    {CDarkPalette::ButtonOff, COLOR_BTNFACE},
    {CDarkPalette::RowAlternate, COLOR_WINDOW},
};
constexpr size_t kRoleCount = std::size(kRoles);

// The search goes by value and the first match wins, so names with equal values must share a
// system colour: ScrollArrow and ButtonOff are both 0x464646 and both map to COLOR_BTNFACE. A
// user's colour that happens to equal a named one is treated as that name.
int RoleOf(COLORREF clr)
{
    for (size_t i = 0; i < kRoleCount; ++i)
        if (kRoles[i].clrName == clr)
            return static_cast<int>(i);
    return -1;
}
}

struct CDarkPalette::Store
{
    Store() { InitializeCriticalSection(&lock); }
    ~Store() { DeleteCriticalSection(&lock); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    CRITICAL_SECTION lock;
    std::map<COLORREF, CBrush> brushes;
    std::map<std::pair<COLORREF, int>, CPen> pens;
    COLORREF shown[kRoleCount] = {};  // high contrast: each role's system colour
};

namespace {
// Holds the lock for a scope, so the early returns in Brush, Pen and Refresh release it too.
struct Locked {
    explicit Locked(CRITICAL_SECTION* p) : m_p(p) { EnterCriticalSection(m_p); }
    ~Locked() { LeaveCriticalSection(m_p); }
    CRITICAL_SECTION* m_p;
};
}

// Refresh works on this object directly; going through Get() here would re-enter the
// initialisation of its static.
CDarkPalette::CDarkPalette() : m_pStore(std::make_unique<Store>()) { Refresh(); }

// Defined here, where Store is a complete type, as the unique_ptr needs to delete it.
CDarkPalette::~CDarkPalette() = default;

CDarkPalette& CDarkPalette::Get()
{
    static CDarkPalette palette;  // one per process, freed when the library unloads
    return palette;
}

bool CDarkPalette::Refresh()
{
    const bool bOn = CHighContrastMode::IsOn();
    // Stays all zero while the mode is off, so two refreshes in a row without high contrast
    // compare equal and change nothing.
    COLORREF shown[kRoleCount] = {};
    if (bOn)
        for (size_t i = 0; i < kRoleCount; ++i)
            shown[i] = ::GetSysColor(kRoles[i].nSysColor);
    Locked lock(&m_pStore->lock);
    // The colours are compared as well as the mode, so a change of scheme within high contrast
    // also counts as a new look.
    if (bOn == m_bHighContrast && std::equal(std::begin(shown), std::end(shown), std::begin(m_pStore->shown)))
        return false;
    m_bHighContrast = bOn;
    std::copy(std::begin(shown), std::end(shown), std::begin(m_pStore->shown));
    // Clearing deletes the GDI objects, so a handle borrowed before this point is dead; windows
    // must ask again when they repaint.
    m_pStore->brushes.clear();
    m_pStore->pens.clear();
    ++m_nLook;
    return true;
}

COLORREF CDarkPalette::Shown(COLORREF clr) const
{
    if (!m_bHighContrast)
        return clr;
    const int nRole = RoleOf(clr);
    return nRole < 0 ? clr : m_pStore->shown[nRole];
}

// Expects the background by its name, not already passed through Shown, because the role is looked
// up from it. In high contrast, Text on Edit finds COLOR_WINDOW and gives COLOR_WINDOWTEXT; on a
// colour without a role it falls back to Shown(clrText).
COLORREF CDarkPalette::TextOn(COLORREF clrText, COLORREF clrBack) const
{
    if (!m_bHighContrast)
        return clrText;
    if (clrText == DisabledText)
        return ::GetSysColor(COLOR_GRAYTEXT);
    const int nRole = RoleOf(clrBack);
    switch (nRole < 0 ? -1 : kRoles[nRole].nSysColor) {
    case COLOR_WINDOW: return ::GetSysColor(COLOR_WINDOWTEXT);
    case COLOR_HIGHLIGHT: return ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    default: return Shown(clrText);
    }
}

HBRUSH CDarkPalette::Brush(COLORREF clr)
{
    // Translated before the lookup, so names that share a system colour share one brush.
    clr = Shown(clr);
    Locked lock(&m_pStore->lock);
    auto it = m_pStore->brushes.find(clr);
    if (it != m_pStore->brushes.end())
        return it->second;
    CBrush brush;
    // The stock brush is not put in the map, so the next call for this colour tries again.
    if (!brush.CreateSolidBrush(clr))
        return static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    return m_pStore->brushes.emplace(clr, std::move(brush)).first->second;
}

HPEN CDarkPalette::Pen(COLORREF clr, int nWidth)
{
    clr = Shown(clr);
    Locked lock(&m_pStore->lock);
    // The width is part of the key: the same colour in widths 1 and 2 needs two pens.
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
        ::SetTextColor(hdc, TextOn(Text, clrField));
        ::SetBkColor(hdc, Shown(clrField));
        return Brush(clrField);
    case CTLCOLOR_DLG:
        return (nKinds & Dialog) ? Brush(clrBack) : nullptr;
    case CTLCOLOR_STATIC:
        if (!(nKinds & Labels))
            return nullptr;
        ::SetTextColor(hdc, TextOn(Text, clrBack));
        ::SetBkMode(hdc, TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    default:
        return nullptr;
    }
}

int CDarkPalette::GetObjectCount() const
{
    Locked lock(&m_pStore->lock);
    // Stock objects handed out when creation failed are not counted, as they never enter the maps.
    return static_cast<int>(m_pStore->brushes.size() + m_pStore->pens.size());
}

HGDIOBJ CDarkPalette::TextFont(HWND hWnd)
{
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0));
    return hFont ? static_cast<HGDIOBJ>(hFont) : ::GetStockObject(DEFAULT_GUI_FONT);
}

// In high contrast the result is still a name, which Shown translates when it is drawn:
// Blend(Header, White, 20) gives Text, drawn in COLOR_BTNTEXT. Pass names here, not colours
// already translated.
COLORREF CDarkPalette::Blend(COLORREF a, COLORREF b, int nPercentB)
{
    if (Get().IsHighContrast()) {
        if (b == White || b == Black)
            return nPercentB > 0 ? Text : a;
        return nPercentB >= 50 ? b : a;
    }
    // The added 50 rounds to the nearest whole value instead of down.
    auto mix = [nPercentB](int x, int y) { return (x * (100 - nPercentB) + y * nPercentB + 50) / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// Differs from Blend in high contrast, where mixing in White would return Text and paint the face
// in the text colour, hiding the text on it.
COLORREF CDarkPalette::Tint(COLORREF clrFace, COLORREF b, int nPercentB)
{
    return Get().IsHighContrast() ? clrFace : Blend(clrFace, b, nPercentB);
}

void CDarkPalette::Fill(HDC hdc, const RECT& rc, COLORREF clr) { ::FillRect(hdc, &rc, Brush(clr)); }

void CDarkPalette::Frame(HDC hdc, const RECT& rc, COLORREF clr) { ::FrameRect(hdc, &rc, Brush(clr)); }

// LineTo leaves out the end point, so with a one-pixel pen a line from x 0 to 10 covers pixels 0
// to 9; callers pass the right or bottom edge itself.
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
    // With nSize 4 the base runs from cx - 4 to cx + 4 at cy - 2 and the tip lies at cy + 3; the
    // other directions turn or mirror this.
    case Down: pts[0] = {cx - nSize, cy - nSize / 2}; pts[1] = {cx + nSize, cy - nSize / 2}; pts[2] = {cx, cy + nSize / 2 + 1}; break;
    case Up: pts[0] = {cx - nSize, cy + nSize / 2}; pts[1] = {cx + nSize, cy + nSize / 2}; pts[2] = {cx, cy - nSize / 2 - 1}; break;
    case Left: pts[0] = {cx + nSize / 2, cy - nSize}; pts[1] = {cx + nSize / 2, cy + nSize}; pts[2] = {cx - nSize / 2 - 1, cy}; break;
    case Right: pts[0] = {cx - nSize / 2, cy - nSize}; pts[1] = {cx - nSize / 2, cy + nSize}; pts[2] = {cx + nSize / 2 + 1, cy}; break;
    }
    // Polygon outlines with the pen and fills with the brush, so both take the same colour.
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
    // The fractions are laid out on a 13-pixel box, where the points are (3, 6), (5, 9) and (10,
    // 3) from its corner; other sizes scale, rounding down.
    POINT pts[3] = {{box.left + w * 3 / 13, box.top + h * 6 / 13},
                    {box.left + w * 5 / 13, box.top + h * 9 / 13},
                    {box.left + w * 10 / 13, box.top + h * 3 / 13}};
    // From 12 pixels wide the tick is two pixels thick; on smaller boxes that would fill too much
    // of the square.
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
    // A window DC has its origin at the window's top left corner, so the screen rectangle is moved
    // to start at 0, 0.
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    ::OffsetRect(&rc, -rc.left, -rc.top);
    Frame(dc, rc, DarkBorder);
    // The client edge is two lines deep by default: the first frame took the outer one, and
    // shrinking by a pixel puts clrInner on the next. A plain WS_BORDER stops after the outer
    // line.
    if (dwEx & WS_EX_CLIENTEDGE) {
        ::InflateRect(&rc, -1, -1);
        Frame(dc, rc, clrInner);
    }
}
