/*
 * Finds the DPI that applies to a window, trying the window's own value first, then its device
 * context, then the screen. A failed step falls through to the next, and 96 is the last resort.
 */
#include "CDpiScale.h"

namespace {
typedef UINT(WINAPI* GetDpiForWindowFn)(HWND);

// Windows 10's per-window DPI, where user32 has it.
GetDpiForWindowFn WindowDpiFunction()
{
    // Looked up at run time and only once, so the library still loads where user32 lacks the
    // function.
    static const GetDpiForWindowFn pfn = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return pfn;
}
}  // namespace

CDpiScale CDpiScale::ForWindow(HWND hWnd)
{
    if (hWnd) {
        if (GetDpiForWindowFn pfn = WindowDpiFunction()) {
            const UINT nDpi = pfn(hWnd);
            if (nDpi)
                return CDpiScale(static_cast<int>(nDpi));
        }
        if (HDC hdc = ::GetDC(hWnd)) {
            const int nDpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
            ::ReleaseDC(hWnd, hdc);
            return CDpiScale(nDpi);
        }
    }
    return ForScreen();
}

CDpiScale CDpiScale::ForScreen()
{
    int nDpi = 96;
    if (HDC hdc = ::GetDC(nullptr)) {
        nDpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
        ::ReleaseDC(nullptr, hdc);
    }
    return CDpiScale(nDpi);
}
