// Pixels of a 96 DPI screen turned into pixels of a window's screen. The layouts are written for
// 96 DPI; fonts and dialog units follow the screen, so every pixel constant beside them is scaled
// by the same factor (MulDiv(value, dpi, 96)), and at 96 DPI nothing moves.
#pragma once
#include "DodOveApi.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

class DODOVE_API CDpiScale
{
public:
    explicit CDpiScale(int nDpi = 96) : m_nDpi(nDpi > 0 ? nDpi : 96) {}
    // The DPI of the screen the window is on: the window's own where the system keeps one per
    // window, otherwise the screen's logical pixels per inch.
    static CDpiScale ForWindow(HWND hWnd);
    // The screen's logical pixels per inch, without a window.
    static CDpiScale ForScreen();

    int Dpi() const { return m_nDpi; }
    bool IsIdentity() const { return m_nDpi == 96; }
    int Scale(int nValue) const { return ::MulDiv(nValue, m_nDpi, 96); }
    // Window pixels back to 96 DPI pixels; Scale(Unscale(n)) is n again within one pixel.
    int Unscale(int nValue) const { return ::MulDiv(nValue, 96, m_nDpi); }
    // A size in hundredths of a millimetre on this screen, in pixels.
    double PixelsPerMillimetre() const { return m_nDpi / 25.4; }

private:
    int m_nDpi;
};
