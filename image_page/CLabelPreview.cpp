/*
 * Paints a sample of one annotation from a Drawing fetched afresh at each paint. OnPaint passes it
 * to Draw, which checks type and size, chooses a pen and puts a point marker or a shaft on a
 * memory bitmap. For an arrow DrawArrowHead then adds the head to that bitmap, and a single copy
 * brings the result to the window. Of the control's own state, drawing changes only the remembered
 * line style.
 */
#include "CLabelPreview.h"
#include "CDarkPalette.h"
#include "CImageSettingRules.h"

BEGIN_MESSAGE_MAP(CLabelPreview, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
using Rules = CImageSettingRules;
}

CPen CLabelPreview::CreateLabelPen(int nWidth, int nStyle, COLORREF clr)
{
    CPen pen;
    pen.Attach(Rules::CreateLabelPen(nWidth, nStyle, clr));
    return pen;
}

void CLabelPreview::OnPaint()
{
    // Made even when there is no source: its constructor validates the update region, without
    // which WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (m_fnSource)
        Draw(dc, m_fnSource());
}

void CLabelPreview::Draw(CDC& dc, const Drawing& drawing)
{
    const Rules::LabelTypeInfo* pType = Rules::FindLabelType(drawing.nType);
    const int s = drawing.nSize;
    if (!pType || s < pType->nMinSize || s > pType->nMaxSize)
        return;  // the page's own background shows through
    // The window's size, frame included, places the drawing; what lies outside the client is cut.
    CRect rcWin;
    GetWindowRect(&rcWin);
    const int nWidth = rcWin.Width(), nHeight = rcWin.Height();
    // Close to the middle row of the bitmap, which is 3 pixels shorter than the window: a height
    // of 40 gives row 18 of 0 to 36.
    const int y = nHeight / 2 - 2;

    CPen pen;
    if (drawing.nType == Rules::LABEL_LINE) {
        if (drawing.nStyle >= 0 && drawing.nStyle < Rules::LINE_STYLE_COUNT)
            m_nLineStyleShown = drawing.nStyle;
        pen = CreateLabelPen(s, m_nLineStyleShown, drawing.clr);
    } else {
        pen = CreateLabelPen(drawing.nLineWidth, drawing.nLineStyle, drawing.clr);
    }
    if (!pen.m_hObject)
        return;

    CDC dcMem;
    CBitmap bmp;
    const int nImageWidth = nWidth - 3, nImageHeight = nHeight - 3;
    if (!dcMem.CreateCompatibleDC(&dc) || !bmp.CreateCompatibleBitmap(&dc, nImageWidth, nImageHeight))
        return;
    CDCSelect selBitmap(dcMem, bmp);
    {
        CDCSelect selPen(dcMem, pen);
        dcMem.FillSolidRect(0, 0, nImageWidth, nImageHeight, CDarkPalette::Get().Shown(CDarkPalette::Edit));
        if (drawing.nType == Rules::LABEL_POINT) {
            const int c = nWidth / 2 - 5, a = nWidth / 2 - 8;
            switch (drawing.nStyle) {
            // Equal start and end points make Arc draw the whole ellipse, and unlike Ellipse it
            // leaves the inside unfilled.
            case 0:
                ::Arc(dcMem, c - s, y - s, c + s, y + s, c, y, c, y);
                break;
            case 1:
                dcMem.MoveTo(c - s, y - s);
                // LineTo leaves out its end point, so both strokes aim one pixel beyond the far
                // corner.
                dcMem.LineTo(c + s + 1, y + s + 1);
                dcMem.MoveTo(c - s, y + s);
                dcMem.LineTo(c + s + 1, y - s - 1);
                break;
            case 2:
                // Two strokes meet at the left in a. With s = 3 they span a to a + 6, which is c -
                // 3 to c + 3, the width of the other markers.
                dcMem.MoveTo(a + 2 * s, y - s);
                dcMem.LineTo(a, y);
                dcMem.MoveTo(a + 2 * s, y + s);
                dcMem.LineTo(a, y);
                break;
            default:
                break;
            }
        } else {
            // The end point is not drawn.
            dcMem.MoveTo(4, y);
            dcMem.LineTo(nWidth - 8, y);
        }
    }
    // Drawn after the shaft, so that a filled head covers the shaft's end.
    if (drawing.nType == Rules::LABEL_ARROW)
        DrawArrowHead(dcMem, drawing, nWidth - 8, y);
    dc.BitBlt(0, 0, nImageWidth, nImageHeight, &dcMem, 0, 0, SRCCOPY);
}

void CLabelPreview::DrawArrowHead(CDC& dc, const Drawing& drawing, int x, int y)
{
    const int s = drawing.nSize, h = s / 2;
    // The outline is always solid: the head keeps its shape whatever dash the shaft has, and a
    // geometric pen exists for every line width the shaft can have.
    CPen pen = CreateLabelPen(drawing.nLineWidth, 0, drawing.clr);
    CBrush brush(drawing.clr);
    if (!pen.m_hObject || !brush.m_hObject)
        return;
    CDCSelect selPen(dc, pen);
    CDCSelect selBrush(dc, brush);
    switch (drawing.nStyle) {
    case 0: {
        POINT pts[] = {{x - s, y - h}, {x, y}, {x - s, y + h}};
        dc.Polyline(pts, 3);
        break;
    }
    case 1: {
        POINT pts[] = {{x - s, y - h}, {x, y}, {x - s, y + h}};
        dc.Polygon(pts, 3);
        break;
    }
    case 2: {
        // The notch in the tail: with x = 100 and s = 10 the back corners lie at 90 and the notch
        // at 93.
        const int q = static_cast<int>(x - 0.7 * s);
        POINT pts[] = {{x - s, y - h}, {x, y}, {x - s, y + h}, {q, y}};
        dc.Polygon(pts, 4);
        break;
    }
    case 3: {
        // The width is 2 * h, not s, to keep the diamond symmetric: s = 5 gives h = 2 and a width
        // of 4.
        POINT pts[] = {{x - h, y - h}, {x, y}, {x - h, y + h}, {x - 2 * h, y}};
        dc.Polygon(pts, 4);
        break;
    }
    case 4:
        dc.Ellipse(x - s, y - h, x, y + h);
        break;
    default:
        break;
    }
}
