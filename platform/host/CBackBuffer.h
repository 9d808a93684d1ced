// An off-screen picture of a window's client area, drawn into and then copied to the screen in
// one BitBlt so that dragging does not flicker: a 32-bit top-down DIB section whose pixels the
// viewer's scaler writes directly, kept from one paint to the next. A fresh bitmap for each paint
// cost its page faults and a fill (about 1.5 ms of a 3 ms paint at 800 x 640), a separate buffer
// copied in with SetDIBitsToDevice a copy of every pixel more.
#pragma once
#include "Afx.h"

class CBackBuffer
{
public:
    CBackBuffer() = default;
    CBackBuffer(const CBackBuffer&) = delete;
    CBackBuffer& operator=(const CBackBuffer&) = delete;
    ~CBackBuffer();
    // The memory DC of a cx * cy picture, made again only when the size changes; nullptr when the
    // system can make none (the caller then draws on the screen itself). GDI's drawing into it is
    // flushed, so that Bits() may be written at once.
    HDC Prepare(HDC hdcScreen, int cx, int cy);
    // cx * cy pixels 0x00RRGGBB, top row first.
    DWORD* Bits() const { return m_pBits; }
    void Release();
    // The format of such a picture: cx * cy pixels of 32 bits, top row first.
    static BITMAPINFO Format(int cx, int cy);

private:
    HDC m_hdc = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    DWORD* m_pBits = nullptr;
    int m_cx = 0, m_cy = 0;
};
