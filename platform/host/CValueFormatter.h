// An element value as the overlay corners show it, by its value representation: person names
// without carets, the ideographic group first with the alphabetic one after it, dates as
// 2004-01-19, times as 14:30:05, date-times, ages in Chinese ("45岁", "3个月"), decimal and
// integer strings without padding, signs or needless zeros, and several values joined by ", ".
// A value that does not read as its representation is shown as stored.
#pragma once
#include "Afx.h"

class CValueFormatter
{
public:
    // strValue: the decoded value, its values separated by "\" (text VRs LT, ST, UT and UR hold
    // one value, in which "\" is a character).
    static CString Format(const CString& strVR, const CString& strValue);

private:
    static CString FormatOne(const CString& strVR, const CString& strValue);
    static CString PersonName(const CString& strValue);
    static CString Date(const CString& strValue);
    static CString Time(const CString& strValue);
    static CString DateTime(const CString& strValue);
    static CString Age(const CString& strValue);
    static CString Decimal(const CString& strValue);
    static CString Integer(const CString& strValue);
};
