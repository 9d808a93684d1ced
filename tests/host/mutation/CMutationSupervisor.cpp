/*
 * Runs a list of files through several viewer processes at once and prints which failed and why.
 * Run starts a thread per worker; in Drive each thread takes the next index from the shared
 * counter m_nNext, writes that file's path to its child's input and waits for one line of answer,
 * which a reader thread queues. Judge turns an answer into a failure text or an empty one, while
 * hangs and crashes get theirs in Drive. Each result slot is written by the one thread that took
 * its index, so results need no lock, and Summarize reads them after the threads are joined.
 */
#include "CMutationSupervisor.h"
#include "BenchFigure.h"
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace {
// Whatever the file declares, no open may take more than this over the worker's start.
const unsigned long kFloorKb = 48 * 1024, kCapKb = 768 * 1024;

std::wstring Wide(const std::string& s)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
    return w;
}

std::string Narrow(const std::wstring& w)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
    return s;
}

// A reason a user can read: the message must say why in Chinese, not only in a library's words.
bool SaysWhyInChinese(const std::string& utf8)
{
    std::wstring w = Wide(utf8);
    // Only the text after the first full-width colon is judged, so Chinese words before it do not
    // count as a reason. Without a colon the whole message is judged.
    size_t colon = w.find(L'：');
    std::wstring reason = colon == std::wstring::npos ? w : w.substr(colon + 1);
    return std::any_of(reason.begin(), reason.end(), [](wchar_t c) { return c >= 0x4E00 && c <= 0x9FFF; });
}

// The message with its numbers and parenthesised details taken out, to count messages by kind.
std::string Kind(const std::string& utf8)
{
    std::wstring w = Wide(utf8), k;
    size_t colon = w.find(L'：');
    if (colon != std::wstring::npos)
        w = w.substr(colon + 1);
    // The clamp below keeps a stray closing parenthesis from making the depth negative, which
    // would drop the text after it. Each digit becomes one '#', so "错误 12（第 3 帧）" is counted as
    // "错误 ##".
    int depth = 0;
    for (wchar_t c : w) {
        if (c == L'（' || c == L'(')
            ++depth;
        else if (c == L'）' || c == L')')
            depth = std::max(0, depth - 1);
        else if (depth == 0)
            k += iswdigit(c) ? L'#' : c;
    }
    return Narrow(k);
}
}

// One child process with its pipe ends and the thread that reads its output. The reader fills
// lines and sets bEnded under m. Drive reuses the object for one process after another, so Stop
// has to empty the handles and join the thread before the next Start.
struct CMutationSupervisor::Worker
{
    PROCESS_INFORMATION pi = {};
    HANDLE hIn = nullptr, hOut = nullptr;
    std::thread reader;
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::string> lines;
    bool bEnded = false;
    unsigned long nBaseKb = 0, nGrowthKb = 0;

    // The next line of the worker's output, waiting at most ms; false when none came or it ended.
    bool Next(std::string& line, DWORD ms)
    {
        std::unique_lock<std::mutex> lock(m);
        // The condition is also tested before waiting, so a line queued earlier is not missed.
        // Lines still queued when the output ends are handed out before this returns false.
        cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !lines.empty() || bEnded; });
        if (lines.empty())
            return false;
        line = lines.front();
        lines.pop_front();
        return true;
    }
    void Read()
    {
        std::string partial;
        char buf[4096];
        DWORD n = 0;
        while (ReadFile(hOut, buf, sizeof buf, &n, nullptr) && n > 0) {
            // One read may stop in the middle of a line or bring several, so text is gathered here
            // until a newline completes it. Text after the last newline is dropped when the output
            // ends.
            partial.append(buf, n);
            size_t eol;
            while ((eol = partial.find('\n')) != std::string::npos) {
                std::lock_guard<std::mutex> lock(m);
                lines.push_back(partial.substr(0, eol));
                partial.erase(0, eol + 1);
                cv.notify_all();
            }
        }
        std::lock_guard<std::mutex> lock(m);
        // Set after the last line is queued. It wakes a waiting Next at once and lets Drive tell a
        // worker that ended from one that is silent.
        bEnded = true;
        cv.notify_all();
    }
};

// m_results is sized from m_files, because files has been moved from by then; this relies on
// m_files being declared before m_results. A worker count of zero or less becomes 1.
CMutationSupervisor::CMutationSupervisor(std::wstring strExe, std::wstring strFolder, std::vector<MutationFile> files,
                                         int nWorkers)
    : m_strExe(std::move(strExe)), m_strFolder(std::move(strFolder)), m_files(std::move(files)),
      m_results(m_files.size()), m_nWorkers(std::max(1, nWorkers))
{
    InitializeCriticalSection(&m_lock);
}

bool CMutationSupervisor::ReadManifest(const std::wstring& strPath, std::vector<MutationFile>& files)
{
    std::ifstream in(Narrow(strPath), std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, declared;
        MutationFile f;
        std::getline(fields, name, '\t');
        std::getline(fields, declared, '\t');
        std::getline(fields, f.strExpect, '\t');
        std::getline(fields, f.strSource, '\t');
        // Reads to the end of the line, so the description may itself hold tabs.
        std::getline(fields, f.strWhat);
        f.strName = Wide(name);
        // An empty or non-numeric field gives 0, which adds nothing to the memory bound.
        f.nDeclared = std::strtoull(declared.c_str(), nullptr, 10);
        WIN32_FILE_ATTRIBUTE_DATA fad = {};
        size_t slash = strPath.find_last_of(L"\\");
        std::wstring file = strPath.substr(0, slash == std::wstring::npos ? 0 : slash + 1) + f.strName;
        if (GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &fad))
            f.nFileBytes = (static_cast<unsigned long long>(fad.nFileSizeHigh) << 32) | fad.nFileSizeLow;
        files.push_back(f);
    }
    return true;
}

// The kB by which one file may raise a worker's peak. With 524288 declared bytes in a file of
// 532480 bytes it is 49152 + 5120 + 26000 = 80272 kB; large files stop at the cap of 786432 kB.
unsigned long CMutationSupervisor::BoundKb(const MutationFile& f)
{
    // A viewer holds the pixel data, DCMTK's rendering of it and the bitmap painted: a few
    // times the image; a declared size past what the viewer takes is refused before it is read.
    // Reading builds a tree of the file's elements, and each nested level has its stack.
    unsigned long long kb = kFloorKb + 10 * f.nDeclared / 1024 + 50 * f.nFileBytes / 1024;
    return static_cast<unsigned long>(std::min<unsigned long long>(kb, kCapKb));
}

bool CMutationSupervisor::Start(Worker& w)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE hChildIn = nullptr, hChildOut = nullptr;
    HANDLE hNul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
    std::wstring cmd = L"\"" + m_strExe + L"\" --worker";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    // Children inherit every inheritable handle open at their creation. Without the lock, a worker
    // started meanwhile by another thread could hold this one's pipe ends, and the end of this
    // worker's output would not be seen when it dies.
    EnterCriticalSection(&m_lock);
    bool ok = CreatePipe(&hChildIn, &w.hIn, &sa, 0) && CreatePipe(&w.hOut, &hChildOut, &sa, 0);
    if (ok) {
        // The supervisor's ends must not reach the child: holding the write end of its own input,
        // it would never see that input end.
        SetHandleInformation(w.hIn, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(w.hOut, HANDLE_FLAG_INHERIT, 0);
        si.hStdInput = hChildIn;
        si.hStdOutput = hChildOut;
        si.hStdError = hNul;  // DCMTK's log of every damaged element would drown the report
        ok = CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &w.pi) != FALSE;
    }
    // The child has its own copies by now. The supervisor's copy of the output's write end must
    // go, or Read would wait for ever after the child ended.
    for (HANDLE h : {hChildIn, hChildOut, hNul})
        if (h && h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    LeaveCriticalSection(&m_lock);
    if (!ok)
        return false;
    // Clears what the previous process left. No lock is needed, as Stop has joined the earlier
    // reader and the new one is not yet running.
    w.bEnded = false;
    w.lines.clear();
    w.reader = std::thread([&w] { w.Read(); });
    std::string line;
    unsigned long nPeak = 0, nNow = 0;
    // Start-up gets 60 seconds, far more than a file does, and the first line must be the ready
    // line with two numbers.
    if (!w.Next(line, 60000) || sscanf(line.c_str(), "ready %lu %lu", &nPeak, &nNow) != 2) {
        std::fprintf(stderr, "a worker did not start: %s\n", line.c_str());
        Stop(w, true);
        return false;
    }
    // Growth is measured from the peak at start-up, not from the current working set, so that the
    // cost of starting is not charged to the first file.
    w.nBaseKb = nPeak;
    w.nGrowthKb = 0;
    return true;
}

void CMutationSupervisor::Stop(Worker& w, bool bKill)
{
    if (w.hIn) {
        CloseHandle(w.hIn);  // the end of its input: a worker that is well ends by itself
        w.hIn = nullptr;
    }
    if (w.pi.hProcess) {
        // Without bKill the worker gets kWatchdogMs to end by itself. TerminateProcess does not
        // wait for the end, hence the second wait.
        if (bKill || WaitForSingleObject(w.pi.hProcess, kWatchdogMs) != WAIT_OBJECT_0)
            TerminateProcess(w.pi.hProcess, 9);
        WaitForSingleObject(w.pi.hProcess, kWatchdogMs);
        CloseHandle(w.pi.hProcess);
        CloseHandle(w.pi.hThread);
        w.pi = {};
    }
    // The reader blocks in ReadFile until the process's end closes the pipe, so it is joined after
    // the process is gone and before hOut is closed under it.
    if (w.reader.joinable())
        w.reader.join();
    if (w.hOut) {
        CloseHandle(w.hOut);
        w.hOut = nullptr;
    }
}

// Sets one failure text, from the first test that fails, so a slow file that also grew too much is
// reported as slow. An empty text means the file passed. Memory is judged only when this file
// raised the peak; otherwise the figure belongs to an earlier file.
void CMutationSupervisor::Judge(const MutationFile& f, MutationResult& r, LONG nExceptions) const
{
    char why[160] = "";
    if (r.dMs > kLimitMs)
        snprintf(why, sizeof why, "took %.0f ms (limit %lu)", r.dMs, static_cast<unsigned long>(kLimitMs));
    else if (nExceptions > 0)
        snprintf(why, sizeof why, "%ld exception(s) stopped at a window procedure", nExceptions);
    else if (!r.bImage && !SaysWhyInChinese(r.strMessage))
        snprintf(why, sizeof why, "no image and no reason in Chinese: \"%s\"", r.strMessage.c_str());
    else if (r.bRaisedPeak && r.nGrowthKb > BoundKb(f))
        snprintf(why, sizeof why, "peak working set grew %lu kB (bound %lu kB for %llu declared image bytes, %llu in "
                 "the file)", r.nGrowthKb, BoundKb(f), f.nDeclared, f.nFileBytes);
    else if (f.strExpect != "any" && f.strExpect != (r.bImage ? "image" : "message"))
        snprintf(why, sizeof why, "expected %s, got %s %s", f.strExpect.c_str(), r.bImage ? "an image" : "the message",
                 r.strMessage.c_str());
    r.strFailure = why;
}

void CMutationSupervisor::Drive(int nWorker)
{
    Worker w;
    bool running = false;
    for (;;) {
        // InterlockedIncrement returns the new value, so the first caller gets 1 and takes index
        // 0. No two threads get the same file.
        LONG i = InterlockedIncrement(&m_nNext) - 1;
        if (i >= static_cast<LONG>(m_files.size()))
            break;
        const MutationFile& f = m_files[static_cast<size_t>(i)];
        MutationResult& r = m_results[static_cast<size_t>(i)];
        // An earlier file's peak above this file's bound would hide this file's own: start afresh.
        if (running && w.nGrowthKb > BoundKb(f)) {
            Stop(w, false);
            running = false;
        }
        // A failed start costs only this file; the next one tries to start a worker again.
        if (!running && !(running = Start(w))) {
            r.strFailure = "the worker could not be started";
            continue;
        }
        std::string path = Narrow(m_strFolder + L"\\" + f.strName) + "\n";
        DWORD n = 0;
        WriteFile(w.hIn, path.data(), static_cast<DWORD>(path.size()), &n, nullptr);
        std::string line;
        const double t0 = NowMs();
        if (!w.Next(line, kWatchdogMs)) {
            // Next gives up either because the time ran out or because the output ended; bEnded
            // tells which.
            const bool hung = !w.bEnded;
            char why[96];
            snprintf(why, sizeof why, hung ? "hang: no answer in %.0f ms, killed" : "crash: the viewer ended (%.0f ms)",
                     NowMs() - t0);
            r.strFailure = why;
            Stop(w, true);
            running = false;
            continue;
        }
        // The worker sends this line just before it terminates itself, so the process cannot be
        // used for another file.
        if (line.compare(0, 5, "crash") == 0) {
            r.strFailure = line;
            Stop(w, true);
            running = false;
            continue;
        }
        char kind[16] = "";
        unsigned long nPeak = 0, nNow = 0;
        long nExceptions = 0;
        // An answer looks like "image 812.4 61440 58000 0", a tab, then the message. The width 15
        // leaves room for the terminator in kind, and nNow is read only to reach the exception
        // count.
        sscanf(line.c_str(), "%15s %lf %lu %lu %ld", kind, &r.dMs, &nPeak, &nNow, &nExceptions);
        size_t tab = line.find('\t');
        r.strMessage = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        r.bImage = std::string(kind) == "image";
        r.bDone = true;
        // The process's peak never falls. With a base of 20000 and a previous growth of 41000, a
        // peak of 65000 gives 45000 and counts as raised; the same peak after the next file does
        // not.
        unsigned long growth = nPeak > w.nBaseKb ? nPeak - w.nBaseKb : 0;
        r.bRaisedPeak = growth > w.nGrowthKb;
        r.nGrowthKb = growth;
        w.nGrowthKb = growth;
        Judge(f, r, nExceptions);
        (void)nWorker;
    }
    if (running)
        Stop(w, false);
}

int CMutationSupervisor::Run()
{
    const double t0 = NowMs();
    std::vector<std::thread> threads;
    for (int i = 0; i < m_nWorkers; ++i)
        threads.emplace_back([this, i] { Drive(i); });
    for (std::thread& t : threads)
        t.join();
    Summarize((NowMs() - t0) / 1000);
    int failed = 0;
    for (const MutationResult& r : m_results)
        failed += !r.strFailure.empty();
    return failed;
}

void CMutationSupervisor::Summarize(double dSeconds) const
{
    int images = 0, messages = 0, failed = 0;
    double slowest = 0;
    size_t slowestAt = 0, peakAt = 0;
    unsigned long peak = 0;
    std::map<std::string, int> kinds;
    for (size_t i = 0; i < m_files.size(); ++i) {
        const MutationResult& r = m_results[i];
        const MutationFile& f = m_files[i];
        if (!r.strFailure.empty()) {
            ++failed;
            std::printf("FAIL %s (%s: %s): %s\n", Narrow(f.strName).c_str(), f.strSource.c_str(), f.strWhat.c_str(),
                        r.strFailure.c_str());
        }
        // Files without a parsed answer (hung, crashed or never started) count as failed but have
        // no time, kind or memory figure to add.
        if (!r.bDone)
            continue;
        r.bImage ? ++images : ++messages;
        if (!r.bImage)
            ++kinds[Kind(r.strMessage)];
        if (r.dMs > slowest)
            slowest = r.dMs, slowestAt = i;
        if (r.bRaisedPeak && r.nGrowthKb > peak)
            peak = r.nGrowthKb, peakAt = i;
    }
    std::printf("\nviewer mutation run: %zu files, %d images shown, %d messages, %d failed, %.1f s with %d workers\n",
                m_files.size(), images, messages, failed, dSeconds, m_nWorkers);
    // slowestAt and peakAt start at 0, which is a valid index only when there is a file.
    if (!m_files.empty()) {
        std::printf("slowest open and paint: %.0f ms (%s); largest peak working set over a worker's start: %.1f MB (%s, "
                    "%llu declared image bytes)\n",
                    slowest, Narrow(m_files[slowestAt].strName).c_str(), peak / 1024.0,
                    Narrow(m_files[peakAt].strName).c_str(), m_files[peakAt].nDeclared);
    }
    std::vector<std::pair<int, std::string>> byCount;
    for (const auto& k : kinds)
        byCount.push_back({k.second, k.first});
    // Sorting through reverse iterators puts the largest count first.
    std::sort(byCount.rbegin(), byCount.rend());
    std::printf("messages by kind:\n");
    for (const auto& k : byCount)
        std::printf("%6d  %s\n", k.first, k.second.c_str());
}
