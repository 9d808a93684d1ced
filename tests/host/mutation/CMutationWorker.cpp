/*
 * Serves as the child end of a line protocol over standard input and output. Run creates one
 * viewer window, answers "ready" with its memory figures, then opens each path ReadLine returns
 * and sends one line of result through Answer. The window and the process's peak working set carry
 * over from file to file, so the reported peak covers everything opened so far. Crash handlers use
 * the same output, so that a dying process can still say why.
 */
#include "CMutationWorker.h"
#include "BenchFigure.h"
#include "CDicomViewerWnd.h"
#include "Duzorivu.h"
#include <psapi.h>
#include <cstdio>
#include <exception>
#include <string>

namespace {
void Answer(const char* text)
{
    // Written unbuffered so that the supervisor reads each line as it is made, crash or not.
    DWORD n = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(strlen(text)), &n, nullptr);
}

// Formats into a stack buffer and ends the process at once, without running destructors or exit
// handlers in a state that may be damaged.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* p)
{
    char line[96];
    snprintf(line, sizeof line, "crash 0x%08lx at %p\n", p->ExceptionRecord->ExceptionCode,
             p->ExceptionRecord->ExceptionAddress);
    Answer(line);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Both figures are in kB; the peak counts from the start of the process and does not fall. The
// zeroed structure makes a failed query report 0.
void PeakAndCurrent(unsigned long* pPeakKb, unsigned long* pNowKb)
{
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    *pPeakKb = static_cast<unsigned long>(pmc.PeakWorkingSetSize / 1024);
    *pNowKb = static_cast<unsigned long>(pmc.WorkingSetSize / 1024);
}

std::string Utf8(const CString& s)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), &bytes[0], n, nullptr, nullptr);
    // A newline ends an answer and a tab starts its message, so neither may occur inside the text.
    // In UTF-8 these byte values are never part of a longer character.
    for (char& c : bytes)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return bytes;
}

std::wstring Wide(const std::string& s)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
    return w;
}

// Drops carriage returns and accepts a last line without a newline. A blank line returns true with
// an empty path; false means the input ended with nothing read.
bool ReadLine(std::string& line)
{
    line.clear();
    char c = 0;
    DWORD n = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &n, nullptr) && n == 1) {
        if (c == '\n')
            return true;
        if (c != '\r')
            line += c;
    }
    return !line.empty();
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
}

int CMutationWorker::Run()
{
    // Keeps system error boxes from holding a crashed process open, which the supervisor would
    // take for a hang.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(ReportCrash);
    std::set_terminate([] {
        Answer("crash terminate (an exception left the viewer)\n");
        TerminateProcess(GetCurrentProcess(), 3);
    });
    // The viewer reads the settings of each image's modality from a store of the run's own.
    wchar_t folder[MAX_PATH], store[MAX_PATH];
    // The process id gives each of the parallel workers its own store. The variable is set before
    // the viewer is created.
    GetTempPathW(MAX_PATH, folder);
    wsprintfW(store, L"%smutation-store-%lu.xml", folder, GetCurrentProcessId());
    SetEnvironmentVariableW(DUZORIVU_STORE_ENV, store);
    CDicomViewerWnd viewer;
    if (!viewer.CreateViewer(nullptr)) {
        Answer("crash the viewer window could not be made\n");
        return 2;
    }
    // The first paint and the waiting messages are dealt with before measuring, so that their
    // memory is part of the baseline.
    viewer.UpdateWindow();
    Pump();
    unsigned long nPeak = 0, nNow = 0;
    PeakAndCurrent(&nPeak, &nNow);
    char line[160];
    snprintf(line, sizeof line, "ready %lu %lu\n", nPeak, nNow);
    Answer(line);
    std::string path;
    while (ReadLine(path)) {
        const LONG nExceptions = AfxGetBoundaryExceptionCount();
        const double t0 = NowMs();
        BOOL shown = viewer.OpenFile(Wide(path));
        viewer.UpdateWindow();  // the paint that shows the image or the message
        // The next frames, as a user steps to them: a later frame may be the damaged one.
        for (int i = 0; shown && i < 3; ++i) {
            // SendMessage returns after the key has been handled, so stepping the frames is part
            // of the measured time.
            viewer.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
            viewer.UpdateWindow();
        }
        // The time is taken before Pump, while the peak and the exception count are read after it
        // and include what the queued messages caused.
        const double ms = NowMs() - t0;
        Pump();
        PeakAndCurrent(&nPeak, &nNow);
        // A file that opens but leaves no image is answered as "message" with empty text, which
        // the supervisor fails for lack of a reason.
        std::string answer = (shown && viewer.Image()) ? "image" : "message";
        snprintf(line, sizeof line, " %.1f %lu %lu %ld\t", ms, nPeak, nNow, AfxGetBoundaryExceptionCount() - nExceptions);
        answer += line;
        answer += shown ? std::string() : Utf8(viewer.Message());
        answer += "\n";
        Answer(answer.c_str());
    }
    viewer.DestroyWindow();
    DeleteFileW(store);
    return 0;
}
