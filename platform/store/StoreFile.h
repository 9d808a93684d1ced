// The store's file on disk and how it changes: reads answered from the process's cached version
// while the file is unchanged, and read-modify-write under the lock that replaces the file by one
// rename of a flushed temporary file, keeping the previous good version beside it (a second name
// for the old file, not a second copy) and a damaged file aside (a second name for it too). Every
// file-system call goes through CStoreIo.
#pragma once
#include "StoreDocument.h"
#include <windows.h>
#include <functional>
#include <string>

class CStoreFile
{
public:
    explicit CStoreFile(std::wstring strPath);

    // The path from DUZORIVU_STORE, else %ProgramData%\Zovoririr\Duzorivu\settings.xml.
    // A store result: STORE_GET_OK, or STORE_E_BAD_LOCATION.
    static int Locate(std::wstring* pPath);
    // The store result for a Win32 error of a read (no file or folder: STORE_E_NO_RECORD) and of
    // a write (no drive, share or folder: STORE_E_BAD_LOCATION).
    static int ResultOfError(DWORD nError);
    static int ResultOfWriteError(DWORD nError);

    const std::wstring& Path() const { return m_strPath; }
    std::wstring BackupPath() const { return m_strPath + L".bak"; }
    std::wstring LockPath() const { return m_strPath + L".lock"; }

    // Hands the document to take and returns its result; STORE_E_NO_RECORD when there is no
    // file, STORE_E_DAMAGED when it is not a valid store, else the I/O failure.
    int Read(const std::function<int(const CStoreDocument&)>& take) const;

    // Read-modify-write: change returns STORE_SET_OK to have the result written, anything else
    // to abandon. STORE_SET_OK when the new file is in place and its folder flushed.
    int Update(const std::function<int(CStoreDocument&)>& change);

    // Writes bytes to path through a flushed temporary file in the same folder and one rename
    // (the folder is not flushed: FlushFolder does that).
    static int WriteReplace(const std::wstring& strPath, const std::string& bytes);
    // Makes the renames in the folder of strPath durable where the file system can.
    static void FlushFolder(const std::wstring& strPath);
    // The whole file; STORE_GET_OK, STORE_E_NO_RECORD when absent, STORE_E_DAMAGED (nothing read)
    // when it is larger than a store file may be, or the failure.
    static int ReadAll(const std::wstring& strPath, std::string* pBytes);

private:
    // The bytes written and flushed under a new temporary name beside strBeside (*pTemp). Given
    // pRenameTo, the flushed file is renamed to it at once where the system allows (*pTemp empty).
    static int WriteTemporary(const std::wstring& strBeside, const std::string& bytes, std::wstring* pTemp,
                              const std::wstring* pRenameTo = nullptr);
    static int RenameOver(const std::wstring& strTemp, const std::wstring& strPath);
    // The damaged file given a name of its own beside it, or, where the file system has no second
    // names, renamed to it (*pMovedTo: the new file then takes the empty place).
    int KeepDamagedAside(std::wstring* pMovedTo) const;
    bool IsKeptAside(const BY_HANDLE_FILE_INFORMATION& damaged) const;
    int KeepPrevious(const std::string& old) const;
    // True when every temporary found is gone.
    bool RemoveStaleTemporaries() const;
    int PrepareFolder() const;

    std::wstring m_strPath;
};
