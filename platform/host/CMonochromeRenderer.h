// A monochrome frame rendered to 8-bit grey straight from its stored values, as DCMTK holds them
// (the native pixel data element, or the decoded frame of a compressed file). Making DCMTK's
// DicomImage costs more than the decode itself: it copies and rescales every pixel into values of
// its own before a window is set. Here one table maps each stored value to its grey byte (the bits
// Bits Stored, High Bit and Pixel Representation give, the rescale, the linear window, then the
// inversion of MONOCHROME1 or of Presentation LUT Shape INVERSE), made for each window and applied
// in one pass. Whatever the table cannot express exactly is left to DicomImage: Make says so.
#pragma once
#include "Afx.h"
#include <memory>
#include <vector>

class DcmItem;

class CMonochromeRenderer
{
public:
    // The renderer of frame nFrame (from 0) of the uncompressed pixel data in ds, with ds's
    // attributes; nullptr when DicomImage must render it: a Modality LUT Sequence, a rescale in
    // functional groups, a sigmoid VOI function, overlay planes (DCMTK draws them into its
    // rendering), pixels of other than 8 or 16 bits, attributes that do not fit together, or pixel
    // data shorter than the frame.
    static std::unique_ptr<CMonochromeRenderer> Make(DcmItem& ds, int nFrame);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // The smallest and largest value of the frame after the rescale.
    void ValueRange(double* pMin, double* pMax) const;
    // Width * height grey bytes, top row first, through the linear window dCenter / dWidth (in the
    // rescaled values, dWidth at least 1).
    void Render(double dCenter, double dWidth, BYTE* pGrey) const;
    // The rescaled value of each pixel times dScale.
    void Values(double dScale, std::vector<double>& values) const;

private:
    CMonochromeRenderer() = default;
    // The stored value a pixel's bits stand for.
    int StoredValue(unsigned nBits) const;
    template <typename T> void FindRange();
    template <typename T> void Apply(BYTE* pGrey) const;

    const void* m_pStored = nullptr;  // the frame's first pixel, in DCMTK's pixel data element
    int m_nWidth = 0, m_nHeight = 0;
    int m_nBitsAllocated = 16;
    unsigned m_nShift = 0, m_nMask = 0xFFFF;  // a pixel's bits: (word >> shift) & mask
    unsigned m_nSign = 0;                     // the sign bit of a signed value, else 0
    double m_dSlope = 1, m_dIntercept = 0;
    bool m_bInverse = false;
    int m_nMin = 0, m_nMax = 0;               // the frame's stored values
    mutable std::vector<BYTE> m_table;        // a pixel's bits to its grey, for the last window
};
