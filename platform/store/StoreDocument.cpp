#include "StoreDocument.h"
#include "XmlText.h"
#include "pugixml.hpp"
#include <cwchar>
#include <set>

namespace {
const wchar_t kRoot[] = L"DuzorivuStore";
const wchar_t kVersion[] = L"1";
const size_t kMaxFaceName = LF_FACESIZE - 1;

// A rule of the file broken at a node; Parse turns it into a message with line and column.
struct Invalid
{
    std::wstring strWhat;
    ptrdiff_t nOffset;
};

[[noreturn]] void Fail(const pugi::xml_node& node, const std::wstring& strWhat)
{
    throw Invalid{strWhat, node.offset_debug()};
}

std::wstring NodeName(const pugi::xml_node& node) { return std::wstring(L"<") + node.name() + L">"; }

// Attributes of one element: only the named ones, each at most once.
void CheckAttributes(const pugi::xml_node& node, std::initializer_list<const wchar_t*> allowed)
{
    std::set<std::wstring> seen;
    for (pugi::xml_attribute a : node.attributes()) {
        bool bKnown = false;
        for (const wchar_t* psz : allowed)
            bKnown = bKnown || std::wcscmp(psz, a.name()) == 0;
        if (!bKnown)
            Fail(node, NodeName(node) + L" has an unknown attribute " + a.name());
        if (!seen.insert(a.name()).second)
            Fail(node, NodeName(node) + L" repeats the attribute " + a.name());
    }
}

// Only elements inside the store's elements: text or CDATA there is not ours.
void CheckNoText(const pugi::xml_node& node)
{
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            Fail(child, NodeName(node) + L" holds text");
}

const wchar_t* Required(const pugi::xml_node& node, const wchar_t* pszName)
{
    pugi::xml_attribute a = node.attribute(pszName);
    if (!a)
        Fail(node, NodeName(node) + L" lacks the attribute " + pszName);
    return a.value();
}

int64_t Int(const pugi::xml_node& node, const wchar_t* pszName, int64_t nMin, int64_t nMax)
{
    int64_t n = 0;
    if (!CXmlText::ParseInt(Required(node, pszName), nMin, nMax, &n))
        Fail(node, NodeName(node) + L" " + pszName + L"=\"" + node.attribute(pszName).value() +
                       L"\" is not an integer from " + CXmlText::FormatInt(nMin) + L" to " +
                       CXmlText::FormatInt(nMax));
    return n;
}
int32_t Int32(const pugi::xml_node& n, const wchar_t* a) { return static_cast<int32_t>(Int(n, a, INT32_MIN, INT32_MAX)); }
int16_t Int16(const pugi::xml_node& n, const wchar_t* a) { return static_cast<int16_t>(Int(n, a, INT16_MIN, INT16_MAX)); }
uint8_t Byte(const pugi::xml_node& n, const wchar_t* a) { return static_cast<uint8_t>(Int(n, a, 0, 255)); }

float Float(const pugi::xml_node& node, const wchar_t* pszName)
{
    float f = 0.0f;
    if (!CXmlText::ParseFloat(Required(node, pszName), &f))
        Fail(node, NodeName(node) + L" " + pszName + L" is not a finite decimal number");
    return f;
}

uint32_t Colour(const pugi::xml_node& node, const wchar_t* pszName)
{
    uint32_t n = 0;
    if (!CXmlText::ParseColour(Required(node, pszName), &n))
        Fail(node, NodeName(node) + L" " + pszName + L" is not a colour 0x followed by 8 hex digits");
    return n;
}

// The element children of node, checked against the names allowed in this order; each name
// may repeat up to its limit.
struct ChildRule
{
    const wchar_t* pszName;
    size_t nMax;
};
std::vector<pugi::xml_node> Children(const pugi::xml_node& node, std::initializer_list<ChildRule> rules)
{
    CheckNoText(node);
    std::vector<pugi::xml_node> result;
    auto rule = rules.begin();
    size_t nCount = 0;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        while (rule != rules.end() && std::wcscmp(rule->pszName, child.name()) != 0) {
            ++rule;
            nCount = 0;
        }
        if (rule == rules.end())
            Fail(child, NodeName(child) + L" is not expected here inside " + NodeName(node));
        if (++nCount > rule->nMax)
            Fail(child, L"too many " + NodeName(child) + L" inside " + NodeName(node));
        result.push_back(child);
    }
    return result;
}

void ReadLocal(const pugi::xml_node& n, LocalInfo& r)
{
    CheckAttributes(n, {L"LockTime", L"PatRecordMax", L"StudyRefreshTime", L"FourthValue"});
    Children(n, {});
    r.LockTime = Int32(n, L"LockTime");
    r.PatRecordMax = Int32(n, L"PatRecordMax");
    r.StudyRefreshTime = Int32(n, L"StudyRefreshTime");
    r.FourthValue = Int32(n, L"FourthValue");
}

void ReadPatient(const pugi::xml_node& n, ModalityPatientInfo& r)
{
    CheckAttributes(n, {L"topLeftText", L"topRightText", L"bottomLeftText", L"bottomRightText", L"showZoom",
                        L"showImageSeriesNumber", L"showImageSize", L"showWindowLevel", L"showOrientation",
                        L"overlayColour", L"overlayFontHeight"});
    Children(n, {});
    r.topLeftText = Required(n, L"topLeftText");
    r.topRightText = Required(n, L"topRightText");
    r.bottomLeftText = Required(n, L"bottomLeftText");
    r.bottomRightText = Required(n, L"bottomRightText");
    r.showZoom = Int32(n, L"showZoom");
    r.showImageSeriesNumber = Int32(n, L"showImageSeriesNumber");
    r.showImageSize = Int32(n, L"showImageSize");
    r.showWindowLevel = Int32(n, L"showWindowLevel");
    r.showOrientation = Int32(n, L"showOrientation");
    r.overlayColour = Colour(n, L"overlayColour");
    r.overlayFontHeight = Int32(n, L"overlayFontHeight");
}

void ReadFont(const pugi::xml_node& n, LOGFONTW& f)
{
    CheckAttributes(n, {L"height", L"width", L"escapement", L"orientation", L"weight", L"italic", L"underline",
                        L"strikeOut", L"charSet", L"outPrecision", L"clipPrecision", L"quality",
                        L"pitchAndFamily", L"faceName"});
    Children(n, {});
    f.lfHeight = Int32(n, L"height");
    f.lfWidth = Int32(n, L"width");
    f.lfEscapement = Int32(n, L"escapement");
    f.lfOrientation = Int32(n, L"orientation");
    f.lfWeight = Int32(n, L"weight");
    f.lfItalic = Byte(n, L"italic");
    f.lfUnderline = Byte(n, L"underline");
    f.lfStrikeOut = Byte(n, L"strikeOut");
    f.lfCharSet = Byte(n, L"charSet");
    f.lfOutPrecision = Byte(n, L"outPrecision");
    f.lfClipPrecision = Byte(n, L"clipPrecision");
    f.lfQuality = Byte(n, L"quality");
    f.lfPitchAndFamily = Byte(n, L"pitchAndFamily");
    const wchar_t* pszFace = Required(n, L"faceName");
    size_t nFace = std::wcslen(pszFace);
    if (nFace > kMaxFaceName)
        Fail(n, L"<LabelFont> faceName is longer than 31 characters");
    std::memset(f.lfFaceName, 0, sizeof(f.lfFaceName));
    std::wmemcpy(f.lfFaceName, pszFace, nFace);
}

void ReadLabel(const pugi::xml_node& n, DicomLabelInfo& r)
{
    CheckAttributes(n, {L"pointStyle", L"pointSize", L"lineStyle", L"lineSize", L"arrowStyle", L"arrowSize",
                        L"unit", L"precision", L"labelColour"});
    auto children = Children(n, {{L"LabelFont", 1}});
    if (children.empty())
        Fail(n, L"<LabelInfo> lacks its <LabelFont>");
    r.pointStyle = Int16(n, L"pointStyle");
    r.pointSize = Int32(n, L"pointSize");
    r.lineStyle = Int16(n, L"lineStyle");
    r.lineSize = Int32(n, L"lineSize");
    r.arrowStyle = Int16(n, L"arrowStyle");
    r.arrowSize = Int32(n, L"arrowSize");
    r.unit = Int32(n, L"unit");
    r.precision = Int32(n, L"precision");
    r.labelColour = Colour(n, L"labelColour");
    ReadFont(children[0], r.labelFont);
}

void ReadEcg(const pugi::xml_node& n, EcgSettingInfo& r)
{
    CheckAttributes(n, {L"format", L"gridType", L"filterType", L"magnifierWidth", L"magnifierHeight",
                        L"magnifierRatio"});
    r.format = Int16(n, L"format");
    r.gridType = Int16(n, L"gridType");
    r.filterType = Int16(n, L"filterType");
    r.magnifierWidth = Int16(n, L"magnifierWidth");
    r.magnifierHeight = Int16(n, L"magnifierHeight");
    r.magnifierRatio = Float(n, L"magnifierRatio");
    std::vector<EcgItemColor> colours;
    std::vector<EcgFilterParam> filters;
    for (const pugi::xml_node& c : Children(n, {{L"ItemColor", CStoreDocument::kMaxEcgEntries},
                                                {L"FilterParam", CStoreDocument::kMaxEcgEntries}})) {
        if (std::wcscmp(c.name(), L"ItemColor") == 0) {
            CheckAttributes(c, {L"item", L"red", L"green", L"blue"});
            Children(c, {});
            EcgItemColor e;
            e.item = Int16(c, L"item");
            e.red = Byte(c, L"red");
            e.green = Byte(c, L"green");
            e.blue = Byte(c, L"blue");
            colours.push_back(e);
        } else {
            CheckAttributes(c, {L"filterType", L"smoothOrQrs", L"baseline", L"colorLevel", L"gamma"});
            Children(c, {});
            EcgFilterParam e;
            e.filterType = Int16(c, L"filterType");
            e.smoothOrQrs = Float(c, L"smoothOrQrs");
            e.baseline = Float(c, L"baseline");
            e.colorLevel = Int16(c, L"colorLevel");
            e.gamma = Float(c, L"gamma");
            filters.push_back(e);
        }
    }
    r.itemColors.assign(colours.data(), colours.size());
    r.filterParams.assign(filters.data(), filters.size());
}

void ReadStore(const pugi::xml_node& root, CStoreDocument& doc)
{
    if (std::wcscmp(root.name(), kRoot) != 0)
        Fail(root, L"the document element is " + NodeName(root) + L", not <DuzorivuStore>");
    CheckAttributes(root, {L"version"});
    if (std::wcscmp(Required(root, L"version"), kVersion) != 0)
        Fail(root, std::wstring(L"version ") + root.attribute(L"version").value() + L" is not supported");
    auto sections = Children(root, {{L"LocalInfo", 1}, {L"AddedModalities", 1}, {L"Modalities", 1}, {L"EcgSetting", 1}});
    for (const pugi::xml_node& s : sections) {
        std::wstring name = s.name();
        if (name == L"LocalInfo") {
            LocalInfo r;
            ReadLocal(s, r);
            doc.localInfo = r;
        } else if (name == L"AddedModalities") {
            CheckAttributes(s, {});
            std::vector<CString> keys;
            for (const pugi::xml_node& m : Children(s, {{L"Modality", CStoreDocument::kMaxListEntries}})) {
                CheckAttributes(m, {L"key"});
                Children(m, {});
                keys.emplace_back(Required(m, L"key"));
            }
            doc.addedModalities = std::move(keys);
        } else if (name == L"Modalities") {
            CheckAttributes(s, {});
            for (const pugi::xml_node& m : Children(s, {{L"Modality", SIZE_MAX}})) {
                CheckAttributes(m, {L"key", L"headerFlag", L"displayKINImage"});
                CString strKey(Required(m, L"key"));
                if (strKey.IsEmpty())
                    Fail(m, L"<Modality> has an empty key");
                if (doc.Find(strKey))
                    Fail(m, std::wstring(L"the key \"") + strKey.GetString() + L"\" appears twice");
                CStoreDocument::Modality& mod = doc.FindOrAdd(strKey);
                if (m.attribute(L"headerFlag"))
                    mod.headerFlag = Int32(m, L"headerFlag");
                if (m.attribute(L"displayKINImage"))
                    mod.displayKINImage = Int32(m, L"displayKINImage");
                for (const pugi::xml_node& part : Children(m, {{L"PatientInfo", 1}, {L"LabelInfo", 1}})) {
                    if (std::wcscmp(part.name(), L"PatientInfo") == 0) {
                        ModalityPatientInfo r;
                        ReadPatient(part, r);
                        mod.patientInfo = r;
                    } else {
                        DicomLabelInfo r;
                        ReadLabel(part, r);
                        mod.labelInfo = r;
                    }
                }
            }
        } else {
            EcgSettingInfo r;
            ReadEcg(s, r);
            doc.ecgSetting = r;
        }
    }
}

std::wstring Where(const std::wstring& text, ptrdiff_t nOffset)
{
    if (nOffset < 0)
        return L"";
    size_t nLine = 1, nColumn = 1;
    for (size_t i = 0; i < text.size() && i < static_cast<size_t>(nOffset); ++i) {
        if (text[i] == L'\n') {
            ++nLine;
            nColumn = 1;
        } else {
            ++nColumn;
        }
    }
    return L"line " + std::to_wstring(nLine) + L", column " + std::to_wstring(nColumn) + L": ";
}

void SetInt(pugi::xml_node n, const wchar_t* pszName, int64_t v) { n.append_attribute(pszName) = CXmlText::FormatInt(v).c_str(); }
void SetText(pugi::xml_node n, const wchar_t* pszName, const CString& s) { n.append_attribute(pszName) = s.GetString(); }
void SetColour(pugi::xml_node n, const wchar_t* pszName, uint32_t v) { n.append_attribute(pszName) = CXmlText::FormatColour(v).c_str(); }
void SetFloat(pugi::xml_node n, const wchar_t* pszName, float v) { n.append_attribute(pszName) = CXmlText::FormatFloat(v).c_str(); }

bool IsText(const CString& s) { return CXmlText::IsXmlText(s.GetString(), static_cast<size_t>(s.GetLength())); }

struct ByteWriter : pugi::xml_writer
{
    std::string bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};
}  // namespace

CStoreDocument::Modality* CStoreDocument::Find(const CString& strKey)
{
    for (Modality& m : modalities)
        if (m.strKey == strKey)
            return &m;
    return nullptr;
}

const CStoreDocument::Modality* CStoreDocument::Find(const CString& strKey) const
{
    return const_cast<CStoreDocument*>(this)->Find(strKey);
}

CStoreDocument::Modality& CStoreDocument::FindOrAdd(const CString& strKey)
{
    if (Modality* p = Find(strKey))
        return *p;
    modalities.emplace_back();
    modalities.back().strKey = strKey;
    return modalities.back();
}

bool CStoreDocument::Parse(const std::string& bytes, std::wstring* pError)
{
    size_t nSkip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (bytes.size() == nSkip) {
        *pError = L"the file is empty";
        return false;
    }
    if (bytes.size() - nSkip > 64 * 1024 * 1024) {
        *pError = L"the file is too large to be a settings store";
        return false;
    }
    int nChars = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data() + nSkip,
                                     static_cast<int>(bytes.size() - nSkip), nullptr, 0);
    if (nChars <= 0) {
        *pError = L"the file is not valid UTF-8";
        return false;
    }
    std::wstring text(static_cast<size_t>(nChars), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data() + nSkip, static_cast<int>(bytes.size() - nSkip),
                        &text[0], nChars);
    for (size_t i = 0; i < text.size(); ++i) {
        size_t nUnits = (i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF) ? 2 : 1;
        if (!CXmlText::IsXmlText(&text[i], nUnits)) {
            wchar_t code[16];
            swprintf(code, 16, L"U+%04X", static_cast<unsigned>(text[i]));
            *pError = Where(text, static_cast<ptrdiff_t>(i)) + L"the character " + code + L" is not allowed in XML";
            return false;
        }
        i += nUnits - 1;
    }

    pugi::xml_document xml;
    const unsigned flags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol |
                           pugi::parse_doctype | pugi::parse_declaration;
    pugi::xml_parse_result parsed = xml.load_buffer(text.data(), text.size() * sizeof(wchar_t), flags, pugi::encoding_wchar);
    if (!parsed) {
        std::wstring what;
        for (const char* p = parsed.description(); *p; ++p)
            what.push_back(static_cast<wchar_t>(*p));
        *pError = Where(text, parsed.offset) + L"not well-formed XML (" + what + L")";
        return false;
    }

    CStoreDocument read;
    try {
        pugi::xml_node root;
        for (pugi::xml_node n : xml.children()) {
            switch (n.type()) {
            case pugi::node_doctype:
                Fail(n, L"a document type declaration (DTD) is refused");
            case pugi::node_declaration:
                CheckAttributes(n, {L"version", L"encoding", L"standalone"});
                if (std::wcscmp(n.attribute(L"version").value(), L"1.0") != 0)
                    Fail(n, L"only XML version 1.0 is read");
                if (n.attribute(L"encoding") && _wcsicmp(n.attribute(L"encoding").value(), L"UTF-8") != 0)
                    Fail(n, L"the file must be encoded in UTF-8");
                break;
            case pugi::node_element:
                if (root)
                    Fail(n, L"a second document element");
                root = n;
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                Fail(n, L"text outside the document element");
            default:
                break;
            }
        }
        if (!root)
            Fail(xml, L"no document element");
        ReadStore(root, read);
    } catch (const Invalid& e) {
        *pError = Where(text, e.nOffset) + e.strWhat;
        return false;
    }
    *this = std::move(read);
    return true;
}

bool CStoreDocument::CheckText() const
{
    if (addedModalities)
        for (const CString& s : *addedModalities)
            if (!IsText(s))
                return false;
    for (const Modality& m : modalities) {
        if (!IsText(m.strKey))
            return false;
        if (m.patientInfo) {
            const ModalityPatientInfo& p = *m.patientInfo;
            if (!IsText(p.topLeftText) || !IsText(p.topRightText) || !IsText(p.bottomLeftText) || !IsText(p.bottomRightText))
                return false;
        }
        if (m.labelInfo) {
            const wchar_t* pszFace = m.labelInfo->labelFont.lfFaceName;
            if (!CXmlText::IsXmlText(pszFace, wcsnlen(pszFace, LF_FACESIZE)))
                return false;
        }
    }
    return true;
}

std::string CStoreDocument::Serialize() const
{
    pugi::xml_document xml;
    pugi::xml_node decl = xml.append_child(pugi::node_declaration);
    decl.append_attribute(L"version") = L"1.0";
    decl.append_attribute(L"encoding") = L"UTF-8";
    pugi::xml_node root = xml.append_child(kRoot);
    root.append_attribute(L"version") = kVersion;

    if (localInfo) {
        pugi::xml_node n = root.append_child(L"LocalInfo");
        SetInt(n, L"LockTime", localInfo->LockTime);
        SetInt(n, L"PatRecordMax", localInfo->PatRecordMax);
        SetInt(n, L"StudyRefreshTime", localInfo->StudyRefreshTime);
        SetInt(n, L"FourthValue", localInfo->FourthValue);
    }
    if (addedModalities) {
        pugi::xml_node list = root.append_child(L"AddedModalities");
        for (const CString& s : *addedModalities)
            SetText(list.append_child(L"Modality"), L"key", s);
    }
    if (!modalities.empty()) {
        pugi::xml_node list = root.append_child(L"Modalities");
        for (const Modality& m : modalities) {
            pugi::xml_node n = list.append_child(L"Modality");
            SetText(n, L"key", m.strKey);
            if (m.headerFlag)
                SetInt(n, L"headerFlag", *m.headerFlag);
            if (m.displayKINImage)
                SetInt(n, L"displayKINImage", *m.displayKINImage);
            if (m.patientInfo) {
                const ModalityPatientInfo& r = *m.patientInfo;
                pugi::xml_node p = n.append_child(L"PatientInfo");
                SetText(p, L"topLeftText", r.topLeftText);
                SetText(p, L"topRightText", r.topRightText);
                SetText(p, L"bottomLeftText", r.bottomLeftText);
                SetText(p, L"bottomRightText", r.bottomRightText);
                SetInt(p, L"showZoom", r.showZoom);
                SetInt(p, L"showImageSeriesNumber", r.showImageSeriesNumber);
                SetInt(p, L"showImageSize", r.showImageSize);
                SetInt(p, L"showWindowLevel", r.showWindowLevel);
                SetInt(p, L"showOrientation", r.showOrientation);
                SetColour(p, L"overlayColour", r.overlayColour);
                SetInt(p, L"overlayFontHeight", r.overlayFontHeight);
            }
            if (m.labelInfo) {
                const DicomLabelInfo& r = *m.labelInfo;
                pugi::xml_node l = n.append_child(L"LabelInfo");
                SetInt(l, L"pointStyle", r.pointStyle);
                SetInt(l, L"pointSize", r.pointSize);
                SetInt(l, L"lineStyle", r.lineStyle);
                SetInt(l, L"lineSize", r.lineSize);
                SetInt(l, L"arrowStyle", r.arrowStyle);
                SetInt(l, L"arrowSize", r.arrowSize);
                SetInt(l, L"unit", r.unit);
                SetInt(l, L"precision", r.precision);
                SetColour(l, L"labelColour", r.labelColour);
                const LOGFONTW& f = r.labelFont;
                pugi::xml_node fn = l.append_child(L"LabelFont");
                SetInt(fn, L"height", f.lfHeight);
                SetInt(fn, L"width", f.lfWidth);
                SetInt(fn, L"escapement", f.lfEscapement);
                SetInt(fn, L"orientation", f.lfOrientation);
                SetInt(fn, L"weight", f.lfWeight);
                SetInt(fn, L"italic", f.lfItalic);
                SetInt(fn, L"underline", f.lfUnderline);
                SetInt(fn, L"strikeOut", f.lfStrikeOut);
                SetInt(fn, L"charSet", f.lfCharSet);
                SetInt(fn, L"outPrecision", f.lfOutPrecision);
                SetInt(fn, L"clipPrecision", f.lfClipPrecision);
                SetInt(fn, L"quality", f.lfQuality);
                SetInt(fn, L"pitchAndFamily", f.lfPitchAndFamily);
                fn.append_attribute(L"faceName") = std::wstring(f.lfFaceName, wcsnlen(f.lfFaceName, LF_FACESIZE)).c_str();
            }
        }
    }
    if (ecgSetting) {
        const EcgSettingInfo& r = *ecgSetting;
        pugi::xml_node n = root.append_child(L"EcgSetting");
        SetInt(n, L"format", r.format);
        SetInt(n, L"gridType", r.gridType);
        SetInt(n, L"filterType", r.filterType);
        SetInt(n, L"magnifierWidth", r.magnifierWidth);
        SetInt(n, L"magnifierHeight", r.magnifierHeight);
        SetFloat(n, L"magnifierRatio", r.magnifierRatio);
        for (const EcgItemColor& e : r.itemColors) {
            pugi::xml_node c = n.append_child(L"ItemColor");
            SetInt(c, L"item", e.item);
            SetInt(c, L"red", e.red);
            SetInt(c, L"green", e.green);
            SetInt(c, L"blue", e.blue);
        }
        for (const EcgFilterParam& e : r.filterParams) {
            pugi::xml_node c = n.append_child(L"FilterParam");
            SetInt(c, L"filterType", e.filterType);
            SetFloat(c, L"smoothOrQrs", e.smoothOrQrs);
            SetFloat(c, L"baseline", e.baseline);
            SetInt(c, L"colorLevel", e.colorLevel);
            SetFloat(c, L"gamma", e.gamma);
        }
    }

    ByteWriter writer;
    xml.save(writer, L"  ", pugi::format_indent, pugi::encoding_utf8);
    return writer.bytes;
}
