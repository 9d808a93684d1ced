// The viewer's own handling of the mouse, the window size and dropped files, through the messages
// Windows sends it: the right button drags the window, the wheel zooms about the pointer, the left
// button pans, a resize fits the image, and a dropped file replaces the image.
#include "CViewerFixture.h"
#include <shlobj.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Packs x into the low word and y into the high word, as mouse messages carry them. The caller
// picks the coordinates: client for buttons and moves, screen for the wheel.
LPARAM At(POINT pt) { return MAKELPARAM(pt.x, pt.y); }
}

TEST_F(CViewerFixture, RightDragSetsTheWindowAcrossForWidthAndDownForLevel)
{
    ModalityPatientInfo info;
    // The window text is drawn only when this is stored as 1, and the last check reads that text.
    info.showWindowLevel = 1;
    StoreOverlay(L"General", info);
    ASSERT_NE(nullptr, Open(L"CT_small.dcm"));
    double c0 = 0, w0 = 0;
    m_pViewer->GetWindowLevel(&c0, &w0);
    // Taken once from the starting width. At 2063 HU the step is about 8.06, so 50 pixels across
    // add about 403 to the width and 20 pixels up take about 161 from the level.
    const double k = w0 / 256;  // one step per pixel grows with the window: 2063 HU wide here
    HWND h = m_pViewer->m_hWnd;
    POINT from = {300, 300};
    SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, At(from));
    SendMessageW(h, WM_MOUSEMOVE, MK_RBUTTON, At({from.x + 25, from.y + 10}));
    // The second move goes back above the start, so only the net offset of (50, -20) may count;
    // the 10 pixels down before it must leave no trace.
    SendMessageW(h, WM_MOUSEMOVE, MK_RBUTTON, At({from.x + 50, from.y - 20}));
    SendMessageW(h, WM_RBUTTONUP, 0, At({from.x + 50, from.y - 20}));
    double c = 0, w = 0;
    m_pViewer->GetWindowLevel(&c, &w);
    EXPECT_NEAR(w0 + 50 * k, w, 1e-9);
    EXPECT_NEAR(c0 - 20 * k, c, 1e-9);
    // A later move without the button changes nothing.
    SendMessageW(h, WM_MOUSEMOVE, 0, At({from.x + 90, from.y + 90}));
    double c2 = 0, w2 = 0;
    m_pViewer->GetWindowLevel(&c2, &w2);
    EXPECT_EQ(c, c2);
    EXPECT_EQ(w, w2);
    Repaint();
    CString expected;
    // Width comes first and level second, both rounded to whole numbers as the viewer draws them.
    expected.Format(L"窗宽: %.0f  窗位: %.0f", w, c);
    std::vector<CString> shown = Drawn(L"window");
    ASSERT_EQ(1u, shown.size());
    EXPECT_STREQ(expected.GetString(), shown[0].GetString());
}

TEST_F(CViewerFixture, WheelZoomsAboutThePointerAndTheLeftButtonPans)
{
    ASSERT_NE(nullptr, Open(L"MR_small.dcm"));
    m_pViewer->ZoomActualSize();
    HWND h = m_pViewer->m_hWnd;
    POINT pt = m_pViewer->ImageToClient(20, 40);
    double x0 = 0, y0 = 0;
    // Read back from the whole client pixel rather than assumed to be (20, 40), because the loop
    // compares to within 1e-9.
    m_pViewer->ClientToImage(pt, &x0, &y0);
    POINT screen = pt;
    // The wheel message carries screen coordinates, unlike the button and move messages below.
    ClientToScreen(h, &screen);
    // From zoom 1, two notches in give 1.5625 and one notch out gives 1.25, so both directions are
    // tried, away from the starting scale.
    for (int notches : {2, -1}) {
        double zoom = m_pViewer->Zoom();
        SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * notches), At(screen));
        EXPECT_NEAR(zoom * std::pow(1.25, notches), m_pViewer->Zoom(), 1e-9);
        double x = 0, y = 0;
        m_pViewer->ClientToImage(pt, &x, &y);
        EXPECT_NEAR(x0, x, 1e-9) << "the point under the pointer stays";
        EXPECT_NEAR(y0, y, 1e-9);
    }
    POINT origin = m_pViewer->ImageToClient(0, 0);
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(pt));
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, At({pt.x + 30, pt.y + 40}));
    SendMessageW(h, WM_LBUTTONUP, 0, At({pt.x + 30, pt.y + 40}));
    POINT moved = m_pViewer->ImageToClient(0, 0);
    // The pan is counted in client pixels: at zoom 1.25 the origin still moves by exactly 30 and
    // 40.
    EXPECT_EQ(origin.x + 30, moved.x);
    EXPECT_EQ(origin.y + 40, moved.y);
    EXPECT_TRUE(m_pViewer->Tool().Marks().empty()) << "panning places nothing";
}

TEST_F(CViewerFixture, ResizeFitsTheImageToTheWindow)
{
    ASSERT_NE(nullptr, Open(L"CT_small.dcm"));  // 128 x 128
    const SIZE sizes[] = {{500, 400}, {300, 700}, {900, 500}};
    for (SIZE size : sizes) {
        // Leaves the fitted scale first, so the fit found below must come from the resize itself.
        m_pViewer->ZoomActualSize();
        m_pViewer->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        CRect rc;
        m_pViewer->GetClientRect(&rc);
        // The tighter side decides. A client area of 500 x 400 gives min(3.91, 3.125) = 3.125: the
        // image is 400 pixels square, with 50 free on the left and right and none above or below.
        double fit = std::min(rc.Width() / 128.0, rc.Height() / 128.0);
        EXPECT_NEAR(fit, m_pViewer->Zoom(), 1e-9);
        POINT tl = m_pViewer->ImageToClient(0, 0), br = m_pViewer->ImageToClient(128, 128);
        // Equal margins mean that the left edge equals the width less the right edge; one pixel is
        // allowed for rounding.
        EXPECT_NEAR(rc.Width() - br.x, tl.x, 1) << "centred across";
        EXPECT_NEAR(rc.Height() - br.y, tl.y, 1) << "centred down";
        EXPECT_TRUE(tl.x == 0 || tl.y == 0) << "touching two edges";
    }
}

TEST_F(CViewerFixture, ADroppedFileReplacesTheImage)
{
    ASSERT_NE(nullptr, Open(L"CT_small.dcm"));
    // The order matters: the refused file must leave the MR image of the drop before it, and the
    // last drop shows that a refusal does not block the next file.
    const struct { const wchar_t* file; bool bShown; const wchar_t* modality; } drops[] = {
        {L"MR_small.dcm", true, L"MR"},
        {L"not-dicom.dcm", false, L"MR"},  // refused: the MR image stays
        {L"CT_small.dcm", true, L"CT"},
    };
    for (const auto& d : drops) {
        std::wstring path = DataFile(d.file);
        // The header is followed by the path and two null characters, one ending the path and one
        // ending the list. GHND zeroes the block, so copying the path alone leaves both in place.
        size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
        HGLOBAL hDrop = GlobalAlloc(GHND, bytes);
        ASSERT_NE(nullptr, hDrop);
        auto* pDrop = static_cast<DROPFILES*>(GlobalLock(hDrop));
        // The offset from the start of the block to the first path, which directly follows the
        // header.
        pDrop->pFiles = sizeof(DROPFILES);
        pDrop->fWide = TRUE;
        std::memcpy(reinterpret_cast<BYTE*>(pDrop) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
        GlobalUnlock(hDrop);
        SendMessageW(m_pViewer->m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop), 0);  // the viewer frees it
        // SendMessage returns after the drop is handled, so the result can be checked without
        // pumping; an empty message means the file was accepted.
        EXPECT_EQ(d.bShown, m_pViewer->Message().IsEmpty()) << m_pViewer->Message().GetString();
        EXPECT_STREQ(d.modality, m_pViewer->Image()->Modality().GetString());
    }
}
