#include "StoreDocument.h"
#include "StoreFields.h"
#include "XmlText.h"
#include "pugixml.hpp"
#include <cwchar>
#include <set>

namespace {
using Fields = CStoreFields;
const size_t kMaxFaceName = LF_FACESIZE - 1;

// One visitor of a field's member out of one lambda per member type.
template <class... F>
struct Overloaded : F...
{
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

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
std::wstring NodeName(const wchar_t* pszElement) { return std::wstring(L"<") + pszElement + L">"; }

// Attributes of one element: only the known ones, each at most once.
template <class IsKnown>
void CheckAttributesBy(const pugi::xml_node& node, IsKnown isKnown)
{
    std::set<std::wstring> seen;
    for (pugi::xml_attribute a : node.attributes()) {
        if (!isKnown(a.name()))
            Fail(node, NodeName(node) + L" has an unknown attribute " + a.name());
        if (!seen.insert(a.name()).second)
            Fail(node, NodeName(node) + L" repeats the attribute " + a.name());
    }
}

void CheckAttributes(const pugi::xml_node& node, std::initializer_list<const wchar_t*> allowed)
{
    CheckAttributesBy(node, [&](const wchar_t* pszName) {
        for (const wchar_t* psz : allowed)
            if (std::wcscmp(psz, pszName) == 0)
                return true;
        return false;
    });
}

template <class R>
void CheckAttributes(const pugi::xml_node& node, const Fields::Table<R>& table)
{
    CheckAttributesBy(node, [&](const wchar_t* pszName) {
        for (const Fields::Field<R>& f : table)
            if (std::wcscmp(f.pszName, pszName) == 0)
                return true;
        return false;
    });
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

// The attributes of node into the record its table describes, in table order; an optional
// attribute that is absent leaves its member as it was.
template <class R>
void ReadFields(const pugi::xml_node& n, const Fields::Table<R>& table, R& r)
{
    for (const Fields::Field<R>& f : table) {
        const wchar_t* pszName = f.pszName;
        if (!f.IsRequired() && !n.attribute(pszName))
            continue;
        std::visit(Overloaded{
                       [&](std::monostate) {
                           if (std::wcscmp(Required(n, pszName), Fields::kVersion) != 0)
                               Fail(n, std::wstring(pszName) + L" " + n.attribute(pszName).value() +
                                           L" is not supported");
                       },
                       [&](int32_t R::*m) { r.*m = Int32(n, pszName); },
                       [&](LONG R::*m) { r.*m = Int32(n, pszName); },
                       [&](std::optional<int32_t> R::*m) { r.*m = Int32(n, pszName); },
                       [&](int16_t R::*m) { r.*m = Int16(n, pszName); },
                       [&](uint8_t R::*m) { r.*m = Byte(n, pszName); },
                       [&](COLORREF R::*m) { r.*m = Colour(n, pszName); },
                       [&](float R::*m) { r.*m = Float(n, pszName); },
                       [&](CString R::*m) {
                           r.*m = Required(n, pszName);
                           if (f.kind == Fields::Kind::Key && (r.*m).IsEmpty())
                               Fail(n, NodeName(n) + L" has an empty " + pszName);
                       },
                       [&](WCHAR(R::*m)[LF_FACESIZE]) {
                           const wchar_t* pszFace = Required(n, pszName);
                           size_t nFace = std::wcslen(pszFace);
                           if (nFace > kMaxFaceName)
                               Fail(n, NodeName(n) + L" " + pszName + L" is longer than 31 characters");
                           std::memset(r.*m, 0, sizeof(r.*m));
                           std::wmemcpy(r.*m, pszFace, nFace);
                       },
                   },
                   f.member);
    }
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

// An element that holds one record and nothing else.
template <class R>
void ReadLeaf(const pugi::xml_node& n, const Fields::Table<R>& table, R& r)
{
    CheckAttributes(n, table);
    Children(n, {});
    ReadFields(n, table, r);
}

void ReadLabel(const pugi::xml_node& n, DicomLabelInfo& r)
{
    CheckAttributes(n, Fields::kLabelInfo);
    auto children = Children(n, {{Fields::kLabelFont.pszElement, 1}});
    if (children.empty())
        Fail(n, NodeName(n) + L" lacks its " + NodeName(Fields::kLabelFont.pszElement));
    ReadFields(n, Fields::kLabelInfo, r);
    ReadLeaf(children[0], Fields::kLabelFont, r.labelFont);
}

void ReadEcg(const pugi::xml_node& n, EcgSettingInfo& r)
{
    CheckAttributes(n, Fields::kEcgSetting);
    ReadFields(n, Fields::kEcgSetting, r);
    std::vector<EcgItemColor> colours;
    std::vector<EcgFilterParam> filters;
    for (const pugi::xml_node& c : Children(n, {{Fields::kItemColor.pszElement, CStoreDocument::kMaxEcgEntries},
                                                {Fields::kFilterParam.pszElement, CStoreDocument::kMaxEcgEntries}})) {
        if (std::wcscmp(c.name(), Fields::kItemColor.pszElement) == 0) {
            ReadLeaf(c, Fields::kItemColor, colours.emplace_back());
        } else {
            ReadLeaf(c, Fields::kFilterParam, filters.emplace_back());
        }
    }
    r.itemColors.assign(colours.data(), colours.size());
    r.filterParams.assign(filters.data(), filters.size());
}

void ReadModality(const pugi::xml_node& m, CStoreDocument& doc)
{
    CheckAttributes(m, Fields::kModality);
    CStoreDocument::Modality read;
    ReadFields(m, Fields::kModality, read);
    if (doc.Find(read.strKey))
        Fail(m, std::wstring(L"the key \"") + read.strKey.GetString() + L"\" appears twice");
    doc.modalities.push_back(std::move(read));  // in file order
    CStoreDocument::Modality& mod = doc.modalities.back();
    for (const pugi::xml_node& part :
         Children(m, {{Fields::kPatientInfo.pszElement, 1}, {Fields::kLabelInfo.pszElement, 1}})) {
        if (std::wcscmp(part.name(), Fields::kPatientInfo.pszElement) == 0) {
            ReadLeaf(part, Fields::kPatientInfo, mod.patientInfo.emplace());
        } else {
            ReadLabel(part, mod.labelInfo.emplace());
        }
    }
}

void ReadStore(const pugi::xml_node& root, CStoreDocument& doc)
{
    if (std::wcscmp(root.name(), Fields::kStore.pszElement) != 0)
        Fail(root, L"the document element is " + NodeName(root) + L", not " + NodeName(Fields::kStore.pszElement));
    CheckAttributes(root, Fields::kStore);
    ReadFields(root, Fields::kStore, doc);
    auto sections = Children(root, {{Fields::kLocalInfo.pszElement, 1},
                                    {Fields::kAddedModalities, 1},
                                    {Fields::kModalities, 1},
                                    {Fields::kEcgSetting.pszElement, 1}});
    for (const pugi::xml_node& s : sections) {
        std::wstring name = s.name();
        if (name == Fields::kLocalInfo.pszElement) {
            ReadLeaf(s, Fields::kLocalInfo, doc.localInfo.emplace());
        } else if (name == Fields::kAddedModalities) {
            CheckAttributes(s, {});
            std::vector<CStoreDocument::AddedModality> entries;
            for (const pugi::xml_node& m :
                 Children(s, {{Fields::kAddedModality.pszElement, CStoreDocument::kMaxListEntries}}))
                ReadLeaf(m, Fields::kAddedModality, entries.emplace_back());
            doc.addedModalities = std::move(entries);
        } else if (name == Fields::kModalities) {
            CheckAttributes(s, {});
            for (const pugi::xml_node& m : Children(s, {{Fields::kModality.pszElement, SIZE_MAX}}))
                ReadModality(m, doc);
        } else {
            ReadEcg(s, doc.ecgSetting.emplace());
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

// A new element of parent holding the record its table describes, attributes in table order.
template <class R>
pugi::xml_node WriteFields(pugi::xml_node n, const Fields::Table<R>& table, const R& r)
{
    for (const Fields::Field<R>& f : table) {
        const wchar_t* pszName = f.pszName;
        auto set = [&](const std::wstring& s) { n.append_attribute(pszName) = s.c_str(); };
        std::visit(Overloaded{
                       [&](std::monostate) { set(Fields::kVersion); },
                       [&](int32_t R::*m) { set(CXmlText::FormatInt(r.*m)); },
                       [&](LONG R::*m) { set(CXmlText::FormatInt(r.*m)); },
                       [&](std::optional<int32_t> R::*m) {
                           if (r.*m)
                               set(CXmlText::FormatInt(*(r.*m)));
                       },
                       [&](int16_t R::*m) { set(CXmlText::FormatInt(r.*m)); },
                       [&](uint8_t R::*m) { set(CXmlText::FormatInt(r.*m)); },
                       [&](COLORREF R::*m) { set(CXmlText::FormatColour(r.*m)); },
                       [&](float R::*m) { set(CXmlText::FormatFloat(r.*m)); },
                       [&](CString R::*m) { n.append_attribute(pszName) = (r.*m).GetString(); },
                       [&](WCHAR(R::*m)[LF_FACESIZE]) { set(std::wstring(r.*m, wcsnlen(r.*m, LF_FACESIZE))); },
                   },
                   f.member);
    }
    return n;
}

template <class R>
pugi::xml_node WriteElement(pugi::xml_node parent, const Fields::Table<R>& table, const R& r)
{
    return WriteFields(parent.append_child(table.pszElement), table, r);
}

// False when a text of the record holds a character XML 1.0 cannot carry.
template <class R>
bool IsTextIn(const Fields::Table<R>& table, const R& r)
{
    for (const Fields::Field<R>& f : table) {
        const bool bText = std::visit(
            Overloaded{
                [&](CString R::*m) { return CXmlText::IsXmlText((r.*m).GetString(), static_cast<size_t>((r.*m).GetLength())); },
                [&](WCHAR(R::*m)[LF_FACESIZE]) { return CXmlText::IsXmlText(r.*m, wcsnlen(r.*m, LF_FACESIZE)); },
                [](auto) { return true; },  // numbers are always written as text XML carries
            },
            f.member);
        if (!bText)
            return false;
    }
    return true;
}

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
        for (const AddedModality& e : *addedModalities)
            if (!IsTextIn(Fields::kAddedModality, e))
                return false;
    for (const Modality& m : modalities) {
        if (!IsTextIn(Fields::kModality, m))
            return false;
        if (m.patientInfo && !IsTextIn(Fields::kPatientInfo, *m.patientInfo))
            return false;
        if (m.labelInfo &&
            (!IsTextIn(Fields::kLabelInfo, *m.labelInfo) || !IsTextIn(Fields::kLabelFont, m.labelInfo->labelFont)))
            return false;
    }
    return true;
}

std::string CStoreDocument::Serialize() const
{
    pugi::xml_document xml;
    pugi::xml_node decl = xml.append_child(pugi::node_declaration);
    decl.append_attribute(L"version") = L"1.0";
    decl.append_attribute(L"encoding") = L"UTF-8";
    pugi::xml_node root = WriteElement(xml, Fields::kStore, *this);

    if (localInfo)
        WriteElement(root, Fields::kLocalInfo, *localInfo);
    if (addedModalities) {
        pugi::xml_node list = root.append_child(Fields::kAddedModalities);
        for (const AddedModality& e : *addedModalities)
            WriteElement(list, Fields::kAddedModality, e);
    }
    if (!modalities.empty()) {
        pugi::xml_node list = root.append_child(Fields::kModalities);
        for (const Modality& m : modalities) {
            pugi::xml_node n = WriteElement(list, Fields::kModality, m);
            if (m.patientInfo)
                WriteElement(n, Fields::kPatientInfo, *m.patientInfo);
            if (m.labelInfo) {
                pugi::xml_node l = WriteElement(n, Fields::kLabelInfo, *m.labelInfo);
                WriteElement(l, Fields::kLabelFont, m.labelInfo->labelFont);
            }
        }
    }
    if (ecgSetting) {
        pugi::xml_node n = WriteElement(root, Fields::kEcgSetting, *ecgSetting);
        for (const EcgItemColor& e : ecgSetting->itemColors)
            WriteElement(n, Fields::kItemColor, e);
        for (const EcgFilterParam& e : ecgSetting->filterParams)
            WriteElement(n, Fields::kFilterParam, e);
    }

    ByteWriter writer;
    xml.save(writer, L"  ", pugi::format_indent, pugi::encoding_utf8);
    return writer.bytes;
}
