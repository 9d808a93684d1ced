// The screen's DC for one scope (GetDC of no window), released when it goes out of scope: for
// reading the display's resolution and for making objects compatible with it. Null when the
// system gave none; callers fall back to 96 dpi then.
#pragma once
#include "CClientDC.h"

class AFX_FW_API CScreenDC : public CClientDC
{
public:
    CScreenDC();
    // The screen's pixels per logical inch, across (LOGPIXELSX) or down (LOGPIXELSY); 96 without a DC.
    int GetDpi(int nIndex = LOGPIXELSY) const;
};
