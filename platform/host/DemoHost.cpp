// The demo host: a real Win32 program playing the workstation. It initialises OLE and ActiveX
// containment, loads Dovaroz.dll (linked), and opens the settings dialog with a window of its own
// as parent. --open FILE shows a DICOM file in the viewer (--draw-log FILE records what the viewer
// draws). With --screenshots DIR it opens the dialog by itself, writes PNG pictures of the host
// and of both tabs of the dialog, closes the dialog as a host would, shows each --open file in the
// viewer with a few measurements (viewer-<modality>.png) and the ECG window with the stored ECG
// settings, and exits; a file that cannot be shown is named on the standard output with the reason.
#include "CHostMainWnd.h"
#include "CDicomViewerWnd.h"
#include "CEcgPreviewWnd.h"
#include "DemoStore.h"
#include "Image.h"
#include <commctrl.h>
#include <ole2.h>
#include <cstdio>
#include <string>
#include <vector>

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

// One line on the standard output, in UTF-8, as a terminal shows Chinese.
void PrintLine(const CString& text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), &bytes[0], n, nullptr, nullptr);
    bytes += '\n';
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fflush(stdout);
}

bool Shot(HWND hwnd, const std::wstring& dir, const wchar_t* name, bool frame)
{
    PumpFor(150);
    Image img = frame ? Image::captureWindow(hwnd) : Image::captureClient(hwnd);
    return img.writePng(dir + L"\\" + name);
}

// A line across the image, a point and an arrow, so that the picture shows the annotation styles;
// a multi-frame image is shown a third of the way through, with the marks on that frame.
void AddDemoMarks(CDicomViewerWnd& viewer)
{
    if (viewer.FrameCount() > 1)
        viewer.ShowFrame(viewer.FrameCount() / 3);
    const CDicomImage* p = viewer.Image();
    double w = p->Width(), h = p->Height();
    const int f = viewer.Frame();
    viewer.Tool().Add({CAnnotationTool::Line, w * 0.2, h * 0.75, w * 0.8, h * 0.75, f});
    viewer.Tool().Add({CAnnotationTool::Point, w * 0.3, h * 0.3, w * 0.3, h * 0.3, f});
    viewer.Tool().Add({CAnnotationTool::Arrow, w * 0.8, h * 0.2, w * 0.6, h * 0.4, f});
    viewer.Invalidate(FALSE);
}

bool ViewerShots(CHostMainWnd& main, const std::wstring& dir, const std::vector<std::wstring>& files)
{
    bool ok = true;
    for (const std::wstring& file : files) {
        CDicomViewerWnd* pViewer = main.OpenViewer(file);
        if (!pViewer) {
            ok = false;
            continue;
        }
        if (!pViewer->Image() || !pViewer->Message().IsEmpty()) {
            // Said on the output, and the other files' pictures are still written.
            PrintLine(CString(file.c_str()) + L"：" + pViewer->Message());
            continue;
        }
        AddDemoMarks(*pViewer);
        CString name = pViewer->Image()->Modality();
        name.MakeLower();
        ok = Shot(pViewer->m_hWnd, dir, (L"viewer-" + std::wstring(name.GetString()) + L".png").c_str(), true) && ok;
    }
    return ok;
}

int RunScreenshots(CHostMainWnd& main, const std::wstring& dir, const std::vector<std::wstring>& files)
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
    ok = ViewerShots(main, dir, files) && ok;
    if (CEcgPreviewWnd* pEcg = main.OpenEcgPreview()) {
        ok = Shot(pEcg->m_hWnd, dir, L"ecg-window.png", true) && ok;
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

std::vector<std::wstring> ArgsAfter(int argc, wchar_t** argv, const wchar_t* name)
{
    std::vector<std::wstring> values;
    for (int i = 1; i + 1 < argc; ++i)
        if (lstrcmpW(argv[i], name) == 0)
            values.push_back(argv[++i]);
    return values;
}
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int nCmdShow)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring shots = ArgAfter(argc, argv, L"--screenshots");
    std::wstring store = UseDemoStore(ArgAfter(argc, argv, L"--store"));
    std::vector<std::wstring> files = ArgsAfter(argc, argv, L"--open");
    std::wstring drawLog = ArgAfter(argc, argv, L"--draw-log");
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
        if (!drawLog.empty() || (!files.empty() && shots.empty())) {
            if (CDicomViewerWnd* pViewer = main.OpenViewer()) {
                pViewer->SetDrawLogPath(drawLog);
                if (shots.empty())
                    main.OpenViewer(files.back());
            }
        }
        if (!shots.empty()) {
            result = RunScreenshots(main, shots, files);
            main.DestroyWindow();
        } else {
            result = AfxRunMessageLoop();
        }
        AfxSetMainWnd(nullptr);
    }
    OleUninitialize();
    return result;
}
