/*
 * Polls the desktop's top-level windows for a dialog of a given process, sends to it with a time
 * limit, and owns the process behind it. Both window waits look up to 600 times, 50 ms apart,
 * which makes their 30 s.
 */
#include "OtherProcess.h"
#include "resource.h"
#include <cwchar>

namespace {
const wchar_t kCaption[] = L"系统设置";

struct FoundDialog
{
    DWORD nProcess;
    HWND hSkip;
    HWND hFound;
};

BOOL CALLBACK FindDialogOf(HWND hWnd, LPARAM lParam)
{
    auto* p = reinterpret_cast<FoundDialog*>(lParam);
    DWORD nProcess = 0;
    GetWindowThreadProcessId(hWnd, &nProcess);
    wchar_t caption[16] = {};
    GetWindowTextW(hWnd, caption, 16);
    // The caption alone could fit another window of the process, so the control must be there too.
    if (nProcess == p->nProcess && hWnd != p->hSkip && IsWindowVisible(hWnd) && wcscmp(caption, kCaption) == 0 &&
        GetDlgItem(hWnd, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME)) {
        p->hFound = hWnd;
        // Ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND WaitForDialogOf(DWORD nProcess, HWND hSkip)
{
    for (int i = 0; i < 600; ++i) {
        FoundDialog found = {nProcess, hSkip, nullptr};
        EnumWindows(FindDialogOf, reinterpret_cast<LPARAM>(&found));
        if (found.hFound)
            return found.hFound;
        Sleep(50);
    }
    return nullptr;
}

bool WaitUntilGone(HWND hWnd)
{
    for (int i = 0; i < 600 && IsWindow(hWnd); ++i)
        Sleep(50);
    return !IsWindow(hWnd);
}

bool SendTo(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    // The window's own answer goes to result and is dropped, so an answer of 0 still returns true.
    return SendMessageTimeoutW(hWnd, message, wParam, lParam, SMTO_NORMAL, 30000, &result) != 0;
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s = path;
    return s.substr(0, s.find_last_of(L'\\'));
}

CChildProcess::CChildProcess(std::wstring command, HANDLE hOutput)
{
    STARTUPINFOW si = {sizeof si};
    if (hOutput) {
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = hOutput;
        si.hStdError = hOutput;
    }
    // CreateProcessW may write into the command line, hence the string taken by value. Handles are
    // inherited only when hOutput is given, and it must be inheritable itself.
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, hOutput != nullptr, 0, nullptr, nullptr, &si, &m_pi))
        m_pi = {};
    else
        CloseHandle(m_pi.hThread);
}

CChildProcess::~CChildProcess()
{
    if (!m_pi.hProcess)
        return;
    TerminateProcess(m_pi.hProcess, 99);  // a host left running by a failed step goes with the test
    CloseHandle(m_pi.hProcess);
}

DWORD CChildProcess::Wait(DWORD ms)
{
    // Also what a process that never started returns.
    DWORD nExit = STILL_ACTIVE;
    if (m_pi.hProcess && WaitForSingleObject(m_pi.hProcess, ms) == WAIT_OBJECT_0)
        GetExitCodeProcess(m_pi.hProcess, &nExit);
    return nExit;
}
