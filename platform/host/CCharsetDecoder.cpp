/*
 * Converts byte strings to UTF-16 according to a backslash-separated list of character set terms.
 * The constructor turns the first term into a starting set and decides whether the text may switch
 * sets by escape sequences. Decode then takes one of three ways: the ISO 2022 reader with its two
 * switchable halves, a table-driven GB18030 reader for systems without that code page, or a single
 * call with one Windows code page. The readers append to a wide string piece by piece and put
 * U+FFFD where the bytes form no character.
 */
#include "CCharsetDecoder.h"
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {
// Four-byte GB18030 codes of the Basic Multilingual Plane: where each run of consecutive linear
// code numbers begins and the code point it begins with (the standard's mapping, 206 runs).
struct Gb18030Run { unsigned nLinear; unsigned nCodePoint; };
// Sorted by nLinear, which the binary search in DecodeGb18030 needs. A run reaches up to the start
// of the next one, so within it code point and linear number grow together.
const Gb18030Run kGb18030Runs[] = {
    {0, 0x0080}, {36, 0x00A5}, {38, 0x00A9}, {45, 0x00B2}, {50, 0x00B8}, {81, 0x00D8}, {89, 0x00E2}, {95, 0x00EB},
    {96, 0x00EE}, {100, 0x00F4}, {103, 0x00F8}, {104, 0x00FB}, {105, 0x00FD}, {109, 0x0102}, {126, 0x0114}, {133, 0x011C},
    {148, 0x012C}, {172, 0x0145}, {175, 0x0149}, {179, 0x014E}, {208, 0x016C}, {306, 0x01CF}, {307, 0x01D1}, {308, 0x01D3},
    {309, 0x01D5}, {310, 0x01D7}, {311, 0x01D9}, {312, 0x01DB}, {313, 0x01DD}, {341, 0x01FA}, {428, 0x0252}, {443, 0x0262},
    {544, 0x02C8}, {545, 0x02CC}, {558, 0x02DA}, {741, 0x03A2}, {742, 0x03AA}, {749, 0x03C2}, {750, 0x03CA}, {805, 0x0402},
    {819, 0x0450}, {820, 0x0452}, {7922, 0x2011}, {7924, 0x2017}, {7925, 0x201A}, {7927, 0x201E}, {7934, 0x2027}, {7943, 0x2031},
    {7944, 0x2034}, {7945, 0x2036}, {7950, 0x203C}, {8062, 0x20AD}, {8148, 0x2104}, {8149, 0x2106}, {8152, 0x210A}, {8164, 0x2117},
    {8174, 0x2122}, {8236, 0x216C}, {8240, 0x217A}, {8262, 0x2194}, {8264, 0x219A}, {8374, 0x2209}, {8380, 0x2210}, {8381, 0x2212},
    {8384, 0x2216}, {8388, 0x221B}, {8390, 0x2221}, {8392, 0x2224}, {8393, 0x2226}, {8394, 0x222C}, {8396, 0x222F}, {8401, 0x2238},
    {8406, 0x223E}, {8416, 0x2249}, {8419, 0x224D}, {8424, 0x2253}, {8437, 0x2262}, {8439, 0x2268}, {8445, 0x2270}, {8482, 0x2296},
    {8485, 0x229A}, {8496, 0x22A6}, {8521, 0x22C0}, {8603, 0x2313}, {8936, 0x246A}, {8946, 0x249C}, {9046, 0x254C}, {9050, 0x2574},
    {9063, 0x2590}, {9066, 0x2596}, {9076, 0x25A2}, {9092, 0x25B4}, {9100, 0x25BE}, {9108, 0x25C8}, {9111, 0x25CC}, {9113, 0x25D0},
    {9131, 0x25E6}, {9162, 0x2607}, {9164, 0x260A}, {9218, 0x2641}, {9219, 0x2643}, {11329, 0x2E82}, {11331, 0x2E85}, {11334, 0x2E89},
    {11336, 0x2E8D}, {11346, 0x2E98}, {11361, 0x2EA8}, {11363, 0x2EAB}, {11366, 0x2EAF}, {11370, 0x2EB4}, {11372, 0x2EB8}, {11375, 0x2EBC},
    {11389, 0x2ECB}, {11682, 0x2FFC}, {11686, 0x3004}, {11687, 0x3018}, {11692, 0x301F}, {11694, 0x302A}, {11714, 0x303F}, {11716, 0x3094},
    {11723, 0x309F}, {11725, 0x30F7}, {11730, 0x30FF}, {11736, 0x312A}, {11982, 0x322A}, {11989, 0x3232}, {12102, 0x32A4}, {12336, 0x3390},
    {12348, 0x339F}, {12350, 0x33A2}, {12384, 0x33C5}, {12393, 0x33CF}, {12395, 0x33D3}, {12397, 0x33D6}, {12510, 0x3448}, {12553, 0x3474},
    {12851, 0x359F}, {12962, 0x360F}, {12973, 0x361B}, {13738, 0x3919}, {13823, 0x396F}, {13919, 0x39D1}, {13933, 0x39E0}, {14080, 0x3A74},
    {14298, 0x3B4F}, {14585, 0x3C6F}, {14698, 0x3CE1}, {15583, 0x4057}, {15847, 0x4160}, {16318, 0x4338}, {16434, 0x43AD}, {16438, 0x43B2},
    {16481, 0x43DE}, {16729, 0x44D7}, {17102, 0x464D}, {17122, 0x4662}, {17315, 0x4724}, {17320, 0x472A}, {17402, 0x477D}, {17418, 0x478E},
    {17859, 0x4948}, {17909, 0x497B}, {17911, 0x497E}, {17915, 0x4984}, {17916, 0x4987}, {17936, 0x499C}, {17939, 0x49A0}, {17961, 0x49B8},
    {18664, 0x4C78}, {18703, 0x4CA4}, {18814, 0x4D1A}, {18962, 0x4DAF}, {19043, 0x9FA6}, {33469, 0xE76C}, {33470, 0xE7C8}, {33471, 0xE7E7},
    {33484, 0xE815}, {33485, 0xE819}, {33490, 0xE81F}, {33497, 0xE827}, {33501, 0xE82D}, {33505, 0xE833}, {33513, 0xE83C}, {33520, 0xE844},
    {33536, 0xE856}, {33550, 0xE865}, {37845, 0xF92D}, {37921, 0xF97A}, {37948, 0xF996}, {38029, 0xF9E8}, {38038, 0xF9F2}, {38064, 0xFA10},
    {38065, 0xFA12}, {38066, 0xFA15}, {38069, 0xFA19}, {38075, 0xFA22}, {38076, 0xFA25}, {38078, 0xFA2A}, {39108, 0xFE32}, {39109, 0xFE45},
    {39113, 0xFE53}, {39114, 0xFE58}, {39115, 0xFE67}, {39116, 0xFE6C}, {39265, 0xFF5F}, {39394, 0xFFE6},
};
// One past the last linear number in the plane: 39419 lies 25 into the run at 39394, and 0xFFE6 +
// 25 is U+FFFF.
const unsigned kGb18030BmpCodes = 39420;
const unsigned kGb18030PlaneOne = 189000;  // linear number of 90 30 81 30, the code of U+10000

void AppendCodePage(std::wstring& out, UINT nCodePage, const char* p, int n)
{
    if (n <= 0)
        return;
    // The first call only measures; the second, below, writes into the space added at the end of
    // out.
    int nWide = ::MultiByteToWideChar(nCodePage, 0, p, n, nullptr, 0);
    if (nWide <= 0) {
        // Bytes the code page cannot take are shown one by one rather than lost.
        for (int i = 0; i < n; ++i)
            out += static_cast<wchar_t>(static_cast<unsigned char>(p[i]));
        return;
    }
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(nWide));
    ::MultiByteToWideChar(nCodePage, 0, p, n, &out[at], nWide);
}

void AppendCodePoint(std::wstring& out, unsigned cp)
{
    if (cp < 0x10000) {
        out += static_cast<wchar_t>(cp);
    } else if (cp <= 0x10FFFF) {
        // Code points above the first plane become a surrogate pair: U+1F600 leaves 0xF600, whose
        // upper bits give D83D and lower ten bits DE00.
        cp -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (cp >> 10));
        out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    } else {
        // Four-byte codes can run past the last code point: a lead byte of 0xFE already does.
        out += L'\xFFFD';
    }
}

bool InRange(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

// The code page a designated set's characters decode through, once their bytes have the high bit.
UINT CodePageOfSet(CCharsetDecoder::Set nSet)
{
    // Serves the two-byte sets above all, whose entries in kEscapes carry no code page of their
    // own.
    switch (nSet) {
    case CCharsetDecoder::Jis0208:
    case CCharsetDecoder::Jis0212: return 20932;  // EUC-JP
    case CCharsetDecoder::Ksc5601: return 949;
    case CCharsetDecoder::Gb2312: return 936;
    case CCharsetDecoder::Katakana: return 932;
    default: return 28591;
    }
}

bool IsTwoByte(CCharsetDecoder::Set nSet)
{
    return nSet == CCharsetDecoder::Jis0208 || nSet == CCharsetDecoder::Jis0212 || nSet == CCharsetDecoder::Ksc5601 ||
           nSet == CCharsetDecoder::Gb2312;
}

// The escape sequences of the ISO 2022 code extensions, without the ESC: which half they
// designate (G0: bytes below 0x80, G1: above) and the set.
struct EscapeSequence { const char* seq; bool bG1; CCharsetDecoder::Set nSet; UINT nCodePage; };
// The decoder compares whole sequences, so the order of entries does not matter. (J selects Ascii
// as well, so byte 0x5C stays a backslash and still counts as a delimiter. Code page 0 marks sets
// that are handled without the stored number.
const EscapeSequence kEscapes[] = {
    {"(B", false, CCharsetDecoder::Ascii, 0},       {"(J", false, CCharsetDecoder::Ascii, 0},
    {")I", true, CCharsetDecoder::Katakana, 932},   {"$B", false, CCharsetDecoder::Jis0208, 0},
    {"$@", false, CCharsetDecoder::Jis0208, 0},     {"$(D", false, CCharsetDecoder::Jis0212, 0},
    {"$)C", true, CCharsetDecoder::Ksc5601, 0},     {"$(C", false, CCharsetDecoder::Ksc5601, 0},
    {"$)A", true, CCharsetDecoder::Gb2312, 0},      {"$A", false, CCharsetDecoder::Gb2312, 0},
    {"-A", true, CCharsetDecoder::Latin, 28591},    {"-B", true, CCharsetDecoder::Latin, 28592},
    {"-C", true, CCharsetDecoder::Latin, 28593},    {"-D", true, CCharsetDecoder::Latin, 28594},
    {"-L", true, CCharsetDecoder::Latin, 28595},    {"-G", true, CCharsetDecoder::Latin, 28596},
    {"-F", true, CCharsetDecoder::Latin, 28597},    {"-H", true, CCharsetDecoder::Latin, 28598},
    {"-M", true, CCharsetDecoder::Latin, 28599},    {"-T", true, CCharsetDecoder::Latin, 874},
};

// The defined terms by their registration number, the same in the "ISO_IR n" and "ISO 2022 IR n"
// forms.
struct NumberedSet { int nNumber; CCharsetDecoder::Set nSet; UINT nCodePage; };
const NumberedSet kNumberedSets[] = {
    {6, CCharsetDecoder::Ascii, 0},         {100, CCharsetDecoder::Latin, 28591},
    {101, CCharsetDecoder::Latin, 28592},   {109, CCharsetDecoder::Latin, 28593},
    {110, CCharsetDecoder::Latin, 28594},   {144, CCharsetDecoder::Latin, 28595},
    {127, CCharsetDecoder::Latin, 28596},   {126, CCharsetDecoder::Latin, 28597},
    {138, CCharsetDecoder::Latin, 28598},   {148, CCharsetDecoder::Latin, 28599},
    {166, CCharsetDecoder::Latin, 874},     {13, CCharsetDecoder::Katakana, 932},
    {87, CCharsetDecoder::Jis0208, 20932},  {159, CCharsetDecoder::Jis0212, 20932},
    {149, CCharsetDecoder::Ksc5601, 949},   {58, CCharsetDecoder::Gb2312, 936},
    {192, CCharsetDecoder::Utf8, CP_UTF8},
};

std::string Trimmed(const std::string& s)
{
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    // A term of nothing but spaces becomes empty, which TermDesignation takes as Ascii.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
}

bool CCharsetDecoder::TermDesignation(const std::string& term, Designation* pDesignation, bool* pIso2022)
{
    *pIso2022 = false;
    // An empty term is valid and means the default set, as in a list that begins with a backslash.
    if (term.empty()) {
        *pDesignation = {Ascii, 0};
        return true;
    }
    if (term == "GB18030") {
        *pDesignation = {Gb18030, 54936};
        return true;
    }
    if (term == "GBK") {
        *pDesignation = {Gbk, 936};
        return true;
    }
    const char* number = nullptr;
    if (term.compare(0, 7, "ISO_IR ") == 0) {
        number = term.c_str() + 7;
    } else if (term.compare(0, 12, "ISO 2022 IR ") == 0) {
        number = term.c_str() + 12;
        *pIso2022 = true;
    }
    if (!number)
        return false;
    // atoi gives 0 for text that is not a number, and no entry has number 0, so such a term is
    // refused below.
    int n = atoi(number);
    for (const NumberedSet& s : kNumberedSets)
        if (s.nNumber == n) {
            *pDesignation = {s.nSet, s.nCodePage};
            return true;
        }
    // *pIso2022 may already be true here: an unknown number after "ISO 2022 IR " still tells the
    // constructor that escapes can occur.
    return false;
}

CCharsetDecoder::CCharsetDecoder(const std::string& strCharset)
{
    std::vector<std::string> terms;
    size_t start = 0;
    for (;;) {
        size_t end = strCharset.find('\\', start);
        // An empty charset string still yields one empty term, so terms[0] below exists.
        terms.push_back(Trimmed(strCharset.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    Designation first = {Latin, 28591};
    bool bIso = false;
    // An unknown first term falls back to Latin-1, which gives every byte a character.
    if (!TermDesignation(terms[0], &first, &bIso))
        first = {Latin, 28591};
    // More than one term means the text may switch sets, even if the first is empty: "\\ISO 2022
    // IR 87" starts in Ascii and turns this on. The later terms are merely counted; DecodeIso2022
    // follows the escapes it meets, whether or not their sets were listed.
    m_bIso2022 = bIso || terms.size() > 1;
    m_single = first;
    // The first term's set holds the upper half at the start of every value; a two-byte set
    // named first is meant for G1 too.
    if (first.nSet == Latin || first.nSet == Katakana || first.nSet == Ksc5601 || first.nSet == Gb2312)
        m_g1 = first;
}

CString CCharsetDecoder::Decode(const std::string& bytes, bool bPersonName) const
{
    if (bytes.empty())
        return CString();
    if (m_bIso2022)
        return DecodeIso2022(bytes, bPersonName);
    // Windows does the conversion when it has code page 54936; the built-in table stands in when
    // it has not.
    if (m_single.nSet == Gb18030 && !::IsValidCodePage(54936))
        return DecodeGb18030(bytes);
    std::wstring out;
    // Ascii is stored with code page 0, which MultiByteToWideChar would take as the system's ANSI
    // code page. With 28591 the result is the same on every machine, and a stray 0xE9 becomes
    // U+00E9.
    UINT nCodePage = m_single.nSet == Ascii ? 28591 : m_single.nCodePage;
    AppendCodePage(out, nCodePage, bytes.data(), static_cast<int>(bytes.size()));
    return CString(out.c_str());
}

CString CCharsetDecoder::DecodeIso2022(const std::string& s, bool bPersonName) const
{
    std::wstring out;
    // g0 rules bytes below 0x80 and g1 those above. Escapes change them separately, so a Korean
    // set in g1 leaves plain ASCII readable.
    Set g0 = Ascii;
    Designation g1 = m_g1;
    const size_t n = s.size();
    // Reading past the end gives 0, which lies outside every range tested below, so a cut-off
    // sequence is never taken for a complete one.
    auto at = [&](size_t k) { return k < n ? static_cast<unsigned char>(s[k]) : static_cast<unsigned char>(0); };
    size_t i = 0;
    while (i < n) {
        const unsigned char c = at(i);
        if (c == 0x1B) {
            // ESC, intermediate bytes 0x20-0x2F, one final byte 0x30-0x7E.
            size_t end = i + 1;
            while (end < n && InRange(at(end), 0x20, 0x2F))
                ++end;
            if (end < n)
                ++end;
            // The ESC itself is left out, to match kEscapes: for ESC $ ) C the bytes $ and ) are
            // intermediate, C is final, and seq is "$)C".
            std::string seq = s.substr(i + 1, end - i - 1);
            for (const EscapeSequence& e : kEscapes)
                if (seq == e.seq) {
                    if (e.bG1)
                        g1 = {e.nSet, e.nCodePage};
                    else
                        g0 = e.nSet;
                    break;
                }
            i = end;  // an escape for a set we do not know switches nothing
            continue;
        }
        if (c < 0x80) {
            // Both bytes must be printable, so spaces and line ends still pass as single
            // characters. A byte 0x5C or 0x5E that is part of a pair belongs to its character and
            // is not seen as a delimiter.
            if (IsTwoByte(g0) && InRange(c, 0x21, 0x7E) && InRange(at(i + 1), 0x21, 0x7E)) {
                char code[3];
                int nCode = 0;
                if (g0 == Jis0212)
                    code[nCode++] = '\x8F';  // EUC-JP's single shift to JIS X 0212
                // The code pages expect these sets with the high bit on: JIS X 0208 bytes 24 22
                // become A4 A2, the EUC-JP code of U+3042. A JIS X 0212 character goes out as
                // three bytes, 8F first.
                code[nCode++] = static_cast<char>(c | 0x80);
                code[nCode++] = static_cast<char>(at(i + 1) | 0x80);
                AppendCodePage(out, CodePageOfSet(g0), code, nCode);
                i += 2;
                continue;
            }
            out += static_cast<wchar_t>(c);
            // Delimiters end every code extension: the next value or component starts afresh.
            if (c == '\\' || c == '\r' || c == '\n' || c == '\f' || c == '\t' || (bPersonName && (c == '^' || c == '='))) {
                // g1 returns to the set the constructor chose, not to Ascii, so upper-half text in
                // the first term's set needs no new escape after a delimiter. The signs ^ and =
                // count as delimiters in person names alone, since elsewhere they are ordinary
                // text.
                g0 = Ascii;
                g1 = m_g1;
            }
            ++i;
            continue;
        }
        if (IsTwoByte(g1.nSet)) {
            if (at(i + 1) >= 0x80) {
                char code[2] = {static_cast<char>(c), static_cast<char>(at(i + 1))};
                // These bytes have the high bit already and go through unchanged: B0 A1 in the
                // Korean set is U+AC00.
                AppendCodePage(out, CodePageOfSet(g1.nSet), code, 2);
                i += 2;
            } else {
                // Only the lead byte is used up. The one after it is read afresh, so an ESC or a
                // line end there still takes effect.
                out += L'\xFFFD';
                ++i;
            }
            continue;
        }
        char one = static_cast<char>(c);
        // One byte is one character here: 0xB0 is U+0410 through 28595, and 0xB1 is U+FF71 through
        // 932.
        AppendCodePage(out, g1.nSet == Ascii ? 28591 : g1.nCodePage ? g1.nCodePage : CodePageOfSet(g1.nSet), &one, 1);
        ++i;
    }
    return CString(out.c_str());
}

CString CCharsetDecoder::DecodeGb18030(const std::string& s)
{
    std::wstring out;
    const size_t n = s.size();
    auto at = [&](size_t k) { return k < n ? static_cast<unsigned char>(s[k]) : static_cast<unsigned char>(0); };
    size_t i = 0;
    // The second byte tells the long forms apart: a digit 0x30-0x39 points to a four-byte code,
    // 0x40 and above (except 0x7F and 0xFF) to a two-byte one.
    while (i < n) {
        const unsigned char c = at(i);
        if (c < 0x80) {
            out += static_cast<wchar_t>(c);
            ++i;
        } else if (InRange(c, 0x81, 0xFE) && InRange(at(i + 1), 0x30, 0x39) && InRange(at(i + 2), 0x81, 0xFE) &&
                   InRange(at(i + 3), 0x30, 0x39)) {
            // The four bytes are digits of a number with bases 126, 10, 126 and 10: 81 30 84 36
            // gives (0 * 126 + 3) * 10 + 6 = 36, the run that starts at U+00A5.
            unsigned linear = (((c - 0x81u) * 10 + (at(i + 1) - 0x30u)) * 126 + (at(i + 2) - 0x81u)) * 10 +
                              (at(i + 3) - 0x30u);
            if (linear >= kGb18030PlaneOne) {
                AppendCodePoint(out, 0x10000 + linear - kGb18030PlaneOne);
            } else if (linear < kGb18030BmpCodes) {
                // Finds the first run that begins after linear, so the one before it holds the
                // code. For 40 that is the run at 38, and 0x00A9 + 2 gives U+00AB.
                const Gb18030Run* run = std::upper_bound(std::begin(kGb18030Runs), std::end(kGb18030Runs), linear,
                                                         [](unsigned v, const Gb18030Run& r) { return v < r.nLinear; });
                --run;  // the first run starts at 0: there is always one at or before
                AppendCodePoint(out, run->nCodePoint + (linear - run->nLinear));
            } else {
                // Numbers from 39420 to 188999 lie between the two mapped areas. The code is well
                // formed, so all four bytes are still consumed.
                out += L'\xFFFD';
            }
            i += 4;
        } else if (InRange(c, 0x81, 0xFE) && (InRange(at(i + 1), 0x40, 0x7E) || InRange(at(i + 1), 0x80, 0xFE))) {
            // Both bytes are inside the string, as the 0 that at() gives past the end would have
            // failed the range test.
            AppendCodePage(out, 936, s.data() + i, 2);  // the two-byte codes are GBK's
            i += 2;
        } else {
            // A byte that starts no valid code is replaced alone, and reading resumes at the next
            // one, so later text is not lost.
            out += L'\xFFFD';
            ++i;
        }
    }
    return CString(out.c_str());
}
