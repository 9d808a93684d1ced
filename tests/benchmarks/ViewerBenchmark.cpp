// Figures of the demo host's DICOM viewer under Wine (reported, never asserted), for each image of
// the build's viewer-bench folder: open to first paint against DCMTK's decode of the same frame
// alone, a window/level drag frame and a zoom frame against one StretchDIBits of the finished
// bitmap, the cine frame time and the frames a play at the file's rate shows, and the peak
// working set against the decoded image. Each image is measured in a process of its own (this
// program again, with --file), so that each peak is its own.
#include "BenchFigure.h"
#include "CDicomAttributes.h"
#include "CDicomCodecs.h"
#include "CDicomFileSource.h"
#include "CDicomParser.h"
#include "CDicomViewerWnd.h"
#include "Duzorivu.h"
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include <commctrl.h>
#include <psapi.h>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {
void Print(const char* name, const BenchFigure& f, const char* unit = "ms")
{
    std::printf("  %-50s %9.2f %9.2f %9.2f %s (%zu runs)\n", name, f.median(), f.min(), f.max(), unit, f.samples.size());
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::string Utf8(const CString& s)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), &bytes[0], n, nullptr, nullptr);
    return bytes;
}

double PeakMb()
{
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.PeakWorkingSetSize / 1048576.0;
}

int Number(const CDicomImage& image, UINT nTag, int nDefault)
{
    CString text = image.ElementText(nTag);
    return text.IsEmpty() ? nDefault : _wtoi(text);
}

// DCMTK alone: the file read and the first frame's pixel values decoded into a buffer.
double DecodeFloor(const std::wstring& strPath, size_t* pFrameBytes)
{
    CDicomCodecs::EnsureRegistered();  // the decoders the viewer reads with
    std::string path(strPath.begin(), strPath.end());
    const double t0 = NowMs();
    DcmFileFormat file;
    if (file.loadFile(path.c_str()).bad())
        return -1;
    DcmDataset* ds = file.getDataset();
    DcmElement* pixels = nullptr;
    Uint32 size = 0, start = 0;
    OFString colourModel;
    if (ds->findAndGetElement(DCM_PixelData, pixels).bad() || pixels->getUncompressedFrameSize(ds, size).bad())
        return -1;
    std::vector<char> frame(size);
    if (pixels->getUncompressedFrame(ds, 0, start, frame.data(), size, colourModel).bad())
        return -1;
    *pFrameBytes = size;
    return NowMs() - t0;
}

// One StretchDIBits of a finished bitmap of the image's size, at the fit zoom, into a memory
// bitmap of the viewer's client size: the least a paint of the image does.
BenchFigure StretchFloor(HWND hwnd, int w, int h, int nMode, int nBits, int nRuns)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    HDC hdc = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(hdc);
    HBITMAP bmp = CreateCompatibleBitmap(hdc, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    std::vector<DWORD> bgra(static_cast<size_t>(w) * h, 0x00808080);  // as many bytes as 8 bits need, or more
    struct { BITMAPINFOHEADER header; RGBQUAD colours[256]; } bi = {};
    bi.header = {sizeof bi.header, w, -h, 1, static_cast<WORD>(nBits), BI_RGB};
    for (int i = 0; i < 256; ++i)
        bi.colours[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    bi.header.biClrUsed = nBits == 8 ? 256 : 0;
    double z = std::min(rc.right / double(w), rc.bottom / double(h));
    int dw = static_cast<int>(w * z), dh = static_cast<int>(h * z);
    SetStretchBltMode(mem, nMode);
    BenchFigure f;
    for (int i = 0; i < nRuns; ++i) {
        const double t0 = NowMs();
        StretchDIBits(mem, (rc.right - dw) / 2, (rc.bottom - dh) / 2, dw, dh, 0, 0, w, h, bgra.data(),
                      reinterpret_cast<const BITMAPINFO*>(&bi), DIB_RGB_COLORS, SRCCOPY);
        GdiFlush();
        f.samples.push_back(NowMs() - t0);
    }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(hwnd, hdc);
    return f;
}

// The frame the last paint showed, from the overlay's "帧 N/M"; 0 when the viewer shows none.
int ShownFrame(const CDicomViewerWnd& viewer)
{
    for (const DrawnText& d : viewer.LastDrawn()) {
        const wchar_t* p = wcsstr(d.strText, L"帧 ");
        if (p)
            return _wtoi(p + 2);
    }
    return 0;
}

void Cine(CDicomViewerWnd& viewer, int nFrames, double dRate, int nRuns)
{
    if (ShownFrame(viewer) == 0) {
        std::printf("  cine: not measured, the viewer shows no frame number (one frame of %d shown)\n", nFrames);
        return;
    }
    BenchFigure step;
    for (int i = 0; i < nRuns * 2; ++i) {
        const double t0 = NowMs();
        viewer.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
        viewer.UpdateWindow();
        step.samples.push_back(NowMs() - t0);
    }
    Print("frame step (PageDown) and its paint", step);
    // A play of the whole file at its own rate, with the frames each paint showed counted.
    viewer.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    viewer.UpdateWindow();
    int first = ShownFrame(viewer), last = first, shown = 0, skipped = 0;
    BenchFigure interval;
    double lastAt = NowMs();
    const double t0 = lastAt, length = 1000.0 * nFrames / dRate;
    viewer.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    while (NowMs() - t0 < length + 500) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        Pump();
        int now = ShownFrame(viewer);
        if (now != last) {
            const double at = NowMs();
            ++shown;
            skipped += (now > last ? now - last : now + nFrames - last) - 1;
            interval.samples.push_back(at - lastAt);
            lastAt = at;
            last = now;
        }
    }
    viewer.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    Print("cine: time between frames shown", interval);
    const double elapsed = (lastAt - t0) / 1000;
    std::printf("  cine at the file's %.1f frames/s: %d frames shown from frame %d in %.2f s (%.1f a second), %d "
                "skipped (goal 0)\n", dRate, shown, first, elapsed, elapsed > 0 ? shown / elapsed : 0.0, skipped);
}

int MeasureFile(const std::wstring& strPath, int nRuns)
{
    wchar_t folder[MAX_PATH], store[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wsprintfW(store, L"%sviewer-bench-%lu.xml", folder, GetCurrentProcessId());
    SetEnvironmentVariableW(DUZORIVU_STORE_ENV, store);
    CDicomViewerWnd viewer;
    if (!viewer.CreateViewer(nullptr))
        return 2;
    viewer.UpdateWindow();
    // A small image first, so that the peak below counts the image and not the code, fonts and
    // settings a first image brings in.
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring warm(exe);
    viewer.OpenFile(warm.substr(0, warm.find_last_of(L'\\')) + L"\\viewer-data\\CT_small.dcm");
    viewer.UpdateWindow();
    Pump();
    const double base = PeakMb();
    BenchFigure open;
    auto openOnce = [&]() {
        const double t0 = NowMs();
        BOOL ok = viewer.OpenFile(strPath);
        viewer.UpdateWindow();
        open.samples.push_back(NowMs() - t0);
        if (!ok)
            std::printf("  cannot open: %s\n", Utf8(viewer.Message()).c_str());
        Pump();
        return ok;
    };
    if (!openOnce())
        return 1;
    const double afterOpen = PeakMb();
    const CDicomImage& image = *viewer.Image();
    const int w = image.Width(), h = image.Height(), frames = Number(image, 0x00280008, 1);
    const int samples = Number(image, 0x00280002, 1), bits = Number(image, 0x00280100, 8);
    const double frameMb = double(w) * h * samples * (bits / 8) / 1048576.0;
    std::printf("  %d x %d, %d sample(s) of %d bits, %d frame(s)\n", w, h, samples, bits, frames);
    CRect rc;
    viewer.GetClientRect(&rc);
    const LPARAM centre = MAKELPARAM(rc.Width() / 2, rc.Height() / 2);
    BenchFigure drag;
    viewer.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, centre);
    for (int i = 0; i < nRuns * 4; ++i) {
        const double t0 = NowMs();
        viewer.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(rc.Width() / 2 + (i % 16) * 3, rc.Height() / 2 + (i % 8) * 2));
        viewer.UpdateWindow();
        drag.samples.push_back(NowMs() - t0);
    }
    viewer.SendMessage(WM_RBUTTONUP, 0, centre);
    Print("window/level drag frame (move and paint)", drag);
    BenchFigure zoom;
    POINT screen = {rc.Width() / 2, rc.Height() / 2};
    viewer.ClientToScreen(&screen);
    for (int i = 0; i < nRuns * 4; ++i) {
        const double t0 = NowMs();
        viewer.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, i % 2 ? -WHEEL_DELTA : WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
        viewer.UpdateWindow();
        zoom.samples.push_back(NowMs() - t0);
    }
    Print("zoom frame (wheel and paint)", zoom);
    viewer.FitToWindow();
    viewer.UpdateWindow();
    if (frames > 1) {
        double rate = 25;
        CString frameTime = image.ElementText(0x00181063), cineRate = image.ElementText(0x00180040);
        if (!frameTime.IsEmpty() && _wtof(frameTime) > 0)
            rate = 1000.0 / _wtof(frameTime);
        else if (!cineRate.IsEmpty() && _wtoi(cineRate) > 0)
            rate = _wtoi(cineRate);
        Cine(viewer, frames, rate, nRuns);
    }
    // The peak of one image open and shown, before the floors (which make bitmaps of their own)
    // and the opens timed below (which hold the old image while the new one is read).
    const double peak = PeakMb() - base;
    std::printf("  peak working set over the viewer with a small image: %.1f MB after the open, %.1f MB after "
                "dragging, zooming and playing; decoded image %.1f MB a frame, %.1f MB all frames; peak / decoded "
                "(all frames): %.2f (goal <= 3)\n",
                afterOpen - base, peak, frameMb, frameMb * frames, peak / (frameMb * frames));
    // The floors of a paint: what StretchDIBits costs for a bitmap of the image's size, 32 bits a
    // pixel (as the viewer paints) and 8 (which the viewer does not: Wine converts it whole first).
    const BenchFigure stretch = StretchFloor(viewer.m_hWnd, w, h, COLORONCOLOR, 32, nRuns * 4);
    Print("floor: one StretchDIBits, 32 bits, COLORONCOLOR", stretch);
    Print("floor: one StretchDIBits, 8 bits, COLORONCOLOR", StretchFloor(viewer.m_hWnd, w, h, COLORONCOLOR, 8, nRuns * 4));
    Print("floor: one StretchDIBits, 32 bits, HALFTONE", StretchFloor(viewer.m_hWnd, w, h, HALFTONE, 32, nRuns));
    for (int i = 1; i < nRuns; ++i)
        openOnce();
    Print("open to first paint", open);
    // Where an open goes: the file read into DCMTK's objects and checked, the rendering at the
    // file's window, the settings of its modality, and the paint.
    BenchFigure load, parse, render, attributes, settings, paint;
    for (int i = 0; i < nRuns; ++i) {
        CString error;
        DcmFileFormat file;
        OFString syntax;
        bool bEnd = false;
        double t0 = NowMs();
        // As Load reads: the values over 4 kB left in the open file.
        DWORD nOpenError = 0;
        if (std::shared_ptr<CDicomFileSource> pSource = CDicomFileSource::Open(strPath, &nOpenError))
            CDicomParser::ReadLeavingLongValues(file, pSource, &syntax, &bEnd, &error);
        parse.samples.push_back(NowMs() - t0);
        t0 = NowMs();
        std::unique_ptr<CDicomImage> p = CDicomImage::Load(strPath, &error);
        load.samples.push_back(NowMs() - t0);
        double c = 0, wd = 1;
        p->DefaultWindow(&c, &wd);
        std::vector<DWORD> pixels;
        // As the viewer renders: a grey image into its bytes, a colour one into 32-bit pixels.
        t0 = NowMs();
        if (p->IsColour())
            p->Render(c, wd, pixels);
        else
            p->RenderGrey(c, wd);
        render.samples.push_back(NowMs() - t0);
        t0 = NowMs();
        CDicomAttributes::Of(p->File());
        attributes.samples.push_back(NowMs() - t0);
        t0 = NowMs();
        CViewerSettings::Read(p->Modality());
        settings.samples.push_back(NowMs() - t0);
        t0 = NowMs();
        viewer.Invalidate(FALSE);
        viewer.UpdateWindow();
        paint.samples.push_back(NowMs() - t0);
    }
    Print("- of it: CDicomImage::Load", load);
    Print("  - of that: the file read into DCMTK's objects", parse);
    Print("- of it: Render at the file's window", render);
    Print("- of it: the attributes over the image's reading", attributes);
    Print("- of it: the stored settings read", settings);
    Print("- of it: a paint of the open image", paint);
    BenchFigure decode;
    size_t frameBytes = 0;
    for (int i = 0; i < nRuns; ++i) {
        double ms = DecodeFloor(strPath, &frameBytes);
        if (ms < 0) {
            std::printf("  decode floor: DCMTK could not decode the first frame in this build\n");
            break;
        }
        decode.samples.push_back(ms);
    }
    if (!decode.samples.empty()) {
        Print("decode floor: DCMTK reads the file, decodes frame 1", decode);
        // An open decodes and paints: its floor is DCMTK's decode and one StretchDIBits together.
        std::printf("  %-50s %9.2f (goal <= 1.3)\n", "open / (decode + StretchDIBits floors), medians",
                    open.median() / (decode.median() + stretch.median()));
    }

    viewer.DestroyWindow();
    DeleteFileW(store);
    return 0;
}
}

int wmain(int argc, wchar_t** argv)
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    if (argc >= 4 && wcscmp(argv[1], L"--file") == 0)
        return MeasureFile(argv[2], _wtoi(argv[3]));
    int runs = argc >= 2 ? std::max(1, _wtoi(argv[1])) : 9;
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe);
    folder = folder.substr(0, folder.find_last_of(L'\\')) + L"\\viewer-bench\\";
    std::printf("DICOM viewer benchmark: %d runs per figure (drag and zoom: %d frames); figure, median, min, max\n",
                runs, runs * 4);
    for (const wchar_t* name : {L"ct-512.dcm", L"cr-3000-jpls.dcm", L"us-100-jpeg.dcm"}) {
        std::printf("\n%ls\n", name);
        std::fflush(stdout);
        wchar_t cmd[MAX_PATH * 3];
        swprintf(cmd, sizeof cmd / sizeof *cmd, L"\"%ls\" --file \"%ls%ls\" %d", exe, folder.c_str(), name, runs);
        STARTUPINFOW si = {sizeof si};
        PROCESS_INFORMATION pi = {};
        if (!CreateProcessW(nullptr, cmd, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
            std::printf("  could not start the measuring process (error %lu)\n", GetLastError());
            continue;
        }
        WaitForSingleObject(pi.hProcess, INFINITE);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    return 0;
}
