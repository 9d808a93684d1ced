/*
 * Holds one 8-bit RGB frame and turns it into display pixels or scaled sample values. Fits tests a
 * dataset's attributes before a frame is built; Render and Values then read the same samples, by
 * pixel or by plane as m_bPlanar says.
 */
#include "CRgbFrame.h"
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include <cmath>

bool CRgbFrame::Fits(DcmItem& ds)
{
    // An absent attribute counts as 0: that fails the test for the sizes, but means unsigned
    // samples and by-pixel order for the last two.
    Uint16 nSamples = 0, nAllocated = 0, nStored = 0, nHighBit = 0, nSigned = 0;
    ds.findAndGetUint16(DCM_SamplesPerPixel, nSamples);
    ds.findAndGetUint16(DCM_BitsAllocated, nAllocated);
    ds.findAndGetUint16(DCM_BitsStored, nStored);
    ds.findAndGetUint16(DCM_HighBit, nHighBit);
    ds.findAndGetUint16(DCM_PixelRepresentation, nSigned);
    Uint16 nPlanar = 0;
    ds.findAndGetUint16(DCM_PlanarConfiguration, nPlanar);
    return nSamples == 3 && nAllocated == 8 && nStored == 8 && nHighBit == 7 && nSigned == 0 && nPlanar <= 1;
}

CRgbFrame::CRgbFrame(std::vector<BYTE> samples, int nWidth, int nHeight, bool bPlanar)
    : m_samples(std::move(samples)), m_nPixels(static_cast<size_t>(nWidth) * nHeight), m_bPlanar(bPlanar)
{
}

void CRgbFrame::Render(std::vector<DWORD>& pixels) const
{
    pixels.resize(m_nPixels);
    const BYTE* p = m_samples.data();
    DWORD* q = pixels.data();
    if (m_bPlanar) {
        const BYTE *r = p, *g = p + m_nPixels, *b = p + 2 * m_nPixels;
        for (size_t i = 0; i < m_nPixels; ++i)
            q[i] = DWORD(r[i]) << 16 | DWORD(g[i]) << 8 | b[i];
    } else {
        for (size_t i = 0; i < m_nPixels; ++i, p += 3)
            q[i] = DWORD(p[0]) << 16 | DWORD(p[1]) << 8 | p[2];
    }
}

void CRgbFrame::Values(int nBits, std::vector<double>& values) const
{
    // For 12 bits the factor is 4095 / 255, so 200 becomes floor(3211.76) = 3211; for 4 bits the
    // shift gives 200 >> 4 = 12. The 64-bit constant keeps the shift defined at 32 bits.
    const double dGradient = double((1ull << nBits) - 1) / 255;
    auto scaled = [nBits, dGradient](BYTE v) {
        if (nBits < 8)
            return double(v >> (8 - nBits));
        return std::floor(v * dGradient);
    };
    values.resize(m_nPixels * 3);
    for (size_t i = 0; i < m_nPixels; ++i)
        for (size_t k = 0; k < 3; ++k)
            values[i * 3 + k] = scaled(m_bPlanar ? m_samples[k * m_nPixels + i] : m_samples[i * 3 + k]);
}
