#include "CLabelPen.h"

namespace {
struct Pattern { int nCount; DWORD dash[6]; bool bRoundEnds; };
// Dash, gap, ... in line widths; solid first, then round dots (zero-length dashes with round ends).
const Pattern kPatterns[CLabelPen::StyleCount] = {
    {0, {}, false},          {4, {0, 2, 0, 2}, true},  {4, {1, 2, 1, 2}, false},
    {4, {4, 2, 4, 2}, false}, {4, {4, 2, 1, 2}, false}, {4, {8, 2, 8, 2}, false},
    {4, {8, 2, 1, 2}, false}, {6, {8, 2, 1, 2, 1, 2}, false},
};
}

HPEN CLabelPen::Create(int nWidth, int nStyle, COLORREF clr)
{
    if (nWidth < 1)
        nWidth = 1;
    if (nStyle < 0 || nStyle >= StyleCount)
        nStyle = 0;
    const Pattern& p = kPatterns[nStyle];
    LOGBRUSH lb = {BS_SOLID, clr, 0};
    if (p.nCount == 0)
        return ::ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID | PS_JOIN_ROUND, nWidth, &lb, 0, nullptr);
    DWORD dash[6];
    for (int i = 0; i < p.nCount; ++i)
        dash[i] = p.dash[i] * static_cast<DWORD>(nWidth);
    // A one-pixel pen has no room for round ends: a zero-length dot would vanish, so it takes one
    // pixel from its gap.
    for (int i = 0; nWidth == 1 && i + 1 < p.nCount; i += 2)
        if (dash[i] == 0 && dash[i + 1] > 1) {
            dash[i] = 1;
            dash[i + 1] -= 1;
        }
    DWORD dwStyle = PS_GEOMETRIC | PS_USERSTYLE | PS_JOIN_ROUND | (p.bRoundEnds ? PS_ENDCAP_ROUND : PS_ENDCAP_FLAT);
    return ::ExtCreatePen(dwStyle, nWidth, &lb, p.nCount, dash);
}
