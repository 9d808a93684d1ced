// The calls the page makes to the preview, seen on the control's side: the load with a usable and
// an unusable colour list, the grid style list, and the filter values as they reach the control.
#include "EcgPageFixture.h"

namespace {

using EcgCalls = EcgPageFixture;
using Calls = std::vector<std::string>;

// Prints both lists in full, one call to a line. The arguments are evaluated more than once, so
// they must have no side effects, and a braced list with commas needs its own parentheses, or the
// preprocessor splits it into several arguments.
#define EXPECT_CALLS(expected, actual) EXPECT_EQ(expected, actual) << "expected:" << JoinCalls(expected) << "\nactual:" << JoinCalls(actual)

// The order of the set-up matters here and in the tests below: settings are stored before the page
// opens and loads them, and recording starts before the page creates its control, or the front
// would not be in place.
TEST_F(EcgCalls, LoadWithAUsableColourListSendsTheFiveEntriesInListOrder)
{
    EcgSettingInfo info = Sample();
    info.filterType = 0;
    // Valid in count and range, but not sorted: the entries go out in list order.
    EcgItemColor reordered[5];
    // Each number is the place in the sample list an entry is taken from: the first entry sent is
    // the one from place 3, the second the one from place 0.
    const short order[5] = {3, 0, 4, 1, 2};
    for (int i = 0; i < 5; ++i)
        reordered[i] = info.itemColors[order[i]];
    info.itemColors.assign(reordered, 5);
    Store(info);
    Record();
    Open();
    // Colours are COLORREF values with red in the lowest byte. Item 0 goes out as 0x1ec80a: red
    // 0x0a = 10, green 0xc8 = 200, blue 0x1e = 30, the RGB expected of the swatch at the end. With
    // filter 0 only the type and the baseline follow.
    const Calls expected = {
        "SetPreviewFlag(I2 1)",
        "SetDisplayFormat(I2 20)",
        "SetGridType(I2 1)",
        "SetItemColor(I2 3, UI4 0x0ae6f0)",
        "SetItemColor(I2 0, UI4 0x1ec80a)",
        "SetItemColor(I2 4, UI4 0xfaa000)",
        "SetItemColor(I2 1, UI4 0x28285a)",
        "SetItemColor(I2 2, UI4 0x3c1414)",
        "GetItemColor(I2 0)",
        "SetFilterType(I2 0)",
        "SetBaselineAmplitude(I2 2)",
    };
    EXPECT_CALLS(expected, recorder->calls());
    // The swatch shows what the control reports for item 0.
    EXPECT_EQ(RGB(10, 200, 30), SwatchOnScreen());
}

TEST_F(EcgCalls, LoadWithAnUnusableColourListTakesAllFiveFromTheControl)
{
    EcgSettingInfo info = Sample();
    info.filterType = 2;
    info.itemColors.assign(&info.itemColors[0], 4);  // one short
    Store(info);
    Record();
    Open();
    // The first five reads rebuild the list; the sixth, of item 0 again, is the read that a load
    // with a usable list makes too.
    const Calls expected = {
        "SetPreviewFlag(I2 1)",
        "SetDisplayFormat(I2 20)",
        "SetGridType(I2 1)",
        "GetItemColor(I2 0)",
        "GetItemColor(I2 1)",
        "GetItemColor(I2 2)",
        "GetItemColor(I2 3)",
        "GetItemColor(I2 4)",
        "GetItemColor(I2 0)",
        "SetFilterType(I2 2)",
        "SetColorLevel(I2 2, I2 32)",
    };
    EXPECT_CALLS(expected, recorder->calls());
    EXPECT_TRUE(recorder->callsOf("SetItemColor").empty());
    // The rebuilt list holds the control's colours and reaches the store with the next save.
    ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
    // Read back from the store rather than from the page, so the rebuilt list is shown to have
    // been saved, with items 0 to 4 in rising order.
    const EcgSettingInfo saved = Stored();
    ASSERT_EQ(5u, saved.itemColors.size());
    for (short i = 0; i < 5; ++i) {
        EXPECT_EQ(i, saved.itemColors[i].item);
        EXPECT_EQ(kViewerDefaultColours[i], RGB(saved.itemColors[i].red, saved.itemColors[i].green,
                                                saved.itemColors[i].blue))
            << "item " << i;
    }
}

TEST_F(EcgCalls, GridStyleTheControlAlreadyShowsAsksAndDoesNothingElse)
{
    Store(Sample());  // grid 1
    Record();
    Open();
    // Drops the calls of the load, so the list holds only what the choice causes.
    recorder->clear();
    Choose(IDC_COMBO_GRID, 1);
    EXPECT_CALLS(Calls{"GetGridType()"}, recorder->calls());
    EXPECT_EQ(0, Page().m_bChanged);
    EXPECT_FALSE(ApplyEnabled());

    // Grid 0 differs from the 1 on show, so this time the question is followed by a set, and the
    // page counts as changed.
    recorder->clear();
    Choose(IDC_COMBO_GRID, 0);
    EXPECT_CALLS((Calls{"GetGridType()", "SetGridType(I2 0)"}), recorder->calls());
    EXPECT_EQ(1, Page().m_bChanged);
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(0, PreviewGrid());
}

TEST_F(EcgCalls, SmoothFilterTwoSliderAtItsRightEnd)
{
    EcgSettingInfo info = Sample();
    info.filterType = 2;
    Store(info);
    Record();
    Open();
    recorder->clear();
    // The slider moves in positions, not levels: position 2 is sent, shown and saved as level 256.
    Slide(IDC_SLIDER_COLOR_LEVEL, 2);
    EXPECT_CALLS((Calls{"SetFilterType(I2 2)", "SetColorLevel(I2 2, I2 256)"}), recorder->calls());
    EXPECT_EQ(L"256", Text(IDC_STATIC_COLOR_LEVEL_VALUE));
    EXPECT_EQ(1, Page().m_bChanged);
    ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
    // The entries are indexed by filter type, so filter 2 takes the new level while the entry of
    // filter 1 must stay as it was.
    EXPECT_EQ(256, Stored().filterParams[2].colorLevel);
    EXPECT_EQ(8, Stored().filterParams[1].colorLevel) << "Smooth Filter I keeps its own level";
}

TEST_F(EcgCalls, SmoothFilterThreeQrsSliderAt150)
{
    Store(Sample());  // filter 3: qrs 1.25, baseline 1.75, level 5, gamma 2.5
    Record();
    Open();
    // The slider counts in hundredths: the stored 1.25 stands at 125, and position 150 means 1.5,
    // shown as "1.50".
    EXPECT_EQ(125, SliderPos(IDC_SLIDER_QRS_AMPLITUDE));
    recorder->clear();
    Slide(IDC_SLIDER_QRS_AMPLITUDE, 150);
    // Moving one slider sends all four values, the other three as stored. These fractions are
    // exact in binary, so both the text and the float comparison below can be strict.
    EXPECT_CALLS((Calls{"SetFilterType(I2 3)", "SetSmoothFilter3Params(R4 1.5, R4 1.75, I2 5, R4 2.5)"}),
                 recorder->calls());
    EXPECT_EQ(L"1.50", Text(IDC_STATIC_QRS_AMPLITUDE_VALUE));
    ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
    EXPECT_EQ(1.5f, Stored().filterParams[3].smoothOrQrs);
}

TEST_F(EcgCalls, StoredFilterValuesReachTheControlWithTheirTypes)
{
    struct Case
    {
        const char* name;
        short filterType;
        EcgFilterParam entry;
        std::string expected;
    };
    // An entry holds the filter type, smoothness or QRS amplitude, baseline, level and gamma, in
    // that order. The value 1.9 tells truncation from rounding, which would send 2.
    const Case cases[] = {
        {"a gamma of 4.0 as the float 4.0", 3, {3, 1.0f, 1.0f, 1, 4.0f},
         "SetSmoothFilter3Params(R4 1, R4 1, I2 1, R4 4)"},
        {"a smoothness of 1.9 truncated to 1", 1, {1, 1.9f, 1.0f, 2, 4.0f}, "SetSmoothness(I2 1)"},
        {"a baseline of 1.9 truncated to 1", 1, {1, 1.0f, 1.9f, 2, 4.0f}, "SetBaselineAmplitude(I2 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EcgSettingInfo info = Sample();
        info.filterType = c.filterType;
        info.filterParams[c.filterType] = c.entry;
        Store(info);
        Record();
        Open();
        const Calls& calls = recorder->calls();
        // Only the one call is looked for; the rest of the load is left to the other tests.
        EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), c.expected)) << JoinCalls(calls);
        // Each case needs a fresh page and recorder. The window and page go first, because the
        // control's front refers to the recorder and may still be called while the page closes.
        dlg->DestroyWindow();
        dlg.reset();
        recorder.reset();
    }
}

TEST_F(EcgCalls, SmoothFilterOneLoadSendsItsFourCallsInOrder)
{
    EcgSettingInfo info = Sample();
    info.filterType = 1;  // smoothness 2, baseline 0, level 8
    Store(info);
    Record();
    Open();
    const Calls& calls = recorder->calls();
    // Stops the test here if there are fewer than four calls, since end() - 4 would then point
    // before the start of the list.
    ASSERT_GE(calls.size(), 4u);
    const Calls tail(calls.end() - 4, calls.end());
    EXPECT_CALLS((Calls{"SetFilterType(I2 1)", "SetBaselineAmplitude(I2 0)", "SetColorLevel(I2 1, I2 8)",
                        "SetSmoothness(I2 2)"}),
                 tail);
}

// These choices change the settings, so the page is marked as changed, but the preview must not
// receive a single call.
TEST_F(EcgCalls, ChoicesThatTheControlIsNotToldAbout)
{
    Store(Sample());
    Record();
    Open();
    recorder->clear();
    Choose(IDC_COMBO_FORMAT, 5);
    Choose(IDC_COMBO_ZOOM_RATIO, 0);
    Choose(IDC_COMBO_COLOR_ITEM, 3);
    Type(IDC_EDIT_MAGNIFIER_WIDTH, L"500");
    Leave(IDC_EDIT_MAGNIFIER_HEIGHT);
    Type(IDC_EDIT_MAGNIFIER_HEIGHT, L"500");
    Leave(IDC_EDIT_MAGNIFIER_WIDTH);
    EXPECT_CALLS(Calls{}, recorder->calls());
    EXPECT_EQ(1, Page().m_bChanged);
    // Only the next load shows the new format.
    ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
    recorder->clear();
    Page().LoadECGSetting();
    ASSERT_FALSE(recorder->calls().empty());
    // Choice 5 of the format list goes out as 32. It is the first call because loading again on an
    // open page does not repeat SetPreviewFlag.
    EXPECT_EQ("SetDisplayFormat(I2 32)", recorder->calls()[0]);
}

}  // namespace
