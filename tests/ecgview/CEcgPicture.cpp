#include "CEcgPicture.h"

#include <functional>
#include <unordered_map>

DWORD CEcgPicture::Dominant() const
{
    std::unordered_map<DWORD, int> counts;
    DWORD best = 0;
    int nBest = -1;
    for (DWORD p : px)
        if (++counts[p] > nBest) {
            nBest = counts[p];
            best = p;
        }
    return best;
}

namespace {
// The picture that draw paints into a memory DC compatible with hdcRef, on a 32-bit top-down DIB of
// cx x cy; empty when draw fails or the DIB cannot be made.
CEcgPicture Painted(HDC hdcRef, int cx, int cy, const std::function<bool(HDC)>& draw)
{
    CEcgPicture pic;
    HDC hdc = CreateCompatibleDC(hdcRef);
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB};
    void* pBits = nullptr;
    HBITMAP hbm = hdc ? CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0) : nullptr;
    if (hbm && pBits) {
        HGDIOBJ old = SelectObject(hdc, hbm);
        if (draw(hdc)) {
            GdiFlush();
            pic.cx = cx;
            pic.cy = cy;
            const DWORD* p = static_cast<const DWORD*>(pBits);
            pic.px.assign(p, p + size_t(cx) * cy);
            for (DWORD& v : pic.px)
                v &= 0x00FFFFFF;
        }
        SelectObject(hdc, old);
    }
    if (hbm)
        DeleteObject(hbm);
    if (hdc)
        DeleteDC(hdc);
    return pic;
}
}  // namespace

CEcgPicture CEcgPicture::OfWindow(HWND hWnd)
{
    RECT rc;
    if (!GetClientRect(hWnd, &rc) || rc.right <= 0 || rc.bottom <= 0)
        return CEcgPicture();
    HDC hdcWnd = GetDC(hWnd);
    if (!hdcWnd)
        return CEcgPicture();
    CEcgPicture pic = Painted(hdcWnd, rc.right, rc.bottom, [&](HDC hdc) {
        return BitBlt(hdc, 0, 0, rc.right, rc.bottom, hdcWnd, 0, 0, SRCCOPY) != FALSE;
    });
    ReleaseDC(hWnd, hdcWnd);
    return pic;
}

CEcgPicture CEcgPicture::DrawnBy(IUnknown* pControl, int cx, int cy)
{
    IViewObject2* pView = nullptr;
    if (!pControl || cx <= 0 || cy <= 0 ||
        FAILED(pControl->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&pView))))
        return CEcgPicture();
    CEcgPicture pic = Painted(nullptr, cx, cy, [&](HDC hdc) {
        RECTL bounds = {0, 0, cx, cy};
        return pView->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, hdc, &bounds, nullptr, nullptr, 0) == S_OK;
    });
    pView->Release();
    return pic;
}
