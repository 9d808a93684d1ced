// The DC of one WM_PAINT: BeginPaint at construction, EndPaint when it goes out of scope.
#pragma once
#include "CDC.h"

class AFX_FW_API CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;
protected:
    HWND m_hWnd;
};
