#include "StoreLock.h"
#include "Duzorivu.h"
#include "StoreFile.h"

CStoreLock::~CStoreLock()
{
    if (m_bLocked) {
        OVERLAPPED ov = {};
        UnlockFileEx(m_hFile, 0, 1, 0, &ov);  // closing the handle releases it as well
    }
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
}

int CStoreLock::Acquire(const std::wstring& strLockPath, DWORD nTimeoutMs)
{
    m_hFile = CreateFileW(strLockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return CStoreFile::ResultOfError(GetLastError());
    DWORD nStart = GetTickCount();
    DWORD nWait = 1;
    for (;;) {
        OVERLAPPED ov = {};
        if (LockFileEx(m_hFile, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
            m_bLocked = true;
            return STORE_SET_OK;
        }
        DWORD nError = GetLastError();
        if (nError != ERROR_LOCK_VIOLATION && nError != ERROR_IO_PENDING)
            return CStoreFile::ResultOfError(nError);
        if (GetTickCount() - nStart >= nTimeoutMs)
            return STORE_E_LOCK_TIMEOUT;
        Sleep(nWait);
        nWait = nWait < 16 ? nWait * 2 : 16;
    }
}
