/*
 * Draws a 12-lead ECG sheet into an off-screen 32-bit DIB at true paper scale. Render runs the
 * whole path: EnsureBuffer provides the bitmap, LayOutPaper turns format, size and DPI into
 * millimetre scales and row heights, LayOutCells cuts the sheet into one rectangle per lead, and
 * the drawing steps paint background, grid, traces, marks and labels over each other. Both trace
 * styles take their points from TracePath. Some steps write pixels directly and others use GDI on
 * the same bitmap, so flushes separate them. The DPI, font and buffer members are shared state
 * that Render sets before drawing.
 */
#include "CEcgRenderer.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

// The scale is fixed: at 96 DPI a millimetre is about 3.78 px, so one second takes 94.5 px and 1
// mV takes 37.8 px. Caption spells out the same speed and gain as text and must change together
// with these.
constexpr double kMmPerSecond = 25.0;
constexpr double kMmPerMv = 10.0;
constexpr double kCalZoneMm = 8.0;
constexpr double kMmPerInch = 25.4;

// A length given in pixels of a 96 DPI screen, on a device of nDpi.
int Device(int nPixels96, int nDpi) { return MulDiv(nPixels96, nDpi, 96); }

// COLORREF 0x00BBGGRR to DIB pixel 0x00RRGGBB.
DWORD ToPixel(COLORREF cr) { return (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr); }

// Mixes each channel separately: a = 0 keeps under and a = 1 gives over. With under 255, over 0
// and a = 0.45 the channel becomes 140. Outside 0 to 1 a result could leave its 8 bits and spill
// into the neighbouring channel.
DWORD BlendPixel(DWORD under, DWORD over, double a)
{
    auto ch = [&](int shift) {
        double u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        return DWORD(std::lround(u + (o - u) * a)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

// dColSeconds is the longest time one column may show. With bSync every column starts at second 0;
// without it each column goes on where the one before it stopped.
struct FormatLayout
{
    int nRows, nCols;
    double dColSeconds;
    bool bSync;
    const wchar_t* pszName;
};

// In each case rows times columns is 12 and columns times seconds is 10, so a full-width sheet
// shows twelve leads over ten seconds. An unknown format number falls back to 3x4 synchronous.
FormatLayout LayoutOf(int nFormat)
{
    switch (nFormat) {
    case 2: return {3, 4, 2.5, false, L"3x4 continuous"};
    case 20: return {6, 2, 5.0, true, L"6x2 synchronous"};
    case 14: return {6, 2, 5.0, false, L"6x2 continuous"};
    case 26: return {6, 1, 10.0, false, L"6x1"};
    case 32: return {12, 1, 10.0, false, L"12x1"};
    default: return {3, 4, 2.5, true, L"3x4 synchronous"};
    }
}

const wchar_t* FilterName(int nType)
{
    static const wchar_t* const names[] = {L"no filter", L"Smooth Filter I", L"Smooth Filter II", L"Smooth Filter III"};
    return nType >= 0 && nType <= 3 ? names[nType] : L"";
}

}  // namespace

std::wstring CEcgRenderer::Caption(const EcgViewerState& st)
{
    return std::wstring(L"25 mm/s   10 mm/mV   ") + LayoutOf(st.nFormat).pszName + L"   " + FilterName(st.nFilterType);
}

void CEcgRenderer::Free()
{
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back in
    // before m_bmp is reset. The DC itself is deleted last.
    if (m_dc && m_hOldBmp)
        SelectObject(m_dc.Get(), m_hOldBmp);
    m_hOldBmp = nullptr;
    m_bmp.Reset(nullptr);
    m_font.Reset(nullptr);
    m_dc.Reset(nullptr);
    m_bits = nullptr;
    m_cx = m_cy = 0;
    m_nDpiX = m_nDpiY = 0;
    m_nFontHeight = 0;
}

bool CEcgRenderer::EnsureBuffer(HDC hdcRef, int cx, int cy)
{
    // An unchanged size reuses the bitmap with its old picture still in it; Render's background
    // fill is what clears it.
    if (m_dc && m_bmp && cx == m_cx && cy == m_cy)
        return true;
    if (!m_dc) {
        m_dc.Reset(CreateCompatibleDC(hdcRef));
        if (!m_dc)
            return false;
    }
    if (m_hOldBmp)
        SelectObject(m_dc.Get(), m_hOldBmp);
    m_hOldBmp = nullptr;
    m_bmp.Reset(nullptr);
    m_bits = nullptr;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows have no padding, so a row is exactly cx DWORDs long.
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    // The pixel memory belongs to the bitmap, so m_bits is valid only while m_bmp holds this one.
    m_bmp.Reset(CreateDIBSection(m_dc.Get(), &bi, DIB_RGB_COLORS, &pBits, nullptr, 0));
    if (!m_bmp || !pBits) {
        m_bmp.Reset(nullptr);
        // A zero size keeps the early return from matching, so the next call tries again. The DC
        // is kept for that.
        m_cx = m_cy = 0;
        return false;
    }
    m_hOldBmp = SelectObject(m_dc.Get(), m_bmp.Get());
    m_bits = static_cast<DWORD*>(pBits);
    m_cx = cx;
    m_cy = cy;
    return true;
}

void CEcgRenderer::Fill(const RECT& rc, COLORREF cr)
{
    // The rectangle is clipped to the buffer, so it may reach beyond it on any side.
    DWORD px = ToPixel(cr);
    for (int y = std::max(0L, rc.top); y < std::min<LONG>(m_cy, rc.bottom); ++y)
        for (int x = std::max(0L, rc.left); x < std::min<LONG>(m_cx, rc.right); ++x)
            Pixel(x, y) = px;
}

void CEcgRenderer::DrawGrid(const EcgViewerState& st, int yTop, Scale mm, double gx0)
{
    const DWORD major = ToPixel(st.colors[ECGITEM_GRID]);
    const DWORD minor = BlendPixel(ToPixel(st.colors[ECGITEM_BACKGROUND]), major, 0.45);
    // Below 3 px per millimetre the small squares are left out: 96 DPI (3.78 px) shows them, 72
    // DPI (2.83 px) does not.
    const bool bSmall = std::min(mm.x, mm.y) >= 3.0;
    const bool bDots = st.nGridType == 0;
    // Grid step 0 lies on gx0, where the traces begin, so large lines fall on the start of time.
    // Steps to its left are negative: the 8 mm calibration zone gives kFirst = -8.
    const int kFirst = -int(std::ceil(gx0 / mm.x));
    const int kLast = int((m_cx - gx0) / mm.x);
    const int jLast = int((m_cy - yTop) / mm.y);
    // Every grid position is rounded once: the rounding is the costly part of a dot.
    std::vector<int> xs, ys;
    for (int k = kFirst; k <= kLast; ++k)
        xs.push_back(int(std::lround(gx0 + k * mm.x)));
    for (int j = 0; j <= jLast; ++j)
        ys.push_back(yTop + int(std::lround(j * mm.y)));
    // xs starts at kFirst, so a smaller k would index before its beginning.
    auto xOf = [&](int k) { return xs[size_t(k - kFirst)]; };
    auto yOf = [&](int j) { return ys[size_t(j)]; };
    // Besides the buffer edges this also cuts at yTop, which keeps the header strip free of grid.
    auto put = [&](int x, int y, DWORD px) {
        if (x >= 0 && x < m_cx && y >= yTop && y < m_cy)
            Pixel(x, y) = px;
    };
    if (bSmall) {
        if (bDots) {
            for (int k = kFirst; k <= kLast; ++k)
                for (int j = 0; j <= jLast; ++j)
                    put(xOf(k), yOf(j), minor);
        } else {
            for (int k = kFirst; k <= kLast; ++k)
                for (int y = yTop; y < m_cy; ++y)
                    put(xOf(k), y, minor);
            for (int j = 0; j <= jLast; ++j)
                for (int x = 0; x < m_cx; ++x)
                    put(x, yOf(j), minor);
        }
    }
    // Large squares, every 5 mm.
    const int kMajorFirst = kFirst - ((kFirst % 5) + 5) % 5;
    if (bDots) {
        // Dots along the large lines, at the small-square steps or at least 2 px apart.
        const double stepX = std::max(mm.x, 2.0), stepY = std::max(mm.y, 2.0);
        std::vector<int> dotYs, dotXs;
        for (double y = yTop; y < m_cy; y += stepY)
            dotYs.push_back(int(std::lround(y)));
        // The starting point is shifted by whole steps from gx0, so one dot lands on gx0 itself
        // and the first lies less than one step from the left edge.
        for (double x = gx0 - std::floor(gx0 / stepX) * stepX; x < m_cx; x += stepX)
            dotXs.push_back(int(std::lround(x)));
        // The first large line may lie left of the paper, where no position was rounded.
        for (int k = kMajorFirst; k <= kLast; k += 5) {
            const int x = k >= kFirst ? xOf(k) : int(std::lround(gx0 + k * mm.x));
            for (int y : dotYs)
                put(x, y, major);
        }
        for (int j = 0; j <= jLast; j += 5)
            for (int x : dotXs)
                put(x, yOf(j), major);
    } else {
        for (int k = kMajorFirst; k <= kLast; k += 5) {
            const int x = k >= kFirst ? xOf(k) : int(std::lround(gx0 + k * mm.x));
            for (int y = yTop; y < m_cy; ++y)
                put(x, y, major);
        }
        for (int j = 0; j <= jLast; j += 5)
            for (int x = 0; x < m_cx; ++x)
                put(x, yOf(j), major);
    }
}

// Reduces the samples of a cell to at most four points per pixel column: first, lowest, highest
// and last. Narrow spikes survive even when many samples share a column; at 1000 samples per
// second and 96 DPI that is about 10 or 11.
std::vector<CEcgRenderer::PathPoint> CEcgRenderer::TracePath(const Cell& cell, const CEcgSignal& signal, Scale mm)
{
    std::vector<PathPoint> path;
    const float* samples = signal.Lead(cell.nLead);
    // The range is half open: at 500 samples per second, a cell starting at 2.5 s and lasting 2.5
    // s takes samples 1250 to 2499. It is clipped to the recording, and a cell with fewer than two
    // samples left gives an empty path.
    const int n0 = std::max(0, int(cell.dStart * signal.Rate()));
    const int n1 = std::min(signal.Samples(), int((cell.dStart + cell.dDuration) * signal.Rate()));
    if (n1 - n0 < 2)
        return path;
    path.reserve(size_t(cell.rc.right - cell.rc.left + 2) * 4);
    // Cell-relative, pixel (px, py) spanning [px, px + 1) x [py, py + 1): a sample lands in the pixel
    // nearest its position.
    const double y0 = cell.yBaseline - cell.rc.top + 0.5;
    PathPoint first = {}, lo = {}, hi = {}, last = {};
    int nLo = 0, nHi = 0, column = 0;
    auto flush = [&] {
        // The extremes are added in the order they occurred, so the line does not run back in
        // time. For y values 5, 9, 2, 6 the path gets exactly these four; a flat column collapses
        // to one point because repeats are dropped.
        for (const PathPoint& p : {first, nLo < nHi ? lo : hi, nLo < nHi ? hi : lo, last})
            if (path.empty() || path.back().x != p.x || path.back().y != p.y)
                path.push_back(p);
    };
    for (int n = n0; n < n1; ++n) {
        const double t = double(n) / signal.Rate() - cell.dStart;
        // The half pixel puts a sample at the centre of its pixel. Screen y grows downwards, so a
        // positive voltage is subtracted, and lo, the smallest y, is the highest voltage.
        const PathPoint p = {t * kMmPerSecond * mm.x + 0.5, y0 - samples[n] * kMmPerMv * mm.y};
        const int c = int(std::floor(p.x));
        if (n > n0 && c == column) {
            if (p.y < lo.y)
                lo = p, nLo = n;
            if (p.y > hi.y)
                hi = p, nHi = n;
            last = p;
            continue;
        }
        if (n > n0)
            flush();
        first = lo = hi = last = p;
        nLo = nHi = n;
        column = c;
    }
    // The loop flushes a column only when the next one begins, so the final column has to be
    // written here.
    flush();
    return path;
}

void CEcgRenderer::DrawTraceHard(const Cell& cell, const CEcgSignal& signal, Scale mm, COLORREF cr)
{
    std::vector<POINT> pts;
    for (const PathPoint& p : TracePath(cell, signal, mm)) {
        POINT pt = {cell.rc.left + LONG(std::floor(p.x)), cell.rc.top + LONG(std::floor(p.y))};
        if (pts.empty() || pts.back().x != pt.x || pts.back().y != pt.y)
            pts.push_back(pt);
    }
    if (pts.empty())
        return;
    // Polyline needs at least two points, and a path can shrink to one when all its points fall
    // into the same pixel.
    if (pts.size() == 1)
        pts.push_back(pts.back());
    CEcgGdiHandle<HPEN> pen(CreatePen(PS_SOLID, 1, cr));
    if (!pen)
        return;
    HDC hdc = m_dc.Get();
    // The clip keeps a tall deflection inside its own row. RestoreDC takes it off again, since
    // clips add up and the next cell would otherwise be cut to nothing.
    int nSaved = SaveDC(hdc);
    IntersectClipRect(hdc, cell.rc.left, cell.rc.top, cell.rc.right, cell.rc.bottom);
    {
        CEcgSelect sel(hdc, pen.Get());
        Polyline(hdc, pts.data(), int(pts.size()));
    }
    if (nSaved)
        RestoreDC(hdc, nSaved);
}

// Paints a smoothed trace without GDI, in two passes: first the coverage of each cell pixel over
// all segments, then the blend into the buffer. nLevels and dGamma must be positive, as both are
// used as divisors.
void CEcgRenderer::DrawTraceToned(const Cell& cell, const CEcgSignal& signal, Scale mm, COLORREF cr,
                                  int nLevels, double dGamma)
{
    const RECT& rc = cell.rc;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    const std::vector<PathPoint> path = TracePath(cell, signal, mm);
    if (path.size() < 2 || w <= 0 || h <= 0)
        return;
    // The buffer is a member so that its memory is reused from cell to cell, but it must be zeroed
    // for each one.
    m_coverage.assign(size_t(w) * h, 0.0f);
    for (size_t k = 1; k < path.size(); ++k) {
        const double xa = path[k - 1].x, ya = path[k - 1].y, xb = path[k].x, yb = path[k].y;
        // Coverage from the distance of each pixel centre to the segment: full within 0.2 px, none
        // beyond 1.2 px; the strongest segment wins.
        const int xlo = std::max(0, int(std::floor(std::min(xa, xb) - 1.5)));
        // The search box reaches 1.5 px past the segment, enough for each pixel centre within the
        // 1.2 px limit. It is also clipped to the cell, so no trace runs into its neighbour.
        const int xhi = std::min(w - 1, int(std::ceil(std::max(xa, xb) + 1.5)));
        const int ylo = std::max(0, int(std::floor(std::min(ya, yb) - 1.5)));
        const int yhi = std::min(h - 1, int(std::ceil(std::max(ya, yb) + 1.5)));
        const double dx = xb - xa, dy = yb - ya, len2 = dx * dx + dy * dy;
        for (int py = ylo; py <= yhi; ++py)
            for (int px = xlo; px <= xhi; ++px) {
                double cx = px + 0.5 - xa, cy = py + 0.5 - ya;
                // u is the nearest point along the segment, from 0 at its start to 1 at its end. A
                // segment of zero length is treated as a point, which avoids dividing by zero.
                double u = len2 > 0 ? std::clamp((cx * dx + cy * dy) / len2, 0.0, 1.0) : 0.0;
                double ex = cx - u * dx, ey = cy - u * dy;
                float c = float(std::clamp(1.2 - std::sqrt(ex * ex + ey * ey), 0.0, 1.0));
                float& slot = m_coverage[size_t(py) * w + px];
                // Taking the maximum instead of a sum keeps the joints between segments from
                // turning darker than the line.
                slot = std::max(slot, c);
            }
    }
    // Tone steps: coverage rounded to multiples of 1/levels, then the gamma curve.
    const DWORD wave = ToPixel(cr);
    const double invGamma = 1.0 / dGamma;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            float c = m_coverage[size_t(py) * w + px];
            if (c <= 0.0f)
                continue;
            // With 4 levels a coverage of 0.4 becomes 2/4 = 0.5, and a gamma of 2 lifts that to
            // 0.71. A coverage of 0.1 rounds to 0 and leaves the pixel alone.
            double q = std::round(c * nLevels) / nLevels;
            if (q <= 0.0)
                continue;
            double a = std::pow(q, invGamma);
            int x = rc.left + px, y = rc.top + py;
            if (x >= 0 && x < m_cx && y >= 0 && y < m_cy)
                Pixel(x, y) = a >= 1.0 ? wave : BlendPixel(Pixel(x, y), wave, a);
        }
}

// Reads m_nDpiX and m_nDpiY, so Render must have set them. It also replaces m_font when the wanted
// height changes.
CEcgRenderer::Paper CEcgRenderer::LayOutPaper(const EcgViewerState& st, int cx, int cy)
{
    const FormatLayout fl = LayoutOf(st.nFormat);
    Paper paper = {};
    paper.nRows = fl.nRows;
    paper.nCols = fl.nCols;
    paper.bSync = fl.bSync;
    paper.pszFormatName = fl.pszName;
    // Four-column formats get an extra full-width row outside preview, so 3x4 is divided into four
    // rows.
    paper.bRhythm = st.nPreview == 0 && fl.nCols == 4;
    const int nRows = fl.nRows + (paper.bRhythm ? 1 : 0);
    paper.mm = {m_nDpiX / kMmPerInch, m_nDpiY / kMmPerInch};
    paper.gx0 = kCalZoneMm * paper.mm.x;
    // Seconds of paper right of the calibration zone; each column gets its share, at most the format's.
    const double dFitSeconds = std::max(0.0, (cx - paper.gx0) / paper.mm.x / kMmPerSecond);
    // On a narrow sheet time is cut and the scale stays true. 800 px at 96 DPI leaves about 8.15
    // s, so four columns show 2.04 s each instead of 2.5, and the rhythm row shows 8.15 s.
    paper.dColSeconds = std::min(fl.dColSeconds, dFitSeconds / fl.nCols);
    paper.dRhythmSeconds = std::min(10.0, dFitSeconds);

    // Font for labels, scaled to the rows; kept while its height fits.
    const int yHeaderGuess = st.nPreview == 0 ? Device(18, m_nDpiY) : 0;
    // The header height depends on the font and the font on the row height, so a guessed header of
    // 18 px (at 96 DPI) breaks the circle. A height of 600 with four rows gives 145.5 px a row; 28
    // % of that is 40, clamped to 16.
    const double rowGuess = double(cy - yHeaderGuess) / nRows;
    const int nFont = std::clamp(int(rowGuess * 0.28), Device(10, m_nDpiY), Device(16, m_nDpiY));
    if (!m_font || m_nFontHeight != nFont) {
        m_font.Reset(CreateFontW(-nFont, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"));
        m_nFontHeight = m_font ? nFont : 0;
    }
    paper.yTop = st.nPreview == 0 ? nFont + Device(6, m_nDpiY) : 0;
    paper.rowH = double(cy - paper.yTop) / nRows;

    // The 0 mV line at 58 % of the row, lower (at most at 75 %) where that leaves the 1 mV pulse room.
    const double dPulsePx = kMmPerMv * paper.mm.y;
    // At 96 DPI the pulse needs about 41 px. A row of 144.5 px keeps 58 %, giving 84; a row of 50
    // px would have only 29 above the line, so the line moves down to its limit of 75 %, giving
    // 38.
    paper.yBaseline = int(std::lround(std::max(paper.rowH * 0.58, std::min(dPulsePx + 3, paper.rowH * 0.75))));
    return paper;
}

// Cells come column by column, so in a 3x4 sheet lead 3 is the top of the second column.
std::vector<CEcgRenderer::Cell> CEcgRenderer::LayOutCells(const Paper& paper, int cy)
{
    std::vector<Cell> cells;
    const double colPx = paper.dColSeconds * kMmPerSecond * paper.mm.x;
    for (int c = 0; c < paper.nCols; ++c)
        for (int r = 0; r < paper.nRows; ++r) {
            Cell cell;
            cell.nLead = c * paper.nRows + r;
            int top = paper.yTop + int(std::lround(r * paper.rowH));
            int bottom = paper.yTop + int(std::lround((r + 1) * paper.rowH));
            // Neighbouring cells round the same product for their common edge, so there is neither
            // a gap nor an overlap between them.
            cell.rc = {LONG(std::lround(paper.gx0 + c * colPx)), top, LONG(std::lround(paper.gx0 + (c + 1) * colPx)),
                       bottom};
            cell.yBaseline = top + paper.yBaseline;
            // The start uses the possibly shortened column time, so continuous columns join
            // without a gap: with 2.04 s columns the second begins at 2.04 s.
            cell.dStart = paper.bSync ? 0.0 : c * paper.dColSeconds;
            cell.dDuration = paper.dColSeconds;
            cell.bFirstColumn = c == 0;
            cells.push_back(cell);
        }
    if (paper.bRhythm) {
        Cell cell;
        cell.nLead = 1;
        int top = paper.yTop + int(std::lround(paper.nRows * paper.rowH));
        // The bottom is cy itself, so no rounding can leave a strip under the last row.
        cell.rc = {LONG(std::lround(paper.gx0)), top,
                   LONG(std::lround(paper.gx0 + paper.dRhythmSeconds * kMmPerSecond * paper.mm.x)), cy};
        cell.yBaseline = top + paper.yBaseline;
        cell.dStart = 0.0;
        cell.dDuration = paper.dRhythmSeconds;
        cell.bFirstColumn = true;
        cells.push_back(cell);
    }
    return cells;
}

void CEcgRenderer::DrawTraces(const EcgViewerState& st, const CEcgSignal& signal, const std::vector<Cell>& cells,
                              Scale mm)
{
    // Toned traces write the DIB directly, hard ones go through GDI afterwards.
    const COLORREF wave = st.colors[ECGITEM_WAVE];
    // Zero levels selects the hard GDI line. That covers filter type 0, unknown types and a filter
    // whose level setting is 0.
    int nLevels = 0;
    double dGamma = 1.0;
    switch (st.nFilterType) {
    case 1: nLevels = st.nColorLevel1; break;
    case 2: nLevels = st.nColorLevel2; break;
    case 3: nLevels = st.nColorLevel3; dGamma = st.fGamma; break;
    default: break;
    }
    for (const Cell& cell : cells) {
        if (nLevels > 0)
            DrawTraceToned(cell, signal, mm, wave, nLevels, dGamma);
    }
    GdiFlush();
    for (const Cell& cell : cells) {
        if (nLevels == 0)
            DrawTraceHard(cell, signal, mm, wave);
    }
}

void CEcgRenderer::DrawCalibrationMarks(const std::vector<Cell>& cells, Scale mm)
{
    HDC hdc = m_dc.Get();
    // Measured from the left edge of the buffer, not from gx0. The pulse ends at 8 mm, exactly
    // where the first column's trace begins; its top is 5 mm wide (0.2 s) and 10 mm high (1 mV).
    auto X = [&](double dMm) { return LONG(std::lround(dMm * mm.x)); };
    for (const Cell& cell : cells) {
        int yb = cell.yBaseline, yp = yb - int(std::lround(kMmPerMv * mm.y));
        if (cell.bFirstColumn) {
            // Cut at the row's edges, as the row's trace is.
            int nSaved = SaveDC(hdc);
            IntersectClipRect(hdc, 0, cell.rc.top, m_cx, cell.rc.bottom);
            POINT pulse[] = {{X(1), yb}, {X(2), yb}, {X(2), yp}, {X(7), yp}, {X(7), yb}, {X(8), yb}};
            Polyline(hdc, pulse, 6);
            if (nSaved)
                RestoreDC(hdc, nSaved);
        } else {
            int h = std::max(3, int(std::lround(2.5 * mm.y)));
            // Polyline leaves out its end point with a thin pen, hence the extra pixel at the
            // bottom that keeps the mark even around the baseline.
            POINT mark[] = {{cell.rc.left, yb - h}, {cell.rc.left, yb + h + 1}};
            Polyline(hdc, mark, 2);
        }
    }
}

void CEcgRenderer::DrawTicks(const Paper& paper)
{
    HDC hdc = m_dc.Get();
    const double dStripSeconds = paper.bRhythm ? paper.dRhythmSeconds : paper.nCols * paper.dColSeconds;
    const int tick = std::max(3, int(std::lround(paper.mm.y)));
    // The small addition keeps the last tick when a sum of fitted columns comes out just under a
    // whole second. A strip of 8.15 s gets ticks at 0 to 8.
    for (int s = 0; s <= int(dStripSeconds + 1e-9); ++s) {
        LONG x = LONG(std::lround(paper.gx0 + s * kMmPerSecond * paper.mm.x));
        // A tick that falls on the right edge is moved one pixel in, so it stays visible.
        if (x >= m_cx)
            x = m_cx - 1;
        POINT t[] = {{x, m_cy - 1 - tick}, {x, m_cy}};
        Polyline(hdc, t, 2);
    }
}

void CEcgRenderer::DrawLabels(const EcgViewerState& st, const std::vector<Cell>& cells, const Paper& paper)
{
    // Without a font the sheet is still drawn, only without lead names and header.
    if (!m_font)
        return;
    HDC hdc = m_dc.Get();
    CEcgSelect sel(hdc, m_font.Get());
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, st.colors[ECGITEM_LEADTEXT]);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    for (const Cell& cell : cells) {
        const wchar_t* name = CEcgSignal::LeadName(cell.nLead);
        TextOutW(hdc, cell.rc.left + Device(3, m_nDpiX), cell.rc.top + Device(1, m_nDpiY), name, int(wcslen(name)));
    }
    if (st.nPreview == 0) {
        const std::wstring header = Caption(st);
        TextOutW(hdc, Device(4, m_nDpiX), Device(2, m_nDpiY), header.c_str(), int(header.size()));
    }
}

bool CEcgRenderer::Render(const EcgViewerState& st, const CEcgSignal& signal, int cx, int cy, int nDpiX, int nDpiY)
{
    if (cx <= 0 || cy <= 0)
        return false;
    // The screen DC serves only as a model for the memory DC. CreateCompatibleDC also takes null,
    // so failing to get it is not fatal.
    HDC hdcScreen = ::GetDC(nullptr);
    bool bOk = EnsureBuffer(hdcScreen, cx, cy);
    if (hdcScreen)
        ReleaseDC(nullptr, hdcScreen);
    if (!bOk)
        return false;
    // GDI queues its calls, so anything still pending on the bitmap must finish before Fill writes
    // to the pixels directly.
    GdiFlush();
    m_nDpiX = nDpiX > 0 ? nDpiX : 96;
    m_nDpiY = nDpiY > 0 ? nDpiY : 96;

    const Paper paper = LayOutPaper(st, cx, cy);
    // From here the order matters: toned traces blend with the pixels beneath them, so background
    // and grid must be in place first, and marks and labels go on top.
    Fill({0, 0, cx, cy}, st.colors[ECGITEM_BACKGROUND]);
    DrawGrid(st, paper.yTop, paper.mm, paper.gx0);
    const std::vector<Cell> cells = LayOutCells(paper, cy);
    DrawTraces(st, signal, cells, paper.mm);
    // The pen becomes 2 px wide from 4 px per millimetre: 96 DPI (3.78) draws 1 px, 120 DPI (4.72)
    // draws 2. If the pen cannot be made, the sheet just lacks its marks and ticks.
    CEcgGdiHandle<HPEN> scalePen(CreatePen(PS_SOLID, paper.mm.x >= 4.0 ? 2 : 1, st.colors[ECGITEM_SCALE]));
    if (scalePen) {
        CEcgSelect sel(m_dc.Get(), scalePen.Get());
        DrawCalibrationMarks(cells, paper.mm);
        DrawTicks(paper);
    }
    DrawLabels(st, cells, paper);
    // Ends the queued marks and labels, so the pixels are complete for whoever reads them after
    // the return.
    GdiFlush();
    return true;
}
