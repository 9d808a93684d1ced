// Pixel counting for the kit's screenshots. Text is drawn smoothed, so "white text" is counted as
// pixels near white rather than exactly 0xFFFFFF.
#pragma once
#include "Screenshot.h"
#include <cstdlib>

inline int CountNear(const Image& image, COLORREF clr, const RECT& area, int nTolerance)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            COLORREF p = image.pixel(x, y);
            if (p == CLR_INVALID)
                continue;
            if (std::abs(GetRValue(p) - GetRValue(clr)) <= nTolerance && std::abs(GetGValue(p) - GetGValue(clr)) <= nTolerance &&
                std::abs(GetBValue(p) - GetBValue(clr)) <= nTolerance)
                ++n;
        }
    return n;
}

// Pixels that are white or nearly so.
inline int CountWhite(const Image& image, const RECT& area) { return CountNear(image, 0xFFFFFF, area, 0x20); }
