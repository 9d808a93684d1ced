// The annotation preview of the image page (static 3031): one line, point marker or arrow drawn
// in the annotation colour on the field colour, as measurements on an image will look. The control
// paints itself, off-screen first, from what its source says at that moment; a size outside the
// type's range, or a pen the system cannot make, leaves it empty.
#pragma once
#include "Afx.h"
#include <functional>

class CLabelPreview : public CStatic
{
public:
    // What the preview shows.
    struct Drawing
    {
        int nType = -1;       // annotation type: 0 point, 1 line, 2 arrow; any other draws nothing
        int nStyle = -1;      // style of that type, -1 for none
        int nSize = 0;        // size of that type
        int nLineWidth = 1;   // the line settings: point markers and the arrow are drawn with them
        int nLineStyle = 0;
        COLORREF clr = 0;
    };
    using SourceFn = std::function<Drawing()>;

    // Asked on every paint.
    void SetSource(SourceFn fnSource) { m_fnSource = std::move(fnSource); }

    // A geometric pen of the line style (0 to 7; anything else is solid) with round joins; empty
    // when the system cannot make it.
    static CPen CreateLabelPen(int nWidth, int nStyle, COLORREF clr);

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void Draw(CDC& dc, const Drawing& drawing);
    // The head of the arrow, its tip at (x, y).
    static void DrawArrowHead(CDC& dc, const Drawing& drawing, int x, int y);

    SourceFn m_fnSource;
    // A line drawing without a style is drawn in the style the last line was drawn in.
    int m_nLineStyleShown = 0;
};
