// The store's file on disk and how it changes: whole-file reads, and read-modify-write under the
// lock that replaces the file by one rename of a flushed temporary file, keeping the previous
// good version beside it and a damaged file aside.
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
    // The store result for a Win32 error of a file operation.
    static int ResultOfError(DWORD nError);

    const std::wstring& Path() const { return m_strPath; }
    std::wstring BackupPath() const { return m_strPath + L".bak"; }
    std::wstring LockPath() const { return m_strPath + L".lock"; }

    // STORE_GET_OK with the document read; STORE_E_NO_RECORD when there is no file;
    // STORE_E_DAMAGED (with *pError) when it is not a valid store; else the I/O failure.
    int Load(CStoreDocument& doc, std::wstring* pError = nullptr) const;

    // Read-modify-write: change returns STORE_SET_OK to have the result written, anything else
    // to abandon. STORE_SET_OK when the new file is in place.
    int Update(const std::function<int(CStoreDocument&)>& change);

    // Writes bytes to path through a flushed temporary file in the same folder and one rename.
    static int WriteReplace(const std::wstring& strPath, const std::string& bytes);
    // The whole file; STORE_GET_OK, STORE_E_NO_RECORD when absent, or the failure.
    static int ReadAll(const std::wstring& strPath, std::string* pBytes);

private:
    int KeepDamagedAside() const;
    void RemoveStaleTemporaries() const;
    int CreateFolder() const;

    std::wstring m_strPath;
};
