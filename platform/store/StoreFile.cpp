#include "StoreFile.h"
#include "Duzorivu.h"
#include "StoreLock.h"
#include <shlobj.h>
#include <atomic>

namespace {
const DWORD kLockTimeoutMs = 10000;
const DWORD kRenameRetryMs = 1000;     // a reader holding the file open blocks the rename briefly
const DWORD kOpenRetryMs = 1000;
const size_t kMaxRead = 64 * 1024 * 1024 + 1;  // one byte more than the parser accepts

// Closes a file handle on every path out.
class CFileHandle
{
public:
    explicit CFileHandle(HANDLE h) : m_h(h) {}
    ~CFileHandle() { Close(); }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    HANDLE Get() const { return m_h; }
    bool IsValid() const { return m_h != INVALID_HANDLE_VALUE; }
    bool Close()
    {
        bool bOk = true;
        if (m_h != INVALID_HANDLE_VALUE)
            bOk = CloseHandle(m_h) != FALSE;
        m_h = INVALID_HANDLE_VALUE;
        return bOk;
    }

private:
    HANDLE m_h;
};

bool IsTransient(DWORD nError)
{
    return nError == ERROR_ACCESS_DENIED || nError == ERROR_SHARING_VIOLATION || nError == ERROR_LOCK_VIOLATION;
}

std::wstring FolderOf(const std::wstring& strPath)
{
    size_t n = strPath.find_last_of(L"\\/");
    return n == std::wstring::npos ? std::wstring() : strPath.substr(0, n);
}

}  // namespace

CStoreFile::CStoreFile(std::wstring strPath) : m_strPath(std::move(strPath)) {}

int CStoreFile::ResultOfError(DWORD nError)
{
    switch (nError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return STORE_E_NO_RECORD;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
        return STORE_E_ACCESS_DENIED;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return STORE_E_BUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return STORE_E_DISK_FULL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return STORE_E_NO_MEMORY;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return STORE_E_BAD_LOCATION;
    default:
        return STORE_E_IO;
    }
}

int CStoreFile::Locate(std::wstring* pPath)
{
    wchar_t buf[MAX_PATH * 4];
    DWORD n = GetEnvironmentVariableW(DUZORIVU_STORE_ENV, buf, ARRAYSIZE(buf));
    if (n >= ARRAYSIZE(buf))
        return STORE_E_BAD_LOCATION;
    if (n > 0) {
        bool bAbsolute = (n >= 3 && buf[1] == L':' && (buf[2] == L'\\' || buf[2] == L'/')) ||
                         (buf[0] == L'\\' && buf[1] == L'\\');
        if (!bAbsolute || buf[n - 1] == L'\\' || buf[n - 1] == L'/')
            return STORE_E_BAD_LOCATION;
        wchar_t full[MAX_PATH * 4];
        DWORD nFull = GetFullPathNameW(buf, ARRAYSIZE(full), full, nullptr);
        if (nFull == 0 || nFull >= ARRAYSIZE(full))
            return STORE_E_BAD_LOCATION;
        *pPath = full;
        return STORE_GET_OK;
    }
    wchar_t common[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common)))
        return STORE_E_BAD_LOCATION;
    *pPath = std::wstring(common) + L"\\Zovoririr\\Duzorivu\\settings.xml";
    return STORE_GET_OK;
}

int CStoreFile::ReadAll(const std::wstring& strPath, std::string* pBytes)
{
    HANDLE h = INVALID_HANDLE_VALUE;
    DWORD nStart = GetTickCount();
    for (;;) {
        h = CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            break;
        DWORD nError = GetLastError();
        if (nError != ERROR_SHARING_VIOLATION || GetTickCount() - nStart >= kOpenRetryMs)
            return ResultOfError(nError);
        Sleep(5);
    }
    CFileHandle file(h);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size))
        return ResultOfError(GetLastError());
    size_t nWant = static_cast<uint64_t>(size.QuadPart) > kMaxRead ? kMaxRead : static_cast<size_t>(size.QuadPart);
    std::string bytes(nWant, '\0');
    size_t nDone = 0;
    while (nDone < nWant) {
        DWORD nChunk = static_cast<DWORD>(nWant - nDone > (1u << 20) ? (1u << 20) : nWant - nDone);
        DWORD nRead = 0;
        if (!ReadFile(file.Get(), &bytes[nDone], nChunk, &nRead, nullptr))
            return ResultOfError(GetLastError());
        if (nRead == 0)
            break;  // shorter than its size said: take what is there, the parser judges it
        nDone += nRead;
    }
    bytes.resize(nDone);
    *pBytes = std::move(bytes);
    return STORE_GET_OK;
}

int CStoreFile::WriteReplace(const std::wstring& strPath, const std::string& bytes)
{
    static std::atomic<unsigned> s_nSerial{0};
    std::wstring strTemp = strPath + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                           std::to_wstring(++s_nSerial) + L".tmp";
    {
        CFileHandle file(CreateFileW(strTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid())
            return ResultOfError(GetLastError());
        DWORD nError = ERROR_SUCCESS;
        size_t nDone = 0;
        while (nDone < bytes.size() && nError == ERROR_SUCCESS) {
            DWORD nChunk = static_cast<DWORD>(bytes.size() - nDone > (1u << 20) ? (1u << 20) : bytes.size() - nDone);
            DWORD nWritten = 0;
            if (!WriteFile(file.Get(), bytes.data() + nDone, nChunk, &nWritten, nullptr))
                nError = GetLastError();
            else if (nWritten != nChunk)
                nError = ERROR_DISK_FULL;  // a short write without an error is a full disk
            nDone += nWritten;
        }
        if (nError == ERROR_SUCCESS && !FlushFileBuffers(file.Get()))
            nError = GetLastError();
        if (!file.Close() && nError == ERROR_SUCCESS)
            nError = GetLastError();
        if (nError != ERROR_SUCCESS) {
            DeleteFileW(strTemp.c_str());
            return ResultOfError(nError);
        }
    }
    DWORD nStart = GetTickCount();
    for (;;) {
        if (MoveFileExW(strTemp.c_str(), strPath.c_str(), MOVEFILE_REPLACE_EXISTING))
            return STORE_SET_OK;
        DWORD nError = GetLastError();
        if (!IsTransient(nError) || GetTickCount() - nStart >= kRenameRetryMs) {
            DeleteFileW(strTemp.c_str());
            return ResultOfError(nError);
        }
        Sleep(10);
    }
}

int CStoreFile::CreateFolder() const
{
    std::wstring strFolder = FolderOf(m_strPath);
    if (strFolder.empty())
        return STORE_E_BAD_LOCATION;
    DWORD nAttributes = GetFileAttributesW(strFolder.c_str());
    if (nAttributes != INVALID_FILE_ATTRIBUTES)
        return (nAttributes & FILE_ATTRIBUTE_DIRECTORY) ? STORE_SET_OK : STORE_E_BAD_LOCATION;
    // Create every missing level, from the top.
    for (size_t i = 3; i <= strFolder.size(); ++i) {
        if (i < strFolder.size() && strFolder[i] != L'\\' && strFolder[i] != L'/')
            continue;
        std::wstring strLevel = strFolder.substr(0, i);
        bool bUncServer = strLevel.compare(0, 2, L"\\\\") == 0 && strLevel.find(L'\\', 2) == std::wstring::npos;
        if (strLevel.size() <= 3 || bUncServer)
            continue;
        if (!CreateDirectoryW(strLevel.c_str(), nullptr)) {
            DWORD nError = GetLastError();
            if (nError != ERROR_ALREADY_EXISTS)
                return ResultOfError(nError);
        }
    }
    return STORE_SET_OK;
}

void CStoreFile::RemoveStaleTemporaries() const
{
    // Only writers create these, and only under the lock, which this process now holds: any
    // left over belongs to a writer that died before its rename.
    std::wstring strFolder = FolderOf(m_strPath);
    WIN32_FIND_DATAW fd;
    HANDLE hFind = FindFirstFileW((m_strPath + L".*.tmp").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileW((strFolder + L"\\" + fd.cFileName).c_str());
    } while (FindNextFileW(hFind, &fd));
    FindClose(hFind);
}

int CStoreFile::KeepDamagedAside() const
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    wchar_t stamp[32];
    swprintf(stamp, 32, L"%04u%02u%02u-%02u%02u%02u", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    for (int i = 0; i < 1000; ++i) {
        std::wstring strAside = m_strPath + L".damaged-" + stamp + (i ? L"-" + std::to_wstring(i) : L"");
        if (CopyFileW(m_strPath.c_str(), strAside.c_str(), TRUE))
            return STORE_SET_OK;
        DWORD nError = GetLastError();
        if (nError != ERROR_FILE_EXISTS && nError != ERROR_ALREADY_EXISTS)
            return ResultOfError(nError);
    }
    return STORE_E_IO;
}

int CStoreFile::Load(CStoreDocument& doc, std::wstring* pError) const
{
    std::string bytes;
    int rc = ReadAll(m_strPath, &bytes);
    if (rc != STORE_GET_OK)
        return rc;
    std::wstring strError;
    if (!doc.Parse(bytes, &strError)) {
        if (pError)
            *pError = strError;
        return STORE_E_DAMAGED;
    }
    return STORE_GET_OK;
}

int CStoreFile::Update(const std::function<int(CStoreDocument&)>& change)
{
    int rc = CreateFolder();
    if (rc != STORE_SET_OK)
        return rc;
    CStoreLock lock;
    rc = lock.Acquire(LockPath(), kLockTimeoutMs);
    if (rc != STORE_SET_OK)
        return rc;
    RemoveStaleTemporaries();

    CStoreDocument doc;
    std::string old;
    bool bOldGood = false;
    rc = ReadAll(m_strPath, &old);
    if (rc == STORE_GET_OK) {
        std::wstring strError;
        bOldGood = doc.Parse(old, &strError);
        if (!bOldGood) {
            // Never lose a damaged file: a copy stays aside for support, and the new file is
            // built from the last good version.
            rc = KeepDamagedAside();
            if (rc != STORE_SET_OK)
                return rc;
            std::string backup;
            CStoreDocument previous;
            if (ReadAll(BackupPath(), &backup) == STORE_GET_OK && previous.Parse(backup, &strError))
                doc = std::move(previous);
        }
    } else if (rc != STORE_E_NO_RECORD) {
        return rc;
    }

    rc = change(doc);
    if (rc != STORE_SET_OK)
        return rc;
    if (!doc.CheckText())
        return STORE_E_INVALID_CHAR;
    std::string bytes = doc.Serialize();
    if (bOldGood && bytes == old)
        return STORE_SET_OK;  // already on disk as it would be written
    if (bOldGood) {
        rc = WriteReplace(BackupPath(), old);
        if (rc != STORE_SET_OK)
            return rc;
    }
    return WriteReplace(m_strPath, bytes);
}
