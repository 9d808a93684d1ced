// Makes a file immutable while the object lives. Under Wine as root, permission bits protect
// nothing: only the Linux file attribute (chattr +i) keeps Wine from writing or replacing it.
#pragma once
#include <windows.h>
#include <string>

class CImmutableFile
{
public:
    explicit CImmutableFile(const std::wstring& path);
    ~CImmutableFile();
    CImmutableFile(const CImmutableFile&) = delete;
    CImmutableFile& operator=(const CImmutableFile&) = delete;
    // The file has become unwritable.
    bool ok() const { return m_ok; }

private:
    // Runs chattr on the file and waits until the file's writability is as wanted.
    bool Chattr(const char* flag, bool bWritable) const;
    std::wstring m_path;
    std::string m_unixPath;
    bool m_ok = false;
};
