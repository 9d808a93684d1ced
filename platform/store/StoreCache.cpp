#include "StoreCache.h"
#include "StoreIo.h"
#include <mutex>

namespace {
uint64_t Ticks(const FILETIME& ft) { return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

// How long after its last write a version's time may still be shared by a later version of the
// same size. Times in whole seconds come from a coarse file system (FAT keeps two seconds, many
// shares one); fine times still advance only with the system clock's tick (up to 16 ms).
uint64_t ResolutionWindow(const FILETIME& ftWrite)
{
    const uint64_t kSecond = 10000000;  // FILETIME ticks are 100 ns
    return Ticks(ftWrite) % kSecond == 0 ? 3 * kSecond : kSecond / 10;
}

struct Kept
{
    std::mutex lock;
    std::wstring strPath;
    CStoreCache::Stamp stamp;
    bool bSettled = false;        // the version's times tell it apart from any later one
    bool bHasGeneration = false;
    uint64_t nGeneration = 0;
    CStoreCache::Version version;
};

Kept& TheKept()
{
    static Kept s_kept;
    return s_kept;
}
}  // namespace

bool CStoreCache::Stamp::SameFile(const Stamp& other) const
{
    return nSize == other.nSize && Ticks(ftWrite) == Ticks(other.ftWrite) &&
           Ticks(ftCreation) == Ticks(other.ftCreation) && dwAttributes == other.dwAttributes;
}

bool CStoreCache::StampOf(const std::wstring& strPath, Stamp* pStamp, DWORD* pnError)
{
    GetSystemTimeAsFileTime(&pStamp->ftTaken);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!CStoreIo::Attributes(strPath, &data)) {
        *pnError = GetLastError();
        return false;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        *pnError = ERROR_ACCESS_DENIED;  // what opening a folder as the file would answer
        return false;
    }
    pStamp->nSize = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    pStamp->ftWrite = data.ftLastWriteTime;
    pStamp->ftCreation = data.ftCreationTime;
    pStamp->dwAttributes = data.dwFileAttributes;
    return true;
}

bool CStoreCache::Lookup(const std::wstring& strPath, const Stamp& stamp, const uint64_t* pnGeneration,
                         Version* pVersion)
{
    Kept& k = TheKept();
    std::lock_guard<std::mutex> guard(k.lock);
    if (!k.version.doc || k.strPath != strPath || !k.stamp.SameFile(stamp))
        return false;
    // A writer whose version came with a generation that the lock file no longer holds knows that
    // another saved since, however alike the two versions' stamps are.
    if (pnGeneration && k.bHasGeneration && k.nGeneration != *pnGeneration)
        return false;
    const bool bVouched = pnGeneration && k.bHasGeneration && k.nGeneration == *pnGeneration;
    if (!k.bSettled && !bVouched)
        return false;
    *pVersion = k.version;
    return true;
}

void CStoreCache::Keep(const std::wstring& strPath, const Stamp& stamp, const uint64_t* pnGeneration, Version version)
{
    Kept& k = TheKept();
    std::lock_guard<std::mutex> guard(k.lock);
    // A reader that finds the version a writer kept keeps the writer's generation with it.
    const bool bSame = k.version.doc && k.strPath == strPath && k.stamp.SameFile(stamp);
    if (pnGeneration) {
        k.bHasGeneration = true;
        k.nGeneration = *pnGeneration;
    } else if (!bSame) {
        k.bHasGeneration = false;
    }
    k.strPath = strPath;
    k.stamp = stamp;
    k.bSettled = Ticks(stamp.ftTaken) >= Ticks(stamp.ftWrite) + ResolutionWindow(stamp.ftWrite);
    k.version = std::move(version);
}

void CStoreCache::Forget()
{
    Kept& k = TheKept();
    std::lock_guard<std::mutex> guard(k.lock);
    k.version = {};
    k.bHasGeneration = false;
}
