// Element values as the overlay corners show them, by VR: one table of stored text against shown
// text, with the reason for each odd row.
#include <gtest/gtest.h>
#include "CValueFormatter.h"

namespace {
struct FormatCase
{
    const wchar_t* vr;
    const wchar_t* stored;
    const wchar_t* shown;
};
const FormatCase kCases[] = {
    // Person names: no carets; the ideographic group first, the alphabetic one after it.
    {L"PN", L"CompressedSamples^CT1", L"CompressedSamples CT1"},
    {L"PN", L"Wang^XiaoDong=王^小东=", L"王小东 (Wang XiaoDong)"},
    {L"PN", L"=李^四", L"李四"},                                   // ideographic group only
    {L"PN", L"Smith^John^Paul^Dr.^Jr.", L"Dr. Smith John Paul Jr."},
    {L"PN", L"Doe^^^^", L"Doe"},                                   // empty components left out
    {L"PN", L"Yamada^Tarou==やまだ^たろう", L"Yamada Tarou"},       // no ideographs: the phonetic group stays out
    {L"PN", L"==やまだ^たろう", L"やまだたろう"},                   // only the phonetic group
    {L"PN", L"A^B\\C^D", L"A B, C D"},                             // two names
    // Dates, times, date-times.
    {L"DA", L"20040119", L"2004-01-19"},
    {L"DA", L"2004.01.19", L"2004-01-19"},                         // the older form
    {L"DA", L"20041319", L"20041319"},                             // no month 13: as stored
    {L"DA", L"20040119\\20040120", L"2004-01-19, 2004-01-20"},
    {L"TM", L"143005", L"14:30:05"},
    {L"TM", L"143005.123456", L"14:30:05"},
    {L"TM", L"1430", L"14:30"},
    {L"TM", L"14", L"14:00"},
    {L"TM", L"14:30:05", L"14:30:05"},                             // the older form
    {L"TM", L"256000", L"256000"},                                 // no hour 25: as stored
    {L"DT", L"20040119143005.5+0800", L"2004-01-19 14:30:05 +08:00"},
    {L"DT", L"200401191430", L"2004-01-19 14:30"},
    {L"DT", L"2004", L"2004"},
    {L"DT", L"200401", L"2004-01"},
    {L"DT", L"20041", L"20041"},                                   // odd digits: as stored
    // Ages as a Chinese reading room says them.
    {L"AS", L"045Y", L"45岁"},
    {L"AS", L"003M", L"3个月"},
    {L"AS", L"002W", L"2周"},
    {L"AS", L"010D", L"10天"},
    {L"AS", L"45Y", L"45Y"},                                       // not three digits: as stored
    // Numbers trimmed.
    {L"DS", L" 0.661468 ", L"0.661468"},
    {L"DS", L"5.000000", L"5"},
    {L"DS", L"+0050.50", L"50.5"},
    {L"DS", L"-0.000", L"0"},
    {L"DS", L"-.25", L"-0.25"},
    {L"DS", L"1.5E+02", L"150"},
    {L"DS", L"0.661468\\0.661468", L"0.661468, 0.661468"},
    {L"DS", L"abc", L"abc"},                                       // not a number: as stored
    {L"IS", L" +007", L"7"},
    {L"IS", L"-12\\3", L"-12, 3"},
    // Other text: trimmed, several values joined, empty values left out.
    {L"CS", L"ORIGINAL\\PRIMARY\\AXIAL", L"ORIGINAL, PRIMARY, AXIAL"},
    {L"CS", L"\\PRIMARY\\", L"PRIMARY"},
    {L"LO", L"  JFK IMAGING CENTER ", L"JFK IMAGING CENTER"},
    {L"LT", L"C:\\path\\text", L"C:\\path\\text"},                 // in LT a backslash is text
    {L"PN", L"", L""},
};
}

TEST(ValueFormatter, EachVrIsShownAsAReadingRoomReadsIt)
{
    for (const FormatCase& c : kCases) {
        EXPECT_STREQ(c.shown, CValueFormatter::Format(c.vr, c.stored).GetString())
            << CString(c.vr).GetString() << " " << CString(c.stored).GetString();
    }
}
