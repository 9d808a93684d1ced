// Editing on the ECG page inside the dialog: what marks it changed, the magnifier checks with
// their messages, the filter controls, the colour picker, saving and reverting.
#include "CEcgSettingRules.h"
#include "CImmutableFile.h"
#include "EcgPageFixture.h"

namespace {

using EcgEditing = EcgPageFixture;

// Fills the picker's red, green and blue edit boxes, then presses OK. The texts must be in place
// before OK, which takes the colour from them. OK is posted rather than sent, so the driver's
// callback has returned before the picker starts to close.
void ChooseRgb(HWND hDlg, int r, int g, int b)
{
    SetItemText(hDlg, 706, std::to_wstring(r).c_str());
    SetItemText(hDlg, 707, std::to_wstring(g).c_str());
    SetItemText(hDlg, 708, std::to_wstring(b).c_str());
    PostMessageW(hDlg, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDOK)));
}

TEST_F(EcgEditing, ChoosingWhatIsAlreadyInEffectIsNoChange)
{
    Store(Sample());  // format 20 at 2, grid 1, filter 3, ratio 6.0 at 5
    Open();
    struct Case
    {
        int id;
        // Both are positions in the list, not stored values: format 20 is position 2 and ratio 6.0
        // is position 5.
        int same;
        int other;
    };
    const Case cases[] = {
        {IDC_COMBO_FORMAT, 2, 3}, {IDC_COMBO_GRID, 1, 0}, {IDC_COMBO_FILTER, 3, 0}, {IDC_COMBO_ZOOM_RATIO, 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE("list " + std::to_string(c.id));
        // Reloading drops the previous pass's choice, which was never saved, so each list starts
        // from the stored sample with the flag at 0.
        Page().LoadECGSetting();
        ASSERT_EQ(0, Page().m_bChanged);
        // The choice already in effect has to come first, while the flag is still 0; after the
        // other choice a flag of 1 would no longer tell which of the two set it.
        Choose(c.id, c.same);
        EXPECT_EQ(0, Page().m_bChanged);
        EXPECT_FALSE(ApplyEnabled());
        Choose(c.id, c.other);
        EXPECT_EQ(1, Page().m_bChanged);
        EXPECT_TRUE(ApplyEnabled());
    }
    // The colour item list only chooses what the swatch shows.
    Page().LoadECGSetting();
    Choose(IDC_COMBO_COLOR_ITEM, 3);
    EXPECT_EQ(0, Page().m_bChanged);
    EXPECT_EQ(RGB(240, 230, 10), SwatchOnScreen());
}

TEST_F(EcgEditing, TypingTheWidthReplacesOnlyAValueAboveTheRange)
{
    Store(Sample());  // width 300
    Open();
    // 1 and 15 lie below the lower limit of 20 but are left alone, because anyone typing 150
    // passes through them. The lower limit is checked only when the field is left.
    for (const wchar_t* text : {L"1", L"15", L"150"}) {
        Type(IDC_EDIT_MAGNIFIER_WIDTH, text);
        EXPECT_EQ(text, Text(IDC_EDIT_MAGNIFIER_WIDTH));
        EXPECT_EQ(1, Page().m_bChanged) << "every text change marks the page";
    }
    EXPECT_TRUE(driver.seen().empty()) << "no message below the upper limit";
    // The answer is arranged before the typing: the message box is modal, so Type would not return
    // until something closed it.
    driver.press(IDOK);
    Type(IDC_EDIT_MAGNIFIER_WIDTH, L"1500");
    // A value too large is not clamped to the limit of 1020 but replaced by 200.
    EXPECT_EQ(L"200", Text(IDC_EDIT_MAGNIFIER_WIDTH));
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(kMsgCaption, driver.seen()[0].caption);
    EXPECT_EQ(L"请输入宽度值在20～1020之间！", driver.seen()[0].text());
    EXPECT_TRUE(driver.seen()[0].hasIcon);
    EXPECT_EQ(dlg->m_hWnd, driver.seen()[0].owner) << "owned by the page's top-level window";
    EXPECT_EQ(IDC_EDIT_MAGNIFIER_WIDTH, FocusId());
    EXPECT_EQ(1, Page().m_bChanged);
    // Typing stores nothing.
    ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
    // The field was never left, so neither 150 nor the 200 put in its place reaches the record,
    // although the page was marked as changed and the save succeeded.
    EXPECT_EQ(300, Stored().magnifierWidth);
}

TEST_F(EcgEditing, TypingTheHeightAboveTheRangeShowsItsOwnMessage)
{
    Store(Sample());
    Open();
    driver.press(IDOK);
    // 665 is the first height above the range, one past the limit of 664.
    Type(IDC_EDIT_MAGNIFIER_HEIGHT, L"665");
    EXPECT_EQ(L"200", Text(IDC_EDIT_MAGNIFIER_HEIGHT));
    ASSERT_EQ(1u, driver.seen().size());
    // This wording differs from the message shown when the field is left with a bad height, so the
    // two checks can be told apart by their text.
    EXPECT_EQ(L"请输入的高度值在20～664之间", driver.seen()[0].text());
    EXPECT_EQ(IDC_EDIT_MAGNIFIER_HEIGHT, FocusId());
    Type(IDC_EDIT_MAGNIFIER_HEIGHT, L"664");
    // The messages were not cleared, so a count still at 1 means that 664, the limit itself,
    // brought up no second one.
    EXPECT_EQ(1u, driver.seen().size());
}

TEST_F(EcgEditing, LeavingTheHeightOutsideTheRangeResetsItAndKeepsTheRecord)
{
    Store(Sample());  // height 400
    Open();
    // One text is a number below 20, the other no number at all; both are accepted while typing
    // and refused on leaving.
    for (const wchar_t* text : {L"15", L""}) {
        SCOPED_TRACE(testing::Message() << "text [" << (text[0] ? "15" : "") << "]");
        // Clearing in each pass lets the count of one message below apply to that pass alone.
        driver.clear();
        Type(IDC_EDIT_MAGNIFIER_HEIGHT, text);
        EXPECT_TRUE(driver.seen().empty());
        driver.press(IDOK);
        // The argument is the field the focus moves to; the field being left is the height.
        Leave(IDC_EDIT_MAGNIFIER_WIDTH);
        EXPECT_EQ(L"200", Text(IDC_EDIT_MAGNIFIER_HEIGHT));
        ASSERT_EQ(1u, driver.seen().size());
        EXPECT_EQ(kMsgCaption, driver.seen()[0].caption);
        EXPECT_EQ(L"请输入高度值在20～664之间！", driver.seen()[0].text());
        EXPECT_EQ(IDC_EDIT_MAGNIFIER_HEIGHT, FocusId()) << "the focus comes back";
        ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
        // The 200 on the screen is only the replacement text: the refused height does not touch
        // the record, which keeps the 400 it was loaded with.
        EXPECT_EQ(400, Stored().magnifierHeight);
    }
    // Leaving it again with the 200 it now shows stores 200.
    driver.clear();
    // The focus was put back in the height field, so this is a real second departure, now with a
    // valid text. Only this one turns the 200 into the page's value.
    Leave(IDC_EDIT_MAGNIFIER_WIDTH);
    EXPECT_TRUE(driver.seen().empty());
    ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
    EXPECT_EQ(200, Stored().magnifierHeight);
}

TEST_F(EcgEditing, LeavingTheWidthAtEitherLimitStoresItWithoutAMessage)
{
    Store(Sample());
    Open();
    // Both limits belong to the range. 1020 comes last on purpose: it is the value the refused 19
    // must leave in the record below.
    for (int width : {20, 1020}) {
        Type(IDC_EDIT_MAGNIFIER_WIDTH, std::to_wstring(width).c_str());
        Leave(IDC_EDIT_MAGNIFIER_HEIGHT);
        EXPECT_TRUE(driver.seen().empty());
        ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
        EXPECT_EQ(width, Stored().magnifierWidth);
    }
    // Just outside: the width message, the text reset and the record kept.
    driver.press(IDOK);
    Type(IDC_EDIT_MAGNIFIER_WIDTH, L"19");
    Leave(IDC_EDIT_MAGNIFIER_HEIGHT);
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(L"请输入宽度值在20～1020之间！", driver.seen()[0].text());
    EXPECT_EQ(IDC_EDIT_MAGNIFIER_WIDTH, FocusId());
    ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
    // Still the width from the loop's last pass, neither the typed 19 nor the replacement text.
    EXPECT_EQ(1020, Stored().magnifierWidth);
}

TEST_F(EcgEditing, SwitchingFromSmoothFilterOneToNone)
{
    EcgSettingInfo info = Sample();
    info.filterType = 1;
    // The two entries get different baselines so that the value shown tells which entry it came
    // from: 0 under filter 1, 2 under no filter.
    info.filterParams[0].baseline = 2.0f;
    info.filterParams[1].baseline = 0.0f;
    Store(info);
    Open();
    EXPECT_TRUE(Visible(IDC_STATIC_SMOOTHNESS_VALUE));
    EXPECT_TRUE(Visible(IDC_STATIC_COLOR_LEVEL_VALUE));
    EXPECT_TRUE(Enabled(IDC_SLIDER_SMOOTHNESS));
    // Filter 1 is in effect, so the slider stands at entry 1's baseline of 0.
    EXPECT_EQ(0, SliderPos(IDC_SLIDER_BASELINE));
    Choose(IDC_COMBO_FILTER, 0);
    EXPECT_FALSE(Visible(IDC_STATIC_SMOOTHNESS_VALUE));
    EXPECT_FALSE(Visible(IDC_STATIC_COLOR_LEVEL_VALUE));
    EXPECT_FALSE(Enabled(IDC_SLIDER_SMOOTHNESS));
    EXPECT_FALSE(Enabled(IDC_SLIDER_COLOR_LEVEL));
    EXPECT_TRUE(Enabled(IDC_SLIDER_BASELINE));
    EXPECT_TRUE(Visible(IDC_STATIC_BASELINE_VALUE));
    EXPECT_EQ(L"2", Text(IDC_STATIC_BASELINE_VALUE)) << "entry 0's baseline";
    // The thumb has to follow the switch as well as the text, moving from entry 1's 0 to entry 0's
    // 2.
    EXPECT_EQ(2, SliderPos(IDC_SLIDER_BASELINE));
    for (int id : {IDC_SLIDER_QRS_AMPLITUDE, IDC_SLIDER_F3_BASELINE, IDC_SLIDER_F3_COLOR_LEVEL, IDC_SLIDER_GAMMA})
        EXPECT_FALSE(Enabled(id)) << id;
    // The text labels and the Smooth Filter III group stay.
    for (int id : {IDC_STATIC_SMOOTHNESS, IDC_STATIC_COLOR_LEVEL, IDC_GROUP_SMOOTH_FILTER3, IDC_STATIC_GAMMA})
        EXPECT_TRUE(Visible(id)) << id;
    EXPECT_EQ(1, Page().m_bChanged);
    // Each selection switches its own set on.
    struct Row
    {
        int sel;
        bool level, baseline, smooth, filter3;
    };
    // The order makes each step switch something off as well as on: going from 1 to 2 turns
    // baseline and smoothness off and keeps the colour level, and the last row returns from 3 to
    // none.
    const Row rows[] = {{1, true, true, true, false}, {2, true, false, false, false}, {3, false, false, false, true},
                        {0, false, true, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE("selection " + std::to_string(r.sel));
        Choose(IDC_COMBO_FILTER, r.sel);
        EXPECT_EQ(r.level, Enabled(IDC_SLIDER_COLOR_LEVEL));
        EXPECT_EQ(r.level, Visible(IDC_STATIC_COLOR_LEVEL_VALUE));
        EXPECT_EQ(r.baseline, Enabled(IDC_SLIDER_BASELINE));
        EXPECT_EQ(r.baseline, Visible(IDC_STATIC_BASELINE_VALUE));
        EXPECT_EQ(r.smooth, Enabled(IDC_SLIDER_SMOOTHNESS));
        EXPECT_EQ(r.smooth, Visible(IDC_STATIC_SMOOTHNESS_VALUE));
        EXPECT_EQ(r.filter3, Enabled(IDC_SLIDER_GAMMA));
        EXPECT_EQ(r.filter3, Visible(IDC_STATIC_GAMMA_VALUE));
        EXPECT_EQ(r.filter3, Visible(IDC_STATIC_QRS_AMPLITUDE_VALUE));
    }
}

TEST_F(EcgEditing, SlidersStoreTheirValuesInTheirEntries)
{
    Store(Sample());  // filter 3
    Open();
    // This slider counts hundredths, so position 999 is 9.99; the filter 3 baseline below does the
    // same, 200 being 2.00.
    Slide(IDC_SLIDER_GAMMA, 999);
    EXPECT_EQ(L"9.99", Text(IDC_STATIC_GAMMA_VALUE));
    Slide(IDC_SLIDER_F3_BASELINE, 200);
    EXPECT_EQ(L"2.00", Text(IDC_STATIC_F3_BASELINE_VALUE));
    Slide(IDC_SLIDER_F3_COLOR_LEVEL, 8);
    EXPECT_EQ(L"8", Text(IDC_STATIC_F3_COLOR_LEVEL_VALUE));
    // The filter is switched with entry 3 edited but unsaved; those edits must survive until the
    // save at the end.
    Choose(IDC_COMBO_FILTER, 1);
    Slide(IDC_SLIDER_SMOOTHNESS, 1);
    EXPECT_EQ(L"1", Text(IDC_STATIC_SMOOTHNESS_VALUE));
    // Under filter 1 the colour level is not the slider's position: position 0 stands for level 2.
    // The filter 3 level above shows its position, 8, unchanged.
    Slide(IDC_SLIDER_COLOR_LEVEL, 0);
    EXPECT_EQ(L"2", Text(IDC_STATIC_COLOR_LEVEL_VALUE));
    // Unlike the filter 3 baseline, this one moves in whole units, so position 2 is 2 and not
    // 0.02.
    Slide(IDC_SLIDER_BASELINE, 2);
    EXPECT_EQ(L"2", Text(IDC_STATIC_BASELINE_VALUE));
    ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
    const EcgSettingInfo s = Stored();
    EXPECT_EQ(1, s.filterType);
    // Baseline, level and gamma are the values slid above; 1.25 is the sample's own, its slider
    // not having been moved.
    EXPECT_EQ((EcgFilterParam{3, 1.25f, 2.0f, 8, 9.99f}), s.filterParams[3]);
    EXPECT_EQ((EcgFilterParam{1, 1.0f, 2.0f, 2, 4.0f}), s.filterParams[1]);
    // Entry 0 belongs to no filter, which was never chosen here, so no slider may have written to
    // it.
    EXPECT_EQ(Sample().filterParams[0], s.filterParams[0]);
}

TEST_F(EcgEditing, PickingAColourForTheGrid)
{
    Store(Sample());
    Record();
    Open();
    Choose(IDC_COMBO_COLOR_ITEM, 1);
    EXPECT_EQ(RGB(90, 40, 40), SwatchOnScreen()) << "the swatch shows the grid's colour";
    EXPECT_EQ(0, Page().m_bChanged);
    // Cleared after the item was chosen, so the exact comparison below sees only the calls caused
    // by the picker.
    recorder->clear();
    // Set up before the click, which is sent and does not return until the modal picker has
    // closed.
    driver.act([](HWND h) { ChooseRgb(h, 12, 34, 56); });
    ::SendMessageW(Item(IDC_BTN_ITEM_COLOR), BM_CLICK, 0, 0);
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(RGB(12, 34, 56), SwatchOnScreen()) << "the swatch is repainted";
    // The colour goes out as a COLORREF, blue in the high byte: 56 is 0x38, 34 is 0x22 and 12 is
    // 0x0c. Comparing the whole list also rules out a second call.
    EXPECT_EQ((std::vector<std::string>{"SetItemColor(I2 1, UI4 0x38220c)"}), recorder->calls());
    EXPECT_EQ(RGB(12, 34, 56), PreviewColour(1));
    EXPECT_EQ(1, Page().m_bChanged);
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(nullptr, dlg->m_hDlgDICOMColor) << "the picker left its slot empty";
    ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
    const EcgSettingInfo s = Stored();
    EXPECT_EQ((EcgItemColor{1, 12, 34, 56}), s.itemColors[1]);
    EXPECT_EQ(Sample().itemColors[0], s.itemColors[0]);

    // A cancelled picker changes nothing.
    recorder->clear();
    driver.act([](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); });
    ::SendMessageW(Item(IDC_BTN_ITEM_COLOR), BM_CLICK, 0, 0);
    EXPECT_TRUE(recorder->calls().empty());
    // The save above had set the flag back to 0, so a 0 here shows that the cancelled picker did
    // not set it again.
    EXPECT_EQ(0, Page().m_bChanged);
    EXPECT_EQ(RGB(12, 34, 56), SwatchOnScreen());
}

TEST_F(EcgEditing, ApplySavesThePageAndTellsTheMainWindow)
{
    Store(Sample());
    Open();
    Choose(IDC_COMBO_FORMAT, 5);
    ASSERT_TRUE(ApplyEnabled());
    host.clear();
    ::SendMessageW(::GetDlgItem(dlg->m_hWnd, IDC_APPLY), BM_CLICK, 0, 0);
    EXPECT_TRUE(driver.seen().empty());
    const auto saved = host.only(WM_SETTING_SAVED);
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(2u, saved[0].wParam);
    EXPECT_EQ(0, saved[0].lParam);
    EXPECT_EQ(0, Page().m_bChanged);
    EXPECT_FALSE(ApplyEnabled());
    // The record holds the format's code, not its position in the list: position 5 is format 32,
    // as position 2 is format 20.
    EXPECT_EQ(32, Stored().format);
    // The page's own result.
    Choose(IDC_COMBO_FORMAT, 4);
    EXPECT_EQ(STORE_SET_OK, Page().SaveECGSetting());
    EXPECT_EQ(STORE_SET_OK, dlg->SaveDovaroz());
}

TEST_F(EcgEditing, AFailedSaveHandsTheCodeUpAndKeepsTheEdit)
{
    Store(Sample());
    Open();
    Choose(IDC_COMBO_FORMAT, 5);
    const std::string before = CTempStore::ReadBytes(store.Path());
    // Locked only after Store has written the sample and the dialog has read it; from here on a
    // save must fail.
    CImmutableFile lock(store.Path());
    ASSERT_TRUE(lock.ok());
    host.clear();
    const int result = Page().SaveECGSetting();
    EXPECT_NE(STORE_SET_OK, result);
    EXPECT_EQ(STORE_E_ACCESS_DENIED, result) << "the store's own code, unchanged";
    // The flag stays set after the failure, so the edit still counts as unsaved and Apply below
    // has something to save.
    EXPECT_EQ(1, Page().m_bChanged);
    EXPECT_EQ(0u, host.count(WM_SETTING_SAVED));
    // Apply reports it and stays enabled.
    driver.press(IDOK);
    ::SendMessageW(::GetDlgItem(dlg->m_hWnd, IDC_APPLY), BM_CLICK, 0, 0);
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(L"保存设置失败！", driver.seen()[0].text());
    EXPECT_EQ(1, Page().m_bChanged);
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(0u, host.count(WM_SETTING_SAVED));
    EXPECT_EQ(before, CTempStore::ReadBytes(store.Path()));
    // The dialog hands up the same code as the page, not one of its own.
    EXPECT_EQ(result, dlg->SaveDovaroz());
}

TEST_F(EcgEditing, CancelRevertsEveryControlThePreviewAndTheSwatch)
{
    Store(Sample());
    Record();
    Open();
    // Edit everything the page has.
    Choose(IDC_COMBO_FORMAT, 0);
    Choose(IDC_COMBO_GRID, 0);
    Choose(IDC_COMBO_COLOR_ITEM, 0);
    driver.act([](HWND h) { ChooseRgb(h, 200, 100, 50); });
    ::SendMessageW(Item(IDC_BTN_ITEM_COLOR), BM_CLICK, 0, 0);
    Slide(IDC_SLIDER_GAMMA, 100);
    Choose(IDC_COMBO_FILTER, 1);
    Slide(IDC_SLIDER_SMOOTHNESS, 0);
    Type(IDC_EDIT_MAGNIFIER_WIDTH, L"555");
    // Leaving the field makes 555 the page's value; typed only, it would not be in what a save
    // writes, and the check after the revert would prove nothing.
    Leave(IDC_EDIT_MAGNIFIER_HEIGHT);
    Type(IDC_EDIT_MAGNIFIER_HEIGHT, L"333");
    Leave(IDC_EDIT_MAGNIFIER_WIDTH);
    Choose(IDC_COMBO_ZOOM_RATIO, 0);
    // These confirm that the edits took effect, since a revert of edits that never happened would
    // pass every check below.
    ASSERT_EQ(RGB(200, 100, 50), SwatchOnScreen());
    ASSERT_EQ(RGB(200, 100, 50), PreviewColour(0));
    ASSERT_TRUE(ApplyEnabled());
    const std::string stored = CTempStore::ReadBytes(store.Path());

    recorder->clear();
    dlg->CancelDovaroz();
    // A copy, because calls() returns a reference to a list that grows with any later call to the
    // control.
    const std::vector<std::string> calls = recorder->calls();
    EXPECT_EQ(stored, CTempStore::ReadBytes(store.Path())) << "nothing written";
    EXPECT_EQ(0, Page().m_bChanged);
    EXPECT_FALSE(ApplyEnabled());
    ExpectSampleShown();  // the preview included
    ASSERT_FALSE(calls.empty());
    // The first and last calls, display format and filter 3 parameters, both carry the sample's
    // values: the revert sends the settings to the preview again, though the filter had been
    // switched to 1.
    EXPECT_EQ("SetDisplayFormat(I2 20)", calls[0]);
    EXPECT_EQ("SetSmoothFilter3Params(R4 1.25, R4 1.75, I2 5, R4 2.5)", calls.back());
    // A later save writes the stored values again, not the dropped edits.
    ASSERT_EQ(STORE_SET_OK, Page().SaveECGSetting());
    const EcgSettingInfo s = Stored();
    EXPECT_EQ(20, s.format);
    EXPECT_EQ(300, s.magnifierWidth);
    EXPECT_EQ(Sample().filterParams[3], s.filterParams[3]);
    EXPECT_EQ(Sample().itemColors[0], s.itemColors[0]);
}

// Reverted while the image tab is shown, the page repaints nothing then; shown again it shows the
// stored values, the swatch on the screen included.
TEST_F(EcgEditing, CancelWhileTheImageTabIsShownIsSeenWhenTheEcgTabComesBack)
{
    Store(Sample());
    Open();
    Choose(IDC_COMBO_COLOR_ITEM, 0);
    driver.act([](HWND h) { ChooseRgb(h, 200, 100, 50); });
    ::SendMessageW(Item(IDC_BTN_ITEM_COLOR), BM_CLICK, 0, 0);
    Slide(IDC_SLIDER_GAMMA, 100);
    ASSERT_EQ(RGB(200, 100, 50), SwatchOnScreen());
    ShowTab(ImageTab);
    PumpPending();
    // The case depends on the page being hidden during the cancel; if it were visible, an ordinary
    // repaint would hide the difference.
    ASSERT_FALSE(Page().IsWindowVisible());

    dlg->CancelDovaroz();
    ShowTab(EcgTab);
    ASSERT_TRUE(Page().IsWindowVisible());
    EXPECT_EQ(RGB(10, 200, 30), SwatchOnScreen()) << "the stored colour of the waveform";
    ExpectSampleShown();
    ExpectThumbsAtTheirValues();
    EXPECT_FALSE(ApplyEnabled());
}

// The dialog opens on the image tab: the page's values were set while it was hidden, and the
// first look at the ECG tab shows each slider's thumb at its value, for each filter's sliders.
TEST_F(EcgEditing, SlidersSetWhileTheImageTabWasShownShowTheirThumbsAtTheirValues)
{
    for (short filter : {1, 2, 3}) {
        SCOPED_TRACE("filter " + std::to_string(filter));
        EcgSettingInfo info = Sample();
        info.filterType = filter;
        Store(info);
        // The base class's Open is named to choose the starting tab, so the ECG page is still
        // hidden when its sliders are given their values.
        ASSERT_TRUE(CSettingDialogBench::Open(ImageTab));
        ShowTab(EcgTab);
        PumpPending();
        ExpectThumbsAtTheirValues();
        // Each pass stores another filter and needs a fresh dialog to load it, so this one is
        // closed first.
        EXPECT_EQ("", Close());
    }
}

}  // namespace
