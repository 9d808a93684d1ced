#include "CDicomParser.h"
#include "CDicomFileSource.h"
#include "CDicomFileStream.h"
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include "dcmtk/dcmdata/dcistrmb.h"
#include "dcmtk/oflog/oflog.h"
#include <algorithm>
#include <cstring>
#include <new>

namespace {
// Stack for one level of nesting while DCMTK reads, walks or frees it (measured: between 0.5 and
// 1 kB an item).
const size_t kStackPerLevel = 4096, kBaseStack = 1024 * 1024, kMaxStack = 256u * 1024 * 1024;

// Every level of nesting needs an item, and every item starts with its tag in one byte order or the
// other: the count bounds the depth whatever the file's encoding. Both orders hold an FF byte,
// which memchr finds fast.
size_t CountItemTags(const std::vector<char>& data)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data());
    const size_t n = data.size();
    size_t count = 0;
    for (const void* hit = std::memchr(p, 0xFF, n); hit;) {
        const size_t i = static_cast<const unsigned char*>(hit) - p;
        if (i >= 1 && i + 2 < n && p[i - 1] == 0xFE && p[i + 1] == 0x00 && p[i + 2] == 0xE0)
            ++count;  // FE FF 00 E0
        else if (i + 3 < n && p[i + 1] == 0xFE && p[i + 2] == 0xE0 && p[i + 3] == 0x00)
            ++count;  // FF FE E0 00
        hit = i + 1 < n ? std::memchr(p + i + 1, 0xFF, n - i - 1) : nullptr;
    }
    return count;
}

// The stack the calling thread has left below this point, or 0 when the system cannot say.
size_t StackLeft()
{
    using Limits = VOID(WINAPI*)(PULONG_PTR, PULONG_PTR);
    static const Limits get = reinterpret_cast<Limits>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetCurrentThreadStackLimits")));
    if (!get)
        return 0;
    ULONG_PTR low = 0, high = 0;
    get(&low, &high);
    volatile char here = 0;
    const ULONG_PTR at = reinterpret_cast<ULONG_PTR>(&here);
    return at > low ? at - low : 0;
}

// The deepest nesting of sequences below item (0 when it holds none).
int Depth(DcmItem& item, int nLimit)
{
    int deepest = 0;
    for (unsigned long i = 0; i < item.card() && deepest <= nLimit; ++i) {
        DcmElement* e = item.getElement(i);
        if (!e || (e->ident() != EVR_SQ))
            continue;
        DcmSequenceOfItems* seq = static_cast<DcmSequenceOfItems*>(e);
        for (unsigned long j = 0; j < seq->card() && deepest <= nLimit; ++j)
            deepest = std::max(deepest, 1 + Depth(*seq->getItem(j), nLimit - 1));
        deepest = std::max(deepest, 1);
    }
    return deepest;
}

struct Job
{
    DcmFileFormat* pFile;
    DcmInputStream* pStream;
    OFCondition cond;
    OFString strSyntax;
    bool bEnd;
    CString strRefused;
    const CDicomFileSource* pCounted;  // counting the items read, or none
};

DWORD WINAPI ReadJob(void* p)
{
    Job& job = *static_cast<Job*>(p);
    DcmInputStream& stream = *job.pStream;
    job.pFile->transferInit();
    job.cond = job.pFile->read(stream, EXS_Unknown, EGL_noChange, DCM_MaxReadLength);
    job.pFile->transferEnd();
    job.bEnd = stream.eos() != OFFalse;
    job.pFile->getMetaInfo()->findAndGetOFString(DCM_TransferSyntaxUID, job.strSyntax);
    // The meta header is a tree of its own and may nest as deep as the data set.
    if (std::max(Depth(*job.pFile->getMetaInfo(), CDicomParser::kMaxDepth),
                 Depth(*job.pFile->getDataset(), CDicomParser::kMaxDepth)) > CDicomParser::kMaxDepth)
        job.strRefused.Format(L"文件中的序列嵌套太深（超过 %d 层）", CDicomParser::kMaxDepth);
    // Freeing a deep tree recurses as deep as reading it did; a shallow one, read whole or not, may
    // be freed anywhere.
    if (!job.strRefused.IsEmpty() || (job.pCounted && job.pCounted->OverBudget()))
        job.pFile->clear();
    return 0;
}

// Runs job on a thread with nStack bytes of stack; false, with *pRefused, when there is none.
bool RunOnThread(Job& job, size_t nStack, CString* pRefused)
{
    HANDLE h = ::CreateThread(nullptr, nStack, ReadJob, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!h) {
        pRefused->Format(L"内存不足，无法读取文件（错误 %lu）", ::GetLastError());
        return false;
    }
    ::WaitForSingleObject(h, INFINITE);
    ::CloseHandle(h);
    return true;
}

// What a job read, handed to Read's caller.
OFCondition Result(const Job& job, OFString* pSyntax, bool* pbEnd, CString* pRefused)
{
    *pSyntax = job.strSyntax;
    *pbEnd = job.bEnd;
    *pRefused = job.strRefused;
    return job.cond;
}
}

OFCondition CDicomParser::Read(DcmFileFormat& file, const std::vector<char>& data, OFString* pSyntax, bool* pbEnd,
                               CString* pRefused)
{
    Quiet();
    const size_t nItems = CountItemTags(data);
    if (nItems > (kMaxStack - kBaseStack) / kStackPerLevel) {
        pRefused->Format(L"文件中的项太多（%lu 个）", static_cast<unsigned long>(nItems));
        return EC_IllegalCall;
    }
    DcmInputBufferStream stream;
    stream.setBuffer(data.data(), static_cast<offile_off_t>(data.size()));
    stream.setEos();
    Job job = {&file, &stream, EC_Normal, OFString(), false, CString(), nullptr};
    const size_t nStack = kBaseStack + nItems * kStackPerLevel;
    if (StackLeft() > nStack)
        ReadJob(&job);  // room enough here: a thread costs more than reading a small file (1.1 ms)
    else if (!RunOnThread(job, nStack, pRefused))
        return EC_MemoryExhausted;
    return Result(job, pSyntax, pbEnd, pRefused);
}

OFCondition CDicomParser::ReadLeavingLongValues(DcmFileFormat& file, const std::shared_ptr<CDicomFileSource>& pSource,
                                                OFString* pSyntax, bool* pbEnd, CString* pRefused)
{
    Quiet();
    // Here, counting the items as DCMTK reads them, while this stack has room for them all.
    const size_t nLeft = StackLeft();
    OFString strSyntax;
    if (nLeft > kBaseStack + kStackPerLevel) {
        CDicomFileStream stream(pSource);
        pSource->CountItems((nLeft - kBaseStack) / kStackPerLevel - 1);
        Job job = {&file, &stream, EC_Normal, OFString(), false, CString(), pSource.get()};
        ReadJob(&job);  // what an over-count built nests no deeper than this stack holds: freed here
        pSource->StopCounting();
        if (!pSource->OverBudget())
            return Result(job, pSyntax, pbEnd, pRefused);
        strSyntax = job.strSyntax;
    }
    // More items than that. A deflated file's items are in the inflated bytes alone: it is read
    // again, counted as it is read, on the largest stack; any other file's bytes are counted first,
    // and the file read whole on a stack of their size.
    if (strSyntax == UID_DeflatedExplicitVRLittleEndianTransferSyntax) {
        const size_t nBudget = (kMaxStack - kBaseStack) / kStackPerLevel;
        CDicomFileStream stream(pSource);
        pSource->CountItems(nBudget);
        Job job = {&file, &stream, EC_Normal, OFString(), false, CString(), pSource.get()};
        const bool bRan = RunOnThread(job, kMaxStack, pRefused);
        pSource->StopCounting();
        if (!bRan)
            return EC_MemoryExhausted;
        if (pSource->OverBudget()) {
            pRefused->Format(L"文件中的项太多（超过 %lu 个）", static_cast<unsigned long>(nBudget));
            return EC_IllegalCall;
        }
        return Result(job, pSyntax, pbEnd, pRefused);
    }
    std::vector<char> data;
    try {
        data.resize(static_cast<size_t>(pSource->Size()));
    } catch (const std::bad_alloc&) {
        *pRefused = L"内存不足，无法读取文件";
        return EC_MemoryExhausted;
    }
    if (pSource->ReadAt(0, data.data(), static_cast<DWORD>(data.size())) != data.size()) {
        pRefused->Format(L"读取文件失败（错误 %lu）", ::GetLastError());
        return EC_InvalidStream;
    }
    return Read(file, data, pSyntax, pbEnd, pRefused);
}

void CDicomParser::Quiet()
{
    static const bool quiet = [] {
        OFLog::configure(OFLogger::OFF_LOG_LEVEL);
        return true;
    }();
    (void)quiet;
}
