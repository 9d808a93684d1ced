// The image settings' rules as a caller sees them, with no window at all: the corner text both
// ways, every repair of a stored overlay or annotation value, the check of a typed size, and the
// pen of each stored line style.
#include <gtest/gtest.h>
#include "CImageSettingRules.h"
#include <climits>
#include <string>
#include <vector>

namespace {
using Rules = CImageSettingRules;

// Copied into a vector, the tags compare one by one in EXPECT_EQ and print on a mismatch. An empty
// array gives an empty vector.
std::vector<UINT> Tags(const CTagArray& arr)
{
    return std::vector<UINT>(arr.GetData(), arr.GetData() + arr.GetSize());
}

CTagArray TagArray(const std::vector<UINT>& tags)
{
    CTagArray arr;
    for (UINT nTag : tags)
        arr.Add(nTag);
    return arr;
}

// ----- corners -----

struct CornerCase
{
    const char* why;
    const wchar_t* text;
    std::vector<UINT> decoded;  // every tag as stored
    std::vector<UINT> shown;    // the tags a corner shows
};
// A tag of 0 is a blank line, not a missing entry: it is decoded, shown and may stand twice, while
// a piece without a number, such as %zz, adds no entry at all. Decoding also keeps numbers that
// are no known tag, such as 0x12345678 or 8; only the shown list drops them, which is why the two
// columns differ.
const CornerCase kCorners[] = {
    {"the 39-character example", L"%00100010\n%00100020\n%00000000\n%00080020",
     {0x00100010, 0x00100020, 0, 0x00080020}, {0x00100010, 0x00100020, 0, 0x00080020}},
    {"an empty corner", L"", {}, {}},
    {"upper-case digits", L"%0008103E\n%0010001A", {0x0008103e, 0x0010001a}, {0x0008103e}},
    {"an unknown tag between two known ones", L"%00100010\n%12345678\n%00100020",
     {0x00100010, 0x12345678, 0x00100020}, {0x00100010, 0x00100020}},
    {"leading blanks and a short number", L"%  10010\n%8", {0x10010, 8}, {}},
    {"a piece with no number reads as nothing", L"%zz\n%00080020", {0x00080020}, {0x00080020}},
    {"a blank line twice", L"%00000000\n%00000000", {0, 0}, {0, 0}},
    {"no separator at all", L"00100010", {0x00100010}, {0x00100010}},
};

TEST(ImageSettingRules, CornerTextsDecodeAndShowTheirKnownTagsInStoredOrder)
{
    for (const CornerCase& c : kCorners) {
        SCOPED_TRACE(c.why);
        CTagArray arr;
        arr.Add(0xdeadbeef);  // emptied first
        Rules::DecodeCorner(c.text, arr);
        EXPECT_EQ(c.decoded, Tags(arr));
        // arr still holds the decoded tags here, so the next comparison also proves that
        // ShownCornerTags replaces the old contents instead of appending to them.
        Rules::ShownCornerTags(c.text, arr);
        EXPECT_EQ(c.shown, Tags(arr));
    }
}

// The line feed stands between tags only, so an empty array gives an empty text. The four tags of
// the first row make 4 * 9 characters plus 3 line feeds, the 39 characters named in the corner
// cases above.
TEST(ImageSettingRules, CornerTagsEncodeAsEightLowerCaseDigitsSeparatedByLineFeeds)
{
    const struct
    {
        std::vector<UINT> tags;
        const wchar_t* text;
    } cases[] = {
        {{0x00100010, 0x00100020, 0, 0x00080020}, L"%00100010\n%00100020\n%00000000\n%00080020"},
        {{}, L""},
        {{0x0008103E}, L"%0008103e"},
        {{0xFFFFFFFF, 1}, L"%ffffffff\n%00000001"},
    };
    for (const auto& c : cases) {
        const CString strText = Rules::EncodeCorner(TagArray(c.tags));
        EXPECT_STREQ(c.text, strText.GetString());
        CTagArray back;
        Rules::DecodeCorner(strText, back);
        EXPECT_EQ(c.tags, Tags(back)) << "read back";
    }
}

// ----- the overlay record -----

TEST(ImageSettingRules, AnOverlayHeightOutsideEightToEightyShowsTen)
{
    // Both limits are tested from each side: 7 and 81 fail, 8 and 80 pass. A value outside becomes
    // 10, not the nearer limit, so 81 does not show as 80.
    const struct
    {
        long stored, shown;
    } cases[] = {{0, 10}, {5, 10}, {7, 10}, {8, 8}, {12, 12}, {80, 80}, {81, 10}, {200, 10}, {-20, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, Rules::ShownOverlayHeight(c.stored)) << "stored " << c.stored;
}

TEST(ImageSettingRules, ARepairedOverlayRecordIsWhatThePageShowsAndSavesBack)
{
    ModalityPatientInfo info;
    info.topLeftText = L"%00100010\n%12345678\n%00100020";
    info.topRightText = L"%0008103E";
    info.bottomLeftText = L"";
    info.bottomRightText = L"%00000000\n%00000000";
    info.showZoom = 1;
    // Only 1 counts as checked: 2 and -1 are non-zero too, yet both must become 0.
    info.showImageSeriesNumber = 2;
    info.showImageSize = -1;
    info.showWindowLevel = 0;
    info.showOrientation = 1;
    info.overlayColour = RGB(1, 2, 3);
    info.overlayFontHeight = 200;
    Rules::RepairPatientInfo(info);
    EXPECT_STREQ(L"%00100010\n%00100020", info.topLeftText.GetString()) << "the unknown tag is dropped";
    EXPECT_STREQ(L"%0008103e", info.topRightText.GetString());
    EXPECT_STREQ(L"", info.bottomLeftText.GetString());
    EXPECT_STREQ(L"%00000000\n%00000000", info.bottomRightText.GetString());
    EXPECT_EQ(1, info.showZoom);
    EXPECT_EQ(0, info.showImageSeriesNumber) << "a stored 2 shows unchecked";
    EXPECT_EQ(0, info.showImageSize);
    EXPECT_EQ(0, info.showWindowLevel);
    EXPECT_EQ(1, info.showOrientation);
    EXPECT_EQ(RGB(1, 2, 3), info.overlayColour);
    EXPECT_EQ(10, info.overlayFontHeight);
}

// ----- the annotation record -----

// Each type's stored size → the size its field shows. A 0 is "not set" (not the record's 15 for
// the arrow); any other value outside the range is another program's and shows the minimum.
TEST(ImageSettingRules, AStoredSizeShowsInsideItsTypesRange)
{
    const struct
    {
        int type;
        int32_t stored;
        // LoadedSize replaces only a 0, by the type's minimum; ShownSize also applies the range,
        // so a point's 31 loads as 31 but shows 3. The ranges are 3 to 30 for points, 1 to 10 for
        // lines and 5 to 50 for arrows. Types 3 and -1 have no range, so their 0 and 99 stay.
        int loaded, shown;
    } cases[] = {
        {Rules::LABEL_POINT, 0, 3, 3},   {Rules::LABEL_POINT, 2, 2, 3},    {Rules::LABEL_POINT, 3, 3, 3},
        {Rules::LABEL_POINT, 30, 30, 30}, {Rules::LABEL_POINT, 31, 31, 3}, {Rules::LABEL_LINE, 0, 1, 1},
        {Rules::LABEL_LINE, -4, -4, 1},  {Rules::LABEL_LINE, 10, 10, 10},  {Rules::LABEL_LINE, 11, 11, 1},
        {Rules::LABEL_ARROW, 0, 5, 5},   {Rules::LABEL_ARROW, 4, 4, 5},    {Rules::LABEL_ARROW, 15, 15, 15},
        {Rules::LABEL_ARROW, 50, 50, 50}, {Rules::LABEL_ARROW, 51, 51, 5}, {3, 0, 0, 0},
        {-1, 99, 99, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", stored " << c.stored);
        EXPECT_EQ(c.loaded, Rules::LoadedSize(c.type, c.stored));
        EXPECT_EQ(c.shown, Rules::ShownSize(c.type, c.stored));
    }
}

TEST(ImageSettingRules, AStyleTheListDoesNotHoldSelectsNothingAndDrawsSolid)
{
    const struct
    {
        int type, stored, shown;
    } cases[] = {
        {Rules::LABEL_POINT, 0, 0}, {Rules::LABEL_POINT, 2, 2}, {Rules::LABEL_POINT, 3, -1},
        {Rules::LABEL_LINE, 7, 7},  {Rules::LABEL_LINE, 8, -1}, {Rules::LABEL_LINE, -1, -1},
        {Rules::LABEL_ARROW, 4, 4}, {Rules::LABEL_ARROW, 5, -1}, {Rules::LABEL_ARROW, 99, -1},
        {3, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, Rules::ShownStyle(c.type, c.stored)) << "type " << c.type << ", stored " << c.stored;
    // Drawing needs a style even where the list selects none: a stored line style 8 gives -1 above
    // but is drawn as 0, the solid line.
    const struct
    {
        int stored, drawn;
    } lines[] = {{0, 0}, {1, 1}, {7, 7}, {8, 0}, {9, 0}, {-1, 0}, {SHRT_MIN, 0}};
    for (const auto& c : lines)
        EXPECT_EQ(c.drawn, Rules::DrawnLineStyle(c.stored)) << "stored " << c.stored;
}

TEST(ImageSettingRules, AUnitOrPrecisionOutsideItsListShowsCmOrTwoDecimals)
{
    // Each stored number goes to both functions, and a row can suit one and not the other: 4 is no
    // unit and falls back to 1, yet it is a precision and stays 4.
    const struct
    {
        int stored, unit, precision;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 2}, {4, 1, 4}, {5, 1, 2}, {7, 1, 2}, {9, 1, 2}, {-1, 1, 2}, {INT_MIN, 1, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.unit, Rules::ShownUnit(c.stored)) << "unit " << c.stored;
        EXPECT_EQ(c.precision, Rules::ShownPrecision(c.stored)) << "precision " << c.stored;
    }
}

// Sizes, unit, precision and a zero font height are replaced, but styles stay as stored even when
// no list holds them. So 9 and -2 survive the repair, and it is left to ShownStyle to turn such
// values into no selection.
TEST(ImageSettingRules, ARepairedAnnotationRecordKeepsItsStylesFontAndColour)
{
    DicomLabelInfo info;
    info.pointStyle = 9;
    info.pointSize = 0;
    info.lineStyle = 3;
    info.lineSize = 11;
    info.arrowStyle = -2;
    info.arrowSize = 200;
    info.unit = 7;
    info.precision = 9;
    info.labelFont.lfHeight = 0;
    info.labelFont.lfWeight = FW_BOLD;
    lstrcpyW(info.labelFont.lfFaceName, L"Arial");
    info.labelColour = RGB(9, 8, 7);
    Rules::RepairLabelInfo(info);
    EXPECT_EQ(9, info.pointStyle);
    EXPECT_EQ(3, info.pointSize);
    EXPECT_EQ(3, info.lineStyle);
    EXPECT_EQ(1, info.lineSize);
    EXPECT_EQ(-2, info.arrowStyle);
    EXPECT_EQ(5, info.arrowSize);
    EXPECT_EQ(1, info.unit);
    EXPECT_EQ(2, info.precision);
    EXPECT_EQ(10, info.labelFont.lfHeight);
    EXPECT_EQ(FW_BOLD, info.labelFont.lfWeight);
    EXPECT_STREQ(L"Arial", info.labelFont.lfFaceName);
    EXPECT_EQ(RGB(9, 8, 7), info.labelColour);

    // A negative font height is a height in characters, not "not set".
    LOGFONTW lf = {};
    lf.lfHeight = -20;
    Rules::RepairLabelFont(lf);
    EXPECT_EQ(-20, lf.lfHeight);
}

// A typed size → what the preview draws and whether the text is replaced by the minimum.
TEST(ImageSettingRules, ATypedSizeBelowItsRangeStandsUntilTheFieldIsLeft)
{
    // Too small a number may be the start of a larger one: typing 25 for a point passes through 2,
    // so the preview draws 3 while the text stands. More digits cannot mend one that is too large,
    // so 31 is rejected at once. Type -1 has no range and takes even LONG_MAX, which equals
    // INT_MAX on Windows.
    const struct
    {
        int type;
        long typed;
        bool leaving;
        int drawn;
        bool rejected;
    } cases[] = {
        {Rules::LABEL_LINE, 0, false, 1, false},    {Rules::LABEL_LINE, 0, true, 1, true},
        {Rules::LABEL_LINE, 10, true, 10, false},   {Rules::LABEL_LINE, 11, false, 1, true},
        {Rules::LABEL_POINT, 31, false, 3, true},   {Rules::LABEL_POINT, 2, false, 3, false},
        {Rules::LABEL_ARROW, 4, true, 5, true},     {Rules::LABEL_ARROW, 50, false, 50, false},
        {-1, 123, true, 123, false},                {-1, LONG_MAX, false, INT_MAX, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", typed " << c.typed << (c.leaving ? ", left" : ""));
        const Rules::SizeCheck check = Rules::CheckTypedSize(c.type, c.typed, c.leaving);
        EXPECT_EQ(c.drawn, check.nDrawn);
        EXPECT_EQ(c.rejected, check.bRejected);
    }
}

// ----- pens -----

struct PenCase
{
    const char* why;
    int width, style;
    DWORD bits;
    // Dash and gap lengths in turn, already multiplied by the width; empty for a solid pen.
    std::vector<DWORD> dashes;
};
const DWORD kSolid = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID | PS_JOIN_ROUND;
const DWORD kFlat = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_USERSTYLE | PS_JOIN_ROUND;
// Round caps add half a width to both ends of a dash, so a dash of length 0 becomes a dot as wide
// as the line. Flat caps leave a dash at its stated length.
const DWORD kRound = PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_USERSTYLE | PS_JOIN_ROUND;
// In line widths, a square dot is 1, a short dash 4, a long dash 8 and the gap after them 2, so
// short dashes at width 2 are 8 on, 4 off. Round dots at width 3 are 0 on, 6 off; at width 1 that
// would be 0 and 2, and the case expects 1 and 1, which keeps the period of 2.
const PenCase kPens[] = {
    {"solid", 3, 0, kSolid, {}},
    {"round dots two widths apart", 3, 1, kRound, {0, 6, 0, 6}},
    {"round dots at width 1 take a pixel from their gaps", 1, 1, kRound, {1, 1, 1, 1}},
    {"square dots", 4, 2, kFlat, {4, 8, 4, 8}},
    {"square dots at width 1", 1, 2, kFlat, {1, 2, 1, 2}},
    {"short dashes", 2, 3, kFlat, {8, 4, 8, 4}},
    {"short dash, dot", 2, 4, kFlat, {8, 4, 2, 4}},
    {"long dashes", 4, 5, kFlat, {32, 8, 32, 8}},
    {"long dash, dot", 1, 6, kFlat, {8, 2, 1, 2}},
    {"long dash, two dots", 2, 7, kFlat, {16, 4, 2, 4, 2, 4}},
    {"a style past the list is solid", 2, 8, kSolid, {}},
    {"a negative style is solid", 2, -1, kSolid, {}},
};

TEST(ImageSettingRules, EachLineStyleIsAPenOfItsDashesInLineWidths)
{
    for (const PenCase& c : kPens) {
        SCOPED_TRACE(c.why);
        const Rules::PenShape shape = Rules::LabelPenShape(c.width, c.style);
        EXPECT_EQ(c.bits, shape.dwStyle);
        EXPECT_EQ(c.dashes, std::vector<DWORD>(shape.arrDash, shape.arrDash + shape.nDashCount));

        // The pen GDI makes of it.
        HPEN hPen = Rules::CreateLabelPen(c.width, c.style, RGB(10, 20, 30));
        ASSERT_NE(nullptr, hPen);
        // EXTLOGPEN ends in a style array declared with one entry but as long as the pen's
        // pattern. The 8 extra DWORDs leave room for the longest pattern here, which has 6
        // entries.
        std::vector<BYTE> buffer(sizeof(EXTLOGPEN) + 8 * sizeof(DWORD));
        ASSERT_NE(0, ::GetObjectW(hPen, static_cast<int>(buffer.size()), buffer.data()));
        const EXTLOGPEN& pen = *reinterpret_cast<const EXTLOGPEN*>(buffer.data());
        EXPECT_EQ(c.bits, pen.elpPenStyle);
        EXPECT_EQ(static_cast<DWORD>(c.width), pen.elpWidth);
        EXPECT_EQ(RGB(10, 20, 30), pen.elpColor);
        EXPECT_EQ(c.dashes, std::vector<DWORD>(pen.elpStyleEntry, pen.elpStyleEntry + pen.elpNumEntries));
        ::DeleteObject(hPen);
    }
}
}  // namespace
