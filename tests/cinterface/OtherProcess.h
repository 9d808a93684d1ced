// A host program run in a process of its own and driven from the test's: its settings dialog found,
// its windows sent messages that are answered there, its end waited for.
#pragma once
#include <windows.h>
#include <string>

// The settings dialog process nProcess shows, other than hSkip; null after 30 s.
HWND WaitForDialogOf(DWORD nProcess, HWND hSkip);
// Whether hWnd went within 30 s.
bool WaitUntilGone(HWND hWnd);
// A message to a window of the other process, answered there; false when it was not within 30 s.
bool SendTo(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The folder of the test program, where the build puts every program and DLL.
std::wstring ProgramFolder();

// A process started from a command line, ended with the test if it is still running.
class CChildProcess
{
public:
    // hOutput, when given, receives the process's standard output and error.
    explicit CChildProcess(std::wstring command, HANDLE hOutput = nullptr);
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    bool Started() const { return m_pi.hProcess != nullptr; }
    DWORD Id() const { return m_pi.dwProcessId; }
    // Its exit code once it has ended within ms; STILL_ACTIVE otherwise.
    DWORD Wait(DWORD ms);

private:
    PROCESS_INFORMATION m_pi = {};
};
