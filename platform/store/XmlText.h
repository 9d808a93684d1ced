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

    static std::wstring FormatInt(int64_t nValue);
    static std::wstring FormatFloat(float fValue);      // shortest form that reads back exactly
    static std::wstring FormatColour(uint32_t nValue);  // "0x" and 8 upper-case hex digits

    // Strict readers: optional XML white space around, optional sign, digits, within [nMin, nMax].
    static bool ParseInt(const wchar_t* psz, int64_t nMin, int64_t nMax, int64_t* pnValue);
    static bool ParseFloat(const wchar_t* psz, float* pfValue);   // finite values only
    static bool ParseColour(const wchar_t* psz, uint32_t* pnValue);
};
