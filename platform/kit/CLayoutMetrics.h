// Heights that follow from a font and the screen's DPI alone (a list header's, a tab row's), each
// measured once and kept for the library's life: one measurement answers for every control of that
// kind in that font, instead of a window made and measured for each.
#pragma once
#include "CDpiScale.h"
#include "DodOveApi.h"
#include <functional>

class DODOVE_API CLayoutMetrics
{
public:
    enum Part { HeaderRow, TabRow };
    // The height of part in the font lf describes at dpi: what measure answers the first time it is
    // asked, what it answered after that. An answer of 0 or less is not kept: the next asking
    // measures again.
    static int Height(Part part, const CDpiScale& dpi, const LOGFONTW& lf, const std::function<int()>& measure);
    // The height of a header in hFont (null: the system's font) on hParent's screen, measured on a
    // header made for the purpose: a list viewport's title band.
    static int HeaderHeight(HWND hParent, HFONT hFont);
};
