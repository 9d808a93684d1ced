// Every file-system call of every save and every read of the store, failed in turn with each
// error a disk or a share gives, and the process ended at each in turn (killed, and with its
// unflushed data lost as in a power cut), each time from the same store; and a damaged file far
// beyond the read limit kept aside whole.
#include "ChildProcess.h"
#include "Duzorivu.h"
#include "DuzorivuTest.h"
#include "RecordText.h"
#include "StoreDocument.h"
#include "StoreOperation.h"
#include "StoreSample.h"
#include "TempStore.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {
std::string Narrow(const std::wstring& s) { return CRecordText::Utf8(s); }

const struct
{
    const char* pszName;
    DWORD dwError;
} kErrors[] = {
    {"disk full", ERROR_DISK_FULL},
    {"access denied", ERROR_ACCESS_DENIED},
    {"sharing violation", ERROR_SHARING_VIOLATION},
    {"I/O error", ERROR_IO_DEVICE},
    {"lock violation", ERROR_LOCK_VIOLATION},
};

// Failures a caller can tell apart; no save or read of a stored record may answer anything else
// when a call fails (never "no record" for a record that is there, never "internal").
bool IsClearFailure(int rc)
{
    switch (rc) {
    case STORE_E_DAMAGED:
    case STORE_E_IO:
    case STORE_E_ACCESS_DENIED:
    case STORE_E_LOCK_TIMEOUT:
    case STORE_E_BUSY:
    case STORE_E_DISK_FULL:
    case STORE_E_NO_MEMORY:
        return true;
    default:
        return false;
    }
}

bool SetOldTimes(const std::wstring& strPath)
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER t = {{ft.dwLowDateTime, ft.dwHighDateTime}};
    t.QuadPart -= 36000000000ull;  // an hour ago: long settled
    ft = {t.LowPart, t.HighPart};
    return CTempStore::SetTimes(strPath, ft);
}

std::vector<std::wstring> WithSuffix(const CTempStore& store, const wchar_t* pszPart)
{
    std::vector<std::wstring> found;
    for (const std::wstring& name : store.Files())
        if (name.find(pszPart) != std::wstring::npos)
            found.push_back(store.Folder() + L"\\" + name);
    return found;
}

// One store, put back exactly as it was before every run: a good file written twice (so that
// the previous version is there), its lock file, and a damaged version of the file.
class CFaultStore
{
public:
    CFaultStore()
    {
        CStoreSample sample = CStoreSample::Cases()[1].second;
        EXPECT_EQ(STORE_SET_OK, sample.WriteAll());
        LocalInfo local{42, 4242, 42, 1000};
        EXPECT_EQ(STORE_SET_OK, XMLSetLocalInfo(&local));
        m_good = CTempStore::ReadBytes(m_store.Path());
        m_backup = CTempStore::ReadBytes(m_store.BackupPath());
        m_lock = CTempStore::ReadBytes(m_store.Path() + L".lock");
        m_damaged = m_good.substr(0, m_good.size() / 2);
    }

    const CTempStore& Store() const { return m_store; }
    const std::string& Good() const { return m_good; }
    const std::string& Backup() const { return m_backup; }
    const std::string& Damaged() const { return m_damaged; }
    const std::string& Old(const CStoreOperation& op) const
    {
        return op.start == CStoreOperation::Start::Damaged ? m_damaged : m_good;
    }

    void Restore(const CStoreOperation& op) const
    {
        DuzorivuTestSetFaultPlan(nullptr);
        for (const std::wstring& name : m_store.Files())
            DeleteFileW((m_store.Folder() + L"\\" + name).c_str());
        CTempStore::WriteBytes(m_store.Path(), Old(op));
        CTempStore::WriteBytes(m_store.BackupPath(), m_backup);
        CTempStore::WriteBytes(m_store.Path() + L".lock", m_lock);
        SetOldTimes(m_store.Path());
        DuzorivuTestForgetVersion();
    }

private:
    CTempStore m_store;
    std::string m_good, m_backup, m_lock, m_damaged;
};

// What an operation does when nothing fails: the file it leaves, what it answers, its calls.
struct Unfaulted
{
    std::string strFile;
    CStoreOperation::Outcome outcome;
    CStoreIo::Report report;
};

// The operation from the restored store under plan.
CStoreOperation::Outcome RunPlanned(const CFaultStore& fs, const CStoreOperation& op, const CStoreIo::Plan& plan,
                                    CStoreIo::Report* pReport)
{
    fs.Restore(op);
    if (op.start == CStoreOperation::Start::Warm)
        CStoreOperation::Warm();
    DuzorivuTestSetFaultPlan(&plan);
    CStoreOperation::Outcome outcome = op.run();
    DuzorivuTestGetFaultReport(pReport);
    DuzorivuTestSetFaultPlan(nullptr);
    return outcome;
}

Unfaulted RunUnfaulted(const CFaultStore& fs, const CStoreOperation& op)
{
    Unfaulted u;
    u.outcome = RunPlanned(fs, op, {0, 0, CStoreIo::End::Fail}, &u.report);
    u.strFile = CTempStore::ReadBytes(fs.Store().Path());
    return u;
}

// What must hold after any run, failed or ended: the file the old or the new version whole, the
// previous version readable, a damaged file kept whole where it was replaced; then a save that
// works and leaves no temporary. nRc: the run's result, or -1 when its process was ended.
void CheckAfter(const CFaultStore& fs, const CStoreOperation& op, const Unfaulted& unfaulted, int nRc,
                const CStoreOperation::Outcome* pOutcome, int nRun)
{
    const CTempStore& store = fs.Store();
    const std::string file = CTempStore::ReadBytes(store.Path());
    const std::string& old = fs.Old(op);
    const bool bOld = file == old;
    const bool bNew = file == unfaulted.strFile;
    EXPECT_TRUE(bOld || bNew) << "the file is neither version: " << file.size() << " bytes";
    if (nRc >= 0 && op.bSave) {
        if (nRc == STORE_SET_OK)
            EXPECT_TRUE(bNew) << "STORE_SET_OK for a save that did not land";
        else {
            EXPECT_TRUE(bOld) << "a failed save changed the file";
            EXPECT_TRUE(IsClearFailure(nRc)) << nRc;
        }
    }
    if (pOutcome && !op.bSave) {
        if (pOutcome->rc == unfaulted.outcome.rc) {
            EXPECT_EQ(Narrow(unfaulted.outcome.strAfter), Narrow(pOutcome->strAfter));
        } else {
            EXPECT_NE(STORE_GET_OK, pOutcome->rc);
            EXPECT_TRUE(IsClearFailure(pOutcome->rc)) << pOutcome->rc;
            EXPECT_EQ(Narrow(pOutcome->strBefore), Narrow(pOutcome->strAfter)) << "a failed read changed the record";
        }
    }
    const std::string backup = CTempStore::ReadBytes(store.BackupPath());
    const bool bDamaged = op.start == CStoreOperation::Start::Damaged;
    EXPECT_TRUE(backup == fs.Backup() || (!bDamaged && backup == fs.Good())) << "the previous version is lost";
    std::vector<std::wstring> aside = WithSuffix(store, L".damaged-");
    EXPECT_LE(aside.size(), bDamaged ? 1u : 0u);
    if (bDamaged && !bOld) {
        EXPECT_EQ(1u, aside.size()) << "the damaged file replaced without being kept";
    }
    for (const std::wstring& a : aside)
        EXPECT_TRUE(CTempStore::ReadBytes(a) == fs.Damaged()) << "the damaged file not kept whole";

    // The next save, as any other program would make it.
    DuzorivuTestSetFaultPlan(nullptr);
    DuzorivuTestForgetVersion();
    EXPECT_EQ(STORE_SET_OK, XMLSetDICOMDisplayKINImage(L"Next", nRun));
    EXPECT_TRUE(WithSuffix(store, L".tmp").empty()) << "a temporary is left";
    aside = WithSuffix(store, L".damaged-");
    EXPECT_EQ(bDamaged ? 1u : 0u, aside.size());
    if (aside.size() == 1) {
        EXPECT_TRUE(CTempStore::ReadBytes(aside[0]) == fs.Damaged());
    }
    int32_t kin = -1;
    EXPECT_EQ(STORE_GET_OK, XMLGetDICOMDisplayKINImage(L"Next", &kin));
    EXPECT_EQ(nRun, kin);
    CTempStore::Use(store.BackupPath());  // the previous version is a store in its own right
    LocalInfo local;
    EXPECT_EQ(STORE_GET_OK, XMLGetLocalInfo(&local));
    CTempStore::Use(store.Path());
}

const int kMaxCalls = 300;  // far above any operation's count: a loop that never ends is a failure
}  // namespace

TEST(StoreFaults, EveryCallOfEverySaveAndReadFailsInTurnWithEachError)
{
    CFaultStore fs;
    std::printf("%-42s %5s  %-40s %s\n", "operation", "calls", "calls in order", "failed");
    for (const CStoreOperation& op : CStoreOperation::All()) {
        SCOPED_TRACE(Narrow(op.strName));
        const Unfaulted unfaulted = RunUnfaulted(fs, op);
        ASSERT_EQ(op.bSave ? STORE_SET_OK : (op.start == CStoreOperation::Start::Damaged ? STORE_E_DAMAGED : STORE_GET_OK),
                  unfaulted.outcome.rc);
        ASSERT_EQ(0, unfaulted.report.nUnflushedNames) << Narrow(unfaulted.report.szFirstUnflushed);
        int nRuns = 0;
        int nCovered = kMaxCalls;
        for (const auto& error : kErrors) {
            SCOPED_TRACE(error.pszName);
            int n = 1;
            for (; n <= kMaxCalls; ++n) {
                SCOPED_TRACE("call " + std::to_string(n));
                CStoreIo::Report report;
                const CStoreOperation::Outcome outcome =
                    RunPlanned(fs, op, {n, error.dwError, CStoreIo::End::Fail}, &report);
                if (!report.bFired)
                    break;  // done before the n-th call: every call has failed once
                ++nRuns;
                EXPECT_EQ(0, report.nUnflushedNames)
                    << "data named before it was flushed: " << Narrow(report.szFirstUnflushed);
                CheckAfter(fs, op, unfaulted, op.bSave ? outcome.rc : -1, &outcome, nRuns);
                if (HasFailure())
                    return;  // one clear account of the first fault, not hundreds
            }
            ASSERT_LE(n, kMaxCalls);
            nCovered = std::min(nCovered, n - 1);
        }
        EXPECT_GE(nCovered, unfaulted.report.nCalls) << "a call never failed";
        std::printf("%-42s %5d  %-40s each with all %zu errors (%d runs)\n", Narrow(op.strName).c_str(),
                    unfaulted.report.nCalls, unfaulted.report.szTrace, sizeof kErrors / sizeof kErrors[0], nRuns);
    }
    std::printf("calls: o open, c close, r read, w write, s seek, z size, i identity, f flush, l lock, u unlock,\n"
                "       k link, n rename, d delete, a attributes, e find, m make folder, F folder flush\n");
}

TEST(StoreFaults, EveryCallOfEverySaveAndReadEndsTheProcessInTurn)
{
    CFaultStore fs;
    const struct
    {
        const wchar_t* pszMode;
        const char* pszWhat;
    } modes[] = {{L"kill", "killed"}, {L"power", "power cut"}};
    std::printf("%-42s %5s  %s\n", "operation", "calls", "the process ended at each call");
    for (const CStoreOperation& op : CStoreOperation::All()) {
        SCOPED_TRACE(Narrow(op.strName));
        const Unfaulted unfaulted = RunUnfaulted(fs, op);
        int nEnded[2] = {0, 0};
        for (int m = 0; m < 2; ++m) {
            SCOPED_TRACE(modes[m].pszWhat);
            int n = 1;
            for (; n <= kMaxCalls; ++n) {
                SCOPED_TRACE("call " + std::to_string(n));
                fs.Restore(op);
                CChildProcess child;
                ASSERT_TRUE(child.Start(L"DuzorivuStoreHelper.exe", std::wstring(L"end-at ") + modes[m].pszMode + L" " +
                                                                        std::to_wstring(n) + L" \"" + op.strName + L"\""));
                const int nExit = child.Wait(60000);
                if (nExit == 0)
                    break;  // the operation ended before its n-th call
                ASSERT_EQ(static_cast<int>(CStoreIo::kEndedByPlan), nExit) << Narrow(child.Output());
                ++nEnded[m];
                CheckAfter(fs, op, unfaulted, -1, nullptr, n);  // from this process, which never ran it
                if (HasFailure())
                    return;
            }
            ASSERT_LE(n, kMaxCalls);
            EXPECT_GE(n - 1, unfaulted.report.nCalls) << "a call the process never ended at";
        }
        std::printf("%-42s %5d  killed at each (%d), power cut at each (%d)\n", Narrow(op.strName).c_str(),
                    unfaulted.report.nCalls, nEnded[0], nEnded[1]);
    }
}

namespace {
// A file of n pseudo-random bytes from seed, written and compared a chunk at a time.
const size_t kChunk = 1 << 20;
std::string Chunk(std::mt19937& random, size_t n)
{
    std::string s(n, '\0');
    for (char& ch : s)
        ch = static_cast<char>(random());
    return s;
}

bool WriteGenerated(const std::wstring& strPath, uint32_t seed, size_t nBytes)
{
    HANDLE h = CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    std::mt19937 random(seed);
    bool bOk = true;
    for (size_t done = 0; done < nBytes && bOk; done += kChunk) {
        std::string s = Chunk(random, std::min(kChunk, nBytes - done));
        DWORD n = 0;
        bOk = WriteFile(h, s.data(), static_cast<DWORD>(s.size()), &n, nullptr) && n == s.size();
    }
    CloseHandle(h);
    return bOk;
}

// Compares the file with the generated bytes; the first differing offset, or -1 when they agree.
int64_t FirstDifference(const std::wstring& strPath, uint32_t seed, size_t nBytes)
{
    HANDLE h = CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    std::mt19937 random(seed);
    std::string buf(kChunk, '\0');
    int64_t nAt = -1;
    size_t done = 0;
    for (; done < nBytes && nAt < 0; done += kChunk) {
        std::string want = Chunk(random, std::min(kChunk, nBytes - done));
        DWORD n = 0;
        if (!ReadFile(h, &buf[0], static_cast<DWORD>(want.size()), &n, nullptr) || n != want.size() ||
            buf.compare(0, n, want) != 0)
            nAt = static_cast<int64_t>(done);
    }
    DWORD nMore = 0;
    if (nAt < 0 && ReadFile(h, &buf[0], 1, &nMore, nullptr) && nMore != 0)
        nAt = static_cast<int64_t>(nBytes);  // longer than it was
    CloseHandle(h);
    return nAt;
}
}  // namespace

TEST(StoreDamaged, AHundredMegabyteDamagedFileIsKeptAsideWholeAndNotReadBeyondTheLimit)
{
    CTempStore store;
    CStoreSample sample = CStoreSample::Cases()[1].second;
    ASSERT_EQ(STORE_SET_OK, sample.WriteAll());
    LocalInfo first{42, 4242, 42, 1000};
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&first));  // the sample is now the previous version
    const size_t nBytes = 100000000;
    const uint32_t seed = 20270102;
    ASSERT_TRUE(WriteGenerated(store.Path(), seed, nBytes));

    const CStoreIo::Plan count = {0, 0, CStoreIo::End::Fail};
    CStoreIo::Report report;
    LocalInfo read{-7, -7, -7, -7};
    DuzorivuTestSetFaultPlan(&count);
    EXPECT_EQ(STORE_E_DAMAGED, XMLGetLocalInfo(&read));
    DuzorivuTestGetFaultReport(&report);
    EXPECT_LE(report.nBytesRead, CStoreDocument::kMaxFileBytes);
    std::printf("a read of the 100 MB damaged file read %llu bytes\n", static_cast<unsigned long long>(report.nBytesRead));
    EXPECT_EQ(-7, read.LockTime);

    LocalInfo local{5, 555, 5, 1000};
    DuzorivuTestSetFaultPlan(&count);
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&local));
    DuzorivuTestGetFaultReport(&report);
    DuzorivuTestSetFaultPlan(nullptr);
    std::printf("the save over it read %llu bytes in %d calls (%s)\n",
                static_cast<unsigned long long>(report.nBytesRead), report.nCalls, report.szTrace);
    EXPECT_LE(report.nBytesRead, CStoreDocument::kMaxFileBytes);

    std::vector<std::wstring> aside = WithSuffix(store, L".damaged-");
    ASSERT_EQ(1u, aside.size());
    EXPECT_EQ(-1, FirstDifference(aside[0], seed, nBytes)) << "kept aside cut or changed";
    // The new file: the last good version with this change.
    CStoreSample expected = sample;
    expected.local = local;
    EXPECT_EQ(Narrow(expected.Expected()), Narrow(CStoreSample::ReadBack()));
    LocalInfo next{6, 666, 6, 1000};
    EXPECT_EQ(STORE_SET_OK, XMLSetLocalInfo(&next));
    EXPECT_EQ(1u, WithSuffix(store, L".damaged-").size());
    EXPECT_TRUE(WithSuffix(store, L".tmp").empty());
}
