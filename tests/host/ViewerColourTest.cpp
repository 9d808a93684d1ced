// What the user sees of the decoded pixels: a colour image on the screen in its own colours at one
// screen pixel per image pixel, untouched by the right-button window drag, and W stepping through
// the windows and VOI LUT a monochrome file gives.
#include "CViewerFixture.h"
#include "Image.h"

namespace {
// Mouse messages carry the client position in one LPARAM, x in the low word and y in the high
// word: (180, 40) becomes 0x002800B4.
LPARAM At(POINT pt) { return MAKELPARAM(pt.x, pt.y); }

// The screen's colour under every image pixel of a grid, 1:1.
std::vector<COLORREF> ShownGrid(CDicomViewerWnd& viewer, int nStep)
{
    // One capture serves the whole grid, so every sample comes from the same picture. It reads
    // what is already on the screen, so callers repaint first.
    Image shot = Image::captureClient(viewer.m_hWnd);
    std::vector<COLORREF> colours;
    for (int y = 0; y < viewer.Image()->Height(); y += nStep)
        for (int x = 0; x < viewer.Image()->Width(); x += nStep) {
            POINT pt = viewer.ImageToClient(x, y);
            colours.push_back(shot.pixel(pt.x, pt.y));
        }
    return colours;
}
}

TEST_F(CViewerFixture, ColourImagesShowTheirDecodedColoursAndIgnoreTheWindowDrag)
{
    for (const wchar_t* file : {L"decode\\colour-ybr-full-422.dcm", L"decode\\colour-jpeg-baseline-ybr-full-422.dcm",
                                L"decode\\colour-j2k-ybr-rct-made.dcm", L"decode\\model-palette.dcm"}) {
        SCOPED_TRACE(testing::Message() << CString(file).GetString());
        ASSERT_NE(nullptr, Open(file));
        ASSERT_TRUE(m_pViewer->Message().IsEmpty()) << m_pViewer->Message().GetString();
        ASSERT_TRUE(m_pViewer->Image()->IsColour());
        m_pViewer->ZoomActualSize();
        Repaint();
        std::vector<double> rgb;
        int nSamples = 0;
        std::string strModel;
        ASSERT_TRUE(m_pViewer->Image()->DecodedValues(8, false, rgb, &nSamples, &strModel));
        const int nStep = 3, nWidth = m_pViewer->Image()->Width();
        std::vector<COLORREF> shown = ShownGrid(*m_pViewer, nStep);
        size_t nColoured = 0, nWrong = 0, i = 0;
        // This walk must keep the row order and step of ShownGrid, because i pairs each expected
        // colour with the sample at the same index.
        for (int y = 0; y < m_pViewer->Image()->Height(); y += nStep)
            for (int x = 0; x < nWidth; x += nStep, ++i) {
                // The decoded values lie row by row, three to a pixel: in an image 100 wide, the
                // pixel at x 6, y 3 starts at (3 * 100 + 6) * 3 = 918.
                const double* p = &rgb[(size_t(y) * nWidth + x) * 3];
                // RGB casts each double to a byte, dropping any fraction, and the comparison below
                // allows no tolerance.
                COLORREF expected = RGB(p[0], p[1], p[2]);
                nWrong += shown[i] != expected;
                nColoured += GetRValue(expected) != GetGValue(expected) || GetGValue(expected) != GetBValue(expected);
            }
        EXPECT_EQ(0u, nWrong) << "of " << shown.size() << " pixels";
        // Without this, a picture decoded and drawn in grey would match itself and pass.
        EXPECT_GT(nColoured, shown.size() / 10) << "a colour image, shown in colour";

        double c0 = 0, w0 = 0;
        m_pViewer->GetWindowLevel(&c0, &w0);
        HWND h = m_pViewer->m_hWnd;
        // The drag goes 80 pixels right and 60 up, so a window that followed either direction
        // would move. SendMessageW returns only after the viewer has handled each message.
        SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, At({100, 100}));
        SendMessageW(h, WM_MOUSEMOVE, MK_RBUTTON, At({180, 40}));
        SendMessageW(h, WM_RBUTTONUP, 0, At({180, 40}));
        Repaint();
        double c = 0, w = 0;
        m_pViewer->GetWindowLevel(&c, &w);
        EXPECT_EQ(c0, c);
        EXPECT_EQ(w0, w);
        EXPECT_TRUE(shown == ShownGrid(*m_pViewer, nStep)) << "the drag changed the colours";
    }
}

TEST_F(CViewerFixture, WStepsThroughTheFilesWindowsAndVoiLut)
{
    ASSERT_NE(nullptr, Open(L"decode\\model-voi.dcm"));
    // Three VOIs make the cycle below: two windows, then the LUT, so the third W must come back to
    // the start.
    ASSERT_EQ(3, m_pViewer->Image()->FileVoiCount());
    m_pViewer->ZoomActualSize();
    struct { double c, w; } windows[] = {{600, 1600}, {1200, 800}};
    double c = 0, w = 0;
    m_pViewer->GetWindowLevel(&c, &w);
    EXPECT_EQ(windows[0].c, c);
    EXPECT_EQ(windows[0].w, w);
    Repaint();
    std::vector<COLORREF> first = ShownGrid(*m_pViewer, 4);
    SendMessageW(m_pViewer->m_hWnd, WM_KEYDOWN, 'W', 0);
    m_pViewer->GetWindowLevel(&c, &w);
    EXPECT_EQ(windows[1].c, c);
    EXPECT_EQ(windows[1].w, w);
    Repaint();
    std::vector<COLORREF> second = ShownGrid(*m_pViewer, 4);
    EXPECT_FALSE(first == second);
    SendMessageW(m_pViewer->m_hWnd, WM_KEYDOWN, 'W', 0);  // the VOI LUT
    Repaint();
    std::vector<COLORREF> lut = ShownGrid(*m_pViewer, 4);
    // The LUT step is told apart by its pixels alone, so it has to differ from both windows'
    // pictures.
    EXPECT_FALSE(lut == first);
    EXPECT_FALSE(lut == second);
    SendMessageW(m_pViewer->m_hWnd, WM_KEYDOWN, 'W', 0);  // round to the first window
    Repaint();
    m_pViewer->GetWindowLevel(&c, &w);
    EXPECT_EQ(windows[0].c, c);
    EXPECT_TRUE(first == ShownGrid(*m_pViewer, 4));
    // The user's own window, then W: the file's next VOI after the first again.
    m_pViewer->SetWindowLevel(100, 50);
    // The first window was in use before the user's own, yet W must give 600/1600 again and not
    // step on to 1200/800.
    SendMessageW(m_pViewer->m_hWnd, WM_KEYDOWN, 'W', 0);
    m_pViewer->GetWindowLevel(&c, &w);
    EXPECT_EQ(windows[0].c, c);
    EXPECT_EQ(windows[0].w, w);
}
