// A helper program started by a test: its standard output collected by a thread, so the child
// never blocks on a full pipe, and its end awaited or forced.
#pragma once
#include <windows.h>
#include <mutex>
#include <string>
#include <thread>

class CChildProcess
{
public:
    CChildProcess() = default;
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts the program beside the test executable with the given arguments (already quoted).
    bool Start(const std::wstring& strProgram, const std::wstring& strArguments);
    // The exit code, or -1 if it did not end within nTimeoutMs (it is then killed).
    int Wait(DWORD nTimeoutMs);
    bool IsRunning() const { return m_hProcess && WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT; }
    // Ends it at once, as a crash or a power cut would, and waits until it is gone.
    void Kill();
    // Everything written to standard output so far, as UTF-8 decoded.
    std::wstring Output();

    static std::wstring BesideMe(const std::wstring& strName);

private:
    void Close();

    HANDLE m_hProcess = nullptr;
    HANDLE m_hRead = nullptr;
    std::thread m_reader;
    std::mutex m_lock;
    std::string m_output;
};
