/*
 * Runs a helper executable from the test's own folder and gathers what it prints. Start connects
 * the child's standard output to a pipe and leaves a thread copying it into m_output until end of
 * file. Wait and Kill join that thread after the process ends, and m_lock guards the text the
 * thread shares with Output.
 */
#include "ChildProcess.h"

CChildProcess::~CChildProcess()
{
    if (m_hProcess && WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT)
        Kill();
    Close();
}

std::wstring CChildProcess::BesideMe(const std::wstring& strName)
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L"\\/") + 1) + strName;
}

bool CChildProcess::Start(const std::wstring& strProgram, const std::wstring& strArguments)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE hWrite = nullptr;
    if (!CreatePipe(&m_hRead, &hWrite, &sa, 0))
        return false;
    // The read end stays in this process; a copy inherited by the child would keep the pipe open
    // for reading after Close.
    SetHandleInformation(m_hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hWrite;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring strPath = BesideMe(strProgram);
    std::wstring strCommand = L"\"" + strPath + L"\" " + strArguments;
    PROCESS_INFORMATION pi = {};
    BOOL bOk = CreateProcessW(strPath.c_str(), &strCommand[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(hWrite);  // the child holds the only write end: end of file when it ends
    if (!bOk)
        return false;
    CloseHandle(pi.hThread);
    m_hProcess = pi.hProcess;
    m_reader = std::thread([this] {
        char buf[4096];
        DWORD n = 0;
        while (ReadFile(m_hRead, buf, sizeof buf, &n, nullptr) && n > 0) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_output.append(buf, n);
        }
    });
    return true;
}

int CChildProcess::Wait(DWORD nTimeoutMs)
{
    if (!m_hProcess)
        return -1;
    if (WaitForSingleObject(m_hProcess, nTimeoutMs) != WAIT_OBJECT_0) {
        Kill();
        return -1;
    }
    // The process can end with bytes still in the pipe; the join lets the reader drain them, so
    // Output is complete afterwards.
    if (m_reader.joinable())
        m_reader.join();
    DWORD nCode = 0;
    GetExitCodeProcess(m_hProcess, &nCode);
    return static_cast<int>(nCode);
}

void CChildProcess::Kill()
{
    if (!m_hProcess)
        return;
    TerminateProcess(m_hProcess, 99);
    WaitForSingleObject(m_hProcess, 10000);
    if (m_reader.joinable())
        m_reader.join();
}

std::wstring CChildProcess::Output()
{
    std::lock_guard<std::mutex> guard(m_lock);
    int n = MultiByteToWideChar(CP_UTF8, 0, m_output.data(), static_cast<int>(m_output.size()), nullptr, 0);
    std::wstring s(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, m_output.data(), static_cast<int>(m_output.size()), &s[0], n);
    return s;
}

void CChildProcess::Close()
{
    // The reader must finish before its handle is closed, and destroying a joinable std::thread
    // terminates the program. The join returns only when the read loop ends, so the destructor
    // kills a running child first.
    if (m_reader.joinable())
        m_reader.join();
    if (m_hRead)
        CloseHandle(m_hRead);
    if (m_hProcess)
        CloseHandle(m_hProcess);
    m_hRead = m_hProcess = nullptr;
}
