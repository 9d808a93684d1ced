// The mutation run's supervisor: hands the files of a manifest to a few worker processes (each a
// viewer opening files one after another), and fails a file whose open hangs (killed by the
// watchdog), crashes its worker, takes longer than its limit, stops an exception at a window
// procedure, shows neither an image nor a message that says why in Chinese, grows the worker's
// peak working set past the file's bound, or ends otherwise than its manifest line expects. A
// worker that crashed or hung is started again on the next file.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct MutationFile
{
    std::wstring strName;            // in the run's folder
    unsigned long long nDeclared = 0;  // image bytes the file declares, 0 when unknown
    unsigned long long nFileBytes = 0;
    std::string strExpect;           // "any", "image" or "message"
    std::string strSource, strWhat;  // the sample it came from and what was done to it
};

struct MutationResult
{
    bool bDone = false, bImage = false;
    double dMs = 0;
    unsigned long nGrowthKb = 0;  // peak working set over the worker's start, after this file
    bool bRaisedPeak = false;     // this file set that peak
    std::string strMessage, strFailure;
};

class CMutationSupervisor
{
public:
    CMutationSupervisor(std::wstring strExe, std::wstring strFolder, std::vector<MutationFile> files, int nWorkers);
    // Runs every file; prints the failures and the summary; returns the number of failed files.
    int Run();
    // The files listed in a manifest, with the sizes of the files beside it.
    static bool ReadManifest(const std::wstring& strPath, std::vector<MutationFile>& files);

    static const DWORD kLimitMs = 2000;     // a file shows an image or a message within this
    static const DWORD kWatchdogMs = 5000;  // no answer by then: a hang, the worker is killed

private:
    struct Worker;
    void Drive(int nWorker);
    static unsigned long BoundKb(const MutationFile& f);
    bool Start(Worker& w);
    void Stop(Worker& w, bool bKill);
    void Judge(const MutationFile& f, MutationResult& r, LONG nExceptions) const;
    void Summarize(double dSeconds) const;

    std::wstring m_strExe, m_strFolder;
    std::vector<MutationFile> m_files;
    std::vector<MutationResult> m_results;
    int m_nWorkers;
    volatile LONG m_nNext = 0;
    CRITICAL_SECTION m_lock;  // process creation: each child inherits only its own pipe ends
};
