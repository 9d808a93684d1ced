// TokenizeCString as a table: the non-empty pieces between delimiters, in order; the result is the
// number stored, 0 when nothing was stored. The module's own corner encoding ("%" before each
// eight-digit tag, lines joined by line feeds) comes back as pieces that "%x" reads.
#include "TokenizeCString.h"
#include <gtest/gtest.h>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// One row of the table. The name only labels a failure, and pieces holds the expected tokens in
// order, so its size is also the expected return value.
struct Case
{
    const wchar_t* name;
    const wchar_t* source;
    const wchar_t* delimiter;
    std::vector<std::wstring> pieces;
};

// Matching goes left to right and uses up each delimiter it finds: in "a;;;b" with ";;" the match
// at index 1 takes two semicolons, so the third starts the next piece, ";b". Line feeds are not
// delimiters here and stay in the piece they end.
const Case kCases[] = {
    {L"one corner line", L"%00100010", L"%", {L"00100010"}},
    {L"the module's corner encoding", L"%00100010\n%00100020\n%00000000\n%00080020", L"%",
     {L"00100010\n", L"00100020\n", L"00000000\n", L"00080020"}},
    {L"two lines", L"%00100010\n%00100020", L"%", {L"00100010\n", L"00100020"}},
    {L"upper-case digits kept as written", L"%0010ABCD", L"%", {L"0010ABCD"}},
    {L"empty corner", L"", L"%", {}},
    {L"only delimiters", L"%%%", L"%", {}},
    {L"leading delimiter gives no empty piece", L"%a%b", L"%", {L"a", L"b"}},
    {L"trailing delimiter", L"a%b%", L"%", {L"a", L"b"}},
    {L"delimiters side by side", L"a%%b", L"%", {L"a", L"b"}},
    {L"no delimiter in the source", L"abc", L"%", {L"abc"}},
    {L"a line feed alone is a piece", L"%\n%00100010", L"%", {L"\n", L"00100010"}},
    {L"multi-character delimiter", L"a;;b;;;;c", L";;", {L"a", L"b", L"c"}},
    {L"overlapping delimiter matches go left to right", L"a;;;b", L";;", {L"a", L";b"}},
    {L"Chinese text", L"影像,心电,,设置", L",", {L"影像", L"心电", L"设置"}},
    {L"empty delimiter keeps the whole source", L"a%b", L"", {L"a%b"}},
    {L"empty delimiter and empty source", L"", L"", {}},
};

TEST(TokenizeCStringTest, TableOfCases)
{
    for (const Case& c : kCases) {
        CStringArray out;
        out.Add(L"left over from before");  // the array is emptied first
        int n = TokenizeCString(CString(c.source), CString(c.delimiter), out);
        std::vector<std::wstring> got;
        for (INT_PTR i = 0; i < out.GetSize(); ++i)
            got.emplace_back(out[i].GetString());
        EXPECT_EQ(c.pieces, got) << "case: " << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(static_cast<int>(c.pieces.size()), n) << "case: " << testing::PrintToString(std::wstring(c.name));
        // Zero comes back exactly when nothing was stored, so the count can also be used as a
        // yes/no answer.
        EXPECT_EQ(c.pieces.empty(), n == 0);
    }
}

TEST(TokenizeCStringTest, PiecesOfTheCornerEncodingReadBackAsTags)
{
    CStringArray out;
    ASSERT_EQ(4, TokenizeCString(CString(L"%00100010\n%00100020\n%00000000\n%00080020"), CString(L"%"), out));
    std::vector<unsigned> tags;
    for (INT_PTR i = 0; i < out.GetSize(); ++i) {
        // None of the expected tags has this start value, so it cannot pass for a tag that was
        // read.
        unsigned tag = 0xFFFFFFFF;
        // "%x" stops at the first character that is not a hex digit, so "00100010\n" reads as
        // 0x00100010 and the line feed kept by the tokenizer does no harm.
        ASSERT_EQ(1, swscanf(out[i].GetString(), L"%x", &tag));
        tags.push_back(tag);
    }
    EXPECT_EQ((std::vector<unsigned>{0x00100010, 0x00100020, 0, 0x00080020}), tags);
}

}  // namespace
