#include "TempStore.h"
#include "Duzorivu.h"
#include <algorithm>
#include <atomic>

CTempStore::CTempStore()
{
    static std::atomic<unsigned> s_nSerial{0};
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The serial separates objects made within one tick: names ending in -1, then -2.
    m_strFolder = std::wstring(temp) + L"duzorivu-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(++s_nSerial);
    CreateDirectoryW(m_strFolder.c_str(), nullptr);
    m_strPath = m_strFolder + L"\\settings.xml";
    // Only the path is published; settings.xml itself is not created here.
    Use(m_strPath);
}

CTempStore::~CTempStore()
{
    // RemoveDirectoryW needs an empty folder, so the files go first.
    for (const std::wstring& name : Files())
        DeleteFileW((m_strFolder + L"\\" + name).c_str());
    RemoveDirectoryW(m_strFolder.c_str());
    SetEnvironmentVariableW(DUZORIVU_STORE_ENV, nullptr);
}

void CTempStore::Use(const std::wstring& strPath) { SetEnvironmentVariableW(DUZORIVU_STORE_ENV, strPath.c_str()); }

std::string CTempStore::ReadBytes(const std::wstring& strPath)
{
    HANDLE h = CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "";
    std::string bytes;
    char buf[65536];
    DWORD n = 0;
    // At end of file ReadFile succeeds with n == 0; 70000 bytes arrive as 65536, 4464, then 0.
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0)
        bytes.append(buf, n);
    CloseHandle(h);
    return bytes;
}

void CTempStore::WriteBytes(const std::wstring& strPath, const std::string& bytes)
{
    // CREATE_ALWAYS truncates, so old content never trails shorter new bytes.
    HANDLE h = CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    DWORD n = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
}

bool CTempStore::Exists(const std::wstring& strPath) { return GetFileAttributesW(strPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool CTempStore::SetTimes(const std::wstring& strPath, const FILETIME& ft)
{
    HANDLE h = CreateFileW(strPath.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool bOk = SetFileTime(h, &ft, nullptr, &ft) != FALSE;
    CloseHandle(h);
    return bOk;
}

std::vector<std::wstring> CTempStore::Files() const
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE hFind = FindFirstFileW((m_strFolder + L"\\*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        // Also drops the "." and ".." entries.
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(fd.cFileName);
    } while (FindNextFileW(hFind, &fd));
    FindClose(hFind);
    std::sort(names.begin(), names.end());
    return names;
}
