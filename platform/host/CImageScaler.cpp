#include "CImageScaler.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>

namespace {
// a and b blended with weight w/256 of b, two channels at a time in each half of a 32-bit word.
inline DWORD Blend(DWORD a, DWORD b, unsigned w)
{
    const unsigned v = 256 - w;
    DWORD rb = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    DWORD ag = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

// The mean of four pixels, channel by channel, rounded.
inline DWORD Mean4(DWORD a, DWORD b, DWORD c, DWORD d)
{
    const DWORD m = 0x00FF00FFu;
    DWORD rb = (((a & m) + (b & m) + (c & m) + (d & m) + 0x00020002u) >> 2) & m;
    DWORD ag = ((((a >> 8) & m) + ((b >> 8) & m) + ((c >> 8) & m) + ((d >> 8) & m) + 0x00020002u) >> 2) & m;
    return rb | (ag << 8);
}

// The same for one grey channel: each channel of the 32-bit forms computes exactly this.
inline BYTE Blend(BYTE a, BYTE b, unsigned w) { return static_cast<BYTE>((a * (256 - w) + b * w) >> 8); }
inline BYTE Mean4(BYTE a, BYTE b, BYTE c, BYTE d) { return static_cast<BYTE>((a + b + c + d + 2) >> 2); }

inline DWORD ScreenPixel(BYTE g) { return g * 0x010101u; }

// The same blends sixteen bytes at a time (SSE2, which every processor Windows 8 and later runs
// on has): each byte (a * (256 - w) + b * w) >> 8 as the scalar Blend computes it, never above
// 255 * 256, so 16 bits a lane hold it.
// The weights may differ between the low eight bytes (vLow, wLow) and the high eight.
inline __m128i BlendBytes(__m128i a, __m128i b, __m128i vLow, __m128i wLow, __m128i vHigh, __m128i wHigh, __m128i zero)
{
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), vLow),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wLow));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), vHigh),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wHigh));
    return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

inline __m128i BlendBytes(__m128i a, __m128i b, __m128i vv, __m128i vw, __m128i zero)
{
    return BlendBytes(a, b, vv, vw, vv, vw, zero);
}

// One screen row: rows a and b blended with weight w/256 of b.
void PutRow(const DWORD* a, const DWORD* b, unsigned w, DWORD* out, size_t n)
{
    if (!w) {
        std::memcpy(out, a, n * sizeof *out);
        return;
    }
    const __m128i vv = _mm_set1_epi16(static_cast<short>(256 - w)), vw = _mm_set1_epi16(static_cast<short>(w));
    const __m128i zero = _mm_setzero_si128();
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), BlendBytes(x, y, vv, vw, zero));
    }
    for (; k < n; ++k)
        out[k] = Blend(a[k], b[k], w);
}

void PutRow(const BYTE* a, const BYTE* b, unsigned w, DWORD* out, size_t n)
{
    const __m128i vv = _mm_set1_epi16(static_cast<short>(256 - w)), vw = _mm_set1_epi16(static_cast<short>(w));
    const __m128i zero = _mm_setzero_si128();
    size_t k = 0;
    for (; k + 16 <= n; k += 16) {
        __m128i g = BlendBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k)), vv, vw, zero);
        // Each grey byte g made 0x00gggggg: words g * 0x0101 beside words g give the bytes g g g 0.
        __m128i pairs = _mm_unpacklo_epi8(g, g), single = _mm_unpacklo_epi8(g, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi16(pairs, single));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 4), _mm_unpackhi_epi16(pairs, single));
        pairs = _mm_unpackhi_epi8(g, g);
        single = _mm_unpackhi_epi8(g, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_unpacklo_epi16(pairs, single));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 12), _mm_unpackhi_epi16(pairs, single));
    }
    for (; k < n; ++k)
        out[k] = ScreenPixel(Blend(a[k], b[k], w));
}
}

void CImageScaler::SetSource(const DWORD* pixels, int nWidth, int nHeight)
{
    m_pSource = pixels;
    m_pGrey = nullptr;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nLevels = 0;  // the levels' buffers are kept: made afresh for each window they were half a drag frame
}

void CImageScaler::SetSource(const BYTE* grey, int nWidth, int nHeight)
{
    SetSource(static_cast<const DWORD*>(nullptr), nWidth, nHeight);
    m_pGrey = grey;
}

void CImageScaler::ClearOutside(DWORD* dst, int cx, int cy, int x0, int x1, int y0, int y1)
{
    if (x0 >= x1 || y0 >= y1)
        x0 = x1 = y0 = y1 = 0;
    const size_t nRow = static_cast<size_t>(cx);
    std::memset(dst, 0, nRow * y0 * sizeof *dst);
    for (int y = y0; y < y1; ++y) {
        std::memset(dst + nRow * y, 0, static_cast<size_t>(x0) * sizeof *dst);
        std::memset(dst + nRow * y + x1, 0, static_cast<size_t>(cx - x1) * sizeof *dst);
    }
    std::memset(dst + nRow * y1, 0, nRow * (cy - y1) * sizeof *dst);
}

void CImageScaler::Draw(double dZoom, double dOffsetX, double dOffsetY, Mode nMode, DWORD* dst, int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return;
    if (!HasSource() || !(dZoom > 0))
        ClearOutside(dst, cx, cy, 0, 0, 0, 0);
    else if (m_pGrey)
        DrawFrom(m_pGrey, &Level::grey, dZoom, dOffsetX, dOffsetY, nMode, dst, cx, cy);
    else
        DrawFrom(m_pSource, &Level::pixels, dZoom, dOffsetX, dOffsetY, nMode, dst, cx, cy);
}

template <typename T>
void CImageScaler::DrawFrom(const T* src, std::vector<T> Level::*pLevelPixels, double dZoom, double dOffsetX,
                            double dOffsetY, Mode nMode, DWORD* dst, int cx, int cy)
{
    int w = m_nWidth, h = m_nHeight;
    // Halve while the picture would still be shrunk by more than two: level k's pixel covers
    // 2^k x 2^k source pixels (an odd edge doubled), drawn at 2^k times the zoom.
    size_t k = 0;
    while (nMode == Bilinear && dZoom * 2 <= 1 + 1e-12 && w > 1 && h > 1) {
        if (k == m_nLevels) {
            if (k == m_levels.size())
                m_levels.emplace_back();
            Level& next = m_levels[k];
            next.nWidth = (w + 1) / 2;
            next.nHeight = (h + 1) / 2;
            std::vector<T>& pixels = next.*pLevelPixels;
            pixels.resize(static_cast<size_t>(next.nWidth) * next.nHeight);
            for (int y = 0; y < next.nHeight; ++y) {
                const T* r0 = src + static_cast<size_t>(2 * y) * w;
                const T* r1 = src + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * w;
                T* out = pixels.data() + static_cast<size_t>(y) * next.nWidth;
                for (int x = 0; x < next.nWidth; ++x) {
                    int x1 = std::min(2 * x + 1, w - 1);
                    out[x] = Mean4(r0[2 * x], r0[x1], r1[2 * x], r1[x1]);
                }
            }
            ++m_nLevels;
        }
        const Level& level = m_levels[k++];
        src = (level.*pLevelPixels).data();
        w = level.nWidth;
        h = level.nHeight;
        dZoom *= 2;
    }
    DrawLevel(src, w, h, dZoom, dOffsetX, dOffsetY, nMode == Nearest, dst, cx, cy);
}

void CImageScaler::Taps(int nSource, double dZoom, double dOffset, int nScreen, bool bNearest, int* pFirst, int* pEnd,
                        std::vector<Tap>& taps)
{
    // Screen pixel s covers image position (s + 0.5 - offset) / zoom at its centre.
    int first = static_cast<int>(std::ceil(dOffset - 0.5)), end = static_cast<int>(std::ceil(dOffset + nSource * dZoom - 0.5));
    first = std::max(first, 0);
    end = std::min(end, nScreen);
    *pFirst = first;
    *pEnd = std::max(first, end);
    taps.resize(static_cast<size_t>(*pEnd - first));
    for (int s = first; s < *pEnd; ++s) {
        double u = (s + 0.5 - dOffset) / dZoom;
        Tap& t = taps[static_cast<size_t>(s - first)];
        if (bNearest) {
            t.i0 = t.i1 = std::min(std::max(static_cast<int>(std::floor(u)), 0), nSource - 1);
            t.w = 0;
            continue;
        }
        // Between the centres of the two nearest pixels; beyond the outer centres the edge pixel.
        double c = u - 0.5;
        int i = static_cast<int>(std::floor(c));
        double f = c - i;
        if (i < 0) {
            i = 0;
            f = 0;
        } else if (i >= nSource - 1) {
            i = nSource - 1;
            f = 0;
        }
        t.i0 = i;
        t.i1 = std::min(i + 1, nSource - 1);
        t.w = static_cast<unsigned>(std::lround(f * 256));
    }
}

void CImageScaler::AcrossRow(const BYTE* line, const Tap* tap, BYTE* out, size_t n)
{
    // A weight of 0 blends to the first pixel exactly: no branch for it. (Gathered into SSE2 lanes
    // eight at a time it was four times slower.)
    for (size_t k = 0; k < n; ++k)
        out[k] = Blend(line[tap[k].i0], line[tap[k].i1], tap[k].w);
}

void CImageScaler::AcrossRow(const DWORD* line, const Tap* tap, DWORD* out, size_t n)
{
    // Four pixels at a time, each with its own weight in the four lanes of its channels.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
    size_t k = 0;
    for (; k + 4 <= n; k += 4, tap += 4) {
        __m128i a = _mm_set_epi32(static_cast<int>(line[tap[3].i0]), static_cast<int>(line[tap[2].i0]),
                                  static_cast<int>(line[tap[1].i0]), static_cast<int>(line[tap[0].i0]));
        __m128i b = _mm_set_epi32(static_cast<int>(line[tap[3].i1]), static_cast<int>(line[tap[2].i1]),
                                  static_cast<int>(line[tap[1].i1]), static_cast<int>(line[tap[0].i1]));
        __m128i wLow = _mm_set_epi32(static_cast<int>(tap[1].w * 0x10001u), static_cast<int>(tap[1].w * 0x10001u),
                                     static_cast<int>(tap[0].w * 0x10001u), static_cast<int>(tap[0].w * 0x10001u));
        __m128i wHigh = _mm_set_epi32(static_cast<int>(tap[3].w * 0x10001u), static_cast<int>(tap[3].w * 0x10001u),
                                      static_cast<int>(tap[2].w * 0x10001u), static_cast<int>(tap[2].w * 0x10001u));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                         BlendBytes(a, b, _mm_sub_epi16(full, wLow), wLow, _mm_sub_epi16(full, wHigh), wHigh, zero));
    }
    for (; k < n; ++k, ++tap)
        out[k] = Blend(line[tap->i0], line[tap->i1], tap->w);
}

template <typename T>
void CImageScaler::DrawLevel(const T* src, int nWidth, int nHeight, double dZoom, double dOffsetX,
                             double dOffsetY, bool bNearest, DWORD* dst, int cx, int cy)
{
    // At 1:1 the image is copied pixel for pixel, at the whole-pixel offset it is drawn at.
    bNearest = bNearest || std::fabs(dZoom - 1) < 1e-9;
    if (std::fabs(dZoom - 1) < 1e-9) {
        dOffsetX = std::floor(dOffsetX + 0.5);
        dOffsetY = std::floor(dOffsetY + 0.5);
    }
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::vector<Tap> across, down;
    Taps(nWidth, dZoom, dOffsetX, cx, bNearest, &x0, &x1, across);
    Taps(nHeight, dZoom, dOffsetY, cy, bNearest, &y0, &y1, down);
    ClearOutside(dst, cx, cy, x0, x1, y0, y1);
    if (x0 >= x1 || y0 >= y1)
        return;
    const size_t n = static_cast<size_t>(x1 - x0);
    // Each source row blended across once, kept while the screen rows below still use it.
    std::vector<T> rowA(n), rowB(n);
    int nRowA = -1, nRowB = -1;
    auto across_row = [&](int nRow, std::vector<T>& out) {
        AcrossRow(src + static_cast<size_t>(nRow) * nWidth, across.data(), out.data(), n);
    };
    for (int y = y0; y < y1; ++y) {
        const Tap& t = down[static_cast<size_t>(y - y0)];
        if (t.i0 != nRowA) {
            if (t.i0 == nRowB) {
                std::swap(rowA, rowB);
                std::swap(nRowA, nRowB);
            } else {
                across_row(t.i0, rowA);
                nRowA = t.i0;
            }
        }
        if (t.w && t.i1 != nRowB) {
            across_row(t.i1, rowB);
            nRowB = t.i1;
        }
        PutRow(rowA.data(), rowB.data(), t.w, dst + static_cast<size_t>(y) * cx + x0, n);
    }
}
