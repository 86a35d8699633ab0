// XML access: documents, key/text pairs, text lists selected by XPath, and node building.
//
// Every failure of the XML layer surfaces as xmlx::load_error (reading) or xmlx::save_error (writing);
// nothing else escapes. Files are read with a size limit and written atomically (temporary file, then
// rename), so a failed write never destroys the file that was there.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace xmlx {

class load_error : public std::runtime_error {
public:
    explicit load_error(const std::string& what) : std::runtime_error(what) {}
};

class save_error : public std::runtime_error {
public:
    explicit save_error(const std::string& what) : std::runtime_error(what) {}
};

// The texts the readers and writers raise.
inline constexpr const char* kPairsLoadFailed = "XEAT: XLD failed";
inline constexpr const char* kTextsLoadFailed = "XmlLoadFailed";
inline constexpr const char* kPairsSaveFailed = "XWAT: XMOD failed";

// Files larger than this are refused unread.
inline constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

struct XmlDocument {
    pugi::xml_document dom;
    pugi::xml_document detached; // holds elements made but not yet placed in dom
    bool preserveWhiteSpace = false;
};
// Shared document; null stands for one that was not created, loaded or saved.
using Document = std::shared_ptr<XmlDocument>;
// A node or attribute selected from a document; a default (null) node where nothing was found or made.
using Node = pugi::xml_node;

using TextMap = std::map<std::string, std::string>;    // key -> text, ordered by key
using TextList = std::vector<std::string>;             // texts in document order
using TextListTable = std::map<std::string, TextList>; // node path -> texts

// Documents. preserveWhiteSpace: 1 keeps white-space-only text, any other value drops it.
Document CreateXmlDocument(int preserveWhiteSpace);
// Null when the file is missing, too large or does not parse (the reason goes to the debug output).
Document LoadXmlDocument(const std::string& path, int preserveWhiteSpace);
// Creates an empty document and proves the path writable at once (an empty file when none was there; an
// existing file is left as it is until the document is saved).
Document CreateXmlFile(const std::string& path, int preserveWhiteSpace);
// Writes the document atomically; false (and the file unchanged) on any failure.
bool SaveXmlDocument(const Document& doc, const std::string& path);

// Reads every element selected by nodePath: key = its attribute keyAttribute, text = its text content; a
// repeated key keeps the later text, an element without the key attribute is skipped. Answers the number of
// selected elements. Raises load_error(kPairsLoadFailed) when the file cannot be loaded or the path is bad.
int ReadXmlPairs(const std::string& path, const std::string& nodePath, const std::string& keyAttribute,
                 TextMap& pairs);
// Writes the pairs in key order as <root>\n  <entry key="k">text</entry>\n...</root> after the declaration.
// Answers the number of entries; raises save_error(kPairsSaveFailed) when the file cannot be written.
int WriteXmlPairs(const std::string& path, const std::string& rootName, const std::string& entryName,
                  const std::string& keyAttribute, const TextMap& pairs);
// Empties the list and appends the text of every selected node; 0 (list untouched) when the selection
// itself fails.
int ReadXmlTexts(const Document& doc, const std::string& nodePath, TextList& texts);
// ReadXmlTexts on a file; load_error(kTextsLoadFailed) when it cannot be loaded.
int ReadXmlTextsFromFile(const std::string& path, const std::string& nodePath, TextList& texts);
// For each node path of the table (in key order), ReadXmlTexts into its list; answers the sum. An empty
// table answers 0 without opening the file. load_error(kTextsLoadFailed) when it cannot be loaded.
int ReadXmlTextLists(const std::string& path, TextListTable& table);
// Replaces the element "name[predicate]" of the target file by the same element of the source file, saves
// the target and deletes the source. False when either file or element is missing or the save fails.
bool MoveXmlNode(const std::string& sourcePath, const std::string& targetPath, const std::string& elementName,
                 const std::string& predicate);

// Node building. A null document gives a null node; a null parent (where one is required) or a node that
// cannot be made raises save_error.
Node AddXmlDeclaration(const Document& doc);    // <?xml version="1.0"?> appended to the document
Node InsertXmlDeclaration(const Document& doc); // the same, before the root element
Node AddRootElement(const Document& doc, const std::string& name);
Node AddChildElement(const Document& doc, Node parent, const std::string& name);
// Appends a text node to the parent, or to the document when the parent is null.
Node AddTextNode(const Document& doc, Node parent, const std::string& text);
// Sets the attribute on the element; answers the element (null when it cannot be set).
Node SetXmlAttribute(const Document& doc, Node element, const std::string& name, const std::string& value);
// A detached element (kept by the document, not in its tree) with the attributes in order; an attribute
// without a value stays empty.
Node AddElementWithAttributes(const Document& doc, const std::string& name,
                              const std::vector<std::string>& names, const std::vector<std::string>& values);
Node AddElementWithAttributeAndText(const Document& doc, Node parent, const std::string& elementName,
                                    const std::string& attributeName, const std::string& attributeValue,
                                    const std::string& text);
// Replaces the node's text by the number in decimal.
void SetXmlNodeNumber(Node node, int value);
// The parent's first child selected by name (as a node path), or a new child element of that name.
Node FindOrAddChild(const Document& doc, Node parent, const std::string& name);

// The text of a node as the readers see it: an attribute's value, or the concatenated text below a node.
std::string NodeText(const pugi::xpath_node& node);

} // namespace xmlx
