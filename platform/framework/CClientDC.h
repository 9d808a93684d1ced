// A window's client-area DC for one scope (GetDC), released when it goes out of scope. A null
// window gives the screen's DC (see also CScreenDC).
#pragma once
#include "CDC.h"

class AFX_FW_API CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);
    explicit CClientDC(HWND hWnd);
    ~CClientDC() override;
protected:
    HWND m_hWnd;
};
