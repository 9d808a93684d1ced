// The image page's two popup buttons inside the real dialog, on the real store file: the
// add/remove dialog and the combo rebuilt from what it returns, the apply-to dialog with the
// page's question before it, and WM_SETTING_SAVED as the application's main window receives it.
#include "CCustomCheckListBox.h"
#include "ControlTexts.h"
#include "ImagePageFixture.h"
#include "Screenshot.h"
#include "UserInput.h"

namespace {
using PagePopups = ImagePageFixture;
using Names = std::vector<std::wstring>;

// The page's question about unsaved edits. It is compared as a whole string, so a change to the
// page's wording must be made here too.
const wchar_t kPrompt[] = L"当前使用设备设置已变化，需要保存吗？";

// In the add/remove dialog: the item chosen in a list and moved by its arrow button.
void Move(HWND hDlg, int listId, const wchar_t* name, int buttonId)
{
    HWND hList = ::GetDlgItem(hDlg, listId);
    // A start index of -1 searches the whole list from the top. A name that is absent gives
    // LB_ERR, which is -1.
    int n = static_cast<int>(::SendMessageW(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)));
    // A failed ASSERT leaves only this helper. The calling action goes on to press its button, so
    // the modal dialog still closes and the test does not hang in it.
    ASSERT_GE(n, 0);
    ::SendMessageW(hList, LB_SETCURSEL, n, 0);
    ::SendMessageW(::GetDlgItem(hDlg, buttonId), BM_CLICK, 0, 0);
}

// In the apply-to dialog: a click on the item's tick box.
void Tick(HWND hDlg, const wchar_t* name)
{
    HWND hList = ::GetDlgItem(hDlg, IDC_LIST_TARGET_MODALITY);
    // Only a CWnd attached to the handle is returned, null otherwise. The cast itself is
    // unchecked, so the control must really have been created or subclassed as this class.
    auto* pList = static_cast<CCustomCheckListBox*>(CWnd::FromHandlePermanent(hList));
    ASSERT_NE(nullptr, pList);
    int n = static_cast<int>(::SendMessageW(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)));
    ASSERT_GE(n, 0);
    // The rectangle is in the list's client coordinates, hence the conversion to screen
    // coordinates before the click.
    CRect rc = pList->GetCheckBoxRect(n);
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(hList, &pt);
    ClickAt(pt);
    // Proves that the click hit the box. A miss is reported here and not only later as a record
    // that was not copied.
    ASSERT_EQ(1, pList->GetCheck(n));
}

// SendMessage returns after the button's handler has run. Pressing a closing button is therefore
// the last step of an action, and whatever is wanted from the dialog is read before it.
void Press(HWND hDlg, int id) { ::SendMessageW(::GetDlgItem(hDlg, id), BM_CLICK, 0, 0); }

// "General" is current after Open and shows as "通用设备". Adding US moves it to index 3 of the
// rebuilt combo, so the page has to find it again by its key and not by its old position.
TEST_F(PagePopups, AddingAModalityRebuildsTheComboAndKeepsTheEditsOfTheCurrentOne)
{
    StoreModalities({L"MR", L"General", L"CT"});
    Open();
    Click(PageItem(IDC_CHECK_ZOOM));  // an edit the dialog must not lose
    ASSERT_TRUE(page().m_bSettingChanged);
    Names existing, screenshotOf;
    // Queued before the click, because the click returns only once the modal dialog has closed.
    // The locals captured by reference outlive that call.
    driver.act([&](HWND h) {
        existing = ListBoxTexts(::GetDlgItem(h, IDC_LIST_MODALITY_EXISTING));
        Move(h, IDC_LIST_MODALITY_AVAILABLE, L"US", IDC_BTN_ADD_MODALITY);
        ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // The forced repaint before this line puts the moved item on screen, so the picture shows
        // the list after the move.
        Image::captureWindow(h).writePng(ScreenshotDir() + L"\\image-page-add-modality.png");
        Press(h, IDOK);
    });
    Click(PageItem(IDC_BTN_ADD_REMOVE_MODALITY));
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(L"添加/删除设备", driver.seen()[0].caption);
    // The names were read before US was moved, so they show what the page handed over: stored as
    // MR, General, CT, listed in sorted order.
    EXPECT_EQ((Names{L"CT", L"MR", L"通用设备"}), existing) << "the page's modalities, sorted";
    // The combo shows the dialog's sorted list; the current modality is found again.
    EXPECT_EQ((Names{L"CT", L"MR", L"US", L"通用设备"}), ComboTexts(IDC_COMBO_MODALITY));
    EXPECT_EQ(L"通用设备", ComboSelText(IDC_COMBO_MODALITY));
    EXPECT_EQ(L"General", std::wstring(page().m_strModality.GetString()));
    EXPECT_TRUE(page().m_bSettingChanged) << "the edits survive";
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(1u, HostReceived(WM_SETTING_SAVED));
    EXPECT_EQ(WPARAM(1), host.only(WM_SETTING_SAVED)[0].wParam);
    AddedModalityList stored;
    XMLGetDICOMAddedModality(&stored);
    // The sorted order is stored as well as shown: CT, MR, US, General, which puts General at
    // index 3.
    ASSERT_EQ(4, stored.GetSize());
    EXPECT_EQ(L"General", std::wstring(stored[3].GetString()));
    DicomModalityInfo us;
    EXPECT_EQ(STORE_GET_OK, XMLGetDICOMModalityInfo(CString(L"US"), &us)) << "the new modality has its first record";
}

// Neither list of the dialog holds XYZ, so the list it returns lacks the page's current modality.
// The page then falls back to index 0, which is CT after sorting, and loads CT's record over the
// pending edit.
TEST_F(PagePopups, WhenTheCurrentModalityIsGoneTheFirstIsShownAndTheEditsDropped)
{
    // A key outside the table is offered by the page but by neither list of the dialog.
    StoreModalities({L"XYZ", L"CT", L"General"});
    ModalityPatientInfo ct;
    // Set in CT's record only, so a ticked orientation box later proves that this record was
    // loaded.
    ct.showOrientation = 1;
    StorePatient(L"CT", ct);
    Open();
    Choose(IDC_COMBO_MODALITY, 0);
    ASSERT_EQ(L"XYZ", std::wstring(page().m_strModality.GetString()));
    Click(PageItem(IDC_CHECK_ZOOM));
    ASSERT_TRUE(page().m_bSettingChanged);
    // Drops what opening and editing sent, so the count below covers the popup alone.
    host.clear();
    driver.act([](HWND h) {
        Move(h, IDC_LIST_MODALITY_AVAILABLE, L"US", IDC_BTN_ADD_MODALITY);
        Press(h, IDOK);
    });
    Click(PageItem(IDC_BTN_ADD_REMOVE_MODALITY));
    ASSERT_EQ(1u, driver.seen().size()) << "no question about the dropped edits";
    EXPECT_EQ((Names{L"CT", L"US", L"通用设备"}), ComboTexts(IDC_COMBO_MODALITY));
    EXPECT_EQ(0, ComboSel(IDC_COMBO_MODALITY));
    EXPECT_EQ(L"CT", std::wstring(page().m_strModality.GetString()));
    EXPECT_EQ(BST_CHECKED, ::SendMessageW(PageItem(IDC_CHECK_ORIENTATION), BM_GETCHECK, 0, 0)) << "CT is shown";
    EXPECT_FALSE(page().m_bSettingChanged);
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_EQ(1u, HostReceived(WM_SETTING_SAVED));
    // The click on the zoom box would have left 1 here if the page had saved before switching.
    EXPECT_EQ(0, StoredPatient(L"XYZ").showZoom) << "the dropped edit was not saved";
}

// US is really moved inside the dialog before the cancel, so this checks that a pending change is
// discarded, not merely that an untouched dialog changes nothing.
TEST_F(PagePopups, ACancelledAddRemoveDialogLeavesTheComboAndSendsNothing)
{
    StoreModalities({L"CT", L"General"});
    Open();
    driver.act([](HWND h) {
        Move(h, IDC_LIST_MODALITY_AVAILABLE, L"US", IDC_BTN_ADD_MODALITY);
        Press(h, IDC_BTN_ADD_MODALITY_CANCEL);
    });
    Click(PageItem(IDC_BTN_ADD_REMOVE_MODALITY));
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ((Names{L"CT", L"通用设备"}), ComboTexts(IDC_COMBO_MODALITY));
    EXPECT_EQ(L"通用设备", ComboSelText(IDC_COMBO_MODALITY));
    EXPECT_EQ(0u, HostReceived(WM_SETTING_SAVED));
}

TEST_F(PagePopups, ApplyToOffersTheOtherModalitiesAndTheMainWindowHearsTwice)
{
    StoreModalities({L"CT", L"MR", L"General"});
    ModalityPatientInfo general;
    general.topLeftText = L"%00100010";
    general.showWindowLevel = 1;
    general.overlayFontHeight = 33;
    // CT and MR get no record here. Whatever is later found under MR can only come from the copy.
    StorePatient(L"General", general);
    Open();
    Choose(IDC_COMBO_MODALITY, 2);  // "通用设备" again: loads it, nothing changed
    ASSERT_FALSE(page().m_bSettingChanged);
    host.clear();
    Names offered;
    driver.act([&](HWND h) {
        offered = ListBoxTexts(::GetDlgItem(h, IDC_LIST_TARGET_MODALITY));
        Tick(h, L"MR");
        ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Image::captureWindow(h).writePng(ScreenshotDir() + L"\\image-page-apply-to.png");
        Press(h, IDOK);
    });
    Click(PageItem(IDC_BTN_APPLY_TO_OTHER_MODALITY));
    ASSERT_EQ(1u, driver.seen().size()) << "no question without edits";
    EXPECT_EQ(L"应用到其他设备", driver.seen()[0].caption);
    // Read before MR is ticked. CT and MR remain of the three stored modalities, because General
    // is the one being copied.
    EXPECT_EQ((Names{L"CT", L"MR"}), offered) << "the current modality is never a target";
    // The two messages are identical, so the sequence proves their number and content but cannot
    // tell which sender came first.
    std::vector<ExpectedMessage> twice = {{WM_SETTING_SAVED, 1, 0, ExpectedMessage::Both},
                                          {WM_SETTING_SAVED, 1, 0, ExpectedMessage::Both}};
    EXPECT_SEQUENCE(host, twice, "the dialog's copy, then the page");
    DicomModalityInfo source, target, untouched;
    ASSERT_EQ(STORE_GET_OK, XMLGetDICOMModalityInfo(CString(L"General"), &source));
    ASSERT_EQ(STORE_GET_OK, XMLGetDICOMModalityInfo(CString(L"MR"), &target));
    EXPECT_EQ(33, target.patientInfo.overlayFontHeight);
    EXPECT_EQ(1, target.patientInfo.showWindowLevel);
    // Compared with the source as read back from the store, not with the literal above, so both
    // sides have passed through the same writing and reading.
    EXPECT_EQ(std::wstring(source.patientInfo.topLeftText.GetString()), std::wstring(target.patientInfo.topLeftText.GetString()));
    // CT never had a record, so a successful read would mean that the copy also wrote to a
    // modality nobody ticked.
    EXPECT_NE(STORE_GET_OK, XMLGetDICOMModalityInfo(CString(L"CT"), &untouched)) << "an unticked modality";
    EXPECT_FALSE(page().m_bSettingChanged);
}

struct PromptCase
{
    const char* why;
    int answer;
    bool savedFirst;
    int dialogButton;
    // A save of the page sends one message and a confirmed copy sends two. Yes with OK gives 1 + 2
    // = 3, No with OK gives 2, and No with Cancel gives 0.
    size_t savedMessages;
};
const PromptCase kPrompts[] = {
    {"Yes saves the edits before the dialog copies them", IDYES, true, IDOK, 3},
    {"No drops them: the store's record is what is copied", IDNO, false, IDOK, 2},
    {"No, then the dialog cancelled: nothing is sent", IDNO, false, IDCANCEL, 0},
};

// Each row starts from freshly stored records and a newly opened page. Image size is the edited
// field, while font heights 20 and 50 mark whose record CT holds afterwards.
TEST_F(PagePopups, WithUnsavedEditsTheQuestionComesFirst)
{
    for (const PromptCase& pc : kPrompts) {
        SCOPED_TRACE(pc.why);
        StoreModalities({L"CT", L"General"});
        ModalityPatientInfo general, ct;
        general.overlayFontHeight = 20;
        ct.overlayFontHeight = 50;
        // With Yes, the saved 1 from General replaces CT's 0. With No, General's stored 0 replaces
        // CT's 1. A copy that never happened would fail in both rows.
        ct.showImageSize = pc.savedFirst ? 0 : 1;  // the copy changes it either way
        StorePatient(L"General", general);
        StorePatient(L"CT", ct);
        Open();
        Click(PageItem(IDC_CHECK_IMAGE_SIZE));
        ASSERT_TRUE(page().m_bSettingChanged);
        host.clear();
        // The driver's list of popups would otherwise still hold those of the previous row, and
        // the count of two below would be wrong.
        driver.clear();
        bool checkedWhileOpen = false;
        // Answers are used in the order they are queued: the question box comes first, the
        // apply-to dialog second.
        driver.press(pc.answer);
        driver.act([&](HWND h) {
            // Looks at the page behind the open dialog. After No the box must already be unticked,
            // so the page has reloaded its record before the dialog appears, not after it closes.
            checkedWhileOpen = ::SendMessageW(PageItem(IDC_CHECK_IMAGE_SIZE), BM_GETCHECK, 0, 0) == BST_CHECKED;
            if (pc.dialogButton == IDOK)
                Tick(h, L"CT");
            Press(h, pc.dialogButton);
        });
        Click(PageItem(IDC_BTN_APPLY_TO_OTHER_MODALITY));
        ASSERT_EQ(2u, driver.seen().size());
        EXPECT_EQ(kPrompt, driver.seen()[0].text());
        EXPECT_EQ(kMsgCaption, driver.seen()[0].caption);
        // Yes and No are the only buttons, so backing out is possible only in the dialog that
        // follows, as the third row does.
        EXPECT_EQ((std::vector<int>{IDYES, IDNO}), driver.seen()[0].buttonIds);
        EXPECT_EQ(pc.savedFirst, checkedWhileOpen) << "the page shows what the store holds";
        EXPECT_FALSE(page().m_bSettingChanged);
        EXPECT_EQ(pc.savedMessages, HostReceived(WM_SETTING_SAVED));
        EXPECT_EQ(pc.savedFirst ? 1 : 0, StoredPatient(L"General").showImageSize);
        const ModalityPatientInfo ctAfter = StoredPatient(L"CT");
        if (pc.dialogButton == IDOK) {
            EXPECT_EQ(pc.savedFirst ? 1 : 0, ctAfter.showImageSize) << "the stored record was copied";
            EXPECT_EQ(20, ctAfter.overlayFontHeight);
        } else {
            EXPECT_EQ(50, ctAfter.overlayFontHeight) << "nothing copied";
        }
        // The window has to be gone and its leftover messages handled before the next row stores
        // new records and opens the page again.
        dlg.reset();
        PumpPending();
    }
}
}  // namespace
