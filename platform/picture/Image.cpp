/*
 * Holds a picture as a top-down array of 32-bit pixels, fills it from windows or drawing
 * callbacks, and writes it as PNG. captureClient and captureWindow first force a full repaint,
 * then go through captureDC to drawn, where the GDI objects are made and freed. A bitmap that
 * cannot be made gives an empty image, which writePng refuses. The PNG is built whole in memory
 * before the file is opened.
 */
#include "Image.h"
#include <zlib.h>
#include <cstdio>

namespace {
// PNG stores its numbers with the high byte first: 258 goes out as 0, 0, 1, 2.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    Put32(out, static_cast<uint32_t>(data.size()));
    // The length written above counts the data alone; the CRC runs from here, so it covers type
    // and data but not the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(out.size() - start))));
}

// The rows deflated by zlib: a window picture, mostly flat areas and text, shrinks many times.
bool Deflate(const std::vector<uint8_t>& raw, std::vector<uint8_t>& z)
{
    // compressBound gives the worst case as room for compress2, which sets n to the size really
    // used; z is then cut to that.
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    z.resize(n);
    if (compress2(z.data(), &n, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return false;
    z.resize(n);
    return true;
}
}

COLORREF Image::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    uint32_t p = m_pixels[static_cast<size_t>(y) * m_width + x];
    // Red and blue change places: 0x00112233 in the array comes back as the COLORREF 0x00332211.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int Image::count(COLORREF colour, const RECT& area) const
{
    int n = 0;
    // The right and bottom edges are excluded. Points outside the picture read as CLR_INVALID, so
    // they match no ordinary colour.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += pixel(x, y) == colour;
    return n;
}

Image Image::fromPixels(int width, int height, const uint32_t* pixels)
{
    Image img;
    if (width <= 0 || height <= 0 || !pixels)
        return img;
    img.m_width = width;
    img.m_height = height;
    img.m_pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    return img;
}

Image Image::drawn(int width, int height, HDC hdcLike, const std::function<bool(HDC)>& draw)
{
    Image img;
    if (width <= 0 || height <= 0)
        return img;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so the first row in memory is the top one.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(hdcLike);
    HBITMAP bmp = mem ? CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (bmp && bits) {
        HGDIOBJ old = SelectObject(mem, bmp);
        if (draw(mem)) {
            // GDI may still hold batched drawing, which must reach the bitmap before its bits are
            // read directly.
            GdiFlush();
            img.m_width = width;
            img.m_height = height;
            const uint32_t* p = static_cast<const uint32_t*>(bits);
            img.m_pixels.assign(p, p + static_cast<size_t>(width) * height);
            // The top byte carries no colour and may hold anything after drawing, so it is cleared
            // to give 0x00RRGGBB.
            for (auto& v : img.m_pixels)
                v &= 0xFFFFFF;
        }
        // The bitmap must leave the DC before DeleteObject can free it.
        SelectObject(mem, old);
    }
    if (bmp)
        DeleteObject(bmp);
    if (mem)
        DeleteDC(mem);
    return img;
}

Image Image::captureDC(HDC hdc, int x, int y, int width, int height)
{
    return drawn(width, height, hdc, [&](HDC mem) {
        BitBlt(mem, 0, 0, width, height, hdc, x, y, SRCCOPY);
        return true;
    });
}

Image Image::captureClient(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HDC hdc = GetDC(hwnd);
    Image img = captureDC(hdc, 0, 0, rc.right, rc.bottom);
    ReleaseDC(hwnd, hdc);
    return img;
}

Image Image::captureWindow(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HDC hdc = GetWindowDC(hwnd);
    Image img = captureDC(hdc, 0, 0, rc.right - rc.left, rc.bottom - rc.top);
    ReleaseDC(hwnd, hdc);
    return img;
}

bool Image::writePng(const std::wstring& path) const
{
    if (empty())
        return false;
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(m_height) * (m_width * 3 + 1));
    for (int y = 0; y < m_height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < m_width; ++x) {
            uint32_t p = m_pixels[static_cast<size_t>(y) * m_width + x];
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
        }
    }
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(m_width));
    Put32(ihdr, static_cast<uint32_t>(m_height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(png, "IHDR", ihdr);
    std::vector<uint8_t> idat;
    if (!Deflate(raw, idat))
        return false;
    Chunk(png, "IDAT", idat);
    Chunk(png, "IEND", {});
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f)
        return false;
    bool ok = fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose stands first so that the file is closed even after a short write; it also reports a
    // failure to flush buffered data.
    ok = fclose(f) == 0 && ok;
    return ok;
}
