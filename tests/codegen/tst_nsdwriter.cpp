/*
 * Writes diagrams as NSD files in memory and reads the XML back to check which elements and
 * attributes came out. Elements() turns a file into a flat list of lines, and WrittenBlock() wraps
 * a list of nodes in a diagram and returns the lines for those nodes alone. Most tests compare
 * such lists as a whole, so a missing, extra or misplaced element shows. The root element has a
 * test of its own, which reads its attributes directly.
 */
#include <QTest>
#include <QXmlStreamReader>

#include "codegen/nsdwriter.h"

using namespace kp;

namespace {

/// The elements of a written file in document order, one line each: the name, then the text
/// attribute and the counter attributes where there are any.
QStringList Elements(const QByteArray& file) {
    QStringList out;
    QXmlStreamReader xml(file);
    // A syntax error also ends this loop, because atEnd() then becomes true. The check after the
    // loop adds the error as a line of its own, so broken XML cannot pass for a short file.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        QString line = xml.name().toString();
        const QXmlStreamAttributes a = xml.attributes();
        // The attributes come out in the order of this list, whatever their order in the file.
        // Expected strings have to follow it, with counterVar before startValue and style last.
        for (const char16_t* name : {u"text", u"counterVar", u"startValue", u"endValue",
                                     u"stepConst", u"valueList", u"style"}) {
            const QString n = QString::fromUtf16(name);
            // Asks whether the attribute exists rather than whether it has a value, so an empty
            // one still shows: the endless loop below expects "forever text=".
            if (a.hasAttribute(n)) line += u' ' + n + u'=' + a.value(n).toString();
        }
        out << line;
    }
    if (xml.hasError()) out << QStringLiteral("ERROR ") + xml.errorString();
    return out;
}

// Takes the list by value because the nodes are owned by it and are moved into the tree.
QStringList WrittenBlock(NodeList block) {
    DiagramTree tree;
    tree.block = std::move(block);
    QStringList elements = Elements(NsdWriter::Write(tree));
    // Without the root and its top block.
    return elements.mid(2);
}

// Wraps a single node in a list. A braced initializer would not do, since it copies its elements
// and a unique_ptr cannot be copied.
NodeList One(std::unique_ptr<DiagramNode> n) {
    NodeList list;
    list.push_back(std::move(n));
    return list;
}

}  // namespace

// Checks the written format from the outside in: the root first, then the texts of single
// elements, then the nesting of loops and branches.
class TestNsdWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rootCarriesTitleTypeAndEveryKeyword_data();
    void rootCarriesTitleTypeAndEveryKeyword();
    void textsBecomeThePseudoCode_data();
    void textsBecomeThePseudoCode();
    void loopsAndBranchesBecomeTheirElements_data();
    void loopsAndBranchesBecomeTheirElements();
    void multiWayBranchKeepsItsOtherwiseBranchLast();
};

// The title is stored as a quoted entry with inner quotes doubled, so größe("a", b) becomes
// "größe(""a"", b)". The parameter list is what sets the "sub" row apart from the "program" row.
void TestNsdWriter::rootCarriesTitleTypeAndEveryKeyword_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("type");
    QTest::newRow("program") << QStringLiteral("Hauptprogramm")
                             << QStringLiteral("\"Hauptprogramm\"") << QStringLiteral("program");
    QTest::newRow("routine with parameters, umlauts and a quote")
        << QStringLiteral("größe(\"a\", b)") << QStringLiteral("\"größe(\"\"a\"\", b)\"")
        << QStringLiteral("sub");
}

void TestNsdWriter::rootCarriesTitleTypeAndEveryKeyword() {
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, type);
    DiagramTree tree;
    tree.SetTitle(title);
    const QByteArray file = NsdWriter::Write(tree);
    QVERIFY(file.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QXmlStreamReader xml(file);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name().toString(), QStringLiteral("root"));
    QCOMPARE(xml.attributes().value(QStringLiteral("text")).toString(), text);
    QCOMPARE(xml.attributes().value(QStringLiteral("type")).toString(), type);
    const nsd::Keywords k = nsd::Keywords::Defaults();
    // Walks the table of keyword attributes and reads the matching default through its member
    // pointer, so an entry added to the table is checked without a change here.
    for (const nsd::KeywordAttribute& a : nsd::KeywordAttributes()) {
        const QString name = QString::fromUtf16(a.name);
        QVERIFY2(xml.attributes().hasAttribute(name), qPrintable(name));
        QCOMPARE(xml.attributes().value(name).toString(), k.*a.member);
    }
    // The container of the top block follows the root directly. These two elements are the ones
    // WrittenBlock() cuts off.
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name().toString(), QStringLiteral("children"));
}

void TestNsdWriter::textsBecomeThePseudoCode_data() {
    // The kind is passed as an int, a type QVariant knows without a declaration, and cast back to
    // NodeKind in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("element");
    const int statement = int(NodeKind::Statement);
    // Three entries come from two lines, as the semicolon splits the second one. Inside the quotes
    // both the semicolon and the := stay as they are, and the quotes are doubled for the
    // attribute.
    QTest::newRow("assignments with <-, one line per line and per ;")
        << statement << QStringLiteral("x := 1\r\ny := x + 1; z := \"a;b := c\"")
        << QStringLiteral("instruction text=\"x <- 1\",\"y <- x + 1\",\"z <- \"\"a;b := c\"\"\"");
    QTest::newRow("every input and output word")
        << statement
        << QStringLiteral("Eingabe a\r\nlies b\r\nread c\r\nAusgabe a\r\nschreibe b\r\nprint c")
        << QStringLiteral(
               "instruction text=\"INPUT a\",\"INPUT b\",\"INPUT c\",\"OUTPUT a\",\"OUTPUT b\","
               "\"OUTPUT c\"");
    // The words inside the quotes stay German while the same words outside are translated.
    QTest::newRow("German words in English outside texts")
        << statement << QStringLiteral("Ausgabe \"wahr und falsch\", wahr und nicht falsch oder ok")
        << QStringLiteral(
               "instruction text=\"OUTPUT \"\"wahr und falsch\"\", true and not false or ok\"");
    // The names of built-in functions are translated too: länge becomes length and wurzel becomes
    // sqrt.
    QTest::newRow("return") << statement << QStringLiteral("zurück länge(a) * wurzel(2)")
                            << QStringLiteral("instruction text=\"return length(a) * sqrt(2)\"");
    QTest::newRow("prose stays") << statement << QStringLiteral("Kaffee kochen")
                                 << QStringLiteral("instruction text=\"Kaffee kochen\"");
    // One empty entry, written as a pair of quotes, and not an attribute without content.
    QTest::newRow("an empty statement is one empty line")
        << statement << QString() << QStringLiteral("instruction text=\"\"");
    QTest::newRow("subroutine") << int(NodeKind::Subroutine) << QStringLiteral("m := max(a, b)")
                                << QStringLiteral("call text=\"m <- max(a, b)\"");
}

void TestNsdWriter::textsBecomeThePseudoCode() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, element);
    // value(0) gives an empty string if nothing was written, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(WrittenBlock(One(MakeNode(NodeKind(kind), text))).value(0), element);
}

void TestNsdWriter::loopsAndBranchesBecomeTheirElements_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("elements");
    const int whileLoop = int(NodeKind::WhileLoop);
    const int repeatLoop = int(NodeKind::RepeatLoop);
    QTest::newRow("while loop with solange")
        << whileLoop << QStringLiteral("solange i < n und ok")
        << QStringList{QStringLiteral("while text=\"while i < n and ok\""),
                       QStringLiteral("qWhile")};
    // Gives the same element as the row before: the leading "while" is added where the text has
    // none.
    QTest::newRow("while loop with a bare condition")
        << whileLoop << QStringLiteral("i < n")
        << QStringList{QStringLiteral("while text=\"while i < n\""), QStringLiteral("qWhile")};
    // A condition that is constantly true changes the element itself, and its text is left empty.
    QTest::newRow("endless loop as forever")
        << whileLoop << QStringLiteral("solange wahr")
        << QStringList{QStringLiteral("forever text="), QStringLiteral("qForever")};
    // Without a step in the text, stepConst is still written as 1, but the text attribute does not
    // mention it.
    QTest::newRow("counting loop with its counter attributes")
        << whileLoop << QStringLiteral("für i := 1 bis n + 1")
        << QStringList{QStringLiteral("for text=\"for i <- 1 to n + 1\" counterVar=i startValue=1 "
                                      "endValue=n + 1 stepConst=1 style=COUNTER"),
                       QStringLiteral("qFor")};
    // The step keeps its sign, and "step" is written as "by" in the text.
    QTest::newRow("counting loop with a negative step, English")
        << whileLoop << QStringLiteral("for k <- 10 to 0 step -2")
        << QStringList{QStringLiteral("for text=\"for k <- 10 to 0 by -2\" counterVar=k "
                                      "startValue=10 endValue=0 stepConst=-2 style=COUNTER"),
                       QStringLiteral("qFor")};
    // A loop over an array has a valueList in place of start, end and step, and its style is
    // TRAVERSAL instead of COUNTER.
    QTest::newRow("loop over an array")
        << whileLoop << QStringLiteral("für jedes x in {1, 2}")
        << QStringList{QStringLiteral("for text=\"foreach x in {1, 2}\" counterVar=x "
                                      "valueList={1, 2} style=TRAVERSAL"),
                       QStringLiteral("qFor")};
    QTest::newRow("repeat loop with bis")
        << repeatLoop << QStringLiteral("bis i >= 3")
        << QStringList{QStringLiteral("repeat text=\"until i >= 3\""), QStringLiteral("qRepeat")};
    // The element holds the condition that ends the loop, while "solange" gives the one that
    // continues it. Going on while i < 3 means stopping at not (i < 3).
    QTest::newRow("repeat loop with solange negates the condition")
        << repeatLoop << QStringLiteral("solange i < 3")
        << QStringList{QStringLiteral("repeat text=\"until not (i < 3)\""),
                       QStringLiteral("qRepeat")};
    // A bare condition at the end of a loop is read as the one that ends it, so it is not negated.
    QTest::newRow("repeat loop with a bare condition")
        << repeatLoop << QStringLiteral("fertig")
        << QStringList{QStringLiteral("repeat text=\"until fertig\""), QStringLiteral("qRepeat")};
    // Both branches are written although the node has no content in either.
    QTest::newRow("two-way branch without wenn and ?")
        << int(NodeKind::TwoWayBranch) << QStringLiteral("wenn x = 1?")
        << QStringList{QStringLiteral("alternative text=\"x = 1\""), QStringLiteral("qTrue"),
                       QStringLiteral("qFalse")};
}

void TestNsdWriter::loopsAndBranchesBecomeTheirElements() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, elements);
    QCOMPARE(WrittenBlock(One(MakeNode(NodeKind(kind), text))), elements);
}

// Covers a case with an otherwise branch in the middle and one without any.
void TestNsdWriter::multiWayBranchKeepsItsOtherwiseBranchLast() {
    auto withDefault = MakeNode(NodeKind::MultiWayBranch, QStringLiteral("note"));
    // "Sonst" stands between the two numbered labels on purpose, to show that it is moved to the
    // end. Its capital letter is no obstacle to recognising it.
    for (const QString& label :
         {QStringLiteral("1"), QStringLiteral("Sonst"), QStringLiteral("2, 3")}) {
        auto b = MakeNode(NodeKind::CaseBranch, label);
        b->body.push_back(MakeNode(NodeKind::Statement, QStringLiteral("Ausgabe ") + label));
        withDefault->branches.push_back(std::move(b));
    }
    // The bodies move along with their labels: "OUTPUT Sonst" is in the third qCase, matching the
    // "default" entry. The label "2, 3" remains one entry in spite of its comma.
    QCOMPARE(WrittenBlock(One(std::move(withDefault))),
             QStringList(
                 {QStringLiteral("case text=\"note\",\"1\",\"2, 3\",\"default\""),
                  QStringLiteral("qCase"), QStringLiteral("instruction text=\"OUTPUT 1\""),
                  QStringLiteral("qCase"), QStringLiteral("instruction text=\"OUTPUT 2, 3\""),
                  QStringLiteral("qCase"), QStringLiteral("instruction text=\"OUTPUT Sonst\"")}));

    // Without an otherwise branch the list of labels ends in "%", and an empty qCase is written
    // for it. One branch therefore gives two qCase elements.
    auto without = MakeNode(NodeKind::MultiWayBranch, QStringLiteral("k"));
    without->branches.push_back(MakeNode(NodeKind::CaseBranch, QStringLiteral("1")));
    QCOMPARE(WrittenBlock(One(std::move(without))),
             QStringList({QStringLiteral("case text=\"k\",\"1\",\"%\""), QStringLiteral("qCase"),
                          QStringLiteral("qCase")}));
}

QTEST_GUILESS_MAIN(TestNsdWriter)
#include "tst_nsdwriter.moc"
