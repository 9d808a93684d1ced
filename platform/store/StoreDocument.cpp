/*
 * Turns the bytes of a settings store into a CStoreDocument and back, under one strict set of
 * rules. Parse checks size, encoding, characters and markup counts, lets pugixml build a tree, and
 * has ReadStore walk it into a fresh document that replaces the object only when everything
 * passed. Rule breaks travel as a thrown Invalid and end in Parse as a message with a position.
 * Reading and writing both follow the CStoreFields tables, so attribute names, order and types
 * come from one place. Serialize does not check texts itself; CheckText has to accept them first.
 */
#include "StoreDocument.h"
#include "StoreFields.h"
#include "XmlText.h"
#include "pugixml.hpp"
#include <cwchar>
#include <set>

namespace {
using Fields = CStoreFields;
// LF_FACESIZE is 32 and includes the terminator, which leaves 31 characters for the name.
const size_t kMaxFaceName = LF_FACESIZE - 1;

// One visitor of a field's member out of one lambda per member type.
template <class... F>
struct Overloaded : F...
{
    using F::operator()...;
};
// This deduction guide lets Overloaded{...} work out its base types from the lambdas; C++17 needs
// it for an aggregate.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// A rule of the file broken at a node; Parse turns it into a message with line and column.
struct Invalid
{
    // The text carries no position. Parse puts one in front of it, worked out from nOffset, which
    // counts characters of the decoded text.
    std::wstring strWhat;
    ptrdiff_t nOffset;
};

[[noreturn]] void Fail(const pugi::xml_node& node, const std::wstring& strWhat)
{
    // For an element, offset_debug points at its name, one character after the '<'. Since Fail
    // does not return, code after a failed check can rely on the checked condition.
    throw Invalid{strWhat, node.offset_debug()};
}

std::wstring NodeName(const pugi::xml_node& node) { return std::wstring(L"<") + node.name() + L">"; }
std::wstring NodeName(const wchar_t* pszElement) { return std::wstring(L"<") + pszElement + L">"; }

// Attributes of one element: only the known ones, each at most once.
template <class IsKnown>
void CheckAttributesBy(const pugi::xml_node& node, IsKnown isKnown)
{
    // pugixml accepts a repeated attribute, and attribute() would then return the first one.
    // Without this set the second value would be ignored silently.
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
    // With an empty list every attribute is refused, which is how the plain list elements are
    // checked.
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
    // This looks only for names the table does not know. A required attribute that is missing is
    // found later, when ReadFields calls Required.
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
    // Indentation does not trigger this: without parse_ws_pcdata pugixml creates no node for text
    // made up of white space alone.
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            Fail(child, NodeName(node) + L" holds text");
}

// The attribute's text with its references decoded. The parser leaves references alone, so that
// one that decodes to NUL cannot cut a value short and an entity nobody declared is not kept as
// text. Valid until the next call; most values hold no reference and come back as they are.
const wchar_t* Required(const pugi::xml_node& node, const wchar_t* pszName)
{
    pugi::xml_attribute a = node.attribute(pszName);
    // A missing attribute is an empty handle, while one present with the value "" passes here.
    // Whether an empty value is acceptable is left to the caller.
    if (!a)
        Fail(node, NodeName(node) + L" lacks the attribute " + pszName);
    const wchar_t* pszRaw = a.value();
    // A value without '&' or '<' is returned straight from the parser's buffer with no copy. A raw
    // '<' must take the other path because pugixml lets it through although XML forbids it.
    if (!std::wcspbrk(pszRaw, L"&<"))
        return pszRaw;
    // Each thread has its own buffer, so documents can be parsed in parallel. ReadFields converts
    // or copies each value before it asks for the next, which is what makes reusing one buffer
    // possible.
    static thread_local std::wstring s_text;
    if (!CXmlText::DecodeAttribute(pszRaw, &s_text))
        Fail(node, NodeName(node) + L" " + pszName + L" holds a raw '<', an unknown entity or a reference to a "
                                                     L"character XML cannot carry");
    return s_text.c_str();
}

int64_t Int(const pugi::xml_node& node, const wchar_t* pszName, int64_t nMin, int64_t nMax)
{
    int64_t n = 0;
    // The range is tested on the 64-bit value before a caller narrows it. The message quotes the
    // attribute as it stands in the file, with its references undecoded.
    if (!CXmlText::ParseInt(Required(node, pszName), nMin, nMax, &n))
        Fail(node, NodeName(node) + L" " + pszName + L"=\"" + node.attribute(pszName).value() +
                       L"\" is not an integer from " + CXmlText::FormatInt(nMin) + L" to " +
                       CXmlText::FormatInt(nMax));
    return n;
}
// The bounds passed to Int are those of the target type, so the cast here and in the next two
// helpers cannot lose anything. Byte refuses 256 instead of wrapping it to 0.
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
    // Unknown attributes are not noticed here, so CheckAttributes has to run on the same table for
    // the same node. Table order also decides which of several bad values is reported.
    for (const Fields::Field<R>& f : table) {
        const wchar_t* pszName = f.pszName;
        // An absent optional attribute is skipped. An absent required one goes on to its lambda,
        // where Required raises the error.
        if (!f.IsRequired() && !n.attribute(pszName))
            continue;
        // The lambda is picked by the exact type of the member pointer. There is no catch-all, so
        // a member type added to the field variant does not compile until it gets a lambda here.
        // LONG and int32_t need separate ones because long and int are different types.
        std::visit(Overloaded{
                       [&](std::monostate) {
                           // An entry without a member stands for a fixed version text: it is
                           // compared with kVersion exactly and stored nowhere.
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
                           // A key identifies its record, so it may not be empty. Other texts may
                           // be.
                           if (f.kind == Fields::Kind::Key && (r.*m).IsEmpty())
                               Fail(n, NodeName(n) + L" has an empty " + pszName);
                       },
                       [&](WCHAR(R::*m)[LF_FACESIZE]) {
                           const wchar_t* pszFace = Required(n, pszName);
                           size_t nFace = std::wcslen(pszFace);
                           if (nFace > kMaxFaceName)
                               Fail(n, NodeName(n) + L" " + pszName + L" is longer than 31 characters");
                           // Clearing the whole array first provides the terminator, since at most
                           // 31 of the 32 places are filled, and leaves nothing of an earlier
                           // longer name behind the new one.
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
    // The limit counts consecutive elements of this name, since the order of the rules lets them
    // appear in one run only.
    size_t nMax;
};
std::vector<pugi::xml_node> Children(const pugi::xml_node& node, std::initializer_list<ChildRule> rules)
{
    // Text is refused before the elements are looked at, so a stray word is reported ahead of a
    // misplaced element.
    CheckNoText(node);
    std::vector<pugi::xml_node> result;
    auto rule = rules.begin();
    size_t nCount = 0;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // The rule position moves forward and never back, which enforces the order. With rules A,
        // B, C a first child C skips A and B, and a later A then runs off the end and is refused.
        // Skipping a rule is no error, so a caller that needs a child must check for it.
        while (rule != rules.end() && std::wcscmp(rule->pszName, child.name()) != 0) {
            ++rule;
            // Each rule starts its own count, so one name's repeats do not use up the next one's
            // limit.
            nCount = 0;
        }
        // An empty rule list ends up here at the first child element, which is how ReadLeaf
        // forbids children.
        if (rule == rules.end())
            Fail(child, NodeName(child) + L" is not expected here inside " + NodeName(node));
        // The count is raised before the comparison, so exactly nMax elements pass. With a limit
        // of 1 the second one fails.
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
    // Names and structure are checked before values are converted, so an unknown attribute is
    // reported ahead of a bad number in the same element.
    CheckAttributes(n, table);
    Children(n, {});
    ReadFields(n, table, r);
}

void ReadLabel(const pugi::xml_node& n, DicomLabelInfo& r)
{
    CheckAttributes(n, Fields::kLabelInfo);
    auto children = Children(n, {{Fields::kLabelFont.pszElement, 1}});
    // Children accepts an absent element, so the mandatory font is tested here. This test also
    // makes children[0] below valid.
    if (children.empty())
        Fail(n, NodeName(n) + L" lacks its " + NodeName(Fields::kLabelFont.pszElement));
    ReadFields(n, Fields::kLabelInfo, r);
    ReadLeaf(children[0], Fields::kLabelFont, r.labelFont);
}

void ReadEcg(const pugi::xml_node& n, EcgSettingInfo& r)
{
    CheckAttributes(n, Fields::kEcgSetting);
    ReadFields(n, Fields::kEcgSetting, r);
    // The number of entries is known only after the walk, so they are gathered here and handed to
    // the record in one step at the end.
    std::vector<EcgItemColor> colours;
    std::vector<EcgFilterParam> filters;
    // Colours come before filters, and each kind has its own limit of kMaxEcgEntries.
    for (const pugi::xml_node& c : Children(n, {{Fields::kItemColor.pszElement, CStoreDocument::kMaxEcgEntries},
                                                {Fields::kFilterParam.pszElement, CStoreDocument::kMaxEcgEntries}})) {
        if (std::wcscmp(c.name(), Fields::kItemColor.pszElement) == 0) {
            // emplace_back returns a reference to the new entry, which ReadLeaf fills before the
            // vector can grow again.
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
    // The attributes go into a temporary first, because the key has to be known and compared
    // before an entry is added to the document.
    CStoreDocument::Modality read;
    ReadFields(m, Fields::kModality, read);
    // Without this test FindOrAdd would return the earlier entry and the second modality would
    // overwrite it.
    if (doc.Find(read.strKey))
        Fail(m, std::wstring(L"the key \"") + read.strKey.GetString() + L"\" appears twice");
    CStoreDocument::Modality& mod = doc.FindOrAdd(read.strKey);  // in file order
    // The moved record has the same key that FindOrAdd has just indexed, so m_index stays right.
    // The reference mod stays valid for the rest of the function because nothing else is added to
    // the list meanwhile.
    mod = std::move(read);
    for (const pugi::xml_node& part :
         Children(m, {{Fields::kPatientInfo.pszElement, 1}, {Fields::kLabelInfo.pszElement, 1}})) {
        if (std::wcscmp(part.name(), Fields::kPatientInfo.pszElement) == 0) {
            // The optional is filled before its content is read, so a failure leaves a partial
            // record behind. That is harmless because doc is Parse's temporary, which is dropped.
            ReadLeaf(part, Fields::kPatientInfo, mod.patientInfo.emplace());
        } else {
            ReadLabel(part, mod.labelInfo.emplace());
        }
    }
}

void ReadStore(const pugi::xml_node& root, CStoreDocument& doc)
{
    // The name is tested first, so a foreign XML file is reported by its document element and not
    // by some unknown attribute.
    if (std::wcscmp(root.name(), Fields::kStore.pszElement) != 0)
        Fail(root, L"the document element is " + NodeName(root) + L", not " + NodeName(Fields::kStore.pszElement));
    CheckAttributes(root, Fields::kStore);
    ReadFields(root, Fields::kStore, doc);
    // Every section may be missing, but those present must follow this order, which is also the
    // order Serialize writes.
    auto sections = Children(root, {{Fields::kLocalInfo.pszElement, 1},
                                    {Fields::kAddedModalities, 1},
                                    {Fields::kModalities, 1},
                                    {Fields::kEcgSetting.pszElement, 1}});
    for (const pugi::xml_node& s : sections) {
        std::wstring name = s.name();
        if (name == Fields::kLocalInfo.pszElement) {
            // emplace marks the section as stored, so a present section stays distinguishable from
            // an absent one even if its values equal the defaults.
            ReadLeaf(s, Fields::kLocalInfo, doc.localInfo.emplace());
        } else if (name == Fields::kAddedModalities) {
            CheckAttributes(s, {});
            // An element without entries gives an empty list that counts as stored, while a
            // missing element leaves addedModalities unset. Serialize preserves the difference.
            std::vector<CStoreDocument::AddedModality> entries;
            for (const pugi::xml_node& m :
                 Children(s, {{Fields::kAddedModality.pszElement, CStoreDocument::kMaxListEntries}}))
                ReadLeaf(m, Fields::kAddedModality, entries.emplace_back());
            doc.addedModalities = std::move(entries);
        } else if (name == Fields::kModalities) {
            // Here an empty element leaves no trace: modalities stays empty and Serialize then
            // omits the element.
            CheckAttributes(s, {});
            for (const pugi::xml_node& m : Children(s, {{Fields::kModality.pszElement, CStoreDocument::kMaxModalities}}))
                ReadModality(m, doc);
        } else {
            // Children let four names through and three are handled above, so this is the ECG
            // section.
            ReadEcg(s, doc.ecgSetting.emplace());
        }
    }
}

std::wstring Where(const std::wstring& text, ptrdiff_t nOffset)
{
    // A negative offset means the parser knows no position, and the message then goes without one.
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

// The file's one form, written straight as UTF-8: two spaces of indent a level, attributes in
// table order, an element without children closed by " />", in attribute values '&', '<', '"'
// and every control character escaped ("&#10;"), everything else as it is.
class CXmlOut
{
public:
    std::string bytes;

    // Leaves the tag open. Attribute calls may follow until EndEmpty closes the element or
    // EndStart opens its content; after EndStart an End with the same depth and name is due.
    void Start(int nDepth, const wchar_t* pszName)
    {
        bytes.append(static_cast<size_t>(2 * nDepth), ' ');
        bytes.push_back('<');
        Ascii(pszName);
    }
    // Takes a length instead of a terminator, so a fixed array and a CString go through the same
    // loop.
    void Attribute(const wchar_t* pszName, const wchar_t* pch, size_t nLength)
    {
        bytes.push_back(' ');
        Ascii(pszName);
        bytes.append("=\"");
        for (size_t i = 0; i < nLength; ++i) {
            unsigned ch = static_cast<unsigned>(pch[i]);
            if (ch < 0x80) {
                if (ch == '&')
                    bytes.append("&amp;");
                else if (ch == '<')
                    bytes.append("&lt;");
                else if (ch == '"')
                    bytes.append("&quot;");
                else if (ch < 32) {
                    // Two digits cover every value below 32: a tab becomes "&#09;" and a line feed
                    // "&#10;". Written raw, both would come back as spaces, because a parser
                    // normalises white space in attribute values.
                    const char ref[] = {'&', '#', static_cast<char>('0' + ch / 10), static_cast<char>('0' + ch % 10), ';'};
                    bytes.append(ref, sizeof ref);
                } else {
                    bytes.push_back(static_cast<char>(ch));
                }
            } else if (ch < 0x800) {
                // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
                bytes.push_back(static_cast<char>(0xC0 | (ch >> 6)));
                bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
            } else if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < nLength) {  // CheckText let only pairs through
                // Each half of the pair gives 10 bits above 0x10000: D83D DE00 is 0x10000 + 0xF400
                // + 0x200 = 0x1F600, written as F0 9F 98 80. The ++i consumes the second half so
                // that the loop does not encode it again.
                unsigned cp = 0x10000 + ((ch - 0xD800) << 10) + (static_cast<unsigned>(pch[++i]) - 0xDC00);
                bytes.push_back(static_cast<char>(0xF0 | (cp >> 18)));
                bytes.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
                bytes.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                bytes.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            } else {
                // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
                bytes.push_back(static_cast<char>(0xE0 | (ch >> 12)));
                bytes.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
                bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
            }
        }
        bytes.push_back('"');
    }
    void Attribute(const wchar_t* pszName, const std::wstring& s) { Attribute(pszName, s.data(), s.size()); }
    void EndEmpty() { bytes.append(" />\n"); }
    void EndStart() { bytes.append(">\n"); }
    void End(int nDepth, const wchar_t* pszName)
    {
        bytes.append(static_cast<size_t>(2 * nDepth), ' ');
        bytes.append("</");
        Ascii(pszName);
        bytes.append(">\n");
    }

private:
    // The cast keeps just the low byte, so values must not pass through here; they go through the
    // encoding loop in Attribute.
    void Ascii(const wchar_t* psz)  // element and attribute names are ASCII
    {
        for (; *psz; ++psz)
            bytes.push_back(static_cast<char>(*psz));
    }
};

// The start tag of the element holding the record its table describes, attributes in table
// order; the caller ends it.
template <class R>
void WriteStart(CXmlOut& out, int nDepth, const Fields::Table<R>& table, const R& r)
{
    out.Start(nDepth, table.pszElement);
    for (const Fields::Field<R>& f : table) {
        const wchar_t* pszName = f.pszName;
        auto set = [&](const std::wstring& s) { out.Attribute(pszName, s); };
        // Mirrors the visitor in ReadFields: what one writes the other must accept. A new member
        // type needs a lambda in both.
        std::visit(Overloaded{
                       [&](std::monostate) { set(Fields::kVersion); },
                       [&](int32_t R::*m) { set(CXmlText::FormatInt(r.*m)); },
                       [&](LONG R::*m) { set(CXmlText::FormatInt(r.*m)); },
                       [&](std::optional<int32_t> R::*m) {
                           // An empty optional writes no attribute at all, and ReadFields leaves
                           // the member unset when the attribute is missing, so "not stored"
                           // survives a round trip.
                           if (r.*m)
                               set(CXmlText::FormatInt(*(r.*m)));
                       },
                       [&](int16_t R::*m) { set(CXmlText::FormatInt(r.*m)); },
                       [&](uint8_t R::*m) { set(CXmlText::FormatInt(r.*m)); },
                       [&](COLORREF R::*m) { set(CXmlText::FormatColour(r.*m)); },
                       [&](float R::*m) { set(CXmlText::FormatFloat(r.*m)); },
                       [&](CString R::*m) {
                           out.Attribute(pszName, (r.*m).GetString(), static_cast<size_t>((r.*m).GetLength()));
                       },
                       [&](WCHAR(R::*m)[LF_FACESIZE]) { out.Attribute(pszName, r.*m, wcsnlen(r.*m, LF_FACESIZE)); },
                   },
                   f.member);
    }
}

// An element holding one record and nothing else.
template <class R>
void WriteLeaf(CXmlOut& out, int nDepth, const Fields::Table<R>& table, const R& r)
{
    WriteStart(out, nDepth, table, r);
    out.EndEmpty();
}

// False when a text of the record holds a character XML 1.0 cannot carry.
template <class R>
bool IsTextIn(const Fields::Table<R>& table, const R& r)
{
    for (const Fields::Field<R>& f : table) {
        // The two text lambdas win over the generic one because they match exactly. A new kind of
        // text member would fall into the generic lambda and pass unchecked, so it needs its own
        // here.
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

}  // namespace

CStoreDocument::Modality* CStoreDocument::Find(const CString& strKey)
{
    // m_index maps a key to a position, not to a pointer, so growth of the vector does not disturb
    // it. Reordering or removing entries, or changing a strKey directly, would make it point to
    // the wrong modality. The pointer returned is good until an entry is added.
    auto it = m_index.find(std::wstring(strKey.GetString(), static_cast<size_t>(strKey.GetLength())));
    return it == m_index.end() ? nullptr : &modalities[it->second];
}

const CStoreDocument::Modality* CStoreDocument::Find(const CString& strKey) const
{
    // Casting const away is sound because the other Find changes nothing.
    return const_cast<CStoreDocument*>(this)->Find(strKey);
}

CStoreDocument::Modality& CStoreDocument::FindOrAdd(const CString& strKey)
{
    if (Modality* p = Find(strKey))
        return *p;
    // size() is taken before the entry is added and is therefore its future position: with two
    // modalities present the new key maps to 2. Index and vector have to grow together.
    m_index.emplace(std::wstring(strKey.GetString(), static_cast<size_t>(strKey.GetLength())), modalities.size());
    modalities.emplace_back();
    modalities.back().strKey = strKey;
    return modalities.back();
}

bool CStoreDocument::Parse(const std::string& bytes, std::wstring* pError)
{
    // Skips a UTF-8 byte order mark. compare clips the range for inputs shorter than three bytes,
    // so those need no separate test.
    size_t nSkip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (bytes.size() == nSkip) {
        *pError = L"the file is empty";
        return false;
    }
    // Tested before decoding, so an oversized file is refused before memory for its text is
    // allocated.
    if (bytes.size() - nSkip > kMaxFileBytes) {
        *pError = L"the file is too large to be a settings store";
        return false;
    }
    // MB_ERR_INVALID_CHARS makes the call return 0 for malformed UTF-8 instead of putting
    // replacement characters into the settings. This first call just measures.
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
        // A high surrogate is tested together with the unit after it, since the two form one
        // character. Any other unit is tested alone, which is how a stray half shows up.
        size_t nUnits = (i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF) ? 2 : 1;
        if (!CXmlText::IsXmlText(&text[i], nUnits)) {
            wchar_t code[16];
            swprintf(code, 16, L"U+%04X", static_cast<unsigned>(text[i]));
            *pError = Where(text, static_cast<ptrdiff_t>(i)) + L"the character " + code + L" is not allowed in XML";
            return false;
        }
        // The loop adds one itself, so this skips the second half of a pair and does nothing for a
        // single unit.
        i += nUnits - 1;
    }

    // Every node starts with '<' and every attribute holds a '=': their counts bound what the
    // parser would allocate, so a file with more than a store can hold is refused before that.
    size_t nMarkup = 0, nEquals = 0;
    // Characters inside comments or values are counted too, so the totals may exceed the real
    // number of nodes and attributes but do not fall below it.
    for (wchar_t ch : text) {
        nMarkup += ch == L'<';
        nEquals += ch == L'=';
    }
    if (nMarkup > kMaxNodes || nEquals > kMaxAttributes) {
        *pError = L"the file holds more elements or attributes than a settings store can";
        return false;
    }

    // Parsed in place (no second copy of the text); on a fault the text is decoded again to
    // say where, since the parser has written into this one.
    auto where = [&](ptrdiff_t nOffset) {
        // The same bytes gave nChars before, so the size fits again. The parser works on the
        // decoded text without conversion, so its offsets are valid indexes into this fresh copy.
        std::wstring original(static_cast<size_t>(nChars), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, bytes.data() + nSkip, static_cast<int>(bytes.size() - nSkip), &original[0], nChars);
        return Where(original, nOffset);
    };
    pugi::xml_document xml;
    // No parse_escapes: Required decodes references itself, refusing what XML cannot carry.
    const unsigned flags = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_eol | pugi::parse_doctype |
                           pugi::parse_declaration;
    // The nodes point into text, which therefore must outlive xml and must not change while the
    // tree is read. CDATA, doctype and declaration are requested as nodes because pugixml would
    // otherwise drop them silently and the checks below could not see them.
    pugi::xml_parse_result parsed =
        xml.load_buffer_inplace(&text[0], text.size() * sizeof(wchar_t), flags, pugi::encoding_wchar);
    if (!parsed) {
        std::wstring what;
        // The parser's description is plain ASCII, so widening character by character is enough.
        for (const char* p = parsed.description(); *p; ++p)
            what.push_back(static_cast<wchar_t>(*p));
        *pError = where(parsed.offset) + L"not well-formed XML (" + what + L")";
        return false;
    }

    // Everything is read into this document and moved over *this as the last step. A failure at
    // any point before that leaves the object as it was.
    CStoreDocument read;
    try {
        pugi::xml_node root;
        for (pugi::xml_node n : xml.children()) {
            switch (n.type()) {
            case pugi::node_doctype:
                // No break is needed because Fail does not return. pugixml does not apply a DTD,
                // so entities or defaults it declares would have no effect.
                Fail(n, L"a document type declaration (DTD) is refused");
            case pugi::node_declaration:
                CheckAttributes(n, {L"version", L"encoding", L"standalone"});
                // A missing version also fails, because an absent attribute has the value "".
                if (std::wcscmp(n.attribute(L"version").value(), L"1.0") != 0)
                    Fail(n, L"only XML version 1.0 is read");
                // The encoding may be left out, since UTF-8 is the XML default, and its case does
                // not matter.
                if (n.attribute(L"encoding") && _wcsicmp(n.attribute(L"encoding").value(), L"UTF-8") != 0)
                    Fail(n, L"the file must be encoded in UTF-8");
                break;
            case pugi::node_element:
                // pugixml accepts several top-level elements where XML allows one. Without this
                // test the last of them would be the one read.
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
        *pError = where(e.nOffset) + e.strWhat;
        return false;
    }
    *this = std::move(read);
    return true;
}

bool CStoreDocument::CheckText() const
{
    // Covers the added modalities, the modalities and their overlay, label and font records. A
    // text member in any other record must be added here, because Serialize writes it without
    // asking.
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
    CXmlOut out;
    // Merely a starting size to save reallocations; the string grows when the content needs more.
    out.bytes.reserve(1024 + modalities.size() * 1024);
    out.bytes.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    WriteStart(out, 0, Fields::kStore, *this);
    // With no section to hold, the store is one self-closed element and no End may follow.
    if (!localInfo && !addedModalities && modalities.empty() && !ecgSetting) {
        out.EndEmpty();
        // The move is needed because bytes is a member of a local object, and a plain return would
        // copy it.
        return std::move(out.bytes);
    }
    out.EndStart();
    if (localInfo)
        WriteLeaf(out, 1, Fields::kLocalInfo, *localInfo);
    if (addedModalities) {
        out.Start(1, Fields::kAddedModalities);
        // An empty list is still written, as an element without children, so that reading it back
        // gives an empty list and not an absent one.
        if (addedModalities->empty()) {
            out.EndEmpty();
        } else {
            out.EndStart();
            for (const AddedModality& e : *addedModalities)
                WriteLeaf(out, 2, Fields::kAddedModality, e);
            out.End(1, Fields::kAddedModalities);
        }
    }
    if (!modalities.empty()) {
        out.Start(1, Fields::kModalities);
        out.EndStart();
        // Entries are written in vector order, which is the order they were read or added, so
        // saving does not shuffle the file.
        for (const Modality& m : modalities) {
            WriteStart(out, 2, Fields::kModality, m);
            if (!m.patientInfo && !m.labelInfo) {
                out.EndEmpty();
                continue;
            }
            out.EndStart();
            // The overlay must precede the label, because ReadModality accepts the parts in that
            // order only.
            if (m.patientInfo)
                WriteLeaf(out, 3, Fields::kPatientInfo, *m.patientInfo);
            if (m.labelInfo) {
                WriteStart(out, 3, Fields::kLabelInfo, *m.labelInfo);
                out.EndStart();
                // The font is written for every label, whatever its values, since ReadLabel
                // refuses a label without one.
                WriteLeaf(out, 4, Fields::kLabelFont, m.labelInfo->labelFont);
                out.End(3, Fields::kLabelInfo.pszElement);
            }
            out.End(2, Fields::kModality.pszElement);
        }
        out.End(1, Fields::kModalities);
    }
    if (ecgSetting) {
        WriteStart(out, 1, Fields::kEcgSetting, *ecgSetting);
        // Even without entries the element is written, since its own attributes carry settings and
        // its presence means that ECG settings are stored.
        if (ecgSetting->itemColors.size() == 0 && ecgSetting->filterParams.size() == 0) {
            out.EndEmpty();
        } else {
            out.EndStart();
            // Colours first, then filters: ReadEcg refuses a colour that follows a filter.
            for (const EcgItemColor& e : ecgSetting->itemColors)
                WriteLeaf(out, 2, Fields::kItemColor, e);
            for (const EcgFilterParam& e : ecgSetting->filterParams)
                WriteLeaf(out, 2, Fields::kFilterParam, e);
            out.End(1, Fields::kEcgSetting.pszElement);
        }
    }
    // Reached only when EndStart opened the store element above; the empty store has already
    // returned.
    out.End(0, Fields::kStore.pszElement);
    return std::move(out.bytes);
}
