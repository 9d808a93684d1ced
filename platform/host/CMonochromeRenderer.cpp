#include "CMonochromeRenderer.h"
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {
// X-ray angiography and fluoroscopy: DCMTK applies no modality transformation to them for display.
bool IgnoresModalityTransform(DcmItem& ds)
{
    OFString uid;
    ds.findAndGetOFString(DCM_SOPClassUID, uid);
    return uid == UID_XRayAngiographicImageStorage || uid == UID_XRayRadiofluoroscopicImageStorage ||
           uid == UID_RETIRED_XRayAngiographicBiPlaneImageStorage;
}

// DCMTK shows every overlay plane in its rendering: planes in groups 6000-601E with their rows.
bool HasOverlayPlanes(DcmItem& ds)
{
    for (Uint16 group = 0x6000; group <= 0x601E; group += 2)
        if (ds.tagExists(DcmTagKey(group, 0x0010)))
            return true;
    return false;
}
}

std::unique_ptr<CMonochromeRenderer> CMonochromeRenderer::Make(DcmItem& ds, int nFrame)
{
    Uint16 nRows = 0, nColumns = 0, nSamples = 0, nAllocated = 0, nStored = 0, nHigh = 0, nRepresentation = 0;
    if (ds.findAndGetUint16(DCM_Rows, nRows).bad() || ds.findAndGetUint16(DCM_Columns, nColumns).bad() ||
        ds.findAndGetUint16(DCM_SamplesPerPixel, nSamples).bad() ||
        ds.findAndGetUint16(DCM_BitsAllocated, nAllocated).bad() ||
        ds.findAndGetUint16(DCM_BitsStored, nStored).bad() || ds.findAndGetUint16(DCM_HighBit, nHigh).bad() ||
        ds.findAndGetUint16(DCM_PixelRepresentation, nRepresentation).bad())
        return nullptr;
    if (nRows == 0 || nColumns == 0 || nSamples != 1 || (nAllocated != 8 && nAllocated != 16) || nStored < 1 ||
        nStored > nAllocated || nHigh >= nAllocated || nHigh + 1 < nStored || nFrame < 0)
        return nullptr;
    OFString model, function;
    ds.findAndGetOFString(DCM_PhotometricInterpretation, model);
    if (model != "MONOCHROME1" && model != "MONOCHROME2")
        return nullptr;
    if ((ds.findAndGetOFString(DCM_VOILUTFunction, function).good() && function == "SIGMOID") || HasOverlayPlanes(ds))
        return nullptr;

    std::unique_ptr<CMonochromeRenderer> p(new CMonochromeRenderer);
    if (!IgnoresModalityTransform(ds)) {
        if (ds.tagExists(DCM_ModalityLUTSequence))
            return nullptr;
        Float64 dSlope = 0, dIntercept = 0;
        bool bRescale = ds.findAndGetFloat64(DCM_RescaleIntercept, dIntercept).good() &&
                        ds.findAndGetFloat64(DCM_RescaleSlope, dSlope).good();
        if (!bRescale && ds.tagExists(DCM_SharedFunctionalGroupsSequence))
            return nullptr;
        // A slope of 0 would make every pixel one value: DCMTK ignores such a rescale.
        if (bRescale && dSlope != 0) {
            p->m_dSlope = dSlope;
            p->m_dIntercept = dIntercept;
        }
    }
    // The shape accounts for MONOCHROME1 when it is given; without it MONOCHROME1 is inverted.
    OFString shape;
    ds.findAndGetOFString(DCM_PresentationLUTShape, shape);
    p->m_bInverse = shape == "INVERSE" || (model == "MONOCHROME1" && shape != "IDENTITY");

    DcmElement* pElement = nullptr;
    if (ds.findAndGetElement(DCM_PixelData, pElement).bad() || !pElement || pElement->ident() != EVR_PixelData)
        return nullptr;
    DcmPixelData* pPixels = static_cast<DcmPixelData*>(pElement);
    const DcmEVR vr = pPixels->getVR();
    if (!pPixels->canWriteXfer(EXS_LittleEndianExplicit, EXS_Unknown) || (vr != EVR_OW && vr != EVR_OB) ||
        (vr == EVR_OB && nAllocated != 8))
        return nullptr;
    const size_t nPixels = size_t(nRows) * nColumns, nFrameBytes = nPixels * (nAllocated / 8);
    if (double(pPixels->getLengthField()) < (double(nFrame) + 1) * double(nFrameBytes))
        return nullptr;
    // In the host's byte order: DCMTK swaps a big endian file's words where they are held.
    const BYTE* pData = nullptr;
    if (nAllocated == 8) {
        Uint8* pBytes = nullptr;
        if (pPixels->getUint8Array(pBytes).bad())
            return nullptr;
        pData = pBytes;
    } else {
        Uint16* pWords = nullptr;
        if (pPixels->getUint16Array(pWords).bad())
            return nullptr;
        pData = reinterpret_cast<const BYTE*>(pWords);
    }
    if (!pData)
        return nullptr;
    p->m_pStored = pData + size_t(nFrame) * nFrameBytes;
    p->m_nWidth = nColumns;
    p->m_nHeight = nRows;
    p->m_nBitsAllocated = nAllocated;
    p->m_nShift = nHigh + 1u - nStored;
    p->m_nMask = (1u << nStored) - 1;
    p->m_nSign = nRepresentation == 1 ? 1u << (nStored - 1) : 0;
    if (nAllocated == 8)
        p->FindRange<Uint8>();
    else
        p->FindRange<Uint16>();
    return p;
}

int CMonochromeRenderer::StoredValue(unsigned nBits) const
{
    return static_cast<int>(nBits ^ m_nSign) - static_cast<int>(m_nSign);
}

namespace {
template <typename V>
void MinMax(const V* p, size_t n, int* pMin, int* pMax)
{
    V lo = p[0], hi = p[0];
    for (size_t i = 1; i < n; ++i) {
        lo = std::min(lo, p[i]);
        hi = std::max(hi, p[i]);
    }
    *pMin = lo;
    *pMax = hi;
}
}

template <typename T>
void CMonochromeRenderer::FindRange()
{
    const T* p = static_cast<const T*>(m_pStored);
    const size_t n = size_t(m_nWidth) * m_nHeight;
    // All of a pixel's bits are its value (the usual case): read as what they are, signed or not.
    if (m_nShift == 0 && m_nMask == T(~T(0))) {
        if (m_nSign)
            MinMax(reinterpret_cast<const typename std::make_signed<T>::type*>(p), n, &m_nMin, &m_nMax);
        else
            MinMax(p, n, &m_nMin, &m_nMax);
        return;
    }
    // The bits first, in their own order, then the stored values they stand for: with a sign the
    // smallest value is the smallest of the bits at or above the sign bit.
    unsigned nLowMin = m_nMask + 1, nLowMax = 0, nHighMin = m_nMask + 1, nHighMax = 0;
    const unsigned nSign = m_nSign ? m_nSign : m_nMask + 1;
    for (size_t i = 0; i < n; ++i) {
        unsigned b = (unsigned(p[i]) >> m_nShift) & m_nMask;
        if (b < nSign) {
            nLowMin = std::min(nLowMin, b);
            nLowMax = std::max(nLowMax, b);
        } else {
            nHighMin = std::min(nHighMin, b);
            nHighMax = std::max(nHighMax, b);
        }
    }
    bool bNegative = nHighMin <= m_nMask, bPositive = nLowMin <= m_nMask;
    m_nMin = StoredValue(bNegative ? nHighMin : nLowMin);
    m_nMax = StoredValue(bPositive ? nLowMax : nHighMax);
}

void CMonochromeRenderer::ValueRange(double* pMin, double* pMax) const
{
    double a = m_nMin * m_dSlope + m_dIntercept, b = m_nMax * m_dSlope + m_dIntercept;
    *pMin = std::min(a, b);
    *pMax = std::max(a, b);
}

template <typename T>
void CMonochromeRenderer::Apply(BYTE* pGrey) const
{
    const T* p = static_cast<const T*>(m_pStored);
    const BYTE* pTable = m_table.data();
    const size_t n = size_t(m_nWidth) * m_nHeight;
    const unsigned nShift = m_nShift, nMask = m_nMask;
    // Every index is masked to the table's size, whatever the unused bits hold.
    if (nShift == 0 && nMask == T(~T(0))) {
        for (size_t i = 0; i < n; ++i)
            pGrey[i] = pTable[p[i]];
    } else {
        for (size_t i = 0; i < n; ++i)
            pGrey[i] = pTable[(unsigned(p[i]) >> nShift) & nMask];
    }
}

void CMonochromeRenderer::Render(double dCenter, double dWidth, BYTE* pGrey) const
{
    m_table.assign(size_t(m_nMask) + 1, 0);
    // The linear window: at or below its lower limit black, above its upper limit white, between
    // them ((x - (c - 0.5)) / (w - 1) + 0.5) * 255, rounded.
    const double dLower = dCenter - 0.5 - (dWidth - 1) / 2, dUpper = dCenter - 0.5 + (dWidth - 1) / 2;
    const double dScale = dWidth > 1 ? 255 / (dWidth - 1) : 0;
    for (int v = m_nMin; v <= m_nMax; ++v) {
        const double x = v * m_dSlope + m_dIntercept;
        double g = x <= dLower ? 0 : x > dUpper ? 255 : ((x - (dCenter - 0.5)) * dScale + 127.5);
        g = g > 0 ? (g < 255 ? g : 255) : 0;  // and a value that is not a number black
        int nGrey = static_cast<int>(std::lrint(g));
        m_table[unsigned(v) & m_nMask] = static_cast<BYTE>(m_bInverse ? 255 - nGrey : nGrey);
    }
    if (m_nBitsAllocated == 8)
        Apply<Uint8>(pGrey);
    else
        Apply<Uint16>(pGrey);
}

void CMonochromeRenderer::Values(double dScale, std::vector<double>& values) const
{
    const size_t n = size_t(m_nWidth) * m_nHeight;
    values.resize(n);
    for (size_t i = 0; i < n; ++i) {
        unsigned nWord = m_nBitsAllocated == 8 ? static_cast<const Uint8*>(m_pStored)[i]
                                               : static_cast<const Uint16*>(m_pStored)[i];
        values[i] = (StoredValue((nWord >> m_nShift) & m_nMask) * m_dSlope + m_dIntercept) * dScale;
    }
}
