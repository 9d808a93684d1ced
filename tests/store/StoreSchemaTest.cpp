// The schema shipped beside the binaries (Duzorivu.xsd) against the store's field tables: the same
// elements, each with the same attributes, of the type and use that the store reads and writes.
#include "StoreFields.h"
#include "pugixml.hpp"
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {
// pugixml gives an empty value for a missing attribute, so a type or fixed value the schema does
// not state is an empty string here, and a missing use means not required.
struct SchemaAttribute
{
    std::wstring strType;
    bool bRequired = false;
    std::wstring strFixed;  // empty: any value of the type
};
// Element path ("DuzorivuStore/Modalities/Modality") to its attributes by name.
using SchemaElements = std::map<std::wstring, std::map<std::wstring, SchemaAttribute>>;

// Reads the parts of XML Schema the store's schema is written in; anything else is reported, so
// that an attribute can never hide in a construct this reader skips.
class SchemaReader
{
public:
    explicit SchemaReader(const pugi::xml_node& schema)
    {
        // All named types are gathered before any element is read, because an element may use a
        // type that the schema declares further down.
        for (pugi::xml_node t : schema.children(L"xs:complexType"))
            m_types[t.attribute(L"name").value()] = t;
        for (pugi::xml_node e : schema.children(L"xs:element"))
            Element(e, L"");
    }

    SchemaElements elements;
    // One entry for each construct passed over inside an element's type, as its path and name,
    // such as "DuzorivuStore: xs:choice". The fixture expects none.
    std::vector<std::wstring> unread;

private:
    // Records one element and calls itself for its children, following named types as it goes, so
    // a type must not contain itself.
    void Element(const pugi::xml_node& e, const std::wstring& strParent)
    {
        const std::wstring strPath = (strParent.empty() ? L"" : strParent + L"/") + e.attribute(L"name").value();
        // Makes the entry at once, so an element without attributes is still listed. The reference
        // stays valid while the calls for child elements add more entries, as a std::map does not
        // move its elements.
        auto& attributes = elements[strPath];
        pugi::xml_node type = e.child(L"xs:complexType");
        if (pugi::xml_attribute a = e.attribute(L"type")) {
            auto found = m_types.find(a.value());
            if (found == m_types.end())
                return;  // a simple type: no attributes, no children
            type = found->second;
        }
        if (!type)
            return;
        for (pugi::xml_node c : type.children()) {
            // Skips XML comments between the declarations, which are nodes too.
            if (c.type() != pugi::node_element)
                continue;
            const std::wstring name = c.name();
            if (name == L"xs:attribute") {
                SchemaAttribute& s = attributes[c.attribute(L"name").value()];
                s.strType = c.attribute(L"type").value();
                s.bRequired = std::wstring(c.attribute(L"use").value()) == L"required";
                s.strFixed = c.attribute(L"fixed").value();
            } else if (name == L"xs:sequence") {
                for (pugi::xml_node child : c.children()) {
                    if (child.type() != pugi::node_element)
                        continue;
                    if (std::wstring(child.name()) == L"xs:element")
                        Element(child, strPath);
                    else
                        unread.push_back(strPath + L": " + child.name());
                }
            } else if (name != L"xs:annotation") {
                // Documentation is the one thing passed over silently; anything else could bring
                // in attributes, as an xs:attributeGroup does.
                unread.push_back(strPath + L": " + name);
            }
        }
    }

    // The nodes are handles into the parsed document and own nothing, so the document must outlive
    // the reader.
    std::map<std::wstring, pugi::xml_node> m_types;
};

// The schema type each kind of field is written as.
std::wstring SchemaType(CStoreFields::Kind kind)
{
    using Kind = CStoreFields::Kind;
    // Names with the xs: prefix are built into XML Schema; the others must match type names in
    // Duzorivu.xsd letter for letter.
    switch (kind) {
    case Kind::Int32: return L"xs:int";
    case Kind::Int16: return L"xs:short";
    case Kind::Byte: return L"xs:unsignedByte";
    case Kind::Colour: return L"colour";
    case Kind::Float: return L"finiteFloat";
    case Kind::Text: return L"xs:string";
    case Kind::Key: return L"key";
    case Kind::FaceName: return L"faceName";
    case Kind::Version: return L"xs:string";
    }
    // For a kind without a case above. No schema type can have this name, so the comparison fails
    // instead of passing unnoticed.
    return L"?";
}

// Loads the schema and the tables anew for each test. A failed ASSERT in SetUp keeps the test body
// from running on an empty schema.
class StoreSchema : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t szExe[MAX_PATH] = {};
        ASSERT_NE(0u, ::GetModuleFileNameW(nullptr, szExe, MAX_PATH));
        std::wstring strPath = szExe;
        // Looks beside the test program, whatever the current directory is: C:\t\a.exe gives
        // C:\t\Duzorivu.xsd. Without a separator npos + 1 wraps to 0 and the bare file name is
        // left.
        strPath = strPath.substr(0, strPath.find_last_of(L"\\/") + 1) + L"Duzorivu.xsd";
        pugi::xml_parse_result parsed = m_xml.load_file(strPath.c_str());
        ASSERT_TRUE(parsed) << strPath << ": " << parsed.description();
        pugi::xml_node schema = m_xml.child(L"xs:schema");
        ASSERT_TRUE(schema) << "no xs:schema in " << strPath;
        SchemaReader reader(schema);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(reader.unread.empty()) << "parts of the schema this test does not read: "
                                           << reader.unread.front();
        m_schema = reader.elements;
        m_tables = CStoreFields::Elements();
    }

    pugi::xml_document m_xml;
    SchemaElements m_schema;
    std::vector<CStoreFields::Element> m_tables;
};

// Compares the two sets of paths in both directions, with EXPECT so that one run lists every
// difference.
TEST_F(StoreSchema, DescribesEveryElementTheStoreWritesAndNoOther)
{
    std::set<std::wstring> tables, schema;
    for (const CStoreFields::Element& e : m_tables)
        EXPECT_TRUE(tables.insert(e.strPath).second) << "twice in the tables: " << e.strPath;
    for (const auto& e : m_schema)
        schema.insert(e.first);
    for (const std::wstring& path : tables)
        EXPECT_EQ(1u, schema.count(path)) << "not in the schema: " << path;
    for (const std::wstring& path : schema)
        EXPECT_EQ(1u, tables.count(path)) << "in the schema, not in the tables: " << path;
}

TEST_F(StoreSchema, EachElementHasTheAttributesOfItsTableWithTheirTypeAndUse)
{
    for (const CStoreFields::Element& e : m_tables) {
        SCOPED_TRACE(e.strPath);
        auto found = m_schema.find(e.strPath);
        if (found == m_schema.end())
            continue;  // reported by the test above
        const auto& schema = found->second;
        // Collects the table's names so that the loop at the end can find attributes which only
        // the schema has.
        std::set<std::wstring> named;
        for (const CStoreFields::Attribute& a : e.attributes) {
            named.insert(a.strName);
            auto s = schema.find(a.strName);
            if (s == schema.end()) {
                ADD_FAILURE() << "the table's " << a.strName << " is not in the schema";
                continue;
            }
            EXPECT_EQ(SchemaType(a.kind), s->second.strType) << a.strName;
            EXPECT_EQ(a.bRequired, s->second.bRequired) << a.strName << " required";
            // Only a version attribute is pinned, to kVersion, so the schema has to change along
            // with that constant. For other kinds the empty string demands that the schema fixes
            // no value.
            const std::wstring fixed = a.kind == CStoreFields::Kind::Version ? CStoreFields::kVersion : L"";
            EXPECT_EQ(fixed, s->second.strFixed) << a.strName << " fixed value";
        }
        for (const auto& s : schema)
            EXPECT_EQ(1u, named.count(s.first)) << "the schema's " << s.first << " is not in the table";
    }
}

}  // namespace
