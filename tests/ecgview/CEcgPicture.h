// A captured picture of the control: 0x00RRGGBB pixels, top row first.
#pragma once
#include <windows.h>
#include <ole2.h>

#include <vector>

class CEcgPicture
{
public:
    int cx = 0, cy = 0;
    std::vector<DWORD> px;

    // What the window shows now, read back from its DC (empty when it cannot be read).
    static CEcgPicture OfWindow(HWND hWnd);
    // What the control draws of itself (IViewObject2::Draw) at cx x cy into a memory DC compatible
    // with the screen, which has the screen's DPI (empty when the control cannot).
    static CEcgPicture DrawnBy(IUnknown* pControl, int cx, int cy);
    static DWORD Of(COLORREF cr) { return (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr); }
    bool Empty() const { return px.empty(); }
    DWORD At(int x, int y) const { return px[size_t(y) * cx + x]; }
    int Count(COLORREF cr, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const
    {
        DWORD v = Of(cr);
        int n = 0;
        for (int y = y0; y < (y1 < 0 ? cy : y1); ++y)
            for (int x = x0; x < (x1 < 0 ? cx : x1); ++x)
                n += At(x, y) == v;
        return n;
    }
    // Most frequent pixel value.
    DWORD Dominant() const;
    unsigned long long Hash() const
    {
        unsigned long long h = 1469598103934665603ull;
        for (DWORD p : px)
            h = (h ^ p) * 1099511628211ull;
        return h;
    }
};
