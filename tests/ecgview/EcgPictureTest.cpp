// The picture the real control draws, read back from its window: colours, grid styles, the layout of
// every format, the filters' effect on lead II, and the PNG screenshots for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include "CEcgPaperRuler.h"
#include "CEcgTestHost.h"
#include "CGdiObject.h"
#include "Screenshot.h"
#include "EcgViewerDiagnostics.h"
#include "EcgViewerIds.h"

namespace {

int ScreenDpi()
{
    HDC hdc = GetDC(nullptr);
    const int nDpi = hdc ? GetDeviceCaps(hdc, LOGPIXELSX) : 96;
    if (hdc)
        ReleaseDC(nullptr, hdc);
    return nDpi;
}

// The documented paper geometry: millimetres of the screen (px/mm = DPI / 25.4), signal from 8 mm,
// each column showing its format's seconds or its share of the seconds that fit, rows of equal
// height with their 0 mV line at 58 % of the row.
struct Geometry
{
    double pxmm, gx0, fit;
    explicit Geometry(int cx)
        : pxmm(ScreenDpi() / 25.4), gx0(8.0 * pxmm), fit(std::max(0.0, (cx - gx0) / pxmm / 25.0))
    {
    }
    double ColumnSeconds(double dFormatSeconds, int nCols) const { return std::min(dFormatSeconds, fit / nCols); }
    double ColumnPx(double dFormatSeconds, int nCols) const { return ColumnSeconds(dFormatSeconds, nCols) * 25.0 * pxmm; }
};

const COLORREF kWave = RGB(0, 255, 0), kGrid = RGB(200, 0, 0), kBack = RGB(0, 0, 32), kText = RGB(255, 255, 255),
               kScale = RGB(255, 255, 0);

void SetColors(CEcgTestHost& host, COLORREF wave, COLORREF grid, COLORREF back, COLORREF text, COLORREF scale)
{
    const COLORREF c[5] = {wave, grid, back, text, scale};
    for (short i = 0; i < 5; ++i)
        ASSERT_EQ(1, host.Short(ECGDISPID_SetItemColor, {VI2(i), VUI4(c[i])}));
}

// Vertical runs of a colour in one column: their count.
int RunsInColumn(const CEcgPicture& pic, int x, COLORREF cr, int y0, int y1)
{
    int runs = 0;
    bool bIn = false;
    for (int y = y0; y < y1; ++y) {
        bool b = pic.At(x, y) == CEcgPicture::Of(cr);
        runs += b && !bIn;
        bIn = b;
    }
    return runs;
}

// Groups of adjacent columns right of the calibration zone holding a vertical run of >= 5 pixels of cr
// above the bottom tick band: the lead-change marks between columns.
int MarkColumns(const CEcgPicture& pic, COLORREF cr, int x0)
{
    int groups = 0;
    bool bPrev = false;
    for (int x = x0; x < pic.cx; ++x) {
        int best = 0, run = 0;
        for (int y = 0; y < pic.cy - 12; ++y) {
            run = pic.At(x, y) == CEcgPicture::Of(cr) ? run + 1 : 0;
            best = std::max(best, run);
        }
        bool b = best >= 5;
        groups += b && !bPrev;
        bPrev = b;
    }
    return groups;
}

// Lead II of format 26 (row 1 of 6): per column the centroid of the trace's green, in mV.
struct Trace
{
    std::vector<double> mv;  // per column of the 10 s
    double ink = 0;          // sum of coverage over the cell
    int tones = 0;           // distinct partial intensities
};

Trace ReadLeadII(const CEcgPicture& pic)
{
    Geometry g(pic.cx);
    const double rowH = pic.cy / 6.0;
    const int top = int(std::lround(rowH)), bottom = int(std::lround(2 * rowH));
    const int baseline = top + int(std::lround(rowH * 0.58));
    const int x0 = int(std::lround(g.gx0)), n = int(std::lround(g.ColumnPx(10.0, 1)));
    Trace t;
    std::set<int> tones;
    for (int x = x0; x < x0 + n && x < pic.cx; ++x) {
        double sw = 0, sy = 0;
        for (int y = top; y < bottom; ++y) {
            int green = (pic.At(x, y) >> 8) & 0xFF;
            if (green) {
                sw += green / 255.0;
                sy += green / 255.0 * y;
                if (green < 255)
                    tones.insert(green);
            }
        }
        t.ink += sw;
        t.mv.push_back(sw > 0 ? (baseline - sy / sw) / (10.0 * g.pxmm) : 0.0);
    }
    t.tones = int(tones.size());
    return t;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    size_t n = std::min(a.size(), b.size());
    double ma = std::accumulate(a.begin(), a.begin() + n, 0.0) / n, mb = std::accumulate(b.begin(), b.begin() + n, 0.0) / n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

// Standard deviation of the 1 s moving average: how far the baseline wanders.
double Drift(const std::vector<double>& mv, int perSecond)
{
    std::vector<double> avg;
    for (size_t i = 0; i + perSecond <= mv.size(); i += perSecond / 4)
        avg.push_back(std::accumulate(mv.begin() + i, mv.begin() + i + perSecond, 0.0) / perSecond);
    double m = std::accumulate(avg.begin(), avg.end(), 0.0) / avg.size(), s = 0;
    for (double v : avg)
        s += (v - m) * (v - m);
    return std::sqrt(s / avg.size());
}

// Root mean square of the second difference between columns: the trace's high-frequency energy.
double Roughness(const std::vector<double>& mv)
{
    double s = 0;
    for (size_t i = 1; i + 1 < mv.size(); ++i) {
        double d = mv[i] - (mv[i - 1] + mv[i + 1]) / 2;
        s += d * d;
    }
    return mv.size() > 2 ? std::sqrt(s / (mv.size() - 2)) : 0.0;
}

double PeakToPeak(const std::vector<double>& mv)
{
    auto mm = std::minmax_element(mv.begin(), mv.end());
    return *mm.second - *mm.first;
}

// A host showing only the trace of format 26 (grid, labels and marks in the background colour).
struct TraceHost : CEcgTestHost
{
    explicit TraceHost(int cx = 1024, int cy = 768) : CEcgTestHost(cx, cy)
    {
        if (!Ok())
            return;
        Short(ECGDISPID_SetPreviewFlag, {VI2(1)});
        Short(ECGDISPID_SetDisplayFormat, {VI2(26)});
        SetColors(*this, RGB(0, 255, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0));
    }
    Trace Read() { return ReadLeadII(Capture()); }
};

// The picture written for review, and returned to be checked.
CEcgPicture Screenshot(CEcgTestHost& host, const wchar_t* name)
{
    CEcgPicture pic = host.Capture();
    EXPECT_FALSE(pic.Empty()) << name;
    if (pic.Empty())
        return pic;
    static_assert(sizeof(DWORD) == sizeof(uint32_t), "pixels are 32-bit");
    const Image image = Image::fromPixels(pic.cx, pic.cy, reinterpret_cast<const uint32_t*>(pic.px.data()));
    EXPECT_TRUE(image.writePng(ScreenshotDir() + L"\\" + name)) << name;
    return pic;
}

// What every picture of the review must show: mostly the background, the grid in its colour, and
// the unfiltered trace in exactly the waveform colour where it is asked for.
void ExpectDrawn(const CEcgPicture& pic, const wchar_t* name, COLORREF back, COLORREF grid, COLORREF wave = CLR_INVALID)
{
    if (pic.Empty())
        return;
    const std::string what(name, name + wcslen(name));
    EXPECT_EQ(CEcgPicture::Of(back), pic.Dominant()) << what << ": the background";
    EXPECT_GT(pic.Count(grid), 100) << what << ": the grid";
    if (wave != CLR_INVALID) {
        EXPECT_GT(pic.Count(wave), 100) << what << ": the trace";
    }
}

}  // namespace

TEST(EcgPicture, ItemColoursAppearWhereTheyBelong)
{
    CEcgTestHost host(1024, 768);
    ASSERT_TRUE(host.Ok());
    SetColors(host, kWave, kGrid, kBack, kText, kScale);
    CEcgPicture pic = host.Capture();
    ASSERT_EQ(1024, pic.cx);
    EXPECT_EQ(CEcgPicture::Of(kBack), pic.Dominant());
    EXPECT_EQ(CEcgPicture::Of(kBack), pic.At(1, 1)) << "top left corner is paper";
    EXPECT_GT(pic.Count(kGrid), 5000);
    EXPECT_GT(pic.Count(kWave), 3000);
    EXPECT_GT(pic.Count(kText), 100);
    EXPECT_GT(pic.Count(kScale), 200);
    // The calibration zone holds the scale colour and no trace.
    Geometry g(pic.cx);
    EXPECT_GT(pic.Count(kScale, 0, 0, int(g.gx0), pic.cy), 100);
    EXPECT_EQ(0, pic.Count(kWave, 0, 0, int(g.gx0) - 1, pic.cy));

    // Changing one item recolours exactly it.
    ASSERT_EQ(1, host.Short(ECGDISPID_SetItemColor, {VI2(0), VUI4(RGB(0, 128, 255))}));
    CEcgPicture after = host.Capture();
    EXPECT_EQ(0, after.Count(kWave));
    EXPECT_EQ(pic.Count(kWave), after.Count(RGB(0, 128, 255)));
    EXPECT_EQ(pic.Count(kText), after.Count(kText));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetItemColor, {VI2(2), VUI4(RGB(250, 250, 240))}));
    EXPECT_EQ(CEcgPicture::Of(RGB(250, 250, 240)), host.Capture().Dominant());
}

TEST(EcgPicture, GridStyleZeroIsDotsAndOneIsLines)
{
    for (int cx : {368, 1024}) {
        CEcgTestHost host(cx, cx == 368 ? 380 : 768);
        ASSERT_TRUE(host.Ok());
        SetColors(host, kWave, kGrid, kBack, kText, kScale);
        auto fullColumns = [&](const CEcgPicture& pic) {
            int n = 0;
            for (int x = 0; x < pic.cx; ++x)
                n += pic.Count(kGrid, x, 0, x + 1, pic.cy) > pic.cy * 7 / 10;
            return n;
        };
        ASSERT_EQ(1, host.Short(ECGDISPID_SetGridType, {VI2(1)}));
        CEcgPicture lines = host.Capture();
        ASSERT_EQ(1, host.Short(ECGDISPID_SetGridType, {VI2(0)}));
        CEcgPicture dots = host.Capture();
        // One line every 5 mm of the screen across the width.
        EXPECT_NEAR(cx / (5 * Geometry(cx).pxmm), fullColumns(lines), 2) << cx;
        EXPECT_EQ(0, fullColumns(dots)) << cx;
        EXPECT_GT(dots.Count(kGrid), lines.Count(kGrid) / 5) << cx << ": the dots are there";
        EXPECT_LT(dots.Count(kGrid), lines.Count(kGrid) * 7 / 10) << cx;
    }
}

// 25 mm/s and 10 mm/mV on the screen's millimetres whatever the control's size: the large squares
// 5 mm apart each way and the 1 mV pulse of every row 10 mm tall, as a ruler on the screen reads them.
TEST(EcgPicture, PaperIsInTheScreensMillimetres)
{
    const double pxmm = ScreenDpi() / 25.4;
    const SIZE sizes[] = {{368, 380}, {1024, 768}, {600, 300}};
    for (const SIZE& size : sizes) {
        CEcgTestHost host(size.cx, size.cy);
        ASSERT_TRUE(host.Ok());
        // Traces in the grid's colour: a flat stretch lying on a grid line would hide it otherwise.
        SetColors(host, kGrid, kGrid, kBack, kText, kScale);
        ASSERT_EQ(1, host.Short(ECGDISPID_SetPreviewFlag, {VI2(1)}));
        ASSERT_EQ(1, host.Short(ECGDISPID_SetGridType, {VI2(1)}));
        const CEcgPicture pic = host.Capture();
        ASSERT_FALSE(pic.Empty());
        const CEcgPaperRuler::Paper paper = CEcgPaperRuler(pic).Measure(kGrid, kScale, pxmm);
        EXPECT_GE(paper.xPitches.size(), size_t(size.cx / (5 * pxmm)) - 2) << size.cx;
        EXPECT_GE(paper.yPitches.size(), size_t(size.cy / (5 * pxmm)) - 2) << size.cy;
        for (double p : paper.xPitches)
            EXPECT_NEAR(5 * pxmm, p, 1.0) << size.cx << "x" << size.cy << ": large squares across";
        for (double p : paper.yPitches)
            EXPECT_NEAR(5 * pxmm, p, 1.0) << size.cx << "x" << size.cy << ": large squares down";
        EXPECT_EQ(3u, paper.pulseHeights.size()) << "a pulse a row of format 8";
        for (double h : paper.pulseHeights)
            EXPECT_NEAR(10 * pxmm, h, 1.0) << size.cx << "x" << size.cy << ": the 1 mV pulse";
        std::printf("%ldx%ld at %d DPI: %zu large squares across, %zu down, pulses %.1f px (10 mm = %.1f px)\n",
                    size.cx, size.cy, ScreenDpi(), paper.xPitches.size(), paper.yPitches.size(),
                    paper.pulseHeights.empty() ? 0.0 : paper.pulseHeights[0], 10 * pxmm);
    }
}

// Rows counted by their calibration pulses, columns by the lead-change marks, labels in every cell.
TEST(EcgPicture, EveryFormatShowsItsCellsAndLabels)
{
    struct Row
    {
        short format, preview;
        int rows, cols;
        bool rhythm;
    };
    const Row table[] = {
        {8, 1, 3, 4, false}, {2, 1, 3, 4, false}, {20, 1, 6, 2, false}, {14, 1, 6, 2, false},
        {26, 1, 6, 1, false}, {32, 1, 12, 1, false}, {8, 0, 3, 4, true}, {32, 0, 12, 1, false},
    };
    std::map<short, unsigned long long> hashes;
    for (const Row& r : table) {
        CEcgTestHost host(800, 768);
        ASSERT_TRUE(host.Ok());
        SetColors(host, kWave, kGrid, kBack, kText, kScale);
        ASSERT_EQ(1, host.Short(ECGDISPID_SetPreviewFlag, {VI2(r.preview)}));
        ASSERT_EQ(1, host.Short(ECGDISPID_SetDisplayFormat, {VI2(r.format)}));
        CEcgPicture pic = host.Capture();
        Geometry g(pic.cx);
        const int totalRows = r.rows + (r.rhythm ? 1 : 0);
        // The pulses' baselines: a row too low for the whole 10 mm pulse still shows its foot.
        EXPECT_EQ(totalRows, RunsInColumn(pic, int(std::lround(1.5 * g.pxmm)), kScale, 0, pic.cy))
            << "format " << r.format << " preview " << r.preview;
        EXPECT_EQ(r.cols - 1, MarkColumns(pic, kScale, int(g.gx0) + 2)) << "format " << r.format;
        // A label at the top left of every cell.
        int yTop = 0;
        if (r.preview == 0) {
            for (yTop = 0; yTop < 40 && pic.Count(kText, 0, yTop, pic.cx, yTop + 1) == 0; ++yTop) {}
            EXPECT_LT(yTop, 10) << "header line";
            for (; yTop < 60 && pic.Count(kText, 0, yTop, pic.cx, yTop + 1) > 0; ++yTop) {}
        }
        int cellsWithLabels = 0;
        const double colPx = g.ColumnPx(10.0 / r.cols, r.cols);
        for (int c = 0; c < r.cols; ++c)
            for (int row = 0; row < r.rows; ++row) {
                int top = int(row * (pic.cy - yTop) / double(totalRows)) + yTop;
                int left = int(g.gx0 + c * colPx);
                cellsWithLabels += pic.Count(kText, left, top, left + 40, top + 20) >= 5;
            }
        EXPECT_EQ(r.rows * r.cols, cellsWithLabels) << "format " << r.format;
        if (r.preview == 1)
            hashes[r.format] = pic.Hash();
    }
    EXPECT_EQ(6u, std::set<unsigned long long>({hashes[8], hashes[2], hashes[20], hashes[14], hashes[26], hashes[32]}).size())
        << "the six formats draw six different pictures";
}

// Synchronous columns show the same time window, continuous ones consecutive windows.
TEST(EcgPicture, SynchronousAndContinuousColumns)
{
    CEcgTestHost host(1024, 768);
    ASSERT_TRUE(host.Ok());
    ASSERT_EQ(1, host.Short(ECGDISPID_SetPreviewFlag, {VI2(1)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetDisplayFormat, {VI2(8)}));
    CEcgPicture sync = host.Capture();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetDisplayFormat, {VI2(2)}));
    CEcgPicture cont = host.Capture();
    Geometry g(1024);
    const int colPx = int(g.ColumnPx(2.5, 4));
    auto same = [&](int x0, int x1) {
        for (int y = 0; y < sync.cy; ++y)
            for (int x = x0; x < x1; ++x)
                if (sync.At(x, y) != cont.At(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(same(0, int(g.gx0) + colPx - 2)) << "first column: 0-2.5 s in both";
    EXPECT_FALSE(same(int(g.gx0) + colPx + 2, int(g.gx0) + 2 * colPx - 2)) << "second column differs";
}

// The recording in the DLL: twelve leads in the order I II III aVR aVL aVF V1..V6, in millivolts. The
// limb leads of a real recording obey Einthoven's and Goldberger's relations, which a swapped or
// misscaled lead breaks.
TEST(EcgSource, TwelveLeadsInTheirOrderAndInMillivolts)
{
    auto copy = reinterpret_cast<PFN_EcgViewerCopySourceLead>(EcgViewerExport("EcgViewerCopySourceLead"));
    ASSERT_NE(nullptr, copy);
    // Load the DLL's recording through a control, as the page does.
    CEcgTestHost host(200, 150);
    ASSERT_TRUE(host.Ok());
    EXPECT_EQ(-1, copy(-1, nullptr, 0));
    EXPECT_EQ(-1, copy(12, nullptr, 0));
    std::vector<std::vector<float>> lead(12, std::vector<float>(10000));
    for (int l = 0; l < 12; ++l)
        ASSERT_EQ(10000, copy(l, lead[l].data(), 10000)) << l;
    double worst[4] = {};
    for (int i = 0; i < 10000; ++i) {
        const double I = lead[0][i], II = lead[1][i];
        const double err[4] = {lead[2][i] - (II - I), lead[3][i] + (I + II) / 2, lead[4][i] - (I - II / 2),
                               lead[5][i] - (II - I / 2)};
        for (int k = 0; k < 4; ++k)
            worst[k] = std::max(worst[k], std::fabs(err[k]));
    }
    const char* names[4] = {"III = II - I", "aVR = -(I + II) / 2", "aVL = I - II / 2", "aVF = II - I / 2"};
    for (int k = 0; k < 4; ++k)
        EXPECT_LT(worst[k], 0.003) << names[k] << " (samples are whole microvolts)";
    // Lead II of a resting ECG: R waves of about a millivolt, an isoelectric line near 0.
    std::vector<double> ii(lead[1].begin(), lead[1].end());
    EXPECT_GT(PeakToPeak(ii), 0.8);
    EXPECT_LT(PeakToPeak(ii), 3.0);
    std::vector<double> sorted = ii;
    std::nth_element(sorted.begin(), sorted.begin() + 5000, sorted.end());
    EXPECT_LT(std::fabs(sorted[5000]), 0.2) << "median of lead II";
}

// With no filter, lead II read back from the picture follows the source samples.
TEST(EcgPicture, LeadTwoTraceCorrelatesWithTheSource)
{
    auto copy = reinterpret_cast<PFN_EcgViewerCopySourceLead>(EcgViewerExport("EcgViewerCopySourceLead"));
    auto rate = reinterpret_cast<PFN_EcgViewerSourceRate>(EcgViewerExport("EcgViewerSourceRate"));
    ASSERT_TRUE(copy && rate);
    // The recording the control draws: 10 s of lead II at 1000 Hz, as the DLL's resource holds it.
    const int fs = rate(), n = copy(1, nullptr, 0);
    ASSERT_EQ(1000, fs);
    ASSERT_EQ(10000, n);
    std::vector<float> src(n);
    ASSERT_EQ(n, copy(1, src.data(), n));
    // At a large size and at the page's preview width (3.6 s of the 10 at 96 DPI), tall enough for
    // the R waves of six rows at 10 mm/mV.
    const SIZE sizes[] = {{1024, 768}, {368, 900}};
    for (const SIZE& size : sizes) {
        TraceHost host(size.cx, size.cy);
        ASSERT_TRUE(host.Ok());
        Trace t = host.Read();
        // Resampled to the picture's columns: the mean of the samples that fall in each column. A sample
        // goes to the column nearest its time, so column x holds x - 0.5 <= t * 25 mm/s * px/mm < x + 0.5.
        Geometry g(size.cx);
        const double samplesPerColumn = fs / (25.0 * g.pxmm);
        std::vector<double> perColumn;
        for (size_t x = 0; x < t.mv.size(); ++x) {
            int n0 = std::max(0, int(std::ceil((x - 0.5) * samplesPerColumn)));
            int n1 = std::min(n, int(std::ceil((x + 0.5) * samplesPerColumn)));
            double sum = 0;
            for (int i = n0; i < n1; ++i)
                sum += src[i];
            perColumn.push_back(n1 > n0 ? sum / (n1 - n0) : 0.0);
        }
        EXPECT_NEAR(g.ColumnPx(10.0, 1), double(t.mv.size()), 1.0);
        double r = Correlation(t.mv, perColumn);
        EXPECT_GE(r, 0.95) << size.cx;
        std::printf("lead II readback vs source at %ldx%ld: r = %.4f over %zu columns, peak-to-peak %.3f mV (source "
                    "%.3f mV)\n",
                    size.cx, size.cy, r, t.mv.size(), PeakToPeak(t.mv), PeakToPeak(perColumn));
        // 10 mm/mV: the picture's amplitude is the recording's.
        EXPECT_NEAR(1.0, PeakToPeak(t.mv) / PeakToPeak(perColumn), 0.1) << size.cx;
    }
}

// Each filter measurably changes lead II of the recording. Measures: baseline drift (standard deviation
// of the 1 s average), ink (sum of trace coverage: noise above the columns' resolution thickens the
// trace), roughness (high-frequency energy between columns), peak-to-peak, and tone count. The
// recording is clean (lead II wanders by ~0.03 mV, its noise above 40 Hz is ~0.016 mV rms), so the
// bounds sit between what the filter does and what no change would give.
TEST(EcgPicture, FiltersChangeTheTrace)
{
    TraceHost host;
    ASSERT_TRUE(host.Ok());
    // None: baseline amplitude.
    Trace none1 = host.Read();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetBaselineAmplitude, {VI2(0)}));
    Trace none0 = host.Read();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetBaselineAmplitude, {VI2(2)}));
    Trace none2 = host.Read();
    const double d0 = Drift(none0.mv, 100), d1 = Drift(none1.mv, 100), d2 = Drift(none2.mv, 100);
    std::printf("none: drift b0 %.3f b1 %.3f b2 %.3f mV\n", d0, d1, d2);
    EXPECT_LT(d0, 0.6 * d1);
    EXPECT_GT(d2, 1.4 * d1);

    // Smooth Filter I: smoothness and tone steps.
    ASSERT_EQ(1, host.Short(ECGDISPID_SetBaselineAmplitude, {VI2(1)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetFilterType, {VI2(1)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetColorLevel, {VI2(1), VI2(8)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetSmoothness, {VI2(0)}));
    Trace s0 = host.Read();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetSmoothness, {VI2(1)}));
    Trace s1 = host.Read();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetSmoothness, {VI2(2)}));
    Trace s2 = host.Read();
    std::printf("I: ink s0 %.0f s1 %.0f s2 %.0f; roughness s0 %.4f s1 %.4f s2 %.4f mV\n", s0.ink, s1.ink, s2.ink,
                Roughness(s0.mv), Roughness(s1.mv), Roughness(s2.mv));
    EXPECT_LT(s1.ink, 0.9 * s0.ink) << "40 Hz: the noise above it thins the trace";
    EXPECT_LT(Roughness(s2.mv), 0.75 * Roughness(s1.mv)) << "20 Hz: smoother between columns";
    EXPECT_GT(Correlation(s2.mv, none1.mv), 0.9) << "smoothing keeps the waveform";
    ASSERT_EQ(1, host.Short(ECGDISPID_SetColorLevel, {VI2(1), VI2(2)}));
    Trace l2 = host.Read();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetColorLevel, {VI2(1), VI2(4)}));
    Trace l4 = host.Read();
    std::printf("I: tones level 2: %d, 4: %d, 8: %d\n", l2.tones, l4.tones, s2.tones);
    EXPECT_LE(l2.tones, 1);
    EXPECT_GT(l4.tones, l2.tones);
    EXPECT_GT(s2.tones, l4.tones);

    // Smooth Filter II: the monitoring band, against the unfiltered trace drawn the same way.
    ASSERT_EQ(1, host.Short(ECGDISPID_SetSmoothness, {VI2(0)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetColorLevel, {VI2(1), VI2(8)}));
    Trace raw8 = host.Read();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetFilterType, {VI2(2)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetColorLevel, {VI2(2), VI2(32)}));
    Trace ii32 = host.Read();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetColorLevel, {VI2(2), VI2(256)}));
    Trace ii256 = host.Read();
    std::printf("II: ink raw %.0f band %.0f; drift raw %.3f band %.3f mV; tones 32: %d, 256: %d\n", raw8.ink, ii32.ink,
                Drift(raw8.mv, 100), Drift(ii32.mv, 100), ii32.tones, ii256.tones);
    EXPECT_LT(ii32.ink, 0.9 * raw8.ink) << "the 40 Hz edge of the band";
    EXPECT_LT(Drift(ii32.mv, 100), 0.6 * Drift(raw8.mv, 100)) << "the 0.67 Hz edge of the band";
    EXPECT_GT(ii256.tones, ii32.tones);
    EXPECT_GT(ii32.tones, s2.tones);

    // Smooth Filter III: QRS amplitude, baseline, tone steps and gamma.
    ASSERT_EQ(1, host.Short(ECGDISPID_SetFilterType, {VI2(3)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetSmoothFilter3Params, {VR4(1.0f), VR4(1.0f), VI2(8), VR4(1.0f)}));
    Trace q1 = host.Read();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetSmoothFilter3Params, {VR4(2.0f), VR4(1.0f), VI2(8), VR4(1.0f)}));
    Trace q2 = host.Read();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetSmoothFilter3Params, {VR4(1.0f), VR4(2.0f), VI2(8), VR4(1.0f)}));
    Trace b2 = host.Read();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetSmoothFilter3Params, {VR4(1.0f), VR4(1.0f), VI2(1), VR4(1.0f)}));
    Trace lv1 = host.Read();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetSmoothFilter3Params, {VR4(1.0f), VR4(1.0f), VI2(8), VR4(0.5f)}));
    Trace g05 = host.Read();
    ASSERT_EQ(1, host.Short(ECGDISPID_SetSmoothFilter3Params, {VR4(1.0f), VR4(1.0f), VI2(8), VR4(4.0f)}));
    Trace g4 = host.Read();
    std::printf("III: p2p q1 %.2f q2 %.2f mV; drift b1 %.3f b2 %.3f; tones lv1 %d lv8 %d; ink g0.5 %.0f g4 %.0f\n",
                PeakToPeak(q1.mv), PeakToPeak(q2.mv), Drift(q1.mv, 100), Drift(b2.mv, 100), lv1.tones, q1.tones,
                g05.ink, g4.ink);
    EXPECT_GT(PeakToPeak(q2.mv), 1.3 * PeakToPeak(q1.mv)) << "the QRS band doubled (the R wave's slow part is not)";
    EXPECT_GT(Drift(b2.mv, 100), 1.5 * Drift(q1.mv, 100));
    EXPECT_EQ(0, lv1.tones) << "one tone step: hard edges";
    EXPECT_GT(q1.tones, 4);
    EXPECT_GT(g4.ink, 1.2 * g05.ink);
    EXPECT_LT(q1.ink, 0.9 * raw8.ink) << "III also removes the noise above 40 Hz";
}

// A picture made without a window (IViewObject2::Draw, e.g. for printing) has the same content.
TEST(EcgPicture, DrawIntoAnyDeviceContext)
{
    CEcgTestHost host(368, 380);
    ASSERT_TRUE(host.Ok());
    CEcgPicture shown = host.Capture();
    CEcgPicture drawn = CEcgPicture::DrawnBy(host.Dispatch(), 368, 380);
    ASSERT_EQ(shown.px.size(), drawn.px.size());
    int differ = 0;
    for (size_t i = 0; i < shown.px.size(); ++i)
        differ += drawn.px[i] != shown.px[i];
    EXPECT_EQ(0, differ);
}

// 100 controls made and torn down in one process leave no object, no GDI object and an unloadable DLL.
TEST(EcgLifetime, HundredCreateDestroyCyclesLeaveNothing)
{
    const LONG frameworkGdi = CGdiObject::GetLiveCount();
    {
        CEcgTestHost warm;
        ASSERT_TRUE(warm.Ok());
    }
    auto live = reinterpret_cast<PFN_EcgViewerLiveObjects>(EcgViewerExport("EcgViewerLiveObjects"));
    auto gdi = reinterpret_cast<PFN_EcgViewerLiveGdiObjects>(EcgViewerExport("EcgViewerLiveGdiObjects"));
    auto canUnload = reinterpret_cast<HRESULT(WINAPI*)()>(EcgViewerExport("DllCanUnloadNow"));
    ASSERT_TRUE(live && gdi && canUnload);
    LONG gdiWhileLive = 0;
    for (int i = 0; i < 100; ++i) {
        CEcgTestHost host(200 + i, 150 + i);
        ASSERT_TRUE(host.Ok()) << i;
        host.Short(ECGDISPID_SetDisplayFormat, {VI2(short(i % 2 ? 32 : 8))});
        host.Short(ECGDISPID_SetFilterType, {VI2(short(i % 4))});
        ASSERT_FALSE(host.Capture().Empty());
        gdiWhileLive = std::max(gdiWhileLive, gdi());
        if (i % 2)
            host.DestroyParent();  // the window goes first, with its parent
    }
    EXPECT_GT(gdiWhileLive, 0) << "the count sees the back buffer";
    EXPECT_EQ(0, live());
    EXPECT_EQ(0, gdi());
    EXPECT_EQ(S_OK, canUnload());
    EXPECT_EQ(frameworkGdi, CGdiObject::GetLiveCount());
}

TEST(EcgLifetime, SiteSurvivesTheParentGoingFirst)
{
    auto live = reinterpret_cast<PFN_EcgViewerLiveObjects>(EcgViewerExport("EcgViewerLiveObjects"));
    CEcgTestHost host;
    ASSERT_TRUE(host.Ok());
    HWND hCtrl = host.Control();
    ASSERT_TRUE(IsWindow(hCtrl));
    EXPECT_EQ(3123, GetDlgCtrlID(hCtrl));
    EXPECT_TRUE(GetWindowLongW(hCtrl, GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(IsWindowVisible(hCtrl));
    host.DestroyParent();
    EXPECT_FALSE(IsWindow(hCtrl));
    EXPECT_EQ(nullptr, host.Site()->GetWindow());
    // Calls still work on the windowless control: the state is kept.
    EXPECT_EQ(1, host.Short(ECGDISPID_SetGridType, {VI2(1)}));
    EXPECT_EQ(1, host.Short(ECGDISPID_GetGridType, {}));
    EXPECT_EQ(1, live());
}

TEST(EcgScreenshots, FormatsAndFiltersForReview)
{
    // The control's own colours (none set): waveform, grid, background.
    const COLORREF wave = RGB(0, 255, 0), grid = RGB(128, 0, 0), back = RGB(0, 0, 0);
    const short formats[] = {8, 2, 20, 14, 26, 32};
    for (short f : formats) {
        wchar_t name[64];
        {
            CEcgTestHost host(368, 380);  // the page's preview size, in preview mode
            ASSERT_TRUE(host.Ok());
            host.Short(ECGDISPID_SetPreviewFlag, {VI2(1)});
            host.Short(ECGDISPID_SetDisplayFormat, {VI2(f)});
            swprintf(name, 64, L"ecg_preview_format%02d.png", f);
            ExpectDrawn(Screenshot(host, name), name, back, grid, wave);
        }
        {
            CEcgTestHost host(1024, 768);
            ASSERT_TRUE(host.Ok());
            host.Short(ECGDISPID_SetDisplayFormat, {VI2(f)});
            host.Short(ECGDISPID_SetGridType, {VI2(1)});
            swprintf(name, 64, L"ecg_full_format%02d.png", f);
            ExpectDrawn(Screenshot(host, name), name, back, grid, wave);
        }
    }
    // Each filter picture differs from the unfiltered one: the filter reached the drawing.
    CEcgTestHost host(1024, 768);
    ASSERT_TRUE(host.Ok());
    host.Short(ECGDISPID_SetDisplayFormat, {VI2(26)});
    host.Short(ECGDISPID_SetGridType, {VI2(1)});
    const CEcgPicture none = Screenshot(host, L"ecg_filter0_none.png");
    ExpectDrawn(none, L"ecg_filter0_none.png", back, grid, wave);
    auto expectFiltered = [&](const wchar_t* shot) {
        const CEcgPicture pic = Screenshot(host, shot);
        ExpectDrawn(pic, shot, back, grid);
        EXPECT_NE(none.Hash(), pic.Hash()) << std::string(shot, shot + wcslen(shot)) << ": the same as unfiltered";
    };
    host.Short(ECGDISPID_SetBaselineAmplitude, {VI2(0)});
    expectFiltered(L"ecg_filter0_baseline0.png");
    host.Short(ECGDISPID_SetBaselineAmplitude, {VI2(2)});
    expectFiltered(L"ecg_filter0_baseline2.png");
    host.Short(ECGDISPID_SetBaselineAmplitude, {VI2(1)});
    host.Short(ECGDISPID_SetFilterType, {VI2(1)});
    host.Short(ECGDISPID_SetColorLevel, {VI2(1), VI2(8)});
    expectFiltered(L"ecg_filter1_smooth1_level8.png");
    host.Short(ECGDISPID_SetSmoothness, {VI2(2)});
    expectFiltered(L"ecg_filter1_smooth2_level8.png");
    host.Short(ECGDISPID_SetFilterType, {VI2(2)});
    host.Short(ECGDISPID_SetColorLevel, {VI2(2), VI2(256)});
    expectFiltered(L"ecg_filter2_level256.png");
    host.Short(ECGDISPID_SetFilterType, {VI2(3)});
    host.Short(ECGDISPID_SetSmoothFilter3Params, {VR4(2.0f), VR4(1.0f), VI2(8), VR4(4.0f)});
    expectFiltered(L"ecg_filter3_qrs2_gamma4.png");
    // Paper look, to show the colours are the caller's.
    SetColors(host, RGB(0, 0, 0), RGB(240, 150, 150), RGB(255, 250, 250), RGB(0, 0, 128), RGB(0, 0, 0));
    host.Short(ECGDISPID_SetFilterType, {VI2(0)});
    host.Short(ECGDISPID_SetDisplayFormat, {VI2(8)});
    ExpectDrawn(Screenshot(host, L"ecg_paper_colours_format08.png"), L"ecg_paper_colours_format08.png",
                RGB(255, 250, 250), RGB(240, 150, 150), RGB(0, 0, 0));
}
