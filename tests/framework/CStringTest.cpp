/*
 * Feeds fixed input to the string, array and record list classes and compares text, lengths and
 * memory layout with values written out by hand. Formatting goes through one helper that pairs
 * each format with an argument of the right type, so a table can drive it. The editing tests are
 * chains instead: a step works on what the step before left, so inserting or moving a line changes
 * the expected values after it. The container tests also pin object sizes, which hold only with
 * 4-byte pointers.
 */
#include "CString.h"
#include "CArray.h"
#include "CRecordList.h"
#include <gtest/gtest.h>

namespace {

struct FormatCase { const wchar_t* format; int kind; const wchar_t* expected; };

// The arguments of Format are variadic, so their types must fit the conversions in the text; kind
// selects a call whose arguments do. Kind 5 passes two longs for two %ld. A kind without a case
// leaves s empty, so a new row needs an existing kind or a new case.
CString FormatOne(const FormatCase& c)
{
    CString s;
    switch (c.kind) {
    case 0: s.Format(c.format, 42); break;
    case 1: s.Format(c.format, 42L); break;
    case 2: s.Format(c.format, L"CT"); break;
    case 3: s.Format(c.format, 0x7fe00010u); break;
    case 4: s.Format(c.format, 3.14159); break;
    case 5: s.Format(c.format, 1L, 60L); break;
    case 6: s.Format(c.format, L"通用设备"); break;
    }
    return s;
}

TEST(CStringFormat, MfcConversions)
{
    // In L"%%%08x" the first two signs make one literal percent and %08x pads to eight hex digits,
    // so 0x7fe00010 gives %7fe00010. With 42, which is 0x2a, %08x gives 0000002a.
    const FormatCase cases[] = {
        {L"%d", 0, L"42"},
        {L"%ld", 1, L"42"},
        {L"不能删除%s", 2, L"不能删除CT"},
        {L"应用到%s失败！", 6, L"应用到通用设备失败！"},
        {L"%x", 3, L"7fe00010"},
        {L"%08x", 0, L"0000002a"},
        {L"%%%08x", 3, L"%7fe00010"},
        {L"%.2f", 4, L"3.14"},
        {L"请输入系统超时锁定时间在%ld～%ld之间！", 5, L"请输入系统超时锁定时间在1～60之间！"},
        {L"可用病人信息,%d;", 0, L"可用病人信息,42;"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, FormatOne(c).GetString()) << "format " << testing::PrintToString(std::wstring(c.format));
}

TEST(CStringFormat, LongResultGrows)
{
    // 1000 characters and two brackets make 1002, so the closing bracket sits at index 1001; a
    // result cut to a fixed buffer would fail here.
    CString pad(L'x', 1000), s;
    s.Format(L"[%s]", pad.GetString());
    EXPECT_EQ(1002, s.GetLength());
    EXPECT_EQ(L'[', s[0]);
    EXPECT_EQ(L']', s[1001]);
}

TEST(CStringCompare, ExactAndNoCase)
{
    // The numbers are signs, not exact return values: the loop reduces a comparison to -1, 0 or 1
    // first. L"general" against L"General" is 1 because 'g' has a higher code than 'G'.
    struct { const wchar_t* a; const wchar_t* b; int exact; int nocase; } cases[] = {
        {L"General", L"General", 0, 0},
        {L"general", L"General", 1, 0},
        {L"GENERAL", L"general", -1, 0},
        {L"CT", L"CTA", -1, -1},
        {L"", L"", 0, 0},
        {L"通用设备", L"通用设备", 0, 0},
        {L"MR", L"CT", 1, 1},
    };
    for (const auto& c : cases) {
        CString a(c.a);
        EXPECT_EQ(c.exact, a.Compare(c.b) < 0 ? -1 : a.Compare(c.b) > 0 ? 1 : 0) << testing::PrintToString(std::wstring(c.a));
        EXPECT_EQ(c.nocase, a.CompareNoCase(c.b) < 0 ? -1 : a.CompareNoCase(c.b) > 0 ? 1 : 0) << testing::PrintToString(std::wstring(c.a));
    }
    EXPECT_TRUE(CString(L"CT") == L"CT");
    EXPECT_TRUE(CString(L"CT") != L"ct");
}

TEST(CStringEdit, SearchSliceAndModify)
{
    // Positions: % at 0, eight digits at 1 to 8, the line break at 9 and the second % at 10.
    // Mid(5, 4) therefore takes characters 5 to 8, 0020.
    CString s(L"%00100020\n%00080060");
    EXPECT_EQ(9, s.Find(L'\n'));
    EXPECT_EQ(10, s.Find(L"%0008"));
    EXPECT_EQ(10, s.ReverseFind(L'%'));
    EXPECT_EQ(-1, s.Find(L'Z'));
    EXPECT_STREQ(L"%0010", s.Left(5).GetString());
    EXPECT_STREQ(L"0060", s.Right(4).GetString());
    EXPECT_STREQ(L"0020", s.Mid(5, 4).GetString());
    // A start beyond the end gives an empty string, not an error.
    EXPECT_STREQ(L"", s.Mid(50).GetString());
    EXPECT_EQ(2, s.Replace(L"%", L"#"));
    EXPECT_STREQ(L"#00100020\n#00080060", s.GetString());
    EXPECT_EQ(1, s.Remove(L'\n'));
    s = L"  x y  ";
    EXPECT_STREQ(L"x y", s.Trim().GetString());
    s = L"abc";
    s.Insert(1, L"XY");
    EXPECT_STREQ(L"aXYbc", s.GetString());
    s.Delete(0, 2);
    EXPECT_STREQ(L"Ybc", s.GetString());
    EXPECT_STREQ(L"YBC", s.MakeUpper().GetString());
    s = s.Mid(1);  // assignment from a piece of itself
    EXPECT_STREQ(L"BC", s.GetString());
    // Source and target are the same buffer, so the old text must stay readable while the string
    // grows.
    s += s;
    EXPECT_STREQ(L"BCBC", s.GetString());
}

TEST(CStringEdit, BufferAccess)
{
    CString s;
    wchar_t* p = s.GetBuffer(10);
    wcscpy(p, L"123");
    // Without a length, ReleaseBuffer finds the end by the terminator that wcscpy wrote, which is
    // how the length becomes 3.
    s.ReleaseBuffer();
    EXPECT_EQ(3, s.GetLength());
    EXPECT_EQ(123, _wtoi(s));
    p = s.GetBufferSetLength(2);
    s.ReleaseBuffer(2);
    EXPECT_STREQ(L"12", s.GetString());
    CString e;
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_STREQ(L"", static_cast<LPCWSTR>(e));
}

TEST(CStringEdit, TokenizeSkipsEmptyPieces)
{
    CString s(L"%a%%b%"), piece;
    int pos = 0;
    std::vector<std::wstring> pieces;
    // pos turns negative only when no piece is left, so the call that returns b still leaves it at
    // 0 or above and b is collected. The leading, doubled and trailing % add no empty pieces.
    for (piece = s.Tokenize(L"%", pos); pos >= 0; piece = s.Tokenize(L"%", pos))
        pieces.push_back(piece.GetString());
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b"}), pieces);
}

TEST(CArrayTest, AddInsertRemoveCopy)
{
    CArray<UINT, UINT> a;
    for (UINT i = 0; i < 100; ++i)
        a.Add(i * 2);
    EXPECT_EQ(100, a.GetSize());
    a.InsertAt(0, 7);
    // The 7 in front makes 101 elements and moves value 2 * i to index i + 1. Removing ten from
    // index 50 leaves 91, and old index 60, value 2 * 59, moves to 50.
    a.RemoveAt(50, 10);
    EXPECT_EQ(91, a.GetSize());
    EXPECT_EQ(7u, a[0]);
    EXPECT_EQ(0u, a[1]);
    EXPECT_EQ(2u * 59, a[50]);
    CArray<UINT, UINT> b;
    b.Copy(a);
    a.RemoveAll();
    EXPECT_EQ(91, b.GetSize());
    EXPECT_EQ(0, a.GetSize());

    CStringArray strings;
    strings.Add(L"General");
    strings.Add(CString(L"CT"));
    strings.InsertAt(1, CString(L"MR"));
    ASSERT_EQ(3, strings.GetSize());
    EXPECT_STREQ(L"MR", strings[1].GetString());
    strings.Add(strings[0]);  // an element of itself while growing
    EXPECT_STREQ(L"General", strings[3].GetString());
    static_assert(sizeof(CArray<UINT, UINT>) == 20, "MFC array layout");
}

TEST(CRecordListTest, LayoutAndGrowth)
{
    struct Rec { short item; unsigned char r, g, b; };
    static_assert(sizeof(CRecordList<Rec>) == 16, "one slot and three pointers");
    CRecordList<Rec> list;
    // Reads the object as raw pointers: slot 1 is the start of the records, null until the first
    // push, and slot 2 is one past the last, so their distance is the count.
    EXPECT_EQ(nullptr, reinterpret_cast<void**>(&list)[1]);
    for (short i = 0; i < 5; ++i)
        list.push_back(Rec{i, 1, 2, 3});
    ASSERT_EQ(5u, list.size());
    EXPECT_EQ(4, list[4].item);
    void** raw = reinterpret_cast<void**>(&list);
    EXPECT_EQ(5u, (static_cast<Rec*>(raw[2]) - static_cast<Rec*>(raw[1])));
    CRecordList<Rec> copy(list);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(5u, copy.size());
}

}  // namespace
