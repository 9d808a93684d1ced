/*
 * Measures grid lines and scale pulses in a picture by their colour. Each pixel column or row
 * becomes one flag, runs of set flags collapse to a centre position, and differences between
 * positions give the results, in pixels. The picture is only read, so measurements don't affect
 * each other.
 */
#include "CEcgPaperRuler.h"

#include <cmath>

namespace {
// Centres of the runs of true values.
std::vector<double> RunCentres(const std::vector<bool>& on)
{
    std::vector<double> centres;
    for (size_t i = 0; i < on.size();) {
        if (!on[i]) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < on.size() && on[j])
            ++j;
        // j is one past the run, so pixels 3 and 4 give (3 + 5 - 1) / 2.0 = 3.5.
        centres.push_back((i + j - 1) / 2.0);
        i = j;
    }
    return centres;
}
}  // namespace

std::vector<double> CEcgPaperRuler::VerticalLines(COLORREF cr) const
{
    std::vector<bool> on(size_t(m_pic.cx));
    // A column counts from 70% coverage, so a line partly drawn over is still found: 70 of 100
    // pixels pass, 69 don't.
    for (int x = 0; x < m_pic.cx; ++x)
        on[size_t(x)] = m_pic.Count(cr, x, 0, x + 1, m_pic.cy) * 10 >= m_pic.cy * 7;
    return RunCentres(on);
}

std::vector<double> CEcgPaperRuler::HorizontalLines(COLORREF cr) const
{
    std::vector<bool> on(size_t(m_pic.cy));
    for (int y = 0; y < m_pic.cy; ++y)
        on[size_t(y)] = m_pic.Count(cr, 0, y, m_pic.cx, y + 1) * 10 >= m_pic.cx * 7;
    return RunCentres(on);
}

std::vector<double> CEcgPaperRuler::RunsDown(int x, COLORREF cr) const
{
    std::vector<bool> on(size_t(m_pic.cy));
    for (int y = 0; y < m_pic.cy; ++y)
        on[size_t(y)] = m_pic.At(x, y) == CEcgPicture::Of(cr);
    return RunCentres(on);
}

CEcgPaperRuler::Paper CEcgPaperRuler::Measure(COLORREF grid, COLORREF scale, double pxmm) const
{
    Paper paper;
    paper.xPitches = Pitches(VerticalLines(grid));
    paper.yPitches = Pitches(HorizontalLines(grid));
    const std::vector<double> bases = RunsDown(int(std::lround(1.5 * pxmm)), scale);
    const std::vector<double> tops = RunsDown(int(std::lround(4.5 * pxmm)), scale);
    // Paired by index from the top down. y grows downwards, so base 120 and top 80 give 40.
    for (size_t i = 0; i < bases.size() && i < tops.size(); ++i)
        paper.pulseHeights.push_back(bases[i] - tops[i]);
    return paper;
}

std::vector<double> CEcgPaperRuler::Pitches(const std::vector<double>& positions)
{
    std::vector<double> pitches;
    for (size_t i = 1; i < positions.size(); ++i)
        pitches.push_back(positions[i] - positions[i - 1]);
    return pitches;
}
