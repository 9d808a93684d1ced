/*
 * Converts between edit text and decimal numbers; a null text pointer reads as 0.
 */
#include "EditNumber.h"
#include <cwchar>

long ParseNumber(LPCWSTR pszText) { return pszText ? std::wcstol(pszText, nullptr, 10) : 0; }

long EditNumber(const CWnd& edit)
{
    CString text;
    edit.GetWindowText(text);
    return ParseNumber(text);
}

CString FormatNumber(long nValue)
{
    CString s;
    s.Format(L"%ld", nValue);
    return s;
}
