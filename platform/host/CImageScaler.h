// The image as the viewer puts it on the screen: scaled by the zoom and placed at an offset into
// a buffer the size of the window. Scaled, it is interpolated bilinearly between the centres of
// neighbouring pixels; at 1:1 (and in nearest-neighbour mode) every screen pixel is one image
// pixel's exact value.
#pragma once
#include "Afx.h"
#include <vector>

class CImageScaler
{
public:
    enum Mode { Bilinear, Nearest };
    // src: nWidth * nHeight 0x00RRGGBB pixels, top row first; dst: cx * cy, top row first, of which
    // the pixels the image covers are written and the others left as they are. The image's top
    // left corner lands at client (dOffsetX, dOffsetY).
    static void Draw(const DWORD* src, int nWidth, int nHeight, double dZoom, double dOffsetX, double dOffsetY,
                     Mode nMode, DWORD* dst, int cx, int cy);

private:
    struct Tap
    {
        int i0, i1;    // the two source pixels, both inside the image
        unsigned w;    // weight of i1, 0..256
    };
    // The screen pixels [*pFirst, *pEnd) along one axis that the image covers, with their taps.
    static void Taps(int nSource, double dZoom, double dOffset, int nScreen, bool bNearest, int* pFirst, int* pEnd,
                     std::vector<Tap>& taps);
};
