// One frame of 8-bit RGB samples, by pixel or by plane, as the decoders give a colour frame they
// convert to RGB (JPEG baseline's YBR, JPEG 2000's colour transforms) and as an uncompressed RGB
// file stores it. What the viewer shows of such a frame is its samples as they are, so they are
// turned into pixels here in one pass, and DCMTK's colour image is left for the models it alone
// converts (palette colour, YBR kept as YBR, more than 8 bits).
#pragma once
#include "Afx.h"
#include <vector>

class DcmItem;

class CRgbFrame
{
public:
    // Whether the dataset's samples are 8-bit unsigned triples in full (8 bits stored, high bit 7),
    // and so a frame of it in the model RGB is one of these.
    static bool Fits(DcmItem& ds);

    // samples: at least width * height * 3 bytes, R G B a pixel or, when bPlanar, plane by plane.
    CRgbFrame(std::vector<BYTE> samples, int nWidth, int nHeight, bool bPlanar);
    // The frame as 0x00RRGGBB, top row first.
    void Render(std::vector<DWORD>& pixels) const;
    // R, G, B of each pixel in turn, scaled to nBits as DCMTK scales its output of 8-bit samples
    // (shifted down below 8 bits, multiplied up by (2^nBits - 1) / 255 above); nBits from 1 to 32.
    void Values(int nBits, std::vector<double>& values) const;

private:
    std::vector<BYTE> m_samples;
    size_t m_nPixels;
    bool m_bPlanar;
};
