// Owning handle of one GDI object (pen, font, bitmap) or memory DC made by the control.
// Every live one is counted: Wine's GetGuiResources answers 0, so leaks are found by this count.
#pragma once
#include <windows.h>

LONG EcgLiveGdiObjects();
void EcgGdiCountAdd(LONG nDelta);

template <class H>
class CEcgGdiHandle
{
public:
    CEcgGdiHandle() = default;
    explicit CEcgGdiHandle(H h) { Reset(h); }
    ~CEcgGdiHandle() { Reset(nullptr); }
    CEcgGdiHandle(const CEcgGdiHandle&) = delete;
    CEcgGdiHandle& operator=(const CEcgGdiHandle&) = delete;

    H Get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    // Takes ownership of h (may be null when its creation failed).
    void Reset(H h)
    {
        if (m_h) {
            Free(m_h);
            EcgGdiCountAdd(-1);
        }
        m_h = h;
        if (m_h)
            EcgGdiCountAdd(1);
    }

private:
    static void Free(HDC h) { DeleteDC(h); }
    static void Free(HGDIOBJ h) { DeleteObject(h); }
    H m_h = nullptr;
};

// Selects an object into a DC for a scope and puts the previous one back.
class CEcgSelect
{
public:
    CEcgSelect(HDC hdc, HGDIOBJ h) : m_hdc(hdc), m_hOld(SelectObject(hdc, h)) {}
    ~CEcgSelect() { if (m_hOld && m_hOld != HGDI_ERROR) SelectObject(m_hdc, m_hOld); }
    CEcgSelect(const CEcgSelect&) = delete;
    CEcgSelect& operator=(const CEcgSelect&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_hOld;
};
