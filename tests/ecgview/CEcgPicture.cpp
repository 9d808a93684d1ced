/*
 * Counts pixel values and fills pictures from a window's DC or from a control's own drawing. Both
 * capture routes give Image::drawn a callback that tells whether the painting succeeded, and From
 * copies the image's size and pixels. A route that fails early returns a default picture, which
 * has no pixels.
 */
#include "CEcgPicture.h"
#include "Image.h"

#include <unordered_map>

// The best value is kept up to date while counting, so a tie goes to the value that reached the
// count first; an empty picture gives 0.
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
CEcgPicture From(const Image& img)
{
    CEcgPicture pic;
    if (!img.empty()) {
        pic.cx = img.width();
        pic.cy = img.height();
        pic.px.assign(img.pixels().begin(), img.pixels().end());
    }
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
    CEcgPicture pic = From(Image::drawn(rc.right, rc.bottom, hdcWnd, [&](HDC hdc) {
        return BitBlt(hdc, 0, 0, rc.right, rc.bottom, hdcWnd, 0, 0, SRCCOPY) != FALSE;
    }));
    ReleaseDC(hWnd, hdcWnd);
    return pic;
}

CEcgPicture CEcgPicture::DrawnBy(IUnknown* pControl, int cx, int cy)
{
    IViewObject2* pView = nullptr;
    if (!pControl || cx <= 0 || cy <= 0 ||
        FAILED(pControl->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&pView))))
        return CEcgPicture();
    CEcgPicture pic = From(Image::drawn(cx, cy, nullptr, [&](HDC hdc) {
        RECTL bounds = {0, 0, cx, cy};
        // Only S_OK counts as drawn; another success code is taken as a failure too.
        return pView->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, hdc, &bounds, nullptr, nullptr, 0) == S_OK;
    }));
    pView->Release();
    return pic;
}
