// The demo host: a real Win32 program playing the workstation. It initialises OLE and ActiveX
// containment, loads Dovaroz.dll (linked), and opens the settings dialog with a window of its own
// as parent. With --screenshots DIR it opens the dialog by itself, writes PNG pictures of the host
// and of both tabs of the dialog, closes the dialog as a host would, and exits.
#include "CHostMainWnd.h"
#include "CEcgPreviewWnd.h"
#include "DemoStore.h"
#include "Image.h"
#include <commctrl.h>
#include <ole2.h>
#include <cstdio>
#include <string>

namespace {
void PumpFor(DWORD ms)
{
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < ms);
}

// A GUI program still has its stderr under Wine and in a console: say why it stops.
int Fail(int code, const wchar_t* what)
{
    fwprintf(stderr, L"DemoHost: %ls\n", what);
    return code;
}

bool Shot(HWND hwnd, const std::wstring& dir, const wchar_t* name, bool frame)
{
    PumpFor(150);
    Image img = frame ? Image::captureWindow(hwnd) : Image::captureClient(hwnd);
    return img.writePng(dir + L"\\" + name);
}

int RunScreenshots(CHostMainWnd& main, const std::wstring& dir)
{
    CreateDirectoryW(dir.c_str(), nullptr);
    bool ok = Shot(main.m_hWnd, dir, L"host.png", true);
    if (!main.OpenModeless())
        return Fail(2, L"the settings dialog cannot be created");
    CDlgSystemSetting* pDlg = main.GetSettingDialog();
    // Below the host's buttons and fully on the screen, so the capture holds the whole dialog.
    pDlg->SetWindowPos(nullptr, 60, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PumpFor(700);  // the image page loads its corners from a 400 ms timer
    ok = Shot(pDlg->m_hWnd, dir, L"dialog-image-tab.png", true) && ok;
    HWND hTab = ::GetDlgItem(pDlg->m_hWnd, 3048);
    ::SendMessageW(hTab, TCM_SETCURSEL, 1, 0);
    NMHDR nm = {hTab, 3048, static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageW(pDlg->m_hWnd, WM_NOTIFY, 3048, reinterpret_cast<LPARAM>(&nm));
    ok = Shot(pDlg->m_hWnd, dir, L"dialog-ecg-tab.png", true) && ok;
    main.SendCloseSetting();
    PumpFor(300);
    if (CEcgPreviewWnd* pEcg = main.OpenEcgPreview()) {
        pEcg->ShowFormat(32);
        ok = Shot(pEcg->m_hWnd, dir, L"ecg-control.png", true) && ok;
        pEcg->DestroyWindow();
    } else {
        ok = false;
    }
    ok = Shot(main.m_hWnd, dir, L"host-log.png", true) && ok;
    return ok ? 0 : 3;
}

std::wstring ArgAfter(int argc, wchar_t** argv, const wchar_t* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (lstrcmpW(argv[i], name) == 0)
            return argv[i + 1];
    return std::wstring();
}
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int nCmdShow)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring shots = ArgAfter(argc, argv, L"--screenshots");
    std::wstring store = UseDemoStore(ArgAfter(argc, argv, L"--store"));
    LocalFree(argv);

    std::wstring error;
    if (!SeedDemoStoreIfNew(store, &error)) {
        fwprintf(stderr, L"DemoHost: the demo store cannot be made: %ls\n", error.c_str());
        if (shots.empty())
            MessageBoxW(nullptr, (L"演示设置库无法创建：" + error).c_str(), L"DemoHost", MB_ICONERROR);
        return 1;
    }
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                                ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    if (FAILED(OleInitialize(nullptr)))
        return Fail(1, L"OleInitialize failed");
    AfxEnableControlContainer();

    int result = 0;
    {
        CHostMainWnd main;
        if (!main.CreateMain())
            return Fail(1, L"the main window cannot be created");
        AfxSetMainWnd(&main);
        main.ShowWindow(shots.empty() ? nCmdShow : SW_SHOWNORMAL);
        main.UpdateWindow();
        main.Log(CString(L"设置库：") + store.c_str());
        if (!shots.empty()) {
            result = RunScreenshots(main, shots);
            main.DestroyWindow();
        } else {
            result = AfxRunMessageLoop();
        }
        AfxSetMainWnd(nullptr);
    }
    OleUninitialize();
    return result;
}
