/*
 * Builds a whole PNG in memory and then writes it to disk in one call. Write lays the pixels out
 * as RGB rows with a filter byte each, wraps them in a zlib stream, and lets Chunk add length and
 * CRC to each part. PutBE serves the big-endian numbers; the stored block lengths are
 * little-endian and are pushed by hand.
 */
#include "CPngWriter.h"

#include <cstdio>
#include <vector>

namespace {

// The value is inverted on entry and on exit, so an earlier result passed as crc continues over
// the next bytes.
DWORD Crc32(const BYTE* p, size_t n, DWORD crc = 0)
{
    static DWORD table[256];
    static bool bInit = false;
    if (!bInit) {
        for (DWORD i = 0; i < 256; ++i) {
            DWORD c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        bInit = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBE(std::vector<BYTE>& v, DWORD x)
{
    for (int s = 24; s >= 0; s -= 8)
        v.push_back(BYTE(x >> s));
}

void Chunk(std::vector<BYTE>& out, const char* type, const std::vector<BYTE>& data)
{
    PutBE(out, DWORD(data.size()));
    // The CRC covers type and data but not the length, so the start is noted after the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBE(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

bool CPngWriter::Write(const wchar_t* pszPath, int cx, int cy, const DWORD* pPixels)
{
    if (cx <= 0 || cy <= 0 || !pPixels)
        return false;
    std::vector<BYTE> raw;
    raw.reserve(size_t(cy) * (1 + 3 * cx));
    for (int y = 0; y < cy; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < cx; ++x) {
            DWORD p = pPixels[size_t(y) * cx + x];
            raw.push_back(BYTE(p >> 16));
            raw.push_back(BYTE(p >> 8));
            raw.push_back(BYTE(p));
        }
    }
    // zlib stream: header, stored blocks of at most 65535 bytes, Adler-32 of the raw data.
    std::vector<BYTE> z = {0x78, 0x01};
    // A 300 x 100 picture has 100 * 901 = 90100 raw bytes, which become blocks of 65535 and 24565,
    // the second marked as last.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool bLast = pos + n == raw.size();
        z.push_back(bLast ? 1 : 0);
        z.push_back(BYTE(n));
        z.push_back(BYTE(n >> 8));
        z.push_back(BYTE(~n));
        z.push_back(BYTE(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (bLast)
            break;
    }
    DWORD a = 1, b = 0;
    for (BYTE c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBE(z, (b << 16) | a);

    std::vector<BYTE> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<BYTE> ihdr;
    PutBE(ihdr, DWORD(cx));
    PutBE(ihdr, DWORD(cy));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter choice, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    FILE* f = _wfopen(pszPath, L"wb");
    if (!f)
        return false;
    bool bOk = fwrite(png.data(), 1, png.size(), f) == png.size();
    // The file is closed even after a short write, and a failing close counts because buffered
    // bytes may be written only then.
    bOk = fclose(f) == 0 && bOk;
    return bOk;
}
