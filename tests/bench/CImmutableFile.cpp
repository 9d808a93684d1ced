/*
 * Turns the path into a Unix path once, then runs chattr on it as a child process, from the
 * constructor to set the attribute and from the destructor to clear it. Success is judged by
 * trying to open the file for writing. Without a Unix path, as outside Wine, nothing is run and
 * ok() stays false.
 */
#include "CImmutableFile.h"
#include <cstring>

namespace {

std::string UnixPath(const std::wstring& path)
{
    auto pfn = reinterpret_cast<char*(CDECL*)(LPCWSTR)>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    if (!pfn)
        return std::string();  // not under Wine
    char* p = pfn(path.c_str());
    std::string s = p ? p : "";
    // The returned string was allocated on the process heap and is the caller's to free.
    HeapFree(GetProcessHeap(), 0, p);
    return s;
}

bool Writable(const std::wstring& path)
{
    // OPEN_EXISTING neither creates nor truncates, so the probe leaves the content alone.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

}  // namespace

CImmutableFile::CImmutableFile(const std::wstring& path) : m_path(path), m_unixPath(UnixPath(path))
{
    m_ok = Chattr("+i", false);
}

// Without this the file would stay immutable after the object is gone and could not be rewritten
// or deleted.
CImmutableFile::~CImmutableFile() { Chattr("-i", true); }

bool CImmutableFile::Chattr(const char* flag, bool bWritable) const
{
    if (m_unixPath.empty())
        return false;
    // Wine starts a Unix program given by its absolute path.
    std::wstring cmd = L"/usr/bin/chattr " + std::wstring(flag, flag + strlen(flag)) + L" \"" +
                       std::wstring(m_unixPath.begin(), m_unixPath.end()) + L"\"";
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into the command line, hence the mutable buffer.
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    // Waiting on a Unix process and its exit code are not reliable under Wine: watch the effect.
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Up to 100 probes 50 ms apart, so about 5 seconds before giving up.
    for (int i = 0; i < 100; ++i) {
        if (Writable(m_path) == bWritable)
            return true;
        Sleep(50);
    }
    return false;
}
