// A ruler held to a captured ECG picture: where its solid grid lines and its calibration pulses are,
// in pixels, to be compared with the millimetres of the screen.
#pragma once
#include "CEcgPicture.h"

#include <vector>

class CEcgPaperRuler
{
public:
    explicit CEcgPaperRuler(const CEcgPicture& pic) : m_pic(pic) {}
    // Centres of the lines of colour cr that run down at least 70 % of the picture's height (traces,
    // labels and pulses drawn over a line leave it a line), left first.
    std::vector<double> VerticalLines(COLORREF cr) const;
    // The same across the width, top first.
    std::vector<double> HorizontalLines(COLORREF cr) const;
    // Centres of the runs of cr down column x, top first.
    std::vector<double> RunsDown(int x, COLORREF cr) const;
    // The paper as drawn with solid grid lines of colour grid and pulses of colour scale: the pitch of
    // the large squares each way, and each row's calibration pulse from its baseline (at 1.5 mm) to
    // its top (at 4.5 mm), px/mm telling where those columns lie.
    struct Paper
    {
        std::vector<double> xPitches, yPitches, pulseHeights;
    };
    Paper Measure(COLORREF grid, COLORREF scale, double pxmm) const;
    // Distances between neighbouring positions.
    static std::vector<double> Pitches(const std::vector<double>& positions);

private:
    const CEcgPicture& m_pic;
};
