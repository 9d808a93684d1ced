// The repairs a load makes, through the real store: each stored record is shown on the controls
// as repaired, and the repaired record is what the next save writes back.
#include "EcgPageFixture.h"
#include <functional>

namespace {

using EcgRepairs = EcgPageFixture;

// One row of the table below. The callbacks run in the order store, controls, saved: the first
// edits the record before the page loads it, the second reads the open page through the fixture,
// and the third gets the record read back after the save.
struct RepairCase
{
    const char* name;
    std::function<void(EcgSettingInfo&)> store;       // changes Sample() before it is stored
    std::function<void(EcgRepairs&)> controls;         // what the page shows
    std::function<void(const EcgSettingInfo&)> saved;  // what the next save writes
};

// Expects one entry per type 0 to 3, each at the index equal to its type. The expected levels
// depend on the record's own filterType: with 1, entry 1 must hold 4 and the others 1; with 2,
// entry 2 must hold 64; with 0 or 3, all four hold 1.
void ExpectDefaultFilterList(const EcgSettingInfo& saved)
{
    // A failed ASSERT returns from this helper only, which keeps the loop from indexing past a
    // short list; the calling test carries on.
    ASSERT_EQ(4u, saved.filterParams.size());
    for (short t = 0; t < 4; ++t) {
        const EcgFilterParam& p = saved.filterParams[t];
        EXPECT_EQ(t, p.filterType);
        EXPECT_EQ(1.0f, p.smoothOrQrs);
        EXPECT_EQ(1.0f, p.baseline);
        // Loading under Smooth Filter I or II replaces the level 1 of that type's entry.
        if (t == saved.filterType && (t == 1 || t == 2))
            EXPECT_EQ(t == 1 ? 4 : 64, p.colorLevel);
        else
            EXPECT_EQ(1, p.colorLevel) << "entry " << t;
        EXPECT_EQ(4.0f, p.gamma);
    }
}

void ExpectViewerColours(const EcgSettingInfo& saved)
{
    ASSERT_EQ(5u, saved.itemColors.size());
    for (short i = 0; i < 5; ++i) {
        EXPECT_EQ(i, saved.itemColors[i].item);
        // The record keeps three separate components, so they are packed into one COLORREF to
        // compare with the table.
        EXPECT_EQ(kViewerDefaultColours[i],
                  RGB(saved.itemColors[i].red, saved.itemColors[i].green, saved.itemColors[i].blue));
    }
}

TEST_F(EcgRepairs, StoredRecordsAreShownAndSavedRepaired)
{
    // Limits are tested from both sides where a value can fall outside: widths 20 and 1020 stay,
    // while 19 and 1021 turn into 200. The ratio 2.5 row shows that a save writes the loaded value
    // and not the text of the combo box, which can only offer the nearby 2.0.
    const RepairCase cases[] = {
        {"format 5 becomes 8", [](EcgSettingInfo& i) { i.format = 5; },
         [](EcgRepairs& t) { EXPECT_EQ(L"3chx4波形同期", t.SelectedText(IDC_COMBO_FORMAT)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(8, s.format); }},
        {"format 26 is kept", [](EcgSettingInfo& i) { i.format = 26; },
         [](EcgRepairs& t) { EXPECT_EQ(L"6chx1波形连续", t.SelectedText(IDC_COMBO_FORMAT)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(26, s.format); }},
        {"grid 2 becomes 0", [](EcgSettingInfo& i) { i.gridType = 2; },
         [](EcgRepairs& t) { EXPECT_EQ(L"点", t.SelectedText(IDC_COMBO_GRID)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(0, s.gridType); }},
        {"ratio 2.5 is kept, shown as 2.0", [](EcgSettingInfo& i) { i.magnifierRatio = 2.5f; },
         [](EcgRepairs& t) { EXPECT_EQ(L"2.0", t.SelectedText(IDC_COMBO_ZOOM_RATIO)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(2.5f, s.magnifierRatio); }},
        {"ratio 0.5 becomes 4.0", [](EcgSettingInfo& i) { i.magnifierRatio = 0.5f; },
         [](EcgRepairs& t) { EXPECT_EQ(L"4.0", t.SelectedText(IDC_COMBO_ZOOM_RATIO)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(4.0f, s.magnifierRatio); }},
        {"ratio 12.0 becomes 4.0", [](EcgSettingInfo& i) { i.magnifierRatio = 12.0f; },
         [](EcgRepairs& t) { EXPECT_EQ(L"4.0", t.SelectedText(IDC_COMBO_ZOOM_RATIO)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(4.0f, s.magnifierRatio); }},
        {"ratio 10.0 is kept", [](EcgSettingInfo& i) { i.magnifierRatio = 10.0f; },
         [](EcgRepairs& t) { EXPECT_EQ(L"10.0", t.SelectedText(IDC_COMBO_ZOOM_RATIO)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(10.0f, s.magnifierRatio); }},
        {"width 20 is kept", [](EcgSettingInfo& i) { i.magnifierWidth = 20; },
         [](EcgRepairs& t) { EXPECT_EQ(L"20", t.Text(IDC_EDIT_MAGNIFIER_WIDTH)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(20, s.magnifierWidth); }},
        {"width 1020 is kept", [](EcgSettingInfo& i) { i.magnifierWidth = 1020; },
         [](EcgRepairs& t) { EXPECT_EQ(L"1020", t.Text(IDC_EDIT_MAGNIFIER_WIDTH)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(1020, s.magnifierWidth); }},
        {"width 1021 becomes 200", [](EcgSettingInfo& i) { i.magnifierWidth = 1021; },
         [](EcgRepairs& t) { EXPECT_EQ(L"200", t.Text(IDC_EDIT_MAGNIFIER_WIDTH)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(200, s.magnifierWidth); }},
        {"width 19 becomes 200", [](EcgSettingInfo& i) { i.magnifierWidth = 19; },
         [](EcgRepairs& t) { EXPECT_EQ(L"200", t.Text(IDC_EDIT_MAGNIFIER_WIDTH)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(200, s.magnifierWidth); }},
        {"height 20 is kept", [](EcgSettingInfo& i) { i.magnifierHeight = 20; },
         [](EcgRepairs& t) { EXPECT_EQ(L"20", t.Text(IDC_EDIT_MAGNIFIER_HEIGHT)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(20, s.magnifierHeight); }},
        {"height 664 is kept", [](EcgSettingInfo& i) { i.magnifierHeight = 664; },
         [](EcgRepairs& t) { EXPECT_EQ(L"664", t.Text(IDC_EDIT_MAGNIFIER_HEIGHT)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(664, s.magnifierHeight); }},
        {"height 665 becomes 200", [](EcgSettingInfo& i) { i.magnifierHeight = 665; },
         [](EcgRepairs& t) { EXPECT_EQ(L"200", t.Text(IDC_EDIT_MAGNIFIER_HEIGHT)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(200, s.magnifierHeight); }},
        {"four colours are replaced by the control's five",
         [](EcgSettingInfo& i) { i.itemColors.assign(&i.itemColors[0], 4); },
         [](EcgRepairs& t) { EXPECT_EQ(kViewerDefaultColours[0], t.SwatchOnScreen()); }, ExpectViewerColours},
        {"an item 7 replaces the whole list", [](EcgSettingInfo& i) { i.itemColors[2].item = 7; },
         [](EcgRepairs& t) { EXPECT_EQ(kViewerDefaultColours[2], t.PreviewColour(2)); }, ExpectViewerColours},
        {"a filter entry of type 4 replaces the list with the defaults",
         [](EcgSettingInfo& i) {
             // Type 3 brings up the QRS amplitude controls checked below, and it leaves every
             // default level at 1.
             i.filterType = 3;
             // Type 4 is one past the last valid type, and every other field differs from its
             // default, so a value that survived the repair would fail the check.
             EcgFilterParam odd = {4, 1.5f, 1.5f, 3, 2.0f};
             i.filterParams.assign(&odd, 1);
         },
         [](EcgRepairs& t) {
             EXPECT_EQ(L"1.00", t.Text(IDC_STATIC_QRS_AMPLITUDE_VALUE));
             // Amplitude 1.0 sits at slider position 100, while the label prints it with two
             // decimals.
             EXPECT_EQ(100, t.SliderPos(IDC_SLIDER_QRS_AMPLITUDE));
         },
         ExpectDefaultFilterList},
        {"filter type 9 becomes none", [](EcgSettingInfo& i) { i.filterType = 9; },
         [](EcgRepairs& t) { EXPECT_EQ(L"无", t.SelectedText(IDC_COMBO_FILTER)); },
         [](const EcgSettingInfo& s) { EXPECT_EQ(0, s.filterType); }},
        {"a Smooth Filter I level of 16 shows in the middle as 4",
         [](EcgSettingInfo& i) {
             // The level controls show the entry of the current filter type, so the type has to
             // match the entry changed next.
             i.filterType = 1;
             i.filterParams[1].colorLevel = 16;
         },
         [](EcgRepairs& t) {
             EXPECT_EQ(L"4", t.Text(IDC_STATIC_COLOR_LEVEL_VALUE));
             // The slider holds a step and not the level itself: level 4 is step 1, the middle
             // one.
             EXPECT_EQ(1, t.SliderPos(IDC_SLIDER_COLOR_LEVEL));
         },
         [](const EcgSettingInfo& s) { EXPECT_EQ(4, s.filterParams[1].colorLevel); }},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new sample, so a change made by one row can't reach the next.
        EcgSettingInfo info = Sample();
        c.store(info);
        Store(info);
        // Opening comes after storing because the repairs happen while the page loads the record.
        Open();
        c.controls(*this);
        EXPECT_EQ(0, Page().m_bChanged) << "a repair is not an edit";
        EXPECT_FALSE(ApplyEnabled());
        // Saves directly, since Apply is disabled when nothing was edited. A failure here ends the
        // whole test, including the rows still to come, because there would be no newly saved
        // record to check.
        ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
        c.saved(Stored());
        // The window goes first, while its object still exists; the next row then opens a new page
        // that has to load its own record.
        dlg->DestroyWindow();
        dlg.reset();
    }
}

TEST_F(EcgRepairs, DefaultFilterListShowsItsValueLabels)
{
    // Pairs each filter type with the labels it must show, as control ID and exact text.
    struct Case
    {
        short filterType;
        std::vector<std::pair<int, const wchar_t*>> labels;
    };
    // The texts also fix the number format: types 0 to 2 print whole numbers, type 3 prints its
    // amplitude, baseline and gamma with two decimals. Type 3 has baseline and level labels of its
    // own, with separate IDs.
    const Case cases[] = {
        {0, {{IDC_STATIC_BASELINE_VALUE, L"1"}}},
        {1, {{IDC_STATIC_SMOOTHNESS_VALUE, L"1"}, {IDC_STATIC_BASELINE_VALUE, L"1"}, {IDC_STATIC_COLOR_LEVEL_VALUE, L"4"}}},
        {2, {{IDC_STATIC_COLOR_LEVEL_VALUE, L"64"}}},
        {3,
         {{IDC_STATIC_QRS_AMPLITUDE_VALUE, L"1.00"},
          {IDC_STATIC_F3_BASELINE_VALUE, L"1.00"},
          {IDC_STATIC_F3_COLOR_LEVEL_VALUE, L"1"},
          {IDC_STATIC_GAMMA_VALUE, L"4.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("filter type " + std::to_string(c.filterType));
        EcgSettingInfo info = Sample();
        info.filterType = c.filterType;
        info.filterParams.clear();  // an empty list is rebuilt with the defaults
        Store(info);
        Open();
        for (const auto& label : c.labels) {
            EXPECT_EQ(label.second, Text(label.first)) << "label " << label.first;
            // A hidden label could still hold the right text, so visibility is checked as well.
            EXPECT_TRUE(Visible(label.first)) << "label " << label.first;
        }
        ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
        // The helper picks its expected levels from the saved filterType: the type 2 row shows 64
        // on the label and must save 64 in entry 2 and 1 in the rest.
        ExpectDefaultFilterList(Stored());
        dlg->DestroyWindow();
        dlg.reset();
    }
}

// With no record to load, the page must come up with the same values that replace bad fields in
// the table above, and a save must write them out as a full record.
TEST_F(EcgRepairs, AnEmptyStoreShowsTheRepairValues)
{
    Open();  // nothing stored yet
    EXPECT_EQ(L"3chx4波形同期", SelectedText(IDC_COMBO_FORMAT));
    EXPECT_EQ(L"点", SelectedText(IDC_COMBO_GRID));
    EXPECT_EQ(L"无", SelectedText(IDC_COMBO_FILTER));
    EXPECT_EQ(L"波形线", SelectedText(IDC_COMBO_COLOR_ITEM));
    EXPECT_EQ(L"200", Text(IDC_EDIT_MAGNIFIER_WIDTH));
    EXPECT_EQ(L"200", Text(IDC_EDIT_MAGNIFIER_HEIGHT));
    EXPECT_EQ(L"4.0", SelectedText(IDC_COMBO_ZOOM_RATIO));
    EXPECT_EQ(L"1", Text(IDC_STATIC_BASELINE_VALUE));
    // The first colour item is the one selected, so the swatch shows colour 0.
    EXPECT_EQ(kViewerDefaultColours[0], SwatchOnScreen());
    ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
    const EcgSettingInfo saved = Stored();
    // 8 is the format behind the combo text checked above, as in the first row of the repair
    // table.
    EXPECT_EQ(8, saved.format);
    EXPECT_EQ(200, saved.magnifierWidth);
    EXPECT_EQ(200, saved.magnifierHeight);
    EXPECT_EQ(4.0f, saved.magnifierRatio);
    ExpectViewerColours(saved);
    ExpectDefaultFilterList(saved);
}

}  // namespace
