// The C interfaces as a host in C meets them: the C host (examples/c-host, compiled as C) run in a
// process of its own and driven from this one; the dialog's entries answering a code in every
// state; a modeless dialog run through this process's own loop by the entries alone; and the
// store's C records against the store's own.
#include "DovarozC.h"
#include "DuzorivuC.h"
#include "Duzorivu.h"
#include "TempStore.h"
#include "CPlainWindow.h"
#include "OtherProcess.h"
#include "resource.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {
// ----- the C host in its own process -----
// The C host's main window says when its dialog has settled and waits for an edit.
bool WaitUntilReady(DWORD nProcess)
{
    // 600 rounds with a 50 ms sleep give the host roughly 30 seconds before the wait fails.
    for (int i = 0; i < 600; ++i) {
        HWND hMain = nullptr;
        // Passing the last window found back in makes the search go on after it. More than one
        // window of this class may exist, for example from another run, so the owning process
        // decides and not the class alone.
        while ((hMain = FindWindowExW(nullptr, hMain, L"CHostMain", nullptr)) != nullptr) {
            DWORD nOwner = 0;
            GetWindowThreadProcessId(hMain, &nOwner);
            // Zeroed so that a failed read leaves an empty title, which doesn't match. A title
            // longer than 31 characters is cut, but what remains is still longer than the 13
            // characters compared with.
            wchar_t title[32] = {};
            GetWindowTextW(hMain, title, 32);
            if (nOwner == nProcess && wcscmp(title, L"C host: ready") == 0)
                return true;
        }
        Sleep(50);
    }
    return false;
}

LocalInfo StoredLocal()
{
    LocalInfo info;
    // EXPECT rather than ASSERT, since the fatal kind returns without a value and can't be used in
    // a function that returns a record. After a failure the caller still gets info and its own
    // comparisons run.
    EXPECT_EQ(STORE_GET_OK, XMLGetLocalInfo(&info));
    return info;
}

TEST(CHost, OpensTheDialogBothWaysSavesWhatAnotherProcessTypedAndReadsItBackThroughTheCStore)
{
    CTempStore store;
    LocalInfo start;
    // Both starting values differ from those typed later, 25 and 2500, so a save that never
    // happened can't pass for one that did.
    start.LockTime = 10;
    start.PatRecordMax = 1000;
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&start));

    // The quotes keep a program folder with spaces in its name as one argument of the command
    // line.
    CChildProcess host(L"\"" + ProgramFolder() + L"\\CHost.exe\"");
    ASSERT_TRUE(host.Started());

    // Modeless: a field typed from here; the host sees the change, saves and closes by itself.
    HWND hModeless = WaitForDialogOf(host.Id(), nullptr);
    ASSERT_NE(nullptr, hModeless) << "the C host showed no settings dialog";
    // The window can exist before the host has settled. Typing before its title says ready could
    // be lost or overwritten while the dialog still fills its fields.
    ASSERT_TRUE(WaitUntilReady(host.Id()));
    // Windows itself copies the text of WM_SETTEXT between processes, so a pointer into this
    // process's memory works for a control in the other one.
    EXPECT_TRUE(SendTo(GetDlgItem(hModeless, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(L"25")));
    EXPECT_TRUE(WaitUntilGone(hModeless)) << "the modeless dialog was not closed";

    // Modal: a field typed, then OK pressed from here.
    HWND hModal = WaitForDialogOf(host.Id(), hModeless);
    ASSERT_NE(nullptr, hModal) << "the C host showed no modal dialog";
    ASSERT_TRUE(WaitUntilReady(host.Id()));
    EXPECT_TRUE(SendTo(GetDlgItem(hModal, IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX), WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(L"2500")));
    EXPECT_TRUE(SendTo(GetDlgItem(hModal, IDC_SYSTEM_SETTING_OK), BM_CLICK, 0, 0));

    // Wait up to 60 seconds. STILL_ACTIVE stands for a host that hasn't ended, so it is ruled out
    // first, and only then is the code read as the host's own result.
    const DWORD nExit = host.Wait(60000);
    ASSERT_NE(static_cast<DWORD>(STILL_ACTIVE), nExit) << "the C host did not end";
    EXPECT_EQ(0u, nExit) << "the C host reported a failure (its output says which)";
    const LocalInfo stored = StoredLocal();
    // Each value comes from a different dialog: 25 from the modeless one and 2500 from the modal
    // one. Both must be there at the end, so the second save must not bring back the old lock
    // time.
    EXPECT_EQ(25, stored.LockTime);
    EXPECT_EQ(2500, stored.PatRecordMax);
}

// ----- the dialog's entries, in this process -----
// The host's loop, every message offered to the dialog first; how many it took.
int PumpThroughDialog(HDOVAROZDIALOG h, DWORD ms)
{
    int nTaken = 0;
    // The tick count wraps to zero after about 49.7 days, so the loop tests the sign of the
    // difference instead of comparing the two values. With end at 0x10 and the clock still at
    // 0xFFFFFFF0, the difference is 0x20, and 32 ms remain.
    const DWORD end = GetTickCount() + ms;
    // The body runs before the time is tested, so even a wait of 0 ms empties the queue once.
    do {
        MSG msg;
        // A null window means all windows of the calling thread, the host's as well as the
        // dialog's. Messages of other threads aren't seen, so this must run on the thread that
        // made the dialog.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            int bHandled = 0;
            EXPECT_EQ(DOVAROZ_OK, DovarozDialogPreTranslateMessage(h, &msg, &bHandled));
            nTaken += bHandled;
            // A message the dialog took has already been acted on; dispatching it as well would
            // handle it twice.
            if (!bHandled) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        // Gives up the processor between rounds, so that waiting for timers doesn't become a busy
        // loop.
        Sleep(5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
    return nTaken;
}

// Every entry of a closed dialog's handle, with what it answers for a null handle, for a dialog
// that has no window, and from another thread.
struct EntryCase
{
    const char* name;
    // A plain function pointer, which a lambda converts to only if it captures nothing. Each call
    // therefore gets what it needs through these two parameters or the globals below.
    int (*call)(HDOVAROZDIALOG h, HWND hParent);
    int closed;  // the answer for a dialog without a window
};
// Places for the entries' results, global because the lambdas in the table can't capture. The test
// also calls them from a second thread, but joins it before going on, so they are never used by
// two threads at once.
int g_nOut;
HWND g_hOut;
MSG g_msg;
// Setting the notify window, asking for the window and offering a message are valid without a
// window; the other four need one. Destroy has no row because the loop goes on using the same
// handle after each call.
const EntryCase kEntries[] = {
    {"SetNotifyWindow", [](HDOVAROZDIALOG h, HWND w) { return DovarozDialogSetNotifyWindow(h, w); }, DOVAROZ_OK},
    {"Save", [](HDOVAROZDIALOG h, HWND) { return DovarozDialogSave(h); }, DOVAROZ_E_NO_WINDOW},
    {"Cancel", [](HDOVAROZDIALOG h, HWND) { return DovarozDialogCancel(h); }, DOVAROZ_E_NO_WINDOW},
    {"IsChanged", [](HDOVAROZDIALOG h, HWND) { return DovarozDialogIsChanged(h, &g_nOut); }, DOVAROZ_E_NO_WINDOW},
    {"Close", [](HDOVAROZDIALOG h, HWND) { return DovarozDialogClose(h); }, DOVAROZ_E_NO_WINDOW},
    {"GetWindow", [](HDOVAROZDIALOG h, HWND) { return DovarozDialogGetWindow(h, &g_hOut); }, DOVAROZ_OK},
    {"PreTranslateMessage", [](HDOVAROZDIALOG h, HWND) { return DovarozDialogPreTranslateMessage(h, &g_msg, &g_nOut); },
     DOVAROZ_OK},
};

TEST(CDialogEntries, AnswerACodeForANullHandleAClosedDialogAndAnotherThread)
{
    // A real window, so that SetNotifyWindow is refused in the loop only for the handle or the
    // thread, not for its window argument.
    CPlainWindow host;
    HDOVAROZDIALOG h = nullptr;
    ASSERT_EQ(DOVAROZ_OK, DovarozDialogCreate(&h));
    for (const EntryCase& c : kEntries) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DOVAROZ_E_INVALID_ARG, c.call(nullptr, host.hwnd()));
        EXPECT_EQ(c.closed, c.call(h, host.hwnd()));
        // Starts at 0 and is written by reference from the thread. The join at the end of the
        // statement makes the result ready to read and keeps the captured locals alive while the
        // thread runs.
        int nOther = 0;
        std::thread([&] { nOther = c.call(h, host.hwnd()); }).join();
        // The thread is judged before the state: Save on this closed dialog answers
        // DOVAROZ_E_NO_WINDOW here, but DOVAROZ_E_WRONG_THREAD from elsewhere.
        EXPECT_EQ(DOVAROZ_E_WRONG_THREAD, nOther);
    }
    EXPECT_EQ(nullptr, g_hOut) << "no window while closed";
    EXPECT_EQ(DOVAROZ_E_INVALID_ARG, DovarozDialogCreate(nullptr));
    EXPECT_EQ(DOVAROZ_E_INVALID_ARG, DovarozDialogShow(h, nullptr));
    // A value that isn't null but is meant to name no window, so a test for null alone wouldn't
    // refuse it.
    EXPECT_EQ(DOVAROZ_E_INVALID_ARG, DovarozDialogShow(h, reinterpret_cast<HWND>(0x7FFF0)));
    // The parent is valid here and only the result pointer is missing. The refusal must come
    // before the dialog opens, or the call would block the test in a modal loop.
    EXPECT_EQ(DOVAROZ_E_INVALID_ARG, DovarozDialogShowModal(h, host.hwnd(), nullptr));
    EXPECT_EQ(DOVAROZ_E_INVALID_ARG, DovarozDialogSetNotifyWindow(h, reinterpret_cast<HWND>(0x7FFF0)));
    EXPECT_EQ(DOVAROZ_E_INVALID_ARG, DovarozDialogIsChanged(h, nullptr));
    EXPECT_EQ(DOVAROZ_E_INVALID_ARG, DovarozDialogGetWindow(h, nullptr));
    EXPECT_EQ(DOVAROZ_E_INVALID_ARG, DovarozDialogPreTranslateMessage(h, nullptr, &g_nOut));
    int nOther = 0;
    // A refused Destroy must leave the handle usable, because the call after it, from the owning
    // thread, is expected to succeed.
    std::thread([&] { nOther = DovarozDialogDestroy(h); }).join();
    EXPECT_EQ(DOVAROZ_E_WRONG_THREAD, nOther);
    EXPECT_EQ(DOVAROZ_OK, DovarozDialogDestroy(h));
    EXPECT_EQ(DOVAROZ_E_INVALID_ARG, DovarozDialogDestroy(nullptr));
}

TEST(CDialogEntries, AModelessDialogRunsOnAPlainWindowThroughTheEntriesAlone)
{
    CTempStore store;
    CPlainWindow host;
    HDOVAROZDIALOG h = nullptr;
    ASSERT_EQ(DOVAROZ_OK, DovarozDialogCreate(&h));
    ASSERT_EQ(DOVAROZ_OK, DovarozDialogSetNotifyWindow(h, host.hwnd()));
    ASSERT_EQ(DOVAROZ_OK, DovarozDialogShow(h, host.hwnd()));
    HWND hDialog = nullptr;
    ASSERT_EQ(DOVAROZ_OK, DovarozDialogGetWindow(h, &hDialog));
    ASSERT_TRUE(IsWindowVisible(hDialog));
    // GetParent gives the owner only for a popup window and null for an overlapped one, so
    // GW_OWNER covers the second case.
    EXPECT_EQ(GetParent(hDialog) ? GetParent(hDialog) : GetWindow(hDialog, GW_OWNER), host.hwnd());
    // The same window is both parent and notify window, yet it must be told once and not twice.
    // The test hasn't pumped any messages yet, so the message has to arrive during Show.
    ASSERT_EQ(1u, host.received.size());
    EXPECT_EQ(WM_SETTING_DLG_HWND, host.received[0].first);
    EXPECT_EQ(reinterpret_cast<WPARAM>(hDialog), host.received[0].second) << "the parent is told the window";
    EXPECT_EQ(DOVAROZ_E_OPEN, DovarozDialogShow(h, host.hwnd()));
    EXPECT_EQ(DOVAROZ_E_OPEN, DovarozDialogShowModal(h, host.hwnd(), &g_nOut));
    PumpThroughDialog(h, 600);  // the image page loads its corners on a timer

    // Neither of the two valid answers, so a 0 or 1 afterwards shows that the entry wrote it.
    int bChanged = -1;
    EXPECT_EQ(DOVAROZ_OK, DovarozDialogIsChanged(h, &bChanged));
    EXPECT_EQ(0, bChanged);
    // The control belongs to this thread, so the text is set and the dialog notified before the
    // call returns. IsChanged can be asked at once, without pumping.
    SetDlgItemTextW(hDialog, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"33");
    EXPECT_EQ(DOVAROZ_OK, DovarozDialogIsChanged(h, &bChanged));
    EXPECT_EQ(1, bChanged);
    EXPECT_EQ(DOVAROZ_OK, DovarozDialogCancel(h));
    EXPECT_EQ(DOVAROZ_OK, DovarozDialogIsChanged(h, &bChanged));
    EXPECT_EQ(0, bChanged) << "Cancel reverts";
    // This test has saved nothing so far, so 10 is the value the dialog opened with. An empty or
    // unreadable field would give 0.
    EXPECT_EQ(10, static_cast<int>(GetDlgItemInt(hDialog, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, nullptr, FALSE)));

    // Enter on the focused Apply button reaches the dialog only through the host's pre-translation.
    SetDlgItemTextW(hDialog, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"33");
    HWND hApply = GetDlgItem(hDialog, IDC_APPLY);
    SetFocus(hApply);
    // Posted and not sent: a sent message goes straight to the window procedure and never comes
    // out of PeekMessageW, so the dialog's pre-translation wouldn't see it. The last argument is a
    // repeat count of 1.
    PostMessageW(hApply, WM_KEYDOWN, VK_RETURN, 1);
    // The two top bits mark a key that was down and is now released; the low bit is again a repeat
    // count of 1.
    PostMessageW(hApply, WM_KEYUP, VK_RETURN, 0xC0000001u);
    // At least one, because the dialog may take other messages of these 200 ms besides the key
    // press.
    EXPECT_GE(PumpThroughDialog(h, 200), 1) << "the dialog took the key";
    DuzorivuLocalInfo stored = {};
    EXPECT_EQ(STORE_GET_OK, DuzorivuGetLocalInfo(&stored));
    EXPECT_EQ(33, stored.LockTime) << "Enter on Apply saved";
    EXPECT_EQ(DOVAROZ_OK, DovarozDialogIsChanged(h, &bChanged));
    EXPECT_EQ(0, bChanged);

    SetDlgItemTextW(hDialog, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"44");
    // With a window open, Save answers the store's code, STORE_SET_OK. Without one it answers
    // DOVAROZ_E_NO_WINDOW, as checked below, so a caller has to expect both families of codes.
    EXPECT_EQ(STORE_SET_OK, DovarozDialogSave(h));
    EXPECT_EQ(STORE_GET_OK, DuzorivuGetLocalInfo(&stored));
    EXPECT_EQ(44, stored.LockTime);
    // One message for Enter on Apply and one for Save. Only the local group was edited, so no
    // other group may be reported.
    const std::vector<std::pair<UINT, WPARAM>> saved = {{WM_SETTING_SAVED, SETTING_GROUP_LOCAL},
                                                        {WM_SETTING_SAVED, SETTING_GROUP_LOCAL}};
    // Leaves out the first message, which told the window. Comparing the whole rest also shows
    // that Cancel and the refused second openings reported nothing. It has to be done before
    // Close, which adds a message of its own.
    const std::vector<std::pair<UINT, WPARAM>> after(host.received.begin() + 1, host.received.end());
    EXPECT_EQ(saved, after);

    EXPECT_EQ(DOVAROZ_OK, DovarozDialogClose(h));
    EXPECT_FALSE(IsWindow(hDialog));
    // Without a window this still succeeds and overwrites the old handle with null.
    EXPECT_EQ(DOVAROZ_OK, DovarozDialogGetWindow(h, &hDialog));
    EXPECT_EQ(nullptr, hDialog);
    EXPECT_EQ(WM_SETTING_DLG_HWND, host.received.back().first);
    EXPECT_EQ(0u, host.received.back().second) << "the parent is told the window went";
    EXPECT_EQ(DOVAROZ_E_NO_WINDOW, DovarozDialogSave(h));
    // Open again on the same handle: a fresh dialog with the stored values.
    ASSERT_EQ(DOVAROZ_OK, DovarozDialogShow(h, host.hwnd()));
    ASSERT_EQ(DOVAROZ_OK, DovarozDialogGetWindow(h, &hDialog));
    EXPECT_EQ(44, static_cast<int>(GetDlgItemInt(hDialog, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, nullptr, FALSE)));
    // The handle h is invalid from here on; hDialog was fetched before, so the window can still be
    // checked.
    EXPECT_EQ(DOVAROZ_OK, DovarozDialogDestroy(h)) << "destroys the open window too";
    EXPECT_FALSE(IsWindow(hDialog));
}

// ----- the store's C records -----
template <size_t N>
void Put(WCHAR (&a)[N], const std::wstring& s)
{
    // The whole array is cleared, not just terminated, because the tests compare these records
    // byte by byte. "CT" in a key leaves two letters followed by zeros to the end.
    std::memset(a, 0, sizeof a);
    // This count is in characters, while the one above is in bytes. The text must be shorter than
    // N: nothing here checks it, and one of exactly N characters would leave no terminator.
    std::wmemcpy(a, s.data(), s.size());
}

DuzorivuModalityInfo SampleModality()
{
    DuzorivuModalityInfo c = {};
    c.headerFlag = 0;
    Put(c.patientInfo.topLeftText, L"%00100010\n%00100020");
    Put(c.patientInfo.topRightText, L"");
    Put(c.patientInfo.bottomLeftText, L"%00000000\n%00080020");
    // Characters outside ASCII, characters that markup has to escape, and a tab at the end that
    // trimming would drop.
    Put(c.patientInfo.bottomRightText, L"中文 & <tab>\t");
    c.patientInfo.showZoom = 1;
    c.patientInfo.showOrientation = 1;
    c.patientInfo.overlayColour = 0x00123456;
    c.patientInfo.overlayFontHeight = 24;
    LOGFONTW font = {};
    // A negative height asks for the height of the characters rather than of the line cell; the
    // sign has to survive storing.
    font.lfHeight = -16;
    font.lfWeight = FW_BOLD;
    // point style and size, line style and size, arrow style and size, unit, precision
    c.labelInfo = {3, 7, 2, 4, 1, 20, 1, 3, font, 0x0000FF00};
    // Set after the assignment above, which replaces the whole label record, font included. That
    // assignment goes by position, so a change in the field order would move its values without an
    // error.
    Put(c.labelInfo.labelFont.lfFaceName, L"宋体");
    return c;
}

TEST(CStoreRecords, EachRecordWrittenInCIsTheStoresRecordAndReadsBackInC)
{
    CTempStore store;
    // Four different values, so that two swapped fields show. Each record is read by the C++
    // interface first and then by the C one: a mistake made alike in writing and reading C would
    // pass a round trip in C alone.
    const DuzorivuLocalInfo local = {12, 3456, 7, 89};
    ASSERT_EQ(STORE_SET_OK, DuzorivuSetLocalInfo(&local));
    LocalInfo r;
    ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&r));
    EXPECT_EQ(12, r.LockTime);
    EXPECT_EQ(3456, r.PatRecordMax);
    EXPECT_EQ(7, r.StudyRefreshTime);
    EXPECT_EQ(89, r.FourthValue);
    DuzorivuLocalInfo localBack = {};
    ASSERT_EQ(STORE_GET_OK, DuzorivuGetLocalInfo(&localBack));
    EXPECT_EQ(0, std::memcmp(&local, &localBack, sizeof local));

    const DuzorivuModalityInfo modality = SampleModality();
    ASSERT_EQ(STORE_SET_OK, DuzorivuSetModalityInfo(L"CT", &modality));
    DicomModalityInfo m;
    ASSERT_EQ(STORE_GET_OK, XMLGetDICOMModalityInfo(L"CT", &m));
    EXPECT_EQ(0, m.headerFlag);
    EXPECT_STREQ(L"%00100010\n%00100020", m.patientInfo.topLeftText.GetString());
    EXPECT_STREQ(L"中文 & <tab>\t", m.patientInfo.bottomRightText.GetString());
    EXPECT_EQ(0x00123456u, m.patientInfo.overlayColour);
    EXPECT_EQ(7, m.labelInfo.pointSize);
    EXPECT_EQ(20, m.labelInfo.arrowSize);
    EXPECT_STREQ(L"宋体", m.labelInfo.labelFont.lfFaceName);
    DuzorivuModalityInfo modalityBack;
    // Filled with a value that isn't zero, so the comparison below fails if the read leaves
    // anything behind the end of a text.
    std::memset(&modalityBack, 0x55, sizeof modalityBack);
    ASSERT_EQ(STORE_GET_OK, DuzorivuGetModalityInfo(L"CT", &modalityBack));
    EXPECT_EQ(0, std::memcmp(&modality.patientInfo, &modalityBack.patientInfo, sizeof modality.patientInfo))
        << "texts read whole, the rest of each array zeros";
    EXPECT_EQ(0, std::memcmp(&modality.labelInfo.labelFont, &modalityBack.labelInfo.labelFont, sizeof(LOGFONTW)));
    EXPECT_EQ(modality.labelInfo.labelColour, modalityBack.labelInfo.labelColour);
    EXPECT_EQ(modality.labelInfo.precision, modalityBack.labelInfo.precision);

    // The part readers are given the key of a record that was written whole, so both ways of
    // reading must reach the same data.
    DuzorivuPatientInfo patient = {};
    ASSERT_EQ(STORE_GET_OK, DuzorivuGetModalityPatientInfo(L"CT", &patient));
    EXPECT_EQ(0, std::memcmp(&modality.patientInfo, &patient, sizeof patient));
    DuzorivuLabelInfo label = {};
    ASSERT_EQ(STORE_GET_OK, DuzorivuGetLabelInfo(L"CT", &label));
    EXPECT_EQ(modality.labelInfo.lineStyle, label.lineStyle);
    EXPECT_EQ(0, std::memcmp(&modality.labelInfo.labelFont, &label.labelFont, sizeof(LOGFONTW)));

    ASSERT_EQ(STORE_SET_OK, DuzorivuSetDisplayKINImage(L"MR", -7));
    int32_t nKin = 0;
    ASSERT_EQ(STORE_GET_OK, XMLGetDICOMDisplayKINImage(L"MR", &nKin));
    EXPECT_EQ(-7, nKin);
    INT32 nKinBack = 0;
    ASSERT_EQ(STORE_GET_OK, DuzorivuGetDisplayKINImage(L"MR", &nKinBack));
    EXPECT_EQ(-7, nKinBack);

    DuzorivuKey keys[3] = {};
    Put(keys[0].szKey, L"CT");
    Put(keys[1].szKey, L"MR");
    Put(keys[2].szKey, L"General");
    ASSERT_EQ(STORE_SET_OK, DuzorivuSetAddedModalities(keys, 3));
    AddedModalityList list;
    ASSERT_EQ(STORE_GET_OK, XMLGetDICOMAddedModality(&list));
    ASSERT_EQ(3, list.GetSize());
    EXPECT_STREQ(L"General", list[2].GetString());
    // One place more than the list needs: nCount has to give the stored length, 3, and not the
    // array's 4.
    DuzorivuKey keysBack[4] = {};
    INT32 nCount = 0;
    ASSERT_EQ(STORE_GET_OK, DuzorivuGetAddedModalities(keysBack, 4, &nCount));
    EXPECT_EQ(3, nCount);
    EXPECT_EQ(0, std::memcmp(keys, keysBack, sizeof keys));

    // Both ECG lists at the store's limit.
    static DuzorivuEcgSettingInfo ecg = {};
    ecg.format = 14;
    ecg.gridType = 2;
    ecg.filterType = 1;
    ecg.magnifierWidth = 120;
    ecg.magnifierHeight = 80;
    // Exactly representable in binary, so the comparison for equality below is sound.
    ecg.magnifierRatio = 2.5f;
    ecg.nItemColors = DUZORIVU_ECG_ENTRIES;
    ecg.nFilterParams = DUZORIVU_ECG_ENTRIES;
    for (int i = 0; i < DUZORIVU_ECG_ENTRIES; ++i) {
        // Values follow the index so that a shifted or swapped entry shows: entry 17 has item 17,
        // red 17, green 2 and blue 238.
        ecg.itemColors[i] = {static_cast<INT16>(i), static_cast<BYTE>(i), 2, static_cast<BYTE>(255 - i)};
        // Entry 9 gets type 0, 0.25 * 9 = 2.25, -1.5, level 9 and gamma 0.1. Most of the gammas
        // have no exact short decimal form, and the loop at the end asks for equality, so storing
        // must not round them.
        ecg.filterParams[i] = {static_cast<INT16>(i % 3), 0.25f * i, -1.5f, static_cast<INT16>(i), 1.0f / (i + 1)};
    }
    ASSERT_EQ(STORE_SET_OK, DuzorivuSetEcgSettingInfo(&ecg));
    EcgSettingInfo e;
    ASSERT_EQ(STORE_GET_OK, XMLGetECGSettingInfo(&e));
    EXPECT_EQ(14, e.format);
    EXPECT_EQ(2.5f, e.magnifierRatio);
    // Stops the test if the list is short, before entries 17 and 9 are indexed.
    ASSERT_EQ(static_cast<size_t>(DUZORIVU_ECG_ENTRIES), e.itemColors.size());
    EXPECT_EQ(255 - 17, e.itemColors[17].blue);
    EXPECT_EQ(0.25f * 9, e.filterParams[9].smoothOrQrs);
    static DuzorivuEcgSettingInfo ecgBack;
    // A static keeps its contents when the tests are repeated in one process, so it is cleared to
    // stop an earlier run's values from passing as read.
    std::memset(&ecgBack, 0, sizeof ecgBack);
    ASSERT_EQ(STORE_GET_OK, DuzorivuGetEcgSettingInfo(&ecgBack));
    EXPECT_EQ(ecg.magnifierHeight, ecgBack.magnifierHeight);
    EXPECT_EQ(ecg.nItemColors, ecgBack.nItemColors);
    EXPECT_EQ(ecg.nFilterParams, ecgBack.nFilterParams);
    for (int i = 0; i < DUZORIVU_ECG_ENTRIES; ++i) {  // field by field: the gaps hold nothing
        const DuzorivuEcgItemColor& a = ecg.itemColors[i];
        const DuzorivuEcgItemColor& b = ecgBack.itemColors[i];
        EXPECT_TRUE(a.item == b.item && a.red == b.red && a.green == b.green && a.blue == b.blue) << i;
        const DuzorivuEcgFilterParam& f = ecg.filterParams[i];
        const DuzorivuEcgFilterParam& g = ecgBack.filterParams[i];
        EXPECT_TRUE(f.filterType == g.filterType && f.smoothOrQrs == g.smoothOrQrs && f.baseline == g.baseline &&
                    f.colorLevel == g.colorLevel && f.gamma == g.gamma)
            << i;
    }
}

// Keys at and beyond the C interface's length, for a write and a read.
struct KeyCase
{
    const char* name;
    // A wstring, so that keys can be built to a length taken from DUZORIVU_KEY_CHARS.
    std::wstring key;
    int set;
    int get;
};

TEST(CStoreRecords, KeysTextsAndListsBeyondTheirArraysAreRefusedAndLeaveTheCallersRecord)
{
    CTempStore store;
    // DUZORIVU_KEY_CHARS counts the terminator, so the longest key has one character less. The
    // control character gives different codes by direction: a write refuses the character, while a
    // read merely finds no record under that key.
    const KeyCase keys[] = {
        {"empty", L"", STORE_E_INVALID_ARG, STORE_E_INVALID_ARG},
        {"one character", L"X", STORE_SET_OK, STORE_GET_OK},
        {"the longest", std::wstring(DUZORIVU_KEY_CHARS - 1, L'k'), STORE_SET_OK, STORE_GET_OK},
        {"one too long", std::wstring(DUZORIVU_KEY_CHARS, L'k'), STORE_E_INVALID_ARG, STORE_E_INVALID_ARG},
        {"a control character", L"C\x01T", STORE_E_INVALID_CHAR, STORE_E_NO_RECORD},
    };
    for (const KeyCase& c : keys) {
        SCOPED_TRACE(c.name);
        const DuzorivuLabelInfo label = SampleModality().labelInfo;
        EXPECT_EQ(c.set, DuzorivuSetLabelInfo(c.key.c_str(), &label));
        DuzorivuLabelInfo back = {};
        EXPECT_EQ(c.get, DuzorivuGetLabelInfo(c.key.c_str(), &back));
    }
    DuzorivuLabelInfo label = {};
    EXPECT_EQ(STORE_E_INVALID_ARG, DuzorivuSetLabelInfo(nullptr, &label));
    EXPECT_EQ(STORE_E_INVALID_ARG, DuzorivuGetLabelInfo(L"CT", nullptr));

    // A corner text that ends at its array's last character is refused before anything is written.
    const std::string before = CTempStore::ReadBytes(store.Path());
    DuzorivuPatientInfo patient = SampleModality().patientInfo;
    // Fills every place, leaving no terminator, so the setter has to stop looking at the array's
    // size.
    std::wmemset(patient.topRightText, L'x', DUZORIVU_TEXT_CHARS);
    EXPECT_EQ(STORE_E_INVALID_ARG, DuzorivuSetModalityPatientInfo(L"US", &patient));
    EXPECT_EQ(before, CTempStore::ReadBytes(store.Path()));

    // Stored texts of the array's length less one, and of its length (written by the C++ interface).
    ModalityPatientInfo wide;
    wide.topLeftText = CString(L'a', DUZORIVU_TEXT_CHARS - 1);
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMModalityPatientInfo(L"US", &wide));
    DuzorivuPatientInfo read = {};
    EXPECT_EQ(STORE_GET_OK, DuzorivuGetModalityPatientInfo(L"US", &read));
    EXPECT_EQ(static_cast<size_t>(DUZORIVU_TEXT_CHARS - 1), wcslen(read.topLeftText));
    // Now exactly DUZORIVU_TEXT_CHARS characters, which leaves no place for the terminator. The
    // C++ interface stores it, but the C record can't hold it.
    wide.topLeftText += L"b";
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMModalityPatientInfo(L"US", &wide));
    DuzorivuModalityInfo untouched;
    // A known pattern, so that any byte written by a refused read shows against the copy. The
    // other three corners would fit, so this also catches a read that fills some parts before it
    // fails.
    std::memset(&untouched, 0x5A, sizeof untouched);
    DuzorivuModalityInfo copy = untouched;
    EXPECT_EQ(STORE_E_TOO_SMALL, DuzorivuGetModalityInfo(L"US", &untouched));
    EXPECT_EQ(0, std::memcmp(&copy, &untouched, sizeof copy));
    EXPECT_EQ(STORE_E_TOO_SMALL, DuzorivuGetModalityPatientInfo(L"US", &untouched.patientInfo));
    EXPECT_EQ(0, std::memcmp(&copy, &untouched, sizeof copy));

    // A read keeps the caller's values for the parts the store lacks.
    const DuzorivuLabelInfo onlyLabel = SampleModality().labelInfo;
    ASSERT_EQ(STORE_SET_OK, DuzorivuSetLabelInfo(L"DX", &onlyLabel));
    DuzorivuModalityInfo preset = {};
    // These presets differ from zero, so a read that cleared the parts DX has no data for would be
    // noticed.
    preset.headerFlag = 9;
    Put(preset.patientInfo.topLeftText, L"%00100010");
    preset.patientInfo.overlayFontHeight = 33;
    EXPECT_EQ(STORE_GET_OK, DuzorivuGetModalityInfo(L"DX", &preset));
    EXPECT_EQ(9, preset.headerFlag);
    EXPECT_STREQ(L"%00100010", preset.patientInfo.topLeftText);
    EXPECT_EQ(33, preset.patientInfo.overlayFontHeight);
    EXPECT_EQ(onlyLabel.arrowSize, preset.labelInfo.arrowSize);

    // The added list longer than the caller's array: its length is told, the array untouched.
    DuzorivuKey three[3] = {};
    Put(three[0].szKey, L"CT");
    Put(three[1].szKey, L"MR");
    Put(three[2].szKey, L"XA");
    ASSERT_EQ(STORE_SET_OK, DuzorivuSetAddedModalities(three, 3));
    DuzorivuKey two[2];
    std::memset(two, 0x33, sizeof two);
    // The bytes are kept aside because the read is given the array itself.
    const std::vector<char> twoBefore(reinterpret_cast<char*>(two), reinterpret_cast<char*>(two) + sizeof two);
    INT32 nCount = 0;
    EXPECT_EQ(STORE_E_TOO_SMALL, DuzorivuGetAddedModalities(two, 2, &nCount));
    EXPECT_EQ(3, nCount);
    EXPECT_EQ(0, std::memcmp(twoBefore.data(), two, sizeof two));
    // Reset, so that the 3 checked next must come from the second call.
    nCount = 0;
    EXPECT_EQ(STORE_E_TOO_SMALL, DuzorivuGetAddedModalities(nullptr, 0, &nCount)) << "a count asked for alone";
    EXPECT_EQ(3, nCount);
    // A null array goes only with a capacity of 0, which asks for the count; with 2 it is an
    // error. Writing follows the same rule: null with 1 is refused, null with 0 stores an empty
    // list.
    EXPECT_EQ(STORE_E_INVALID_ARG, DuzorivuGetAddedModalities(nullptr, 2, &nCount));
    EXPECT_EQ(STORE_E_INVALID_ARG, DuzorivuSetAddedModalities(three, -1));
    EXPECT_EQ(STORE_E_INVALID_ARG, DuzorivuSetAddedModalities(nullptr, 1));
    EXPECT_EQ(STORE_SET_OK, DuzorivuSetAddedModalities(nullptr, 0)) << "an empty list";

    static DuzorivuEcgSettingInfo ecg = {};
    ecg.magnifierRatio = 1.0f;
    // One more than the array holds; accepting it would mean reading past its end.
    ecg.nItemColors = DUZORIVU_ECG_ENTRIES + 1;
    EXPECT_EQ(STORE_E_INVALID_ARG, DuzorivuSetEcgSettingInfo(&ecg));
    // Back to a valid count, so the next refusal can only come from the negative nFilterParams.
    ecg.nItemColors = 0;
    ecg.nFilterParams = -1;
    EXPECT_EQ(STORE_E_INVALID_ARG, DuzorivuSetEcgSettingInfo(&ecg));
}
}  // namespace
