// UTF-16 string of the framework: one pointer wide, so records holding it keep their layout
// across modules. The buffer always belongs to the framework's heap.
#pragma once
#include "AfxDefs.h"
#include <cstdarg>

class AFX_FW_API CString
{
public:
    CString();
    CString(const CString& src);
    CString(CString&& src) noexcept;
    CString(LPCWSTR psz);
    CString(LPCWSTR pch, int nLength);
    CString(wchar_t ch, int nRepeat = 1);
    ~CString();

    CString& operator=(const CString& src);
    CString& operator=(CString&& src) noexcept;
    CString& operator=(LPCWSTR psz);
    CString& operator=(wchar_t ch);
    CString& operator+=(const CString& src);
    CString& operator+=(LPCWSTR psz);
    CString& operator+=(wchar_t ch);

    int GetLength() const { return Header()->nLength; }
    bool IsEmpty() const { return GetLength() == 0; }
    void Empty();
    wchar_t GetAt(int nIndex) const;
    void SetAt(int nIndex, wchar_t ch);
    wchar_t operator[](int nIndex) const { return GetAt(nIndex); }
    operator LPCWSTR() const { return m_pszData; }
    LPCWSTR GetString() const { return m_pszData; }

    // Exact comparison by code unit; CompareNoCase folds case the way the system does.
    int Compare(LPCWSTR psz) const;
    int CompareNoCase(LPCWSTR psz) const;

    // MFC-style formatting: %s and %c take wide arguments; %hs a narrow string.
    void Format(LPCWSTR pszFormat, ...);
    void FormatV(LPCWSTR pszFormat, va_list args);
    void AppendFormat(LPCWSTR pszFormat, ...);

    int Find(wchar_t ch, int nStart = 0) const;
    int Find(LPCWSTR pszSub, int nStart = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(LPCWSTR pszCharSet) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString SpanIncluding(LPCWSTR pszCharSet) const;
    CString Tokenize(LPCWSTR pszTokens, int& iStart) const;

    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(LPCWSTR pszTargets);
    CString& TrimLeft(LPCWSTR pszTargets);
    CString& TrimRight(LPCWSTR pszTargets);
    CString& MakeUpper();
    CString& MakeLower();
    int Replace(wchar_t chOld, wchar_t chNew);
    int Replace(LPCWSTR pszOld, LPCWSTR pszNew);
    int Remove(wchar_t ch);
    int Insert(int nIndex, LPCWSTR psz);
    int Insert(int nIndex, wchar_t ch);
    int Delete(int nIndex, int nCount = 1);

    // Direct access for Win32 calls that write text; ReleaseBuffer(-1) takes the length from the NUL.
    LPWSTR GetBuffer(int nMinLength = 0);
    LPWSTR GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    struct Data { int nLength; int nCapacity; };
    Data* Header() const { return reinterpret_cast<Data*>(m_pszData) - 1; }
    void Assign(LPCWSTR pch, int nLength);
    void Append(LPCWSTR pch, int nLength);
    void Reserve(int nCapacity);
    void SetLength(int nLength);
    bool IsShared() const;

    wchar_t* m_pszData;
};
static_assert(sizeof(CString) == sizeof(void*), "CString is one pointer");

AFX_FW_API CString operator+(const CString& a, const CString& b);
AFX_FW_API CString operator+(const CString& a, LPCWSTR b);
AFX_FW_API CString operator+(LPCWSTR a, const CString& b);
AFX_FW_API CString operator+(const CString& a, wchar_t b);
inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, LPCWSTR b) { return a.Compare(b) != 0; }
inline bool operator!=(LPCWSTR a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
