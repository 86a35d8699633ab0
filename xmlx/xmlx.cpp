/*
 * Loads, builds and saves XML through pugixml, on top of a small set of file helpers. A Document
 * is shared state for the functions: the loaders fill its dom tree, the builders append to it, and
 * SaveXmlDocument serialises that tree in one piece. Reading runs from a size check through
 * parsing and a root check to an XPath selection, whose nodes NodeText turns into strings.
 * Low-level failures come back as false or null, and the pair and text readers and the pair writer
 * turn these into load_error or save_error. Builders write in call order, so a caller must add the
 * declaration before the root element.
 */
#include "xmlx/xmlx.h"

#include <cstdio>
#include <new>
#include <sstream>

#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace xmlx {
namespace {

// Parser traces go to the debug output only, not to the program log.
void DebugTrace(const std::string& text) {
    plat::DebugOutput(text);
}

// Declarations are kept as nodes, so a loaded file writes its own declaration back on save. The
// white-space flag matters for text made of nothing but white space, such as the line break
// between two elements; text with other characters is kept either way.
unsigned ParseOptions(bool preserveWhiteSpace) {
    unsigned options = pugi::parse_default | pugi::parse_declaration;
    if (preserveWhiteSpace)
        options |= pugi::parse_ws_pcdata;
    return options;
}

// Runs an XPath selection; false when the path is not valid XPath or the evaluation fails.
bool Select(const pugi::xml_node& context, const std::string& path, pugi::xpath_node_set& result) {
    // pugixml reports a malformed path by throwing, and evaluate_node_set also throws when a valid
    // expression does not yield nodes, as "count(//a)" does. Both end as false, with result left
    // as the caller passed it.
    try {
        pugi::xpath_query query(path.c_str());
        if (!query)
            return false;
        result = query.evaluate_node_set(context);
        return true;
    } catch (const pugi::xpath_exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool SelectFirst(const pugi::xml_node& context, const std::string& path, pugi::xml_node& node) {
    pugi::xpath_node_set set;
    if (!Select(context, path, set) || set.empty())
        return false;
    set.sort(); // document order
    node = set.first().node();
    // A selected attribute has no node of its own, so a path such as "//item/@id" counts as not
    // found here.
    return static_cast<bool>(node);
}

// The parser accepts fragments; a document has exactly one root element and no text beside it.
const char* DocumentFault(const pugi::xml_document& dom) {
    // Comments, processing instructions and the declaration are passed over, so they may stand
    // beside the root. "<a/><b/>" parses without an error but counts two elements and is refused
    // here.
    int elements = 0;
    for (pugi::xml_node child : dom.children()) {
        if (child.type() == pugi::node_element) {
            ++elements;
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            for (const char* p = child.value(); *p != '\0'; ++p)
                if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
                    return "text outside the root element";
        }
    }
    if (elements == 0)
        return "no root element";
    if (elements > 1)
        return "more than one root element";
    return nullptr;
}

// Builders pass each new node through here, so a null handle from pugixml becomes a save_error at
// the step that failed instead of being silently ignored by later calls.
Node Require(Node node, const char* what) {
    if (!node)
        throw save_error(std::string("XML: cannot make ") + what);
    return node;
}

} // namespace

// An attribute is tested first because its xpath_node answers a null node(). Below an element,
// text and CDATA count while comments add nothing.
std::string NodeText(const pugi::xpath_node& selected) {
    if (selected.attribute())
        return selected.attribute().value();
    pugi::xml_node node = selected.node();
    if (!node)
        return {};
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return node.value();
    // Concatenated text below the node, in document order, without recursion.
    std::string text;
    // Depth-first walk by links: for "one <i>two</i> three" it takes "one ", goes down into i for
    // "two", climbs back to i and steps to " three". Depth costs no stack, so very deep input is
    // fine.
    pugi::xml_node cur = node.first_child();
    while (cur) {
        if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata)
            text += cur.value();
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        // Climbs until some ancestor has a next sibling. Stopping at the start node keeps the walk
        // from running on into the siblings of that node, whose text does not belong to the
        // result.
        while (cur && cur != node && !cur.next_sibling())
            cur = cur.parent();
        if (!cur || cur == node)
            break;
        cur = cur.next_sibling();
    }
    return text;
}

Document CreateXmlDocument(int preserveWhiteSpace) {
    // Running out of memory becomes the same null that the loaders and CreateXmlFile test for.
    try {
        auto doc = std::make_shared<XmlDocument>();
        doc->preserveWhiteSpace = preserveWhiteSpace == 1;
        return doc;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Document LoadXmlDocument(const std::string& path, int preserveWhiteSpace) {
    Document doc = CreateXmlDocument(preserveWhiteSpace);
    if (!doc)
        return nullptr;
    // The size is asked for before the content, so an oversized file is turned away without being
    // read into memory.
    std::optional<uint64_t> size = plat::FileSize(path);
    if (!size) {
        DebugTrace("load(" + path + ") failed: the file cannot be found\n");
        return nullptr;
    }
    if (*size > kMaxFileBytes) {
        DebugTrace("load(" + path + ") failed: the file is larger than " + std::to_string(kMaxFileBytes) +
                   " bytes\n");
        return nullptr;
    }
    std::optional<std::string> bytes = plat::ReadWholeFile(path);
    // The limit is tested again on the bytes in hand, since the file can grow between the size
    // query and the read.
    if (!bytes || bytes->size() > kMaxFileBytes) {
        DebugTrace("load(" + path + ") failed: the file cannot be read\n");
        return nullptr;
    }
    // load_buffer parses a private copy, so the tree stays valid after bytes goes out of scope.
    pugi::xml_parse_result parsed =
        doc->dom.load_buffer(bytes->data(), bytes->size(), ParseOptions(doc->preserveWhiteSpace));
    if (!parsed) {
        DebugTrace("load(" + path + ") failed: " + parsed.description() + " at offset " +
                   std::to_string(parsed.offset) + "\n");
        return nullptr;
    }
    // A successful parse is not enough: the tree must also have exactly one root before callers
    // get to see it.
    if (const char* fault = DocumentFault(doc->dom)) {
        DebugTrace("load(" + path + ") failed: " + fault + "\n");
        return nullptr;
    }
    DebugTrace("load(" + path + ") ok\n");
    return doc;
}

bool SaveXmlDocument(const Document& doc, const std::string& path) {
    if (!doc)
        return false;
    try {
        // The whole text is built in memory first, so a serialisation failure is noticed before
        // the file is touched. Raw format adds no indentation or line breaks; elements in detached
        // are not part of dom and are not written.
        std::ostringstream out;
        // The document carries its own white space; the declaration is whatever the document holds.
        doc->dom.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        if (!out)
            return false;
        return plat::AtomicWriteFile(path, out.view());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

Document CreateXmlFile(const std::string& path, int preserveWhiteSpace) {
    Document doc = CreateXmlDocument(preserveWhiteSpace);
    if (!doc)
        return nullptr;
    // Proves the path writable without destroying a file that is already there.
    bool ok;
    // An existing file is merely opened and closed. A missing one is created by saving the still
    // empty document, which goes through the same atomic write as the final save.
    if (plat::FileExists(path)) {
        std::FILE* f = std::fopen(path.c_str(), "ab"); // append mode: opening does not change the file
        ok = f != nullptr;
        if (f != nullptr)
            std::fclose(f);
    } else {
        ok = SaveXmlDocument(doc, path);
    }
    if (!ok) {
        DebugTrace("save failed.\n");
        return nullptr;
    }
    return doc;
}

int ReadXmlPairs(const std::string& path, const std::string& nodePath, const std::string& keyAttribute,
                 TextMap& pairs) {
    // White-space-only text is dropped on loading, so indentation between nested elements does not
    // end up in the values.
    Document doc = LoadXmlDocument(path, 0);
    if (!doc)
        throw load_error(kPairsLoadFailed);
    pugi::xpath_node_set set;
    if (!Select(doc->dom, nodePath, set))
        throw load_error(kPairsLoadFailed);
    // XPath results need not be in document order; sorting is what makes the later of two entries
    // with the same key win.
    set.sort();
    try {
        for (const pugi::xpath_node& selected : set) {
            pugi::xml_attribute key = selected.node().attribute(keyAttribute.c_str());
            if (!key)
                continue; // an entry without a key has nothing to fill
            // The map is not emptied first: keys already there stay unless the file has them too.
            // Entries stored before a failure also remain.
            pairs[key.value()] = NodeText(selected);
        }
    } catch (const std::bad_alloc&) {
        throw load_error(kPairsLoadFailed);
    }
    // Counts selected nodes, not stored pairs: four entries of which one has no key and two share
    // one give 4, though two keys are set.
    return static_cast<int>(set.size());
}

int WriteXmlPairs(const std::string& path, const std::string& rootName, const std::string& entryName,
                  const std::string& keyAttribute, const TextMap& pairs) {
    // Done before any node is built, so an unwritable path fails early.
    Document doc = CreateXmlFile(path, 1);
    if (!doc)
        throw save_error(kPairsSaveFailed);
    AddXmlDeclaration(doc);
    Node root = AddRootElement(doc, rootName);
    // Saving adds no layout, so line breaks and the two-space indentation have to be text nodes of
    // the tree. With no pairs, this one break still stands between the root's tags.
    AddTextNode(doc, root, "\n");
    for (const auto& [key, text] : pairs) {
        AddTextNode(doc, root, "  ");
        AddElementWithAttributeAndText(doc, root, entryName, keyAttribute, key, text);
        AddTextNode(doc, root, "\n");
    }
    if (!SaveXmlDocument(doc, path))
        throw save_error(kPairsSaveFailed);
    return static_cast<int>(pairs.size());
}

int ReadXmlTexts(const Document& doc, const std::string& nodePath, TextList& texts) {
    if (!doc)
        return 0;
    // The selection goes into its own set before the list is cleared, which is why a bad path
    // leaves the caller's texts alone.
    pugi::xpath_node_set set;
    if (!Select(doc->dom, nodePath, set))
        return 0;
    set.sort();
    texts.clear();
    // A node without text still adds an empty string, so list positions match the selected nodes.
    for (const pugi::xpath_node& selected : set)
        texts.push_back(NodeText(selected));
    return static_cast<int>(set.size());
}

int ReadXmlTextsFromFile(const std::string& path, const std::string& nodePath, TextList& texts) {
    Document doc = LoadXmlDocument(path, 0);
    if (!doc)
        throw load_error(kTextsLoadFailed);
    return ReadXmlTexts(doc, nodePath, texts);
}

int ReadXmlTextLists(const std::string& path, TextListTable& table) {
    if (table.empty())
        return 0;
    Document doc = LoadXmlDocument(path, 0);
    if (!doc)
        throw load_error(kTextsLoadFailed);
    int total = 0;
    // The file is parsed once for all paths, and each list is filled in place. A path that fails
    // to evaluate adds 0 to the total and does not stop the others.
    for (auto& [nodePath, texts] : table)
        total += ReadXmlTexts(doc, nodePath, texts);
    return total;
}

bool MoveXmlNode(const std::string& sourcePath, const std::string& targetPath, const std::string& elementName,
                 const std::string& predicate) {
    // White space is kept in both documents so that the untouched part of the target keeps its
    // layout when saved.
    Document source = LoadXmlDocument(sourcePath, 1);
    if (!source)
        return false;
    // "//item" with "@id='1'" becomes "//item[@id='1']"; the first match in document order is used
    // in each file.
    const std::string nodePath = elementName + "[" + predicate + "]";
    pugi::xml_node from;
    if (!SelectFirst(source->dom, nodePath, from))
        return false;
    Document target = LoadXmlDocument(targetPath, 1);
    if (!target)
        return false;
    pugi::xml_node to;
    if (!SelectFirst(target->dom, nodePath, to))
        return false;
    // The copy goes in before the old element, which is then removed, so the new one takes exactly
    // the old position. A copy is needed because the two nodes belong to different documents.
    pugi::xml_node parent = to.parent();
    if (!parent || !parent.insert_copy_before(from, to) || !parent.remove_child(to))
        return false;
    if (!SaveXmlDocument(target, targetPath))
        return false;
    // Deletion comes last: until the target is saved, every early return leaves the source file in
    // place.
    return plat::DeleteFile(sourcePath);
}

Node AddXmlDeclaration(const Document& doc) {
    if (!doc)
        return {};
    Node decl = doc->dom.append_child(pugi::node_declaration);
    if (decl)
        decl.append_attribute("version").set_value("1.0");
    return decl;
}

Node InsertXmlDeclaration(const Document& doc) {
    if (!doc)
        return {};
    // With a root present, appending would put the declaration after it, hence the insertion. A
    // document without a root has nothing to insert before and falls back to appending.
    Node root = doc->dom.document_element();
    Node decl = root ? doc->dom.insert_child_before(pugi::node_declaration, root)
                     : doc->dom.append_child(pugi::node_declaration);
    if (decl)
        decl.append_attribute("version").set_value("1.0");
    return decl;
}

Node AddRootElement(const Document& doc, const std::string& name) {
    if (!doc)
        return {};
    return Require(doc->dom.append_child(name.c_str()), "the root element");
}

Node AddChildElement(const Document& doc, Node parent, const std::string& name) {
    if (!doc)
        return {};
    // Appending to a null parent gives a null node in pugixml, so a missing parent also ends in
    // the save_error.
    return Require(parent.append_child(name.c_str()), "a child element");
}

Node AddTextNode(const Document& doc, Node parent, const std::string& text) {
    if (!doc)
        return {};
    // The cast gives both branches the same handle type; it copies a handle to the document node,
    // not the tree.
    Node holder = parent ? parent : static_cast<Node>(doc->dom);
    Node node = holder.append_child(pugi::node_pcdata);
    if (node)
        node.set_value(text.c_str());
    return node;
}

Node SetXmlAttribute(const Document& doc, Node element, const std::string& name, const std::string& value) {
    // A null node has a type other than node_element, so this test covers a missing element as
    // well.
    if (!doc || element.type() != pugi::node_element)
        return {};
    // An existing attribute is reused, so setting a name twice changes its value rather than
    // adding a duplicate.
    pugi::xml_attribute attr = element.attribute(name.c_str());
    if (!attr)
        attr = element.append_attribute(name.c_str());
    if (!attr || !attr.set_value(value.c_str()))
        return {};
    return element;
}

Node AddElementWithAttributes(const Document& doc, const std::string& name,
                              const std::vector<std::string>& names, const std::vector<std::string>& values) {
    if (!doc)
        return {};
    // The element belongs to detached and lives as long as the document does.
    Node element = Require(doc->detached.append_child(name.c_str()), "an element");
    // The names decide the count: {"a", "b"} with {"1"} gives a="1" and b="", and surplus values
    // are ignored.
    for (size_t i = 0; i < names.size(); ++i)
        Require(SetXmlAttribute(doc, element, names[i], i < values.size() ? values[i] : std::string()),
                "an attribute");
    return element;
}

Node AddElementWithAttributeAndText(const Document& doc, Node parent, const std::string& elementName,
                                    const std::string& attributeName, const std::string& attributeValue,
                                    const std::string& text) {
    if (!doc)
        return {};
    Node element = AddChildElement(doc, parent, elementName);
    Require(SetXmlAttribute(doc, element, attributeName, attributeValue), "an attribute");
    // set answers a bool, so it is mapped to a node that Require can test.
    Require(element.text().set(text.c_str()) ? element : Node(), "a text");
    return element;
}

void SetXmlNodeNumber(Node node, int value) {
    if (!node)
        throw save_error("XML: no node for a number");
    // Text and CDATA nodes hold their value themselves and cannot have children, so the number is
    // written straight into them.
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        node.set_value(std::to_string(value).c_str());
        return;
    }
    // Replaces whatever text the node had by the one number.
    while (pugi::xml_node child = node.first_child())
        node.remove_child(child);
    // set changes just the first text child, so without the emptying above "1<b/>2" set to 7 would
    // become "7<b/>2". Child elements are removed along with the old text.
    if (!node.text().set(value))
        throw save_error("XML: cannot set a number");
}

Node FindOrAddChild(const Document& doc, Node parent, const std::string& name) {
    if (!doc)
        return {};
    if (!parent)
        throw save_error("XML: no parent for " + name);
    // The name serves both as an XPath relative to the parent and as the name of a new element, so
    // it should be a plain element name for the two to agree.
    pugi::xml_node found;
    if (SelectFirst(parent, name, found))
        return found;
    return AddChildElement(doc, parent, name);
}

} // namespace xmlx
