/*
 * Draws the viewer's text over an image with GDI and records what was drawn and where. Paint
 * selects the overlay font, gathers lines for the four corners from the stored attribute tags and
 * then from the display items switched on, and hands the corners to DrawLines. Orientation letters
 * from DirectionLetters follow at the middle of the four edges when the image has an orientation.
 * Text is measured with the font that draws it, so the font must be selected before any layout.
 * Both steps append to the caller's drawn list without clearing it.
 */
#include "COverlayPainter.h"
#include "CDicomAttributes.h"
#include "CDicomImage.h"
#include "CViewerSettings.h"
#include <cmath>
#include <algorithm>

namespace {
const int kMargin = 6;

struct TextLine { CString what; CString text; };

// Stacks the lines in one corner. A bottom block starts high enough for its last line to end at
// the margin: with bottom at 600, three lines of 16 start at 600 - 6 - 48 = 546 and end at 594.
void DrawLines(HDC hdc, const RECT& rcClient, int nLineHeight, bool bRight, bool bBottom,
               const std::vector<TextLine>& lines, COLORREF clr, std::vector<DrawnText>& drawn)
{
    int n = static_cast<int>(lines.size());
    int y = bBottom ? rcClient.bottom - kMargin - n * nLineHeight : rcClient.top + kMargin;
    for (const TextLine& line : lines) {
        // Measured line by line, because a right-aligned x depends on the line's own width. An
        // empty line draws nothing but still moves y down, so the lines after it keep their
        // places.
        SIZE size = {};
        ::GetTextExtentPoint32W(hdc, line.text, line.text.GetLength(), &size);
        int x = bRight ? rcClient.right - kMargin - size.cx : rcClient.left + kMargin;
        RECT rc = {x, y, x + size.cx, y + nLineHeight};
        // A dark shadow keeps the text readable on bright parts of the image.
        ::SetTextColor(hdc, RGB(0, 0, 0));
        ::TextOutW(hdc, x + 1, y + 1, line.text, line.text.GetLength());
        ::SetTextColor(hdc, clr);
        ::TextOutW(hdc, x, y, line.text, line.text.GetLength());
        // The rectangle covers the text itself, not the shadow's extra pixel to the right and
        // below.
        drawn.push_back({line.what, line.text, rc});
        y += nLineHeight;
    }
}

CString Number(double v)
{
    CString s;
    s.Format(L"%.0f", v);
    return s;
}
}

CString COverlayPainter::DirectionLetters(double x, double y, double z)
{
    struct Axis { double v; wchar_t plus, minus; };
    Axis axes[3] = {{x, L'L', L'R'}, {y, L'P', L'A'}, {z, L'H', L'F'}};
    // Sorted by magnitude, sign ignored, so the strongest axis gives the first letter: (0.8, -0.6,
    // 0) becomes "LA", the zero z falling below the threshold.
    std::sort(axes, axes + 3, [](const Axis& a, const Axis& b) { return std::fabs(a.v) > std::fabs(b.v); });
    CString s;
    for (const Axis& a : axes)
        if (std::fabs(a.v) > 0.25)
            s += a.v > 0 ? a.plus : a.minus;
    return s;
}

void COverlayPainter::Paint(HDC hdc, const RECT& rcClient, const CDicomImage& image, const CDicomAttributes& attributes,
                            const CViewerSettings& settings, const ViewState& view, std::vector<DrawnText>& drawn)
{
    const ModalityPatientInfo& p = settings.m_patient;
    LOGFONTW lf = {};
    lf.lfHeight = p.overlayFontHeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, CImageSettingRules::kOverlayFace, LF_FACESIZE);
    CFont font;
    font.CreateFontIndirect(&lf);
    // Declared after font, so it is destroyed first and the font outlives its selection.
    CDCSelect selectFont(hdc, font.m_hObject);
    ::SetBkMode(hdc, TRANSPARENT);
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(hdc, &tm);
    // If the metrics cannot be read, tm stays zero; a height of at least 1 still moves the lines
    // down.
    int nLineHeight = std::max<int>(tm.tmHeight, 1);

    // Indexed by the same c as the stored corner arrays, so the order must match the corner
    // constants.
    static const wchar_t* const kCornerNames[CViewerSettings::CornerCount] = {L"TL", L"TR", L"BL", L"BR"};
    std::vector<TextLine> corners[CViewerSettings::CornerCount];
    for (int c = 0; c < CViewerSettings::CornerCount; ++c)
        for (INT_PTR i = 0; i < settings.m_arrCorner[c].GetSize(); ++i) {
            const UINT nTag = settings.m_arrCorner[c][i];
            // A blank line (tag 0) or a missing element: an empty line.
            corners[c].push_back({kCornerNames[c], nTag ? attributes.Display(nTag) : CString()});
        }

    // The display items come after the stored attributes. In a bottom corner they therefore sit
    // nearest the edge, and the attributes move up to make room.
    CString s;
    if (CImageSettingRules::IsOptionShown(p.showImageSeriesNumber)) {
        s.Format(L"图像号: %s  序列号: %s", attributes.Display(0x00200013).GetString(),
                 attributes.Display(0x00200011).GetString());
        corners[CViewerSettings::TopRight].push_back({L"numbers", s});
    }
    if (CImageSettingRules::IsOptionShown(p.showImageSize)) {
        s.Format(L"图像尺寸: %d × %d", image.Width(), image.Height());
        corners[CViewerSettings::TopRight].push_back({L"size", s});
    }
    if (view.nFrames > 1) {
        s.Format(L"帧 %d/%d", view.nFrame + 1, view.nFrames);
        corners[CViewerSettings::TopRight].push_back({L"frame", s});
    }
    if (CImageSettingRules::IsOptionShown(p.showWindowLevel)) {
        s.Format(L"窗宽: %s  窗位: %s", Number(view.dWidth).GetString(), Number(view.dCenter).GetString());
        corners[CViewerSettings::BottomLeft].push_back({L"window", s});
    }
    if (CImageSettingRules::IsOptionShown(p.showZoom)) {
        s.Format(L"缩放: %.2f", view.dZoom);
        corners[CViewerSettings::BottomRight].push_back({L"zoom", s});
    }
    DrawLines(hdc, rcClient, nLineHeight, false, false, corners[CViewerSettings::TopLeft], p.overlayColour, drawn);
    DrawLines(hdc, rcClient, nLineHeight, true, false, corners[CViewerSettings::TopRight], p.overlayColour, drawn);
    DrawLines(hdc, rcClient, nLineHeight, false, true, corners[CViewerSettings::BottomLeft], p.overlayColour, drawn);
    DrawLines(hdc, rcClient, nLineHeight, true, true, corners[CViewerSettings::BottomRight], p.overlayColour, drawn);

    double row[3], col[3];
    // row and col hold nothing until Orientation succeeds, so they are read only behind this test.
    if (CImageSettingRules::IsOptionShown(p.showOrientation) && image.Orientation(row, col)) {
        // The right edge lies along the row direction, the bottom edge along the column direction.
        struct Edge { const wchar_t* what; CString text; int x, y; };
        int cx = (rcClient.left + rcClient.right) / 2, cy = (rcClient.top + rcClient.bottom) / 2;
        // Opposite edges take the negated direction: a row direction of (1, 0, 0) gives "L" at the
        // right edge and "R" at the left.
        Edge edges[] = {
            {L"orient-left", DirectionLetters(-row[0], -row[1], -row[2]), rcClient.left + kMargin, cy},
            {L"orient-right", DirectionLetters(row[0], row[1], row[2]), rcClient.right - kMargin, cy},
            {L"orient-top", DirectionLetters(-col[0], -col[1], -col[2]), cx, rcClient.top + kMargin},
            {L"orient-bottom", DirectionLetters(col[0], col[1], col[2]), cx, rcClient.bottom - kMargin},
        };
        for (Edge& e : edges) {
            SIZE size = {};
            ::GetTextExtentPoint32W(hdc, e.text, e.text.GetLength(), &size);
            int x = e.x, y = e.y;
            // The anchor's coordinates tell which edge this is. Text at the right ends at its
            // anchor, text at the top and bottom is centred on cx, and text at the left starts at
            // its anchor.
            if (e.x == rcClient.right - kMargin)
                x -= size.cx;
            else if (e.x == cx)
                x -= size.cx / 2;
            // The same vertically: the bottom text ends at its anchor, the side texts are centred
            // on cy, and the top text starts at its anchor.
            if (e.y == rcClient.bottom - kMargin)
                y -= size.cy;
            else if (e.y == cy)
                y -= size.cy / 2;
            ::SetTextColor(hdc, RGB(0, 0, 0));
            ::TextOutW(hdc, x + 1, y + 1, e.text, e.text.GetLength());
            ::SetTextColor(hdc, p.overlayColour);
            ::TextOutW(hdc, x, y, e.text, e.text.GetLength());
            drawn.push_back({e.what, e.text, {x, y, x + size.cx, y + size.cy}});
        }
    }
}
