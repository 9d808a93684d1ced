// The image as the viewer puts it on the screen: scaled by the zoom and placed at an offset into
// a buffer the size of the window. Scaled up, it is interpolated bilinearly between the centres of
// neighbouring pixels; scaled down below 1:1, from the level of a pyramid of 2 x 2 averages whose
// size is within twice the screen's, so that fine detail is averaged rather than sampled (no moiré);
// at 1:1 and in nearest-neighbour mode every screen pixel is one image pixel's exact value.
#pragma once
#include "Afx.h"
#include <vector>

class CImageScaler
{
public:
    enum Mode { Bilinear, Nearest };
    // The picture to draw: nWidth * nHeight 0x00RRGGBB pixels, top row first, kept by the caller
    // until the next SetSource; the pyramid is made from it when a zoom first needs it.
    void SetSource(const DWORD* pixels, int nWidth, int nHeight);
    // The same for a grey picture, one byte a pixel: scaled in bytes and made 0x00GGGGGG only at
    // the screen's size, so that no 32-bit copy of the whole image is needed. The screen pixels are
    // those of the 32-bit picture of the same greys.
    void SetSource(const BYTE* grey, int nWidth, int nHeight);
    bool HasSource() const { return (m_pSource || m_pGrey) && m_nWidth > 0 && m_nHeight > 0; }
    // dst: cx * cy pixels, top row first, every one written: those the image covers with the image,
    // the others black. The image's top left corner lands at client (dOffsetX, dOffsetY).
    void Draw(double dZoom, double dOffsetX, double dOffsetY, Mode nMode, DWORD* dst, int cx, int cy);

private:
    struct Tap
    {
        int i0, i1;    // the two source pixels, both inside the image
        unsigned w;    // weight of i1, 0..256
    };
    struct Level
    {
        std::vector<DWORD> pixels;  // of a 32-bit source
        std::vector<BYTE> grey;     // of a grey one
        int nWidth, nHeight;
    };
    template <typename T>
    void DrawFrom(const T* src, std::vector<T> Level::*pLevelPixels, double dZoom, double dOffsetX, double dOffsetY,
                  Mode nMode, DWORD* dst, int cx, int cy);
    // Black everywhere but columns x0..x1 of rows y0..y1.
    static void ClearOutside(DWORD* dst, int cx, int cy, int x0, int x1, int y0, int y1);
    static void Taps(int nSource, double dZoom, double dOffset, int nScreen, bool bNearest, int* pFirst, int* pEnd,
                     std::vector<Tap>& taps);
    // One source row blended across the screen's columns.
    static void AcrossRow(const DWORD* line, const Tap* taps, DWORD* out, size_t n);
    static void AcrossRow(const BYTE* line, const Tap* taps, BYTE* out, size_t n);
    template <typename T>
    static void DrawLevel(const T* src, int nWidth, int nHeight, double dZoom, double dOffsetX, double dOffsetY,
                          bool bNearest, DWORD* dst, int cx, int cy);
    const DWORD* m_pSource = nullptr;
    const BYTE* m_pGrey = nullptr;
    int m_nWidth = 0, m_nHeight = 0;
    std::vector<Level> m_levels;  // halves of the source, then of each other
    size_t m_nLevels = 0;         // of them, those made from the present source
};
