#include "XmlText.h"
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
bool IsXmlSpace(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\r'; }

// The value without surrounding white space, narrowed; false when a non-ASCII character is inside.
bool Trimmed(const wchar_t* psz, std::string* pOut)
{
    if (!psz)
        return false;
    const wchar_t* pBegin = psz;
    const wchar_t* pEnd = psz + std::wcslen(psz);
    while (pBegin < pEnd && IsXmlSpace(*pBegin))
        ++pBegin;
    while (pEnd > pBegin && IsXmlSpace(pEnd[-1]))
        --pEnd;
    pOut->clear();
    for (const wchar_t* p = pBegin; p < pEnd; ++p) {
        if (*p > 0x7F)
            return false;
        pOut->push_back(static_cast<char>(*p));
    }
    return !pOut->empty();
}

std::wstring Widen(const char* pBegin, const char* pEnd) { return std::wstring(pBegin, pEnd); }
}

bool CXmlText::IsXmlText(const wchar_t* pch, size_t nLength)
{
    for (size_t i = 0; i < nLength; ++i) {
        unsigned ch = static_cast<unsigned>(pch[i]);
        if (ch >= 0x20 && ch < 0xD800)
            continue;
        if (ch == 0x9 || ch == 0xA || ch == 0xD)
            continue;
        if (ch >= 0xE000 && ch <= 0xFFFD)
            continue;
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < nLength) {
            unsigned low = static_cast<unsigned>(pch[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ++i;
                continue;
            }
        }
        return false;
    }
    return true;
}

std::wstring CXmlText::FormatInt(int64_t nValue)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), nValue);
    return Widen(buf, r.ptr);
}

std::wstring CXmlText::FormatFloat(float fValue)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof(buf), fValue);
    return Widen(buf, r.ptr);
}

std::wstring CXmlText::FormatColour(uint32_t nValue)
{
    static const char hex[] = "0123456789ABCDEF";
    std::wstring s = L"0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        s.push_back(static_cast<wchar_t>(hex[(nValue >> shift) & 0xF]));
    return s;
}

bool CXmlText::ParseInt(const wchar_t* psz, int64_t nMin, int64_t nMax, int64_t* pnValue)
{
    std::string s;
    if (!Trimmed(psz, &s))
        return false;
    const char* p = s.data();
    const char* pEnd = p + s.size();
    if (*p == '+')
        ++p;
    if (p == pEnd || (*p == '-' && p + 1 == pEnd))
        return false;
    int64_t n = 0;
    auto r = std::from_chars(p, pEnd, n);
    if (r.ec != std::errc() || r.ptr != pEnd || n < nMin || n > nMax)
        return false;
    *pnValue = n;
    return true;
}

bool CXmlText::ParseFloat(const wchar_t* psz, float* pfValue)
{
    std::string s;
    if (!Trimmed(psz, &s))
        return false;
    const char* p = s.data();
    const char* pEnd = p + s.size();
    if (*p == '+')
        ++p;
    // Only the decimal forms of xs:float: no "inf"/"nan" spellings, no hexadecimal floats.
    for (const char* q = p; q < pEnd; ++q)
        if (!std::strchr("0123456789.eE+-", *q))
            return false;
    float f = 0.0f;
    auto r = std::from_chars(p, pEnd, f);
    if (r.ec != std::errc() || r.ptr != pEnd || !std::isfinite(f))
        return false;
    *pfValue = f;
    return true;
}

bool CXmlText::ParseColour(const wchar_t* psz, uint32_t* pnValue)
{
    std::string s;
    if (!Trimmed(psz, &s) || s.size() != 10 || s[0] != '0' || s[1] != 'x')
        return false;
    uint32_t n = 0;
    auto r = std::from_chars(s.data() + 2, s.data() + s.size(), n, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return false;
    *pnValue = n;
    return true;
}
