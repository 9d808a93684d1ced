/*
 * Creates GDI fonts and hands each new handle to the base class, which then owns it. The calls
 * need an empty object, because Attach refuses a second handle.
 */
#include "CFont.h"
#include "CDC.h"
#include "CScreenDC.h"

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

BOOL CFont::CreateFontIndirect(const LOGFONTW* lpLogFont) { return TakeOwnership(::CreateFontIndirectW(lpLogFont)); }
BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCWSTR lpszFacename)
{
    return TakeOwnership(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                       cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality,
                                       nPitchAndFamily, lpszFacename));
}
BOOL CFont::CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC)
{
    LOGFONTW lf = {};
    // Without a DC the temporary screen DC lives just long enough to read its vertical resolution.
    const int nDpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : CScreenDC().GetDpi(LOGPIXELSY);
    // 720 is 72 points per inch times ten: a size of 120 at 96 dpi gives 120 * 96 / 720 = 16,
    // stored as -16. The minus sign asks for character height rather than cell height.
    lf.lfHeight = -MulDiv(nPointSize, nDpi, 720);
    lf.lfCharSet = DEFAULT_CHARSET;
    // Cuts a long name to 31 characters and the terminator.
    lstrcpynW(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
    return CreateFontIndirect(&lf);
}
