// The store's cross-process lock: an exclusive LockFileEx range on a lock file beside the store.
// Held for a whole read-modify-write; released on destruction, and by the system if the holder dies.
#pragma once
#include <windows.h>
#include <string>

class CStoreLock
{
public:
    CStoreLock() = default;
    ~CStoreLock();
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;

    // A store result: STORE_SET_OK once held, STORE_E_LOCK_TIMEOUT after nTimeoutMs, or the code
    // of the failure to open the lock file (a read-only folder gives STORE_E_ACCESS_DENIED).
    int Acquire(const std::wstring& strLockPath, DWORD nTimeoutMs);

private:
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    bool m_bLocked = false;
};
