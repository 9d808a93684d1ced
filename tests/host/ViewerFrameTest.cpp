// A multi-frame image through the keys and the wheel a user steps it with, its frame in the
// overlay and on the screen, measurements that stay with their frame, and a cine run counted by
// the frames the viewer painted. frames15.dcm: 15 frames of 64 x 48, frame k all of level
// 16 k + 8 (shown as that grey), 0.5 mm pixels, 33.3333 ms a frame.
#include "CViewerFixture.h"
#include "Image.h"
#include "UserInput.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {
LPARAM At(POINT pt) { return MAKELPARAM(pt.x, pt.y); }

CString FrameText(int nFrame, int nFrames = 15)
{
    CString s;
    s.Format(L"帧 %d/%d", nFrame + 1, nFrames);
    return s;
}

int GreyAtCentre(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return GetRValue(Image::captureClient(hwnd).pixel(rc.right / 2, rc.bottom / 2));
}

// The frame each paint of the log showed ("frame<TAB>帧 k/n" lines), in order.
std::vector<int> PaintedFrames(const std::wstring& path)
{
    std::vector<int> frames;
    std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
    std::string line;
    const std::string prefix = "frame\t\xe5\xb8\xa7 ";  // "帧 " in UTF-8
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            frames.push_back(std::atoi(line.c_str() + prefix.size()) - 1);
    return frames;
}
}

TEST_F(CViewerFixture, KeysAndTheWheelWithCtrlStepTheFrames)
{
    ASSERT_NE(nullptr, Open(L"frames15.dcm"));
    ASSERT_EQ(15, m_pViewer->FrameCount());
    HWND h = m_pViewer->m_hWnd;
    m_pViewer->SetForegroundWindow();
    m_pViewer->SetFocus();
    Pump(20);
    const struct { WORD vk; int frame; } steps[] = {
        {0, 0},                                   // as opened: the first frame
        {VK_NEXT, 1}, {VK_RIGHT, 2}, {VK_DOWN, 3}, {VK_PRIOR, 2}, {VK_LEFT, 1}, {VK_UP, 0},
        {VK_UP, 0},                               // stepping stops at the first frame
        {VK_END, 14}, {VK_NEXT, 14},              // and at the last
        {VK_HOME, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.vk);
        if (s.vk)
            PressKey(s.vk, h);
        Repaint();
        EXPECT_EQ(s.frame, m_pViewer->Frame());
        std::vector<CString> shown = Drawn(L"frame");
        ASSERT_EQ(1u, shown.size());
        EXPECT_STREQ(FrameText(s.frame).GetString(), shown[0].GetString());
        EXPECT_NEAR(16 * s.frame + 8, GreyAtCentre(h), 1) << "the frame's own pixels on the screen";
    }
    // The wheel with Ctrl turns the frames (down: the next one) and leaves the zoom; without it zooms.
    POINT centre = {200, 200};
    ClientToScreen(h, &centre);
    const double zoom = m_pViewer->Zoom();
    SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -WHEEL_DELTA), At(centre));
    SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -WHEEL_DELTA), At(centre));
    EXPECT_EQ(2, m_pViewer->Frame());
    SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), At(centre));
    EXPECT_EQ(1, m_pViewer->Frame());
    EXPECT_EQ(zoom, m_pViewer->Zoom());
    SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), At(centre));
    EXPECT_EQ(1, m_pViewer->Frame());
    EXPECT_NEAR(zoom * 1.25, m_pViewer->Zoom(), 1e-9);
    // A single-frame image has no frames to step and shows none.
    ASSERT_NE(nullptr, Open(L"CT_small.dcm"));
    PressKey(VK_NEXT, m_pViewer->m_hWnd);
    Repaint();
    EXPECT_EQ(0, m_pViewer->Frame());
    EXPECT_TRUE(Drawn(L"frame").empty());
}

TEST_F(CViewerFixture, MeasurementsBelongToTheFrameTheyWereDrawnOn)
{
    DicomLabelInfo label;
    label.precision = 2;
    StoreLabel(L"General", label);
    ASSERT_NE(nullptr, Open(L"frames15.dcm"));
    m_pViewer->ZoomActualSize();
    HWND h = m_pViewer->m_hWnd;
    m_pViewer->SetForegroundWindow();
    m_pViewer->SetFocus();
    Pump(20);
    PressKey('L', h);
    auto drawLine = [&](POINT a, POINT b) {
        POINT from = m_pViewer->ImageToClient(a.x, a.y), to = m_pViewer->ImageToClient(b.x, b.y);
        ClientToScreen(h, &from);
        ClientToScreen(h, &to);
        PointerDown(from);
        PointerMove(to, 6);
        PointerUp(to);
        Repaint();
    };
    drawLine({10, 10}, {50, 10});  // 40 pixels of 0.5 mm, on the first frame
    EXPECT_EQ(std::vector<CString>{L"20.00 mm"}, Drawn(L"label"));
    PressKey(VK_NEXT, h);
    Repaint();
    EXPECT_TRUE(Drawn(L"label").empty()) << "the first frame's line is not on the second";
    drawLine({20, 5}, {20, 25});   // 20 pixels, on the second frame
    EXPECT_EQ(std::vector<CString>{L"10.00 mm"}, Drawn(L"label"));
    PressKey(VK_PRIOR, h);
    Repaint();
    EXPECT_EQ(std::vector<CString>{L"20.00 mm"}, Drawn(L"label"));
    ASSERT_EQ(2u, m_pViewer->Tool().Marks().size());
    EXPECT_EQ(0, m_pViewer->Tool().Marks()[0].nFrame);
    EXPECT_EQ(1, m_pViewer->Tool().Marks()[1].nFrame);
}

// Space plays at the file's 30 frames a second and pauses: every frame the run presents is
// painted, one after another round the file, none skipped, at about the file's rate (a generous
// count, not a timing: the speed itself is the benchmark's). On the grey 15-frame file and on the
// demo's colour ultrasound cine (24 frames of 320 x 240 RGB), as it is and stored JPEG baseline.
struct CineCase
{
    const wchar_t* file;
    int nFrames;
};
class ViewerCineTest : public CViewerFixture, public testing::WithParamInterface<CineCase>
{
};

TEST_P(ViewerCineTest, CineRunPaintsEveryFrameInTurnAtTheFilesRate)
{
    const int nFrames = GetParam().nFrames;
    ASSERT_NE(nullptr, Open(GetParam().file));
    ASSERT_EQ(nFrames, m_pViewer->FrameCount());
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring log = std::wstring(folder) + L"viewer-cine-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    DeleteFileW(log.c_str());
    m_pViewer->SetDrawLogPath(log);
    HWND h = m_pViewer->m_hWnd;
    m_pViewer->SetForegroundWindow();
    m_pViewer->SetFocus();
    PressKey(VK_NEXT, h);  // from the second frame
    Repaint();
    ASSERT_EQ(std::vector<CString>{FrameText(1, nFrames)}, Drawn(L"frame"));
    DWORD start = GetTickCount();
    PressKey(VK_SPACE, h);
    ASSERT_TRUE(m_pViewer->Cine().IsPlaying());
    EXPECT_NEAR(30.0, m_pViewer->Cine().Rate(), 0.01);
    Pump(1500);
    PressKey(VK_SPACE, h);
    DWORD elapsed = GetTickCount() - start;
    EXPECT_FALSE(m_pViewer->Cine().IsPlaying());
    const int nShownAtPause = m_pViewer->Frame();
    Pump(200);
    EXPECT_EQ(nShownAtPause, m_pViewer->Frame()) << "paused";
    m_pViewer->SetDrawLogPath(L"");

    std::vector<int> painted = PaintedFrames(log);
    DeleteFileW(log.c_str());
    ASSERT_FALSE(painted.empty());
    int nAdvances = 0;
    for (size_t i = 1; i < painted.size(); ++i) {
        if (painted[i] == painted[i - 1])
            continue;
        EXPECT_EQ((painted[i - 1] + 1) % nFrames, painted[i]) << "paint " << i << ": a frame skipped";
        ++nAdvances;
    }
    EXPECT_EQ(m_pViewer->Cine().Presented(), nAdvances) << "every frame presented was painted";
    const double dDue = elapsed * 30 / 1000.0;
    EXPECT_GE(nAdvances, dDue * 0.6) << elapsed << " ms";
    EXPECT_LE(nAdvances, dDue + 2) << elapsed << " ms";
    EXPECT_GT(nAdvances, nFrames) << "the run went round the file";
    EXPECT_EQ(0, m_pViewer->Cine().Resyncs());
    std::printf("cine on %ls: %d frames painted in turn in %lu ms, %.1f a second\n", GetParam().file, nAdvances,
                elapsed, nAdvances * 1000.0 / elapsed);
}

const CineCase kCineCases[] = {{L"frames15.dcm", 15}, {L"us-cine.dcm", 24}, {L"us-cine-jpeg.dcm", 24}};
std::string CineName(const testing::TestParamInfo<CineCase>& info)
{
    static const char* const kNames[] = {"grey", "colour_us", "colour_us_jpeg"};
    return kNames[info.index];
}
INSTANTIATE_TEST_SUITE_P(Files, ViewerCineTest, testing::ValuesIn(kCineCases), CineName);

// The rate a file asks for, the first of Frame Time, Cine Rate and Recommended Display Frame Rate
// that holds one; 25 a second when none does.
TEST_F(CViewerFixture, CineTakesTheFilesOwnRate)
{
    const struct { const wchar_t* file; double rate; } cases[] = {
        {L"frames15.dcm", 30.0},          // Frame Time 33.3333 ms
        {L"rate-frame-time.dcm", 25.0},   // Frame Time 40 ms before Cine Rate 10
        {L"rate-cine.dcm", 15.0},         // Cine Rate before Recommended Display Frame Rate
        {L"rate-recommended.dcm", 12.0},
        {L"rate-none.dcm", 25.0},
        {L"rate-absurd.dcm", 25.0},       // a million frames a second, or 5000: neither is a rate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.file).GetString());
        ASSERT_NE(nullptr, Open(c.file));
        m_pViewer->Play();
        EXPECT_TRUE(m_pViewer->Cine().IsPlaying());
        EXPECT_NEAR(c.rate, m_pViewer->Cine().Rate(), 0.01);
        m_pViewer->Pause();
    }
}
