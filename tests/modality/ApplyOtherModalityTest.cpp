// The apply-to-other-modalities dialog on template 114, run modally above a page inside a
// settings dialog, against a real store file: the offered targets, ticking them with the mouse,
// the whole-record copy, the missing source, failing targets, the white label, the ways out.
#include "CCustomCheckListBox.h"
#include "CDlgApplyOtherModality.h"
#include "CImmutableFile.h"
#include "CModalityBench.h"
#include "UserInput.h"
#include "DovarozMessages.h"
#include "RecordText.h"
#include "Screenshot.h"
#include "StoreSample.h"
#include "resource.h"
#include <gtest/gtest.h>

namespace {
using Names = std::vector<std::wstring>;

// Keeps the order as written, so a test can hand the dialog an unsorted list and see what the
// dialog makes of it.
CStringArray Array(const Names& names)
{
    CStringArray a;
    for (const auto& n : names)
        a.Add(n.c_str());
    return a;
}

HWND Targets(HWND hDlg) { return GetDlgItem(hDlg, IDC_LIST_TARGET_MODALITY); }

// Only the permanent handle map is searched, so this finds the C++ object the dialog attached to
// its list, not a temporary wrapper. The result is null when no such object is attached or when it
// is of another class.
CCustomCheckListBox* TargetList(HWND hDlg)
{
    CWnd* p = CWnd::FromHandlePermanent(Targets(hDlg));
    return p && p->IsKindOf(RUNTIME_CLASS(CCustomCheckListBox)) ? static_cast<CCustomCheckListBox*>(p) : nullptr;
}

// Ticks an item as a user does: a click on its tick box.
void Tick(HWND hDlg, const wchar_t* name)
{
    HWND hList = Targets(hDlg);
    // Starting at -1 searches the whole list from the top. With no match the result is LB_ERR,
    // which is -1 and is caught by the ASSERT_GE below.
    int n = static_cast<int>(SendMessageW(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)));
    CCustomCheckListBox* pList = TargetList(hDlg);
    // A failing ASSERT here returns from this helper only; the calling script carries on and still
    // ends the dialog, so the modal loop does not hang.
    ASSERT_TRUE(pList);
    ASSERT_GE(n, 0) << "no item " << n;
    // An item scrolled out of sight has no place on screen to click, so it is brought into view
    // before its rectangle is taken.
    SendMessageW(hList, LB_SETTOPINDEX, n, 0);
    CRect rc = pList->GetCheckBoxRect(n);
    CModalityBench::MouseClick(hList, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    // Checked at once, so that a click that missed the box fails here and not later as a puzzling
    // difference in the store.
    ASSERT_EQ(1, pList->GetCheck(n)) << "tick box of item " << n;
}

std::vector<int> Checks(HWND hDlg)
{
    std::vector<int> checks;
    CCustomCheckListBox* pList = TargetList(hDlg);
    // Without a list object the loop never runs and the result is empty, which cannot equal the
    // states a test expects.
    for (int i = 0; pList && i < pList->GetCount(); ++i)
        checks.push_back(pList->GetCheck(i));
    return checks;
}

class ApplyOtherModalityTest : public ::testing::Test
{
protected:
    CModalityBench bench;
    // What the main window must have received after a successful OK, however many targets were
    // ticked: a single message with WPARAM 1 and LPARAM 0.
    std::vector<ExpectedMessage> SavedOnce() const { return {{WM_SETTING_SAVED, 1, 0, ExpectedMessage::Both}}; }
};

TEST_F(ApplyOtherModalityTest, OffersTheOthersSortedUncheckedAndOkWithNoneWritesNothing)
{
    CModalityBench::WriteRecord(L"CT", CStoreSample::Derived(2));
    // Read after the source record is written, so the comparison at the end covers only what the
    // dialog itself does.
    std::string before = bench.FileBytes();
    CDlgApplyOtherModality dlg(&bench.pageWnd, Array({L"通用设备", L"MR", L"CR"}), L"CT");
    Names items;
    std::vector<int> checks;
    HWND hSelf = nullptr, hOwner = nullptr;
    int nSkins = 0;
    // The window is gone once RunModal returns, so whatever needs its handle is collected in the
    // script and compared afterwards.
    INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
        hSelf = h;
        hOwner = GetWindow(h, GW_OWNER);
        items = ListBoxTexts(Targets(h));
        checks = Checks(h);
        nSkins = CModalityBench::SkinnedScrollBars(h);
        // Only the opening registration has arrived at this point; the second one, with handle 0,
        // comes as the dialog ends.
        EXPECT_EQ(1u, bench.settingDialog.count(WM_SET_APPLY_OTHER_MODALITY_HWND)) << "registered while open";
        CModalityBench::Click(h, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(bench.settingDialog.hwnd(), hOwner);
    EXPECT_EQ((Names{L"CR", L"MR", L"通用设备"}), items);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), checks);
    EXPECT_EQ(1, nSkins);
    EXPECT_EQ(0, dlg.targetKeys.GetSize());
    EXPECT_EQ(before, bench.FileBytes());
    EXPECT_EQ(0u, bench.mainWindow.count(WM_SETTING_SAVED));
    // The driver's first entry is the dialog under test, so a count of 1 means that no box
    // followed it.
    EXPECT_EQ(1u, bench.driver.seen().size()) << "no message box";
    EXPECT_SEQUENCE(bench.settingDialog,
                    (std::vector<ExpectedMessage>{
                        {WM_SET_APPLY_OTHER_MODALITY_HWND, reinterpret_cast<WPARAM>(hSelf), 0, ExpectedMessage::Both},
                        {WM_SET_APPLY_OTHER_MODALITY_HWND, 0, 0, ExpectedMessage::Both}}),
                    "registration");
    // The page is the parent passed to the dialog, yet the registration goes to the top-level
    // window and the page gets nothing.
    EXPECT_EQ(0u, bench.page.messages().size());
}

TEST_F(ApplyOtherModalityTest, CopiesTheWholeRecordToEveryTickedTarget)
{
    // The samples 11, 4 and 5 tell the source, the unticked record and the old target record
    // apart. MR already has a record to overwrite, while the general device has none and must gain
    // one.
    DicomModalityInfo source = CStoreSample::Derived(11);
    CModalityBench::WriteRecord(L"CT", source);
    // Set on the source only, so that a 1 read for MR at the end could only have come from the
    // copy.
    XMLSetDICOMDisplayKINImage(L"CT", 1);
    DicomModalityInfo untouched = CStoreSample::Derived(4);
    CModalityBench::WriteRecord(L"CR", untouched);
    CModalityBench::WriteRecord(L"MR", CStoreSample::Derived(5));
    CDlgApplyOtherModality dlg(&bench.pageWnd, Array({L"MR", L"通用设备", L"CR"}), L"CT");
    INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
        Tick(h, L"MR");
        Tick(h, L"通用设备");
        EXPECT_EQ(0u, bench.mainWindow.count(WM_SETTING_SAVED));
        CModalityBench::Click(h, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    // The ASSERT guards the two index accesses below. The keys are those of the store, so the
    // general device appears as General and not under its displayed name.
    ASSERT_EQ(2, dlg.targetKeys.GetSize());
    EXPECT_STREQ(L"MR", dlg.targetKeys[0]);
    EXPECT_STREQ(L"General", dlg.targetKeys[1]);
    // Field by field, headerFlag included; the general device under its key.
    EXPECT_EQ(CRecordText::Of(source), CModalityBench::RecordText(L"MR"));
    EXPECT_EQ(CRecordText::Of(source), CModalityBench::RecordText(L"General"));
    // No second record may appear under the displayed name.
    EXPECT_EQ(L"none", CModalityBench::RecordText(L"通用设备"));
    EXPECT_EQ(CRecordText::Of(untouched), CModalityBench::RecordText(L"CR")) << "not ticked";
    EXPECT_EQ(CRecordText::Of(source), CModalityBench::RecordText(L"CT"));
    int32_t kin = 0;
    XMLGetDICOMDisplayKINImage(L"MR", &kin);
    EXPECT_EQ(0, kin) << "the key-image flag is not copied";
    EXPECT_SEQUENCE(bench.mainWindow, SavedOnce(), "the dialog's own WM_SETTING_SAVED");
    EXPECT_EQ(1u, bench.driver.seen().size()) << "no message box";
}

TEST_F(ApplyOtherModalityTest, MissingSourceRecordIsReportedWritesNothingAndStaysOpen)
{
    CModalityBench::WriteRecord(L"MR", CStoreSample::Derived(5));
    std::string before = bench.FileBytes();
    // US has no record in the store, which makes reading the source fail before any target is
    // touched.
    CDlgApplyOtherModality dlg(&bench.pageWnd, Array({L"MR", L"通用设备"}), L"US");
    bool open = false;
    INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
        Tick(h, L"MR");
        Tick(h, L"通用设备");
        // The answer is planned before the click, because the click is sent and does not return
        // until the box it opens has been answered.
        bench.driver.press(IDOK);
        CModalityBench::Click(h, IDOK);
        CModalityBench::Pump(50);
        // A dialog that has been ended can still have its window until its loop unwinds, so the
        // loop is checked as well as the window.
        open = IsWindow(h) && dlg.IsInModalLoop();
        CModalityBench::Click(h, IDCANCEL);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ((Names{L"无法获得当前设备的设置信息，应用到其它设备失败！"}), bench.BoxTexts());
    // Entry 0 is the dialog and entry 1 the box; the ASSERT keeps the accesses to entry 1 within
    // range.
    ASSERT_EQ(2u, bench.driver.seen().size());
    EXPECT_EQ(L"Zovoririr信息提示", bench.driver.seen()[1].caption);
    EXPECT_EQ((std::vector<int>{IDOK}), bench.driver.seen()[1].buttonIds);
    EXPECT_EQ(before, bench.FileBytes());
    EXPECT_EQ(0u, bench.mainWindow.count(WM_SETTING_SAVED));
}

// The store refuses every write: one message per target, in list order, the dialog stays open;
// OK again once the store accepts writes all targets and reports the save.
TEST_F(ApplyOtherModalityTest, FailingTargetsAreEachReportedAndOkAgainWritesThemAll)
{
    DicomModalityInfo source = CStoreSample::Derived(9);
    CModalityBench::WriteRecord(L"CT", source);
    std::string before = bench.FileBytes();
    CDlgApplyOtherModality dlg(&bench.pageWnd, Array({L"通用设备", L"MR"}), L"CT");
    bool open = false, locked = false;
    std::string during;
    INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
        Tick(h, L"MR");
        Tick(h, L"通用设备");
        {
            // The file refuses writes only within this block; the second OK comes after it and
            // finds the store writable again.
            CImmutableFile readOnly(bench.store.Path());
            locked = readOnly.ok();
            // Two answers, one for each of the two targets that fail.
            bench.driver.press(IDOK);
            bench.driver.press(IDOK);
            CModalityBench::Click(h, IDOK);
            CModalityBench::Pump(50);
            open = IsWindow(h) && dlg.IsInModalLoop();
            // Read before the block ends, so it shows the file as the failed attempt left it.
            during = bench.FileBytes();
        }
        EXPECT_EQ(0u, bench.mainWindow.count(WM_SETTING_SAVED));
        // Nothing is ticked again: the ticks must have survived the failed attempt for both
        // targets to be written now.
        CModalityBench::Click(h, IDOK);
    });
    // Checked first, since without the lock the first OK would succeed and the failures below
    // would point at the wrong cause.
    ASSERT_TRUE(locked) << "chattr +i did not take effect";
    EXPECT_TRUE(open);
    EXPECT_EQ(before, during);
    // The messages use the displayed name of the general device, although its record is stored
    // under General.
    EXPECT_EQ((Names{L"应用到MR失败！", L"应用到通用设备失败！"}), bench.BoxTexts());
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(CRecordText::Of(source), CModalityBench::RecordText(L"MR"));
    EXPECT_EQ(CRecordText::Of(source), CModalityBench::RecordText(L"General"));
    EXPECT_SEQUENCE(bench.mainWindow, SavedOnce(), "saved once, after the second OK");
}

TEST_F(ApplyOtherModalityTest, CancelEscapeAndCloseBoxWriteNothing)
{
    CModalityBench::WriteRecord(L"CT", CStoreSample::Derived(2));
    std::string before = bench.FileBytes();
    // Escape goes to the window with the focus, so the list is given it first. The close command
    // is posted, so the dialog's loop handles it after the script has returned.
    const std::pair<const char*, std::function<void(HWND)>> ways[] = {
        {"cancel button", [](HWND h) { CModalityBench::Click(h, IDCANCEL); }},
        {"escape", [](HWND h) { SetFocus(Targets(h)); KeyStroke(VK_ESCAPE); }},
        {"close box", [](HWND h) { PostMessageW(h, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        // Forgets the previous round's dialogs, so that the count of 1 below stands for this
        // round's dialog alone.
        bench.driver.clear();
        CDlgApplyOtherModality dlg(&bench.pageWnd, Array({L"MR"}), L"CT");
        INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
            // Leaves a choice pending, so each way out has something it could wrongly save or ask
            // about.
            Tick(h, L"MR");
            way.second(h);
        });
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_EQ(1u, bench.driver.seen().size()) << "no question";
        EXPECT_EQ(before, bench.FileBytes());
    }
    // The main window's recorder is not cleared between rounds, so this one check covers all three
    // ways out.
    EXPECT_EQ(0u, bench.mainWindow.count(WM_SETTING_SAVED));
}

TEST_F(ApplyOtherModalityTest, LabelIsWhiteOnTheDialogBackgroundAndScreenshot)
{
    CDlgApplyOtherModality dlg(&bench.pageWnd, Array({L"MR", L"CR", L"US", L"通用设备"}), L"CT");
    HBRUSH hbr = nullptr;
    COLORREF text = 0;
    int mode = 0;
    Image shot;
    bench.RunModal(dlg, [&](HWND h) {
        HWND hLabel = nullptr;
        // The label is found by its text among the direct children; the loop stops at the first
        // match.
        for (HWND c = GetWindow(h, GW_CHILD); c && !hLabel; c = GetWindow(c, GW_HWNDNEXT)) {
            wchar_t t[32] = {};
            GetWindowTextW(c, t, 31);
            if (wcscmp(t, L"选择目标设备") == 0)
                hLabel = c;
        }
        HDC hdc = GetDC(hLabel);
        // Black and opaque are the opposite of what is expected, so white and transparent can only
        // have been set by the dialog's handler.
        SetTextColor(hdc, 0);
        SetBkMode(hdc, OPAQUE);
        // Asks the dialog for the label's colours as the label does when it paints. The answer is
        // left partly in the device context, so that is read before it is released.
        hbr = reinterpret_cast<HBRUSH>(SendMessageW(h, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hLabel)));
        text = GetTextColor(hdc);
        mode = GetBkMode(hdc);
        ReleaseDC(hLabel, hdc);
        Tick(h, L"MR");
        Tick(h, L"通用设备");
        // Lets the ticks be painted before the picture is taken.
        CModalityBench::Pump(50);
        shot = Image::captureWindow(h);
        CModalityBench::Click(h, IDCANCEL);
    });
    // The null brush paints nothing, so the dialog's own background stays visible behind the text.
    EXPECT_EQ(GetStockObject(NULL_BRUSH), hbr);
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), text);
    EXPECT_EQ(TRANSPARENT, mode);
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(shot.writePng(ScreenshotDir() + L"\\apply_other_modality.png"));
    // Only the top quarter is counted: the label lies there, at units 8 to 16 of a template 159
    // units high.
    EXPECT_GT(shot.count(RGB(0xFF, 0xFF, 0xFF), RECT{0, 0, shot.width(), shot.height() / 4}), 10) << "white label";
}
}  // namespace
