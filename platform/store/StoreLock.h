// The store's cross-process lock: an exclusive LockFileEx range on a lock file beside the store.
// Held for a save's own work; released on destruction or by Release, and by the system if the
// holder dies. The lock file also holds the store's generation, which every save raises (a
// writer that finds the generation it left knows that nobody else wrote since), and a mark set
// while a save has temporary files in the folder.
#pragma once
#include <windows.h>
#include <cstdint>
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
    void Release();

    // While held: the generation of the store (0 before the first save that counted).
    uint64_t Generation() const { return m_state.nGeneration; }
    // With the mark of a finished save. False if it could not be written; the lock file then
    // still holds the mark of an unfinished save, so the next writer trusts no remembered
    // version and searches for temporaries.
    bool SetGeneration(uint64_t nGeneration, bool bUnfinished);

    // Whether the last holder died or failed during its save, perhaps leaving temporaries (also
    // when not known: a lock file no save has written to).
    bool IsSaveUnfinished() const { return m_state.nUnfinished != 0; }
    // STORE_SET_OK once the lock file holds the mark, else the failure's store result.
    int SetSaveUnfinished(bool bUnfinished);

private:
    struct State  // the lock file's contents
    {
        uint64_t nGeneration;
        uint64_t nUnfinished;
    };
    bool WriteState();

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    bool m_bLocked = false;
    State m_state = {0, 1};
};
