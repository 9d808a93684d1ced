// A DC of a window's whole rectangle, frame included (GetWindowDC), for one scope; released when
// it goes out of scope. For painting over what the system drew in WM_NCPAINT.
#pragma once
#include "CDC.h"

class AFX_FW_API CWindowDC : public CDC
{
public:
    explicit CWindowDC(CWnd* pWnd);
    explicit CWindowDC(HWND hWnd);
    ~CWindowDC() override;
protected:
    HWND m_hWnd;
};
