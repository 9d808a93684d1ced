/*
 * Turns a stored DICOM element value into display text. Format splits the value at backslashes and
 * gives each piece to FormatOne, which trims it, picks a formatter by value representation and
 * passes unlisted representations through; the non-empty results are then joined. The date, time,
 * age and number formatters share one convention: input that does not parse comes back unchanged,
 * and DateTime relies on this to see that Date or Time refused its part. No state is kept between
 * calls.
 */
#include "CValueFormatter.h"
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <vector>

namespace {
// Empty parts are kept, so a part's index is its position in the value: "A^^B" gives "A", "" and
// "B". An empty string gives one empty part, so the result is never empty.
std::vector<CString> Split(const CString& s, wchar_t sep)
{
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        int end = s.Find(sep, start);
        parts.push_back(end < 0 ? s.Mid(start) : s.Mid(start, end - start));
        if (end < 0)
            return parts;
        start = end + 1;
    }
}

CString Trim(CString s)
{
    s.Trim();
    return s;
}

bool AllDigits(const CString& s, int from, int count)
{
    // This check comes first so that s[i] below stays inside the string.
    if (from + count > s.GetLength())
        return false;
    for (int i = from; i < from + count; ++i)
        if (s[i] < L'0' || s[i] > L'9')
            return false;
    return true;
}

// Callers run AllDigits over the same range first, since _wtoi alone would not report a bad
// character.
int Digits(const CString& s, int from, int count) { return _wtoi(s.Mid(from, count)); }

bool IsIdeograph(wchar_t c)
{
    // Kana and Hangul count too. So does either half of a surrogate pair, because NameGroup tests
    // single wchar_t units and a rarer ideograph takes two of them.
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x3040 && c <= 0x30FF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xD800 && c <= 0xDFFF);
}

// The components of one name group, family name first, prefix before and suffix after:
// ideographs run on without a space (王小明), anything else is spaced.
CString NameGroup(const CString& group)
{
    std::vector<CString> c = Split(group, L'^');
    // Pads or cuts to five components, so the fixed indexes below exist however many carets the
    // group has.
    c.resize(5);
    // Stored order is family, given, middle, prefix, suffix: "Wang^Li^^Dr" is reordered to "Dr",
    // "Wang", "Li" and comes out as "Dr Wang Li".
    const CString ordered[5] = {Trim(c[3]), Trim(c[0]), Trim(c[1]), Trim(c[2]), Trim(c[4])};
    CString out;
    for (const CString& part : ordered) {
        if (part.IsEmpty())
            continue;
        // The space is dropped only when the characters on both sides of the join are ideographs.
        if (!out.IsEmpty() && !(IsIdeograph(out[out.GetLength() - 1]) && IsIdeograph(part[0])))
            out += L' ';
        out += part;
    }
    return out;
}

bool IsTextVR(const CString& vr) { return vr == L"LT" || vr == L"ST" || vr == L"UT" || vr == L"UR"; }
}

CString CValueFormatter::Format(const CString& strVR, const CString& strValue)
{
    // Must come before the split, because a backslash in these representations is ordinary text.
    if (IsTextVR(strVR))
        return Trim(strValue);
    CString out;
    for (const CString& value : Split(strValue, L'\\')) {
        CString one = FormatOne(strVR, value);
        // An empty value leaves no stray separator: "1\\3" becomes "1, 3".
        if (one.IsEmpty())
            continue;
        if (!out.IsEmpty())
            out += L", ";
        out += one;
    }
    return out;
}

CString CValueFormatter::FormatOne(const CString& strVR, const CString& strValue)
{
    CString v = Trim(strValue);
    if (v.IsEmpty())
        return v;
    if (strVR == L"PN")
        return PersonName(v);
    if (strVR == L"DA")
        return Date(v);
    if (strVR == L"TM")
        return Time(v);
    if (strVR == L"DT")
        return DateTime(v);
    if (strVR == L"AS")
        return Age(v);
    if (strVR == L"DS" || strVR == L"FL" || strVR == L"FD")
        return Decimal(v);
    if (strVR == L"IS")
        return Integer(v);
    return v;
}

CString CValueFormatter::PersonName(const CString& strValue)
{
    std::vector<CString> groups = Split(strValue, L'=');
    // A name with only an alphabetic group still gets three entries, the absent ones empty.
    groups.resize(3);
    CString alphabetic = NameGroup(groups[0]), ideographic = NameGroup(groups[1]), phonetic = NameGroup(groups[2]);
    // "Wang^Xiaoming=王^小明" gives "王小明 (Wang Xiaoming)". The phonetic group is used only when the
    // other two are empty.
    if (!ideographic.IsEmpty())
        return alphabetic.IsEmpty() ? ideographic : ideographic + L" (" + alphabetic + L")";
    return alphabetic.IsEmpty() ? phonetic : alphabetic;
}

CString CValueFormatter::Date(const CString& v)
{
    // YYYYMMDD, or the older YYYY.MM.DD.
    CString d = v;
    if (d.GetLength() == 10 && d[4] == L'.' && d[7] == L'.')
        d = d.Mid(0, 4) + d.Mid(5, 2) + d.Mid(8, 2);
    if (d.GetLength() != 8 || !AllDigits(d, 0, 8))
        return v;
    int month = Digits(d, 4, 2), day = Digits(d, 6, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return v;
    return d.Mid(0, 4) + L"-" + d.Mid(4, 2) + L"-" + d.Mid(6, 2);
}

CString CValueFormatter::Time(const CString& v)
{
    // HH, HHMM or HHMMSS with a fraction, or the older HH:MM:SS; shown to the second.
    CString t = v;
    int dot = t.Find(L'.');
    // The fraction is cut, not rounded: "143005.99" shows as 14:30:05.
    if (dot >= 0)
        t = t.Left(dot);
    t.Remove(L':');
    int n = t.GetLength();
    if ((n != 2 && n != 4 && n != 6) || !AllDigits(t, 0, n))
        return v;
    const int limits[3] = {23, 59, 60};  // a leap second
    CString out;
    for (int i = 0; i < n / 2; ++i) {
        // The pairs are checked in the order hour, minute, second; one out of range returns the
        // whole value as stored.
        if (Digits(t, 2 * i, 2) > limits[i])
            return v;
        out += (i ? L":" : L"") + t.Mid(2 * i, 2);
    }
    // A lone hour gets minutes so that it reads as a time: "14" becomes "14:00".
    return n == 2 ? out + L":00" : out;
}

CString CValueFormatter::DateTime(const CString& v)
{
    // YYYY[MM[DD[HH[MM[SS[.F]]]]]] and an offset from UTC, &ZZXX.
    CString body = v, offset;
    int sign = v.FindOneOf(L"+-");
    // An offset can only follow at least a four-digit year. A sign found earlier stays in the
    // body, where the digit test below refuses it.
    if (sign >= 4) {
        body = v.Left(sign);
        offset = v.Mid(sign);
        if (offset.GetLength() != 5 || !AllDigits(offset, 1, 4))
            return v;
        // "+0800" becomes "+08:00".
        offset = offset.Left(3) + L":" + offset.Mid(3);
    }
    int dot = body.Find(L'.');
    CString whole = dot >= 0 ? body.Left(dot) : body;
    int n = whole.GetLength();
    // After the year each field has two digits, so a valid length is even and between 4 and 14.
    if (n < 4 || n > 14 || n % 2 || !AllDigits(whole, 0, n))
        return v;
    CString out = whole.Left(4);
    if (n >= 6)
        out += L"-" + whole.Mid(4, 2);
    if (n >= 8) {
        CString date = Date(whole.Left(8));
        // A date that Date accepts gains dashes and so differs from its input; equality therefore
        // means it was refused. The Time call below is tested the same way, its successes gaining
        // a colon.
        if (date == whole.Left(8))
            return v;
        out = date;
    }
    if (n > 8) {
        CString time = Time(whole.Mid(8));
        if (time == whole.Mid(8))
            return v;
        out += L" " + time;
    }
    return offset.IsEmpty() ? out : out + L" " + offset;
}

CString CValueFormatter::Age(const CString& v)
{
    // nnnD, nnnW, nnnM or nnnY: days, weeks, months, years, as a Chinese reading room says them.
    if (v.GetLength() != 4 || !AllDigits(v, 0, 3))
        return v;
    const struct { wchar_t unit; const wchar_t* text; } units[] = {
        {L'Y', L"岁"}, {L'M', L"个月"}, {L'W', L"周"}, {L'D', L"天"}};
    for (const auto& u : units)
        if (v[3] == u.unit) {
            CString s;
            // Going through a number drops the padding: "045Y" becomes "45岁".
            s.Format(L"%d%s", Digits(v, 0, 3), u.text);
            return s;
        }
    return v;
}

CString CValueFormatter::Decimal(const CString& v)
{
    wchar_t* end = nullptr;
    double d = wcstod(v, &end);
    // The number must take up the whole string; trailing text such as a unit leaves the value as
    // stored.
    if (!end || *end || end == v.GetString())
        return v;
    if (v.FindOneOf(L"eE") >= 0 || v.GetLength() > 16) {
        // An exponent or more digits than a DS holds: as a number to six significant digits.
        CString s;
        s.Format(L"%.6g", d);
        return s;
    }
    // A plain decimal keeps its digits: no sign "+", no leading or trailing zeros.
    CString s = v;
    bool negative = s[0] == L'-';
    if (s[0] == L'+' || s[0] == L'-')
        s = s.Mid(1);
    // Trailing zeros are needless only after a point, so "100" stays "100". The point goes after
    // them: "+012.50" ends as "12.5" and "3.00" as "3".
    if (s.Find(L'.') >= 0) {
        s.TrimRight(L"0");
        s.TrimRight(L".");
    }
    s.TrimLeft(L"0");
    // Restores the one zero needed before a point or for zero itself: ".5" becomes "0.5".
    if (s.IsEmpty() || s[0] == L'.')
        s = L"0" + s;
    // The sign is put back last and left off zero, so "-0.00" shows as "0".
    return negative && s != L"0" ? L"-" + s : s;
}

CString CValueFormatter::Integer(const CString& v)
{
    wchar_t* end = nullptr;
    // Base 10 keeps a leading zero from meaning octal: "+007" becomes "7".
    long n = wcstol(v, &end, 10);
    if (!end || *end || end == v.GetString())
        return v;
    CString s;
    s.Format(L"%ld", n);
    return s;
}
