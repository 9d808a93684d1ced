// Latency of each store operation with all 39 modalities stored, the file's size, and beside it a
// registry write of the same bytes with RegFlushKey. Prints figures; it judges nothing.
//   DuzorivuStoreBenchmark [ITERATIONS]   (default 40; the store goes to a fresh folder in %TEMP%)
#include "BenchFigure.h"
#include "Duzorivu.h"
#include "StoreSample.h"
#include "TempStore.h"
#include <cstdio>
#include <functional>
#include <vector>

namespace {
int g_nFailures = 0;

void Measure(const char* pszName, int nIterations, const std::function<int(int)>& op, int nExpected)
{
    BenchFigure ms;
    for (int i = 0; i < nIterations; ++i) {
        double t0 = NowMs();
        int rc = op(i);
        ms.samples.push_back(NowMs() - t0);
        if (rc != nExpected && g_nFailures++ < 5)
            std::printf("  %s returned %d\n", pszName, rc);
    }
    std::printf("%-34s %9.3f %9.3f %9.3f\n", pszName, ms.median(), ms.min(), ms.max());
}
}  // namespace

int wmain(int argc, wchar_t** argv)
{
    int n = argc > 1 ? _wtoi(argv[1]) : 40;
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
    std::printf("%-34s %9s %9s %9s\n", "operation (ms)", "median", "min", "max");

    Measure("XMLGetLocalInfo", n, [](int) { LocalInfo r; return XMLGetLocalInfo(&r); }, STORE_GET_OK);
    Measure("XMLSetLocalInfo", n, [](int i) { LocalInfo r{1 + i % 60, 1000, 5, 1000}; return XMLSetLocalInfo(&r); }, STORE_SET_OK);
    Measure("XMLGetDICOMAddedModality", n, [](int) { AddedModalityList l; return XMLGetDICOMAddedModality(&l); }, STORE_GET_OK);
    Measure("XMLSetDICOMAddedModality", n, [&](int i) {
        AddedModalityList l;
        for (size_t k = 0; k < keys.size(); ++k)
            l.Add(keys[(k + static_cast<size_t>(i)) % keys.size()]);
        return XMLSetDICOMAddedModality(&l);
    }, STORE_SET_OK);
    Measure("XMLGetDICOMModalityInfo", n, [&](int i) { DicomModalityInfo r; return XMLGetDICOMModalityInfo(key(i), &r); }, STORE_GET_OK);
    Measure("XMLSetDICOMModalityInfo", n, [&](int i) {
        DicomModalityInfo r = CStoreSample::Derived(1000 + i);
        return XMLSetDICOMModalityInfo(key(i), &r);
    }, STORE_SET_OK);
    Measure("XMLGetDICOMModalityPatientInfo", n, [&](int i) { ModalityPatientInfo r; return XMLGetDICOMModalityPatientInfo(key(i), &r); }, STORE_GET_OK);
    Measure("XMLSetDICOMModalityPatientInfo", n, [&](int i) {
        ModalityPatientInfo r = CStoreSample::Derived(2000 + i).patientInfo;
        return XMLSetDICOMModalityPatientInfo(key(i), &r);
    }, STORE_SET_OK);
    Measure("XMLGetDICOMDisplayKINImage", n, [&](int i) { int32_t v = 0; return XMLGetDICOMDisplayKINImage(key(i), &v); }, STORE_GET_OK);
    Measure("XMLSetDICOMDisplayKINImage", n, [&](int i) { return XMLSetDICOMDisplayKINImage(key(i), 3000 + i); }, STORE_SET_OK);
    Measure("XMLGetDICOMLabelInfo", n, [&](int i) { DicomLabelInfo r; return XMLGetDICOMLabelInfo(key(i), &r); }, STORE_GET_OK);
    Measure("XMLSetDICOMLabelInfo", n, [&](int i) {
        DicomLabelInfo r = CStoreSample::Derived(4000 + i).labelInfo;
        return XMLSetDICOMLabelInfo(key(i), &r);
    }, STORE_SET_OK);
    Measure("XMLGetECGSettingInfo", n, [](int) { EcgSettingInfo r; return XMLGetECGSettingInfo(&r); }, STORE_GET_OK);
    Measure("XMLSetECGSettingInfo", n, [](int i) {
        EcgSettingInfo r;
        r.magnifierWidth = static_cast<int16_t>(20 + i);
        return XMLSetECGSettingInfo(&r);
    }, STORE_SET_OK);

    // The same bytes as one registry value, flushed, as a registry-based store would keep them.
    bytes = CTempStore::ReadBytes(store.Path());
    HKEY hKey = nullptr;
    const wchar_t* pszKey = L"Software\\Zovoririr\\DuzorivuBenchmark";
    if (RegCreateKeyExW(HKEY_CURRENT_USER, pszKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr) != ERROR_SUCCESS) {
        std::printf("cannot open the registry key\n");
        return 1;
    }
    Measure("registry: RegSetValueEx+RegFlushKey", n, [&](int i) {
        bytes[bytes.size() / 2] = static_cast<char>('a' + i % 26);
        LONG r = RegSetValueExW(hKey, L"settings", 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                                static_cast<DWORD>(bytes.size()));
        if (r == ERROR_SUCCESS)
            r = RegFlushKey(hKey);
        return static_cast<int>(r);
    }, ERROR_SUCCESS);
    RegCloseKey(hKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, pszKey);
    std::printf("\n(same bytes as the store file: %u bytes)\n", static_cast<unsigned>(bytes.size()));
    return g_nFailures ? 1 : 0;
}
