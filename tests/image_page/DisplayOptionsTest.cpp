// The display options, the overlay font height and the two pickers of the image page, inside the
// real dialog on the real store file: typed heights with their messages, colours chosen in the
// system dialogs (answered by the bench's driver) recolouring the samples and the preview, checked
// by their pixels, cancelled pickers, and the six check boxes clicked with the mouse.
#include "ImagePageFixture.h"
#include "RecordText.h"
#include "Screenshot.h"
#include "UserInput.h"
#include <cstdlib>
#include <cstring>

namespace {
using DisplayOptions = ImagePageFixture;

// The box shown while typing and the one shown on leaving the field are both expected to carry
// this same text.
const wchar_t kHeightMessage[] = L"请输入字体高度在8～80之间！";
const int kFontColourCombo = 1139;  // the colour list of the system font dialog (cmb4)
const int kFontFaceCombo = 1136;    // its face list (cmb1)

// Asks the control itself for its font, so a test sees what the sample draws with and not just
// what the page keeps in m_lfOverlay or m_lfLabel. lf starts zeroed: for a control with no font
// set, GetObject fails and the height comes back as 0.
LOGFONTW SampleFont(HWND hSample)
{
    LOGFONTW lf = {};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(hSample, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf;
}

// The client picture of a page item after the page has repainted.
Image CaptureItem(HWND hPage, HWND hItem)
{
    ::RedrawWindow(hPage, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // RDW_UPDATENOW has the painting done before RedrawWindow returns; messages posted meanwhile
    // are handled here, before the picture is taken.
    PumpPending();
    return Image::captureClient(hItem);
}

// Counts exact matches over the whole picture, so the blended edge pixels of smoothed text are
// left out; CountNear takes those in.
int CountColour(const Image& img, COLORREF clr)
{
    RECT all = {0, 0, img.width(), img.height()};
    return img.count(clr, all);
}

// Pixels nearer the colour than the samples' field and than the other colour: small text is
// smoothed, few of its pixels are exactly the colour.
int Distance(COLORREF a, COLORREF b)
{
    // The sum of the three channel differences, from 0 for equal colours to 765 for black against
    // white.
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}
// The caller passes as other the second colour the text might have, so that a pixel of old text is
// not taken for new text. The samples' field, grey 0x86, is built in.
int CountNear(const Image& img, COLORREF clr, COLORREF other)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const COLORREF p = img.pixel(x, y);
            // Both comparisons are strict, so a tie counts for neither. For clr (12,200,34), the
            // blend halfway to the field, (73,167,84), is 144 from both and is left out;
            // (42,184,59) is 71 from clr and 217 from the field and is counted.
            if (Distance(p, clr) < Distance(p, RGB(0x86, 0x86, 0x86)) && Distance(p, clr) < Distance(p, other))
                ++n;
        }
    return n;
}

// Exact to the pixel. The sizes are compared first because the loops run over a's size and read b
// at the same places.
bool SamePicture(const Image& a, const Image& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// Typing into edit 3065 key by key, then leaving it: the height of the sample's font, the text,
// the message and the focus at each step.
struct HeightCase
{
    // Digits or nothing: the trace message narrows the text character by character, which holds
    // for ASCII.
    const wchar_t* typed;
    const wchar_t* textTyping;
    // Expected both in the font of the sample and in the page's own m_lfOverlay.
    int heightTyping;
    // Also tells the test to have OK ready for the driver before the keys are sent.
    bool messageTyping;
    const wchar_t* textLeft;
    // Also the height the store must hold after Apply.
    int heightLeft;
    bool messageLeaving;
};
// A height that is too small passes while typing, with the sample held at 8, and is refused on
// leaving, when the field falls back to 10. One that is too large is refused at the key that makes
// it so: in "100" the 1 and the 10 pass, the last 0 brings the message and the text 10, and
// leaving is then silent. 8 and 80 are the ends that are accepted, 81 the first value past the
// top, and an empty field behaves like one too small.
const HeightCase kHeights[] = {
    {L"5", L"5", 8, false, L"10", 10, true},
    {L"100", L"10", 10, true, L"10", 10, false},
    {L"80", L"80", 80, false, L"80", 80, false},
    {L"81", L"10", 10, true, L"10", 10, false},
    {L"", L"", 8, false, L"10", 10, true},
    {L"8", L"8", 8, false, L"8", 8, false},
};

// Goes through the table in one open dialog. Every case ends with Apply, so the next starts from
// the height just saved: "81" is typed over the stored 80.
TEST_F(DisplayOptions, TypedOverlayHeightsAreCheckedWhileTypingAndWhenLeft)
{
    Open();
    HWND hEdit = PageItem(IDC_EDIT_FONT_HEIGHT), hSample = PageItem(IDC_STATIC_OVERLAY_SAMPLE);
    for (const HeightCase& hc : kHeights) {
        SCOPED_TRACE(::testing::Message() << "typed \"" << std::string(hc.typed, hc.typed + wcslen(hc.typed)) << "\"");
        // Drops what the case before left on the page; the changed flag must be down here, or the
        // check that typing raises it would prove nothing.
        page().ReloadModalitySettings();
        ASSERT_FALSE(page().m_bSettingChanged);
        driver.clear();
        // The answer has to be waiting before the keys go out: the message box is modal and would
        // hold up Type until someone closes it.
        if (hc.messageTyping)
            driver.press(IDOK);
        Type(IDC_EDIT_FONT_HEIGHT, hc.typed);
        EXPECT_EQ(hc.textTyping, PageText(IDC_EDIT_FONT_HEIGHT));
        EXPECT_EQ(hc.heightTyping, SampleFont(hSample).lfHeight) << "the sample at once";
        EXPECT_EQ(hc.heightTyping, page().m_lfOverlay.lfHeight);
        EXPECT_EQ(hc.messageTyping ? 1u : 0u, driver.seen().size());
        // The focus stays in the field even when a message has been shown and answered, so the
        // typing can go on.
        EXPECT_EQ(hEdit, ::GetFocus());
        EXPECT_TRUE(page().m_bSettingChanged);
        EXPECT_TRUE(ApplyEnabled());

        // Forgets the box from the typing, so that the counts below are for leaving alone.
        driver.clear();
        if (hc.messageLeaving)
            driver.press(IDOK);
        Leave();
        EXPECT_EQ(hc.textLeft, PageText(IDC_EDIT_FONT_HEIGHT));
        EXPECT_EQ(hc.heightLeft, SampleFont(hSample).lfHeight);
        EXPECT_EQ(hc.heightLeft, page().m_lfOverlay.lfHeight);
        // An ASSERT, because the lines below index the first box seen.
        ASSERT_EQ(hc.messageLeaving ? 1u : 0u, driver.seen().size());
        if (hc.messageLeaving) {
            EXPECT_EQ(kHeightMessage, driver.seen()[0].text());
            EXPECT_EQ(kMsgCaption, driver.seen()[0].caption);
            EXPECT_TRUE(driver.seen()[0].hasIcon) << "an information box";
            EXPECT_EQ(std::vector<int>{IDOK}, driver.seen()[0].buttonIds);
            EXPECT_EQ(hEdit, ::GetFocus()) << "the focus goes back into the field";
        } else {
            EXPECT_NE(hEdit, ::GetFocus());
        }
        EXPECT_STREQ(L"Gothic", SampleFont(hSample).lfFaceName);

        // The corrected height is what gets saved: after "5" the store holds 10, neither the typed
        // 5 nor the 8 the sample showed for a while.
        PressApply();
        EXPECT_EQ(hc.heightLeft, StoredPatient(L"General").overlayFontHeight);
    }
}

// The table test counts the boxes that come up while typing; this one reads such a box. The first
// 9 is in range, the second makes 99 and brings the message.
TEST_F(DisplayOptions, TheMessageWhileTypingNamesTheRange)
{
    Open();
    driver.press(IDOK);
    Type(IDC_EDIT_FONT_HEIGHT, L"99");
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(kHeightMessage, driver.seen()[0].text());
    EXPECT_EQ(kMsgCaption, driver.seen()[0].caption);
}

// Takes the colour all the way: from the store into the system dialog, from there to the page and
// its sample, and by Apply back into the store.
TEST_F(DisplayOptions, AChosenOverlayColourRecoloursItsSampleAtOnce)
{
    Open();
    HWND hPage = page().m_hWnd, hSample = PageItem(IDC_STATIC_OVERLAY_SAMPLE);
    const COLORREF clr = RGB(12, 200, 34);
    const Image before = CaptureItem(hPage, hSample);
    const COLORREF stored = RGB(250, 250, 0);
    // The starting point for the counts after the change: none of the new colour and plenty of the
    // stored one, otherwise the later checks could pass without any recolouring.
    ASSERT_EQ(0, CountNear(before, clr, stored));
    ASSERT_GT(CountNear(before, stored, clr), 20) << "the text in the stored colour";
    // No real colour has this value, so the comparison below fails if the driver's callback did
    // not run.
    COLORREF initial = CLR_INVALID;
    // Runs while Click is still inside the modal dialog, so the locals captured by reference are
    // alive. OK is posted, not sent, which lets the callback return before the dialog starts to
    // close.
    driver.act([&](HWND h) {
        // The dialog opens on the overlay colour of the store's default record.
        wchar_t r[8] = {}, g[8] = {}, b[8] = {};
        ::GetDlgItemTextW(h, 706, r, 8);
        ::GetDlgItemTextW(h, 707, g, 8);
        ::GetDlgItemTextW(h, 708, b, 8);
        initial = RGB(_wtoi(r), _wtoi(g), _wtoi(b));
        SetItemText(h, 706, L"12");
        SetItemText(h, 707, L"200");
        SetItemText(h, 708, L"34");
        ::PostMessageW(h, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(::GetDlgItem(h, IDOK)));
    });
    Click(PageItem(IDC_BTN_COLOR_SETTING));
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(RGB(250, 250, 0), initial);
    EXPECT_EQ(clr, page().m_clrOverlay);
    EXPECT_TRUE(page().m_bSettingChanged);
    EXPECT_TRUE(ApplyEnabled());
    const Image after = CaptureItem(hPage, hSample);
    EXPECT_GT(CountNear(after, clr, stored), 20) << "the sample's text in the chosen colour";
    EXPECT_EQ(0, CountNear(after, stored, clr)) << "and no longer in the old one";
    // More than half the pixels keep the field's grey, so the colour went into the text and did
    // not fill the sample.
    EXPECT_GT(CountColour(after, RGB(0x86, 0x86, 0x86)), after.width() * after.height() / 2) << "on its field";
    after.writePng(ScreenshotDir() + L"\\image-overlay-sample.png");
    PressApply();
    EXPECT_EQ(clr, StoredPatient(L"General").overlayColour);
}

// The red value is altered before the dialog is closed, so that there is a choice for the cancel
// to throw away.
TEST_F(DisplayOptions, ACancelledColourDialogChangesNothing)
{
    Open();
    HWND hPage = page().m_hWnd, hSample = PageItem(IDC_STATIC_OVERLAY_SAMPLE);
    const Image before = CaptureItem(hPage, hSample);
    driver.act([](HWND h) {
        SetItemText(h, 706, L"1");
        ::PostMessageW(h, WM_CLOSE, 0, 0);
    });
    Click(PageItem(IDC_BTN_COLOR_SETTING));
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(RGB(250, 250, 0), page().m_clrOverlay);
    EXPECT_FALSE(page().m_bSettingChanged);
    EXPECT_FALSE(ApplyEnabled());
    // Exact equality is fair here: with the same font and colour the sample must be painted the
    // same way twice.
    EXPECT_TRUE(SamePicture(before, CaptureItem(hPage, hSample)));
}

// The colour list of the font dialog: the item holding the colour, -1 when none.
int FontColourItem(HWND hDlg, COLORREF clr)
{
    HWND hCombo = ::GetDlgItem(hDlg, kFontColourCombo);
    int n = static_cast<int>(::SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
    // Each entry carries its COLORREF as item data, so the search does not depend on the colour
    // names, which vary with the system's language.
    for (int i = 0; i < n; ++i)
        if (static_cast<COLORREF>(::SendMessageW(hCombo, CB_GETITEMDATA, i, 0)) == clr)
            return i;
    return -1;
}

// One choice in the font dialog must reach the sample's text, the line drawn in the preview and,
// after Apply, the stored record, both as font and as colour.
TEST_F(DisplayOptions, TheAnnotationFontDialogStartsOnTheColourAndItsChoiceRecoloursSampleAndPreview)
{
    DicomLabelInfo label;
    label.labelColour = RGB(0, 0, 255);
    label.labelFont.lfHeight = -16;
    lstrcpyW(label.labelFont.lfFaceName, L"Tahoma");
    StoreLabel(L"General", label);
    Open();
    HWND hPage = page().m_hWnd, hSample = PageItem(IDC_STATIC_LABEL_SAMPLE),
         hPreview = PageItem(IDC_STATIC_LABEL_PREVIEW);
    const COLORREF green = RGB(0, 255, 0);
    // Neither picture may hold green beforehand, and the preview must hold blue, so that the
    // counts after the dialog can be put down to the choice made in it.
    ASSERT_EQ(0, CountColour(CaptureItem(hPage, hSample), green));
    ASSERT_EQ(0, CountColour(CaptureItem(hPage, hPreview), green));
    ASSERT_GT(CountColour(CaptureItem(hPage, hPreview), RGB(0, 0, 255)), 50) << "the line preview in blue";

    // Two different impossible indexes: if the callback does not run, they stay unequal and the
    // check of the opening colour fails.
    int initialItem = -2, blueItem = -3;
    bool effects = false;
    driver.act([&](HWND h) {
        HWND hCombo = ::GetDlgItem(h, kFontColourCombo);
        effects = hCombo && ::IsWindowVisible(hCombo);
        // Read before the callback selects anything, while the list still shows what the page
        // passed in.
        initialItem = static_cast<int>(::SendMessageW(hCombo, CB_GETCURSEL, 0, 0));
        blueItem = FontColourItem(h, RGB(0, 0, 255));
        // A face with Chinese glyphs, so that the sample shows its text.
        HWND hFace = ::GetDlgItem(h, kFontFaceCombo);
        // Starting at -1 searches from the top of the list. The font has to be installed for this
        // test: without it the face is left as it was and the face name check below fails.
        int nFace = static_cast<int>(::SendMessageW(hFace, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                    reinterpret_cast<LPARAM>(L"WenQuanYi Micro Hei")));
        // Setting the selection by message raises no CBN_SELCHANGE, so the notification is sent by
        // hand; without it the dialog would not take up the new face. The colour below is handled
        // the same way.
        if (nFace >= 0) {
            ::SendMessageW(hFace, CB_SETCURSEL, nFace, 0);
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(kFontFaceCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hFace));
        }
        ::SendMessageW(hCombo, CB_SETCURSEL, FontColourItem(h, green), 0);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(kFontColourCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
        ::PostMessageW(h, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(::GetDlgItem(h, IDOK)));
    });
    Click(PageItem(IDC_BTN_LABEL_FONT));
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_TRUE(effects) << "the dialog offers effects and colour";
    EXPECT_EQ(blueItem, initialItem) << "it opens on the annotation colour";
    EXPECT_EQ(green, page().m_clrLabel);
    EXPECT_TRUE(page().m_bSettingChanged);
    const LOGFONTW shown = SampleFont(hSample);
    EXPECT_STREQ(L"WenQuanYi Micro Hei", page().m_lfLabel.lfFaceName);
    EXPECT_STREQ(page().m_lfLabel.lfFaceName, shown.lfFaceName) << "the sample shows the chosen font";
    EXPECT_EQ(page().m_lfLabel.lfHeight, shown.lfHeight);

    const Image sample = CaptureItem(hPage, hSample), preview = CaptureItem(hPage, hPreview);
    EXPECT_GT(CountColour(sample, green), 20) << "the sample's text";
    EXPECT_GT(CountColour(preview, green), 50) << "the preview's line";
    EXPECT_EQ(0, CountColour(preview, RGB(0, 0, 255))) << "nothing left in the old colour";
    sample.writePng(ScreenshotDir() + L"\\image-label-sample.png");
    preview.writePng(ScreenshotDir() + L"\\image-label-preview.png");

    PressApply();
    const DicomLabelInfo saved = StoredLabel(L"General");
    EXPECT_EQ(green, saved.labelColour);
    // Compares every byte of the LOGFONTW, those behind the end of the face name included, so the
    // store has to give the structure back unaltered.
    EXPECT_EQ(0, std::memcmp(&page().m_lfLabel, &saved.labelFont, sizeof(LOGFONTW))) << "the whole chosen font";
}

// The page sets lfOrientation to 90 when the picker is used, even if it is then cancelled; all
// else must stay, and the page must not count as changed.
TEST_F(DisplayOptions, ACancelledFontDialogChangesNothingButTheOrientation)
{
    DicomLabelInfo label;
    label.labelColour = RGB(0xC0, 0x40, 0x20);
    label.labelFont.lfHeight = -16;
    // Starts at 0, so that the 90 expected after the cancel is seen to come from the picker's
    // button.
    label.labelFont.lfOrientation = 0;
    lstrcpyW(label.labelFont.lfFaceName, L"Tahoma");
    StoreLabel(L"General", label);
    Open();
    HWND hPage = page().m_hWnd, hSample = PageItem(IDC_STATIC_LABEL_SAMPLE),
         hPreview = PageItem(IDC_STATIC_LABEL_PREVIEW);
    const LOGFONTW lfBefore = page().m_lfLabel;
    const Image sampleBefore = CaptureItem(hPage, hSample), previewBefore = CaptureItem(hPage, hPreview);
    driver.act([](HWND h) {
        // Picks another colour first, so that closing the dialog has something to discard.
        HWND hCombo = ::GetDlgItem(h, kFontColourCombo);
        ::SendMessageW(hCombo, CB_SETCURSEL, 2, 0);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(kFontColourCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
        ::PostMessageW(h, WM_CLOSE, 0, 0);
    });
    Click(PageItem(IDC_BTN_LABEL_FONT));
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_FALSE(page().m_bSettingChanged);
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_EQ(RGB(0xC0, 0x40, 0x20), page().m_clrLabel);
    // The expected font is the one from before with that single field replaced, so a change to any
    // other byte fails the comparison.
    LOGFONTW lfExpected = lfBefore;
    lfExpected.lfOrientation = 90;
    EXPECT_EQ(0, std::memcmp(&lfExpected, &page().m_lfLabel, sizeof(LOGFONTW)));
    EXPECT_TRUE(SamePicture(sampleBefore, CaptureItem(hPage, hSample)));
    EXPECT_TRUE(SamePicture(previewBefore, CaptureItem(hPage, hPreview)));
}

// Each of the six boxes clicked once and twice, then saved: the page is marked changed either way,
// and the save writes the box's field as it now shows and every other field of the three records
// as it was.
struct BoxCase
{
    int id;
    int32_t ModalityPatientInfo::*field;  // nullptr: the key-image flag, stored inverted
};
const BoxCase kBoxes[] = {
    {IDC_CHECK_ZOOM, &ModalityPatientInfo::showZoom},
    {IDC_CHECK_IMAGE_SERIES_NO, &ModalityPatientInfo::showImageSeriesNumber},
    {IDC_CHECK_IMAGE_SIZE, &ModalityPatientInfo::showImageSize},
    {IDC_CHECK_WINDOW_LEVEL, &ModalityPatientInfo::showWindowLevel},
    {IDC_CHECK_ORIENTATION, &ModalityPatientInfo::showOrientation},
    {IDC_CHECK_DOWNLOAD_ALL_IMAGES, nullptr},
};

// The changed flag records that a box was clicked, not that its value differs from the stored one.
TEST_F(DisplayOptions, EveryCheckBoxMarksThePageChangedEvenWhenClickedBackAgain)
{
    StoreSample(L"General");
    Open();
    ExpectSampleShown();
    ExpectSampleTypesShown();  // the loop reloads before each click
    auto checked = [&](int id) { return ::SendMessageW(PageItem(id), BM_GETCHECK, 0, 0) == BST_CHECKED; };
    for (const BoxCase& b : kBoxes) {
        SCOPED_TRACE(b.id);
        // The second round starts from what the first one saved. Zoom is 1 in the sample: one
        // click saves 0, then two clicks go from 0 to 1 and back, and 0 is saved again.
        for (int clicks : {1, 2}) {
            page().ReloadModalitySettings();
            ASSERT_FALSE(page().m_bSettingChanged);
            ASSERT_FALSE(ApplyEnabled());
            // All three records are read from the store before the clicks, as the base for what is
            // expected after the save.
            const ModalityPatientInfo patientBefore = StoredPatient(L"General");
            const DicomLabelInfo labelBefore = StoredLabel(L"General");
            const int32_t keyImageBefore = StoredKeyImage(L"General");
            const bool before = checked(b.id);
            for (int i = 0; i < clicks; ++i)
                Click(PageItem(b.id));
            EXPECT_EQ(clicks == 1 ? !before : before, checked(b.id));
            EXPECT_TRUE(page().m_bSettingChanged) << clicks << " click(s)";
            EXPECT_TRUE(ApplyEnabled()) << clicks << " click(s)";

            PressApply();
            // The expected record is the old one with the clicked box's field replaced, so a save
            // that disturbs a neighbouring field is caught as well.
            ModalityPatientInfo patient = patientBefore;
            int32_t keyImage = keyImageBefore;
            // For the key-image box the patient record must stay as it was, and a ticked box
            // stands for 0; for the other five it is the key-image flag that must not move.
            if (b.field)
                patient.*b.field = checked(b.id) ? 1 : 0;
            else
                keyImage = checked(b.id) ? 0 : 1;
            EXPECT_EQ(CRecordText::Of(patient), CRecordText::Of(StoredPatient(L"General"))) << clicks << " click(s)";
            EXPECT_EQ(CRecordText::Of(labelBefore), CRecordText::Of(StoredLabel(L"General")));
            EXPECT_EQ(keyImage, StoredKeyImage(L"General")) << clicks << " click(s)";
        }
    }
    EXPECT_TRUE(driver.seen().empty());
}
}  // namespace

namespace {
// Closing the dialog takes the focus from the field: no message then.
TEST_F(DisplayOptions, AFieldLeftOutOfRangeByClosingTheDialogShowsNoMessage)
{
    // The dialog is opened anew for each field, as every round ends by destroying it.
    for (int edit : {IDC_EDIT_FONT_HEIGHT, IDC_EDIT_LABEL_SIZE}) {
        SCOPED_TRACE(edit);
        Open();
        ChooseType(1);  // line sizes 1 to 10
        // Both values lie under their range, 5 under 8 and 0 under 1. Such a height is reported on
        // leaving the field, so it is the loss of focus during closing that could bring up a
        // message.
        Type(edit, edit == IDC_EDIT_FONT_HEIGHT ? L"5" : L"0");
        // Without the focus in the field, closing the dialog would take nothing away from it and
        // the test would pass for no reason.
        ASSERT_EQ(PageItem(edit), ::GetFocus());
        driver.clear();
        dlg->DestroyWindow();
        PumpPending();
        EXPECT_TRUE(driver.seen().empty()) << "no message while the dialog goes";
        // The window is gone before the object that held it is deleted, and the next round gets a
        // new dialog.
        dlg.reset();
        PumpPending();
    }
}
}  // namespace
