// The wait cursor for the life of the object.
#pragma once
#include "AfxDefs.h"

class AFX_FW_API CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
private:
    HCURSOR m_hOld;
};
