/*
 * Builds sets of store settings, writes them with the store's set calls, and renders as text both
 * what a reader must get (Expected) and what the get calls really give (ReadBack). The two texts
 * are made to be compared, so both must put out the same lines in the same order: the local
 * record, the key list, four lines for each listed key, the ECG record. Only keys in the list get
 * lines, so an entry whose key is not in it would be written but never shown. Expected works from
 * the sample's members alone, while WriteAll and ReadBack go through the store, so another process
 * can do the writing or the reading.
 */
#include "StoreSample.h"
#include "RecordText.h"
#include <cfloat>
#include <climits>
#include <cwchar>

namespace {
// The result is part of the line, so an absent record and a stored one with the same values still
// give different text.
std::wstring Line(const std::wstring& what, int rc, const std::wstring& text)
{
    return what + L" rc=" + std::to_wstring(rc) + L" " + text + L"\n";
}

std::wstring KeyLine(const CString& key, const std::wstring& what, int rc, const std::wstring& text)
{
    return Line(L"[" + CRecordText::Text(key) + L"] " + what, rc, text);
}

// Clears the whole array first because wcsncpy adds no terminator when it stops at the limit. The
// last of the LF_FACESIZE characters is never copied into and stays zero, so a longer name is cut
// at 31 characters and still ends properly.
void SetFace(LOGFONTW& f, const wchar_t* psz)
{
    std::memset(f.lfFaceName, 0, sizeof f.lfFaceName);
    wcsncpy(f.lfFaceName, psz, LF_FACESIZE - 1);
}

EcgSettingInfo TypicalEcg()
{
    EcgSettingInfo e;
    e.format = 20;
    e.gridType = 1;
    e.filterType = 3;
    e.magnifierWidth = 300;
    e.magnifierHeight = 240;
    e.magnifierRatio = 2.5f;
    const uint8_t rgb[5][3] = {{0, 255, 0}, {255, 0, 0}, {0, 0, 0}, {255, 255, 255}, {128, 64, 32}};
    for (int i = 0; i < 5; ++i) {
        EcgItemColor c;
        c.item = static_cast<int16_t>(i);
        c.red = rgb[i][0];
        c.green = rgb[i][1];
        c.blue = rgb[i][2];
        e.itemColors.push_back(c);
    }
    for (int i = 0; i < 4; ++i) {
        EcgFilterParam p;
        p.filterType = static_cast<int16_t>(i);
        // These run 1, 1.25, 1.5, 1.75, which a float holds exactly. The tenths in baseline and
        // the 4/3 in gamma (i = 2) are rounded values, so the sample has both sorts.
        p.smoothOrQrs = 1.0f + i * 0.25f;
        p.baseline = 0.1f * (i + 1);
        p.colorLevel = static_cast<int16_t>(i + 1);
        p.gamma = 4.0f / (i + 1);
        e.filterParams.push_back(p);
    }
    return e;
}

// A plausible record in which n changes a few fields, so that the records of different keys can be
// told apart: n = 1 gives font height 13, arrow size 21 and an empty bottom left text.
DicomModalityInfo Typical(int n)
{
    DicomModalityInfo m;
    m.headerFlag = 1;
    m.patientInfo.topLeftText = L"%00100010\n%00100020\n%00000000\n%00080020";
    m.patientInfo.topRightText = L"%00080060";
    m.patientInfo.bottomLeftText = n % 2 ? L"" : L"%00200013\n%00180015";
    m.patientInfo.bottomRightText = L"%00080080";
    m.patientInfo.showZoom = 1;
    m.patientInfo.showImageSeriesNumber = n % 2;
    m.patientInfo.showImageSize = 1;
    m.patientInfo.showWindowLevel = 0;
    m.patientInfo.showOrientation = 1;
    // COLORREF keeps red in its lowest byte, so n is added to red: n = 4 gives 254. From n = 6 the
    // sum would carry into green.
    m.patientInfo.overlayColour = RGB(250, 250, 0) + n;
    m.patientInfo.overlayFontHeight = 12 + n;
    m.labelInfo.pointStyle = 1;
    m.labelInfo.pointSize = 5;
    m.labelInfo.lineStyle = 2;
    m.labelInfo.lineSize = 2;
    m.labelInfo.arrowStyle = 3;
    m.labelInfo.arrowSize = 20 + n;
    m.labelInfo.unit = 1;
    m.labelInfo.precision = 3;
    m.labelInfo.labelColour = RGB(0, 255, 0);
    m.labelInfo.labelFont.lfHeight = -14;
    m.labelInfo.labelFont.lfWeight = FW_BOLD;
    m.labelInfo.labelFont.lfCharSet = GB2312_CHARSET;
    SetFace(m.labelInfo.labelFont, L"宋体");
    return m;
}
}  // namespace

// A failed call does not stop the rest: every later record is still written, and the result tells
// only of the first failure.
int CStoreSample::WriteAll() const
{
    int rc = STORE_SET_OK;
    // The set call is the argument, so it has already run when step looks at its result. Results
    // OK, A, OK, B leave rc at A.
    auto step = [&](int r) {
        if (rc == STORE_SET_OK && r != STORE_SET_OK)
            rc = r;
    };
    if (local)
        step(XMLSetLocalInfo(&*local));
    AddedModalityList list;
    for (const CString& k : added)
        list.Add(k);
    // Written even when there are no keys; Expected counts on this when it gives the list
    // STORE_GET_OK for every sample.
    step(XMLSetDICOMAddedModality(&list));
    for (const Entry& e : entries) {
        if (e.info && e.how == Write::Whole)
            step(XMLSetDICOMModalityInfo(e.strKey, &*e.info));
        // The two part calls carry no headerFlag, so the one in e.info does not reach the store
        // this way. Expected allows for that.
        if (e.info && e.how == Write::Parts) {
            step(XMLSetDICOMModalityPatientInfo(e.strKey, &e.info->patientInfo));
            step(XMLSetDICOMLabelInfo(e.strKey, &e.info->labelInfo));
        }
        if (e.kin)
            step(XMLSetDICOMDisplayKINImage(e.strKey, *e.kin));
    }
    if (ecg)
        step(XMLSetECGSettingInfo(&*ecg));
    return rc;
}

// Holds only if the store was empty before WriteAll and every call succeeded, since whatever the
// sample leaves out is expected to be absent.
std::wstring CStoreSample::Expected() const
{
    // ReadBack passes a newly constructed record to each get call, so the text for an absent
    // record is that of constructor values.
    std::wstring s = local ? Line(L"LocalInfo", STORE_GET_OK, CRecordText::Of(*local))
                           : Line(L"LocalInfo", STORE_E_NO_RECORD, CRecordText::Of(LocalInfo()));
    AddedModalityList list;
    for (const CString& k : added)
        list.Add(k);
    s += Line(L"AddedModalityList", STORE_GET_OK, CRecordText::Of(list));
    for (const CString& key : added) {
        const Entry* pEntry = nullptr;
        // Keys are compared exactly, with case and spaces. Give each key one entry: the last match
        // is used alone and is not merged with earlier ones.
        for (const Entry& e : entries)
            if (e.strKey == key)
                pEntry = &e;
        DicomModalityInfo whole;
        // An entry may hold only a kin value; its three record lines are then expected as absent.
        bool bRecord = pEntry && pEntry->info;
        if (bRecord) {
            whole.patientInfo = pEntry->info->patientInfo;
            whole.labelInfo = pEntry->info->labelInfo;
            // After a write in parts the header flag is expected at its constructor value:
            // Typical(2) under "MR" has 1, but that 1 was never passed to the store.
            if (pEntry->how == Write::Whole)
                whole.headerFlag = pEntry->info->headerFlag;
        }
        int rc = bRecord ? STORE_GET_OK : STORE_E_NO_RECORD;
        s += KeyLine(key, L"ModalityInfo", rc, CRecordText::Of(whole));
        s += KeyLine(key, L"PatientInfo", rc, CRecordText::Of(whole.patientInfo));
        s += KeyLine(key, L"LabelInfo", rc, CRecordText::Of(whole.labelInfo));
        // Tests whether a value is there, not whether it is nonzero. In the typical sample "CT"
        // stores 0 and "US" stores nothing: both lines end in 0 and only the result differs.
        bool bKin = pEntry && pEntry->kin;
        s += KeyLine(key, L"KINImage", bKin ? STORE_GET_OK : STORE_E_NO_RECORD, std::to_wstring(bKin ? *pEntry->kin : 0));
    }
    s += ecg ? Line(L"EcgSettingInfo", STORE_GET_OK, CRecordText::Of(*ecg))
             : Line(L"EcgSettingInfo", STORE_E_NO_RECORD, CRecordText::Of(EcgSettingInfo()));
    return s;
}

// Takes its keys from the list it has just read, so a list that comes back empty gives no key
// lines. A failed read does not end the run; its result appears in its line.
std::wstring CStoreSample::ReadBack()
{
    LocalInfo local;
    int rc = XMLGetLocalInfo(&local);
    std::wstring s = Line(L"LocalInfo", rc, CRecordText::Of(local));
    AddedModalityList list;
    rc = XMLGetDICOMAddedModality(&list);
    s += Line(L"AddedModalityList", rc, CRecordText::Of(list));
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CString& key = list[i];
        // New records for each key, so that a read which finds nothing cannot show the values of
        // the key before. The parts are also read by their own calls, which shows up any
        // disagreement with the whole record.
        DicomModalityInfo whole;
        rc = XMLGetDICOMModalityInfo(key, &whole);
        s += KeyLine(key, L"ModalityInfo", rc, CRecordText::Of(whole));
        ModalityPatientInfo patient;
        rc = XMLGetDICOMModalityPatientInfo(key, &patient);
        s += KeyLine(key, L"PatientInfo", rc, CRecordText::Of(patient));
        DicomLabelInfo label;
        rc = XMLGetDICOMLabelInfo(key, &label);
        s += KeyLine(key, L"LabelInfo", rc, CRecordText::Of(label));
        int32_t kin = 0;
        rc = XMLGetDICOMDisplayKINImage(key, &kin);
        s += KeyLine(key, L"KINImage", rc, std::to_wstring(kin));
    }
    EcgSettingInfo ecg;
    rc = XMLGetECGSettingInfo(&ecg);
    s += Line(L"EcgSettingInfo", rc, CRecordText::Of(ecg));
    return s;
}

// The order counts: the last sample numbers its records by position, from 1 for "CR" to 39 for
// "General".
std::vector<CString> CStoreSample::AllKeys()
{
    static const wchar_t* const codes[] = {L"CR", L"CT", L"MR", L"XA", L"MG", L"RF", L"DD", L"US", L"ES", L"NM",
                                           L"DX", L"BI", L"CD", L"DG", L"LS", L"PT", L"RG", L"ST", L"TG", L"RTIMAGE",
                                           L"RTDOSE", L"RTSTRUCT", L"RTPLAN", L"RTRECORD", L"HC", L"IO", L"PX", L"GM",
                                           L"SM", L"XC", L"ECG", L"EPS", L"HD", L"SR", L"IVUS", L"OT", L"PR", L"AU",
                                           L"General"};
    return std::vector<CString>(std::begin(codes), std::end(codes));
}

// The same n must give the same record every time, because DerivedIndex builds it again to
// compare. The product n * 3 stays within int up to n = 715827882.
DicomModalityInfo CStoreSample::Derived(int n)
{
    DicomModalityInfo m;
    CString text;
    // A doubled percent sign prints one, so n = 10 gives "%0000000a", "%0000001e" and "第10次" on
    // three lines.
    text.Format(L"%%%08x\n%%%08x\n第%d次", n, n * 3, n);
    m.headerFlag = n;
    m.patientInfo.topLeftText = text;
    m.patientInfo.topRightText = text + L"<&\"'>";
    // The length runs from 0 to 49 and starts again, so n = 50 gives an empty text and n = 53
    // three characters.
    m.patientInfo.bottomLeftText = CString(L'x', n % 50);
    m.patientInfo.bottomRightText = text + text;
    // The five flags are the five lowest bits of n: n = 5 gives 1, 0, 1, 0, 0.
    m.patientInfo.showZoom = n & 1;
    m.patientInfo.showImageSeriesNumber = (n >> 1) & 1;
    m.patientInfo.showImageSize = (n >> 2) & 1;
    m.patientInfo.showWindowLevel = (n >> 3) & 1;
    m.patientInfo.showOrientation = (n >> 4) & 1;
    // The u suffix makes the product unsigned, so it wraps instead of overflowing. The mask keeps
    // the three colour bytes: n = 1 gives 0x3779B1, n = 2 gives 0x6EF362.
    m.patientInfo.overlayColour = static_cast<COLORREF>(n * 2654435761u) & 0xFFFFFF;
    m.patientInfo.overlayFontHeight = n + 7;
    m.labelInfo.pointStyle = static_cast<int16_t>(n % 7);
    m.labelInfo.pointSize = n + 3;
    m.labelInfo.lineStyle = static_cast<int16_t>(n % 5);
    m.labelInfo.lineSize = n + 1;
    m.labelInfo.arrowStyle = static_cast<int16_t>(n % 3);
    m.labelInfo.arrowSize = n + 15;
    m.labelInfo.unit = n & 1;
    m.labelInfo.precision = n % 5;
    m.labelInfo.labelColour = static_cast<COLORREF>(n);
    m.labelInfo.labelFont.lfHeight = -n;
    m.labelInfo.labelFont.lfWeight = n % 1000;
    wchar_t face[32];
    swprintf(face, 32, L"Face %d", n);
    SetFace(m.labelInfo.labelFont, face);
    return m;
}

// Takes headerFlag as the candidate n and compares the whole record's text with that of
// Derived(n). A record with flag 7 and the patient part of 8 has font height 15 where Derived(7)
// has 14, so the answer is -1.
int CStoreSample::DerivedIndex(const DicomModalityInfo& r)
{
    return CRecordText::Of(r) == CRecordText::Of(Derived(r.headerFlag)) ? r.headerFlag : -1;
}

// The helper's write-sample picks a case by its index here, so inserting or moving a case changes
// the numbers of those after it.
std::vector<std::pair<std::wstring, CStoreSample>> CStoreSample::Cases()
{
    std::vector<std::pair<std::wstring, CStoreSample>> cases;

    {   // Every record as its constructor leaves it.
        CStoreSample s;
        // Stored constructor values read the same as absent records, so in this case the result
        // codes alone show that the records were saved.
        s.local = LocalInfo();
        s.added = {L"General", L"CT"};
        s.entries.push_back({L"General", Write::Whole, DicomModalityInfo(), 0});
        s.entries.push_back({L"CT", Write::Parts, DicomModalityInfo(), std::nullopt});
        s.ecg = EcgSettingInfo();
        cases.emplace_back(L"constructor values", std::move(s));
    }
    {   // What a site stores: three modalities, a full ECG record, one listed key without records.
        CStoreSample s;
        s.local = LocalInfo{30, 5000, 15, 1000};
        s.added = {L"General", L"CT", L"MR", L"US"};
        s.entries.push_back({L"General", Write::Whole, Typical(0), 1});
        s.entries.push_back({L"CT", Write::Whole, Typical(1), 0});
        s.entries.push_back({L"MR", Write::Parts, Typical(2), 1});
        s.ecg = TypicalEcg();
        cases.emplace_back(L"typical", std::move(s));
    }
    {   // The ends of every type's range.
        CStoreSample s;
        s.local = LocalInfo{INT_MIN, INT_MAX, -1, 0};
        s.added = {L"XA"};
        DicomModalityInfo m;
        m.headerFlag = INT_MIN;
        m.patientInfo.showZoom = INT_MAX;
        m.patientInfo.showImageSeriesNumber = INT_MIN;
        m.patientInfo.showImageSize = -1;
        m.patientInfo.showWindowLevel = 2;
        // The low 16 bits are zero, so this value would turn into 0 if it were narrowed to 16 bits
        // on the way.
        m.patientInfo.showOrientation = 0x7FFF0000;
        // Uses the top byte as well, which RGB colours leave at zero; labelColour below sets just
        // the lowest bit of that byte.
        m.patientInfo.overlayColour = 0xFFFFFFFF;
        m.patientInfo.overlayFontHeight = INT_MIN;
        m.labelInfo.pointStyle = SHRT_MIN;
        m.labelInfo.pointSize = INT_MAX;
        m.labelInfo.lineStyle = SHRT_MAX;
        m.labelInfo.lineSize = INT_MIN;
        m.labelInfo.arrowStyle = -1;
        m.labelInfo.arrowSize = 0;
        m.labelInfo.unit = 7;
        m.labelInfo.precision = -4;
        m.labelInfo.labelColour = 0x01000000;
        LOGFONTW& f = m.labelInfo.labelFont;
        f.lfHeight = INT_MIN;
        f.lfWidth = INT_MAX;
        f.lfEscapement = -3600;
        f.lfOrientation = 3600;
        f.lfWeight = 1000;
        f.lfItalic = 255;
        f.lfUnderline = 1;
        f.lfStrikeOut = 0;
        f.lfCharSet = 134;
        f.lfOutPrecision = 255;
        f.lfClipPrecision = 128;
        f.lfQuality = 5;
        f.lfPitchAndFamily = 0xFF;
        SetFace(f, L"0123456789012345678901234567890");  // 31 characters, the most a face name holds
        s.entries.push_back({L"XA", Write::Whole, m, INT_MIN});
        EcgSettingInfo e;
        e.format = SHRT_MIN;
        e.gridType = SHRT_MAX;
        e.filterType = -1;
        e.magnifierWidth = SHRT_MAX;
        e.magnifierHeight = SHRT_MIN;
        e.magnifierRatio = FLT_MAX;
        // Among these, 1e-45f becomes the smallest subnormal float, and 16777217 is 2^24 + 1,
        // which a float rounds to 16777216.
        const float floats[] = {FLT_MIN, -FLT_MAX, -0.0f, 0.1f, 1e-45f, 3.4028234e38f, 1.0f / 3.0f, 16777217.0f};
        for (int i = 0; i < 8; ++i) {
            EcgFilterParam p;
            p.filterType = static_cast<int16_t>(i % 2 ? SHRT_MIN : SHRT_MAX);
            p.smoothOrQrs = floats[i];
            // The offsets 3 and 5 give each parameter three different floats and, over the eight
            // turns, take every float through every field. Parameter 0 gets FLT_MIN, 0.1f and
            // 3.4028234e38f.
            p.baseline = floats[(i + 3) % 8];
            p.colorLevel = static_cast<int16_t>(i % 2 ? SHRT_MAX : SHRT_MIN);
            p.gamma = floats[(i + 5) % 8];
            e.filterParams.push_back(p);
        }
        EcgItemColor c;
        c.item = SHRT_MIN;
        c.red = 255;
        c.green = 0;
        c.blue = 255;
        e.itemColors.push_back(c);
        s.ecg = e;
        cases.emplace_back(L"extremes", std::move(s));
    }
    {   // Text XML must escape or could lose: markup characters, line ends, tabs, spaces at the
        // ends, Chinese, a character outside the BMP, long text; and keys made of them.
        CStoreSample s;
        // The last two pieces already look like XML escapes and must come back as typed, not as an
        // ampersand and the letter A.
        const CString markup = L"<&\"'>]]>&amp;&#x41;";
        // An XML parser turns a raw "\r\n" or lone "\r" into "\n", and raw line ends and tabs in
        // attributes into spaces, so these survive only as character references.
        const CString lines = L"line1\nline2\r\nline3\rend\t\ttab";
        const CString spaces = L"  leading and trailing  ";
        const CString chinese = L"患者姓名：张三，检查日期";
        // The first character takes two wchar_t, a surrogate pair. U+E000 is the first code after
        // the surrogates, and U+FFFD is here as real text, not as the mark of a failed conversion.
        const CString astral = L"\xD83D\xDE00 U+1F600, \xE000 U+E000, \xFFFD U+FFFD";
        CString longText;
        for (int i = 0; i < 2000; ++i)
            longText += L"%00100010\n";
        // "general" has no entry and must be reported absent, although " General " is stored: a
        // lookup that trimmed or ignored case would find it.
        s.added = {L"通用设备", L"<&\"'>", L"a\nb", L" General ", L"general"};
        DicomModalityInfo m;
        m.patientInfo.topLeftText = markup;
        m.patientInfo.topRightText = lines;
        m.patientInfo.bottomLeftText = spaces;
        m.patientInfo.bottomRightText = chinese;
        SetFace(m.labelInfo.labelFont, L"微软雅黑 <&>\"'");
        s.entries.push_back({L"通用设备", Write::Whole, m, 1});
        DicomModalityInfo m2;
        m2.patientInfo.topLeftText = astral;
        m2.patientInfo.topRightText = longText;
        m2.patientInfo.bottomLeftText = L"\n";
        m2.patientInfo.bottomRightText = L"\r";
        s.entries.push_back({L"<&\"'>", Write::Parts, m2, 0});
        s.entries.push_back({L"a\nb", Write::Whole, Typical(3), std::nullopt});
        s.entries.push_back({L" General ", Write::Whole, Typical(4), 5});
        cases.emplace_back(L"text", std::move(s));
    }
    {   // Every modality a site can add, each with its own values.
        CStoreSample s;
        s.local = LocalInfo{1, 100, 60, 1000};
        s.added = AllKeys();
        int n = 1;
        for (const CString& key : s.added) {
            // Every third key is written in parts and odd n get kin 1: "MR" is n = 3, so it goes
            // in parts, with kin 1 and without its header flag of 3.
            s.entries.push_back({key, n % 3 ? Write::Whole : Write::Parts, Derived(n), n % 2});
            ++n;
        }
        s.ecg = TypicalEcg();
        cases.emplace_back(L"all 39 modalities", std::move(s));
    }
    return cases;
}
