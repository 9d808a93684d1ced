#include "DemoStore.h"
#include "Duzorivu.h"

namespace {
std::wstring ExeFolder()
{
    wchar_t buf[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    std::wstring path(buf, n);
    return path.substr(0, path.find_last_of(L"\\/"));
}

// Corner text of a list of tags, as the image page writes it.
CString Corner(std::initializer_list<unsigned> tags)
{
    CString text;
    for (unsigned tag : tags) {
        if (!text.IsEmpty())
            text += L'\n';
        text.AppendFormat(L"%%%08x", tag);
    }
    return text;
}
}

std::wstring UseDemoStore(const std::wstring& path)
{
    std::wstring chosen = path;
    if (chosen.empty()) {
        wchar_t buf[MAX_PATH];
        DWORD n = GetEnvironmentVariableW(DUZORIVU_STORE_ENV, buf, MAX_PATH);
        if (n > 0 && n < MAX_PATH)
            return buf;
        std::wstring folder = ExeFolder() + L"\\demo-store";
        CreateDirectoryW(folder.c_str(), nullptr);
        chosen = folder + L"\\settings.xml";
    }
    SetEnvironmentVariableW(DUZORIVU_STORE_ENV, chosen.c_str());
    return chosen;
}

bool SeedDemoStoreIfNew(const std::wstring& path, std::wstring* pError)
{
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    auto fail = [&](const wchar_t* what, int code) {
        if (pError) {
            wchar_t buf[160];
            wsprintfW(buf, L"%s failed: %d", what, code);
            *pError = buf;
        }
        return false;
    };
    LocalInfo local;
    if (int r = XMLSetLocalInfo(&local); r != STORE_SET_OK)
        return fail(L"XMLSetLocalInfo", r);

    AddedModalityList added;
    for (const wchar_t* key : {L"General", L"CT", L"MR", L"US", L"DX"})
        added.Add(key);
    if (int r = XMLSetDICOMAddedModality(&added); r != STORE_SET_OK)
        return fail(L"XMLSetDICOMAddedModality", r);

    struct Seed { const wchar_t* key; std::initializer_list<unsigned> tl, tr, bl, br; int zoom, wl; };
    const Seed seeds[] = {
        {L"General", {0x00100010, 0x00100020, 0x00101010, 0x00100040}, {0x00080080, 0x00080020, 0x00080030},
         {0x00200011, 0x00200013}, {0x00080060, 0x00000000, 0x00081030}, 1, 1},
        {L"CT", {0x00100010, 0x00100020, 0x00000000, 0x00080020}, {0x00080080, 0x00181150, 0x00180060},
         {0x00200011, 0x00200013, 0x00180015}, {0x00081010}, 1, 1},
        {L"MR", {0x00100010, 0x00100020}, {0x00080080, 0x0008103E}, {0x00200011}, {0x00200020}, 0, 1},
        {L"US", {0x00100010}, {0x00080080}, {}, {}, 0, 0},
        {L"DX", {0x00100010, 0x00100030, 0x00100040}, {0x00080080}, {0x00181152, 0x00181151}, {0x00200062}, 1, 0},
    };
    for (const Seed& s : seeds) {
        DicomModalityInfo info;
        info.patientInfo.topLeftText = Corner(s.tl);
        info.patientInfo.topRightText = Corner(s.tr);
        info.patientInfo.bottomLeftText = Corner(s.bl);
        info.patientInfo.bottomRightText = Corner(s.br);
        info.patientInfo.showZoom = s.zoom;
        info.patientInfo.showWindowLevel = s.wl;
        info.patientInfo.showImageSeriesNumber = 1;
        if (int r = XMLSetDICOMModalityInfo(CString(s.key), &info); r != STORE_SET_OK)
            return fail(L"XMLSetDICOMModalityInfo", r);
    }
    return true;
}
