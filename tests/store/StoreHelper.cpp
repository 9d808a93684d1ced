// The second process of the store's tests; it reaches the store only through Duzorivu.dll.
//   dump                   everything in the store, as CStoreSample::ReadBack gives it
//   write-sample N         writes sample case N (CStoreSample::Cases) into the store
//   save-loop              saves the record CStoreSample::Derived(n) under "CT" for n = 1, 2, ...,
//                          printing n after each save returned STORE_SET_OK, until killed
//   save-keys PREFIX COUNT saves a patient record and a key-image flag under PREFIX0 .. PREFIXn
//   check-keys PREFIX COUNT ...  checks what save-keys saved for each pair; prints "all N keys"
//                          or the first key that is missing or wrong
//   read-loop MS           reads every record without pause for MS milliseconds; prints the
//                          number of reads, or the first result that was neither found nor absent
//   set-local N            saves LocalInfo {N, N, N, N}; prints the result
//   get-local              prints the result and the four values
//   hold FILE MS           keeps FILE open (as a reader would) for MS milliseconds
//   end-at kill|power N OPERATION  runs the named CStoreOperation, ending this process at its
//                          N-th file-system call (with power, its data not yet flushed lost
//                          first); prints "calls K" if the operation ended before reaching N
#include "Duzorivu.h"
#include "DuzorivuTest.h"
#include "StoreOperation.h"
#include "StoreSample.h"
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <cstdlib>
#include <string>

namespace {
void Print(const std::wstring& s)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &bytes[0], n, nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}
}

int wmain(int argc, wchar_t** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);  // the bytes as printed: the tests compare them exactly
    std::wstring cmd = argc > 1 ? argv[1] : L"";
    if (cmd == L"dump") {
        Print(CStoreSample::ReadBack());
        return 0;
    }
    if (cmd == L"write-sample" && argc == 3) {
        auto cases = CStoreSample::Cases();
        size_t n = static_cast<size_t>(_wtoi(argv[2]));
        if (n >= cases.size())
            return 3;
        int rc = cases[n].second.WriteAll();
        Print(std::to_wstring(rc) + L"\n");
        return rc == STORE_SET_OK ? 0 : 1;
    }
    if (cmd == L"save-loop") {
        for (int n = 1;; ++n) {
            DicomModalityInfo info = CStoreSample::Derived(n);
            int rc = XMLSetDICOMModalityInfo(L"CT", &info);
            if (rc != STORE_SET_OK) {
                Print(L"failed " + std::to_wstring(rc) + L"\n");
                return 1;
            }
            Print(std::to_wstring(n) + L"\n");
        }
    }
    if (cmd == L"save-keys" && argc == 4) {
        std::wstring prefix = argv[2];
        int count = _wtoi(argv[3]);
        for (int i = 0; i < count; ++i) {
            CString key = (prefix + std::to_wstring(i)).c_str();
            ModalityPatientInfo p;
            p.topLeftText = key;
            p.overlayFontHeight = i;
            int rc = XMLSetDICOMModalityPatientInfo(key, &p);
            if (rc == STORE_SET_OK)
                rc = XMLSetDICOMDisplayKINImage(key, i);
            if (rc != STORE_SET_OK) {
                Print(L"failed " + std::to_wstring(rc) + L" at " + std::to_wstring(i) + L"\n");
                return 1;
            }
        }
        return 0;
    }
    if (cmd == L"check-keys" && argc >= 4 && argc % 2 == 0) {
        int nChecked = 0;
        for (int a = 2; a + 1 < argc; a += 2) {
            for (int i = 0; i < _wtoi(argv[a + 1]); ++i, ++nChecked) {
                CString key = (std::wstring(argv[a]) + std::to_wstring(i)).c_str();
                ModalityPatientInfo p;
                int32_t kin = -1;
                int rc = XMLGetDICOMModalityPatientInfo(key, &p);
                int rcKin = XMLGetDICOMDisplayKINImage(key, &kin);
                if (rc != STORE_GET_OK || rcKin != STORE_GET_OK || p.topLeftText != key || p.overlayFontHeight != i ||
                    kin != i) {
                    Print(std::wstring(L"key ") + key.GetString() + L": " + std::to_wstring(rc) + L" " +
                          std::to_wstring(rcKin) + L"\n");
                    return 1;
                }
            }
        }
        Print(L"all " + std::to_wstring(nChecked) + L" keys\n");
        return 0;
    }
    if (cmd == L"read-loop" && argc == 3) {
        DWORD nStart = GetTickCount();
        DWORD nFor = static_cast<DWORD>(_wtoi(argv[2]));
        int nReads = 0;
        while (GetTickCount() - nStart < nFor) {
            LocalInfo local;
            ModalityPatientInfo p;
            int32_t kin = 0;
            for (int rc : {XMLGetLocalInfo(&local), XMLGetDICOMModalityPatientInfo(L"A0", &p),
                           XMLGetDICOMDisplayKINImage(L"B0", &kin)}) {
                if (rc != STORE_GET_OK && rc != STORE_E_NO_RECORD) {
                    Print(L"failed " + std::to_wstring(rc) + L" after " + std::to_wstring(nReads) + L" reads\n");
                    return 1;
                }
                ++nReads;
            }
        }
        Print(std::to_wstring(nReads) + L"\n");
        return 0;
    }
    if (cmd == L"set-local" && argc == 3) {
        int n = _wtoi(argv[2]);
        LocalInfo r{n, n, n, n};
        Print(std::to_wstring(XMLSetLocalInfo(&r)) + L"\n");
        return 0;
    }
    if (cmd == L"get-local") {
        LocalInfo r;
        int rc = XMLGetLocalInfo(&r);
        Print(std::to_wstring(rc) + L" " + std::to_wstring(r.LockTime) + L" " + std::to_wstring(r.PatRecordMax) + L" " +
              std::to_wstring(r.StudyRefreshTime) + L" " + std::to_wstring(r.FourthValue) + L"\n");
        return 0;
    }
    if (cmd == L"end-at" && argc == 5) {
        const CStoreOperation* op = CStoreOperation::Find(argv[4]);
        if (!op)
            return 3;
        if (op->start == CStoreOperation::Start::Warm)
            CStoreOperation::Warm();
        CStoreIo::Plan plan = {_wtoi(argv[3]), 0,
                               std::wstring(argv[2]) == L"power" ? CStoreIo::End::PowerCut : CStoreIo::End::Kill};
        DuzorivuTestSetFaultPlan(&plan);
        op->run();
        CStoreIo::Report report;
        DuzorivuTestGetFaultReport(&report);
        DuzorivuTestSetFaultPlan(nullptr);
        Print(L"calls " + std::to_wstring(report.nCalls) + L"\n");
        return 0;
    }
    if (cmd == L"hold" && argc == 4) {
        HANDLE h = CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return 2;
        Print(L"held\n");
        Sleep(static_cast<DWORD>(_wtoi(argv[3])));
        CloseHandle(h);
        return 0;
    }
    return 3;
}
