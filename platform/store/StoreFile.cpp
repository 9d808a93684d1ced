#include "StoreFile.h"
#include "Duzorivu.h"
#include "StoreCache.h"
#include "StoreIo.h"
#include "StoreLock.h"
#include <shlobj.h>
#include <atomic>
#include <memory>

namespace {
const DWORD kLockTimeoutMs = 10000;
const DWORD kRenameRetryMs = 3000;     // readers holding the file open block the rename, each briefly
const DWORD kRenameBackoffMaxMs = 4;   // short enough to find the gaps between readers
const DWORD kOpenRetryMs = 1000;
const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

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
            bOk = CStoreIo::Close(m_h);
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

bool IsNotFound(DWORD nError) { return nError == ERROR_FILE_NOT_FOUND || nError == ERROR_PATH_NOT_FOUND; }

// A rename refused with 5 or 32 is either the file itself (read-only, immutable, no right to
// write it) or other programs keeping it open: a handle that may write it tells which.
int ResultOfRefusedRename(const std::wstring& strPath, DWORD nError)
{
    HANDLE h = CStoreIo::Open(strPath, GENERIC_WRITE, kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (h != INVALID_HANDLE_VALUE) {
        CStoreIo::Close(h);  // it opens for writing: only others' handles are in the way
        return STORE_E_BUSY;
    }
    DWORD nOpen = GetLastError();
    if (nOpen == ERROR_SHARING_VIOLATION || nOpen == ERROR_LOCK_VIOLATION)
        return STORE_E_BUSY;
    return CStoreFile::ResultOfWriteError(nOpen == ERROR_ACCESS_DENIED ? nOpen : nError);
}

// A second name for the file at strPath, replacing whatever strLink named.
bool LinkReplacing(const std::wstring& strPath, const std::wstring& strLink)
{
    CFileHandle file(CStoreIo::Open(strPath, SYNCHRONIZE | FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL));
    return file.IsValid() && CStoreIo::Link(file.Get(), strLink, true);
}

// The generation after n: counting on from a random start, so that a lock file made anew
// never repeats a generation a process may still remember.
uint64_t NextGeneration(uint64_t n)
{
    if (n != 0)
        return n + 1;
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (static_cast<uint64_t>(GetCurrentProcessId()) << 40) ^ static_cast<uint64_t>(t.QuadPart) ^
           (static_cast<uint64_t>(GetTickCount()) << 20) ^ 1;
}

}  // namespace

CStoreFile::CStoreFile(std::wstring strPath) : m_strPath(std::move(strPath)) {}

int CStoreFile::ResultOfWriteError(DWORD nError)
{
    switch (nError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return STORE_E_BAD_LOCATION;  // the folder, its drive or its share is not there
    default:
        return ResultOfError(nError);
    }
}

int CStoreFile::ResultOfError(DWORD nError)
{
    switch (nError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return STORE_E_NO_RECORD;
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DEV_NOT_EXIST:
        return STORE_E_BAD_LOCATION;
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
        h = CStoreIo::Open(strPath, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
        if (h != INVALID_HANDLE_VALUE)
            break;
        DWORD nError = GetLastError();
        if (nError != ERROR_SHARING_VIOLATION || GetTickCount() - nStart >= kOpenRetryMs)
            return ResultOfError(nError);
        Sleep(5);
    }
    CFileHandle file(h);
    uint64_t nSize = 0;
    if (!CStoreIo::Size(file.Get(), &nSize))
        return ResultOfError(GetLastError());
    if (nSize > CStoreDocument::kMaxFileBytes)
        return STORE_E_DAMAGED;  // no store file is that large: not a byte of it is read
    const size_t nWant = static_cast<size_t>(nSize);
    std::string bytes(nWant, '\0');
    size_t nDone = 0;
    while (nDone < nWant) {
        DWORD nChunk = static_cast<DWORD>(nWant - nDone > (1u << 20) ? (1u << 20) : nWant - nDone);
        DWORD nRead = 0;
        if (!CStoreIo::Read(file.Get(), &bytes[nDone], nChunk, &nRead))
            return ResultOfError(GetLastError());
        if (nRead == 0)
            break;  // shorter than its size said: take what is there, the parser judges it
        nDone += nRead;
    }
    bytes.resize(nDone);
    *pBytes = std::move(bytes);
    return STORE_GET_OK;
}

int CStoreFile::WriteTemporary(const std::wstring& strBeside, const std::string& bytes, std::wstring* pTemp,
                               const std::wstring* pRenameTo)
{
    static std::atomic<unsigned> s_nSerial{0};
    std::wstring strTemp = strBeside + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                           std::to_wstring(++s_nSerial) + L".tmp";
    // Renamed through this handle, the file is opened write-through, as a write-through move
    // would open it: the rename is on the disk when it returns.
    CFileHandle file(CStoreIo::Open(strTemp, GENERIC_WRITE | (pRenameTo ? DELETE : 0), 0, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | (pRenameTo ? FILE_FLAG_WRITE_THROUGH : 0)));
    if (!file.IsValid())
        return ResultOfWriteError(GetLastError());
    DWORD nError = ERROR_SUCCESS;
    size_t nDone = 0;
    while (nDone < bytes.size() && nError == ERROR_SUCCESS) {
        DWORD nChunk = static_cast<DWORD>(bytes.size() - nDone > (1u << 20) ? (1u << 20) : bytes.size() - nDone);
        DWORD nWritten = 0;
        if (!CStoreIo::Write(file.Get(), bytes.data() + nDone, nChunk, &nWritten))
            nError = GetLastError();
        else if (nWritten != nChunk)
            nError = ERROR_DISK_FULL;  // a short write without an error is a full disk
        nDone += nWritten;
    }
    if (nError == ERROR_SUCCESS && !CStoreIo::Flush(file.Get()))
        nError = GetLastError();
    // Flushed whole: it may take the place asked for while still open. Where the system cannot
    // rename an open file, or refuses now, it is renamed by name afterwards.
    if (nError == ERROR_SUCCESS && pRenameTo && CStoreIo::Rename(file.Get(), *pRenameTo)) {
        file.Close();  // its bytes are on the disk already
        pTemp->clear();
        return STORE_SET_OK;
    }
    if (!file.Close() && nError == ERROR_SUCCESS)
        nError = GetLastError();
    if (nError != ERROR_SUCCESS) {
        CStoreIo::Delete(strTemp);  // no partial file stays behind
        return ResultOfWriteError(nError);
    }
    *pTemp = std::move(strTemp);
    return STORE_SET_OK;
}

int CStoreFile::RenameOver(const std::wstring& strTemp, const std::wstring& strPath)
{
    DWORD nStart = GetTickCount();
    DWORD nWait = 1;
    for (;;) {
        if (CStoreIo::Move(strTemp, strPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return STORE_SET_OK;
        DWORD nError = GetLastError();
        int rc = IsTransient(nError) ? ResultOfRefusedRename(strPath, nError) : ResultOfWriteError(nError);
        if (rc != STORE_E_BUSY || GetTickCount() - nStart >= kRenameRetryMs) {
            CStoreIo::Delete(strTemp);
            return rc;
        }
        Sleep(nWait);
        nWait = nWait < kRenameBackoffMaxMs ? nWait * 2 : kRenameBackoffMaxMs;
    }
}

int CStoreFile::WriteReplace(const std::wstring& strPath, const std::string& bytes)
{
    std::wstring strTemp;
    int rc = WriteTemporary(strPath, bytes, &strTemp, &strPath);
    if (rc != STORE_SET_OK || strTemp.empty())  // failed, or in its place already
        return rc;
    return RenameOver(strTemp, strPath);
}

void CStoreFile::FlushFolder(const std::wstring& strPath)
{
    std::wstring strFolder = FolderOf(strPath);
    if (!strFolder.empty() && strFolder.back() == L':')
        strFolder.push_back(L'\\');
    // Only a handle with write access can be flushed. A file system that cannot flush a folder
    // (some shares) has only the write-through rename to offer: nothing more can be done then.
    CFileHandle folder(
        CStoreIo::Open(strFolder, GENERIC_READ | GENERIC_WRITE, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    if (folder.IsValid())
        CStoreIo::FlushFolder(folder.Get());  // unchecked: the new file is in place whatever it says
}

int CStoreFile::PrepareFolder() const
{
    std::wstring strFolder = FolderOf(m_strPath);
    if (strFolder.empty())
        return STORE_E_BAD_LOCATION;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (CStoreIo::Attributes(strFolder, &data)) {
        const DWORD nAttributes = data.dwFileAttributes;
        if (!(nAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return STORE_E_BAD_LOCATION;
        // A folder marked read-only is left as it is: not even the lock file is made in it.
        return (nAttributes & FILE_ATTRIBUTE_READONLY) ? STORE_E_ACCESS_DENIED : STORE_SET_OK;
    }
    // Create every missing level, from the top.
    for (size_t i = 3; i <= strFolder.size(); ++i) {
        if (i < strFolder.size() && strFolder[i] != L'\\' && strFolder[i] != L'/')
            continue;
        std::wstring strLevel = strFolder.substr(0, i);
        bool bUncServer = strLevel.compare(0, 2, L"\\\\") == 0 && strLevel.find(L'\\', 2) == std::wstring::npos;
        if (strLevel.size() <= 3 || bUncServer)
            continue;
        if (!CStoreIo::MakeFolder(strLevel)) {
            DWORD nError = GetLastError();
            if (nError != ERROR_ALREADY_EXISTS)
                return ResultOfWriteError(nError);
        }
    }
    return STORE_SET_OK;
}

bool CStoreFile::RemoveStaleTemporaries() const
{
    // Only writers create these, and only under the lock, which this process now holds: any
    // left over belongs to a writer that died before its rename.
    std::wstring strFolder = FolderOf(m_strPath);
    WIN32_FIND_DATAW fd;
    HANDLE hFind = CStoreIo::FindFirst(m_strPath + L".*.tmp", &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return IsNotFound(GetLastError()) || GetLastError() == ERROR_NO_MORE_FILES;
    bool bAll = true;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !CStoreIo::Delete(strFolder + L"\\" + fd.cFileName))
            bAll = false;
    } while (CStoreIo::FindNext(hFind, &fd));
    if (GetLastError() != ERROR_NO_MORE_FILES)
        bAll = false;  // the search itself failed: others may be left
    CStoreIo::FindEnd(hFind);
    return bAll;
}

bool CStoreFile::IsKeptAside(const BY_HANDLE_FILE_INFORMATION& damaged) const
{
    std::wstring strFolder = FolderOf(m_strPath);
    WIN32_FIND_DATAW fd;
    HANDLE hFind = CStoreIo::FindFirst(m_strPath + L".damaged-*", &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    bool bKept = false;
    do {
        // Names of one file share its size and times: only those are opened to compare identities.
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || fd.nFileSizeLow != damaged.nFileSizeLow ||
            fd.nFileSizeHigh != damaged.nFileSizeHigh ||
            CompareFileTime(&fd.ftLastWriteTime, &damaged.ftLastWriteTime) != 0)
            continue;
        CFileHandle kept(CStoreIo::Open(strFolder + L"\\" + fd.cFileName, SYNCHRONIZE | FILE_READ_ATTRIBUTES, kShareAll,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
        BY_HANDLE_FILE_INFORMATION info;
        bKept = kept.IsValid() && CStoreIo::Identity(kept.Get(), &info) &&
                info.dwVolumeSerialNumber == damaged.dwVolumeSerialNumber &&
                info.nFileIndexHigh == damaged.nFileIndexHigh && info.nFileIndexLow == damaged.nFileIndexLow;
    } while (!bKept && CStoreIo::FindNext(hFind, &fd));
    CStoreIo::FindEnd(hFind);
    return bKept;
}

int CStoreFile::KeepDamagedAside(std::wstring* pMovedTo) const
{
    // The damaged file itself gets a second name: every byte is kept whatever its size, nothing
    // is read or copied, and it needs no room.
    CFileHandle file(
        CStoreIo::Open(m_strPath, SYNCHRONIZE | FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    BY_HANDLE_FILE_INFORMATION self;
    if (!file.IsValid() || !CStoreIo::Identity(file.Get(), &self))
        return ResultOfWriteError(GetLastError());
    // Kept once: a save that failed after keeping it, tried again, finds its name there already.
    if (self.nNumberOfLinks > 1 && IsKeptAside(self))
        return STORE_SET_OK;
    SYSTEMTIME st;
    GetLocalTime(&st);
    wchar_t stamp[32];
    swprintf(stamp, 32, L"%04u%02u%02u-%02u%02u%02u", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    for (int i = 0; i < 1000; ++i) {
        std::wstring strAside = m_strPath + L".damaged-" + stamp + (i ? L"-" + std::to_wstring(i) : L"");
        if (CStoreIo::Link(file.Get(), strAside, false))
            return STORE_SET_OK;
        DWORD nError = GetLastError();
        if (nError == ERROR_FILE_EXISTS || nError == ERROR_ALREADY_EXISTS)
            continue;
        // No second name to be had here (no hard links on some shares and FAT): the file itself
        // goes aside, and the new file takes its name after it.
        file.Close();
        if (CStoreIo::Move(m_strPath, strAside, MOVEFILE_WRITE_THROUGH)) {
            *pMovedTo = strAside;
            return STORE_SET_OK;
        }
        nError = GetLastError();
        return IsTransient(nError) ? ResultOfRefusedRename(m_strPath, nError) : ResultOfWriteError(nError);
    }
    return STORE_E_IO;
}

int CStoreFile::KeepPrevious(const std::string& old) const
{
    // The old file keeps a second name: its bytes are already on disk, and the folder flush that
    // makes the new file durable makes this name durable too. One link that replaces the old
    // backup, so that there is always one.
    if (LinkReplacing(m_strPath, BackupPath()))
        return STORE_SET_OK;
    // No hard links here (some shares): a copy of its own.
    return WriteReplace(BackupPath(), old);
}

int CStoreFile::Read(const std::function<int(const CStoreDocument&)>& take) const
{
    CStoreCache::Stamp stamp;
    DWORD nError = ERROR_SUCCESS;
    if (!CStoreCache::StampOf(m_strPath, &stamp, &nError))
        return ResultOfError(nError);
    CStoreCache::Version version;
    if (!CStoreCache::Lookup(m_strPath, stamp, nullptr, &version)) {
        auto bytes = std::make_shared<std::string>();
        int rc = ReadAll(m_strPath, bytes.get());
        if (rc != STORE_GET_OK)
            return rc;
        auto doc = std::make_shared<CStoreDocument>();
        std::wstring strError;
        if (!doc->Parse(*bytes, &strError))
            return STORE_E_DAMAGED;
        version.doc = std::move(doc);
        version.bytes = std::move(bytes);
        CStoreCache::Keep(m_strPath, stamp, nullptr, version);
    }
    return take(*version.doc);
}

int CStoreFile::Update(const std::function<int(CStoreDocument&)>& change)
{
    int rc = PrepareFolder();
    if (rc != STORE_SET_OK)
        return rc;
    CStoreLock lock;
    rc = lock.Acquire(LockPath(), kLockTimeoutMs);
    if (rc != STORE_SET_OK)
        return rc;
    // Temporaries exist only while a save is under way: a mark left in the lock file says that
    // one died or failed during its save (or that it is not known), and only then is the folder
    // searched. Such a save may also have left the generation unraised: no remembered version is
    // vouched for by it.
    const bool bUnfinished = lock.IsSaveUnfinished();
    if (bUnfinished && RemoveStaleTemporaries())
        lock.SetSaveUnfinished(false);

    CStoreCache::Stamp stamp;
    DWORD nError = ERROR_SUCCESS;
    bool bExists = CStoreCache::StampOf(m_strPath, &stamp, &nError);
    if (!bExists && !IsNotFound(nError))
        return ResultOfWriteError(nError);
    if (bExists && (stamp.dwAttributes & FILE_ATTRIBUTE_READONLY))
        return STORE_E_ACCESS_DENIED;  // marked read-only: never replaced
    const uint64_t nGeneration = lock.Generation();

    CStoreDocument doc;
    CStoreCache::Version old;
    bool bDamaged = false;
    if (bExists && CStoreCache::Lookup(m_strPath, stamp, bUnfinished ? nullptr : &nGeneration, &old)) {
        doc = *old.doc;
    } else if (bExists) {
        auto bytes = std::make_shared<std::string>();
        rc = ReadAll(m_strPath, bytes.get());
        std::wstring strError;
        if (rc == STORE_GET_OK && doc.Parse(*bytes, &strError)) {
            old.doc = std::make_shared<CStoreDocument>(doc);
            old.bytes = std::move(bytes);
        } else if (rc == STORE_GET_OK || rc == STORE_E_DAMAGED) {
            // Never lose a damaged file: it is kept aside for support as the new file replaces
            // it, and the new file is built from the last good version.
            bDamaged = true;
            doc = CStoreDocument();
            std::string backup;
            CStoreDocument previous;
            rc = ReadAll(BackupPath(), &backup);
            if (rc == STORE_GET_OK && previous.Parse(backup, &strError))
                doc = std::move(previous);
            else if (rc != STORE_GET_OK && rc != STORE_E_NO_RECORD && rc != STORE_E_DAMAGED)
                return rc;  // a backup there but unread: a new file without it would lose it
        } else if (rc != STORE_E_NO_RECORD) {  // gone since: as if there were none
            return rc;
        }
    }

    rc = change(doc);
    if (rc != STORE_SET_OK)
        return rc;
    if (doc.modalities.size() > CStoreDocument::kMaxModalities)
        return STORE_E_INVALID_ARG;  // a file with more would be refused as damaged
    if (!doc.CheckText())
        return STORE_E_INVALID_CHAR;
    auto bytes = std::make_shared<std::string>(doc.Serialize());
    if (old.bytes && *bytes == *old.bytes) {
        CStoreCache::Keep(m_strPath, stamp, &nGeneration, old);  // read under the lock: vouched for
        return STORE_SET_OK;  // already on disk as it would be written
    }
    // Marked before any temporary exists, so that a writer that dies leaves it to be found; a
    // save that cannot mark it writes nothing.
    rc = lock.SetSaveUnfinished(true);
    if (rc != STORE_SET_OK)
        return rc;
    std::wstring strMovedAside;
    if (bDamaged)
        rc = KeepDamagedAside(&strMovedAside);
    else if (old.bytes)
        rc = KeepPrevious(*old.bytes);
    if (rc != STORE_SET_OK)
        return rc;
    rc = WriteReplace(m_strPath, *bytes);
    if (rc != STORE_SET_OK) {
        if (!strMovedAside.empty())
            CStoreIo::Move(strMovedAside, m_strPath, MOVEFILE_WRITE_THROUGH);  // back where it was
        return rc;
    }
    const uint64_t nNext = NextGeneration(nGeneration);
    CStoreCache::Stamp written;
    if (lock.SetGeneration(nNext, false) && CStoreCache::StampOf(m_strPath, &written, &nError))
        CStoreCache::Keep(m_strPath, written, &nNext, {std::make_shared<CStoreDocument>(std::move(doc)), bytes});
    // The lock is for the change; making it durable needs no one else to wait.
    lock.Release();
    FlushFolder(m_strPath);
    return STORE_SET_OK;
}
