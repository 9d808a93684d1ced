/*
 * Chooses the file the demo host keeps its settings in and fills a new one with sample data.
 * UseDemoStore settles the path and publishes it in an environment variable; SeedDemoStoreIfNew
 * then writes through the store's own operations, which take no path, so the two must run in that
 * order and with the same path. Seeding writes the local record, the modality list, one record for
 * each modality and the ECG settings, and stops at the first write that fails.
 */
#include "DemoStore.h"
#include "CEcgSettingRules.h"
#include "CImageSettingRules.h"
#include "Duzorivu.h"
#include <shlobj.h>

std::wstring ExeFolder()
{
    wchar_t buf[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    std::wstring path(buf, n);
    // The cut is before the last separator, so the folder has no trailing backslash.
    return path.substr(0, path.find_last_of(L"\\/"));
}

CString CornerText(const std::vector<UINT>& tags)
{
    CTagArray arrTags;
    for (UINT tag : tags)
        arrTags.Add(tag);
    // Uses the settings module's encoder, the counterpart of the DecodeCorner call with which the
    // viewer reads the corners.
    return CImageSettingRules::EncodeCorner(arrTags);
}

std::wstring DefaultDemoStore()
{
    wchar_t appData[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, appData)))
        return L"";
    std::wstring folder = std::wstring(appData) + L"\\Zovoririr\\DemoHost";
    int r = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    // A folder that is already there counts as success, as it is on each run after the first.
    if (r != ERROR_SUCCESS && r != ERROR_ALREADY_EXISTS)
        return L"";
    return folder + L"\\settings.xml";
}

std::wstring UseDemoStore(const std::wstring& path)
{
    std::wstring chosen = path;
    if (chosen.empty()) {
        wchar_t buf[MAX_PATH];
        DWORD n = GetEnvironmentVariableW(DUZORIVU_STORE_ENV, buf, MAX_PATH);
        // The call returns 0 when the variable is unset and the needed size when the buffer is too
        // small; either way the default path is used. Otherwise the variable already holds the
        // path and need not be set again.
        if (n > 0 && n < MAX_PATH)
            return buf;
        chosen = DefaultDemoStore();
        if (chosen.empty())
            return chosen;
    }
    // Changes the environment of this process only.
    SetEnvironmentVariableW(DUZORIVU_STORE_ENV, chosen.c_str());
    return chosen;
}

bool SeedDemoStoreIfNew(const std::wstring& path, std::wstring* pError)
{
    if (path.empty()) {
        if (pError)
            *pError = L"no folder for it in the user's application data";
        return false;
    }
    // Anything already at the path is left as it is, so settings changed in an earlier run
    // survive.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    // Puts the failed operation and its result code in the error text, if the caller wants one,
    // and returns false so that a caller can return it directly.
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
    // These keys match the keys of the seeds below; a modality added to one list belongs in the
    // other as well.
    for (const wchar_t* key : {L"General", L"CT", L"MR", L"US", L"DX"})
        added.Add(key);
    if (int r = XMLSetDICOMAddedModality(&added); r != STORE_SET_OK)
        return fail(L"XMLSetDICOMAddedModality", r);

    // Each corner lists its tags in display order, the group in the high 16 bits and the element
    // in the low ones: 0x00100020 is (0010,0020). A tag of 0 is a blank line, and an empty list
    // leaves the corner empty.
    struct Seed { const wchar_t* key; std::initializer_list<unsigned> tl, tr, bl, br; int zoom, wl; };
    const Seed seeds[] = {
        {L"General", {0x00100010, 0x00100020, 0x00101010, 0x00100040}, {0x00080080, 0x00080020, 0x00080030},
         {0x00200011, 0x00200013}, {0x00080060, 0x00000000, 0x00081030}, 1, 1},
        {L"CT", {0x00100010, 0x00100020, 0x00000000, 0x00080020}, {0x00080080, 0x00181150, 0x00180060},
         {0x00200011, 0x00200013, 0x00180015}, {0x00081010}, 1, 1},
        {L"MR", {0x00100010, 0x00100020}, {0x00080080, 0x0008103E}, {0x00200011}, {0x00200020}, 0, 1},
        {L"US", {0x00100010, 0x00100020, 0x00101010}, {0x00080080, 0x00080020, 0x00080030}, {}, {}, 0, 0},
        {L"DX", {0x00100010, 0x00100030, 0x00100040}, {0x00080080}, {0x00181152, 0x00181151}, {0x00200062}, 1, 0},
    };
    for (const Seed& s : seeds) {
        // Made anew for each seed, so nothing set for CT carries over to MR, and US and DX keep
        // the record's defaults for whatever is not set here.
        DicomModalityInfo info;
        info.patientInfo.topLeftText = CornerText(s.tl);
        info.patientInfo.topRightText = CornerText(s.tr);
        info.patientInfo.bottomLeftText = CornerText(s.bl);
        info.patientInfo.bottomRightText = CornerText(s.br);
        info.patientInfo.showZoom = s.zoom;
        info.patientInfo.showWindowLevel = s.wl;
        info.patientInfo.showImageSeriesNumber = 1;
        // CT and MR differ in every annotation setting, so the viewer's pictures show each one at work.
        if (lstrcmpW(s.key, L"CT") == 0) {
            info.patientInfo.showOrientation = 1;
            info.patientInfo.showImageSize = 1;
            info.patientInfo.overlayFontHeight = 16;
            DicomLabelInfo& l = info.labelInfo;
            l.lineStyle = 3;   // short dashes
            l.lineSize = 2;
            l.pointStyle = 1;  // cross
            l.pointSize = 6;
            l.arrowStyle = 1;  // solid
            l.arrowSize = 18;
            l.labelFont.lfHeight = 16;
            l.labelColour = RGB(0, 255, 0);
        } else if (lstrcmpW(s.key, L"MR") == 0) {
            info.patientInfo.showOrientation = 1;
            info.patientInfo.overlayColour = RGB(255, 255, 255);
            info.patientInfo.overlayFontHeight = 14;
            DicomLabelInfo& l = info.labelInfo;
            l.lineStyle = 0;
            l.lineSize = 1;
            l.arrowStyle = 4;  // ball
            l.arrowSize = 12;
            l.unit = 1;        // centimetres, one decimal
            l.precision = 1;
            l.labelFont.lfHeight = 14;
            l.labelColour = RGB(0, 200, 255);
        }
        if (int r = XMLSetDICOMModalityInfo(CString(s.key), &info); r != STORE_SET_OK)
            return fail(L"XMLSetDICOMModalityInfo", r);
    }

    // ECG: six leads by two on a line grid, with colours of the demo's own.
    EcgSettingInfo ecg;
    ecg.format = 20;
    ecg.gridType = 1;
    ecg.magnifierWidth = ecg.magnifierHeight = 200;
    // Indexed by item number, so the order matters and the array needs an entry for each of the
    // kItemCount items.
    const COLORREF colours[5] = {RGB(40, 255, 120), RGB(90, 50, 50), RGB(16, 16, 28), RGB(255, 230, 0), RGB(255, 140, 0)};
    for (short i = 0; i < CEcgSettingRules::kItemCount; ++i) {
        EcgItemColor c;
        c.item = i;
        CEcgSettingRules::SetColor(c, colours[i]);
        ecg.itemColors.push_back(c);
    }
    // The filters take the rules' own defaults, one for each filter index.
    for (short i = 0; i < CEcgSettingRules::kFilterCount; ++i)
        ecg.filterParams.push_back(CEcgSettingRules::DefaultFilterParam(i));
    if (int r = XMLSetECGSettingInfo(&ecg); r != STORE_SET_OK)
        return fail(L"XMLSetECGSettingInfo", r);
    return true;
}
