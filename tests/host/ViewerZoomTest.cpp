// The image scaled to the window, by its pixels on the screen: interpolated, the screen pixels
// between the centres of two image pixels step from one value to the other through values
// between them; in nearest-neighbour mode (N) and at 1:1 each screen pixel is one image pixel.
#include "CViewerFixture.h"
#include "Image.h"
#include "UserInput.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
int Grey(const Image& shot, POINT pt) { return GetRValue(shot.pixel(pt.x, pt.y)); }
}

TEST_F(CViewerFixture, ScaledImageIsInterpolatedAndNKeyShowsBlocks)
{
    ASSERT_NE(nullptr, Open(L"CT_small.dcm"));  // 128 x 128
    HWND h = m_pViewer->m_hWnd;
    // At 1:1 the image pixels are read exactly; a row's neighbours that differ most are the probe.
    m_pViewer->SetWindowLevel(40, 400);
    m_pViewer->ZoomActualSize();
    Repaint();
    Image actual = Image::captureClient(h);
    int px = 0, py = 0, best = -1;
    for (int y = 30; y < 98; ++y)
        for (int x = 30; x < 97; ++x) {
            POINT a = m_pViewer->ImageToClient(x, y), b = m_pViewer->ImageToClient(x + 1, y);
            int d = std::abs(Grey(actual, a) - Grey(actual, b));
            if (d > best) {
                best = d;
                px = x;
                py = y;
            }
        }
    ASSERT_GE(best, 60);
    const int a = Grey(actual, m_pViewer->ImageToClient(px, py)), b = Grey(actual, m_pViewer->ImageToClient(px + 1, py));
    std::vector<COLORREF> around;  // the 7 x 7 pixels about the probe, as 1:1 shows them
    for (int y = py - 3; y <= py + 3; ++y)
        for (int x = px - 3; x <= px + 3; ++x) {
            POINT pt = m_pViewer->ImageToClient(x, y);
            around.push_back(actual.pixel(pt.x, pt.y));
        }

    m_pViewer->SetWindowPos(nullptr, 0, 0, 820, 700, SWP_NOMOVE | SWP_NOZORDER);  // fits at about 5:1
    m_pViewer->FitToWindow();
    ASSERT_GT(m_pViewer->Zoom(), 4);
    ASSERT_FALSE(m_pViewer->IsNearest());
    Repaint();
    Image smooth = Image::captureClient(h);
    // From the centre of pixel (px, py) to the centre of (px + 1, py), along the row's centre line.
    POINT from = m_pViewer->ImageToClient(px + 0.5, py + 0.5), to = m_pViewer->ImageToClient(px + 1.5, py + 0.5);
    ASSERT_GE(to.x - from.x, 4);
    // Strictly between the two centres (a rounded centre may be half a pixel off either way).
    int nBetween = 0, last = a;
    for (int x = from.x + 1; x < to.x; ++x) {
        int v = Grey(smooth, {x, from.y});
        EXPECT_TRUE(v >= std::min(a, b) && v <= std::max(a, b)) << x << ": " << v;
        EXPECT_TRUE(a < b ? v >= last : v <= last) << "monotonic at " << x;
        nBetween += std::abs(v - a) > 2 && std::abs(v - b) > 2;
        last = v;
    }
    EXPECT_GE(nBetween, to.x - from.x - 2) << "the screen pixels between the centres take values between";

    // N: nearest neighbour, each image pixel a block of its own value; N again: smooth.
    m_pViewer->SetForegroundWindow();
    m_pViewer->SetFocus();
    PressKey('N', h);
    ASSERT_TRUE(m_pViewer->IsNearest());
    Repaint();
    Image blocks = Image::captureClient(h);
    POINT left = m_pViewer->ImageToClient(px, py), right = m_pViewer->ImageToClient(px + 2, py);
    for (int x = left.x + 1; x < right.x - 1; ++x) {
        int v = Grey(blocks, {x, from.y});
        EXPECT_TRUE(v == a || v == b) << x << ": " << v;
    }
    PressKey('N', h);
    EXPECT_FALSE(m_pViewer->IsNearest());

    // Back at 1:1, interpolation on: the exact pixels again.
    m_pViewer->ZoomActualSize();
    Repaint();
    Image again = Image::captureClient(h);
    size_t i = 0;
    for (int y = py - 3; y <= py + 3; ++y)
        for (int x = px - 3; x <= px + 3; ++x) {
            POINT pt = m_pViewer->ImageToClient(x, y);
            EXPECT_EQ(around[i++], again.pixel(pt.x, pt.y)) << x << ", " << y;
        }
}

// Shrunk, one-pixel black and white squares average to grey, as on a film seen from afar: no
// moiré of sampled black and white. In nearest-neighbour mode they stay black and white.
TEST_F(CViewerFixture, ShrunkImageAveragesDetailFinerThanTheScreen)
{
    ASSERT_NE(nullptr, Open(L"checker.dcm"));  // 512 x 512
    HWND h = m_pViewer->m_hWnd;
    CRect rc;
    m_pViewer->GetClientRect(&rc);
    POINT centre = {rc.Width() / 2, rc.Height() / 2};
    ClientToScreen(h, &centre);
    for (int notch = 0; notch < 6; ++notch)
        SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(centre.x, centre.y));
    const double zoom = m_pViewer->Zoom();
    ASSERT_LT(zoom, 0.5);
    for (bool bNearest : {false, true}) {
        SCOPED_TRACE(bNearest ? "nearest" : "interpolated");
        m_pViewer->SetNearest(bNearest);
        Repaint();
        Image shot = Image::captureClient(h);
        POINT tl = m_pViewer->ImageToClient(0, 0), br = m_pViewer->ImageToClient(512, 512);
        int nGrey = 0, nBlackOrWhite = 0, nOther = 0;
        for (int y = tl.y + 2; y < br.y - 2; ++y)
            for (int x = tl.x + 2; x < br.x - 2; ++x) {
                int v = Grey(shot, {x, y});
                if (std::abs(v - 128) <= 3)
                    ++nGrey;
                else if (v == 0 || v == 255)
                    ++nBlackOrWhite;
                else
                    ++nOther;
            }
        ASSERT_GT(nGrey + nBlackOrWhite + nOther, 10000);
        if (bNearest) {
            EXPECT_EQ(0, nGrey + nOther);
        } else {
            EXPECT_EQ(0, nBlackOrWhite + nOther) << "zoom " << zoom;
        }
    }
}
