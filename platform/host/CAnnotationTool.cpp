/*
 * Turns mouse steps into marks and paints those of the current frame. Press starts a mark, Move
 * drags its second end and Release stores it, while a point is stored at Press and skips the other
 * two. Marks stay in image coordinates, and toClient maps them at paint time, so zooming or
 * scrolling needs no change to them. Painting also reports each label's text and rectangle through
 * the drawn list.
 */
#include "CAnnotationTool.h"
#include "CMeasureCalibration.h"
#include "CImageSettingRules.h"
#include "COverlayPainter.h"
#include <cmath>

namespace {
// A point along and across an arrow: `along` towards the tip from it (negative is behind), `across`
// to its left.
POINT Local(POINT tip, double ux, double uy, double along, double across)
{
    // With the tip at (100, 50), direction (1, 0), along -10 and across -5, this gives (90, 45).
    return {static_cast<LONG>(std::lround(tip.x + along * ux - across * uy)),
            static_cast<LONG>(std::lround(tip.y + along * uy + across * ux))};
}

void DrawArrowHead(HDC hdc, POINT tail, POINT tip, int nStyle, int s)
{
    double dx = tip.x - tail.x, dy = tip.y - tail.y, len = std::sqrt(dx * dx + dy * dy);
    // Two ends on the same pixel give no direction, and the divisions below would be by zero.
    if (len < 1)
        return;
    double ux = dx / len, uy = dy / len;
    int h = s / 2;
    switch (nStyle) {
    case 0: {
        POINT pts[3] = {Local(tip, ux, uy, -s, -h), tip, Local(tip, ux, uy, -s, h)};
        ::Polyline(hdc, pts, 3);
        break;
    }
    case 1: {
        POINT pts[3] = {Local(tip, ux, uy, -s, -h), tip, Local(tip, ux, uy, -s, h)};
        ::Polygon(hdc, pts, 3);
        break;
    }
    case 2: {
        // The fourth point notches the back: with s = 10 the barbs lie 10 behind the tip and the
        // notch 7 behind.
        POINT pts[4] = {Local(tip, ux, uy, -s, -h), tip, Local(tip, ux, uy, -s, h),
                        Local(tip, ux, uy, -static_cast<int>(0.7 * s), 0)};
        ::Polygon(hdc, pts, 4);
        break;
    }
    case 3: {
        // A diamond: with s = 10 the side corners lie 5 behind the tip and the rear corner 10
        // behind.
        POINT pts[4] = {Local(tip, ux, uy, -h, -h), tip, Local(tip, ux, uy, -h, h), Local(tip, ux, uy, -2 * h, 0)};
        ::Polygon(hdc, pts, 4);
        break;
    }
    case 4: {
        // An ellipse s long and 2h high whose front end is the tip, turned with the arrow.
        POINT pts[32];
        for (int i = 0; i < 32; ++i) {
            double a = 2 * 3.14159265358979 * i / 32;
            // At i = 0 the point is the tip itself, at i = 16 it lies s behind it.
            pts[i] = Local(tip, ux, uy, -s / 2.0 + s / 2.0 * std::cos(a), h * std::sin(a));
        }
        ::Polygon(hdc, pts, 32);
        break;
    }
    }
}

void DrawPointMarker(HDC hdc, POINT c, int nStyle, int s)
{
    switch (nStyle) {
    // Arc draws the whole ellipse when its start and end points are the same, and it leaves the
    // inside unfilled.
    case 0:
        ::Arc(hdc, c.x - s, c.y - s, c.x + s, c.y + s, c.x, c.y, c.x, c.y);
        break;
    // LineTo leaves out its end pixel, hence the extra 1 that makes the strokes of the cross
    // symmetrical.
    case 1:
        ::MoveToEx(hdc, c.x - s, c.y - s, nullptr);
        ::LineTo(hdc, c.x + s + 1, c.y + s + 1);
        ::MoveToEx(hdc, c.x - s, c.y + s, nullptr);
        ::LineTo(hdc, c.x + s + 1, c.y - s - 1);
        break;
    case 2:
        // Two strokes meeting at the point, opening 2s long and 2s wide to the right.
        ::MoveToEx(hdc, c.x + 2 * s, c.y - s, nullptr);
        ::LineTo(hdc, c.x, c.y);
        ::MoveToEx(hdc, c.x + 2 * s, c.y + s, nullptr);
        ::LineTo(hdc, c.x, c.y);
        break;
    }
}

CString Coordinates(double x, double y)
{
    CString s;
    // floor names the pixel the position lies in: 12.7 gives 12, where %.0f alone would round to
    // 13.
    s.Format(L"(%.0f, %.0f)", std::floor(x), std::floor(y));
    return s;
}
}

void CAnnotationTool::Press(double x, double y)
{
    if (m_nKind == None)
        return;
    m_current = {m_nKind, x, y, x, y, m_nFrame};
    if (m_nKind == Point) {
        m_marks.push_back(m_current);
        return;
    }
    m_bPlacing = true;
}

void CAnnotationTool::Move(double x, double y)
{
    if (!m_bPlacing)
        return;
    m_current.x1 = x;
    m_current.y1 = y;
}

void CAnnotationTool::Release(double x, double y)
{
    if (!m_bPlacing)
        return;
    // This must come before the flag is cleared, because Move does nothing once placing has ended.
    Move(x, y);
    m_bPlacing = false;
    // A click without a drag leaves both ends equal, and such a mark is dropped.
    if (m_current.x0 != m_current.x1 || m_current.y0 != m_current.y1)
        m_marks.push_back(m_current);
}

void CAnnotationTool::PaintMark(HDC hdc, const Mark& mark, const DicomLabelInfo& style,
                                const CMeasureCalibration& calibration, const ToClient& toClient,
                                std::vector<DrawnText>& drawn) const
{
    CPen pen;
    pen.Attach(CImageSettingRules::CreateLabelPen(style.lineSize, style.lineStyle, style.labelColour));
    if (!pen.m_hObject)
        return;
    // Declared after the pen, so it is destroyed before it; GDI cannot delete a pen that is still
    // selected.
    CDCSelect selectPen(hdc, pen.m_hObject);
    POINT a = toClient(mark.x0, mark.y0), b = toClient(mark.x1, mark.y1);
    CString strLabel;
    POINT at = b;
    switch (mark.nKind) {
    case Point:
        DrawPointMarker(hdc, a, style.pointStyle, style.pointSize);
        strLabel = Coordinates(mark.x0, mark.y0);
        // The widest marker reaches 2 * pointSize to the right, so the text starts 4 pixels beyond
        // it: size 5 puts it 14 right and 5 up.
        at = {a.x + 2 * style.pointSize + 4, a.y - style.pointSize};
        break;
    case Line:
        ::MoveToEx(hdc, a.x, a.y, nullptr);
        ::LineTo(hdc, b.x, b.y);
        strLabel = calibration.LengthText(mark.x0, mark.y0, mark.x1, mark.y1, style.unit, style.precision);
        at = {b.x + 6, b.y + 2};
        break;
    case Arrow: {
        ::MoveToEx(hdc, a.x, a.y, nullptr);
        ::LineTo(hdc, b.x, b.y);
        // The head is outlined with a solid pen of the line's width and filled in the colour.
        CPen outline;
        outline.CreatePen(PS_SOLID, style.lineSize, style.labelColour);
        CBrush fill;
        fill.CreateSolidBrush(style.labelColour);
        CDCSelect selectOutline(hdc, outline.m_hObject);
        CDCSelect selectFill(hdc, fill.m_hObject);
        DrawArrowHead(hdc, a, b, style.arrowStyle, style.arrowSize);
        // The text gives the position of the tip, but it is written beside the tail, where the
        // head does not cover it.
        strLabel = Coordinates(mark.x1, mark.y1);
        at = {a.x + 4, a.y + 4};
        break;
    }
    default:
        return;
    }
    LOGFONTW lf = style.labelFont;
    lf.lfEscapement = lf.lfOrientation = 0;  // labels read horizontally
    CFont font;
    font.CreateFontIndirect(&lf);
    CDCSelect selectFont(hdc, font.m_hObject);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, style.labelColour);
    ::TextOutW(hdc, at.x, at.y, strLabel, strLabel.GetLength());
    // The extent depends on the selected font, so it is measured while selectFont is still in
    // force.
    SIZE size = {};
    ::GetTextExtentPoint32W(hdc, strLabel, strLabel.GetLength(), &size);
    drawn.push_back({L"label", strLabel, {at.x, at.y, at.x + size.cx, at.y + size.cy}});
}

void CAnnotationTool::Paint(HDC hdc, const DicomLabelInfo& style, const CMeasureCalibration& calibration,
                            const ToClient& toClient, std::vector<DrawnText>& drawn) const
{
    for (const Mark& m : m_marks)
        if (m.nFrame == m_nFrame)
            PaintMark(hdc, m, style, calibration, toClient, drawn);
    // The mark being dragged is not in m_marks yet, and it is painted last so that it lies on top.
    if (m_bPlacing)
        PaintMark(hdc, m_current, style, calibration, toClient, drawn);
}
