// The smallest host of the settings module: a main window, the dialog opened modelessly over it,
// the ECG preview control found on the ECG page, the settings saved once, the dialog closed.
// Exit code 0 when every step worked; what failed is printed.
#include "Dovaroz.h"
#include "Duzorivu.h"
#include "EcgViewerIds.h"
#include <commctrl.h>
#include <ole2.h>
#include <cstdio>

namespace {
void PumpFor(DWORD ms)
{
    const DWORD end = GetTickCount() + ms;
    MSG msg;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        Sleep(10);
    }
}

int Fail(const char* what)
{
    std::printf("ExampleHost: %s\n", what);
    return 1;
}
}

int wmain()
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    if (FAILED(OleInitialize(nullptr)))
        return Fail("OleInitialize failed");
    AfxEnableControlContainer();

    // The control is created by its class identifier: this is what its registration gives.
    IUnknown* pControl = nullptr;
    if (FAILED(CoCreateInstance(CLSID_EcgViewer, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&pControl))))
        return Fail("the ECG viewer control is not registered");
    pControl->Release();

    int result = 0;
    {
        CWnd main;
        if (!main.CreateEx(0, AfxRegisterWndClass(0), L"Example host", WS_OVERLAPPEDWINDOW, 0, 0, 1100, 760,
                           nullptr, nullptr))
            return Fail("the main window cannot be created");
        AfxSetMainWnd(&main);
        {
            CDlgSystemSetting dlg(&main);
            if (!dlg.Create(CDlgSystemSetting::IDD, &main))
                return Fail("the settings dialog cannot be created");
            dlg.ShowWindow(SW_SHOW);
            PumpFor(600);  // the image page loads its corners on a timer
            CWnd* pView = dlg.m_pageECG.GetDlgItem(3123);
            if (!pView || !pView->m_hWnd)
                result = Fail("the ECG page has no preview control");
            const long nSaved = dlg.SaveDovaroz();
            std::printf("ExampleHost: dialog open, changed %d, SaveDovaroz %ld\n", dlg.IsDovarozChanged(), nSaved);
            if (nSaved != STORE_SET_OK)
                result = Fail("SaveDovaroz did not save");
            dlg.SendMessage(WM_CLOSE_SETTING_DLG, 0, 0);
            PumpFor(200);
            if (dlg.m_hWnd)
                dlg.DestroyWindow();
        }
        AfxSetMainWnd(nullptr);
        main.DestroyWindow();
    }
    OleUninitialize();
    if (result == 0)
        std::printf("ExampleHost: ok\n");
    return result;
}
