/*
 * Exercises the XML layer through real files in a temporary directory, comparing what is read back
 * with exact strings. The reading tests feed hand-written XML to the pair and text readers,
 * including malformed and very deep input. The writing tests pin down the byte layout of saved
 * files and what happens to an existing file when a write fails. The last two build nodes by hand
 * and move an element between two files.
 */
#include "xmlx/xmlx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/file_testing.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own fixture object and so its own directory, which keeps files of one test
// out of another. Write answers the full path so that it can be passed straight to the function
// under test.
class XmlxTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_dir / name; }
    std::string Write(const std::string& name, const std::string& bytes) const {
        orbtest::WriteFile(Path(name), bytes);
        return Path(name);
    }
    static std::string Read(const std::string& path) { return orbtest::ReadFile(path); }

    orbtest::TempDir m_dir;
};

TEST_F(XmlxTest, ReadsPairsLaterKeyWinsAndKeylessSkipped) {
    std::string path = Write("dict.xml", "<?xml version=\"1.0\"?>\n<messages>\n"
                                         "  <text label=\"A\">Alpha <b>bold</b> end</text>\n"
                                         "  <text label=\"B\">Beta</text>\n"
                                         "  <text>no key</text>\n"
                                         "  <text label=\"A\">Again</text>\n"
                                         "</messages>\n");
    // "Z" is not in the file; it shows that the reader adds to the map instead of replacing it.
    xmlx::TextMap pairs{{"Z", "kept"}};
    // All four text elements count, including the one without a label and the repeated "A",
    // although just two keys come from the file.
    EXPECT_EQ(xmlx::ReadXmlPairs(path, "//text", "label", pairs), 4);
    EXPECT_EQ(pairs, (xmlx::TextMap{{"A", "Again"}, {"B", "Beta"}, {"Z", "kept"}}));

    pairs.clear();
    std::string nested = Write("nested.xml", "<m><text label=\"N\">one <i>two</i> three</text></m>");
    xmlx::ReadXmlPairs(nested, "//text", "label", pairs);
    EXPECT_EQ(pairs["N"], "one two three"); // the concatenated text below the element
}

TEST_F(XmlxTest, BadInputIsRefusedWithLoadError) {
    // A null content means the file is not created at all, while an empty string makes a file of
    // zero bytes. The two-root case gets past the parser and is refused by the separate check of
    // the document.
    const std::pair<const char*, const char*> files[] = {
        {"missing.xml", nullptr},
        {"empty.xml", ""},
        {"truncated.xml", "<messages><text label=\"A\">Al"},
        {"garbage.xml", "\x01\x02 not xml at all <<<>>>"},
        {"mismatch.xml", "<a><b></a></b>"},
        {"twoRoots.xml", "<a/><b/>"},
    };
    for (auto [name, bytes] : files) {
        std::string path = bytes ? Write(name, bytes) : Path(name);
        xmlx::TextMap pairs;
        // Caught by hand rather than with EXPECT_THROW because the message is checked as well;
        // ADD_FAILURE reports the case where nothing was thrown.
        try {
            xmlx::ReadXmlPairs(path, "//text", "label", pairs);
            ADD_FAILURE() << name << " was accepted";
        } catch (const xmlx::load_error& e) {
            EXPECT_STREQ(e.what(), "XEAT: XLD failed") << name;
        }
        xmlx::TextList texts;
        EXPECT_THROW(xmlx::ReadXmlTextsFromFile(path, "//text", texts), xmlx::load_error) << name;
        // The table needs at least one path, since an empty one returns 0 without opening the file
        // and no error would appear.
        xmlx::TextListTable table{{"//text", {}}};
        try {
            xmlx::ReadXmlTextLists(path, table);
            ADD_FAILURE() << name << " was accepted";
        } catch (const xmlx::load_error& e) {
            EXPECT_STREQ(e.what(), "XmlLoadFailed") << name;
        }
        EXPECT_EQ(xmlx::LoadXmlDocument(path, 0), nullptr) << name;
    }
    // A node path that is not XPath is a load error for the pair reader, nothing selected for the texts.
    std::string good = Write("good.xml", "<m><text label=\"A\">x</text></m>");
    xmlx::TextMap pairs;
    EXPECT_THROW(xmlx::ReadXmlPairs(good, "//[", "label", pairs), xmlx::load_error);
    // The old entry proves that a failed selection returns before the list is cleared.
    xmlx::TextList texts{"untouched"};
    EXPECT_EQ(xmlx::ReadXmlTexts(xmlx::LoadXmlDocument(good, 0), "//[", texts), 0);
    EXPECT_EQ(texts, xmlx::TextList{"untouched"});
}

TEST_F(XmlxTest, DeepNestingDoesNotCrash) {
    // Builds 100000 nested elements around a single "x". One stack frame per level could exhaust
    // the stack, so the test depends on NodeText walking by links.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    deep += "x";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    std::string path = Write("deep.xml", deep);
    xmlx::TextList texts;
    // "/a" selects the outermost element alone, so the text is collected in one walk down to "x"
    // and back up. "//a" would select every level and repeat the walk for each.
    EXPECT_NO_THROW(xmlx::ReadXmlTextsFromFile(path, "/a", texts));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "x");
}

TEST_F(XmlxTest, TextListsSelectInDocumentOrder) {
    std::string path = Write("clocks.xml", "<clocks><clock name=\"a\">60</clock><other>o</other>"
                                           "<clock name=\"b\">90</clock></clocks>");
    // The lists start with old content in two places to show that each is emptied before it is
    // filled, even when its path selects nothing.
    xmlx::TextListTable table{{"//clock", {"old"}}, {"//clock/@name", {}}, {"//none", {"stale"}}};
    // Two clocks, two name attributes and no match for the last path: 2 + 2 + 0 = 4.
    EXPECT_EQ(xmlx::ReadXmlTextLists(path, table), 4);
    EXPECT_EQ(table["//clock"], (xmlx::TextList{"60", "90"}));
    EXPECT_EQ(table["//clock/@name"], (xmlx::TextList{"a", "b"}));
    EXPECT_TRUE(table["//none"].empty()); // emptied first, nothing selected

    xmlx::TextListTable empty;
    EXPECT_EQ(xmlx::ReadXmlTextLists(Path("does-not-exist.xml"), empty), 0); // the file is never opened
}

TEST_F(XmlxTest, WritePairsRoundTripsAndLayout) {
    std::string path = Path("out.xml");
    // Given in the order b, a; the map sorts by key, so a is expected first in the file.
    xmlx::TextMap pairs{{"b", "y & <z>"}, {"a", "x"}};
    EXPECT_EQ(xmlx::WriteXmlPairs(path, "messages", "text", "label", pairs), 2);
    // No line break follows the declaration because none is added as a text node. The special
    // characters are escaped on saving, and reading them back below must restore them.
    EXPECT_EQ(Read(path), "<?xml version=\"1.0\"?><messages>\n"
                          "  <text label=\"a\">x</text>\n"
                          "  <text label=\"b\">y &amp; &lt;z&gt;</text>\n"
                          "</messages>");
    xmlx::TextMap back;
    EXPECT_EQ(xmlx::ReadXmlPairs(path, "/messages/text", "label", back), 2);
    EXPECT_EQ(back, pairs);

    // Writing over the earlier file with no pairs leaves nothing of its entries, just the root
    // with its one line break.
    EXPECT_EQ(xmlx::WriteXmlPairs(path, "messages", "text", "label", {}), 0);
    EXPECT_EQ(Read(path), "<?xml version=\"1.0\"?><messages>\n</messages>");
}

TEST_F(XmlxTest, WritingNeverDestroysTheOldFile) {
    std::string path = Path("keep.xml");
    xmlx::WriteXmlPairs(path, "messages", "text", "label", {{"a", "x"}});
    // Taken after a complete write, so the comparison below would notice a truncated or emptied
    // file.
    std::string before = Read(path);
    // Proving the path writable leaves an existing file as it is.
    EXPECT_TRUE(xmlx::CreateXmlFile(path, 1));
    EXPECT_EQ(Read(path), before);

    // A path that cannot be written fails before anything is built.
    try {
        // The folder does not exist, so the attempt to create the empty file fails and the writer
        // raises its error before adding any node.
        xmlx::WriteXmlPairs(Path("no/such/folder.xml"), "m", "t", "k", {{"a", "x"}});
        ADD_FAILURE() << "no error";
    } catch (const xmlx::save_error& e) {
        EXPECT_STREQ(e.what(), "XWAT: XMOD failed");
    }
    // A directory in place of the file cannot be opened for appending or replaced by a saved
    // document; both the pair writer and the plain save must report that and leave it standing.
    fs::create_directory(Path("adir.xml"));
    EXPECT_THROW(xmlx::WriteXmlPairs(Path("adir.xml"), "m", "t", "k", {}), xmlx::save_error);
    EXPECT_FALSE(xmlx::SaveXmlDocument(xmlx::CreateXmlDocument(0), Path("adir.xml")));
    EXPECT_TRUE(fs::is_directory(Path("adir.xml")));

    // Rewriting replaces the whole file and leaves no temporary file beside it.
    xmlx::WriteXmlPairs(path, "messages", "text", "label", {{"b", "y"}});
    EXPECT_EQ(Read(path), "<?xml version=\"1.0\"?><messages>\n  <text label=\"b\">y</text>\n</messages>");
    // Counts regular files, so the directory made above is left out and keep.xml is the one
    // expected. A leftover temporary file would make it 2.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(m_dir.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(XmlxTest, NodeOperations) {
    // A null document gives a null node without an exception, unlike the null parents tested
    // further down.
    EXPECT_FALSE(xmlx::AddRootElement(nullptr, "r"));
    EXPECT_FALSE(xmlx::AddTextNode(nullptr, {}, "t"));

    xmlx::Document doc = xmlx::CreateXmlDocument(1);
    ASSERT_TRUE(doc);
    xmlx::Node root = xmlx::AddRootElement(doc, "root");
    xmlx::Node child = xmlx::AddChildElement(doc, root, "child");
    // Node handles compare equal when they refer to the same node, so this shows that no second
    // child was made.
    EXPECT_EQ(xmlx::FindOrAddChild(doc, root, "child"), child);
    xmlx::Node other = xmlx::FindOrAddChild(doc, root, "other");
    EXPECT_STREQ(other.name(), "other");
    xmlx::SetXmlNodeNumber(other, -42);
    EXPECT_STREQ(other.text().get(), "-42");
    xmlx::SetXmlAttribute(doc, child, "k", "v");
    EXPECT_STREQ(child.attribute("k").value(), "v");
    // Called when the root already exists, so the declaration has to be placed in front of it, as
    // the next check confirms.
    xmlx::InsertXmlDeclaration(doc);
    EXPECT_EQ(doc->dom.first_child().type(), pugi::node_declaration);

    // Two names with one value: the second attribute must exist and be empty, which is why its
    // presence and its value are checked separately.
    xmlx::Node loose = xmlx::AddElementWithAttributes(doc, "loose", {"a", "b"}, {"1"});
    EXPECT_STREQ(loose.attribute("a").value(), "1");
    EXPECT_TRUE(loose.attribute("b"));
    EXPECT_STREQ(loose.attribute("b").value(), "");
    // Searches the whole dom tree to show that the loose element is held outside it; the saved
    // text at the end leaves it out too.
    EXPECT_FALSE(doc->dom.find_node([](pugi::xml_node n) { return std::string(n.name()) == "loose"; }));

    // The document is valid here, so the missing parent alone causes the error.
    EXPECT_THROW(xmlx::AddChildElement(doc, xmlx::Node(), "x"), xmlx::save_error);
    EXPECT_THROW(xmlx::FindOrAddChild(doc, xmlx::Node(), "x"), xmlx::save_error);

    std::string path = Path("built.xml");
    ASSERT_TRUE(xmlx::SaveXmlDocument(doc, path));
    // The exact text also shows that the two failed calls above added nothing to the tree.
    EXPECT_EQ(Read(path), "<?xml version=\"1.0\"?><root><child k=\"v\"/><other>-42</other></root>");
}

TEST_F(XmlxTest, MoveNodeReplacesTargetAndDeletesSource) {
    // The source holds a second item that is not moved; it disappears with the file once the move
    // succeeds.
    std::string source = Write("src.xml", "<prefs><item id=\"1\">new</item><item id=\"2\">n2</item></prefs>");
    std::string target =
        Write("dst.xml", "<prefs>\n  <item id=\"1\">old</item>\n  <item id=\"3\">o3</item>\n</prefs>");
    // No item has this id, so the move stops before anything is written, and the source must still
    // exist.
    EXPECT_FALSE(xmlx::MoveXmlNode(source, target, "//item", "@id='9'"));
    EXPECT_TRUE(fs::exists(source));
    EXPECT_TRUE(xmlx::MoveXmlNode(source, target, "//item", "@id='1'"));
    EXPECT_FALSE(fs::exists(source));
    // Only the content of item 1 differs from the original text. Its position, the indentation and
    // item 3 are as before, which depends on both files being loaded with white space kept.
    EXPECT_EQ(Read(target), "<prefs>\n  <item id=\"1\">new</item>\n  <item id=\"3\">o3</item>\n</prefs>");
}

} // namespace
