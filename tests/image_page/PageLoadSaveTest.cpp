// The image page's data side inside the real dialog, on the real store file: what a stored record
// shows and what the page writes back, the modality list, the start-up load, the prompt on a
// modality change, Enter and Escape, and saves that fail.
#include "ImagePageFixture.h"
#include "RecordText.h"
#include "CImmutableFile.h"
#include "Screenshot.h"
#include "UserInput.h"
#include <commctrl.h>
#include <set>

namespace {
using PageLoadSave = ImagePageFixture;

const wchar_t* const kAllNames[] = {
    L"Study Date", L"Study Time", L"Patient's Name", L"Patient ID", L"Birth Date", L"Sex", L"Age", L"Size",
    L"Weight", L"Address", L"Orientation", L"Comments", L"Study ID", L"Study Description", L"Accession Number",
    L"Referring Physician\u2019s Name", L"Modality", L"Series Number", L"Body Part Examined", L"Series Description",
    L"Instance Number", L"Image Type", L"Image Comments", L"Institution Name", L"KVP", L"Exposure Time",
    L"Exposure", L"X-ray Tube Current", L"Exposure Time in \u03BCS", L"X-Ray Tube Current in \u03BCA",
    L"Exposure in uAs", L"Station Name", L"Image Laterality", L"空行"};

// Index order is top left, bottom left, top right, bottom right. CornerField uses the same
// numbers, so the two must change together, or a text would be stored in one corner and looked for
// in another.
const int kCornerLists[] = {IDC_LIST_OVERLAY_TOP_LEFT, IDC_LIST_OVERLAY_BOTTOM_LEFT, IDC_LIST_OVERLAY_TOP_RIGHT,
                            IDC_LIST_OVERLAY_BOTTOM_RIGHT};

// Returns a reference, so the same call fills a record before it is stored and reads the one that
// was saved. Corners run from 0 to 3, in the order of kCornerLists; 3 is handled by the default
// branch.
CString& CornerField(ModalityPatientInfo& info, int corner)
{
    switch (corner) {
    case 0: return info.topLeftText;
    case 1: return info.bottomLeftText;
    case 2: return info.topRightText;
    default: return info.bottomRightText;
    }
}

// A stored corner text → the corner list's rows → the text the next save writes.
struct CornerCase
{
    // Goes into the failure trace, since the cases run in one loop and a bare failed line would
    // not tell which one it was.
    const char* why;
    const wchar_t* stored;
    // The rows from top to bottom; an empty vector means that the list must have no rows.
    std::vector<std::wstring> shown;
    // Kept apart from stored because the page writes tags from its rows and does not hand the old
    // text back: letters come out in lower case and a tag it does not know is gone.
    const wchar_t* saved;
};
// Six cases over four corners: the case index modulo 4 picks the corner, so cases 0 and 4 use the
// top left, 1 and 5 the bottom left, 2 the top right and 3 the bottom right. A new case in the
// middle moves the later ones to other corners.
const CornerCase kCorners[] = {
    {"the 39-character example", L"%00100010\n%00100020\n%00000000\n%00080020",
     {L"Patient's Name", L"Patient ID", L"空行", L"Study Date"}, L"%00100010\n%00100020\n%00000000\n%00080020"},
    {"an empty corner", L"", {}, L""},
    {"upper-case hexadecimal digits", L"%0008103E\n%00100010", {L"Series Description", L"Patient's Name"},
     L"%0008103e\n%00100010"},
    {"an unknown tag vanishes, the rest keep their order", L"%00100010\n%12345678\n%00100020",
     {L"Patient's Name", L"Patient ID"}, L"%00100010\n%00100020"},
    {"a blank line twice", L"%00000000\n%00000000", {L"空行", L"空行"}, L"%00000000\n%00000000"},
    {"the Greek mu and the typographic apostrophe", L"%00188150\n%00080090\n%00188151",
     {L"Exposure Time in \u03BCS", L"Referring Physician\u2019s Name", L"X-Ray Tube Current in \u03BCA"},
     L"%00188150\n%00080090\n%00188151"},
};

TEST_F(PageLoadSave, CornerTextsShowAndSaveBackInEachCorner)
{
    // Four tags of nine characters and three line feeds make 39, with no line feed at the end.
    // This guards the example itself against an accidental edit.
    ASSERT_EQ(39u, wcslen(kCorners[0].stored));
    for (size_t i = 0; i < std::size(kCorners); ++i) {
        const CornerCase& cc = kCorners[i];
        const int corner = static_cast<int>(i % 4);
        SCOPED_TRACE(testing::Message() << cc.why << ", corner list " << kCornerLists[corner]);
        ModalityPatientInfo info;
        // The record is new in each round and only this corner is filled, so a row or a saved text
        // in another corner can only come from the page.
        CornerField(info, corner) = cc.stored;
        StorePatient(L"General", info);
        Open();
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(c == corner ? cc.shown : std::vector<std::wstring>{}, ListTexts(kCornerLists[c]));

        // The available list: every attribute no corner holds, and the blank line exactly once, last.
        std::vector<std::wstring> available = ListTexts(IDC_LIST_OVERLAY_AVAILABLE);
        // A multiset, because the count matters: a name offered twice must fail as surely as a
        // missing one.
        std::multiset<std::wstring> offered(available.begin(), available.end());
        for (size_t n = 0; n < std::size(kAllNames); ++n) {
            const wchar_t* name = kAllNames[n];
            bool inCorner = std::find(cc.shown.begin(), cc.shown.end(), name) != cc.shown.end();
            // An attribute moves out of the available list when a corner holds it, but the blank
            // line stays on offer however often it is used. With two blank lines in a corner, one
            // is still expected here, while Patient's Name in a corner brings its count to 0.
            size_t want = (std::wstring(name) == L"空行" || !inCorner) ? 1 : 0;
            EXPECT_EQ(want, offered.count(name)) << "table entry " << n;
        }
        EXPECT_EQ(L"空行", available.back());
        // The blank line's item data is 0, which matches its stored form %00000000.
        EXPECT_EQ(0u, ListData(IDC_LIST_OVERLAY_AVAILABLE).back());

        // No value is altered before the save, so the text compared below is the page's own
        // rendering of what it loaded.
        EditWithoutChange();
        PressApply();
        ModalityPatientInfo saved = StoredPatient(L"General");
        EXPECT_STREQ(cc.saved, CornerField(saved, corner).GetString());
        for (int c = 0; c < 4; ++c)
            if (c != corner) {
                EXPECT_STREQ(L"", CornerField(saved, c).GetString());
            }
        // The dialog is destroyed and its remaining messages are handled before the next round, so
        // that round starts from the store and not from a page that is already filled.
        dlg.reset();
        PumpPending();
    }
}

// Each corner gets a different tag, so two corners swapped on loading would show up; with equal
// texts the swap would pass unseen.
TEST_F(PageLoadSave, TheFourCornersMapToTheirOwnFieldsAndItemDataIsTheTag)
{
    ModalityPatientInfo info;
    info.topLeftText = L"%00100010";
    info.topRightText = L"%00100020";
    info.bottomLeftText = L"%00080020";
    info.bottomRightText = L"%00080030";
    StorePatient(L"General", info);
    Open();
    EXPECT_EQ(std::vector<std::wstring>{L"Patient's Name"}, ListTexts(IDC_LIST_OVERLAY_TOP_LEFT));
    EXPECT_EQ(std::vector<std::wstring>{L"Patient ID"}, ListTexts(IDC_LIST_OVERLAY_TOP_RIGHT));
    EXPECT_EQ(std::vector<std::wstring>{L"Study Date"}, ListTexts(IDC_LIST_OVERLAY_BOTTOM_LEFT));
    EXPECT_EQ(std::vector<std::wstring>{L"Study Time"}, ListTexts(IDC_LIST_OVERLAY_BOTTOM_RIGHT));
    // The digits after the percent sign are read as hexadecimal: %00100020 becomes 0x00100020, not
    // a decimal number.
    EXPECT_EQ(std::vector<UINT>{0x00100020}, ListData(IDC_LIST_OVERLAY_TOP_RIGHT));
    std::vector<std::wstring> available = ListTexts(IDC_LIST_OVERLAY_AVAILABLE);
    EXPECT_EQ(30u, available.size()) << "34 entries less the four in use";
    // The four tags in use are the first four of the table (Study Date, Study Time, Patient's
    // Name, Patient ID), so the fifth, Birth Date, moves up to row 0.
    EXPECT_EQ(L"Birth Date", available[0]) << "table order, the used entries left out";
}

// The display options, overlay height and colour, and the key-image flag: stored → shown → saved.
// The five display flags in the order of their fields and boxes: zoom, image and series number,
// image size, window width and level, orientation.
struct Flags
{
    int32_t zoom, seriesNo, size, windowLevel, orientation;
};
// One round of the options test: what goes into the store, what the page must show, and what Apply
// must leave behind. The initialisers are positional, so a new field has to be added to each row
// as well.
struct OptionCase
{
    const char* why;
    Flags stored;
    int32_t height;
    // False leaves the store's key-image flag alone, and keyImage is then not used.
    bool storeKeyImage;
    int32_t keyImage;
    Flags shown;  // 1: the box is checked
    const wchar_t* shownHeight;
    // The box is the inverse of the flag: 0 checks it, and any other value in the table leaves it
    // unchecked.
    bool shownDownloadAll;
    Flags saved;
    // A checked box saves 0 and an unchecked one 1, so a stored 7 shows unchecked and comes back
    // as 1.
    int32_t savedHeight, savedKeyImage;
};
// The rounds share one store, and each save writes the key-image flag. The row with no stored flag
// therefore works only in first place; moved down, it would read the flag left by the row before
// it.
const OptionCase kOptions[] = {
    // First, while the store holds no flag yet.
    {"no flag stored reads as 0", {0, 0, 0, 0, 0}, 10, false, 0, {0, 0, 0, 0, 0}, L"10", true, {0, 0, 0, 0, 0}, 10, 0},
    {"toggle 2 shows unchecked and saves 0; height 0 shows 10; flag 0 checks the box", {2, 1, 0, 1, 0}, 0, true, 0,
     {0, 1, 0, 1, 0}, L"10", true, {0, 1, 0, 1, 0}, 10, 0},
    {"every toggle 1, flag 1 leaves the box unchecked and saves 1", {1, 1, 1, 1, 1}, 24, true, 1, {1, 1, 1, 1, 1},
     L"24", false, {1, 1, 1, 1, 1}, 24, 1},
    {"any other flag value leaves it unchecked", {0, 0, 0, 0, 0}, 12, true, 7, {0, 0, 0, 0, 0}, L"12", false,
     {0, 0, 0, 0, 0}, 12, 1},
    // A height outside 8..80 is repaired as it is shown, without the range message.
    {"height 200 shows and saves 10", {0, 0, 0, 0, 0}, 200, true, 0, {0, 0, 0, 0, 0}, L"10", true,
     {0, 0, 0, 0, 0}, 10, 0},
    {"height 5 shows and saves 10", {0, 0, 0, 0, 0}, 5, true, 0, {0, 0, 0, 0, 0}, L"10", true,
     {0, 0, 0, 0, 0}, 10, 0},
};

// Used for the record that is stored and for the one expected after the save, so both map the five
// values to the same fields.
void SetFlags(ModalityPatientInfo& info, const Flags& f)
{
    info.showZoom = f.zoom;
    info.showImageSeriesNumber = f.seriesNo;
    info.showImageSize = f.size;
    info.showWindowLevel = f.windowLevel;
    info.showOrientation = f.orientation;
}

TEST_F(PageLoadSave, DisplayOptionsHeightColourAndKeyImageFlag)
{
    for (const OptionCase& oc : kOptions) {
        SCOPED_TRACE(oc.why);
        ModalityPatientInfo info;
        SetFlags(info, oc.stored);
        info.overlayFontHeight = oc.height;
        // Three different bytes, so exchanged colour channels would not go unnoticed when the
        // whole record is compared below.
        info.overlayColour = RGB(0x12, 0x34, 0x56);
        StorePatient(L"General", info);
        if (oc.storeKeyImage)
            StoreKeyImage(L"General", oc.keyImage);
        Open();
        EXPECT_TRUE(driver.seen().empty()) << "showing a stored record asks and tells nothing";
        // Only BST_CHECKED counts as checked. A stored toggle of 2 must therefore not turn the box
        // on, nor leave it in the third, indeterminate state and have that taken for a check.
        auto checked = [&](int id) { return ::SendMessageW(PageItem(id), BM_GETCHECK, 0, 0) == BST_CHECKED; };
        EXPECT_EQ(oc.shown.zoom != 0, checked(IDC_CHECK_ZOOM));
        EXPECT_EQ(oc.shown.seriesNo != 0, checked(IDC_CHECK_IMAGE_SERIES_NO));
        EXPECT_EQ(oc.shown.size != 0, checked(IDC_CHECK_IMAGE_SIZE));
        EXPECT_EQ(oc.shown.windowLevel != 0, checked(IDC_CHECK_WINDOW_LEVEL));
        EXPECT_EQ(oc.shown.orientation != 0, checked(IDC_CHECK_ORIENTATION));
        EXPECT_EQ(oc.shownDownloadAll, checked(IDC_CHECK_DOWNLOAD_ALL_IMAGES));
        EXPECT_EQ(oc.shownHeight, PageText(IDC_EDIT_FONT_HEIGHT));
        // The font is read back from the sample control itself, so this checks what is really
        // drawn with and not only the number in the edit field.
        LOGFONTW lf = {};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(PageItem(IDC_STATIC_OVERLAY_SAMPLE), WM_GETFONT, 0, 0)),
                     sizeof lf, &lf);
        EXPECT_STREQ(L"Gothic", lf.lfFaceName) << "the overlay font's face is always the same";
        // The height follows the repaired text, not the record: a stored 200 shows "10", and the
        // font must be 10 high as well.
        EXPECT_EQ(_wtoi(oc.shownHeight), lf.lfHeight);

        // The whole record is written: the flags and height as saved, every other field as stored.
        EditWithoutChange();
        PressApply();
        // The expectation starts as a copy of the stored record and changes only the flags and the
        // height. A field that the page drops or resets, such as the colour, then makes the text
        // comparison fail.
        ModalityPatientInfo saved = info;
        SetFlags(saved, oc.saved);
        saved.overlayFontHeight = oc.savedHeight;
        EXPECT_EQ(CRecordText::Of(saved), CRecordText::Of(StoredPatient(L"General")));
        EXPECT_EQ(oc.savedKeyImage, StoredKeyImage(L"General"));
        dlg.reset();
        PumpPending();
    }
}

// The annotation record: stored → what the type list, style combo, size, unit and precision show →
// what is saved back.
struct LabelCase
{
    const char* why;
    // Each style number is also the expected index in the style combo, whose one control serves
    // all three types.
    int16_t pointStyle, lineStyle, arrowStyle;
    int32_t pointSize, lineSize, arrowSize, unit, precision, fontHeight;
    // Shown values are text, as the edit field and the combos give it; the saved ones below are
    // the numbers in the record.
    const wchar_t *shownPoint, *shownLine, *shownArrow, *shownUnit, *shownPrecision;
    int32_t savedPointSize, savedLineSize, savedArrowSize, savedUnit, savedPrecision, savedFontHeight;
};
// Sizes 30, 10 and 50 are kept for point, line and arrow, while 31, 50 and 51 fall back to 3, 1
// and 5: a value too large goes to the minimum, not to the nearest limit. Units other than 0 and 1
// become 1 (CM), and precisions -1 and 7 become 2. A font height of 0 becomes 10, but the negative
// -20 is kept.
const LabelCase kLabels[] = {
    {"sizes 0 show 3, 1 and 5", 0, 0, 2, 0, 0, 0, 0, 2, 12, L"3", L"1", L"5", L"MM", L"2", 3, 1, 5, 0, 2, 12},
    {"unit 5 shows CM, precision 7 shows 2, font height 0 becomes 10", 1, 3, 4, 30, 10, 50, 5, 7, 0, L"30", L"10",
     L"50", L"CM", L"2", 30, 10, 50, 1, 2, 10},
    {"unit -1 and precision -1", 2, 7, 1, 3, 1, 5, -1, -1, -20, L"3", L"1", L"5", L"CM", L"2", 3, 1, 5, 1, 2, -20},
    {"everything in range is kept", 1, 5, 3, 12, 4, 25, 1, 4, 15, L"12", L"4", L"25", L"CM", L"4", 12, 4, 25, 1, 4, 15},
    // Another program's values outside the ranges: repaired to each range's minimum, with no box.
    {"sizes above their ranges show their minimum", 0, 0, 2, 31, 50, 51, 0, 2, 12, L"3", L"1", L"5", L"MM", L"2",
     3, 1, 5, 0, 2, 12},
    {"sizes below their ranges show their minimum", 0, 0, 2, 2, -4, 4, 0, 2, 12, L"3", L"1", L"5", L"MM", L"2",
     3, 1, 5, 0, 2, 12},
};

TEST_F(PageLoadSave, AnnotationRecordShowsWithItsDefaultsAndClampsAndSavesBack)
{
    for (const LabelCase& lc : kLabels) {
        SCOPED_TRACE(lc.why);
        DicomLabelInfo info;
        info.pointStyle = lc.pointStyle;
        info.lineStyle = lc.lineStyle;
        info.arrowStyle = lc.arrowStyle;
        info.pointSize = lc.pointSize;
        info.lineSize = lc.lineSize;
        info.arrowSize = lc.arrowSize;
        info.unit = lc.unit;
        info.precision = lc.precision;
        info.labelFont.lfHeight = lc.fontHeight;
        lstrcpyW(info.labelFont.lfFaceName, L"Arial");
        info.labelColour = RGB(0x11, 0x22, 0x33);
        StoreLabel(L"General", info);
        Open();
        // The type list's rows are 0 point, 1 line and 2 arrow. The line's values must be read
        // first, before ChooseType puts another type's size and style into the shared controls.
        EXPECT_EQ(1, static_cast<int>(::SendMessageW(PageItem(IDC_LIST_LABEL_TYPE), LB_GETCURSEL, 0, 0)))
            << "the page opens on the line type";
        EXPECT_EQ(lc.shownLine, PageText(IDC_EDIT_LABEL_SIZE));
        EXPECT_EQ(lc.lineStyle, ComboSel(IDC_COMBO_LABEL_STYLE));
        EXPECT_EQ(lc.shownUnit, ComboSelText(IDC_COMBO_LABEL_UNIT));
        EXPECT_EQ(lc.shownPrecision, ComboSelText(IDC_COMBO_LABEL_PRECISION));
        ChooseType(0);
        EXPECT_EQ(lc.shownPoint, PageText(IDC_EDIT_LABEL_SIZE));
        EXPECT_EQ(lc.pointStyle, ComboSel(IDC_COMBO_LABEL_STYLE));
        ChooseType(2);
        EXPECT_EQ(lc.shownArrow, PageText(IDC_EDIT_LABEL_SIZE));
        EXPECT_EQ(lc.arrowStyle, ComboSel(IDC_COMBO_LABEL_STYLE));
        // Checked after all three types have been shown, since a repair that raised a message
        // could do so on any of the switches.
        EXPECT_TRUE(driver.seen().empty());

        // Apply runs while the arrow type is chosen, so the point and line values below prove that
        // the save covers the types not on screen too.
        EditWithoutChange();
        PressApply();
        DicomLabelInfo saved = StoredLabel(L"General");
        EXPECT_EQ(lc.pointStyle, saved.pointStyle);
        EXPECT_EQ(lc.lineStyle, saved.lineStyle);
        EXPECT_EQ(lc.arrowStyle, saved.arrowStyle);
        EXPECT_EQ(lc.savedPointSize, saved.pointSize);
        EXPECT_EQ(lc.savedLineSize, saved.lineSize);
        EXPECT_EQ(lc.savedArrowSize, saved.arrowSize);
        EXPECT_EQ(lc.savedUnit, saved.unit);
        EXPECT_EQ(lc.savedPrecision, saved.precision);
        EXPECT_EQ(lc.savedFontHeight, saved.labelFont.lfHeight);
        EXPECT_STREQ(L"Arial", saved.labelFont.lfFaceName);
        EXPECT_EQ(RGB(0x11, 0x22, 0x33), saved.labelColour);
        dlg.reset();
        PumpPending();
    }
}

// While it is typed, a size below the range is accepted (the preview draws the minimum) and only
// reported when the field is left; a save before that stores the minimum, never the typed value.
TEST_F(PageLoadSave, ASizeBelowItsRangeStillBeingTypedIsSavedAsTheMinimum)
{
    Open();
    Type(IDC_EDIT_LABEL_SIZE, L"0");
    EXPECT_EQ(L"0", PageText(IDC_EDIT_LABEL_SIZE));
    EXPECT_TRUE(driver.seen().empty());
    // The dialog's save is called directly, so nothing takes the user out of the field first and
    // the range message has no cause to appear yet.
    EXPECT_EQ(STORE_SET_OK, dlg->SaveDovaroz());
    EXPECT_EQ(1, StoredLabel(L"General").lineSize);
    // Leaving the field (for the type list) reports it and puts the minimum in.
    driver.press(IDOK);
    // The answer has to be queued before this step: the message box is modal, and the call would
    // not return until somebody had pressed its button.
    ChooseType(0);
    Type(IDC_EDIT_LABEL_SIZE, L"2");
    EXPECT_EQ(STORE_SET_OK, dlg->SaveDovaroz());
    // The minimum belongs to the chosen type: 2 would be a valid line size, but for a point it
    // becomes 3.
    EXPECT_EQ(3, StoredLabel(L"General").pointSize);
    driver.press(IDOK);
    Leave();
    EXPECT_EQ(L"3", PageText(IDC_EDIT_LABEL_SIZE));
    // One box for the line's 0 and one for the point's 2; the two saves in between added none.
    ASSERT_EQ(2u, driver.seen().size());
    for (const SeenDialog& box : driver.seen())
        EXPECT_EQ(kMsgCaption, box.caption);
}

// Nothing here leaves the size field on purpose before Apply, so the save must take the values
// from the controls as they stand.
TEST_F(PageLoadSave, AStyleOrSizeStillBeingEditedReachesTheStore)
{
    Open();
    Choose(IDC_COMBO_LABEL_STYLE, 3);
    Type(IDC_EDIT_LABEL_SIZE, L"6");
    Choose(IDC_COMBO_LABEL_UNIT, 1);
    PressApply();
    DicomLabelInfo saved = StoredLabel(L"General");
    EXPECT_EQ(3, saved.lineStyle);
    EXPECT_EQ(6, saved.lineSize);
    EXPECT_EQ(1, saved.unit);
    EXPECT_FALSE(page().m_bSettingChanged);
    EXPECT_FALSE(ApplyEnabled());
    // Exactly one message reaches the host for one Apply, although style, size and unit were three
    // separate edits.
    EXPECT_EQ(1u, host.only(WM_SETTING_SAVED).size());
    EXPECT_EQ(1u, host.only(WM_SETTING_SAVED)[0].wParam) << "the image settings were saved";
}

// The stored modality list → the device-type combo.
struct ListCase
{
    std::vector<const wchar_t*> stored;
    std::vector<std::wstring> shown;
};
// The general device appears under its display name and is found whatever the case of its key, so
// "general" counts. It keeps its stored place: MR, general, CT shows it second. Only when the list
// lacks it is it added, at the end, as after CT and MR.
const ListCase kLists[] = {
    {{}, {L"通用设备"}},
    {{L"CT", L"MR"}, {L"CT", L"MR", L"通用设备"}},
    {{L"MR", L"general", L"CT"}, {L"MR", L"通用设备", L"CT"}},
    {{L"General", L"US"}, {L"通用设备", L"US"}},
};

TEST_F(PageLoadSave, TheModalityListAlwaysOffersTheGeneralDeviceAndOpensOnIt)
{
    for (const ListCase& lc : kLists) {
        SCOPED_TRACE(testing::Message() << lc.stored.size() << " stored");
        AddedModalityList list;
        for (const wchar_t* key : lc.stored)
            list.Add(key);
        ASSERT_EQ(STORE_SET_OK, XMLSetDICOMAddedModality(&list));
        Open();
        EXPECT_EQ(lc.shown, ComboTexts(IDC_COMBO_MODALITY));
        EXPECT_EQ(L"通用设备", ComboSelText(IDC_COMBO_MODALITY));
        // The page keeps the key, not the display name, and always in this spelling, even where
        // the stored list says "general". Records are looked up under it.
        EXPECT_STREQ(L"General", page().m_strModality.GetString());
        EXPECT_FALSE(page().m_bSettingChanged) << "clear once the first load has run";
        AddedModalityList after;
        XMLGetDICOMAddedModality(&after);
        // The entry added to the combo stays there: with CT and MR stored, three are shown and the
        // store still holds two.
        EXPECT_EQ(list.GetSize(), after.GetSize()) << "the stored list is not written";
        dlg.reset();
        PumpPending();
    }
}

TEST_F(PageLoadSave, StartUpListsEmptyUntilTheTimerThenFilledAndUnchanged)
{
    StoreModalities({L"CT", L"MR"});  // no general device: the list load marks the page changed
    ModalityPatientInfo info;
    info.topLeftText = L"%00100010";
    StorePatient(L"General", info);
    // The dialog is created step by step here, so that the page can be looked at before its first
    // load has run.
    dlg = std::make_unique<CDlgSystemSetting>(&hostWnd);
    const DWORD beforeCreate = GetTickCount();
    ASSERT_TRUE(dlg->Create(CDlgSystemSetting::IDD, &hostWnd));
    dlg->ShowWindow(SW_SHOW);
    EXPECT_EQ(0, ListView_GetItemCount(PageItem(IDC_LIST_OVERLAY_AVAILABLE)));
    EXPECT_EQ(0, ListView_GetItemCount(PageItem(IDC_LIST_OVERLAY_TOP_LEFT)));
    EXPECT_TRUE(page().m_bSettingChanged);
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(L"1", PageText(IDC_EDIT_LABEL_SIZE)) << "the annotations are loaded at once";
    // The page sets its timer during Create, so the timer cannot be due before its delay has passed
    // since beforeCreate, however long a busy machine takes to open the dialog: messages are
    // processed until 100 ms before that.
    const DWORD notYetDue = CDlgDicomImageSetting::FIRST_LOAD_DELAY_MS - 100;
    // An unsigned difference of tick counts, so it stays right even if the counter wraps round to
    // 0 in between.
    const DWORD opening = GetTickCount() - beforeCreate;
    // Without this test a slow opening would make the subtraction wrap to a huge wait. The check
    // that follows may then run after the delay, but no messages have been processed since the
    // dialog was opened.
    if (opening < notYetDue)
        PumpFor(notYetDue - opening);
    EXPECT_EQ(0, ListView_GetItemCount(PageItem(IDC_LIST_OVERLAY_AVAILABLE))) << "the timer has not fired yet";
    // Waits for the result and not for a fixed time, for up to 3 seconds; a failure ends the test,
    // as the checks below would mean nothing.
    ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(PageItem(IDC_LIST_OVERLAY_AVAILABLE)) > 0; }, 3000));
    // 34 entries less the one held by the top-left corner.
    EXPECT_EQ(33, ListView_GetItemCount(PageItem(IDC_LIST_OVERLAY_AVAILABLE)));
    EXPECT_EQ(std::vector<std::wstring>{L"Patient's Name"}, ListTexts(IDC_LIST_OVERLAY_TOP_LEFT));
    // The first load clears the mark that the list load had set, so a user who has touched nothing
    // is not asked to save.
    EXPECT_FALSE(page().m_bSettingChanged);
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_EQ(0, dlg->IsDovarozChanged());
}

// The starting point for a modality change: combo index 0 is the general device, which is open and
// has no records, and index 1 is CT, which has a full sample. The two differ, so values left over
// from the old modality show up after the change.
class ModalityChange : public ImagePageFixture
{
protected:
    void SetUp() override
    {
        ImagePageFixture::SetUp();
        // The general device is in the list, so loading it does not mark the page changed; a mark
        // seen in these tests comes from their own edits.
        StoreModalities({L"General", L"CT"});
        StoreSample(L"CT");  // the general device holds nothing: the constructor's values
        Open();
    }
    // The end state of a finished change, whichever way the prompt was answered: the key has
    // moved, the controls hold CT's record, and filling them did not count as an edit.
    void ExpectCtShown()
    {
        EXPECT_STREQ(L"CT", page().m_strModality.GetString());
        ExpectSampleShown();
        EXPECT_FALSE(page().m_bSettingChanged);
        EXPECT_FALSE(ApplyEnabled());
    }
};

TEST_F(ModalityChange, WithoutEditsNoPrompt)
{
    Choose(IDC_COMBO_MODALITY, 1);
    // No answer was queued for this change, as none may be needed.
    EXPECT_TRUE(driver.seen().empty());
    ExpectCtShown();
}

TEST_F(ModalityChange, WithEditsYesSavesTheOldModalityFirst)
{
    Choose(IDC_COMBO_LABEL_UNIT, 1);
    EXPECT_TRUE(ApplyEnabled());
    // Queued before the change, because the prompt opens inside it and holds it up until it is
    // answered.
    driver.press(IDYES);
    Choose(IDC_COMBO_MODALITY, 1);
    ASSERT_EQ(1u, driver.seen().size());
    const SeenDialog& box = driver.seen()[0];
    EXPECT_EQ(L"当前使用设备设置已变化，需要保存吗？", box.text());
    EXPECT_EQ(L"Zovoririr信息提示", box.caption);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), box.buttonIds);
    EXPECT_FALSE(box.hasIcon);
    // The save has to run while the page still holds the old key. If the key moved first, this
    // unit would land in CT's record, which the next check would catch.
    EXPECT_EQ(1, StoredLabel(L"General").unit) << "the general device's edit was saved under its own key";
    EXPECT_EQ(CRecordText::Of(SampleLabel()), CRecordText::Of(StoredLabel(L"CT"))) << "CT's record is untouched";
    EXPECT_EQ(1u, host.only(WM_SETTING_SAVED).size());
    ExpectCtShown();
}

TEST_F(ModalityChange, WithEditsNoDropsThem)
{
    Choose(IDC_COMBO_LABEL_UNIT, 1);
    driver.press(IDNO);
    Choose(IDC_COMBO_MODALITY, 1);
    ASSERT_EQ(1u, driver.seen().size());
    // Nothing was ever stored for the general device, so this is the constructor's unit; after a
    // save it would be 1.
    EXPECT_EQ(0, StoredLabel(L"General").unit);
    EXPECT_EQ(0u, host.only(WM_SETTING_SAVED).size());
    ExpectCtShown();
    // Back on the general device, its stored unit shows again.
    Choose(IDC_COMBO_MODALITY, 0);
    // Index 0 is MM, so the dropped CM did not survive in the page either. The count of boxes
    // stays at 1 because the page was unchanged when it was left again.
    EXPECT_EQ(L"MM", ComboSelText(IDC_COMBO_LABEL_UNIT));
    EXPECT_EQ(1u, driver.seen().size());
}

TEST_F(PageLoadSave, CancelFromTheHostReloadsTheStoredValues)
{
    DicomLabelInfo label;
    label.precision = 4;
    StoreLabel(L"General", label);
    Open();
    Choose(IDC_COMBO_LABEL_PRECISION, 0);
    Type(IDC_EDIT_LABEL_SIZE, L"9");
    ASSERT_TRUE(page().m_bSettingChanged);
    // The host's cancel must undo both kinds of edit, the chosen precision and the size still in
    // its field, by loading again; the store is only read.
    dlg->CancelDovaroz();
    EXPECT_EQ(L"4", ComboSelText(IDC_COMBO_LABEL_PRECISION));
    EXPECT_EQ(L"1", PageText(IDC_EDIT_LABEL_SIZE));
    EXPECT_FALSE(page().m_bSettingChanged);
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_EQ(4, StoredLabel(L"General").precision);
}

TEST_F(PageLoadSave, EnterInThePageEditsNeitherClosesNorSavesAndTheCancelCommandDoesNothing)
{
    StoreModalities({L"General"});
    Open();
    Type(IDC_EDIT_LABEL_SIZE, L"5");
    // Taken after the edit, so the comparison at the end shows that neither Enter nor the commands
    // saved it.
    const std::string before = CTempStore::ReadBytes(store.Path());
    for (int id : {IDC_EDIT_LABEL_SIZE, IDC_EDIT_FONT_HEIGHT}) {
        ::SetFocus(PageItem(id));
        // A real key press through the message queue, since it is the dialog's keyboard handling
        // that could turn Enter into the default button.
        PressKey(VK_RETURN);
        PumpFor(50);
        EXPECT_TRUE(::IsWindow(dlg->m_hWnd) && dlg->IsWindowVisible()) << id;
        EXPECT_TRUE(page().IsWindowVisible()) << id;
        EXPECT_EQ(PageItem(id), ::GetFocus()) << "Enter moved nothing";
    }
    // Escape reaches the page as its cancel command (the main dialog ends on its own Escape).
    page().SendMessage(WM_COMMAND, IDCANCEL, 0);
    // The command that Enter would end in is also sent directly, so the page's own handler is
    // tested even if the key never gets that far.
    page().SendMessage(WM_COMMAND, IDOK, 0);
    PumpPending();
    EXPECT_TRUE(page().IsWindowVisible());
    EXPECT_TRUE(::IsWindow(dlg->m_hWnd) && dlg->IsWindowVisible());
    EXPECT_TRUE(driver.seen().empty());
    // The edit is still waiting: the keys neither saved it nor threw it away.
    EXPECT_TRUE(page().m_bSettingChanged);
    EXPECT_EQ(before, CTempStore::ReadBytes(store.Path()));
}

TEST_F(PageLoadSave, AReadOnlyStoreFailsTheSaveAndKeepsTheEdits)
{
    StoreModalities({L"General"});
    Open();
    Choose(IDC_COMBO_LABEL_UNIT, 1);
    ASSERT_TRUE(ApplyEnabled());
    const std::string before = CTempStore::ReadBytes(store.Path());
    // An empty "before" would make the later comparison pass without proving anything.
    ASSERT_FALSE(before.empty());
    // The protection lasts as long as this object, so it must stay in scope until the last check.
    // Reading still works, which the stored-unit check relies on.
    CImmutableFile readOnly(store.Path());
    ASSERT_TRUE(readOnly.ok()) << "chattr +i could not protect the store file";
    // Messages from opening the page are dropped, so the count below covers the failed save alone.
    host.clear();

    driver.press(IDOK);
    PressApply();
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(L"保存设置失败！", driver.seen()[0].text());
    // The mark and the Apply button must outlast a failure. If they were cleared, the user could
    // not try again and would not be asked before the edit was lost.
    EXPECT_TRUE(page().m_bSettingChanged);
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(0u, host.count(WM_SETTING_SAVED));
    EXPECT_EQ(before, CTempStore::ReadBytes(store.Path())) << "nothing was written";
    EXPECT_EQ(STORE_SAVE_FAILED, page().SaveModalitySettings());
    EXPECT_EQ(0, StoredLabel(L"General").unit) << "no annotation record under the general device";
    EXPECT_EQ(L"CM", ComboSelText(IDC_COMBO_LABEL_UNIT)) << "the edit is still on the page";
}

TEST_F(PageLoadSave, AnEmptyKeyGivesNoTargetAndWritesNothing)
{
    StoreModalities({L"General"});
    Open();
    Choose(IDC_COMBO_LABEL_UNIT, 1);
    const std::string before = CTempStore::ReadBytes(store.Path());
    // The key is emptied behind the combo's back. Each record's save then reports that it has no
    // target, while the save of both together reports a plain failure and keeps the page marked as
    // changed.
    page().m_strModality.Empty();
    EXPECT_EQ(STORE_NO_TARGET, page().SavePatientInfo());
    EXPECT_EQ(STORE_NO_TARGET, page().SaveLabelInfo());
    EXPECT_EQ(STORE_SAVE_FAILED, page().SaveModalitySettings());
    EXPECT_TRUE(page().m_bSettingChanged);
    EXPECT_EQ(before, CTempStore::ReadBytes(store.Path()));
    EXPECT_EQ(0u, host.count(WM_SETTING_SAVED));
}

// The page as the user sees it at two sizes: the dark page, and the corner lists' rows in their
// two colours on the lists' own background; written for review as well.
TEST_F(PageLoadSave, ScreenshotsOfThePopulatedPageAtTwoSizes)
{
    StoreModalities({L"CT", L"General", L"MR"});
    ModalityPatientInfo info;
    info.topLeftText = L"%00100010\n%00100020\n%00000000\n%00080020";
    info.topRightText = L"%00080080\n%00081010";
    info.bottomLeftText = L"%00200011\n%00200013";
    info.bottomRightText = L"%00080060\n%00000000\n%00181150";
    info.showZoom = info.showWindowLevel = 1;
    StorePatient(L"General", info);
    Open();
    // The top-left list has four rows, enough for an even and an odd one; the top-right has only
    // two, which leaves free space below them for the background check.
    HWND hPage = page().m_hWnd, hTopLeft = PageItem(IDC_LIST_OVERLAY_TOP_LEFT),
         hTopRight = PageItem(IDC_LIST_OVERLAY_TOP_RIGHT);
    for (auto [w, h] : {std::pair<int, int>{1000, 600}, std::pair<int, int>{790, 500}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        ::SetWindowPos(dlg->m_hWnd, nullptr, 0, 0, w + 40, h + 200, SWP_NOZORDER);
        // Only the rectangle's first point is converted to the dialog's coordinates, because just
        // left and top are used; width and height come from the loop.
        RECT rc;
        ::GetWindowRect(hPage, &rc);
        ::MapWindowPoints(nullptr, dlg->m_hWnd, reinterpret_cast<POINT*>(&rc), 1);
        ::MoveWindow(hPage, rc.left, rc.top, w, h, TRUE);
        ::RedrawWindow(dlg->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpPending();
        Image img = Image::captureClient(hPage);
        // The pixel positions below are worked out from w, so a capture of another size ends the
        // test.
        ASSERT_EQ(w, img.width());
        EXPECT_TRUE(img.writePng(ScreenshotDir() + L"\\image-page-" + std::to_wstring(w) + L".png"));

        // Two pixels in from the corner, and likewise at the opposite one, so a page that was not
        // repainted after the resize is noticed at its new edge too.
        EXPECT_EQ(RGB(0x3C, 0x3C, 0x3C), img.pixel(2, 2)) << "the page background";
        EXPECT_EQ(RGB(0x3C, 0x3C, 0x3C), img.pixel(w - 3, h - 3));
        EXPECT_EQ(RGB(0x75, 0x75, 0x75), RowColour(img, hTopLeft, 0)) << "even rows";
        EXPECT_EQ(RGB(0x86, 0x86, 0x86), RowColour(img, hTopLeft, 1)) << "odd rows";
        // Half way between the top-right list's last row and its bottom edge.
        RECT rcLast = {LVIR_BOUNDS, 0, 0, 0}, rcClient;
        ::SendMessageW(hTopRight, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcLast));
        ::GetClientRect(hTopRight, &rcClient);
        // A third of the way across and halfway down the free space: with a last row ending at 40
        // in a list 100 high, y is 70. The point is then mapped to the page, whose picture is
        // being read.
        POINT below = {rcClient.right / 3, (rcLast.bottom + rcClient.bottom) / 2};
        // At least 7 pixels must be free, so that the point lies at least 3 below the row and not
        // on its edge.
        ASSERT_GT(rcClient.bottom - rcLast.bottom, 6) << "room below the rows";
        ::MapWindowPoints(hTopRight, hPage, &below, 1);
        EXPECT_EQ(RGB(0x3A, 0x3A, 0x3A), img.pixel(below.x, below.y)) << "below the last row, the list's own background";
    }
}
}  // namespace
