// The settings dialog worked by the keyboard alone, as a user without a mouse works it: every key
// goes through the system keyboard (SendInput) into the dialog's message loop and its dialog
// manager (IsDialogMessage), never a click or a text set from outside.
#include "SettingDialogFixture.h"
#include "Screenshot.h"
#include "UserInput.h"
#include "resource.h"
#include "Duzorivu.h"
#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One key through the system keyboard, with the keys held for it, taken by the dialog before the
// next; the held keys are seen released before returning.
void Keys(std::initializer_list<WORD> held, WORD vk)
{
    for (WORD h : held)
        KeyEvent(h, true);
    KeyStroke(vk);
    for (WORD h : held)
        KeyEvent(h, false);
    PumpUntil([&] {
        for (WORD h : held)
            if (::GetKeyState(h) & 0x8000)
                return false;
        return true;
    }, 2000);
    PumpFor(30);
}

void Key(WORD vk) { Keys({}, vk); }

// What has the focus, as "id class".
std::string FocusName()
{
    const HWND h = ::GetFocus();
    wchar_t cls[64] = {};
    ::GetClassNameW(h, cls, 64);
    char sz[128];
    snprintf(sz, sizeof sz, "%d %ls", ::GetDlgCtrlID(h), cls);
    return sz;
}

}  // namespace

class KeyboardTest : public SettingDialogFixture
{
public:
    // Tab until the window has the focus (at most 80 presses); false when it never came.
    static bool TabTo(HWND hTarget)
    {
        for (int i = 0; i < 80 && ::GetFocus() != hTarget; ++i)
            Key(VK_TAB);
        return ::GetFocus() == hTarget;
    }
    // Tab to the control of the dialog with that id (a picker's, say; an edit inside a combo is
    // found by the combo's id).
    static bool TabToId(HWND hDialog, int id)
    {
        for (int i = 0; i < 80; ++i) {
            const HWND h = ::GetFocus();
            if (h && (::GetDlgCtrlID(h) == id || ::GetDlgCtrlID(::GetParent(h)) == id) && ::IsChild(hDialog, h))
                return true;
            Key(VK_TAB);
        }
        return false;
    }
    // Digits typed on the keyboard (the dialog manager selected the field's text when Tab came to it).
    static void TypeDigits(const char* digits)
    {
        for (const char* p = digits; *p; ++p)
            Key(static_cast<WORD>(*p));
    }
    int m_nChangedAt = 0;  // the control whose leaving enabled Apply during TabCycle
    int ComboSel(HWND hCombo) const { return static_cast<int>(::SendMessageW(hCombo, CB_GETCURSEL, 0, 0)); }
    // The ids the focus visits on Tab from where it is, until it is back (at most 80 presses).
    std::vector<int> TabCycle()
    {
        std::vector<int> ids;
        const HWND hStart = ::GetFocus();
        for (int i = 0; i < 80; ++i) {
            Key(VK_TAB);
            if (::GetFocus() == hStart)
                break;
            ids.push_back(::GetDlgCtrlID(::GetFocus()));
            if (ApplyEnabled() && !m_nChangedAt)
                m_nChangedAt = ids.size() > 1 ? ids[ids.size() - 2] : -1;  // leaving that one changed something
        }
        return ids;
    }
};

// The Tab key walks each page in its reading order: the local band, the tab row, the page's controls
// row by row (each group's rows in turn, the left column's groups before the right's), then Apply
// (while it can be pressed), OK and Cancel; disabled controls are passed over. The walk changes
// nothing but what leaving the annotation size's field always does: it counts as an edit of the
// page, so Apply can be pressed from there on.
TEST_F(KeyboardTest, TabFollowsTheReadingOrderOfEachPage)
{
    // (the tab, the ids after the lock time's edit, one Tab each, round to it)
    const std::vector<int> band = {IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME,
                                   IDC_VEZ_TAB_SYSTEM_SETTING_TAB};
    const std::vector<int> buttons = {IDC_APPLY, IDC_SYSTEM_SETTING_OK, IDC_SYSTEM_SETTING_CANCEL};
    const std::vector<int> image = {
        IDC_COMBO_MODALITY, IDC_BTN_ADD_REMOVE_MODALITY, IDC_BTN_APPLY_TO_OTHER_MODALITY, IDC_CHECK_DOWNLOAD_ALL_IMAGES,
        // the overlay's top row left to right, then the bottom corners
        IDC_LIST_OVERLAY_TOP_LEFT, IDC_LIST_OVERLAY_AVAILABLE, IDC_LIST_OVERLAY_TOP_RIGHT, IDC_LIST_OVERLAY_BOTTOM_LEFT,
        IDC_LIST_OVERLAY_BOTTOM_RIGHT, IDC_CHECK_ZOOM, IDC_CHECK_IMAGE_SERIES_NO, IDC_CHECK_IMAGE_SIZE, IDC_CHECK_WINDOW_LEVEL,
        IDC_CHECK_ORIENTATION, IDC_EDIT_FONT_HEIGHT, IDC_BTN_COLOR_SETTING,
        // the annotation column
        IDC_LIST_LABEL_TYPE, IDC_COMBO_LABEL_STYLE, IDC_EDIT_LABEL_SIZE, IDC_COMBO_LABEL_UNIT, IDC_COMBO_LABEL_PRECISION,
        IDC_BTN_LABEL_FONT};
    // With no filter chosen only the baseline slider can be used.
    const std::vector<int> ecg = {IDC_COMBO_FORMAT,  IDC_COMBO_GRID,           IDC_COMBO_COLOR_ITEM,      IDC_BTN_ITEM_COLOR,
                                  IDC_COMBO_FILTER,  IDC_SLIDER_BASELINE,      IDC_EDIT_MAGNIFIER_WIDTH,  IDC_EDIT_MAGNIFIER_HEIGHT,
                                  IDC_COMBO_ZOOM_RATIO, IDC_ECG_VIEW};
    const struct {
        Tab tab;
        const std::vector<int>& page;
    } cases[] = {{ImageTab, image}, {EcgTab, ecg}};
    Open(ImageTab);
    ASSERT_FALSE(ApplyEnabled());
    for (const auto& c : cases) {
        ShowTab(c.tab);
        ::SetFocus(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME));
        PumpFor(30);
        std::vector<int> expected = band;
        expected.insert(expected.end(), c.page.begin(), c.page.end());
        expected.insert(expected.end(), buttons.begin(), buttons.end());
        EXPECT_EQ(expected, TabCycle()) << (c.tab == ImageTab ? "image tab" : "ECG tab");
    }
    EXPECT_EQ(IDC_EDIT_LABEL_SIZE, m_nChangedAt) << "the one control whose leaving is an edit";
    // Shift+Tab walks the same way back.
    ::SetFocus(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME));
    PumpFor(30);
    Keys({VK_SHIFT}, VK_TAB);
    EXPECT_EQ(IDC_SYSTEM_SETTING_CANCEL, FocusId());
    Keys({VK_SHIFT}, VK_TAB);
    EXPECT_EQ(IDC_SYSTEM_SETTING_OK, FocusId());
}

// Ctrl+Tab and Ctrl+PageDown choose the next tab, Ctrl+Shift+Tab and Ctrl+PageUp the one before,
// round the row, from wherever the focus is; the page shown follows, and the focus stays usable.
TEST_F(KeyboardTest, CtrlTabAndCtrlPageDownSwitchTheTabs)
{
    Open(ImageTab);
    const HWND hTabs = Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB);
    ASSERT_TRUE(TabTo(ImageItem(IDC_CHECK_ZOOM)));
    // (the keys held, the key, the tab chosen after it)
    const struct {
        std::initializer_list<WORD> held;
        WORD vk;
        int tab;
    } steps[] = {{{VK_CONTROL}, VK_TAB, EcgTab},         {{VK_CONTROL}, VK_TAB, ImageTab},
                 {{VK_CONTROL}, VK_NEXT, EcgTab},        {{VK_CONTROL}, VK_PRIOR, ImageTab},
                 {{VK_CONTROL, VK_SHIFT}, VK_TAB, EcgTab}, {{VK_CONTROL}, VK_PRIOR, ImageTab}};
    for (const auto& step : steps) {
        Keys(step.held, step.vk);
        EXPECT_EQ(step.tab, TabCtrl_GetCurSel(hTabs)) << "key " << step.vk;
        EXPECT_EQ(step.tab == ImageTab, ImagePage().IsWindowVisible() != FALSE) << "key " << step.vk;
        EXPECT_EQ(step.tab == EcgTab, EcgPage().IsWindowVisible() != FALSE) << "key " << step.vk;
    }
    EXPECT_FALSE(ApplyEnabled()) << "switching is no edit";
    // The zoom check box did not take the keys as a Tab or a tick.
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(ImageItem(IDC_CHECK_ZOOM), BM_GETCHECK, 0, 0));
}

namespace {

const COLORREF kPicked = RGB(12, 200, 34);

// The colour picker worked by keys: the custom colour part opened by its button, red, green and
// blue typed into their fields, Enter for OK.
void PickColourByKeys(HWND hPicker)
{
    PumpUntil([&] { return ::IsWindowVisible(hPicker) != FALSE; });
    const int kDefineCustom = 719, kRed = 706, kGreen = 707, kBlue = 708;
    if (!::IsWindowVisible(::GetDlgItem(hPicker, kRed))) {
        ASSERT_TRUE(KeyboardTest::TabToId(hPicker, kDefineCustom));
        Key(VK_SPACE);
    }
    const struct {
        int id;
        const char* digits;
    } fields[] = {{kRed, "12"}, {kGreen, "200"}, {kBlue, "34"}};
    for (const auto& f : fields) {
        ASSERT_TRUE(KeyboardTest::TabToId(hPicker, f.id)) << "field " << f.id;
        KeyboardTest::TypeDigits(f.digits);
    }
    Key(VK_RETURN);
}

// The font picker worked by keys: the size typed into its field, Enter for OK.
void PickFontSizeByKeys(HWND hPicker)
{
    PumpUntil([&] { return ::IsWindowVisible(hPicker) != FALSE; });
    const int kSize = 1138;  // the size combo
    ASSERT_TRUE(KeyboardTest::TabToId(hPicker, kSize));
    KeyboardTest::TypeDigits("20");
    Key(VK_RETURN);
}

// What a control shows, as text, for comparing the dialog before it was closed with the reopened one.
std::string Shown(HWND h)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(h, cls, 64);
    const std::wstring c = cls;
    long n = 0;
    if (c == L"ComboBox")
        n = static_cast<long>(::SendMessageW(h, CB_GETCURSEL, 0, 0));
    else if (c == L"ListBox")
        n = static_cast<long>(::SendMessageW(h, LB_GETCURSEL, 0, 0));
    else if (c == L"msctls_trackbar32")
        n = static_cast<long>(::SendMessageW(h, TBM_GETPOS, 0, 0));
    else if (c == L"Button")
        n = static_cast<long>(::SendMessageW(h, BM_GETCHECK, 0, 0));
    std::string s = std::to_string(n);
    if (c == L"Edit") {
        char sz[64] = {};
        ::GetWindowTextA(h, sz, 64);
        s = sz;
    } else if (c == WC_LISTVIEWW) {
        s.clear();
        const int nRows = ListView_GetItemCount(h);
        for (int i = 0; i < nRows; ++i) {
            wchar_t row[64] = {};
            ListView_GetItemText(h, i, 0, row, 64);
            char sz[128] = {};
            WideCharToMultiByte(CP_UTF8, 0, row, -1, sz, 128, nullptr, nullptr);
            s += std::string(sz) + ";";
        }
    }
    return s;
}

}  // namespace

// One of every edit of both pages (and the local band) made by keys alone, saved by Space on
// Apply, and found again in the real store file and in the controls of the reopened dialog.
TEST_F(KeyboardTest, EveryEditByKeysIsSavedAndShownAgain)
{
    ModalityPatientInfo general;  // two rows in the top left corner, to reorder by Ctrl+Down
    general.topLeftText = L"%00100010\n%00100020";
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMModalityPatientInfo(CString(L"General"), &general));
    Open(ImageTab);
    // (the control, what the keys do there)
    struct Edit {
        std::function<HWND()> control;
        std::function<void()> keys;
    };
    auto image = [this](int id) { return [this, id] { return ImageItem(id); }; };
    auto ecg = [this](int id) { return [this, id] { return EcgItem(id); }; };
    auto press = [](WORD vk) { return [vk] { Key(vk); }; };
    auto type = [](const char* digits) { return [digits] { TypeDigits(digits); }; };
    const Edit edits[] = {
        {[this] { return Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME); }, type("30")},
        {image(IDC_CHECK_DOWNLOAD_ALL_IMAGES), press(VK_SPACE)},
        {image(IDC_LIST_OVERLAY_TOP_LEFT), [] { Key(VK_HOME); Keys({VK_CONTROL}, VK_DOWN); }},
        {image(IDC_CHECK_ZOOM), press(VK_SPACE)},
        {image(IDC_EDIT_FONT_HEIGHT), type("20")},
        {image(IDC_BTN_COLOR_SETTING), [this] { driver.act(PickColourByKeys); Key(VK_SPACE); }},
        {image(IDC_LIST_LABEL_TYPE), press(VK_DOWN)},  // the arrow
        {image(IDC_COMBO_LABEL_STYLE), press(VK_DOWN)},
        {image(IDC_EDIT_LABEL_SIZE), type("20")},
        {image(IDC_COMBO_LABEL_UNIT), press(VK_DOWN)},
        {image(IDC_COMBO_LABEL_PRECISION), press(VK_DOWN)},
        {image(IDC_BTN_LABEL_FONT), [this] { driver.act(PickFontSizeByKeys); Key(VK_SPACE); }},
        {[this] { return Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB); }, [] { Keys({VK_CONTROL}, VK_TAB); }},
        {ecg(IDC_COMBO_FORMAT), press(VK_DOWN)},
        {ecg(IDC_COMBO_GRID), press(VK_DOWN)},
        {ecg(IDC_COMBO_COLOR_ITEM), press(VK_DOWN)},  // the grid's colour
        {ecg(IDC_BTN_ITEM_COLOR), [this] { driver.act(PickColourByKeys); Key(VK_SPACE); }},
        {ecg(IDC_COMBO_FILTER), press(VK_DOWN)},  // Smooth Filter I: its sliders come on
        {ecg(IDC_SLIDER_SMOOTHNESS), press(VK_RIGHT)},
        {ecg(IDC_EDIT_MAGNIFIER_WIDTH), type("300")},
        {ecg(IDC_EDIT_MAGNIFIER_HEIGHT), type("250")},
        {ecg(IDC_COMBO_ZOOM_RATIO), press(VK_DOWN)},
    };
    for (const Edit& edit : edits) {
        const HWND h = edit.control();
        ASSERT_TRUE(TabTo(h)) << "Tab never reached control " << GetDlgCtrlID(h) << "; the focus is on " << FocusName();
        edit.keys();
        ASSERT_EQ(0u, driver.unanswered()) << "the picker of " << GetDlgCtrlID(h) << " did not open";
    }
    EXPECT_EQ(0, driver.unplanned());

    // What the dialog shows now, to be shown again after reopening.
    const int kImageShown[] = {IDC_CHECK_DOWNLOAD_ALL_IMAGES, IDC_LIST_OVERLAY_TOP_LEFT, IDC_CHECK_ZOOM, IDC_EDIT_FONT_HEIGHT,
                               IDC_COMBO_LABEL_UNIT, IDC_COMBO_LABEL_PRECISION};
    const int kEcgShown[] = {IDC_COMBO_FORMAT, IDC_COMBO_GRID, IDC_COMBO_FILTER, IDC_SLIDER_SMOOTHNESS,
                             IDC_EDIT_MAGNIFIER_WIDTH, IDC_EDIT_MAGNIFIER_HEIGHT, IDC_COMBO_ZOOM_RATIO};
    auto shownNow = [&] {
        std::vector<std::string> v = {Shown(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME))};
        for (int id : kImageShown)
            v.push_back(Shown(ImageItem(id)));
        for (int id : kEcgShown)
            v.push_back(Shown(EcgItem(id)));
        return v;
    };
    const std::vector<std::string> before = shownNow();
    EXPECT_EQ("Patient ID;Patient's Name;", Shown(ImageItem(IDC_LIST_OVERLAY_TOP_LEFT)));

    // Saved by keys: Tab to Apply, Space.
    ASSERT_TRUE(TabTo(Item(IDC_APPLY)));
    Key(VK_SPACE);
    EXPECT_FALSE(ApplyEnabled()) << "everything was saved";
    EXPECT_EQ("", Close());

    // The real store file holds each edit.
    LocalInfo local;
    ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&local));
    EXPECT_EQ(30, local.LockTime);
    int32_t nDownloadAll = -1;
    ASSERT_EQ(STORE_GET_OK, XMLGetDICOMDisplayKINImage(CString(L"General"), &nDownloadAll));
    EXPECT_EQ(1, nDownloadAll) << "key images only: download-all cleared";
    DicomModalityInfo info;
    ASSERT_EQ(STORE_GET_OK, XMLGetDICOMModalityInfo(CString(L"General"), &info));
    EXPECT_STREQ(L"%00100020\n%00100010", static_cast<LPCWSTR>(info.patientInfo.topLeftText));
    EXPECT_EQ(1, info.patientInfo.showZoom);
    EXPECT_EQ(20, info.patientInfo.overlayFontHeight);
    EXPECT_EQ(kPicked, info.patientInfo.overlayColour);
    const DicomLabelInfo defaults;
    EXPECT_EQ(defaults.arrowStyle + 1, info.labelInfo.arrowStyle);
    EXPECT_EQ(20, info.labelInfo.arrowSize);
    EXPECT_EQ(1, info.labelInfo.unit);
    EXPECT_EQ(defaults.precision + 1, info.labelInfo.precision);
    EXPECT_NE(defaults.labelFont.lfHeight, info.labelInfo.labelFont.lfHeight) << "the font of the size typed";
    EcgSettingInfo ecgInfo;
    ASSERT_EQ(STORE_GET_OK, XMLGetECGSettingInfo(&ecgInfo));
    const EcgSettingInfo ecgDefaults;
    EXPECT_NE(ecgDefaults.format, ecgInfo.format);
    EXPECT_EQ(1, ecgInfo.gridType);
    EXPECT_EQ(1, ecgInfo.filterType);
    EXPECT_EQ(300, ecgInfo.magnifierWidth);
    EXPECT_EQ(250, ecgInfo.magnifierHeight);
    EXPECT_FLOAT_EQ(5.0f, ecgInfo.magnifierRatio);
    bool bGridColour = false;
    for (size_t i = 0; i < ecgInfo.itemColors.size(); ++i) {
        const EcgItemColor& c = ecgInfo.itemColors[i];
        if (c.item == 1)
            bGridColour = RGB(c.red, c.green, c.blue) == kPicked;
    }
    EXPECT_TRUE(bGridColour) << "the grid's colour picked by keys";

    // The reopened dialog shows them all.
    Open(ImageTab);
    EXPECT_EQ(before, shownNow());
}

// Each kind of kit control draws a cue while it has the focus, in the dark look: its picture with
// the focus (reached by Tab) differs from its picture once Tab has moved on, by at least a line
// along its shorter side (at most 40 pixels: the tab row's cue marks one tab). Both pictures go to the screenshots folder as focus-NAME-on.png and focus-NAME-off.png.
TEST_F(KeyboardTest, EveryKitControlShowsWhereTheFocusIs)
{
    Open(ImageTab);
    // (name, tab, the control, the row to put the keys on first for a list)
    const struct {
        const char* name;
        Tab tab;
        std::function<HWND()> control;
        bool bList;
    } controls[] = {
        {"button", ImageTab, [this] { return ImageItem(IDC_BTN_ADD_REMOVE_MODALITY); }, false},
        {"checkbox", ImageTab, [this] { return ImageItem(IDC_CHECK_ZOOM); }, false},
        {"combo", ImageTab, [this] { return ImageItem(IDC_COMBO_LABEL_UNIT); }, false},
        {"list", ImageTab, [this] { return ImageItem(IDC_LIST_OVERLAY_AVAILABLE); }, true},
        {"tabrow", ImageTab, [this] { return Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB); }, false},
        {"slider", EcgTab, [this] { return EcgItem(IDC_SLIDER_BASELINE); }, false},
        {"colourbutton", EcgTab, [this] { return EcgItem(IDC_BTN_ITEM_COLOR); }, false},
    };
    for (const auto& c : controls) {
        if (TabCtrl_GetCurSel(Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB)) != c.tab)
            Keys({VK_CONTROL}, VK_TAB);
        const HWND h = c.control();
        ASSERT_TRUE(TabTo(h)) << c.name;
        if (c.bList) {
            // The keys on a row, and the row left unselected: only the cue marks it.
            Key(VK_DOWN);
            Keys({VK_CONTROL}, VK_SPACE);
        }
        PumpFor(100);
        const Image on = Image::captureWindow(h);
        Key(VK_TAB);
        PumpFor(100);
        const Image off = Image::captureWindow(h);
        on.writePng(ScreenshotDir() + L"\\focus-" + std::wstring(c.name, c.name + strlen(c.name)) + L"-on.png");
        off.writePng(ScreenshotDir() + L"\\focus-" + std::wstring(c.name, c.name + strlen(c.name)) + L"-off.png");
        ASSERT_EQ(on.width(), off.width());
        int nDiffer = 0;
        for (int y = 0; y < on.height(); ++y)
            for (int x = 0; x < on.width(); ++x)
                nDiffer += on.pixel(x, y) != off.pixel(x, y);
        const int nLine = std::min({on.width(), on.height(), 40});
        EXPECT_GE(nDiffer, nLine) << c.name << ": the focused picture differs in " << nDiffer << " pixels";
    }
}

// The labels with a Latin letter carry a mnemonic: Alt and the letter move the focus to the field
// the label names (the text shown is the label's own, the letter underlined).
TEST_F(KeyboardTest, MnemonicsMoveTheFocusToTheirFields)
{
    Open(EcgTab);
    ASSERT_TRUE(TabTo(EcgItem(IDC_COMBO_FILTER)));
    Key(VK_END);  // Smooth Filter III: its sliders come on
    // (the letter, the field it reaches)
    const struct {
        WORD letter;
        int id;
    } mnemonics[] = {{'G', IDC_COMBO_GRID}, {'Q', IDC_SLIDER_QRS_AMPLITUDE}, {'A', IDC_SLIDER_GAMMA}};
    for (const auto& m : mnemonics) {
        Keys({VK_MENU}, m.letter);
        EXPECT_EQ(m.id, FocusId()) << "Alt+" << static_cast<char>(m.letter);
    }
    wchar_t text[32] = {};
    ::GetWindowTextW(EcgItem(IDC_STATIC_GAMMA), text, 32);
    EXPECT_STREQ(L"G&amma值", text) << "shown as Gamma值 with the a underlined";
}

// The image page's popups worked by keys too: a modality added in the add/remove dialog (a line
// chosen with the arrow keys, ">>" and OK pressed with Space), then the settings applied to it in the
// apply-to dialog (its line ticked with Space, OK).
TEST_F(KeyboardTest, ThePopupsWorkByKeys)
{
    Open(ImageTab);
    const HWND hModality = ImageItem(IDC_COMBO_MODALITY);
    const LRESULT nBefore = SendMessageW(hModality, CB_GETCOUNT, 0, 0);
    std::wstring added;
    driver.act([&](HWND h) {
        PumpUntil([&] { return IsWindowVisible(h) != FALSE; });
        const HWND hAvailable = GetDlgItem(h, IDC_LIST_MODALITY_AVAILABLE);
        ASSERT_TRUE(TabTo(hAvailable));
        Key(VK_DOWN);
        const LRESULT nSel = SendMessageW(hAvailable, LB_GETCURSEL, 0, 0);
        ASSERT_NE(LB_ERR, nSel);
        wchar_t text[64] = {};
        SendMessageW(hAvailable, LB_GETTEXT, nSel, reinterpret_cast<LPARAM>(text));
        added = text;
        ASSERT_TRUE(TabTo(GetDlgItem(h, IDC_BTN_ADD_MODALITY)));
        Key(VK_SPACE);
        ASSERT_TRUE(TabTo(GetDlgItem(h, IDOK)));
        Key(VK_SPACE);
    });
    ASSERT_TRUE(TabTo(ImageItem(IDC_BTN_ADD_REMOVE_MODALITY)));
    Key(VK_SPACE);
    ASSERT_EQ(0u, driver.unanswered());
    EXPECT_EQ(nBefore + 1, SendMessageW(hModality, CB_GETCOUNT, 0, 0)) << "one modality added";
    EXPECT_NE(CB_ERR, SendMessageW(hModality, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(added.c_str())))
        << "the modality chosen by keys is offered";

    const size_t nSavedBefore = HostReceived(WM_SETTING_SAVED);
    int nTicked = 0;
    driver.act([&](HWND h) {
        PumpUntil([&] { return IsWindowVisible(h) != FALSE; });
        const HWND hTargets = GetDlgItem(h, IDC_LIST_TARGET_MODALITY);
        ASSERT_TRUE(TabTo(hTargets));
        Key(VK_SPACE);
        nTicked = static_cast<int>(SendMessageW(hTargets, LB_GETCOUNT, 0, 0));
        ASSERT_TRUE(TabTo(GetDlgItem(h, IDOK)));
        Key(VK_SPACE);
    });
    ASSERT_TRUE(TabTo(ImageItem(IDC_BTN_APPLY_TO_OTHER_MODALITY)));
    Key(VK_SPACE);
    ASSERT_EQ(0u, driver.unanswered());
    EXPECT_GE(nTicked, 1);
    EXPECT_GT(HostReceived(WM_SETTING_SAVED), nSavedBefore) << "the settings were applied to the ticked modality";
    EXPECT_EQ(0, driver.unplanned());
}
