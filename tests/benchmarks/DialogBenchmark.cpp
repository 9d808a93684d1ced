// Figures of the whole settings dialog under Wine (reported, never asserted): opening against the
// plain Win32 floor, a modality switch with full corners and the paints it costs, Apply with every
// group changed against a flushed registry write, ECG preview repaints per format, and what 100
// open/close cycles leave behind (or, with --cycles N, N cycles with a save each alone).
#include "BenchFigure.h"
#include "COleControlSite.h"
#include "COleDialogTemplate.h"
#include "CDlgSystemSetting.h"
#include "CGdiObject.h"
#include "CDarkPalette.h"
#include "PageControl.h"
#include "Duzorivu.h"
#include "EcgViewerDiagnostics.h"
#include "EcgViewerIds.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "TempStore.h"
#include "SwitchFloors.h"
#include "resource.h"
#include <commctrl.h>
#include <ole2.h>
#include <psapi.h>
#include <malloc.h>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {
double Now() { return NowMs(); }
using Figure = BenchFigure;

void Print(const char* name, const Figure& f, const char* unit = "ms")
{
    std::printf("%-52s %9.2f %9.2f %9.2f %s (%zu runs)\n", name, f.median(), f.min(), f.max(), unit, f.samples.size());
}

HMODULE Module() { return GetModuleHandleW(L"Dovaroz.dll"); }

// The floor: the same three templates made by the dialog manager with a procedure that does
// nothing, the ECG page's ActiveX item left out.
double OpenFloor()
{
    static COleDialogTemplate ecg;
    static bool loaded = ecg.Load(Module(), MAKEINTRESOURCEW(IDD_ECG_SETTING));
    auto load = [](int id) {
        HRSRC h = FindResourceW(Module(), MAKEINTRESOURCEW(id), RT_DIALOG);
        return static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(Module(), h)));
    };
    DLGPROC proc = [](HWND, UINT m, WPARAM, LPARAM) WINAPI -> INT_PTR { return m == WM_INITDIALOG; };
    const double t0 = Now();
    HWND hMain = CreateDialogIndirectParamW(Module(), load(IDD_SYSTEM_SETTING), nullptr, proc, 0);
    HWND hEcg = CreateDialogIndirectParamW(Module(), loaded ? ecg.GetTemplate() : load(IDD_ECG_SETTING), hMain, proc, 0);
    HWND hImage = CreateDialogIndirectParamW(Module(), load(IDD_DICOM_IMAGE_SETTING), hMain, proc, 0);
    const double t1 = Now();
    (void)hEcg;
    (void)hImage;
    DestroyWindow(hMain);
    PumpPending();
    return t1 - t0;
}

struct Host
{
    MessageRecorder recorder;
    CWnd wnd;
    Host()
    {
        wnd.Attach(recorder.hwnd());
        AfxSetMainWnd(&wnd);
    }
    ~Host()
    {
        AfxSetMainWnd(nullptr);
        wnd.Detach();
    }
};

std::unique_ptr<CDlgSystemSetting> OpenDialog(Host& host, double* pMs = nullptr)
{
    auto dlg = std::make_unique<CDlgSystemSetting>(&host.wnd);
    const double t0 = Now();
    BOOL ok = dlg->Create(CDlgSystemSetting::IDD, &host.wnd);
    if (pMs)
        *pMs = Now() - t0;
    if (!ok) {
        // Every figure needs the whole dialog; without it there is nothing honest to report.
        std::fprintf(stderr, "the settings dialog could not be opened: is EcgViewer.dll registered "
                             "(wine regsvr32 EcgViewer.dll)?\n");
        std::exit(2);
    }
    dlg->SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg->ShowWindow(SW_SHOW);
    return dlg;
}

// Counts WM_PAINT per window through thread hooks, so that nothing measured is subclassed: a paint
// that is sent (UpdateWindow, RDW_UPDATENOW) passes the call hook, one taken from the queue the
// message hook.
std::map<HWND, int> g_paints;
LRESULT CALLBACK CountSentPaints(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && p->message == WM_PAINT)
        ++g_paints[p->hwnd];
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
LRESULT CALLBACK CountQueuedPaints(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* p = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && p->message == WM_PAINT)
        ++g_paints[p->hwnd];
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
struct PaintHooks
{
    HHOOK hSent = SetWindowsHookExW(WH_CALLWNDPROC, CountSentPaints, nullptr, GetCurrentThreadId());
    HHOOK hQueued = SetWindowsHookExW(WH_GETMESSAGE, CountQueuedPaints, nullptr, GetCurrentThreadId());
    ~PaintHooks()
    {
        if (hSent) UnhookWindowsHookEx(hSent);
        if (hQueued) UnhookWindowsHookEx(hQueued);
    }
};

void PrintRatio(const char* name, const Figure& a, const Figure& b)
{
    std::printf("%-52s %9.2f (medians; min/min %.2f)\n", name, b.median() > 0 ? a.median() / b.median() : 0.0,
                b.min() > 0 ? a.min() / b.min() : 0.0);
}

// A full corner from the tag pattern's place first on: corners one place apart differ in every row.
CString Corner(int first, int count)
{
    CString text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += L'\n';
        // Blank lines and real attributes mixed, as a full corner holds them.
        static const unsigned tags[] = {0x00100010, 0x00100020, 0x00100030, 0x00100040, 0x00080020, 0x00080030,
                                        0x00080060, 0x00080080, 0x00081030, 0x0008103E, 0x00200011, 0x00200013};
        unsigned tag = (i + first) % 4 == 0 ? 0 : tags[(i + first) % 12];
        text.AppendFormat(L"%%%08x", tag);
    }
    return text;
}

void SelectModality(CDlgSystemSetting& dlg, int index)
{
    HWND hPage = dlg.m_pageDicomImage.m_hWnd;
    HWND hCombo = GetDlgItem(hPage, IDC_COMBO_MODALITY);
    SendMessageW(hCombo, CB_SETCURSEL, index, 0);
    SendMessageW(hPage, WM_COMMAND, MAKEWPARAM(IDC_COMBO_MODALITY, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

struct Counts
{
    LONG gdi, dcs, palette, ecgGdi, ecgObjects;
    DWORD guiGdi, guiUser, handles;
    SIZE_T privateBytes, workingSet, pagefile;
    SIZE_T heapBusy, heapBlocks, heapFree, heapCommitted;  // msvcrt's heap, which every module allocates from
    SIZE_T heapFreeBlocks, heapLargestFree;
    SIZE_T mapped, image, privateCommitted;
    ULONG kernelHandles;
};

// The C runtime's heap: what is live against what it holds (free blocks between live ones).
void MeasureHeap(Counts* c)
{
    HANDLE heap = reinterpret_cast<HANDLE>(_get_heap_handle());
    PROCESS_HEAP_ENTRY e = {};
    HeapLock(heap);
    while (HeapWalk(heap, &e)) {
        if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
            c->heapBusy += e.cbData;
            ++c->heapBlocks;
        } else if (e.wFlags & PROCESS_HEAP_REGION) {
            c->heapCommitted += e.Region.dwCommittedSize;
        } else if (!(e.wFlags & PROCESS_HEAP_UNCOMMITTED_RANGE)) {
            c->heapFree += e.cbData;
            ++c->heapFreeBlocks;
            c->heapLargestFree = std::max<SIZE_T>(c->heapLargestFree, e.cbData);
        }
    }
    HeapUnlock(heap);
}

// Committed address space by kind: a file mapping left open by each save would show as mapped.
void MeasureAddressSpace(Counts* c)
{
    MEMORY_BASIC_INFORMATION m;
    uintptr_t at = 0;
    while (VirtualQuery(reinterpret_cast<const void*>(at), &m, sizeof m) == sizeof m) {
        if (m.State == MEM_COMMIT)
            (m.Type == MEM_MAPPED ? c->mapped : m.Type == MEM_IMAGE ? c->image : c->privateCommitted) += m.RegionSize;
        const uintptr_t next = reinterpret_cast<uintptr_t>(m.BaseAddress) + m.RegionSize;
        if (next <= at)
            break;  // the top of the address space
        at = next;
    }
}

// Wine answers 0 to GetProcessHandleCount: the system's list of all handles, counted for this process.
ULONG KernelHandleCount()
{
    struct Entry { ULONG pid; BYTE type, flags; USHORT handle; PVOID object; ACCESS_MASK access; };
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<Query>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation"));
    std::vector<char> buf(1 << 20);
    ULONG n = 0;
    while (query && query(16 /* SystemHandleInformation */, buf.data(), static_cast<ULONG>(buf.size()), &n) ==
                        static_cast<LONG>(0xC0000004) /* length mismatch */)
        buf.resize(buf.size() * 2);
    if (!query)
        return 0;
    const ULONG count = *reinterpret_cast<ULONG*>(buf.data());
    const Entry* entries = reinterpret_cast<const Entry*>(buf.data() + sizeof(ULONG_PTR));
    ULONG mine = 0;
    for (ULONG i = 0; i < count && sizeof(ULONG_PTR) + (i + 1) * sizeof(Entry) <= buf.size(); ++i)
        mine += entries[i].pid == GetCurrentProcessId();
    return mine;
}
Counts Measure()
{
    Counts c = {};
    c.gdi = CGdiObject::GetLiveCount();
    c.dcs = CDC::GetLiveCount();
    c.palette = CDarkPalette::Get().GetObjectCount();
    HMODULE hEcg = GetModuleHandleW(L"EcgViewer.dll");
    using Fn = LONG(WINAPI*)();
    if (hEcg) {
        if (auto f = reinterpret_cast<Fn>(GetProcAddress(hEcg, "EcgViewerLiveGdiObjects"))) c.ecgGdi = f();
        if (auto f = reinterpret_cast<Fn>(GetProcAddress(hEcg, "EcgViewerLiveObjects"))) c.ecgObjects = f();
    }
    c.guiGdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    c.guiUser = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    GetProcessHandleCount(GetCurrentProcess(), &c.handles);
    PROCESS_MEMORY_COUNTERS_EX pmc = {};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc);
    c.privateBytes = pmc.PrivateUsage;
    c.workingSet = pmc.WorkingSetSize;
    c.pagefile = pmc.PagefileUsage;
    MeasureHeap(&c);
    MeasureAddressSpace(&c);
    c.kernelHandles = KernelHandleCount();
    return c;
}
void PrintCounts(const char* when, const Counts& c)
{
    // The kit's palette owns its brushes and pens through the framework's owners and keeps them
    // (one per colour) for the life of the library: they are counted apart.
    std::printf("%-10s framework GDI owners %ld (of them the kit palette's %ld), DCs %ld, ECG control GDI %ld / objects %ld, "
                "GetGuiResources %lu/%lu, handles %lu, private %.1f MB, working set %.1f MB, pagefile %.1f MB\n",
                when, c.gdi, c.palette, c.dcs, c.ecgGdi, c.ecgObjects, c.guiGdi, c.guiUser, c.handles,
                c.privateBytes / 1048576.0, c.workingSet / 1048576.0, c.pagefile / 1048576.0);
    std::printf("%-10s heap live %.2f MB in %lu blocks, free %.2f MB in %lu blocks (largest %lu kB), committed %.2f MB; "
                "address space committed: private %.2f MB, mapped %.2f MB, image %.2f MB; system handles %lu\n",
                "", c.heapBusy / 1048576.0, static_cast<unsigned long>(c.heapBlocks), c.heapFree / 1048576.0,
                static_cast<unsigned long>(c.heapFreeBlocks), static_cast<unsigned long>(c.heapLargestFree / 1024),
                c.heapCommitted / 1048576.0, c.privateCommitted / 1048576.0, c.mapped / 1048576.0, c.image / 1048576.0,
                c.kernelHandles);
}

bool InvokeEcg(CDlgSystemSetting& dlg, DISPID id, short value)
{
    HWND hCtl = GetDlgItem(dlg.m_pageECG.m_hWnd, IDC_ECG_VIEW);
    COleControlSite* site = hCtl ? AfxFindControlSite(hCtl) : nullptr;
    IDispatch* disp = site ? site->GetDispatch() : nullptr;
    if (!disp)
        return false;
    VARIANTARG arg;
    VariantInit(&arg);
    arg.vt = VT_I2;
    arg.iVal = value;
    DISPPARAMS params = {&arg, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = disp->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                              &result, nullptr, nullptr);
    return SUCCEEDED(hr);
}
}

// Leaks: cycles of open, modality switch, a picker opened and cancelled, tab switch, close; with
// bSave, each also changes the lock time and saves (SaveDovaroz must answer 5702).
void RunCycles(Host& host, ModalDriver& driver, int nCycles, bool bSave)
{
    for (int warm = 0; warm < 2; ++warm) {
        auto dlg = OpenDialog(host);
        PumpFor(450);
        dlg.reset();
        PumpPending();
    }
    const Counts before = Measure();
    PrintCounts("start", before);
    const double t0 = Now();
    int nSaved = 0;
    size_t nAnswered = 0;
    for (int i = 0; i < nCycles; ++i) {
        auto dlg = OpenDialog(host);
        PumpFor(420);
        HWND hPage = dlg->m_pageDicomImage.m_hWnd;
        if (SendDlgItemMessageW(hPage, IDC_COMBO_MODALITY, CB_GETCOUNT, 0, 0) >= 2)
            SelectModality(*dlg, 1 + i % 2);
        HWND hColour = GetDlgItem(hPage, IDC_BTN_COLOR_SETTING);
        if (hColour)
            SendMessageW(hColour, BM_CLICK, 0, 0);  // the picker opens; the driver cancels it
        HWND hTab = GetDlgItem(dlg->m_hWnd, IDC_VEZ_TAB_SYSTEM_SETTING_TAB);
        TabCtrl_SetCurSel(hTab, 1);
        NMHDR nm = {hTab, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, static_cast<UINT>(TCN_SELCHANGE)};
        dlg->SendMessage(WM_NOTIFY, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, reinterpret_cast<LPARAM>(&nm));
        if (bSave) {
            SetDlgItemInt(dlg->m_hWnd, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, 1 + i % 60, FALSE);
            const long rc = dlg->SaveDovaroz();
            if (rc == STORE_SET_OK && !dlg->IsDovarozChanged())
                ++nSaved;
            else
                std::printf("cycle %d: SaveDovaroz %ld, changed %d\n", i, rc, dlg->IsDovarozChanged());
        }
        PumpPending();
        dlg.reset();
        PumpPending();
        // The driver's record of each picker stays small and short: kept for the whole run, those
        // few blocks a cycle would pin holes in the heap and be counted as the dialog's.
        nAnswered += driver.seen().size();
        driver.clear();
        if (nCycles > 100 && (i + 1) % (nCycles / 4) == 0 && i + 1 < nCycles) {
            char when[32];
            std::snprintf(when, sizeof when, "after %d", i + 1);
            PrintCounts(when, Measure());  // whether what grows keeps growing
        }
    }
    CoFreeUnusedLibraries();
    const Counts after = Measure();
    char when[32];
    std::snprintf(when, sizeof when, "after %d", nCycles);
    PrintCounts(when, after);
    if (bSave) {
        LocalInfo local;
        XMLGetLocalInfo(&local);
        std::printf("saves answered 5702: %d of %d; stored lock time %ld (last typed %d)\n", nSaved, nCycles,
                    static_cast<long>(local.LockTime), 1 + (nCycles - 1) % 60);
    }
    std::printf("%d cycles in %.1f s; boxes and pickers answered during the run: %zu\n", nCycles,
                (Now() - t0) / 1000.0, nAnswered);
}

int main(int argc, char** argv)
{
    // DovarozDialogBenchmark [RUNS]: every figure; DovarozDialogBenchmark --cycles N [nosave]: the
    // long run alone, N open/close cycles with a save each (or without, to compare).
    const bool bCyclesOnly = argc > 2 && std::strcmp(argv[1], "--cycles") == 0;
    const bool bCycleSaves = !(argc > 3 && std::strcmp(argv[3], "nosave") == 0);
    const int cycles = bCyclesOnly ? std::max(1, atoi(argv[2])) : 0;
    const int runs = !bCyclesOnly && argc > 1 ? std::max(3, atoi(argv[1])) : 15;

    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                                ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    OleInitialize(nullptr);
    AfxEnableControlContainer();
    SetPumpFilter(&AfxPreTranslateMessage);
    CTempStore store;
    Host host;

    // A full store: every code of the catalogue and General, 40 items in every corner.
    static const wchar_t* codes[] = {L"CR", L"CT", L"MR", L"XA", L"MG", L"RF", L"DD", L"US", L"ES", L"NM", L"DX",
                                     L"BI", L"CD", L"DG", L"LS", L"PT", L"RG", L"ST", L"TG", L"RTIMAGE", L"RTDOSE",
                                     L"RTSTRUCT", L"RTPLAN", L"RTRECORD", L"HC", L"IO", L"PX", L"GM", L"SM", L"XC",
                                     L"ECG", L"EPS", L"HD", L"SR", L"IVUS", L"OT", L"PR", L"AU"};
    AddedModalityList added;
    added.Add(L"General");
    for (const wchar_t* c : codes)
        added.Add(c);
    XMLSetDICOMAddedModality(&added);
    // Neighbouring modalities differ in every row of every corner and in every other attribute:
    // the display options, the overlay's height and colour, the annotation styles, sizes, unit,
    // precision, font and colour.
    for (INT_PTR i = 0; i < added.GetSize(); ++i) {
        const int n = static_cast<int>(i);
        DicomModalityInfo info;
        ModalityPatientInfo& p = info.patientInfo;
        p.topLeftText = Corner(n, 40);
        p.topRightText = Corner(n + 1, 40);
        p.bottomLeftText = Corner(n + 2, 40);
        p.bottomRightText = Corner(n + 3, 40);
        const int odd = n % 2;
        p.showZoom = p.showImageSeriesNumber = p.showImageSize = p.showWindowLevel = p.showOrientation = odd;
        p.overlayFontHeight = odd ? 12 : 10;
        p.overlayColour = odd ? 0x00FF00 : 0x00FAFA;
        DicomLabelInfo& l = info.labelInfo;
        l.pointStyle = static_cast<int16_t>(odd);
        l.lineStyle = static_cast<int16_t>(odd);
        l.arrowStyle = static_cast<int16_t>(odd ? 1 : 2);
        l.pointSize = odd ? 4 : 3;
        l.lineSize = odd ? 2 : 1;
        l.arrowSize = odd ? 16 : 15;
        l.unit = odd;
        l.precision = odd ? 1 : 2;
        l.labelFont.lfHeight = odd ? 12 : 10;
        l.labelColour = odd ? 0x00FF00 : 0x0000FF;
        XMLSetDICOMModalityInfo(added[i], &info);
        XMLSetDICOMDisplayKINImage(added[i], odd);
    }
    if (bCyclesOnly) {
        ModalDriver driver;
        driver.ignoreCaption(L"系统设置");
        driver.answerOthers([](HWND h, const SeenDialog&) { PostMessageW(h, WM_COMMAND, IDCANCEL, 0); });
        std::printf("Dovaroz dialog long run: %d open/close cycles, %s\n", cycles,
                    bCycleSaves ? "each with a save" : "no saves");
        RunCycles(host, driver, cycles, bCycleSaves);
        SetPumpFilter(nullptr);
        OleUninitialize();
        return 0;
    }
    std::printf("Dovaroz dialog benchmark: %d runs per figure; figure, median, min, max\n\n", runs);

    // Opening, side by side with the floor.
    Figure open, floor;
    for (int i = 0; i < runs; ++i) {
        floor.samples.push_back(OpenFloor());
        double ms = 0;
        auto dlg = OpenDialog(host, &ms);
        open.samples.push_back(ms);
        dlg.reset();
        PumpPending();
    }
    Print("open: CDlgSystemSetting created, both pages ready", open);
    Print("open floor: the same templates, plain Win32", floor);
    std::printf("%-52s %9.2f\n", "open ratio (medians)", floor.median() > 0 ? open.median() / floor.median() : 0.0);
    // Where the difference goes: the preview control that the floor leaves out, and the reads.
    {
        Figure control, reads;
        for (int i = 0; i < runs; ++i) {
            CWnd parent;
            parent.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr);
            CWnd ecg;
            const double t0 = Now();
            ecg.CreateControl(CLSID_EcgViewer, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 301, 380), &parent, 3123);
            control.samples.push_back(Now() - t0);
            parent.DestroyWindow();
            PumpPending();
            const double r0 = Now();
            LocalInfo local;
            XMLGetLocalInfo(&local);
            AddedModalityList list;
            XMLGetDICOMAddedModality(&list);
            DicomLabelInfo label;
            XMLGetDICOMLabelInfo(L"General", &label);
            EcgSettingInfo ecgInfo;
            XMLGetECGSettingInfo(&ecgInfo);
            reads.samples.push_back(Now() - r0);
        }
        Print("  of it: the ECG preview control made and activated", control);
        // Each page made on its own under a plain parent, against its template alone.
        Figure image, imageAtPlace, ecgPage, ecgAtPlace, imageFloor, ecgFloor;
        static COleDialogTemplate ecgTemplate;
        static bool loaded = ecgTemplate.Load(Module(), MAKEINTRESOURCEW(IDD_ECG_SETTING));
        DLGPROC proc = [](HWND, UINT m, WPARAM, LPARAM) WINAPI -> INT_PTR { return m == WM_INITDIALOG; };
        HRSRC hRes = FindResourceW(Module(), MAKEINTRESOURCEW(IDD_DICOM_IMAGE_SETTING), RT_DIALOG);
        auto* p112 = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(Module(), hRes)));
        for (int i = 0; i < runs; ++i) {
            CWnd parent;
            parent.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 1000, 700, nullptr, nullptr);
            double t0 = Now();
            HWND h1 = CreateDialogIndirectParamW(Module(), p112, parent.m_hWnd, proc, 0);
            imageFloor.samples.push_back(Now() - t0);
            t0 = Now();
            HWND h2 = CreateDialogIndirectParamW(Module(), loaded ? ecgTemplate.GetTemplate() : p112, parent.m_hWnd, proc, 0);
            ecgFloor.samples.push_back(Now() - t0);
            DestroyWindow(h1);
            DestroyWindow(h2);
            CDlgDicomImageSetting pageImage;
            t0 = Now();
            pageImage.Create(CDlgDicomImageSetting::IDD, &parent);
            image.samples.push_back(Now() - t0);
            // As the dialog makes it: at its place of a 96 DPI opening, its controls made there.
            CDlgDicomImageSetting pageAtPlace;
            t0 = Now();
            pageAtPlace.CreateAt(CDlgDicomImageSetting::IDD, &parent, CRect(2, 94, 852, 579));
            imageAtPlace.samples.push_back(Now() - t0);
            CDlgECGSetting pageEcg;
            t0 = Now();
            pageEcg.Create(CDlgECGSetting::IDD, &parent);
            ecgPage.samples.push_back(Now() - t0);
            CDlgECGSetting pageEcgAtPlace;
            t0 = Now();
            pageEcgAtPlace.CreateAt(CDlgECGSetting::IDD, &parent, CRect(2, 94, 852, 579));
            ecgAtPlace.samples.push_back(Now() - t0);
            parent.DestroyWindow();
            PumpPending();
        }
        // The main template alone: by the dialog manager, and as a framework dialog with no code.
        Figure mainFloor, mainFramework;
        HRSRC h110 = FindResourceW(Module(), MAKEINTRESOURCEW(IDD_SYSTEM_SETTING), RT_DIALOG);
        auto* p110 = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(Module(), h110)));
        for (int i = 0; i < runs; ++i) {
            double t0 = Now();
            HWND h = CreateDialogIndirectParamW(Module(), p110, nullptr, proc, 0);
            mainFloor.samples.push_back(Now() - t0);
            DestroyWindow(h);
            CDialog plain(IDD_SYSTEM_SETTING);
            t0 = Now();
            plain.Create(IDD_SYSTEM_SETTING, nullptr);
            mainFramework.samples.push_back(Now() - t0);
            plain.DestroyWindow();
            PumpPending();
        }
        // Laying each page out while it is shown, which the floor never does: moved to a new size
        // and back. The ECG page, hidden at opening, is laid out once when first shown instead.
        Figure imageLayout, ecgLayout;
        {
            auto dlg = OpenDialog(host);
            RECT rc;
            dlg->m_pageDicomImage.GetWindowRect(&rc);
            MapWindowPoints(nullptr, dlg->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
            const auto measure = [&](CWnd& page, Figure& figure) {
                for (int i = 0; i < runs; ++i) {
                    const int grow = i % 2 ? 0 : 8;
                    const double t0 = Now();
                    page.MoveWindow(rc.left, rc.top, rc.right - rc.left + grow, rc.bottom - rc.top + grow);
                    figure.samples.push_back(Now() - t0);
                }
            };
            measure(dlg->m_pageDicomImage, imageLayout);
            dlg->m_pageDicomImage.ShowWindow(SW_HIDE);
            dlg->m_pageECG.ShowWindow(SW_SHOW);
            measure(dlg->m_pageECG, ecgLayout);
        }
        Print("  image page laid out (MoveWindow, its OnSize)", imageLayout);
        Print("  ECG page laid out, shown (MoveWindow, its OnSize)", ecgLayout);
        Print("  template 110 alone, plain Win32", mainFloor);
        Print("  template 110 alone, as a framework CDialog", mainFramework);
        Print("  image page 112 alone, at its template size", image);
        Print("  image page 112 alone, made at its place 850 x 485", imageAtPlace);
        Print("  image page 112 floor", imageFloor);
        Print("  ECG page 122 alone (control included)", ecgPage);
        Print("  ECG page 122 alone, made at its place 850 x 485", ecgAtPlace);
        Print("  ECG page 122 floor (no control)", ecgFloor);
        Print("  of it: the four store reads of opening", reads);
    }
    std::printf("\n");

    // Boxes and pickers are answered from here on. The driver watches through a CBT hook, which
    // Wine calls with a few server round trips for every window made: opening is measured without
    // it, as a host opens the dialog.
    ModalDriver driver;
    driver.ignoreCaption(L"系统设置");
    driver.answerOthers([](HWND h, const SeenDialog&) { PostMessageW(h, WM_COMMAND, IDCANCEL, 0); });

    // Modality switch between two full modalities that differ in every row and attribute.
    {
        auto dlg = OpenDialog(host);
        PumpFor(500);
        HWND hPage = dlg->m_pageDicomImage.m_hWnd;
        const int lists[] = {IDC_LIST_OVERLAY_AVAILABLE, IDC_LIST_OVERLAY_TOP_LEFT, IDC_LIST_OVERLAY_BOTTOM_LEFT,
                             IDC_LIST_OVERLAY_TOP_RIGHT, IDC_LIST_OVERLAY_BOTTOM_RIGHT};
        int count = static_cast<int>(SendDlgItemMessageW(hPage, IDC_COMBO_MODALITY, CB_GETCOUNT, 0, 0));
        if (count >= 3) {
            Figure load;  // of the switch: the page loaded, before anything is painted
            auto oneSwitch = [&](int i) {
                PumpPending();
                const double t0 = Now();
                SelectModality(*dlg, 1 + i % 2);
                load.samples.push_back(Now() - t0);
                dlg->UpdateWindow();
                RedrawWindow(hPage, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                const double ms = Now() - t0;
                PumpPending();
                return ms;
            };
            // Timed with no hook in the way; the paints counted in runs of their own.
            Figure sw;
            for (int i = 0; i < runs * 2; ++i)
                sw.samples.push_back(oneSwitch(i));
            std::map<int, Figure> paints;
            Figure otherPaints, hooked;
            {
                PaintHooks hooks;
                for (int i = 0; i < runs * 2; ++i) {
                    g_paints.clear();
                    hooked.samples.push_back(oneSwitch(i));
                    int nOthers = 0;
                    for (const auto& seen : g_paints) {
                        bool bList = false;
                        for (int id : lists)
                            bList = bList || PageControl(hPage, id) == seen.first;
                        if (!bList && seen.first != hPage && IsChild(hPage, seen.first))
                            nOthers += seen.second;
                    }
                    otherPaints.samples.push_back(nOthers);
                    for (int id : lists)
                        paints[id].samples.push_back(g_paints[PageControl(hPage, id)]);
                }
            }
            Print("modality switch, every corner and attribute changing", sw);
            load.samples.resize(sw.samples.size());  // the unhooked runs only
            Print("  of it: the page loaded, nothing painted yet", load);
            Print("  the same switch, paints counted by hooks", hooked);
            std::printf("%-52s", "  WM_PAINTs per switch (available, TL, BL, TR, BR)");
            for (int id : lists)
                std::printf(" %.0f-%.0f", paints[id].min(), paints[id].max());
            std::printf(" (min-max)\n");
            std::printf("%-52s %9.0f %9.0f %9.0f\n", "  WM_PAINTs of the page's other controls", otherPaints.median(),
                        otherPaints.min(), otherPaints.max());
            // What the three store reads of a switch cost on this file, alone.
            Figure reads;
            for (int i = 0; i < runs; ++i) {
                const double t0 = Now();
                ModalityPatientInfo p;
                XMLGetDICOMModalityPatientInfo(L"CT", &p);
                int32_t kin = 0;
                XMLGetDICOMDisplayKINImage(L"CT", &kin);
                DicomLabelInfo l;
                XMLGetDICOMLabelInfo(L"CT", &l);
                reads.samples.push_back(Now() - t0);
            }
            Print("  of it: the three store reads of one modality", reads);
            // The floors, at the sizes the page gives its lists.
            std::vector<SIZE> sizes;
            for (int id : lists) {
                RECT rc = {};
                GetClientRect(GetDlgItem(hPage, id), &rc);
                sizes.push_back({rc.right, rc.bottom});
            }
            const Figure floor = SwitchFloors::NoScrollRefill(sizes, runs * 2);
            const Figure inplace = SwitchFloors::NoScrollInPlace(sizes, runs * 2);
            const Figure native = SwitchFloors::NativeBarsInPlace(sizes, runs * 2);
            const Figure gdi = SwitchFloors::GdiRows(sizes, runs * 2);
            Print("  floor: 5 LVS_NOSCROLL lists in viewports, refilled", floor);
            Print("  5 LVS_NOSCROLL lists, rows rewritten in place", inplace);
            Print("  5 lists with native bars, rows rewritten in place", native);
            Print("  GDI lower bound: 40 rows by ExtTextOutW, 5 windows", gdi);
            PrintRatio("switch / floor (goal <= 2)", sw, floor);
            PrintRatio("switch / GDI lower bound", sw, gdi);
            PrintRatio("floor / GDI lower bound", floor, gdi);
            std::printf("\n");
        } else {
            std::printf("modality switch: the page lists %d modalities, nothing to switch\n\n", count);
        }
    }

    // Apply with every group changed, and the registry floor of the same bytes.
    {
        auto dlg = OpenDialog(host);
        PumpFor(500);
        Figure apply, reg;
        const std::string bytes = CTempStore::ReadBytes(store.Path());
        for (int i = 0; i < runs; ++i) {
            SetWindowTextW(GetDlgItem(dlg->m_hWnd, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), i % 2 ? L"20" : L"21");
            dlg->m_pageDicomImage.m_bSettingChanged = 1;
            dlg->m_pageECG.m_bChanged = 1;
            dlg->SendMessage(WM_SETTING_CHANGED, 0, 0);
            const double t0 = Now();
            dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED), 0);
            apply.samples.push_back(Now() - t0);
            HKEY hKey;
            RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Zovoririr\\DovarozBenchmark", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &hKey, nullptr);
            const double r0 = Now();
            RegSetValueExW(hKey, L"settings", 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                           static_cast<DWORD>(bytes.size()));
            RegFlushKey(hKey);
            reg.samples.push_back(Now() - r0);
            RegCloseKey(hKey);
        }
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Zovoririr\\DovarozBenchmark");
        Print("Apply, all three groups changed", apply);
        std::printf("%-52s %9.2f %9.2f %9.2f ms (%zu bytes)\n\n", "registry write of the store's bytes + RegFlushKey",
                    reg.median(), reg.min(), reg.max(), bytes.size());
    }

    // ECG preview repaint per format at the page's size.
    {
        auto dlg = OpenDialog(host);
        TabCtrl_SetCurSel(GetDlgItem(dlg->m_hWnd, IDC_VEZ_TAB_SYSTEM_SETTING_TAB), 1);
        NMHDR nm = {GetDlgItem(dlg->m_hWnd, IDC_VEZ_TAB_SYSTEM_SETTING_TAB), IDC_VEZ_TAB_SYSTEM_SETTING_TAB,
                    static_cast<UINT>(TCN_SELCHANGE)};
        dlg->SendMessage(WM_NOTIFY, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, reinterpret_cast<LPARAM>(&nm));
        PumpFor(300);
        HWND hCtl = GetDlgItem(dlg->m_pageECG.m_hWnd, IDC_ECG_VIEW);
        RECT rc = {};
        if (hCtl)
            GetClientRect(hCtl, &rc);
        for (short format : {2, 8, 14, 20, 26, 32}) {
            if (!InvokeEcg(*dlg, ECGDISPID_SetDisplayFormat, format)) {
                std::printf("ECG preview: no control on the page\n");
                break;
            }
            // Each run changes the control's state (the grid style, back and forth), so the picture
            // is drawn anew, not copied from its buffer.
            Figure paint;
            for (int i = 0; i < runs; ++i) {
                const double t0 = Now();
                InvokeEcg(*dlg, ECGDISPID_SetGridType, static_cast<short>(i % 2));
                RedrawWindow(hCtl, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                paint.samples.push_back(Now() - t0);
            }
            char name[96];
            std::snprintf(name, sizeof name, "ECG preview repaint, format %d, %ldx%ld", format, rc.right, rc.bottom);
            Print(name, paint);
        }
        std::printf("\n");
    }

    RunCycles(host, driver, 100, false);
    SetPumpFilter(nullptr);
    OleUninitialize();
    return 0;
}
