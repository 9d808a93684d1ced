// Pictures of real windows: captured from the window's DC (the whole window with its frame, or the
// client area), read pixel by pixel, and written as PNG. Used by the demo host's screenshots and by
// the tests.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Image
{
public:
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_pixels.empty(); }
    // COLORREF (0x00BBGGRR) at (x, y); CLR_INVALID outside the picture.
    COLORREF pixel(int x, int y) const;
    // Number of pixels of exactly this colour inside the rectangle.
    int count(COLORREF colour, const RECT& area) const;
    bool writePng(const std::wstring& path) const;
    // 0x00RRGGBB, top row first.
    const std::vector<uint32_t>& pixels() const { return m_pixels; }

    static Image captureClient(HWND hwnd);
    static Image captureWindow(HWND hwnd);  // frame included
    static Image captureDC(HDC hdc, int x, int y, int width, int height);
    // What draw paints into a width x height 32-bit DIB selected into a memory DC compatible with
    // hdcLike (the screen when null); empty when draw fails or the DIB cannot be made.
    static Image drawn(int width, int height, HDC hdcLike, const std::function<bool(HDC)>& draw);
    // A picture made elsewhere (0x00RRGGBB, top row first), e.g. to write it for review.
    static Image fromPixels(int width, int height, const uint32_t* pixels);

private:
    int m_width = 0, m_height = 0;
    std::vector<uint32_t> m_pixels;  // 0x00RRGGBB, top-down
};
