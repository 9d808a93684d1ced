// Pens of the measurement annotations: the eight stored line styles as dash patterns in line
// widths, drawn the way the settings page's preview draws them.
#pragma once
#include <windows.h>

class CLabelPen
{
public:
    enum { StyleCount = 8 };
    // A geometric pen of the width, style (0..7, others count as 0) and colour; null when GDI
    // cannot make it. The caller owns it.
    static HPEN Create(int nWidth, int nStyle, COLORREF clr);
};
