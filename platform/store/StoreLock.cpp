#include "StoreLock.h"
#include "Duzorivu.h"
#include "StoreFile.h"
#include "StoreIo.h"

CStoreLock::~CStoreLock() { Release(); }

void CStoreLock::Release()
{
    if (m_bLocked) {
        CStoreIo::Unlock(m_hFile);  // unchecked: closing the handle releases it as well
        m_bLocked = false;
    }
    if (m_hFile != INVALID_HANDLE_VALUE)
        CStoreIo::Close(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

int CStoreLock::Acquire(const std::wstring& strLockPath, DWORD nTimeoutMs)
{
    m_hFile = CStoreIo::Open(strLockPath, GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return CStoreFile::ResultOfWriteError(GetLastError());
    DWORD nStart = GetTickCount();
    DWORD nWait = 1;
    for (;;) {
        if (CStoreIo::Lock(m_hFile)) {
            m_bLocked = true;
            // Read where the new handle stands, at the start. Reads and writes of the state pass no
            // OVERLAPPED: on a handle opened for plain I/O that is the same, without a completion
            // to post for each (a round trip to the server under Wine).
            State state;
            DWORD nRead = 0;
            if (CStoreIo::Read(m_hFile, &state, sizeof state, &nRead) && nRead == sizeof state)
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
    if (!m_bLocked || !CStoreIo::SeekToStart(m_hFile) || !CStoreIo::Write(m_hFile, &m_state, sizeof m_state, &nWritten))
        return false;
    if (nWritten != sizeof m_state)
        SetLastError(ERROR_DISK_FULL);  // a short write without an error is a full disk
    return nWritten == sizeof m_state;
}

bool CStoreLock::SetGeneration(uint64_t nGeneration, bool bUnfinished)
{
    m_state.nGeneration = nGeneration;
    m_state.nUnfinished = bUnfinished;
    return WriteState();
}

int CStoreLock::SetSaveUnfinished(bool bUnfinished)
{
    if (IsSaveUnfinished() == bUnfinished)
        return STORE_SET_OK;
    m_state.nUnfinished = bUnfinished;
    if (WriteState())
        return STORE_SET_OK;
    const DWORD nError = GetLastError();
    m_state.nUnfinished = 1;  // unknown from now on
    return CStoreFile::ResultOfWriteError(nError == ERROR_SUCCESS ? ERROR_WRITE_FAULT : nError);
}
