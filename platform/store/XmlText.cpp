/*
 * Converts between the text of XML attributes and the values they carry, and checks which
 * characters XML can hold. The integer and float readers go through NumberText, the colour reader
 * straight to Trimmed; both narrow the text to ASCII so that std::from_chars, which ignores the
 * locale, can parse it. No state is shared, so calls may come in any order. The Parse methods
 * write their result on success alone, whereas DecodeAttribute may leave partly decoded text
 * behind when it returns false.
 */
#include "XmlText.h"
#include <charconv>
#include <cmath>
#include <cstring>
#include <cwchar>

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
    // Blank text counts as a failure, so callers may read the first character without a length
    // check.
    return !pOut->empty();
}

// Copies char by char without a code page, which is enough for the ASCII that std::to_chars
// produces.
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
        // A high surrogate counts only with a low one right after it inside nLength; the extra ++i
        // consumes that low half, which would be refused on its own.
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

// Makes one pass and never rescans what it produced, so "&amp;lt;" becomes the text "&lt;" and not
// "<".
bool CXmlText::DecodeAttribute(const wchar_t* pszRaw, std::wstring* pText)
{
    static const struct
    {
        const wchar_t* pszName;
        wchar_t ch;
    } kEntities[] = {{L"lt", L'<'}, {L"gt", L'>'}, {L"amp", L'&'}, {L"apos", L'\''}, {L"quot", L'"'}};
    pText->clear();
    for (const wchar_t* p = pszRaw; *p; ++p) {
        if (*p == L'<')
            return false;
        if (*p != L'&') {
            pText->push_back(*p);
            continue;
        }
        const wchar_t* pName = p + 1;
        const wchar_t* pEnd = pName;
        while (*pEnd && *pEnd != L';' && pEnd - pName < 16)  // no reference is longer
            ++pEnd;
        if (*pEnd != L';')
            return false;
        if (*pName != L'#') {
            bool bKnown = false;
            // The lengths are compared first because wcsncmp over the reference's length alone
            // would let "am" match "amp".
            for (const auto& e : kEntities)
                if (std::wcslen(e.pszName) == static_cast<size_t>(pEnd - pName) &&
                    std::wcsncmp(e.pszName, pName, static_cast<size_t>(pEnd - pName)) == 0) {
                    pText->push_back(e.ch);
                    bKnown = true;
                }
            if (!bKnown)
                return false;
            // Leaves p on the ';' so that the loop's own ++p moves past it.
            p = pEnd;
            continue;
        }
        // Only a lower-case 'x' marks hexadecimal; with 'X' the reference is taken as decimal and
        // fails at that letter.
        const bool bHex = pName[1] == L'x';
        const wchar_t* pDigit = pName + (bHex ? 2 : 1);
        if (pDigit == pEnd)
            return false;
        uint32_t nCode = 0;
        for (const wchar_t* q = pDigit; q < pEnd; ++q) {
            unsigned nDigit;
            if (*q >= L'0' && *q <= L'9')
                nDigit = static_cast<unsigned>(*q - L'0');
            else if (bHex && *q >= L'a' && *q <= L'f')
                nDigit = static_cast<unsigned>(*q - L'a' + 10);
            else if (bHex && *q >= L'A' && *q <= L'F')
                nDigit = static_cast<unsigned>(*q - L'A' + 10);
            else
                return false;
            nCode = nCode * (bHex ? 16 : 10) + nDigit;
            // Checked after every digit, so nCode cannot wrap: the largest value carried on,
            // 0x10FFFF, times 16 plus 15 still fits 32 bits.
            if (nCode > 0x10FFFF)
                return false;
        }
        const bool bChar = nCode == 0x9 || nCode == 0xA || nCode == 0xD || (nCode >= 0x20 && nCode <= 0xD7FF) ||
                           (nCode >= 0xE000 && nCode <= 0xFFFD) || nCode >= 0x10000;
        if (!bChar)
            return false;
        // Beyond U+FFFF the code is split into two units: for 0x1F600 the offset is 0xF600, whose
        // upper bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
        if (nCode >= 0x10000) {
            pText->push_back(static_cast<wchar_t>(0xD800 + ((nCode - 0x10000) >> 10)));
            pText->push_back(static_cast<wchar_t>(0xDC00 + ((nCode - 0x10000) & 0x3FF)));
        } else {
            pText->push_back(static_cast<wchar_t>(nCode));
        }
        p = pEnd;
    }
    return true;
}

std::wstring CXmlText::FormatInt(int64_t nValue)
{
    // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room
    // and r.ec needs no check.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), nValue);
    return Widen(buf, r.ptr);
}

std::wstring CXmlText::FormatFloat(float fValue)
{
    // A non-finite value would come out as "inf" or "nan", which ParseFloat refuses, so callers
    // must keep such values out.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof(buf), fValue);
    return Widen(buf, r.ptr);
}

std::wstring CXmlText::FormatColour(uint32_t nValue)
{
    static const char hex[] = "0123456789ABCDEF";
    std::wstring s = L"0x";
    // Goes from the top four bits down and keeps leading zeros: 0xFF8000 gives "0x00FF8000", the
    // fixed ten characters ParseColour demands.
    for (int shift = 28; shift >= 0; shift -= 4)
        s.push_back(static_cast<wchar_t>(hex[(nValue >> shift) & 0xF]));
    return s;
}

namespace {
// The trimmed text of a number, without the '+' a sign may have: [*pp, *ppEnd) of *ps.
bool NumberText(const wchar_t* psz, std::string* ps, const char** pp, const char** ppEnd)
{
    if (!Trimmed(psz, ps))
        return false;
    *pp = ps->data();
    *ppEnd = *pp + ps->size();
    // std::from_chars does not accept a leading '+', so " +42 " is handed on as "42".
    if (**pp == '+')
        ++*pp;
    return true;
}
}  // namespace

bool CXmlText::ParseInt(const wchar_t* psz, int64_t nMin, int64_t nMax, int64_t* pnValue)
{
    std::string s;
    const char *p = nullptr, *pEnd = nullptr;
    if (!NumberText(psz, &s, &p, &pEnd))
        return false;
    if (p == pEnd || (*p == '-' && p + 1 == pEnd))
        return false;
    int64_t n = 0;
    auto r = std::from_chars(p, pEnd, n);
    // The r.ptr test refuses trailing characters, as in "12a", and r.ec reports numbers too large
    // for int64_t before the caller's range is applied.
    if (r.ec != std::errc() || r.ptr != pEnd || n < nMin || n > nMax)
        return false;
    *pnValue = n;
    return true;
}

bool CXmlText::ParseFloat(const wchar_t* psz, float* pfValue)
{
    std::string s;
    const char *p = nullptr, *pEnd = nullptr;
    if (!NumberText(psz, &s, &p, &pEnd))
        return false;
    // Only the decimal forms of xs:float: no "inf"/"nan" spellings, no hexadecimal floats.
    for (const char* q = p; q < pEnd; ++q)
        if (!std::strchr("0123456789.eE+-", *q))
            return false;
    float f = 0.0f;
    auto r = std::from_chars(p, pEnd, f);
    // A number too large for a float, such as "1e39", sets r.ec and is refused rather than turned
    // into infinity.
    if (r.ec != std::errc() || r.ptr != pEnd || !std::isfinite(f))
        return false;
    *pfValue = f;
    return true;
}

bool CXmlText::ParseColour(const wchar_t* psz, uint32_t* pnValue)
{
    std::string s;
    // The prefix is checked and skipped by hand because from_chars in base 16 does not take "0x";
    // digits of either case are accepted.
    if (!Trimmed(psz, &s) || s.size() != 10 || s[0] != '0' || s[1] != 'x')
        return false;
    uint32_t n = 0;
    auto r = std::from_chars(s.data() + 2, s.data() + s.size(), n, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return false;
    *pnValue = n;
    return true;
}
