#include "StoreLock.h"
#include "Duzorivu.h"
#include "StoreFile.h"

CStoreLock::~CStoreLock() { Release(); }

void CStoreLock::Release()
{
    if (m_bLocked) {
        OVERLAPPED ov = {};
        UnlockFileEx(m_hFile, 0, 1, 0, &ov);  // closing the handle releases it as well
        m_bLocked = false;
    }
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

int CStoreLock::Acquire(const std::wstring& strLockPath, DWORD nTimeoutMs)
{
    m_hFile = CreateFileW(strLockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return CStoreFile::ResultOfWriteError(GetLastError());
    DWORD nStart = GetTickCount();
    DWORD nWait = 1;
    for (;;) {
        OVERLAPPED ov = {};
        if (LockFileEx(m_hFile, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
            m_bLocked = true;
            // Read where the new handle stands, at the start. Reads and writes of the state pass no
            // OVERLAPPED: on a handle opened for plain I/O that is the same, without a completion
            // to post for each (a round trip to the server under Wine).
            State state;
            DWORD nRead = 0;
            if (ReadFile(m_hFile, &state, sizeof state, &nRead, nullptr) && nRead == sizeof state)
                m_state = state;  // else a new lock file, or one no save has written to
            return STORE_SET_OK;
        }
        DWORD nError = GetLastError();
        if (nError != ERROR_LOCK_VIOLATION && nError != ERROR_IO_PENDING)
            return CStoreFile::ResultOfWriteError(nError);
        if (GetTickCount() - nStart >= nTimeoutMs)
            return STORE_E_LOCK_TIMEOUT;
        Sleep(nWait);
        nWait = nWait < 16 ? nWait * 2 : 16;
    }
}

bool CStoreLock::WriteState()
{
    DWORD nWritten = 0;
    return m_bLocked && SetFilePointer(m_hFile, 0, nullptr, FILE_BEGIN) == 0 &&
           WriteFile(m_hFile, &m_state, sizeof m_state, &nWritten, nullptr) && nWritten == sizeof m_state;
}

bool CStoreLock::SetGeneration(uint64_t nGeneration, bool bUnfinished)
{
    m_state.nGeneration = nGeneration;
    m_state.nUnfinished = bUnfinished;
    return WriteState();
}

void CStoreLock::SetSaveUnfinished(bool bUnfinished)
{
    if (IsSaveUnfinished() == bUnfinished)
        return;
    m_state.nUnfinished = bUnfinished;
    if (!WriteState())
        m_state.nUnfinished = 1;  // unknown from now on
}
