// Selects an object into a DC for one scope and puts the previous one back.
#pragma once
#include "CDC.h"

class CDCSelect
{
public:
    CDCSelect(HDC hdc, HGDIOBJ hObject) : m_hdc(hdc), m_hOld(::SelectObject(hdc, hObject)) {}
    CDCSelect(CDC& dc, CGdiObject& obj) : CDCSelect(dc.m_hDC, obj.m_hObject) {}
    ~CDCSelect() { if (m_hOld) ::SelectObject(m_hdc, m_hOld); }
    CDCSelect(const CDCSelect&) = delete;
    CDCSelect& operator=(const CDCSelect&) = delete;
private:
    HDC m_hdc;
    HGDIOBJ m_hOld;
};
