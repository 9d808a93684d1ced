// The one document of this process: the last version of the store's file that it read or wrote,
// kept with the file's stamp (size, times, attributes) so that reading an unchanged file needs
// neither reading nor parsing. Times that cannot tell two versions apart are never trusted: a
// version whose last-write time was still within the file system's time resolution when it was
// read is read again next time, and a writer trusts its own version only while the lock file's
// generation says that nobody else wrote since.
#pragma once
#include "StoreDocument.h"
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>

class CStoreCache
{
public:
    struct Stamp
    {
        uint64_t nSize = 0;
        FILETIME ftWrite = {};
        FILETIME ftCreation = {};
        DWORD dwAttributes = 0;
        FILETIME ftTaken = {};  // the clock just before the file was looked at

        bool SameFile(const Stamp& other) const;
    };

    // One version of the file: its document and its exact bytes.
    struct Version
    {
        std::shared_ptr<const CStoreDocument> doc;
        std::shared_ptr<const std::string> bytes;
    };

    // The stamp of the file now; false with the Win32 error when it cannot be had (no file).
    static bool StampOf(const std::wstring& strPath, Stamp* pStamp, DWORD* pnError);

    // The version kept for strPath when the file is still the one it was read from. pnGeneration:
    // a writer holding the lock passes the lock file's generation, which vouches for a version it
    // wrote or read under the lock even within the time resolution; readers pass nullptr.
    static bool Lookup(const std::wstring& strPath, const Stamp& stamp, const uint64_t* pnGeneration, Version* pVersion);

    // Keeps version as the file at strPath with stamp (taken before the bytes were read or, by a
    // writer, after its rename); pnGeneration as for Lookup.
    static void Keep(const std::wstring& strPath, const Stamp& stamp, const uint64_t* pnGeneration, Version version);
    // No version kept: the next lookup finds none.
    static void Forget();
};
