// Writes a 24-bit RGB PNG from 32-bit 0x00RRGGBB pixels, top row first. Self-contained: the image
// data goes into zlib "stored" blocks (no compression), so no zlib is needed; copy freely.
#pragma once
#include <windows.h>

class CPngWriter
{
public:
    static bool Write(const wchar_t* pszPath, int cx, int cy, const DWORD* pPixels);
};
