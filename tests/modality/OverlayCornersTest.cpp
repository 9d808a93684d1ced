// The overlay's corners as a model, with no window at all: what a stored overlay loads as, and each
// edit of the editor — drops, removals, exchanges — with the 40-line limit and the blank line that
// is always offered again, as tables of cases.
#include "COverlayCorners.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {
typedef std::vector<UINT> Tags;
// kBlank is the tag of the blank line. Unlike an attribute it may stand in a corner many times and
// is still offered.
const UINT kDate = 0x00080020, kTime = 0x00080030, kName = 0x00100010, kId = 0x00100020, kBirth = 0x00100030,
           kSex = 0x00100040, kAge = 0x00101010, kLaterality = 0x00200062, kBlank = 0;
const size_t kTableSize = 34;  // the attribute table, the blank line last

Tags TagsOf(const CTagArray& arr)
{
    Tags tags;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        tags.push_back(arr[i]);
    return tags;
}

// Writes tags in the stored form: %% yields the percent sign itself, then come eight digits, with
// a line feed between tags only. {kName, kBlank} becomes %00100010, a line feed and %00000000.
CString TextOf(const Tags& tags)
{
    CString text;
    for (size_t i = 0; i < tags.size(); ++i) {
        if (i > 0)
            text += L"\n";
        text.AppendFormat(L"%%%08x", tags[i]);
    }
    return text;
}

// Mind the parameter order: the left corners come before the right ones, so a case about a single
// corner needs only the first argument.
COverlayCorners Loaded(const Tags& topLeft, const Tags& bottomLeft = {}, const Tags& topRight = {},
                       const Tags& bottomRight = {})
{
    ModalityPatientInfo info;
    info.topLeftText = TextOf(topLeft);
    info.bottomLeftText = TextOf(bottomLeft);
    info.topRightText = TextOf(topRight);
    info.bottomRightText = TextOf(bottomRight);
    COverlayCorners corners;
    corners.Load(info);
    return corners;
}

// Turns a tag into its place in the list, as Drop wants indices; -1 also serves the tests as the
// sign that a tag is not offered.
int IndexIn(const CTagArray& arr, UINT tag)
{
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        if (arr[i] == tag)
            return static_cast<int>(i);
    return -1;
}

// Fills a corner up to its limit without using up attributes: the table has only 33 of them, too
// few for a corner of 39 or 40 different lines.
Tags Blanks(size_t n) { return Tags(n, kBlank); }
}  // namespace

TEST(OverlayCorners, ALoadedOverlayOffersEveryAttributeNoCornerShowsAndTheBlankLineLast)
{
    // An unknown tag (0x00091234) is dropped; a blank line in a corner is still offered.
    COverlayCorners corners = Loaded({kName, 0x00091234, kBlank}, {}, {kId}, {kAge, kSex});
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((Tags{kName, kBlank}), TagsOf(corners.Corner(COverlayCorners::CORNER_TOP_LEFT)));
    EXPECT_EQ((Tags{kId}), TagsOf(corners.m_arrCornerTags[COverlayCorners::CORNER_TOP_RIGHT]));
    const Tags available = TagsOf(corners.Available());
    // Four attributes are shown, so 34 - 4 = 30 remain. The blank line in the top-left corner is
    // not subtracted, and the unknown tag was never in the table.
    ASSERT_EQ(kTableSize - 4, available.size());
    EXPECT_EQ(kDate, available.front()) << "in table order";
    EXPECT_EQ(kBlank, available.back());
    for (UINT shown : {kName, kId, kAge, kSex})
        EXPECT_EQ(-1, IndexIn(corners.Available(), shown));

    ModalityPatientInfo saved;
    corners.Store(saved);
    EXPECT_STREQ(L"%00100010\n%00000000", saved.topLeftText.GetString()) << "the unknown tag is forgotten";
    EXPECT_STREQ(L"", saved.bottomLeftText.GetString());
    EXPECT_STREQ(L"%00101010\n%00100040", saved.bottomRightText.GetString());

    const COverlayCorners empty = Loaded({});
    EXPECT_EQ(kTableSize, static_cast<size_t>(empty.Available().GetSize())) << "everything is available";
}

TEST(OverlayCorners, EachDropFollowsTheWalkOfTheSelectedItems)
{
    struct Case
    {
        const char* name;
        Tags corner;                 // the top-left corner before
        std::vector<UINT> dropped;   // the available items selected, by tag, in list order
        int at;                      // the corner's item under the point, -1 for none
        Tags after;                  // the corner after
        int inserted;
        bool refused;
        std::vector<UINT> stillSelected;  // what stays selected in the available list, by tag
    };
    // Dropping onto an item inserts each tag at that same index, which reverses them: kDate at 1
    // gives name, date, id, then kTime at 1 gives name, time, date, id. With 39 lines only kDate
    // fits, so the drop counts as refused although one line went in; 38 + 2 reaches 40 without a
    // refusal.
    const Case cases[] = {
        {"below the last item they keep their order", {kName}, {kDate, kBirth, kSex}, -1,
         {kName, kDate, kBirth, kSex}, 3, false, {}},
        {"onto an item they end above it in reverse order", {kName, kId}, {kDate, kTime}, 1,
         {kName, kTime, kDate, kId}, 2, false, {}},
        {"the blank line goes in and stays offered, and selected", {}, {kDate, kBlank}, -1, {kDate, kBlank}, 2,
         false, {kBlank}},
        {"39 lines take one of three, the other two stay selected", Blanks(39), {kDate, kTime, kSex}, -1,
         [] { Tags t = Blanks(39); t.push_back(kDate); return t; }(), 1, true, {kTime, kSex}},
        {"a full corner takes nothing", Blanks(40), {kAge}, -1, Blanks(40), 0, true, {kAge}},
        {"filled to exactly 40 is no refusal", Blanks(38), {kDate, kTime}, 0,
         [] { Tags t = Blanks(38); t.insert(t.begin(), {kTime, kDate}); return t; }(), 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COverlayCorners corners = Loaded(c.corner);
        std::vector<int> selected;
        // The indices must be taken before Drop, because removing attributes shifts the items
        // behind them.
        for (UINT tag : c.dropped)
            selected.push_back(IndexIn(corners.Available(), tag));
        const INT_PTR availableBefore = corners.Available().GetSize();
        const COverlayCorners::DropResult result = corners.Drop(COverlayCorners::CORNER_TOP_LEFT, selected, c.at);
        EXPECT_EQ(c.after, TagsOf(corners.Corner(COverlayCorners::CORNER_TOP_LEFT)));
        EXPECT_EQ(c.inserted, result.nInserted);
        EXPECT_EQ(c.refused, result.bRefused);
        std::vector<UINT> stillSelected;
        // These indices refer to the available list as it stands after the drop, so they are
        // looked up in the changed list.
        for (int i : result.availableSelected)
            stillSelected.push_back(corners.Available()[i]);
        EXPECT_EQ(c.stillSelected, stillSelected);
        // Attributes moved, not copied; the blank line stays.
        int attributesTaken = 0;
        // Items are taken in the order they were dropped, so the first nInserted of them are the
        // ones that went in. For kDate and kBlank two are inserted but only one attribute is
        // taken, and the available list shrinks by one.
        for (size_t k = 0; k < c.dropped.size() && static_cast<int>(k) < result.nInserted; ++k)
            if (c.dropped[k] != kBlank) {
                ++attributesTaken;
                EXPECT_EQ(-1, IndexIn(corners.Available(), c.dropped[k]));
            }
        EXPECT_EQ(availableBefore - attributesTaken, corners.Available().GetSize());
        EXPECT_LE(0, IndexIn(corners.Available(), kBlank));
    }
}

TEST(OverlayCorners, RemovalsAndExchanges)
{
    struct Case
    {
        const char* name;
        Tags corner;
        std::function<bool(COverlayCorners&)> edit;
        bool changed;
        Tags after;
        // Comparing only the tail is enough to show what was appended. kLaterality and kBlank end
        // the untouched list, so seeing them last means that nothing was added.
        Tags availableEnd;  // the last items of the available list after the edit
    };
    const int TL = COverlayCorners::CORNER_TOP_LEFT;
    const Case cases[] = {
        {"attributes join the end of the available list, blank lines go", {kName, kBlank, kSex, kAge},
         [TL](COverlayCorners& o) { return o.Remove(TL, {1, 2}); }, true, {kName, kAge}, {kBlank, kSex}},
        {"all of a corner", {kName, kId}, [TL](COverlayCorners& o) { return o.Remove(TL, {0, 1}); }, true, {},
         {kLaterality, kBlank, kName, kId}},
        {"nothing selected takes nothing", {kName}, [TL](COverlayCorners& o) { return o.Remove(TL, {}); }, false,
         {kName}, {kLaterality, kBlank}},
        {"two lines exchanged", {kName, kId, kSex}, [TL](COverlayCorners& o) { return o.Swap(TL, 0, 2); }, true,
         {kSex, kId, kName}, {kLaterality, kBlank}},
        {"a line exchanged with itself", {kName, kId}, [TL](COverlayCorners& o) { return o.Swap(TL, 1, 1); }, true,
         {kName, kId}, {kLaterality, kBlank}},
        {"no line there", {kName, kId}, [TL](COverlayCorners& o) { return o.Swap(TL, 0, 2); }, false, {kName, kId},
         {kLaterality, kBlank}},
        {"no such corner", {kName}, [](COverlayCorners& o) { return o.Remove(4, {0}); }, false, {kName},
         {kLaterality, kBlank}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COverlayCorners corners = Loaded(c.corner);
        EXPECT_EQ(c.changed, c.edit(corners));
        EXPECT_EQ(c.after, TagsOf(corners.Corner(TL)));
        const Tags available = TagsOf(corners.Available());
        // Stops the test before the next line could step back past the beginning of a list that is
        // too short.
        ASSERT_GE(available.size(), c.availableEnd.size());
        EXPECT_EQ(c.availableEnd, Tags(available.end() - c.availableEnd.size(), available.end()));
    }
}
