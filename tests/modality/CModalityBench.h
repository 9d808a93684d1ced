// What the tests of the two modality dialogs share: a store file of their own, the windows the
// dialogs meet (the application's main window, the settings dialog and the image page inside it,
// each a recorder), the driver that answers their message boxes, and clicks on list items through
// the bench's input helper (its CImmutableFile makes the store file refuse writes).
#pragma once
#include "Afx.h"
#include <commctrl.h>
#include "ControlTexts.h"
#include "Duzorivu.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "TempStore.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CModalityBench
{
public:
    CModalityBench();
    ~CModalityBench();

    CTempStore store;
    MessageRecorder mainWindow;     // AfxGetMainWnd(): receives WM_SETTING_SAVED
    MessageRecorder settingDialog;  // top-level: the owner of every popup
    MessageRecorder page;           // child of settingDialog: the dialogs' parent
    CWnd mainWnd;                   // the main window as the framework's main window object
    CWnd pageWnd;                   // the page as the dialogs' CWnd parent
    ModalDriver driver;

    // Runs the dialog modally; script runs once it is up, inside its modal loop. Message boxes
    // it opens take the driver's later plans, in order.
    INT_PTR RunModal(CDialog& dlg, std::function<void(HWND)> script);
    // The message boxes seen after the dialog under test: their texts.
    std::vector<std::wstring> BoxTexts() const;

    // Store contents.
    static void WriteList(const std::vector<CString>& keys);
    static std::vector<std::wstring> ReadList();
    static void WriteRecord(const CString& key, const DicomModalityInfo& info);
    // The record as text (CRecordText), or "none" when the store holds no record for the key.
    static std::wstring RecordText(const CString& key);
    std::string FileBytes() const { return CTempStore::ReadBytes(store.Path()); }

    // How many of the dialog's children are the kit's skinned scroll bars.
    static int SkinnedScrollBars(HWND hDlg);
    static int Select(HWND hList, const wchar_t* text);  // LB_SETCURSEL on the exact item; its index
    // SendMessage(BM_CLICK): the button's own press and release, then BN_CLICKED.
    static void Click(HWND hDlg, int id);
    // Real mouse input at a point of a window's client area: one click, or two (a double-click).
    static void MouseClick(HWND hWnd, POINT ptClient, int nClicks = 1);
    // Processes what is queued, offering each message to the framework's PreTranslateMessage chain.
    static void Pump(DWORD ms = 100);
};
