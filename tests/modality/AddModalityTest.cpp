// The add/remove-modality dialog on template 111, run modally above a page inside a settings
// dialog, against a real store file: the two lists, moves by button and double-click, every
// refusal, the question before a removal, the save with first records, the ways out.
#include "CDlgAddModality.h"
#include "CImmutableFile.h"
#include "CModalityBench.h"
#include "UserInput.h"
#include "CMultiModeButton.h"
#include "DovarozMessages.h"
#include "RecordText.h"
#include "Screenshot.h"
#include "StoreSample.h"
#include "resource.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {
using Names = std::vector<std::wstring>;
// The caption the refusal boxes must carry, compared exactly with what the driver saw.
const wchar_t kCaption[] = L"Zovoririr信息提示";

// Builds the list handed to the dialog's constructor. Order is kept as written, because several
// tests pass unsorted names to tell an untouched list from a rewritten one.
CStringArray Array(const Names& names)
{
    CStringArray a;
    for (const auto& n : names)
        a.Add(n.c_str());
    return a;
}

// Turns an MFC array back into a vector, so that one EXPECT_EQ compares length, order and content
// and prints both sides on a mismatch.
Names FromArray(const CStringArray& a)
{
    Names n;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        n.push_back(a[i].GetString());
    return n;
}

HWND Available(HWND hDlg) { return GetDlgItem(hDlg, IDC_LIST_MODALITY_AVAILABLE); }
HWND Existing(HWND hDlg) { return GetDlgItem(hDlg, IDC_LIST_MODALITY_EXISTING); }

// The centre of an item of a list box, in its client coordinates.
POINT ItemCentre(HWND hList, int nIndex)
{
    RECT rc = {};
    // Scrolling comes first because LB_GETITEMRECT answers for the current scroll position; an
    // item below the visible rows would otherwise give a point outside the list. Near the end of a
    // list the item may not reach the top row, so its rectangle is asked for and not assumed.
    SendMessageW(hList, LB_SETTOPINDEX, nIndex, 0);
    SendMessageW(hList, LB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(&rc));
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// The text of a default-constructed record, which is what the save is expected to write for a
// listed modality that has no record yet.
std::wstring DefaultRecord() { return CRecordText::Of(DicomModalityInfo()); }

class AddModalityTest : public ::testing::Test
{
protected:
    // Built anew for each test, but shared by all rows of a table-driven test, which is why those
    // loops clear the driver and, where needed, rewrite the store at the start of a pass.
    CModalityBench bench;
};

TEST_F(AddModalityTest, ListsFollowThePageAndTheTableAndOkUnchangedWritesNothing)
{
    // The input is unsorted and holds a name the dialog does not know, so the shown list (sorted,
    // without "XYZ") and the returned list (as given) must differ.
    CDlgAddModality dlg(&bench.pageWnd, Array({L"MR", L"CT", L"XYZ", L"通用设备"}), L"CT");
    Names existing, available;
    int selAvailable = 0, selExisting = 0;
    HWND hOwner = nullptr, hSelf = nullptr;
    std::vector<std::pair<COLORREF, COLORREF>> buttonColours;
    int nTools = -1, nSkins = 0;
    Names tips;
    // The callback runs while the dialog is open. Control contents are copied into locals here,
    // because the windows can no longer be asked once RunModal has returned.
    INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
        hSelf = h;
        hOwner = GetWindow(h, GW_OWNER);
        existing = ListBoxTexts(Existing(h));
        available = ListBoxTexts(Available(h));
        selAvailable = static_cast<int>(SendMessageW(Available(h), LB_GETCURSEL, 0, 0));
        selExisting = static_cast<int>(SendMessageW(Existing(h), LB_GETCURSEL, 0, 0));
        for (int id : {IDC_BTN_ADD_MODALITY, IDC_BTN_REMOVE_MODALITY, IDOK, IDC_BTN_ADD_MODALITY_CANCEL}) {
            // FromHandlePermanent returns only a CWnd object already attached to the handle, never
            // a temporary wrapper. A button without its own class object is skipped, and the check
            // for four colour pairs below then fails.
            auto* pButton = static_cast<CMultiModeButton*>(CWnd::FromHandlePermanent(GetDlgItem(h, id)));
            if (pButton && pButton->IsKindOf(RUNTIME_CLASS(CMultiModeButton)))
                buttonColours.push_back({pButton->getTextColor(), pButton->getBKColor()});
        }
        // A tooltip is a top-level popup and not a child of the dialog, so it is looked for among
        // the desktop's children and recognised by its owner and window class together.
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            wchar_t cls[64] = {};
            GetClassNameW(w, cls, 63);
            if (GetWindow(w, GW_OWNER) != h || wcscmp(cls, TOOLTIPS_CLASSW) != 0)
                continue;
            nTools = static_cast<int>(SendMessageW(w, TTM_GETTOOLCOUNT, 0, 0));
            for (int id : {IDC_BTN_ADD_MODALITY, IDC_BTN_REMOVE_MODALITY}) {
                wchar_t tip[64] = {};
                TTTOOLINFOW ti = {};
                ti.cbSize = sizeof ti;
                ti.hwnd = h;
                // The tool is looked up by the pair hwnd and uId, and here the id is the button's
                // window handle, not its control id. A wrong pair would leave the zeroed buffer
                // empty and fail the text comparison.
                ti.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(h, id));
                ti.lpszText = tip;
                // The wParam is the size of the tip buffer in characters, which limits how much
                // the tooltip copies into it.
                SendMessageW(w, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&ti));
                tips.push_back(tip);
            }
        }
        nSkins = CModalityBench::SkinnedScrollBars(h);
        // Checked inside the callback because closing sends the same message again with a zero
        // handle, after which the count would be two.
        EXPECT_EQ(1u, bench.settingDialog.count(WM_SET_ADD_MODALITY_HWND)) << "registered while open";
        CModalityBench::Click(h, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    // The page was passed as the parent, but a child window cannot own a popup, so Windows makes
    // its top-level window the owner.
    EXPECT_EQ(bench.settingDialog.hwnd(), hOwner);
    EXPECT_EQ((Names{L"CT", L"MR", L"通用设备"}), existing);
    ASSERT_EQ(36u, available.size());
    for (const wchar_t* code : {L"CR", L"US", L"RTRECORD", L"AU", L"IVUS"})
        EXPECT_NE(available.end(), std::find(available.begin(), available.end(), code)) << code;
    EXPECT_EQ(LB_ERR, selAvailable);
    EXPECT_EQ(LB_ERR, selExisting);
    EXPECT_EQ((std::vector<std::pair<COLORREF, COLORREF>>(4, {0xFFFFFF, 0x5A5A5A})), buttonColours);
    EXPECT_EQ(2, nTools);
    EXPECT_EQ((Names{L"添加设备", L"删除设备"}), tips);
    EXPECT_EQ(2, nSkins);
    // Registered with the settings dialog (the owner), never with the page; unregistered at the end.
    EXPECT_SEQUENCE(bench.settingDialog,
                    (std::vector<ExpectedMessage>{
                        {WM_SET_ADD_MODALITY_HWND, reinterpret_cast<WPARAM>(hSelf), 0, ExpectedMessage::Both},
                        {WM_SET_ADD_MODALITY_HWND, 0, 0, ExpectedMessage::Both}}),
                    "registration");
    EXPECT_EQ(0u, bench.page.messages().size());
    // Unchanged: the input list comes back as it was, the unknown name included, and the store
    // file was not even created.
    EXPECT_EQ((Names{L"MR", L"CT", L"XYZ", L"通用设备"}), FromArray(dlg.modalityList));
    EXPECT_FALSE(CTempStore::Exists(bench.store.Path()));
    EXPECT_EQ(0u, bench.mainWindow.count(WM_SETTING_SAVED));
    // The driver records the tested dialog itself as its first entry, so a size of one means that
    // no box followed. For the same reason the other tests find the first message box at index 1.
    EXPECT_EQ(1u, bench.driver.seen().size()) << "no message box";
}

TEST_F(AddModalityTest, AddingUsWritesItsFirstRecordAndTheSortedKeysLeavingRecordsAlone)
{
    // CT gets a record that differs from the default, so a save that rewrote existing records
    // would show. General is put in the list without a record, so the save has one to create
    // besides that of US.
    DicomModalityInfo ct = CStoreSample::Derived(3);
    CModalityBench::WriteRecord(L"CT", ct);
    CModalityBench::WriteList({L"General", L"CT"});
    CDlgAddModality dlg(&bench.pageWnd, Array({L"通用设备", L"CT"}), L"通用设备");
    Names existingAfterAdd, availableAfterAdd;
    std::wstring selected;
    int listChangedAfterAdd = -1;
    INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
        CModalityBench::Select(Available(h), L"US");
        CModalityBench::Click(h, IDC_BTN_ADD_MODALITY);
        existingAfterAdd = ListBoxTexts(Existing(h));
        availableAfterAdd = ListBoxTexts(Available(h));
        int sel = static_cast<int>(SendMessageW(Existing(h), LB_GETCURSEL, 0, 0));
        // LB_GETCURSEL gives -1 when nothing is selected; the test on sel keeps that from being
        // used as an index.
        selected = sel >= 0 ? existingAfterAdd[sel] : L"";
        EXPECT_EQ(LB_ERR, SendMessageW(Available(h), LB_GETCURSEL, 0, 0));
        listChangedAfterAdd = dlg.listChanged;
        CModalityBench::Click(h, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ((Names{L"CT", L"US", L"通用设备"}), existingAfterAdd);
    EXPECT_EQ(availableAfterAdd.end(), std::find(availableAfterAdd.begin(), availableAfterAdd.end(), L"US"));
    EXPECT_EQ(L"US", selected);
    EXPECT_EQ(1, listChangedAfterAdd);
    EXPECT_EQ((Names{L"CT", L"US", L"通用设备"}), FromArray(dlg.modalityList));
    // Keys in the list's order, the general device under its key.
    EXPECT_EQ((Names{L"CT", L"US", L"General"}), CModalityBench::ReadList());
    EXPECT_EQ(DefaultRecord(), CModalityBench::RecordText(L"US"));
    // General was not added in this run; it gets a default record because it is in the saved list
    // and had none.
    EXPECT_EQ(DefaultRecord(), CModalityBench::RecordText(L"General"));
    EXPECT_EQ(CRecordText::Of(ct), CModalityBench::RecordText(L"CT")) << "an existing record is left alone";
    // RecordText answers "none" where there is no record, so this shows that the display name was
    // not used as a key.
    EXPECT_EQ(L"none", CModalityBench::RecordText(L"通用设备"));
    EXPECT_EQ(1u, bench.driver.seen().size()) << "no message box";
    EXPECT_EQ(0u, bench.mainWindow.count(WM_SETTING_SAVED)) << "the page's handler reports the save";
}

// Each refusal: one information box with its text, nothing moved, nothing changed.
TEST_F(AddModalityTest, RefusalsShowTheirMessageAndMoveNothing)
{
    // One refused action: what to select, which button to press and the text expected. An empty
    // item, unlike a null one, asks the test to add an empty row and select it.
    struct Case
    {
        const char* name;
        int listId;          // list to select in (0: no selection)
        const wchar_t* item;
        int button;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"add without selection", 0, nullptr, IDC_BTN_ADD_MODALITY, L"请选择要添加的设备"},
        {"remove without selection", 0, nullptr, IDC_BTN_REMOVE_MODALITY, L"请选择要删除的设备"},
        {"add an empty text", IDC_LIST_MODALITY_AVAILABLE, L"", IDC_BTN_ADD_MODALITY, L"添加设备失败！"},
        {"remove an empty text", IDC_LIST_MODALITY_EXISTING, L"", IDC_BTN_REMOVE_MODALITY, L"删除设备失败！"},
        {"remove the general device", IDC_LIST_MODALITY_EXISTING, L"通用设备", IDC_BTN_REMOVE_MODALITY, L"不能删除通用设备"},
        {"remove the device in use", IDC_LIST_MODALITY_EXISTING, L"MR", IDC_BTN_REMOVE_MODALITY, L"设备MR正在使用，不能删除！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bench.driver.clear();
        // MR is passed as the device in use, which the last row needs. The general device has a
        // refusal of its own although it is not in use here.
        CDlgAddModality dlg(&bench.pageWnd, Array({L"CT", L"MR", L"通用设备"}), L"MR");
        Names before[2], after[2];
        INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
            int nEmpty = -1;
            // The empty row is put in directly through the list box. LB_ADDSTRING returns the
            // row's index, which is used for the selection, and the "before" lists are read
            // afterwards so that they include the row.
            if (c.item && !*c.item)
                nEmpty = static_cast<int>(SendMessageW(GetDlgItem(h, c.listId), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"")));
            before[0] = ListBoxTexts(Available(h));
            before[1] = ListBoxTexts(Existing(h));
            if (nEmpty >= 0)
                SendMessageW(GetDlgItem(h, c.listId), LB_SETCURSEL, nEmpty, 0);
            else if (c.listId)
                CModalityBench::Select(GetDlgItem(h, c.listId), c.item);
            // The answer is planned before the click, because the box runs its own modal loop and
            // the statements after the click have to find it already closed.
            bench.driver.press(IDOK);
            CModalityBench::Click(h, c.button);
            after[0] = ListBoxTexts(Available(h));
            after[1] = ListBoxTexts(Existing(h));
            CModalityBench::Click(h, IDOK);
        });
        EXPECT_EQ(IDOK, result);
        // Must be an ASSERT, since the next line reads index 1.
        ASSERT_EQ(2u, bench.driver.seen().size());
        const SeenDialog& box = bench.driver.seen()[1];
        EXPECT_EQ(c.message, box.text());
        EXPECT_EQ(kCaption, box.caption);
        EXPECT_EQ((std::vector<int>{IDOK}), box.buttonIds);
        EXPECT_TRUE(box.hasIcon);
        EXPECT_EQ(before[0], after[0]);
        EXPECT_EQ(before[1], after[1]);
        EXPECT_EQ(0, dlg.listChanged);
        EXPECT_FALSE(CTempStore::Exists(bench.store.Path())) << "OK unchanged writes nothing";
    }
}

TEST_F(AddModalityTest, RemovalAsksFirstAndOnlyYesRemoves)
{
    // The general device is the one in use, so CT can be removed and the only thing in its way is
    // the question.
    CDlgAddModality dlg(&bench.pageWnd, Array({L"CT", L"MR", L"通用设备"}), L"通用设备");
    Names afterNo, afterYes, availableAfterYes;
    int changedAfterNo = -1;
    INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
        CModalityBench::Select(Existing(h), L"CT");
        bench.driver.press(IDNO);
        CModalityBench::Click(h, IDC_BTN_REMOVE_MODALITY);
        afterNo = ListBoxTexts(Existing(h));
        // Read between the two attempts: answering No must leave the dialog unchanged, or a later
        // OK would write the store for nothing.
        changedAfterNo = dlg.listChanged;
        bench.driver.press(IDYES);
        CModalityBench::Click(h, IDC_BTN_REMOVE_MODALITY);
        afterYes = ListBoxTexts(Existing(h));
        availableAfterYes = ListBoxTexts(Available(h));
        int sel = static_cast<int>(SendMessageW(Available(h), LB_GETCURSEL, 0, 0));
        EXPECT_EQ(L"CT", sel >= 0 ? availableAfterYes[sel] : L"") << "selected where it went";
        CModalityBench::Click(h, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    ASSERT_EQ(3u, bench.driver.seen().size());
    for (int i : {1, 2}) {
        EXPECT_EQ(L"确定删除吗？", bench.driver.seen()[i].text());
        EXPECT_EQ((std::vector<int>{IDYES, IDNO}), bench.driver.seen()[i].buttonIds);
    }
    EXPECT_EQ((Names{L"CT", L"MR", L"通用设备"}), afterNo);
    EXPECT_EQ(0, changedAfterNo);
    EXPECT_EQ((Names{L"MR", L"通用设备"}), afterYes);
    EXPECT_NE(availableAfterYes.end(), std::find(availableAfterYes.begin(), availableAfterYes.end(), L"CT"));
    EXPECT_EQ((Names{L"MR", L"General"}), CModalityBench::ReadList());
    EXPECT_EQ(L"none", CModalityBench::RecordText(L"CT")) << "removing writes nothing for the modality";
}

TEST_F(AddModalityTest, DoubleClicksMoveLikeTheArrowButtons)
{
    CDlgAddModality dlg(&bench.pageWnd, Array({L"CT", L"MR", L"通用设备"}), L"通用设备");
    Names existingAfterAdd, existingAfterRemove;
    INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
        HWND hAvail = Available(h);
        // Starting from -1 searches the whole list, and the exact form compares whole strings, so
        // a longer name that begins with "US" is not taken for it.
        int us = static_cast<int>(SendMessageW(hAvail, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"US")));
        CModalityBench::MouseClick(hAvail, ItemCentre(hAvail, us), 2);
        existingAfterAdd = ListBoxTexts(Existing(h));
        HWND hExist = Existing(h);
        bench.driver.press(IDYES);
        // Adding US does not shift MR: the list is now CT, MR, US, 通用设备, so index 1 is still MR.
        CModalityBench::MouseClick(hExist, ItemCentre(hExist, 1), 2);  // "MR"
        // Gives the question and the move that follows it time to finish before the list is read.
        CModalityBench::Pump(200);
        existingAfterRemove = ListBoxTexts(hExist);
        CModalityBench::Click(h, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ((Names{L"CT", L"MR", L"US", L"通用设备"}), existingAfterAdd);
    EXPECT_EQ((Names{L"CT", L"US", L"通用设备"}), existingAfterRemove);
    // One entry for the dialog and one for the removal question; the double-click that added US
    // asked nothing.
    ASSERT_EQ(2u, bench.driver.seen().size());
    EXPECT_EQ(L"确定删除吗？", bench.driver.seen()[1].text());
    EXPECT_EQ((Names{L"CT", L"US", L"General"}), CModalityBench::ReadList());
}

TEST_F(AddModalityTest, RemoveAndAddBackIsStillAChangeAndWritesTheListOnly)
{
    // Each record is derived from a different number, so a record that was replaced by the default
    // or by another one would be noticed.
    DicomModalityInfo mr = CStoreSample::Derived(5);
    DicomModalityInfo general = CStoreSample::Derived(6);
    CModalityBench::WriteRecord(L"MR", mr);
    CModalityBench::WriteRecord(L"General", general);
    CModalityBench::WriteRecord(L"CT", CStoreSample::Derived(7));
    // Stored unsorted on purpose: the same three names come back in sorted order only if the list
    // was really written.
    CModalityBench::WriteList({L"MR", L"General", L"CT"});
    CDlgAddModality dlg(&bench.pageWnd, Array({L"MR", L"通用设备", L"CT"}), L"CT");
    INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
        CModalityBench::Select(Existing(h), L"MR");
        bench.driver.press(IDYES);
        CModalityBench::Click(h, IDC_BTN_REMOVE_MODALITY);
        CModalityBench::Select(Available(h), L"MR");
        CModalityBench::Click(h, IDC_BTN_ADD_MODALITY);
        // The flag records that something was moved and is not a comparison with the starting
        // list, so putting MR back does not reset it.
        EXPECT_EQ(1, dlg.listChanged);
        CModalityBench::Click(h, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ((Names{L"CT", L"MR", L"General"}), CModalityBench::ReadList()) << "written, in sorted order";
    EXPECT_EQ((Names{L"CT", L"MR", L"通用设备"}), FromArray(dlg.modalityList));
    // Adding MR back finds its old record still in the store, because removal had not touched it,
    // and the save keeps it instead of writing a default.
    EXPECT_EQ(CRecordText::Of(mr), CModalityBench::RecordText(L"MR"));
    EXPECT_EQ(CRecordText::Of(general), CModalityBench::RecordText(L"General"));
}

// XYZ appears in neither list box, so it cannot be kept by hand. It goes when a real change makes
// the dialog write its own list, here by adding US; without a change the store would stay as it
// is.
TEST_F(AddModalityTest, UnknownStoredKeyIsDroppedAtTheNextSave)
{
    CModalityBench::WriteList({L"XYZ", L"CT", L"General"});
    CDlgAddModality dlg(&bench.pageWnd, Array({L"XYZ", L"CT", L"通用设备"}), L"CT");
    Names shown;
    INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
        shown = ListBoxTexts(Existing(h));
        Names avail = ListBoxTexts(Available(h));
        EXPECT_EQ(avail.end(), std::find(avail.begin(), avail.end(), L"XYZ"));
        CModalityBench::Select(Available(h), L"US");
        CModalityBench::Click(h, IDC_BTN_ADD_MODALITY);
        CModalityBench::Click(h, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ((Names{L"CT", L"通用设备"}), shown);
    EXPECT_EQ((Names{L"CT", L"US", L"General"}), CModalityBench::ReadList());
    EXPECT_EQ(L"none", CModalityBench::RecordText(L"XYZ"));
}

// The ways out after a change: the cancel button never asks; Escape and the close box ask, and
// only Yes saves (then the dialog ends with IDOK).
TEST_F(AddModalityTest, CancelButtonEscapeAndCloseBox)
{
    // One way of leaving the dialog and its outcome. The expected result depends on the answer as
    // well as on the way out: Escape ends with IDCANCEL after No but with IDOK after Yes.
    struct Case
    {
        const char* name;
        bool change;
        std::function<void(HWND)> leave;
        int answer;          // 0: no question expected
        INT_PTR result;
        bool written;
    };
    auto cancelButton = [](HWND h) { CModalityBench::Click(h, IDC_BTN_ADD_MODALITY_CANCEL); };
    // The keystroke goes to the window with the focus, so the focus is first put on a list inside
    // the dialog.
    auto escape = [](HWND h) { SetFocus(Existing(h)); KeyStroke(VK_ESCAPE); };
    // Posted and not sent, so the callback can return and the dialog's own message loop handles
    // the close and any question it raises.
    auto closeBox = [](HWND h) { PostMessageW(h, WM_SYSCOMMAND, SC_CLOSE, 0); };
    const Case cases[] = {
        {"cancel button after a change", true, cancelButton, 0, IDCANCEL, false},
        {"escape unchanged", false, escape, 0, IDCANCEL, false},
        {"escape after a change, No", true, escape, IDNO, IDCANCEL, false},
        {"escape after a change, Yes", true, escape, IDYES, IDOK, true},
        {"close box after a change, No", true, closeBox, IDNO, IDCANCEL, false},
        {"close box after a change, Yes", true, closeBox, IDYES, IDOK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows that answer Yes leave US in the store, so the starting list is written again for
        // each pass, and the bytes to compare with are read only after that.
        CModalityBench::WriteList({L"CT", L"General"});
        std::string before = bench.FileBytes();
        bench.driver.clear();
        CDlgAddModality dlg(&bench.pageWnd, Array({L"CT", L"通用设备"}), L"CT");
        INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
            if (c.change) {
                CModalityBench::Select(Available(h), L"US");
                CModalityBench::Click(h, IDC_BTN_ADD_MODALITY);
            }
            if (c.answer)
                bench.driver.press(c.answer);
            c.leave(h);
        });
        EXPECT_EQ(c.result, result);
        // The dialog alone when no question is expected, the dialog and the question otherwise.
        ASSERT_EQ(c.answer ? 2u : 1u, bench.driver.seen().size());
        if (c.answer) {
            EXPECT_EQ(L"设置信息已经改变，确定保存吗？", bench.driver.seen()[1].text());
        }
        if (c.written) {
            EXPECT_EQ((Names{L"CT", L"US", L"General"}), CModalityBench::ReadList());
            EXPECT_EQ((Names{L"CT", L"US", L"通用设备"}), FromArray(dlg.modalityList));
        } else {
            EXPECT_EQ(before, bench.FileBytes()) << "nothing written";
        }
        EXPECT_EQ(0, bench.driver.unplanned());
    }
}

// A store that refuses the write: the message, the dialog stays open, and a later attempt that
// the store accepts saves everything.
TEST_F(AddModalityTest, FailedSaveIsReportedAndKeepsTheDialogOpen)
{
    // List and records are in place beforehand, so the file exists and can be locked, and US is
    // the only record still to be written.
    CModalityBench::WriteList({L"CT", L"General"});
    CModalityBench::WriteRecord(L"CT", CStoreSample::Derived(2));
    CModalityBench::WriteRecord(L"General", CStoreSample::Derived(3));
    std::string before = bench.FileBytes();
    CDlgAddModality dlg(&bench.pageWnd, Array({L"CT", L"通用设备"}), L"CT");
    bool openAfterOk = false, openAfterEscape = false, locked = false;
    INT_PTR result = bench.RunModal(dlg, [&](HWND h) {
        CModalityBench::Select(Available(h), L"US");
        CModalityBench::Click(h, IDC_BTN_ADD_MODALITY);
        {
            // The lock lasts as long as this object, so the closing brace of the block makes the
            // file writable again for the last OK.
            CImmutableFile readOnly(bench.store.Path());
            // Checked after the run: if the lock had not taken hold, the first save would succeed
            // and the checks for an open dialog would mean nothing.
            locked = readOnly.ok();
            bench.driver.press(IDOK);
            CModalityBench::Click(h, IDOK);
            CModalityBench::Pump(50);
            // Both conditions count, since a dialog whose modal loop has ended can still have a
            // window for a moment.
            openAfterOk = IsWindow(h) && dlg.IsInModalLoop();
            // Escape's Yes with the store still refusing: reported too, and still open.
            bench.driver.press(IDYES);
            // The answers are used in the order they were planned: Yes for the question whether to
            // save, then OK for the report that the save failed.
            bench.driver.press(IDOK);
            SetFocus(Existing(h));
            KeyStroke(VK_ESCAPE);
            CModalityBench::Pump(300);
            openAfterEscape = IsWindow(h) && dlg.IsInModalLoop();
        }
        // Nothing is selected or added again: the failed saves must have kept both the moved US
        // and the changed flag for this OK to write them.
        CModalityBench::Click(h, IDOK);
    });
    ASSERT_TRUE(locked) << "chattr +i did not take effect";
    EXPECT_TRUE(openAfterOk);
    EXPECT_TRUE(openAfterEscape);
    // Three boxes in this order: the failed OK, then the question raised by Escape and its failed
    // save. The last OK adds none.
    EXPECT_EQ((Names{L"保存设备失败！", L"设置信息已经改变，确定保存吗？", L"保存设备失败！"}), bench.BoxTexts());
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ((Names{L"CT", L"US", L"General"}), CModalityBench::ReadList());
    EXPECT_EQ(DefaultRecord(), CModalityBench::RecordText(L"US"));
    EXPECT_NE(before, bench.FileBytes());
}

TEST_F(AddModalityTest, Screenshot)
{
    CDlgAddModality dlg(&bench.pageWnd, Array({L"CT", L"MR", L"US", L"通用设备"}), L"CT");
    Image shot;
    bench.RunModal(dlg, [&](HWND h) {
        // Selects a row so that the picture also shows a highlighted item; the pump after it lets
        // the list repaint before the capture.
        CModalityBench::Select(Available(h), L"DX");
        CModalityBench::Pump(50);
        shot = Image::captureWindow(h);
        CModalityBench::Click(h, IDC_BTN_ADD_MODALITY_CANCEL);
    });
    // Stops here when the capture failed, because the file and the pixel count below need a
    // picture.
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(shot.writePng(ScreenshotDir() + L"\\add_modality.png"));
    // The dark background around the lists.
    EXPECT_GT(shot.count(RGB(0x28, 0x28, 0x28), RECT{0, 0, shot.width(), shot.height()}), 1000);
}
}  // namespace
