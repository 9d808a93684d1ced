// Every file-system call of the store passes here, so that the store's tests can fail any one of
// them with a chosen error, or end the process at it as a crash would, and count what a save or a
// read reaches. Without a plan each call is the system's, with one flag looked at. With a plan,
// data written and not yet flushed is followed: a rename or link of such data, which a power cut
// could leave named but empty, is reported, and a simulated power cut loses exactly that data.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

class CStoreIo
{
public:
    // What the n-th call of a plan does instead of its work.
    enum class End : int32_t
    {
        Fail = 0,      // returns failure with the plan's error
        Kill = 1,      // the process ends at once: what the system had taken stays
        PowerCut = 2,  // as Kill, and every file's data not yet flushed is lost first
    };
    struct Plan
    {
        int32_t nAt;        // the call, counted from 1, that the plan stops; 0: none, only count
        DWORD dwError;      // for End::Fail
        End end;
    };
    struct Report
    {
        int32_t nCalls;           // calls since the plan was set
        int32_t bFired;           // the call nAt was reached
        int32_t nUnflushedNames;  // renames and links of data not yet flushed
        uint64_t nBytesRead;
        char szTrace[1024];       // one letter a call (see Kind), cut at its size
        wchar_t szFirstUnflushed[260];
    };
    enum Kind : char
    {
        kOpen = 'o', kClose = 'c', kRead = 'r', kWrite = 'w', kSeek = 's', kSize = 'z', kIdentity = 'i',
        kFlush = 'f', kLock = 'l', kUnlock = 'u', kLink = 'k', kRename = 'n', kDelete = 'd',
        kAttributes = 'a', kFind = 'e', kMakeFolder = 'm', kFlushFolder = 'F',
    };
    // The exit code of a process ended by a plan.
    static const UINT kEndedByPlan = 77;

    // nullptr: no plan (the state of every process that sets none). Setting one resets the report.
    static void SetPlan(const Plan* pPlan);
    static void GetReport(Report* pReport);

    static HANDLE Open(const std::wstring& strPath, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition, DWORD dwFlags);
    // The handle is closed whatever the result, as CloseHandle leaves it.
    static bool Close(HANDLE h);
    static bool Read(HANDLE h, void* pBuffer, DWORD nBytes, DWORD* pnRead);
    static bool Write(HANDLE h, const void* pBuffer, DWORD nBytes, DWORD* pnWritten);
    static bool SeekToStart(HANDLE h);
    static bool Size(HANDLE h, uint64_t* pnSize);
    static bool Identity(HANDLE h, BY_HANDLE_FILE_INFORMATION* pInfo);
    static bool Flush(HANDLE h);
    static bool FlushFolder(HANDLE hFolder);
    // An exclusive lock of the first byte, refused at once (ERROR_LOCK_VIOLATION) while another holds it.
    static bool Lock(HANDLE h);
    static bool Unlock(HANDLE h);
    // A second name for the open file; with bReplace it replaces whatever strName named.
    static bool Link(HANDLE h, const std::wstring& strName, bool bReplace);
    // The open file renamed to strName, replacing it.
    static bool Rename(HANDLE h, const std::wstring& strName);
    static bool Move(const std::wstring& strFrom, const std::wstring& strTo, DWORD dwFlags);
    static bool Delete(const std::wstring& strPath);
    static bool Attributes(const std::wstring& strPath, WIN32_FILE_ATTRIBUTE_DATA* pData);
    static bool MakeFolder(const std::wstring& strPath);
    static HANDLE FindFirst(const std::wstring& strPattern, WIN32_FIND_DATAW* pData);
    static bool FindNext(HANDLE hFind, WIN32_FIND_DATAW* pData);
    static void FindEnd(HANDLE hFind);
};
