/*
 * Keeps one memory DC with its DIB section and rebuilds the pair when the requested size changes.
 * Prepare either returns a complete buffer or, after a failed creation, releases what it had made,
 * so the next call starts from nothing.
 */
#include "CBackBuffer.h"

CBackBuffer::~CBackBuffer() { Release(); }

void CBackBuffer::Release()
{
    // The original bitmap goes back into the DC first, since a bitmap still selected into a DC
    // cannot be deleted.
    if (m_hdc) {
        ::SelectObject(m_hdc, m_hOld);
        ::DeleteDC(m_hdc);
    }
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    m_hdc = nullptr;
    m_hBitmap = nullptr;
    m_hOld = nullptr;
    m_pBits = nullptr;
    m_cx = m_cy = 0;
}

BITMAPINFO CBackBuffer::Format(int cx, int cy)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

HDC CBackBuffer::Prepare(HDC hdcScreen, int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    if (m_hdc && cx == m_cx && cy == m_cy) {
        ::GdiFlush();
        return m_hdc;
    }
    Release();
    BITMAPINFO bi = Format(cx, cy);
    void* pBits = nullptr;
    m_hdc = ::CreateCompatibleDC(hdcScreen);
    m_hBitmap = m_hdc ? ::CreateDIBSection(m_hdc, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0) : nullptr;
    if (!m_hBitmap || !pBits) {
        Release();
        return nullptr;
    }
    m_hOld = ::SelectObject(m_hdc, m_hBitmap);
    m_pBits = static_cast<DWORD*>(pBits);
    m_cx = cx;
    m_cy = cy;
    return m_hdc;
}
