// The settings dialog as a screen reader finds it: a second program (AccessibleWalker) asks every
// visible window of the open dialog for its client object through AccessibleObjectFromWindow, as
// a reader in its own process does, and what it reads (name, role, state, value, the items of the
// tab row and the lists) is checked against a table, on both tabs and after the user's clicks.
#include "SettingDialogFixture.h"
#include "AccChild.h"
#include "UserInput.h"
#include "resource.h"
#include <oleacc.h>
#include <commctrl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace {

// One window as the reader found it: its handle, id and class, then role and state are hexadecimal as the reader writes them
// ("-" when the window gave no object); children are "name|role|state" joined by ";".
struct Reading {
    unsigned long hwnd = 0;
    int id = 0;
    std::string cls, role, state, name, value, action, children, description, shortcut;
    unsigned long style = 0;
    long Role() const { return role == "-" ? -1 : std::stol(role, nullptr, 16); }
    long State() const { return state == "-" ? 0 : std::stol(state, nullptr, 16); }
};

std::string Field(std::istringstream& line)
{
    std::string s;
    std::getline(line, s, '\t');
    return s;
}

// Runs the reader on the window and its descendants while this thread answers its requests (the
// dialog's objects live on this thread).
std::vector<Reading> ReadFromAnotherProcess(HWND hRoot)
{
    wchar_t folder[MAX_PATH];
    GetModuleFileNameW(nullptr, folder, MAX_PATH);
    *wcsrchr(folder, L'\\') = 0;
    // A file of its own: tests on other desktops run the reader in the same folder at once.
    wchar_t temp[MAX_PATH], name[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, temp) || !GetTempFileNameW(temp, L"acc", 0, name)) {
        ADD_FAILURE() << "no file for the reader";
        return {};
    }
    const std::wstring file = name;
    std::wstring command = std::wstring(L"\"") + folder + L"\\AccessibleWalker.exe\" " +
                           std::to_wstring(reinterpret_cast<UINT_PTR>(hRoot)) + L" \"" + file + L"\"";
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    std::vector<Reading> readings;
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &pi)) {
        ADD_FAILURE() << "the reader did not start";
        return readings;
    }
    const bool bEnded = PumpUntil([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, 90000);
    DWORD exitCode = 99;
    GetExitCodeProcess(pi.hProcess, &exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_TRUE(bEnded) << "the reader finished";
    EXPECT_EQ(0u, exitCode) << "the reader wrote its file";
    {
        std::ifstream in(file.c_str(), std::ios::binary);
        for (std::string text; std::getline(in, text);) {
            std::istringstream line(text);
            Reading r;
            r.hwnd = std::stoul(Field(line));
            r.id = std::stoi(Field(line));
            r.cls = Field(line);
            r.role = Field(line);
            r.state = Field(line);
            r.name = Field(line);
            r.value = Field(line);
            r.action = Field(line);
            r.children = Field(line);
            r.description = Field(line);
            r.shortcut = Field(line);
            const std::string style = Field(line);
            r.style = style.empty() ? 0 : std::stoul(style, nullptr, 16);
            readings.push_back(r);
        }
    }
    DeleteFileW(file.c_str());
    return readings;
}

std::string Dump(const std::vector<Reading>& readings)
{
    std::string s;
    for (const Reading& r : readings)
        s += std::to_string(r.id) + " " + r.cls + " role " + r.role + " state " + r.state + " name [" + r.name +
             "] value [" + r.value + "] action [" + r.action + "] children [" + r.children + "]\n";
    return s;
}

// A class ending in "*" is a prefix (the framework's registered classes carry generated names).
const Reading* Find(const std::vector<Reading>& readings, int id, const std::string& cls)
{
    const bool bPrefix = !cls.empty() && cls.back() == '*';
    const std::string stem = bPrefix ? cls.substr(0, cls.size() - 1) : cls;
    for (const Reading& r : readings)
        if (r.id == id && (bPrefix ? r.cls.compare(0, stem.size(), stem) == 0 : r.cls == cls))
            return &r;
    return nullptr;
}

// What a reader must find for one control: its role, name (null: any name but none), value and
// default action ("" none), the state bits that must be set and those that must not.
struct Expected {
    int id;
    const char* cls;
    long role;
    const char* name;
    const char* value;
    const char* action;
    long stateSet;
    long stateClear;
};

const long kFocusable = STATE_SYSTEM_FOCUSABLE;
const long kOff = STATE_SYSTEM_UNAVAILABLE;
const long kChecked = STATE_SYSTEM_CHECKED;

void ExpectTable(const std::vector<Reading>& readings, const std::vector<Expected>& table, const char* context)
{
    for (const Expected& e : table) {
        const Reading* r = Find(readings, e.id, e.cls);
        if (!r) {
            ADD_FAILURE() << context << ": control " << e.id << " (" << e.cls << ") not found by the reader\n" << Dump(readings);
            continue;
        }
        EXPECT_EQ(e.role, r->Role()) << context << ": role of " << e.id;
        if (e.name) {
            EXPECT_EQ(e.name, r->name) << context << ": name of " << e.id;
        } else {
            EXPECT_NE("", r->name) << context << ": name of " << e.id;
        }
        EXPECT_EQ(e.value, r->value) << context << ": value of " << e.id;
        EXPECT_EQ(e.action, r->action) << context << ": default action of " << e.id;
        EXPECT_EQ(e.stateSet, r->State() & e.stateSet) << context << ": state of " << e.id << " is " << r->state;
        EXPECT_EQ(0, r->State() & e.stateClear) << context << ": state of " << e.id << " is " << r->state;
    }
}

// The main dialog's own controls, the same on either tab but for the tab row's selection.
const std::vector<Expected> kDialog = {
    {IDC_APPLY, "Button", ROLE_SYSTEM_PUSHBUTTON, "应用", "", "按下", kFocusable | kOff, 0},  // nothing changed yet
    {IDC_SYSTEM_SETTING_OK, "Button", ROLE_SYSTEM_PUSHBUTTON, "确定", "", "按下", kFocusable, kOff},
    {IDC_SYSTEM_SETTING_CANCEL, "Button", ROLE_SYSTEM_PUSHBUTTON, "取消", "", "按下", kFocusable, kOff},
    {IDC_VEZ_TAB_SYSTEM_SETTING_TAB, "SysTabControl32", ROLE_SYSTEM_PAGETABLIST, "系统设置", "", "", kFocusable, kOff},  // the window's title
};

const std::vector<Expected> kImageTab = {
    {IDC_COMBO_MODALITY, "ComboBox", ROLE_SYSTEM_COMBOBOX, "设备类型", "通用设备", "", kFocusable, kOff},
    {IDC_BTN_ADD_REMOVE_MODALITY, "Button", ROLE_SYSTEM_PUSHBUTTON, "添加/删除设备...", "", "按下", kFocusable, kOff},
    {IDC_BTN_APPLY_TO_OTHER_MODALITY, "Button", ROLE_SYSTEM_PUSHBUTTON, "应用到...", "", "按下", kFocusable, kOff},
    // Download-all is on by default, the display toggles off.
    {IDC_CHECK_DOWNLOAD_ALL_IMAGES, "Button", ROLE_SYSTEM_CHECKBUTTON, "始终下载全部影像", "", "清除", kFocusable | kChecked, kOff},
    {IDC_CHECK_ZOOM, "Button", ROLE_SYSTEM_CHECKBUTTON, "缩放比例", "", "选中", kFocusable, kChecked | kOff},
    {IDC_CHECK_IMAGE_SERIES_NO, "Button", ROLE_SYSTEM_CHECKBUTTON, "图像号、序列号", "", "选中", kFocusable, kChecked},
    {IDC_CHECK_IMAGE_SIZE, "Button", ROLE_SYSTEM_CHECKBUTTON, "图像尺寸", "", "选中", kFocusable, kChecked},
    {IDC_CHECK_WINDOW_LEVEL, "Button", ROLE_SYSTEM_CHECKBUTTON, "窗宽窗位", "", "选中", kFocusable, kChecked},
    {IDC_CHECK_ORIENTATION, "Button", ROLE_SYSTEM_CHECKBUTTON, "图像方位", "", "选中", kFocusable, kChecked},
    {IDC_BTN_COLOR_SETTING, "Button", ROLE_SYSTEM_PUSHBUTTON, "颜色设置...", "", "按下", kFocusable, kOff},
    {IDC_BTN_LABEL_FONT, "Button", ROLE_SYSTEM_PUSHBUTTON, "标注信息字体设置...", "", "按下", kFocusable, kOff},
    // Combos are named by the label on their row; their value is the chosen text.
    {IDC_COMBO_LABEL_STYLE, "ComboBox", ROLE_SYSTEM_COMBOBOX, "样式", "实线", "", kFocusable, kOff},
    {IDC_COMBO_LABEL_UNIT, "ComboBox", ROLE_SYSTEM_COMBOBOX, "单位", "MM", "", kFocusable, kOff},
    {IDC_COMBO_LABEL_PRECISION, "ComboBox", ROLE_SYSTEM_COMBOBOX, "精度", "2", "", kFocusable, kOff},
    // The overlay lists, inside their viewports, are named by their column titles.
    {IDC_LIST_OVERLAY_AVAILABLE, "SysListView32", ROLE_SYSTEM_LIST, "可用病人信息", "", "", kFocusable, kOff},
    {IDC_LIST_OVERLAY_TOP_LEFT, "SysListView32", ROLE_SYSTEM_LIST, "左上角", "", "", kFocusable, kOff},
    {IDC_LIST_OVERLAY_BOTTOM_LEFT, "SysListView32", ROLE_SYSTEM_LIST, "左下角", "", "", kFocusable, kOff},
    {IDC_LIST_OVERLAY_TOP_RIGHT, "SysListView32", ROLE_SYSTEM_LIST, "右上角", "", "", kFocusable, kOff},
    {IDC_LIST_OVERLAY_BOTTOM_RIGHT, "SysListView32", ROLE_SYSTEM_LIST, "右下角", "", "", kFocusable, kOff},
    // The viewports around them: panes named by the titles they show, taking no focus themselves.
    {IDC_LIST_OVERLAY_AVAILABLE, "Afx*", ROLE_SYSTEM_PANE, "可用病人信息", "", "", 0, kFocusable},
    {IDC_LIST_OVERLAY_TOP_LEFT, "Afx*", ROLE_SYSTEM_PANE, "左上角", "", "", 0, kFocusable},
    {IDC_LIST_OVERLAY_BOTTOM_LEFT, "Afx*", ROLE_SYSTEM_PANE, "左下角", "", "", 0, kFocusable},
    {IDC_LIST_OVERLAY_TOP_RIGHT, "Afx*", ROLE_SYSTEM_PANE, "右上角", "", "", 0, kFocusable},
    {IDC_LIST_OVERLAY_BOTTOM_RIGHT, "Afx*", ROLE_SYSTEM_PANE, "右下角", "", "", 0, kFocusable},
    // The annotation types, a plain list box named by its label.
    {IDC_LIST_LABEL_TYPE, "ListBox", ROLE_SYSTEM_LIST, "类型", "", "", kFocusable, kOff},
};

const std::vector<Expected> kEcgTab = {
    {IDC_COMBO_FORMAT, "ComboBox", ROLE_SYSTEM_COMBOBOX, "格式", "3chx4波形同期", "", kFocusable, kOff},
    {IDC_COMBO_GRID, "ComboBox", ROLE_SYSTEM_COMBOBOX, "Grid", "点", "", kFocusable, kOff},
    {IDC_COMBO_COLOR_ITEM, "ComboBox", ROLE_SYSTEM_COMBOBOX, "颜色", "波形线", "", kFocusable, kOff},
    // The only label of the filter combo is above it.
    {IDC_COMBO_FILTER, "ComboBox", ROLE_SYSTEM_COMBOBOX, "滤波类型选择", "无", "", kFocusable, kOff},
    {IDC_COMBO_ZOOM_RATIO, "ComboBox", ROLE_SYSTEM_COMBOBOX, "放大率", "4.0", "", kFocusable, kOff},
    // The arrow button beside the swatch has no text: the label of its row names it.
    {IDC_BTN_ITEM_COLOR, "Button", ROLE_SYSTEM_PUSHBUTTON, "颜色", "", "按下", kFocusable, kOff},
    // Sliders: named by their labels (not by the number shown beside them), valued by their
    // positions; with no filter chosen only the baseline slider is enabled.
    {IDC_SLIDER_COLOR_LEVEL, "msctls_trackbar32", ROLE_SYSTEM_SLIDER, "色      阶", "0", "", kFocusable | kOff, 0},
    {IDC_SLIDER_SMOOTHNESS, "msctls_trackbar32", ROLE_SYSTEM_SLIDER, "平滑度", "0", "", kFocusable | kOff, 0},
    {IDC_SLIDER_BASELINE, "msctls_trackbar32", ROLE_SYSTEM_SLIDER, "基线幅度", "1", "", kFocusable, kOff},
    {IDC_SLIDER_QRS_AMPLITUDE, "msctls_trackbar32", ROLE_SYSTEM_SLIDER, "QRS幅度", "100", "", kFocusable | kOff, 0},
    {IDC_SLIDER_F3_COLOR_LEVEL, "msctls_trackbar32", ROLE_SYSTEM_SLIDER, "色阶", "1", "", kFocusable | kOff, 0},
    {IDC_SLIDER_F3_BASELINE, "msctls_trackbar32", ROLE_SYSTEM_SLIDER, "基线幅度", "100", "", kFocusable | kOff, 0},
    {IDC_SLIDER_GAMMA, "msctls_trackbar32", ROLE_SYSTEM_SLIDER, "Gamma值", "1", "", kFocusable | kOff, 0},
    // The swatch says its colour (the waveform's stored green) in words.
    {IDC_STATIC_COLOR_SWATCH, "Static", ROLE_SYSTEM_GRAPHIC, "颜色", "绿色", "", 0, kFocusable},
};

// One item as the reader writes it.
std::string ChildReading(const char* name, long role, long state)
{
    char sz[32];
    snprintf(sz, sizeof sz, "%lx|%lx|", static_cast<unsigned long>(role), static_cast<unsigned long>(state));
    return sz + std::string(name);
}

// Every control a user works with answers with its role and a name: only labels, group boxes and
// the panes holding other windows may read as plain client areas.
void ExpectEveryControlNamed(const std::vector<Reading>& readings, const char* context)
{
    static const char* const kInteractive[] = {"Button", "ComboBox", "SysTabControl32", "msctls_trackbar32", "SysListView32", "Edit",
                                               "ListBox"};
    for (const Reading& r : readings) {
        bool bInteractive = false;
        for (const char* cls : kInteractive)
            bInteractive |= r.cls == cls;
        if (r.cls == "Button" && (r.style & BS_TYPEMASK) == BS_GROUPBOX)
            bInteractive = false;  // it frames, it takes no input
        if (!bInteractive)
            continue;
        EXPECT_NE(ROLE_SYSTEM_CLIENT, r.Role()) << context << ": " << r.id << " " << r.cls << " reads as a plain client area";
        EXPECT_NE("", r.name) << context << ": " << r.id << " " << r.cls << " has no name";
    }
}

}  // namespace

class AccessibilityTest : public SettingDialogFixture
{
};

// Reads the dialog open on the tab and checks the dialog's controls and the tab's against their
// tables; nothing of the other page is read, and the tab row's items say which tab is chosen.
std::vector<Reading> ExpectTabReadsAsTable(CSettingDialogBench& bench, CSettingDialogBench::Tab tab)
{
    const bool bImage = tab == CSettingDialogBench::ImageTab;
    const char* context = bImage ? "image tab" : "ECG tab";
    std::vector<Reading> readings = ReadFromAnotherProcess(bench.dlg->m_hWnd);
    ExpectTable(readings, kDialog, context);
    ExpectTable(readings, bImage ? kImageTab : kEcgTab, context);
    ExpectEveryControlNamed(readings, context);
    const Expected& hidden = bImage ? kEcgTab.front() : kImageTab.front();
    EXPECT_EQ(nullptr, Find(readings, hidden.id, hidden.cls)) << context << ": a control of the hidden page was read";

    const Reading* tabs = Find(readings, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, "SysTabControl32");
    if (tabs) {
        EXPECT_EQ(ChildReading("影 像 设 置", ROLE_SYSTEM_PAGETAB, STATE_SYSTEM_SELECTABLE | (bImage ? STATE_SYSTEM_SELECTED : 0)) + ";" +
                      ChildReading("心 电 设 置", ROLE_SYSTEM_PAGETAB, STATE_SYSTEM_SELECTABLE | (bImage ? 0 : STATE_SYSTEM_SELECTED)),
                  tabs->children)
            << context;
    }
    return readings;
}

TEST_F(AccessibilityTest, ImageTabReadsAsTheTable)
{
    Open(ImageTab);
    const std::vector<Reading> readings = ExpectTabReadsAsTable(*this, ImageTab);

    // The available attributes are the list's items, in its order, none selected yet.
    const Reading* available = Find(readings, IDC_LIST_OVERLAY_AVAILABLE, "SysListView32");
    ASSERT_NE(nullptr, available);
    const long nItemState = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    EXPECT_EQ(0u, available->children.find(ChildReading("Study Date", ROLE_SYSTEM_LISTITEM, nItemState) + ";" +
                                           ChildReading("Study Time", ROLE_SYSTEM_LISTITEM, nItemState) + ";" +
                                           ChildReading("Patient's Name", ROLE_SYSTEM_LISTITEM, nItemState) + ";"))
        << available->children;
    EXPECT_NE(std::string::npos, available->children.find(";" + ChildReading("空行", ROLE_SYSTEM_LISTITEM, nItemState)))
        << available->children;
}

TEST_F(AccessibilityTest, EcgTabReadsAsTheTable)
{
    Open(EcgTab);
    std::vector<Reading> readings = ExpectTabReadsAsTable(*this, EcgTab);

    // A label's mnemonic is its field's keyboard shortcut, and no part of its name.
    for (const auto& shortcut : {std::make_pair(IDC_COMBO_GRID, "Alt+G"), std::make_pair(IDC_SLIDER_GAMMA, "Alt+A"),
                                 std::make_pair(IDC_COMBO_FORMAT, "")}) {
        const Reading* r = Find(readings, shortcut.first, shortcut.first == IDC_SLIDER_GAMMA ? "msctls_trackbar32" : "ComboBox");
        ASSERT_NE(nullptr, r) << shortcut.first;
        EXPECT_EQ(shortcut.second, r->shortcut) << shortcut.first;
    }

    // The preview is a chart whose description says what it draws, and follows the page's choices.
    const Reading* chart = Find(readings, IDC_ECG_VIEW, "*");
    ASSERT_NE(nullptr, chart) << Dump(readings);
    EXPECT_EQ(ROLE_SYSTEM_CHART, chart->Role());
    EXPECT_EQ("心电图", chart->name);
    EXPECT_EQ("25 mm/s   10 mm/mV   3x4 synchronous   no filter", chart->description);
    // (The format reaches the preview with the next load; the filter at once.)
    const HWND hFilter = EcgItem(IDC_COMBO_FILTER);
    SetFocus(hFilter);
    PressKey(VK_DOWN, hFilter);  // Smooth Filter I
    readings = ReadFromAnotherProcess(dlg->m_hWnd);
    chart = Find(readings, IDC_ECG_VIEW, "*");
    ASSERT_NE(nullptr, chart);
    EXPECT_EQ("25 mm/s   10 mm/mV   3x4 synchronous   Smooth Filter I", chart->description);
}

namespace {

// One popup of the dialog: what opens it, and the controls it must read with.
struct PopupTable {
    const char* what;
    std::function<void(CSettingDialogBench&)> open;
    std::vector<Expected> table;
    int closeId;  // the button that closes it without a change
};

}  // namespace

// Each popup, read by the other program while it is open: its controls against their table, and
// every control a user works with named and with a role.
TEST_F(AccessibilityTest, PopupsReadAsTheirTables)
{
    Open(ImageTab);
    const PopupTable popups[] = {
        {"the add/remove dialog", [](CSettingDialogBench& b) { Click(b.ImageItem(IDC_BTN_ADD_REMOVE_MODALITY)); },
         {{IDC_LIST_MODALITY_AVAILABLE, "ListBox", ROLE_SYSTEM_LIST, "选择要添加的设备", "", "", kFocusable, kOff},
          {IDC_LIST_MODALITY_EXISTING, "ListBox", ROLE_SYSTEM_LIST, "现有设备列表", "", "", kFocusable, kOff},
          {IDC_BTN_ADD_MODALITY, "Button", ROLE_SYSTEM_PUSHBUTTON, ">>", "", "按下", kFocusable, 0},
          {IDC_BTN_REMOVE_MODALITY, "Button", ROLE_SYSTEM_PUSHBUTTON, "<<", "", "按下", kFocusable, 0},
          {IDOK, "Button", ROLE_SYSTEM_PUSHBUTTON, "确定", "", "按下", kFocusable, kOff},
          {IDC_BTN_ADD_MODALITY_CANCEL, "Button", ROLE_SYSTEM_PUSHBUTTON, "取消", "", "按下", kFocusable, kOff}},
         IDC_BTN_ADD_MODALITY_CANCEL},
        {"the apply-to dialog", [](CSettingDialogBench& b) { Click(b.ImageItem(IDC_BTN_APPLY_TO_OTHER_MODALITY)); },
         {{IDC_LIST_TARGET_MODALITY, "ListBox", ROLE_SYSTEM_LIST, "选择目标设备", "", "", kFocusable, kOff},
          {IDOK, "Button", ROLE_SYSTEM_PUSHBUTTON, "确定", "", "按下", kFocusable, kOff},
          {IDCANCEL, "Button", ROLE_SYSTEM_PUSHBUTTON, "取消", "", "按下", kFocusable, kOff}},
         IDCANCEL},
        {"the colour picker", [](CSettingDialogBench& b) { Click(b.ImageItem(IDC_BTN_COLOR_SETTING)); },
         {{IDOK, "Button", ROLE_SYSTEM_PUSHBUTTON, nullptr, "", "按下", kFocusable, kOff},
          {IDCANCEL, "Button", ROLE_SYSTEM_PUSHBUTTON, nullptr, "", "按下", kFocusable, kOff}},
         IDCANCEL},
        {"the font picker", [](CSettingDialogBench& b) { Click(b.ImageItem(IDC_BTN_LABEL_FONT)); },
         {{IDOK, "Button", ROLE_SYSTEM_PUSHBUTTON, nullptr, "", "按下", kFocusable, kOff},
          {IDCANCEL, "Button", ROLE_SYSTEM_PUSHBUTTON, nullptr, "", "按下", kFocusable, kOff}},
         IDCANCEL},
        {"the message box", [](CSettingDialogBench& b) { TypeInto(b.Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"61"); },
         {{IDOK, "Button", ROLE_SYSTEM_PUSHBUTTON, "确定", "", "按下", kFocusable, kOff}},
         IDOK},
    };
    for (const PopupTable& popup : popups) {
        std::vector<Reading> readings;
        std::string seen;
        driver.act([&](HWND hPopup) {
            // The system's pickers are shown only after their first messages.
            PumpUntil([&] { return IsWindowVisible(::GetDlgItem(hPopup, popup.closeId)) != FALSE; });
            readings = ReadFromAnotherProcess(hPopup);
            // Shown, but not yet its controls to another process: a loaded machine takes longer.
            for (int nTry = 0; readings.empty() && nTry < 5; ++nTry) {
                PumpFor(300);
                readings = ReadFromAnotherProcess(hPopup);
            }
            wchar_t caption[64] = {}, cls[64] = {};
            ::GetWindowTextW(hPopup, caption, 64);
            ::GetClassNameW(hPopup, cls, 64);
            char sz[200];
            snprintf(sz, sizeof sz, "%ls [%ls] visible %d", cls, caption, IsWindowVisible(hPopup));
            seen = sz;
            ::SendMessageW(::GetDlgItem(hPopup, popup.closeId), BM_CLICK, 0, 0);
        });
        popup.open(*this);
        PumpUntil([&] { return driver.unanswered() == 0; });
        ASSERT_EQ(0u, driver.unanswered()) << popup.what << " did not open";
        EXPECT_FALSE(readings.empty()) << popup.what << ": the reader found no window in " << seen;
        ExpectTable(readings, popup.table, popup.what);
        ExpectEveryControlNamed(readings, popup.what);
    }
}

// The check list of the apply-to dialog: its items are the other modalities, each ticked or not,
// and a tick by Space is heard as the item's state change and read back as checked.
TEST_F(AccessibilityTest, CheckListItemsReadTheirTicks)
{
    AddedModalityList modalities;  // the targets offered: CT and MR
    for (const wchar_t* key : {L"CT", L"MR", L"General"})
        modalities.Add(key);
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMAddedModality(&modalities));
    Open(ImageTab);
    std::vector<Reading> before, after;
    driver.act([&](HWND hPopup) {
        const HWND hList = ::GetDlgItem(hPopup, IDC_LIST_TARGET_MODALITY);
        before = ReadFromAnotherProcess(hPopup);
        ::SetFocus(hList);
        PressKey(VK_DOWN, hList);
        PressKey(VK_SPACE, hList);
        after = ReadFromAnotherProcess(hPopup);
        ::SendMessageW(::GetDlgItem(hPopup, IDCANCEL), BM_CLICK, 0, 0);
    });
    Click(ImageItem(IDC_BTN_APPLY_TO_OTHER_MODALITY));
    PumpUntil([&] { return driver.unanswered() == 0; });
    const Reading* list = Find(before, IDC_LIST_TARGET_MODALITY, "ListBox");
    const Reading* ticked = Find(after, IDC_LIST_TARGET_MODALITY, "ListBox");
    ASSERT_NE(nullptr, list) << Dump(before);
    ASSERT_NE(nullptr, ticked) << Dump(after);
    // (name, state) of each item as read
    auto items = [](const std::string& children) {
        std::vector<std::pair<std::string, long>> v;
        std::istringstream in(children);
        for (std::string item; std::getline(in, item, ';');) {
            const size_t a = item.find('|'), b = item.find('|', a + 1);
            if (a != std::string::npos && b != std::string::npos)
                v.emplace_back(item.substr(b + 1), std::stol(item.substr(a + 1, b - a - 1), nullptr, 16));
        }
        return v;
    };
    const auto itemsBefore = items(list->children), itemsAfter = items(ticked->children);
    ASSERT_GE(itemsBefore.size(), 2u) << list->children;
    ASSERT_EQ(itemsBefore.size(), itemsAfter.size());
    size_t nChecked = 0;
    for (size_t i = 0; i < itemsBefore.size(); ++i) {
        EXPECT_EQ(0, itemsBefore[i].second & STATE_SYSTEM_CHECKED) << itemsBefore[i].first << " ticked before";
        EXPECT_EQ(itemsBefore[i].first, itemsAfter[i].first);
        nChecked += (itemsAfter[i].second & STATE_SYSTEM_CHECKED) != 0;
    }
    for (const auto& item : itemsAfter)
        if (item.second & STATE_SYSTEM_FOCUSED) {
            EXPECT_NE(0, item.second & STATE_SYSTEM_CHECKED) << "the item Space was pressed on: " << ticked->children;
        }
    EXPECT_EQ(1u, nChecked) << "one item ticked by Space: " << ticked->children;
}

TEST_F(AccessibilityTest, CheckBoxReadsEachClick)
{
    Open(ImageTab);
    const HWND hZoom = ImageItem(IDC_CHECK_ZOOM);
    ASSERT_NE(nullptr, hZoom);
    // (clicks so far, checked afterwards, its default action afterwards)
    struct Step {
        int nClicks;
        bool bChecked;
        const char* action;
    };
    const Step steps[] = {{0, false, "选中"}, {1, true, "清除"}, {2, false, "选中"}};
    for (const Step& step : steps) {
        if (step.nClicks > 0)
            Click(hZoom);
        const std::vector<Reading> readings = ReadFromAnotherProcess(dlg->m_hWnd);
        const Reading* zoom = Find(readings, IDC_CHECK_ZOOM, "Button");
        ASSERT_NE(nullptr, zoom) << Dump(readings);
        EXPECT_EQ(step.bChecked, (zoom->State() & STATE_SYSTEM_CHECKED) != 0) << "after " << step.nClicks << " clicks";
        EXPECT_EQ(step.action, zoom->action) << "after " << step.nClicks << " clicks";
        EXPECT_EQ(step.nClicks > 0, (zoom->State() & STATE_SYSTEM_FOCUSED) != 0) << "a click focuses it";
        // The first click is an edit: Apply becomes available.
        const Reading* apply = Find(readings, IDC_APPLY, "Button");
        ASSERT_NE(nullptr, apply);
        EXPECT_EQ(step.nClicks == 0, (apply->State() & STATE_SYSTEM_UNAVAILABLE) != 0) << "after " << step.nClicks << " clicks";
    }
}

namespace {

// The win events raised in this process while a recorder lives, as a reader in another process
// hears them (out of context: delivered through this thread's queue).
struct WinEvent {
    DWORD event;
    HWND hWnd;
    LONG idObject;
    LONG idChild;
};

std::vector<WinEvent>* g_pEvents = nullptr;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD)
{
    if (g_pEvents && idObject == OBJID_CLIENT)
        g_pEvents->push_back({event, hWnd, idObject, idChild});
}

class EventRecorder
{
public:
    EventRecorder()
    {
        g_pEvents = &m_events;
        m_hHook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, OnWinEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    }
    ~EventRecorder()
    {
        if (m_hHook)
            UnhookWinEvent(m_hHook);
        g_pEvents = nullptr;
    }
    bool Hooked() const { return m_hHook != nullptr; }
    void Clear() { m_events.clear(); }
    // Events of that kind raised for the window's client area or one of its items.
    int Count(DWORD event, HWND hWnd, LONG idChild) const
    {
        int n = 0;
        for (const WinEvent& e : m_events)
            n += e.event == event && e.hWnd == hWnd && e.idChild == idChild;
        return n;
    }
    std::string Dump() const
    {
        std::string s;
        char sz[80];
        for (const WinEvent& e : m_events) {
            snprintf(sz, sizeof sz, "event %lx window %d child %ld\n", static_cast<unsigned long>(e.event), GetDlgCtrlID(e.hWnd),
                     static_cast<long>(e.idChild));
            s += sz;
        }
        return s;
    }

private:
    HWINEVENTHOOK m_hHook = nullptr;
    std::vector<WinEvent> m_events;
};

POINT CentreOf(HWND hWnd, RECT rc)
{
    MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

}  // namespace

// Each change a user makes raises one event a reader listens for, on the control that changed.
TEST_F(AccessibilityTest, ChangesRaiseTheirEvents)
{
    Open(ImageTab);
    EventRecorder events;
    ASSERT_TRUE(events.Hooked());
    const HWND hZoom = ImageItem(IDC_CHECK_ZOOM);
    const HWND hAvailable = ImageItem(IDC_LIST_OVERLAY_AVAILABLE);
    const HWND hTabs = Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB);
    const HWND hFormat = EcgItem(IDC_COMBO_FORMAT);
    const HWND hBaseline = EcgItem(IDC_SLIDER_BASELINE);
    RECT rcRow = {}, rcTab = {};
    rcRow.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(hAvailable, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rcRow)));
    ASSERT_TRUE(SendMessageW(hTabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcTab)));

    // (what the user does, the event, the window, the child it names)
    struct Step {
        const char* what;
        std::function<void()> act;
        DWORD event;
        HWND hWnd;
        LONG idChild;
    };
    const Step steps[] = {
        {"a click ticks the check box", [&] { Click(hZoom); }, EVENT_OBJECT_STATECHANGE, hZoom, CHILDID_SELF},
        {"Space clears it", [&] { PressKey(VK_SPACE, hZoom); }, EVENT_OBJECT_STATECHANGE, hZoom, CHILDID_SELF},
        {"a click on the third attribute selects it", [&] { ClickAt(CentreOf(hAvailable, rcRow)); }, EVENT_OBJECT_SELECTION, hAvailable, 3},
        {"the same click focuses it", nullptr, EVENT_OBJECT_FOCUS, hAvailable, 3},
        {"a click on the second tab chooses it", [&] { ClickAt(CentreOf(hTabs, rcTab)); }, EVENT_OBJECT_SELECTION, hTabs, 2},
        {"Down chooses the next format", [&] { SetFocus(hFormat); PressKey(VK_DOWN, hFormat); }, EVENT_OBJECT_VALUECHANGE, hFormat, CHILDID_SELF},
        {"Right moves the baseline slider", [&] { SetFocus(hBaseline); PressKey(VK_RIGHT, hBaseline); }, EVENT_OBJECT_VALUECHANGE, hBaseline, CHILDID_SELF},
    };
    for (const Step& step : steps) {
        if (step.act) {
            events.Clear();
            step.act();
            PumpFor(50);
        }
        EXPECT_EQ(1, events.Count(step.event, step.hWnd, step.idChild)) << step.what << "; heard:\n" << events.Dump();
    }
}

// What the user chooses is what the reader reads next: the row clicked selected and focused, the
// format chosen by key as the combo's value, the slider's new position as its value.
TEST_F(AccessibilityTest, ChoicesReadAsTheUserMadeThem)
{
    Open(ImageTab);
    const HWND hAvailable = ImageItem(IDC_LIST_OVERLAY_AVAILABLE);
    RECT rcRow = {};
    rcRow.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(hAvailable, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rcRow)));
    ClickAt(CentreOf(hAvailable, rcRow));
    std::vector<Reading> readings = ReadFromAnotherProcess(dlg->m_hWnd);
    const Reading* available = Find(readings, IDC_LIST_OVERLAY_AVAILABLE, "SysListView32");
    ASSERT_NE(nullptr, available);
    EXPECT_NE(0, available->State() & STATE_SYSTEM_FOCUSED);
    const long nRow = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    EXPECT_EQ(0u, available->children.find(ChildReading("Study Date", ROLE_SYSTEM_LISTITEM, nRow) + ";" +
                                           ChildReading("Study Time", ROLE_SYSTEM_LISTITEM, nRow) + ";" +
                                           ChildReading("Patient's Name", ROLE_SYSTEM_LISTITEM,
                                                        nRow | STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED) + ";" +
                                           ChildReading("Patient ID", ROLE_SYSTEM_LISTITEM, nRow) + ";"))
        << available->children;

    ShowTab(EcgTab);
    const HWND hFormat = EcgItem(IDC_COMBO_FORMAT);
    const HWND hBaseline = EcgItem(IDC_SLIDER_BASELINE);
    SetFocus(hFormat);
    PressKey(VK_DOWN, hFormat);
    SetFocus(hBaseline);
    PressKey(VK_RIGHT, hBaseline);
    readings = ReadFromAnotherProcess(dlg->m_hWnd);
    // (control, class, value now, focused)
    struct Now {
        int id;
        const char* cls;
        const char* value;
        bool bFocused;
    };
    const Now now[] = {
        {IDC_COMBO_FORMAT, "ComboBox", "3chx4波形连续", false},
        {IDC_SLIDER_BASELINE, "msctls_trackbar32", "2", true},
        {IDC_COMBO_GRID, "ComboBox", "点", false},  // untouched
    };
    for (const Now& n : now) {
        const Reading* r = Find(readings, n.id, n.cls);
        ASSERT_NE(nullptr, r) << n.id << "\n" << Dump(readings);
        EXPECT_EQ(n.value, r->value) << n.id;
        EXPECT_EQ(n.bFocused, (r->State() & STATE_SYSTEM_FOCUSED) != 0) << n.id;
    }
    // The edits made Apply available.
    const Reading* apply = Find(readings, IDC_APPLY, "Button");
    ASSERT_NE(nullptr, apply);
    EXPECT_EQ(0, apply->State() & STATE_SYSTEM_UNAVAILABLE);
}

// A reader may keep an object after the dialog has closed: it then fails each question, reading
// nothing of a window that is gone, and other objects of a control are still the system's.
TEST_F(AccessibilityTest, ObjectKeptPastItsControlAnswersNothing)
{
    Open(ImageTab);
    const HWND hZoom = ImageItem(IDC_CHECK_ZOOM);
    IAccessible* pAcc = nullptr;
    ASSERT_EQ(S_OK, AccessibleObjectFromWindow(hZoom, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                               reinterpret_cast<void**>(&pAcc)));
    ASSERT_NE(nullptr, pAcc);
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    EXPECT_EQ(S_OK, pAcc->get_accRole(self, &role));
    EXPECT_EQ(ROLE_SYSTEM_CHECKBUTTON, role.lVal);

    IAccessible* pWindow = nullptr;
    ASSERT_EQ(S_OK, AccessibleObjectFromWindow(hZoom, static_cast<DWORD>(OBJID_WINDOW), IID_IAccessible,
                                               reinterpret_cast<void**>(&pWindow)));
    VariantInit(&role);
    // (Wine's window object answers no role at all; the point is that it is not the client's.)
    const HRESULT hrWindow = pWindow->get_accRole(self, &role);
    EXPECT_FALSE(hrWindow == S_OK && role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_CHECKBUTTON)
        << "the window object is the system's, not the check box's client";
    pWindow->Release();

    EXPECT_EQ("", Close());
    BSTR bstrName = nullptr;
    EXPECT_TRUE(FAILED(pAcc->get_accName(self, &bstrName)));
    EXPECT_EQ(nullptr, bstrName);
    VariantInit(&role);
    EXPECT_TRUE(FAILED(pAcc->get_accRole(self, &role)));
    EXPECT_EQ(VT_EMPTY, role.vt);
    pAcc->Release();
}

namespace {

// The other program listening as a reader: the focus, value, state and selection events of this
// process, heard out of context in its own process while the test works the dialog by keys.
class ReaderListening
{
public:
    ReaderListening()
    {
        wchar_t temp[MAX_PATH], name[MAX_PATH], folder[MAX_PATH];
        GetModuleFileNameW(nullptr, folder, MAX_PATH);
        *wcsrchr(folder, L'\\') = 0;
        if (!GetTempPathW(MAX_PATH, temp) || !GetTempFileNameW(temp, L"evt", 0, name))
            return;
        m_file = name;
        const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(GetTickCount());
        const std::wstring ready = L"DovarozReaderReady_" + tag, stop = L"DovarozReaderStop_" + tag;
        m_hReady = CreateEventW(nullptr, TRUE, FALSE, ready.c_str());
        m_hStop = CreateEventW(nullptr, TRUE, FALSE, stop.c_str());
        std::wstring command = std::wstring(L"\"") + folder + L"\\AccessibleWalker.exe\" --events " +
                               std::to_wstring(GetCurrentProcessId()) + L" " + ready + L" " + stop + L" \"" + m_file + L"\"";
        STARTUPINFOW si = {sizeof si};
        if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &m_pi))
            m_bListening = PumpUntil([&] { return WaitForSingleObject(m_hReady, 0) == WAIT_OBJECT_0; }, 30000);
    }
    ~ReaderListening()
    {
        if (m_pi.hProcess) {
            SetEvent(m_hStop);
            WaitForSingleObject(m_pi.hProcess, 10000);
            CloseHandle(m_pi.hThread);
            CloseHandle(m_pi.hProcess);
        }
        for (HANDLE h : {m_hReady, m_hStop})
            if (h)
                CloseHandle(h);
        if (!m_file.empty())
            DeleteFileW(m_file.c_str());
    }
    bool Listening() const { return m_bListening; }
    // What it heard so far: "event id child name|value" a line, the event in hexadecimal.
    std::vector<std::string> Heard() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_file.c_str(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            for (char& c : line)
                if (c == '\t')
                    c = ' ';
            lines.push_back(line);
        }
        return lines;
    }
    // Lets the reader hear what was raised: the dialog answers its questions meanwhile.
    std::vector<std::string> HeardAfter(size_t nAtLeast) const
    {
        std::vector<std::string> lines;
        PumpUntil([&] { return (lines = Heard()).size() >= nAtLeast; }, 5000);
        PumpFor(200);  // and whatever else follows
        return Heard();
    }

private:
    std::wstring m_file;
    HANDLE m_hReady = nullptr, m_hStop = nullptr;
    PROCESS_INFORMATION m_pi = {};
    bool m_bListening = false;
};

std::string HeardLine(DWORD event, int id, long child, const std::string& spoken)
{
    char sz[48];
    snprintf(sz, sizeof sz, "%lx %d %ld ", static_cast<unsigned long>(event), id, child);
    return sz + spoken;
}

}  // namespace

// A reader in its own process hears the focus move with each Tab and each value a key changes, and
// reads the control the event names as the user sees it then.
TEST_F(AccessibilityTest, ReaderInAnotherProcessHearsKeys)
{
    Open(EcgTab);
    const HWND hFormat = EcgItem(IDC_COMBO_FORMAT), hFilter = EcgItem(IDC_COMBO_FILTER);
    SetFocus(hFormat);
    PumpFor(50);
    ReaderListening reader;
    ASSERT_TRUE(reader.Listening());
    // (what the user does, what the reader must hear of it: once)
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string heard;
    };
    auto systemKeys = [](std::initializer_list<WORD> held, WORD vk) {
        for (WORD h : held)
            KeyEvent(h, true);
        KeyStroke(vk);
        for (WORD h : held)
            KeyEvent(h, false);
        PumpUntil([] { return (GetKeyState(VK_CONTROL) & 0x8000) == 0; }, 2000);
    };
    const HWND hTypes = ImageItem(IDC_LIST_LABEL_TYPE), hZoom = ImageItem(IDC_CHECK_ZOOM);
    const Step steps[] = {
        {"Down chooses the next format", [&] { PressKey(VK_DOWN, hFormat); },
         HeardLine(EVENT_OBJECT_VALUECHANGE, IDC_COMBO_FORMAT, CHILDID_SELF, "格式|3chx4波形连续")},
        {"Tab moves to the grid", [&] { PressKey(VK_TAB, hFormat); }, HeardLine(EVENT_OBJECT_FOCUS, IDC_COMBO_GRID, CHILDID_SELF, "Grid|点")},
        {"Down chooses lines", [&] { PressKey(VK_DOWN); }, HeardLine(EVENT_OBJECT_VALUECHANGE, IDC_COMBO_GRID, CHILDID_SELF, "Grid|线")},
        {"Down chooses Smooth Filter I", [&] { SetFocus(hFilter); PressKey(VK_DOWN, hFilter); },
         HeardLine(EVENT_OBJECT_VALUECHANGE, IDC_COMBO_FILTER, CHILDID_SELF, "滤波类型选择|Smooth Filter I")},
        {"Right moves the smoothness", [&] { SetFocus(EcgItem(IDC_SLIDER_SMOOTHNESS)); PressKey(VK_RIGHT); },
         HeardLine(EVENT_OBJECT_VALUECHANGE, IDC_SLIDER_SMOOTHNESS, CHILDID_SELF, "平滑度|2")},
        {"Ctrl+Tab shows the image page", [&] { systemKeys({VK_CONTROL}, VK_TAB); },
         HeardLine(EVENT_OBJECT_SELECTION, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, 1, "影 像 设 置|")},
        {"Down in the type list selects the arrow", [&] { SetFocus(hTypes); PressKey(VK_DOWN, hTypes); },
         HeardLine(EVENT_OBJECT_SELECTION, IDC_LIST_LABEL_TYPE, 3, "箭头|")},
        {"and the reader follows it", nullptr, HeardLine(EVENT_OBJECT_FOCUS, IDC_LIST_LABEL_TYPE, 3, "箭头|")},
        {"Space ticks the zoom", [&] { SetFocus(hZoom); PressKey(VK_SPACE, hZoom); },
         HeardLine(EVENT_OBJECT_STATECHANGE, IDC_CHECK_ZOOM, CHILDID_SELF, "缩放比例|")},
    };
    size_t nHeard = reader.Heard().size(), nFrom = nHeard;
    std::vector<std::string> heard;
    for (const Step& step : steps) {
        if (step.act) {
            step.act();
            nFrom = nHeard;
            heard = reader.HeardAfter(nHeard + 1);
        }
        int nTimes = 0;
        std::string all;
        for (size_t i = nFrom; i < heard.size(); ++i) {
            nTimes += heard[i] == step.heard;
            all += heard[i] + "\n";
        }
        EXPECT_EQ(1, nTimes) << step.what << ": wanted [" << step.heard << "], heard:\n" << all;
        nHeard = heard.size();
    }
}

namespace {

IAccessible* ClientObject(HWND hWnd)
{
    IAccessible* pAcc = nullptr;
    AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&pAcc));
    return pAcc;
}

}  // namespace

// What a reader does with what it found: it moves among the items, finds the item under a point
// and where an item is, selects and focuses an item, and does a control's default action; each is
// what the user's own click or key would have done.
TEST_F(AccessibilityTest, ReaderActionsDoWhatTheUserWould)
{
    Open(ImageTab);
    const HWND hAvailable = ImageItem(IDC_LIST_OVERLAY_AVAILABLE);
    IAccessible* pList = ClientObject(hAvailable);
    ASSERT_NE(nullptr, pList);
    // (from, direction, where it ends: 0 nowhere)
    const struct {
        long from, dir, to;
    } moves[] = {{CHILDID_SELF, NAVDIR_FIRSTCHILD, 1}, {1, NAVDIR_NEXT, 2}, {2, NAVDIR_PREVIOUS, 1},
                 {1, NAVDIR_PREVIOUS, 0},              {1, NAVDIR_DOWN, 2}};
    for (const auto& m : moves) {
        VARIANT to;
        VariantInit(&to);
        const HRESULT hr = pList->accNavigate(m.dir, AccChild(m.from), &to);
        EXPECT_EQ(m.to ? S_OK : S_FALSE, hr) << m.from << " " << m.dir;
        EXPECT_EQ(m.to, to.vt == VT_I4 ? to.lVal : 0) << m.from << " " << m.dir;
    }
    // The second row: where it is, and what is under its centre.
    long x = 0, y = 0, cx = 0, cy = 0;
    ASSERT_EQ(S_OK, pList->accLocation(&x, &y, &cx, &cy, AccChild(2)));
    RECT rcRow = {};
    rcRow.left = LVIR_BOUNDS;
    SendMessageW(hAvailable, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcRow));
    MapWindowPoints(hAvailable, nullptr, reinterpret_cast<POINT*>(&rcRow), 2);
    EXPECT_EQ(rcRow.left, x);
    EXPECT_EQ(rcRow.top, y);
    EXPECT_EQ(rcRow.bottom - rcRow.top, cy);
    VARIANT hit;
    VariantInit(&hit);
    ASSERT_EQ(S_OK, pList->accHitTest(x + cx / 2, y + cy / 2, &hit));
    EXPECT_EQ(2, hit.lVal);
    // Selecting the third row takes the selection and the focus to it, as a click does.
    EXPECT_EQ(S_OK, pList->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, AccChild(3)));
    EXPECT_EQ(hAvailable, GetFocus());
    EXPECT_EQ(2, ListView_GetNextItem(hAvailable, -1, LVNI_SELECTED));
    EXPECT_EQ(2, ListView_GetNextItem(hAvailable, -1, LVNI_FOCUSED));
    EXPECT_EQ(-1, ListView_GetNextItem(hAvailable, 2, LVNI_SELECTED)) << "that row alone";
    pList->Release();

    // The type list: a reader's selection is the user's, and the page follows it.
    const HWND hTypes = ImageItem(IDC_LIST_LABEL_TYPE);
    IAccessible* pTypes = ClientObject(hTypes);
    ASSERT_NE(nullptr, pTypes);
    EXPECT_EQ(S_OK, pTypes->accSelect(SELFLAG_TAKESELECTION, AccChild(1)));
    EXPECT_EQ(0, SendMessageW(hTypes, LB_GETCURSEL, 0, 0));
    EXPECT_EQ(0, ImagePage().m_nLabelType) << "the page shows the point's style";
    pTypes->Release();

    // Default actions: a check box ticks, a tab is chosen and its page shown.
    const HWND hZoom = ImageItem(IDC_CHECK_ZOOM);
    IAccessible* pZoom = ClientObject(hZoom);
    ASSERT_NE(nullptr, pZoom);
    EXPECT_EQ(S_OK, pZoom->accDoDefaultAction(AccChild(CHILDID_SELF)));
    PumpFor(50);
    EXPECT_EQ(BST_CHECKED, SendMessageW(hZoom, BM_GETCHECK, 0, 0));
    pZoom->Release();
    IAccessible* pTabs = ClientObject(Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB));
    ASSERT_NE(nullptr, pTabs);
    BSTR bstrAction = nullptr;
    EXPECT_EQ(S_OK, pTabs->get_accDefaultAction(AccChild(2), &bstrAction));
    EXPECT_STREQ(L"切换", bstrAction);
    SysFreeString(bstrAction);
    EXPECT_EQ(S_OK, pTabs->accDoDefaultAction(AccChild(2)));
    EXPECT_TRUE(EcgPage().IsWindowVisible());
    EXPECT_FALSE(ImagePage().IsWindowVisible());
    pTabs->Release();
}
