// A store of its own for one test: a fresh folder under %TEMP%, named to DUZORIVU_STORE for this
// process and the helpers it starts; removed with everything in it afterwards.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

class CTempStore
{
public:
    CTempStore();
    ~CTempStore();
    CTempStore(const CTempStore&) = delete;
    CTempStore& operator=(const CTempStore&) = delete;

    const std::wstring& Folder() const { return m_strFolder; }
    const std::wstring& Path() const { return m_strPath; }
    std::wstring BackupPath() const { return m_strPath + L".bak"; }

    // Points the store at another file (this process and helpers started later).
    static void Use(const std::wstring& strPath);

    static std::string ReadBytes(const std::wstring& strPath);    // "" when absent
    static void WriteBytes(const std::wstring& strPath, const std::string& bytes);
    static bool Exists(const std::wstring& strPath);
    // The file's creation and last-write times both set to ft.
    static bool SetTimes(const std::wstring& strPath, const FILETIME& ft);
    // File names in the folder, sorted.
    std::vector<std::wstring> Files() const;

private:
    std::wstring m_strFolder;
    std::wstring m_strPath;
};
