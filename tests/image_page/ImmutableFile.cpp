/*
 * Sets a file's immutable attribute with chattr in the constructor and takes it off again in the
 * destructor. The Windows path is first turned into a Unix path by a function that Wine's kernel32
 * exports; where that export is absent the path stays empty and the object changes nothing. Since
 * chattr runs in a process of its own, both ends poll IsProtected, at most 100 times 20 ms.
 */
#include "ImmutableFile.h"
#include <windows.h>

namespace {
typedef char* (CDECL* UnixNameFn)(LPCWSTR);

std::string UnixName(const std::wstring& strPath)
{
    auto fn = reinterpret_cast<UnixNameFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!fn)
        return "";
    char* psz = fn(strPath.c_str());
    if (!psz)
        return "";
    std::string s(psz);
    ::HeapFree(::GetProcessHeap(), 0, psz);
    return s;
}

std::wstring Widen(const std::string& s)
{
    std::wstring w;
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (char c : s)
        w += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return w;
}
}

CImmutableFile::CImmutableFile(const std::wstring& strWindowsPath) : m_strPath(strWindowsPath)
{
    m_strUnixPath = UnixName(strWindowsPath);
    if (m_strUnixPath.empty())
        return;
    m_bSet = RunChattr("+i", m_strUnixPath);
    // The attribute is set by another process: wait until the file refuses writers.
    for (int i = 0; m_bSet && i < 100 && !IsProtected(); ++i)
        ::Sleep(20);
}

CImmutableFile::~CImmutableFile()
{
    if (m_bSet)
        RunChattr("-i", m_strUnixPath);
    for (int i = 0; m_bSet && i < 100 && IsProtected(); ++i)
        ::Sleep(20);
}

bool CImmutableFile::IsProtected() const
{
    HANDLE h = ::CreateFileW(m_strPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    // Any failed open counts as refused, that of a missing file too.
    if (h == INVALID_HANDLE_VALUE)
        return true;
    ::CloseHandle(h);
    return false;
}

bool CImmutableFile::RunChattr(const char* pszFlag, const std::string& strUnixPath)
{
    // Wine starts a Unix program given by its path on drive Z:.
    std::wstring cmd = L"Z:\\usr\\bin\\chattr " + Widen(pszFlag) + L" \"" + Widen(strUnixPath) + L"\"";
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into its command line, so it gets the string's own buffer, not a
    // constant.
    if (!::CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    ::WaitForSingleObject(pi.hProcess, 5000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return true;
}
