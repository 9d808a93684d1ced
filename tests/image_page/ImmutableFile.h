// Makes a file truly read-only for the life of the object. As root, Unix permission bits protect
// nothing under Wine; the immutable attribute does (chattr, run as a Unix program through Wine).
#pragma once
#include <string>

class CImmutableFile
{
public:
    explicit CImmutableFile(const std::wstring& strWindowsPath);
    ~CImmutableFile();
    CImmutableFile(const CImmutableFile&) = delete;
    CImmutableFile& operator=(const CImmutableFile&) = delete;

    // The file refuses to be opened for writing now.
    bool IsProtected() const;

private:
    static bool RunChattr(const char* pszFlag, const std::string& strUnixPath);
    std::wstring m_strPath;
    std::string m_strUnixPath;
    bool m_bSet = false;
};
