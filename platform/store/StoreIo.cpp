/*
 * Carries out the store's system calls, each first going through Enter, which counts it and may
 * fail it or end the process when a plan is set. After the call, Follow updates the bookkeeping of
 * data written but not flushed, by handle while a file is open and by path once it is closed;
 * Close and Write do this before their call. Both share one Planned record under its mutex, and
 * g_bPlanned lets them skip it when no plan is set. A failure reaches the caller as false or
 * INVALID_HANDLE_VALUE, with the reason in GetLastError.
 */
#include "StoreIo.h"
#include <winternl.h>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace {
// A file opened while a plan is set, and whether data written through it is not yet flushed.
struct Tracked
{
    // The name the file goes by now: Rename and Move change it, so that later marks land on the
    // right file. Paths are compared as exact text, so a file must be spelled the same way in each
    // call.
    std::wstring strPath;
    bool bUnflushed = false;
};

struct Planned
{
    std::mutex lock;
    CStoreIo::Plan plan = {};
    CStoreIo::Report report = {};
    std::map<HANDLE, Tracked> open;
    std::set<std::wstring> unflushed;  // closed files whose data is not yet flushed
};

std::atomic<bool> g_bPlanned{false};

// Built on first use, so a process that never sets a plan or asks for a report never creates it.
Planned& ThePlan()
{
    static Planned s_planned;
    return s_planned;
}

// What a power cut does to data the system was given but never asked to keep: it is gone.
void LoseUnflushed(Planned& p)
{
    // An open file is cut through its own handle, since its share mode could refuse a second
    // opening.
    for (const auto& e : p.open)
        if (e.second.bUnflushed && SetFilePointer(e.first, 0, nullptr, FILE_BEGIN) == 0)
            SetEndOfFile(e.first);
    for (const std::wstring& strPath : p.unflushed) {
        HANDLE h = CreateFileW(strPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            // A new handle stands at offset 0, so this cuts the file to nothing without a seek.
            SetEndOfFile(h);
            CloseHandle(h);
        }
    }
}

// Counts the call; false (with the plan's error set) when the plan makes it fail. A plan that
// ends the process ends it here, before the call is made.
bool Enter(CStoreIo::Kind kind)
{
    if (!g_bPlanned.load(std::memory_order_relaxed))
        return true;
    Planned& p = ThePlan();
    std::lock_guard<std::mutex> guard(p.lock);
    const int32_t n = ++p.report.nCalls;
    const size_t nTrace = std::strlen(p.report.szTrace);
    // Report starts zeroed and the last byte is never written, so the trace stays terminated: 1024
    // bytes hold 1023 letters, and later calls are counted without a letter.
    if (nTrace + 1 < sizeof p.report.szTrace)
        p.report.szTrace[nTrace] = static_cast<char>(kind);
    // The count is at least 1 here, so nAt 0 never matches. With nAt 3, calls 1 and 2 pass, call 3
    // is stopped, and under End::Fail call 4 passes again.
    if (n != p.plan.nAt)
        return true;
    p.report.bFired = 1;
    if (p.plan.end != CStoreIo::End::Fail) {
        if (p.plan.end == CStoreIo::End::PowerCut)
            LoseUnflushed(p);
        TerminateProcess(GetCurrentProcess(), CStoreIo::kEndedByPlan);
    }
    SetLastError(p.plan.dwError);
    return false;
}

// Runs change on the bookkeeping with the lock held. The mutex is not recursive, so change must
// not call back into CStoreIo.
template <class F>
void Follow(F change)
{
    if (!g_bPlanned.load(std::memory_order_relaxed))
        return;
    Planned& p = ThePlan();
    std::lock_guard<std::mutex> guard(p.lock);
    change(p);
}

bool IsUnflushed(const Planned& p, HANDLE h)
{
    auto it = p.open.find(h);
    return it != p.open.end() && (it->second.bUnflushed || p.unflushed.count(it->second.strPath));
}

void NoteUnflushedName(Planned& p, const std::wstring& strFrom, const std::wstring& strTo)
{
    // Only the first pair is kept, cut to 259 characters; the zeroed report supplies the
    // terminator.
    if (p.report.nUnflushedNames++ == 0) {
        std::wstring s = strFrom + L" -> " + strTo;
        wcsncpy(p.report.szFirstUnflushed, s.c_str(), ARRAYSIZE(p.report.szFirstUnflushed) - 1);
    }
}

// The name information that links or renames a file to strName: the two records are laid out alike.
static_assert(offsetof(FILE_LINK_INFORMATION, FileName) == offsetof(FILE_RENAME_INFORMATION, FileName) &&
                  offsetof(FILE_LINK_INFORMATION, FileNameLength) == offsetof(FILE_RENAME_INFORMATION, FileNameLength),
              "link and rename information");
bool SetName(HANDLE h, const std::wstring& strName, bool bReplace, FILE_INFORMATION_CLASS what)
{
    // The system's own path form: \??\C:\... or \??\UNC\server\share\...
    std::wstring strNt = strName.compare(0, 2, L"\\\\") == 0 ? L"\\??\\UNC" + strName.substr(1) : L"\\??\\" + strName;
    const size_t nNameBytes = strNt.size() * sizeof(wchar_t);
    std::vector<char> info(offsetof(FILE_LINK_INFORMATION, FileName) + nNameBytes);
    auto* pName = reinterpret_cast<FILE_LINK_INFORMATION*>(info.data());
    pName->ReplaceIfExists = bReplace;
    pName->RootDirectory = nullptr;
    pName->FileNameLength = static_cast<ULONG>(nNameBytes);
    std::memcpy(pName->FileName, strNt.data(), nNameBytes);
    IO_STATUS_BLOCK status;
    NTSTATUS rc = NtSetInformationFile(h, &status, info.data(), static_cast<ULONG>(info.size()), what);
    if (rc >= 0)
        return true;
    // Callers map Win32 codes taken from GetLastError, so the native status is translated.
    SetLastError(RtlNtStatusToDosError(rc));
    return false;
}
}  // namespace

// Also clears the report when pPlan is null, so GetReport has to come before the plan is removed.
// Handles opened earlier are not followed.
void CStoreIo::SetPlan(const Plan* pPlan)
{
    Planned& p = ThePlan();
    std::lock_guard<std::mutex> guard(p.lock);
    p.report = {};
    p.open.clear();
    p.unflushed.clear();
    p.plan = pPlan ? *pPlan : Plan{};
    g_bPlanned = pPlan != nullptr;
}

void CStoreIo::GetReport(Report* pReport)
{
    Planned& p = ThePlan();
    std::lock_guard<std::mutex> guard(p.lock);
    *pReport = p.report;
}

HANDLE CStoreIo::Open(const std::wstring& strPath, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition, DWORD dwFlags)
{
    if (!Enter(kOpen))
        return INVALID_HANDLE_VALUE;
    HANDLE h = CreateFileW(strPath.c_str(), dwAccess, dwShare, nullptr, dwDisposition, dwFlags, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        Follow([&](Planned& p) { p.open[h] = Tracked{strPath}; });
    return h;
}

bool CStoreIo::Close(HANDLE h)
{
    const bool bFail = !Enter(kClose);
    const DWORD nError = GetLastError();
    // The entry goes before the handle is closed: afterwards another thread's Open could be given
    // the same handle value, and its new entry would be erased instead.
    Follow([&](Planned& p) {
        auto it = p.open.find(h);
        if (it == p.open.end())
            return;
        // Closing does not flush, so the mark passes from the handle to the path.
        if (it->second.bUnflushed)
            p.unflushed.insert(it->second.strPath);
        p.open.erase(it);
    });
    bool bOk = CloseHandle(h) != FALSE;  // closed even when the plan fails it: a failed close closes
    if (bFail) {
        SetLastError(nError);
        return false;
    }
    return bOk;
}

bool CStoreIo::Read(HANDLE h, void* pBuffer, DWORD nBytes, DWORD* pnRead)
{
    if (!Enter(kRead))
        return false;
    bool bOk = ReadFile(h, pBuffer, nBytes, pnRead, nullptr) != FALSE;
    if (bOk)
        Follow([&](Planned& p) { p.report.nBytesRead += *pnRead; });
    return bOk;
}

bool CStoreIo::Write(HANDLE h, const void* pBuffer, DWORD nBytes, DWORD* pnWritten)
{
    if (!Enter(kWrite))
        return false;
    // Marked before the write, so that even one that fails part way counts as unflushed, and the
    // error of WriteFile stays the last one set.
    Follow([&](Planned& p) {
        auto it = p.open.find(h);
        if (it != p.open.end())
            it->second.bUnflushed = true;
    });
    return WriteFile(h, pBuffer, nBytes, pnWritten, nullptr) != FALSE;
}

bool CStoreIo::SeekToStart(HANDLE h)
{
    return Enter(kSeek) && SetFilePointer(h, 0, nullptr, FILE_BEGIN) == 0;
}

bool CStoreIo::Size(HANDLE h, uint64_t* pnSize)
{
    LARGE_INTEGER size;
    if (!Enter(kSize) || !GetFileSizeEx(h, &size))
        return false;
    *pnSize = static_cast<uint64_t>(size.QuadPart);
    return true;
}

bool CStoreIo::Identity(HANDLE h, BY_HANDLE_FILE_INFORMATION* pInfo)
{
    return Enter(kIdentity) && GetFileInformationByHandle(h, pInfo);
}

bool CStoreIo::Flush(HANDLE h)
{
    if (!Enter(kFlush) || !FlushFileBuffers(h))
        return false;
    // Clears the path's mark too, which covers a file written, closed, then reopened and flushed.
    Follow([&](Planned& p) {
        auto it = p.open.find(h);
        if (it != p.open.end()) {
            it->second.bUnflushed = false;
            p.unflushed.erase(it->second.strPath);
        }
    });
    return true;
}

bool CStoreIo::FlushFolder(HANDLE hFolder) { return Enter(kFlushFolder) && FlushFileBuffers(hFolder); }

// Locks byte 0, which may lie past the end of a new, empty file. A plan failing this with
// ERROR_LOCK_VIOLATION makes CStoreLock::Acquire wait and try again, the retry being a new call in
// the count.
bool CStoreIo::Lock(HANDLE h)
{
    OVERLAPPED ov = {};
    return Enter(kLock) && LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov);
}

bool CStoreIo::Unlock(HANDLE h)
{
    OVERLAPPED ov = {};
    return Enter(kUnlock) && UnlockFileEx(h, 0, 1, 0, &ov);
}

bool CStoreIo::Link(HANDLE h, const std::wstring& strName, bool bReplace)
{
    if (!Enter(kLink) || !SetName(h, strName, bReplace, FileLinkInformation))
        return false;
    Follow([&](Planned& p) {
        // IsUnflushed is true only for a handle present in p.open, so the second find needs no
        // check.
        if (IsUnflushed(p, h))
            NoteUnflushedName(p, p.open.find(h)->second.strPath, strName);
    });
    return true;
}

bool CStoreIo::Rename(HANDLE h, const std::wstring& strName)
{
    if (!Enter(kRename) || !SetName(h, strName, true, FileRenameInformation))
        return false;
    Follow([&](Planned& p) {
        auto it = p.open.find(h);
        if (it == p.open.end())
            return;
        if (IsUnflushed(p, h))
            NoteUnflushedName(p, it->second.strPath, strName);
        // The replaced file's mark is dropped first; in the other order the mark just carried over
        // to strName would be lost.
        p.unflushed.erase(strName);
        if (p.unflushed.erase(it->second.strPath))
            p.unflushed.insert(strName);
        it->second.strPath = strName;
    });
    return true;
}

// Counted and traced as a rename. Having no handle, it looks for marks under the old path and on
// every open handle of that name.
bool CStoreIo::Move(const std::wstring& strFrom, const std::wstring& strTo, DWORD dwFlags)
{
    if (!Enter(kRename) || !MoveFileExW(strFrom.c_str(), strTo.c_str(), dwFlags))
        return false;
    Follow([&](Planned& p) {
        bool bUnflushed = p.unflushed.erase(strFrom) > 0;
        for (auto& e : p.open)
            if (e.second.strPath == strFrom) {
                bUnflushed = bUnflushed || e.second.bUnflushed;
                e.second.strPath = strTo;
            }
        if (bUnflushed)
            NoteUnflushedName(p, strFrom, strTo);
        p.unflushed.erase(strTo);
        if (bUnflushed)
            p.unflushed.insert(strTo);
    });
    return true;
}

bool CStoreIo::Delete(const std::wstring& strPath)
{
    if (!Enter(kDelete) || !DeleteFileW(strPath.c_str()))
        return false;
    // A deleted file has no data left to lose, and a later file of that name starts without its
    // mark.
    Follow([&](Planned& p) { p.unflushed.erase(strPath); });
    return true;
}

bool CStoreIo::Attributes(const std::wstring& strPath, WIN32_FILE_ATTRIBUTE_DATA* pData)
{
    return Enter(kAttributes) && GetFileAttributesExW(strPath.c_str(), GetFileExInfoStandard, pData);
}

bool CStoreIo::MakeFolder(const std::wstring& strPath)
{
    return Enter(kMakeFolder) && CreateDirectoryW(strPath.c_str(), nullptr);
}

HANDLE CStoreIo::FindFirst(const std::wstring& strPattern, WIN32_FIND_DATAW* pData)
{
    if (!Enter(kFind))
        return INVALID_HANDLE_VALUE;
    return FindFirstFileExW(strPattern.c_str(), FindExInfoBasic, pData, FindExSearchNameMatch, nullptr, 0);
}

bool CStoreIo::FindNext(HANDLE hFind, WIN32_FIND_DATAW* pData) { return Enter(kFind) && FindNextFileW(hFind, pData); }

// Neither counted nor failed by a plan, so a search is always ended.
void CStoreIo::FindEnd(HANDLE hFind) { FindClose(hFind); }
