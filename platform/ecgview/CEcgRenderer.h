// Draws the ECG picture for a state into an off-screen 32-bit DIB (the control's back buffer).
//
// Paper: 25 mm/s and 10 mm/mV in the millimetres of the device drawn on: 1 mm is dpi / 25.4 pixels,
// horizontally by the horizontal DPI and vertically by the vertical one, so the squares are square and
// a ruler held to the screen reads true. An 8 mm calibration zone on the left, then the signal. Small
// squares (1 mm) are drawn, dimmed, only when they are at least 3 px apart; large squares (5 mm)
// always. Grid style 0 draws the large lines as dots (at every small-square step, at least 2 px apart)
// and the small ones as dim dots at their crossings; style 1 draws solid lines.
//
// Formats (rows x columns; each column is a time window, the leads go down the columns in the order
// I II III aVR aVL aVF V1..V6):
//   8  3x4 synchronous: every column shows 0-2.5 s
//   2  3x4 continuous : column k shows k*2.5 .. (k+1)*2.5 s
//   20 6x2 synchronous: both columns show 0-5 s (limb leads left, chest leads right)
//   14 6x2 continuous : left 0-5 s, right 5-10 s
//   26 6x1            : the six limb leads, 10 s each
//   32 12x1           : all twelve leads, 10 s each
// The speed never changes to fit a window: where the width holds less than the format's 10 s, every
// column shows the same shorter window (its share of the paper that fits), so all the format's leads
// stay on screen; continuous columns still follow one another. Paper beyond the last column is grid.
// The full viewer (preview flag 0) adds a header line (speed, gain, format, filter) and, under the
// 3x4 formats, a rhythm strip of lead II (10 s, or what fits); the preview look (flag 1) leaves both
// out so the leads get the whole height of a small window. Rows share the height; the gain never
// changes either, so a wave taller than its row is cut at the row's edge.
//
// Every row starts with a 1 mV, 200 ms calibration pulse in the scale colour (cut at its row's edges
// like the traces); column boundaries carry a short lead-change mark and the bottom edge a tick every
// second, also in the scale colour. Lead labels are in the lead text colour, top left of their cell;
// traces are clipped to their cell. Each sample lands in the pixel nearest its position.
// With no filter the trace is a hard 1-pixel line in exactly the waveform colour; the smooth filters
// draw it antialiased with their tone steps and gamma (see EcgViewerState.h).
#pragma once
#include <vector>

#include "CEcgGdiHandle.h"
#include "CEcgSignal.h"
#include "EcgViewerState.h"
#include <string>

class CEcgRenderer
{
public:
    CEcgRenderer() = default;
    ~CEcgRenderer() { Free(); }
    CEcgRenderer(const CEcgRenderer&) = delete;
    CEcgRenderer& operator=(const CEcgRenderer&) = delete;

    // What the full viewer's header line says of the trace: speed, gain, format and filter.
    static std::wstring Caption(const EcgViewerState& state);

    // Draws the picture at cx x cy for a device of nDpiX x nDpiY pixels per inch (values <= 0 mean
    // 96); false when the buffer cannot be made.
    bool Render(const EcgViewerState& state, const CEcgSignal& signal, int cx, int cy, int nDpiX, int nDpiY);
    HDC GetDC() const { return m_dc.Get(); }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    int DpiX() const { return m_nDpiX; }
    int DpiY() const { return m_nDpiY; }
    void Free();

private:
    struct Cell
    {
        int nLead;
        RECT rc;          // trace clip rectangle
        int yBaseline;    // 0 mV
        double dStart;    // first second shown
        double dDuration; // seconds shown
        bool bFirstColumn;
    };
    // Pixels per millimetre of paper, each way.
    struct Scale
    {
        double x, y;
    };
    struct PathPoint
    {
        double x, y;  // px from the cell's top left corner
    };
    // The trace of a cell as a polyline; the samples of one pixel column (several at 1000 Hz) are
    // reduced to the first, the lowest and the highest in their order, and the last, which covers the
    // same pixels with at most four points a column.
    static std::vector<PathPoint> TracePath(const Cell& cell, const CEcgSignal& signal, Scale mm);
    // Where everything of one picture goes: the format's rows and columns, the seconds each column
    // and the rhythm strip show, the paper's top below the header and the height of a row.
    struct Paper
    {
        int nRows, nCols;  // of the format, the rhythm strip not counted
        bool bSync;
        const wchar_t* pszFormatName;
        bool bRhythm;      // a strip of lead II under the format's rows
        Scale mm;
        double gx0;        // the signal's left edge, right of the calibration zone
        double dColSeconds, dRhythmSeconds;
        int yTop;          // the paper's top
        double rowH;
        int yBaseline;     // 0 mV, from a row's top
    };
    // The paper for a state at cx x cy; makes the label font for the rows' height.
    Paper LayOutPaper(const EcgViewerState& st, int cx, int cy);
    static std::vector<Cell> LayOutCells(const Paper& paper, int cy);
    void DrawTraces(const EcgViewerState& st, const CEcgSignal& signal, const std::vector<Cell>& cells, Scale mm);
    // The 1 mV pulse at the start of every row and the lead-change mark at every other column's
    // start, with the scale pen selected.
    void DrawCalibrationMarks(const std::vector<Cell>& cells, Scale mm);
    // A tick a second along the bottom edge, as far as the strip goes, with the scale pen selected.
    void DrawTicks(const Paper& paper);
    void DrawLabels(const EcgViewerState& st, const std::vector<Cell>& cells, const Paper& paper);
    bool EnsureBuffer(HDC hdcRef, int cx, int cy);
    void Fill(const RECT& rc, COLORREF cr);
    void DrawGrid(const EcgViewerState& st, int yTop, Scale mm, double gx0);
    void DrawTraceHard(const Cell& cell, const CEcgSignal& signal, Scale mm, COLORREF cr);
    void DrawTraceToned(const Cell& cell, const CEcgSignal& signal, Scale mm, COLORREF cr, int nLevels,
                        double dGamma);
    DWORD& Pixel(int x, int y) { return m_bits[y * m_cx + x]; }

    CEcgGdiHandle<HDC> m_dc;
    CEcgGdiHandle<HBITMAP> m_bmp;
    HGDIOBJ m_hOldBmp = nullptr;
    DWORD* m_bits = nullptr;
    int m_cx = 0, m_cy = 0;
    int m_nDpiX = 0, m_nDpiY = 0;
    CEcgGdiHandle<HFONT> m_font;
    int m_nFontHeight = 0;
    std::vector<float> m_coverage;
};
