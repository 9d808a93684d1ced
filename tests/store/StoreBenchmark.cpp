// Figures of the store, each beside its floor, from one run: a read of an unchanged store against
// a cached answer (the file looked at, a record copied from memory), a durable save against the
// same bytes written by the durable sequence alone (temporary file, FlushFileBuffers, MoveFileExW,
// the folder flushed), every operation with all 39 modalities stored, and full reads of stores
// of 10,000 to 40,000 modalities. Prints figures; it judges nothing.
//   DuzorivuStoreBenchmark [ITERATIONS]   (default 200; the store goes to a fresh folder in %TEMP%)
// store_benchmark.sh runs it as it comes and pinned to one CPU.
#include "BenchFigure.h"
#include "Duzorivu.h"
#include "StoreSample.h"
#include "TempStore.h"
#include <cstdio>
#include <functional>
#include <vector>

namespace {
int g_nFailures = 0;

void Print(const char* pszName, const BenchFigure& ms)
{
    std::printf("%-40s %9.3f %9.3f %9.3f\n", pszName, ms.median(), ms.min(), ms.max());
}

void Check(const char* pszName, int rc, int nExpected)
{
    if (rc != nExpected && g_nFailures++ < 5)
        std::printf("  %s returned %d\n", pszName, rc);
}

BenchFigure Measure(const char* pszName, int nIterations, const std::function<int(int)>& op, int nExpected)
{
    BenchFigure ms;
    for (int i = 0; i < nIterations; ++i) {
        double t0 = NowMs();
        int rc = op(i);
        ms.samples.push_back(NowMs() - t0);
        Check(pszName, rc, nExpected);
    }
    Print(pszName, ms);
    return ms;
}

void Ratio(const char* pszWhat, const BenchFigure& figure, const BenchFigure& floor)
{
    std::printf("%-40s %9.2f x (median %.3f ms against %.3f ms)\n", pszWhat, figure.median() / floor.median(),
                figure.median(), floor.median());
}

// The durable sequence on its own: what any save that survives a power cut must do at least.
int DurableFloorWrite(const std::wstring& strFolder, const std::wstring& strPath, const std::string& bytes)
{
    std::wstring strTemp = strPath + L".floor.tmp";
    HANDLE h = CreateFileW(strTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    DWORD n = 0;
    bool bOk = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) && n == bytes.size() &&
               FlushFileBuffers(h);
    bOk = CloseHandle(h) && bOk;
    bOk = bOk && MoveFileExW(strTemp.c_str(), strPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    HANDLE hFolder = CreateFileW(strFolder.c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    bOk = bOk && hFolder != INVALID_HANDLE_VALUE && FlushFileBuffers(hFolder);
    if (hFolder != INVALID_HANDLE_VALUE)
        CloseHandle(hFolder);
    return bOk ? 0 : 1;
}

// A store of n modalities, each a copy of the first modality of the 39-modality file under a key
// of its own.
std::string ManyModalities(const std::string& file, size_t n)
{
    size_t nList = file.find("<Modalities>");
    size_t nBegin = file.find("<Modality ", nList);
    size_t nEnd = file.find("</Modality>", nBegin) + std::string("</Modality>").size();
    size_t nListEnd = file.find("</Modalities>");
    std::string block = file.substr(nBegin, nEnd - nBegin);
    size_t nKey = block.find("key=\"") + 5;
    size_t nKeyEnd = block.find('"', nKey);
    std::string out = file.substr(0, nBegin);
    for (size_t i = 0; i < n; ++i) {
        out += block.substr(0, nKey) + "M" + std::to_string(i) + block.substr(nKeyEnd);
        out += "\n    ";
    }
    return out + file.substr(nListEnd);
}

void TouchBack(const std::wstring& strPath, int i)
{
    // A new last-write time each round, as a save by another program would leave.
    HANDLE h = CreateFileW(strPath.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER t{{ft.dwLowDateTime, ft.dwHighDateTime}};
    t.QuadPart -= 600000000ull + static_cast<unsigned>(i) * 10000000ull;  // a minute and more ago
    ft.dwLowDateTime = t.LowPart;
    ft.dwHighDateTime = t.HighPart;
    SetFileTime(h, nullptr, nullptr, &ft);
    CloseHandle(h);
}
}  // namespace

int wmain(int argc, wchar_t** argv)
{
    int n = argc > 1 ? _wtoi(argv[1]) : 200;
    if (n < 1)
        n = 1;
    CTempStore store;
    CStoreSample sample = CStoreSample::Cases()[4].second;  // all 39 modalities, local and ECG settings
    if (sample.WriteAll() != STORE_SET_OK) {
        std::printf("could not fill the store\n");
        return 1;
    }
    std::vector<CString> keys = CStoreSample::AllKeys();
    auto key = [&](int i) { return keys[static_cast<size_t>(i) % keys.size()]; };
    std::string bytes = CTempStore::ReadBytes(store.Path());
    std::printf("store %ls\nfile size %u bytes, %u modalities, %d iterations each\n\n", store.Path().c_str(),
                static_cast<unsigned>(bytes.size()), static_cast<unsigned>(keys.size()), n);
    std::printf("%-40s %9s %9s %9s\n", "(ms)", "median", "min", "max");

    // Reads of an unchanged store, once its last save is older than the file system's time
    // resolution, against the least a cached answer must do.
    Sleep(300);
    LocalInfo settled;
    XMLGetLocalInfo(&settled);
    LocalInfo kept{1, 2, 3, 4};
    BenchFigure readFloor = Measure("read floor: look at the file, copy", n, [&](int) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(store.Path().c_str(), GetFileExInfoStandard, &data))
            return 1;
        LocalInfo r = kept;
        return r.LockTime == 1 ? 0 : 1;
    }, 0);
    BenchFigure read = Measure("XMLGetLocalInfo, unchanged store", n, [](int) { LocalInfo r; return XMLGetLocalInfo(&r); }, STORE_GET_OK);
    BenchFigure readModality = Measure("XMLGetDICOMModalityInfo, unchanged", n, [&](int i) {
        DicomModalityInfo r;
        return XMLGetDICOMModalityInfo(key(i), &r);
    }, STORE_GET_OK);

    // Durable saves, taken in turns with the durable sequence on the same bytes.
    BenchFigure writeFloor, write;
    std::wstring strFloorPath = store.Folder() + L"\\floor.xml";
    for (int i = 0; i < n; ++i) {
        std::string floorBytes = bytes;
        floorBytes[floorBytes.size() / 2] = static_cast<char>('a' + i % 26);
        double t0 = NowMs();
        Check("durable floor", DurableFloorWrite(store.Folder(), strFloorPath, floorBytes), 0);
        writeFloor.samples.push_back(NowMs() - t0);
        LocalInfo r{1 + i % 60, 1000, 5, 1000};
        t0 = NowMs();
        Check("XMLSetLocalInfo", XMLSetLocalInfo(&r), STORE_SET_OK);
        write.samples.push_back(NowMs() - t0);
    }
    Print("write floor: temp, flush, rename, folder", writeFloor);
    Print("XMLSetLocalInfo, a change each time", write);
    DeleteFileW(strFloorPath.c_str());
    std::printf("\n");
    Ratio("unchanged-store read / cached floor", read, readFloor);
    Ratio("modality read / cached floor", readModality, readFloor);
    Ratio("durable write / durable floor", write, writeFloor);
    std::printf("\n");

    Measure("XMLSetDICOMAddedModality", n, [&](int i) {
        AddedModalityList l;
        for (size_t k = 0; k < keys.size(); ++k)
            l.Add(keys[(k + static_cast<size_t>(i)) % keys.size()]);
        return XMLSetDICOMAddedModality(&l);
    }, STORE_SET_OK);
    Measure("XMLSetDICOMModalityInfo", n, [&](int i) {
        DicomModalityInfo r = CStoreSample::Derived(1000 + i);
        return XMLSetDICOMModalityInfo(key(i), &r);
    }, STORE_SET_OK);
    Measure("XMLSetDICOMModalityPatientInfo", n, [&](int i) {
        ModalityPatientInfo r = CStoreSample::Derived(2000 + i).patientInfo;
        return XMLSetDICOMModalityPatientInfo(key(i), &r);
    }, STORE_SET_OK);
    Measure("XMLSetDICOMDisplayKINImage", n, [&](int i) { return XMLSetDICOMDisplayKINImage(key(i), 3000 + i); }, STORE_SET_OK);
    Measure("XMLSetDICOMLabelInfo", n, [&](int i) {
        DicomLabelInfo r = CStoreSample::Derived(4000 + i).labelInfo;
        return XMLSetDICOMLabelInfo(key(i), &r);
    }, STORE_SET_OK);
    Measure("XMLSetECGSettingInfo", n, [](int i) {
        EcgSettingInfo r;
        r.magnifierWidth = static_cast<int16_t>(20 + i);
        return XMLSetECGSettingInfo(&r);
    }, STORE_SET_OK);
    BenchFigure fullRead;
    for (int i = 0; i < n; ++i) {
        TouchBack(store.Path(), i);
        double t0 = NowMs();
        LocalInfo r;
        Check("full read", XMLGetLocalInfo(&r), STORE_GET_OK);
        fullRead.samples.push_back(NowMs() - t0);
    }
    Print("XMLGetLocalInfo, file changed (full read)", fullRead);
    Measure("XMLGetDICOMAddedModality", n, [](int) { AddedModalityList l; return XMLGetDICOMAddedModality(&l); }, STORE_GET_OK);
    Measure("XMLGetDICOMModalityPatientInfo", n, [&](int i) { ModalityPatientInfo r; return XMLGetDICOMModalityPatientInfo(key(i), &r); }, STORE_GET_OK);
    Measure("XMLGetDICOMDisplayKINImage", n, [&](int i) { int32_t v = 0; return XMLGetDICOMDisplayKINImage(key(i), &v); }, STORE_GET_OK);
    Measure("XMLGetDICOMLabelInfo", n, [&](int i) { DicomLabelInfo r; return XMLGetDICOMLabelInfo(key(i), &r); }, STORE_GET_OK);
    Measure("XMLGetECGSettingInfo", n, [](int) { EcgSettingInfo r; return XMLGetECGSettingInfo(&r); }, STORE_GET_OK);

    // Full reads of large stores: linear in the number of modalities.
    std::printf("\n%-40s %9s %9s %9s %12s\n", "full read of a large store (ms)", "median", "min", "max", "us/modality");
    for (size_t nModalities : {10000u, 20000u, 40000u}) {
        std::string big = ManyModalities(CTempStore::ReadBytes(store.Path()), nModalities);
        CTempStore::WriteBytes(store.Path(), big);
        BenchFigure ms;
        for (int i = 0; i < 5; ++i) {
            TouchBack(store.Path(), i);
            DicomModalityInfo r;
            CString last = (L"M" + std::to_wstring(nModalities - 1)).c_str();
            double t0 = NowMs();
            Check("large read", XMLGetDICOMModalityInfo(last, &r), STORE_GET_OK);
            ms.samples.push_back(NowMs() - t0);
        }
        char name[64];
        std::snprintf(name, sizeof name, "%u modalities, %.1f MB", static_cast<unsigned>(nModalities),
                      static_cast<double>(big.size()) / 1e6);
        std::printf("%-40s %9.1f %9.1f %9.1f %12.1f\n", name, ms.median(), ms.min(), ms.max(),
                    1000.0 * ms.median() / static_cast<double>(nModalities));
    }
    return g_nFailures ? 1 : 0;
}
