// Text rules of the store's XML: which characters XML 1.0 can carry, and the exact lexical forms
// of the numbers in the file (locale-independent, round-tripping every value bit for bit).
#pragma once
#include <cstdint>
#include <string>

class CXmlText
{
public:
    // True when every UTF-16 unit sequence is an XML 1.0 Char: tab, LF, CR, U+0020..U+D7FF,
    // U+E000..U+FFFD, or a proper surrogate pair (U+10000..U+10FFFF).
    static bool IsXmlText(const wchar_t* pch, size_t nLength);

    // An attribute value as the parser left it (white space normalised, references undecoded)
    // into its text: the five predefined entities and character references to XML 1.0 Chars.
    // False on anything else: a raw '<', an undeclared entity, a reference to NUL, to another
    // control, to a surrogate or to U+FFFE/U+FFFF, or beyond U+10FFFF.
    static bool DecodeAttribute(const wchar_t* pszRaw, std::wstring* pText);

    static std::wstring FormatInt(int64_t nValue);
    static std::wstring FormatFloat(float fValue);      // shortest form that reads back exactly
    static std::wstring FormatColour(uint32_t nValue);  // "0x" and 8 upper-case hex digits

    // Strict readers: optional XML white space around, optional sign, digits, within [nMin, nMax].
    static bool ParseInt(const wchar_t* psz, int64_t nMin, int64_t nMax, int64_t* pnValue);
    static bool ParseFloat(const wchar_t* psz, float* pfValue);   // finite values only
    static bool ParseColour(const wchar_t* psz, uint32_t* pnValue);
};
