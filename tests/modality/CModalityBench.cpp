/*
 * Sets up the windows a modality dialog expects around it and runs the dialog against a store
 * file. A test queues a script with the driver through RunModal, and the script then works the
 * dialog from inside its modal loop with Click, MouseClick and Pump. The static store helpers
 * write and read lists and records through the store's own functions, so tests compare contents
 * without knowing the file format.
 */
#include "CModalityBench.h"
#include "CSkinScrollWnd.h"
#include "RecordText.h"
#include "UserInput.h"

namespace {
const DWORD kStyleChild = WS_CHILD | WS_VISIBLE;
}

// Members are built in the order the class declares them, so settingDialog must stay declared
// before page, which takes its handle as parent.
CModalityBench::CModalityBench()
    : mainWindow(WM_USER, 0x7FFF), settingDialog(WM_USER, 0x7FFF, nullptr, WS_POPUP | WS_VISIBLE),
      page(WM_USER, 0x7FFF, settingDialog.hwnd(), kStyleChild)
{
    SetWindowPos(settingDialog.hwnd(), nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    pageWnd.Attach(page.hwnd());
    mainWnd.Attach(mainWindow.hwnd());
    AfxSetMainWnd(&mainWnd);
    driver.ignoreCaption(L"recorder");
}

CModalityBench::~CModalityBench()
{
    // The recorders own the windows and the CWnd objects only borrow them. A CWnd destroyed while
    // still attached would destroy the window too, so both are detached here.
    AfxSetMainWnd(nullptr);
    mainWnd.Detach();
    pageWnd.Detach();
}

INT_PTR CModalityBench::RunModal(CDialog& dlg, std::function<void(HWND)> script)
{
    // Queued first, because DoModal does not return until the dialog has ended.
    driver.act(std::move(script));
    return dlg.DoModal();
}

std::vector<std::wstring> CModalityBench::BoxTexts() const
{
    std::vector<std::wstring> texts;
    // Starts at 1 to skip the dialog itself: after the dialog and two boxes, seen() has three
    // entries and two texts are returned.
    for (size_t i = 1; i < driver.seen().size(); ++i)
        texts.push_back(driver.seen()[i].text());
    return texts;
}

void CModalityBench::WriteList(const std::vector<CString>& keys)
{
    AddedModalityList list;
    for (const CString& k : keys)
        list.Add(k);
    XMLSetDICOMAddedModality(&list);
}

std::vector<std::wstring> CModalityBench::ReadList()
{
    AddedModalityList list;
    XMLGetDICOMAddedModality(&list);
    std::vector<std::wstring> keys;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        keys.push_back(list[i].GetString());
    return keys;
}

void CModalityBench::WriteRecord(const CString& key, const DicomModalityInfo& info) { XMLSetDICOMModalityInfo(key, &info); }

std::wstring CModalityBench::RecordText(const CString& key)
{
    DicomModalityInfo info;
    if (XMLGetDICOMModalityInfo(key, &info) != STORE_GET_OK)
        return L"none";
    return CRecordText::Of(info);
}

int CModalityBench::SkinnedScrollBars(HWND hDlg)
{
    int n = 0;
    for (HWND c = GetWindow(hDlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        CWnd* p = CWnd::FromHandlePermanent(c);
        n += p && p->IsKindOf(RUNTIME_CLASS(CSkinScrollWnd));
    }
    return n;
}

int CModalityBench::Select(HWND hList, const wchar_t* text)
{
    int n = static_cast<int>(SendMessageW(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
    // With no match n is -1, which clears the selection, and the caller gets the -1 back.
    SendMessageW(hList, LB_SETCURSEL, n, 0);
    return n;
}

void CModalityBench::Click(HWND hDlg, int id) { SendMessageW(GetDlgItem(hDlg, id), BM_CLICK, 0, 0); }

void CModalityBench::MouseClick(HWND hWnd, POINT pt, int nClicks)
{
    ClientToScreen(hWnd, &pt);
    // While the filter is set, the input passes through the framework's PreTranslateMessage chain
    // as in its own message loop; it is removed again afterwards.
    SetPumpFilter(&AfxPreTranslateMessage);
    if (nClicks == 2)
        DoubleClickAt(pt);
    else
        ClickAt(pt);
    SetPumpFilter(nullptr);
    Pump(100);
}

void CModalityBench::Pump(DWORD ms)
{
    SetPumpFilter(&AfxPreTranslateMessage);
    PumpFor(ms);
    SetPumpFilter(nullptr);
}

