#include "CString.h"
#include <cwchar>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Every empty string points here, so no default-constructed string allocates.
struct EmptyBlock { int nLength; int nCapacity; wchar_t chNul; };
EmptyBlock g_empty = {0, 0, L'\0'};
wchar_t* EmptyData() { return &g_empty.chNul; }

int Len(LPCWSTR psz) { return psz ? static_cast<int>(wcslen(psz)) : 0; }
}

bool CString::IsShared() const { return m_pszData == EmptyData(); }

CString::CString() : m_pszData(EmptyData()) {}
CString::CString(const CString& src) : m_pszData(EmptyData()) { Assign(src.m_pszData, src.GetLength()); }
CString::CString(CString&& src) noexcept : m_pszData(src.m_pszData) { src.m_pszData = EmptyData(); }
CString::CString(LPCWSTR psz) : m_pszData(EmptyData()) { Assign(psz, Len(psz)); }
CString::CString(LPCWSTR pch, int nLength) : m_pszData(EmptyData())
{
    if (pch && nLength > 0)
        Assign(pch, nLength);
}
CString::CString(wchar_t ch, int nRepeat) : m_pszData(EmptyData())
{
    if (nRepeat > 0) {
        Reserve(nRepeat);
        for (int i = 0; i < nRepeat; ++i)
            m_pszData[i] = ch;
        SetLength(nRepeat);
    }
}
CString::~CString()
{
    if (!IsShared())
        AfxFreeMemory(Header());
}

void CString::Reserve(int nCapacity)
{
    if (nCapacity <= Header()->nCapacity)
        return;
    int nNew = Header()->nCapacity * 2;
    if (nNew < nCapacity)
        nNew = nCapacity;
    if (nNew < 15)
        nNew = 15;
    Data* p = static_cast<Data*>(AfxAllocMemory(sizeof(Data) + (nNew + 1) * sizeof(wchar_t)));
    p->nCapacity = nNew;
    p->nLength = GetLength();
    wchar_t* pszNew = reinterpret_cast<wchar_t*>(p + 1);
    std::memcpy(pszNew, m_pszData, (GetLength() + 1) * sizeof(wchar_t));
    if (!IsShared())
        AfxFreeMemory(Header());
    m_pszData = pszNew;
}

void CString::SetLength(int nLength)
{
    if (IsShared())
        return;  // only ever 0 here
    Header()->nLength = nLength;
    m_pszData[nLength] = 0;
}

void CString::Assign(LPCWSTR pch, int nLength)
{
    if (nLength <= 0) {
        Empty();
        return;
    }
    if (pch >= m_pszData && pch <= m_pszData + GetLength()) {  // assigning a piece of itself
        CString copy(pch, nLength);
        *this = static_cast<CString&&>(copy);
        return;
    }
    Reserve(nLength);
    std::memmove(m_pszData, pch, nLength * sizeof(wchar_t));
    SetLength(nLength);
}

void CString::Append(LPCWSTR pch, int nLength)
{
    if (nLength <= 0)
        return;
    if (pch >= m_pszData && pch <= m_pszData + GetLength()) {
        CString copy(pch, nLength);
        Append(copy.m_pszData, nLength);
        return;
    }
    int nOld = GetLength();
    Reserve(nOld + nLength);
    std::memcpy(m_pszData + nOld, pch, nLength * sizeof(wchar_t));
    SetLength(nOld + nLength);
}

void CString::Empty()
{
    if (!IsShared())
        AfxFreeMemory(Header());
    m_pszData = EmptyData();
}

CString& CString::operator=(const CString& src)
{
    if (this != &src)
        Assign(src.m_pszData, src.GetLength());
    return *this;
}
CString& CString::operator=(CString&& src) noexcept
{
    if (this != &src) {
        if (!IsShared())
            AfxFreeMemory(Header());
        m_pszData = src.m_pszData;
        src.m_pszData = EmptyData();
    }
    return *this;
}
CString& CString::operator=(LPCWSTR psz) { Assign(psz, Len(psz)); return *this; }
CString& CString::operator=(wchar_t ch) { Assign(&ch, 1); return *this; }
CString& CString::operator+=(const CString& src) { Append(src.m_pszData, src.GetLength()); return *this; }
CString& CString::operator+=(LPCWSTR psz) { Append(psz, Len(psz)); return *this; }
CString& CString::operator+=(wchar_t ch) { Append(&ch, 1); return *this; }

wchar_t CString::GetAt(int nIndex) const
{
    return (nIndex >= 0 && nIndex < GetLength()) ? m_pszData[nIndex] : L'\0';
}

void CString::SetAt(int nIndex, wchar_t ch)
{
    if (nIndex >= 0 && nIndex < GetLength())
        m_pszData[nIndex] = ch;
}

int CString::Compare(LPCWSTR psz) const
{
    LPCWSTR a = m_pszData, b = psz ? psz : L"";
    while (*a && *a == *b) { ++a; ++b; }
    return (*a < *b) ? -1 : (*a > *b) ? 1 : 0;
}

int CString::CompareNoCase(LPCWSTR psz) const
{
    int r = CompareStringOrdinal(m_pszData, -1, psz ? psz : L"", -1, TRUE);
    return r == CSTR_LESS_THAN ? -1 : r == CSTR_GREATER_THAN ? 1 : 0;
}

void CString::FormatV(LPCWSTR pszFormat, va_list args)
{
    // msvcrt's own formatter: %s is a wide string in a wide format, as callers of this class expect.
    int nCap = 256;
    for (;;) {
        wchar_t* buf = static_cast<wchar_t*>(AfxAllocMemory((nCap + 1) * sizeof(wchar_t)));
        va_list copy;
        va_copy(copy, args);
        int n = _vsnwprintf(buf, nCap, pszFormat ? pszFormat : L"", copy);
        va_end(copy);
        if (n >= 0 && n < nCap) {
            Assign(buf, n);
            AfxFreeMemory(buf);
            return;
        }
        AfxFreeMemory(buf);
        if (nCap > (1 << 24)) {  // a format that never fits: give up rather than loop
            Empty();
            return;
        }
        nCap *= 4;
    }
}

void CString::Format(LPCWSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormat(LPCWSTR pszFormat, ...)
{
    CString piece;
    va_list args;
    va_start(args, pszFormat);
    piece.FormatV(pszFormat, args);
    va_end(args);
    *this += piece;
}

int CString::Find(wchar_t ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    const wchar_t* p = wcschr(m_pszData + nStart, ch);
    return (p && ch) ? static_cast<int>(p - m_pszData) : -1;
}

int CString::Find(LPCWSTR pszSub, int nStart) const
{
    if (!pszSub || nStart < 0 || nStart > GetLength())
        return -1;
    const wchar_t* p = wcsstr(m_pszData + nStart, pszSub);
    return p ? static_cast<int>(p - m_pszData) : -1;
}

int CString::ReverseFind(wchar_t ch) const
{
    const wchar_t* p = wcsrchr(m_pszData, ch);
    return (p && ch) ? static_cast<int>(p - m_pszData) : -1;
}

int CString::FindOneOf(LPCWSTR pszCharSet) const
{
    size_t n = wcscspn(m_pszData, pszCharSet ? pszCharSet : L"");
    return n < static_cast<size_t>(GetLength()) ? static_cast<int>(n) : -1;
}

CString CString::Left(int nCount) const
{
    if (nCount < 0) nCount = 0;
    if (nCount > GetLength()) nCount = GetLength();
    return CString(m_pszData, nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount < 0) nCount = 0;
    if (nCount > GetLength()) nCount = GetLength();
    return CString(m_pszData + GetLength() - nCount, nCount);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0) nFirst = 0;
    if (nFirst > GetLength()) nFirst = GetLength();
    if (nCount < 0) nCount = 0;
    if (nCount > GetLength() - nFirst) nCount = GetLength() - nFirst;
    return CString(m_pszData + nFirst, nCount);
}

CString CString::SpanIncluding(LPCWSTR pszCharSet) const
{
    return Left(static_cast<int>(wcsspn(m_pszData, pszCharSet ? pszCharSet : L"")));
}

CString CString::Tokenize(LPCWSTR pszTokens, int& iStart) const
{
    if (iStart < 0 || iStart >= GetLength() || !pszTokens || !*pszTokens) {
        if (iStart >= 0 && iStart < GetLength() && (!pszTokens || !*pszTokens)) {
            CString rest = Mid(iStart);
            iStart = GetLength();
            return rest;
        }
        iStart = -1;
        return CString();
    }
    const wchar_t* p = m_pszData + iStart;
    p += wcsspn(p, pszTokens);
    if (!*p) {
        iStart = -1;
        return CString();
    }
    size_t n = wcscspn(p, pszTokens);
    int first = static_cast<int>(p - m_pszData);
    iStart = first + static_cast<int>(n) + 1;
    if (iStart > GetLength())
        iStart = GetLength();
    return CString(p, static_cast<int>(n));
}

CString& CString::TrimLeft(LPCWSTR pszTargets)
{
    int n = static_cast<int>(wcsspn(m_pszData, pszTargets));
    if (n > 0)
        Assign(m_pszData + n, GetLength() - n);
    return *this;
}

CString& CString::TrimRight(LPCWSTR pszTargets)
{
    int n = GetLength();
    while (n > 0 && wcschr(pszTargets, m_pszData[n - 1]))
        --n;
    if (n != GetLength()) {
        if (n == 0) Empty(); else SetLength(n);
    }
    return *this;
}

CString& CString::Trim(LPCWSTR pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }
CString& CString::Trim() { return Trim(L" \t\r\n\v\f"); }
CString& CString::TrimLeft() { return TrimLeft(L" \t\r\n\v\f"); }
CString& CString::TrimRight() { return TrimRight(L" \t\r\n\v\f"); }

CString& CString::MakeUpper()
{
    if (!IsEmpty())
        CharUpperBuffW(m_pszData, GetLength());
    return *this;
}

CString& CString::MakeLower()
{
    if (!IsEmpty())
        CharLowerBuffW(m_pszData, GetLength());
    return *this;
}

int CString::Replace(wchar_t chOld, wchar_t chNew)
{
    int n = 0;
    for (int i = 0; i < GetLength(); ++i)
        if (m_pszData[i] == chOld) { m_pszData[i] = chNew; ++n; }
    return n;
}

int CString::Replace(LPCWSTR pszOld, LPCWSTR pszNew)
{
    int nOld = Len(pszOld);
    if (nOld == 0)
        return 0;
    CString result;
    int n = 0, pos = 0;
    for (;;) {
        int hit = Find(pszOld, pos);
        if (hit < 0)
            break;
        result.Append(m_pszData + pos, hit - pos);
        result.Append(pszNew, Len(pszNew));
        pos = hit + nOld;
        ++n;
    }
    if (n) {
        result.Append(m_pszData + pos, GetLength() - pos);
        *this = static_cast<CString&&>(result);
    }
    return n;
}

int CString::Remove(wchar_t ch)
{
    int w = 0, n = GetLength();
    for (int r = 0; r < n; ++r)
        if (m_pszData[r] != ch)
            m_pszData[w++] = m_pszData[r];
    if (w != n) {
        if (w == 0) Empty(); else SetLength(w);
    }
    return n - w;
}

int CString::Insert(int nIndex, LPCWSTR psz)
{
    if (nIndex < 0) nIndex = 0;
    if (nIndex > GetLength()) nIndex = GetLength();
    CString result(m_pszData, nIndex);
    result += psz;
    result.Append(m_pszData + nIndex, GetLength() - nIndex);
    *this = static_cast<CString&&>(result);
    return GetLength();
}

int CString::Insert(int nIndex, wchar_t ch)
{
    wchar_t s[2] = {ch, 0};
    return Insert(nIndex, s);
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0) nIndex = 0;
    if (nCount > 0 && nIndex < GetLength()) {
        if (nCount > GetLength() - nIndex)
            nCount = GetLength() - nIndex;
        CString result(m_pszData, nIndex);
        result.Append(m_pszData + nIndex + nCount, GetLength() - nIndex - nCount);
        *this = static_cast<CString&&>(result);
    }
    return GetLength();
}

LPWSTR CString::GetBuffer(int nMinLength)
{
    Reserve(nMinLength > GetLength() ? nMinLength : (GetLength() > 0 ? GetLength() : 1));
    return m_pszData;
}

LPWSTR CString::GetBufferSetLength(int nLength)
{
    if (nLength < 0) nLength = 0;
    Reserve(nLength > 0 ? nLength : 1);
    SetLength(nLength);
    return m_pszData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (IsShared())
        return;
    if (nNewLength < 0)
        nNewLength = static_cast<int>(wcsnlen(m_pszData, Header()->nCapacity));
    if (nNewLength > Header()->nCapacity)
        nNewLength = Header()->nCapacity;
    SetLength(nNewLength);
}

CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, LPCWSTR b) { CString r(a); r += b; return r; }
CString operator+(LPCWSTR a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, wchar_t b) { CString r(a); r += b; return r; }
