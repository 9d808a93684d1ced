// Points and arrows on the image take the stored style of their type: each marker and head shape,
// told apart by a few pixels around its anchor (the point, or the arrow's tip) that one shape
// covers in the annotation colour and another leaves alone.
#include "CViewerFixture.h"
#include "Image.h"

namespace {
struct Probe
{
    int dx, dy;   // from the anchor, in screen pixels
    bool bInk;    // drawn in the annotation colour (within a pixel), or left alone
};
struct ShapeCase
{
    const char* name;
    int nKind;
    int16_t nStyle;
    std::vector<Probe> probes;
};
// Point size 8, arrow size 20 (so half its width 10); one-pixel solid lines.
const ShapeCase kShapes[] = {
    {"PointCircle", CAnnotationTool::Point, 0, {{8, 0, true}, {0, -8, true}, {0, 0, false}, {4, 4, false}}},
    {"PointCross", CAnnotationTool::Point, 1, {{0, 0, true}, {4, 4, true}, {-4, 4, true}, {8, 0, false}}},
    {"PointDirectionMark", CAnnotationTool::Point, 2, {{0, 0, true}, {8, -4, true}, {8, 4, true}, {8, 0, false}}},
    {"ArrowPlain", CAnnotationTool::Arrow, 0, {{-10, -5, true}, {-10, 5, true}, {-12, -2, false}, {-12, 2, false}}},
    {"ArrowSolid", CAnnotationTool::Arrow, 1, {{-12, -2, true}, {-18, -3, true}, {-19, -8, true}, {-22, -4, false}}},
    {"ArrowBarbed", CAnnotationTool::Arrow, 2, {{-8, -2, true}, {-19, -8, true}, {-18, -3, false}, {-18, 3, false}}},
    {"ArrowDiamond", CAnnotationTool::Arrow, 3, {{-10, -6, true}, {-10, 6, true}, {-16, -8, false}, {-24, -2, false}}},
    {"ArrowBall", CAnnotationTool::Arrow, 4, {{-10, -7, true}, {-10, 7, true}, {-2, -7, false}, {-18, -7, false}}},
};

bool InkNear(const Image& shot, int x, int y, COLORREF clr)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (shot.pixel(x + dx, y + dy) == clr)
                return true;
    return false;
}
}

class ViewerShapeTest : public CViewerFixture, public testing::WithParamInterface<ShapeCase>
{
};

TEST_P(ViewerShapeTest, MarkerOrHeadTakesTheStoredStyle)
{
    const ShapeCase& c = GetParam();
    const COLORREF clr = RGB(255, 0, 255);
    DicomLabelInfo label;
    label.pointStyle = c.nKind == CAnnotationTool::Point ? c.nStyle : 0;
    label.pointSize = 8;
    label.arrowStyle = c.nKind == CAnnotationTool::Arrow ? c.nStyle : 0;
    label.arrowSize = 20;
    label.lineSize = 1;
    label.labelColour = clr;
    StoreLabel(L"General", label);
    ASSERT_NE(nullptr, Open(L"CT_small.dcm"));
    m_pViewer->ZoomActualSize();
    // A point at (64, 64); an arrow from (10, 64) to its tip at (100, 64).
    if (c.nKind == CAnnotationTool::Point)
        m_pViewer->Tool().Add({CAnnotationTool::Point, 64, 64, 64, 64});
    else
        m_pViewer->Tool().Add({CAnnotationTool::Arrow, 10, 64, 100, 64});
    Repaint();
    Image shot = Image::captureClient(m_pViewer->m_hWnd);
    POINT anchor = c.nKind == CAnnotationTool::Point ? m_pViewer->ImageToClient(64, 64) : m_pViewer->ImageToClient(100, 64);
    for (const Probe& p : c.probes) {
        // A probe that must stay clear is checked at its own pixel, one that must be inked within a pixel.
        bool bInk = p.bInk ? InkNear(shot, anchor.x + p.dx, anchor.y + p.dy, clr)
                           : shot.pixel(anchor.x + p.dx, anchor.y + p.dy) == clr;
        EXPECT_EQ(p.bInk, bInk) << "at " << p.dx << ", " << p.dy;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, ViewerShapeTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });
