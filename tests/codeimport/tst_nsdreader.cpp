/*
 * Feeds hand-written NSD documents to NsdReader and compares the resulting diagram, its title, the
 * warnings or the refusal message with literal expectations. Nsd wraps the elements under test
 * into a whole file, and Outline turns the tree that was read into indented text, which Lines
 * spells out. The last test starts from a tree in memory instead, writes it with NsdWriter and
 * reads it back. The expected messages hold line numbers, so moving a line end in the wrapper or
 * in a body changes them.
 */
#include <QTemporaryDir>
#include <QTest>

#include "codegen/nsdwriter.h"
#include "codeimport/nodeoutline.h"
#include "codeimport/nsdreader.h"

using namespace kp;
using kp::test::Outline;

namespace {

/// A whole file around the elements of its top block; `rootAttributes` adds to the root.
QByteArray Nsd(const char* body, const char* rootAttributes = "") {
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<root text=\"&#34;Test&#34;\" comment=\"\" color=\"ffffff\" type=\"program\"") +
           (*rootAttributes ? QByteArray(" ") + rootAttributes : QByteArray()) + ">\n<children>\n" +
           body + "\n</children>\n</root>\n";
}

// Unwraps a read that is expected to succeed. On a refusal it logs the reader's message and
// returns an empty import, so that the caller's comparison fails rather than an empty optional
// being read.
NsdImport ReadOk(const QByteArray& bytes) {
    QString error;
    std::optional<NsdImport> read = NsdReader::Read(bytes, error);
    if (!read) qWarning().noquote() << error;
    return read ? std::move(*read) : NsdImport{};
}

QString Lines(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines) out << QString::fromUtf8(l);
    return out.join(u'\n');
}

}  // namespace

class TestNsdReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filesOpenAsTheirDiagrams_data();
    void filesOpenAsTheirDiagrams();
    void titleIsTheRootsText_data();
    void titleIsTheRootsText();
    void damagedOrForeignXmlIsRefusedWithItsLine_data();
    void damagedOrForeignXmlIsRefusedWithItsLine();
    void externalEntitiesAreNeverRead();
    void longTextsAreSplitOrCutAndReported();
    void writtenDiagramsReadBackWithTheirKindsAndNesting();
};

void TestNsdReader::filesOpenAsTheirDiagrams_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("outline");
    // A part of the warning the reading gives; empty when it must give none.
    QTest::addColumn<QString>("warning");

    // The text attribute is a list of quoted strings separated by commas. Its two strings become
    // two text lines of one node, not two nodes.
    QTest::newRow("instruction: one statement line per text line, assignments as :=")
        << Nsd(R"(<instruction text="&#34;a &lt;- 1&#34;,&#34;b &lt;- a + 2&#34;"/>)")
        << Lines({"S a := 1|b := a + 2"}) << QString();
    // The keyword is matched whatever its case: both INPUT and output are translated.
    QTest::newRow("INPUT and OUTPUT as Eingabe and Ausgabe")
        << Nsd(R"(<instruction text="&#34;INPUT x&#34;,&#34;output x * 2&#34;"/>)")
        << Lines({"S Eingabe x|Ausgabe x * 2"}) << QString();
    // Keywords declared at the root replace the default ones, so INPUT k is no longer an input and
    // stays as written. The doubled quotes inside the second string become single ones, giving n,
    // "!".
    QTest::newRow("the file's own input and output keywords")
        << Nsd(R"(<instruction text="&#34;LIES n&#34;,&#34;DRUCKE n, &#34;&#34;!&#34;&#34;&#34;,&#34;INPUT k&#34;"/>)",
               R"(input="LIES" output="DRUCKE")")
        << Lines({"S Eingabe n|Ausgabe n, \"!\"|INPUT k"}) << QString();
    // The names ouml, szlig and euro belong to HTML and are not predefined in XML, so the reader
    // has to know them itself. Text in single quotes keeps its quotes.
    QTest::newRow("quotes doubled inside a line, entities, umlauts and the euro sign")
        << Nsd(R"(<instruction text="&#34;OUTPUT &#34;&#34;Gr&ouml;&szlig;e &amp; Preis &lt; 5 &euro;&#34;&#34;&#34;,&#34;s &lt;- &#34;&#34;&#228;&#34;&#34; + 'x'&#34;"/>)")
        << Lines({"S Ausgabe \"Größe & Preis < 5 €\"|s := \"ä\" + 'x'"}) << QString();
    QTest::newRow("umlauts written as UTF-8 and an arrow for the assignment")
        << Nsd("<instruction text=\"&#34;L\xC3\xA4nge \xE2\x86\x90 "
               "l\xC3\xA4nge(w\xC3\xB6rter)&#34;\"/>")
        << Lines({"S Länge := länge(wörter)"}) << QString();
    // Without the quoted list, the encoded line feed separates the lines. It has to be written as
    // a character reference, because XML turns a literal line end in an attribute into a space.
    QTest::newRow("a plain text whose lines are separated by line ends")
        << Nsd(R"(<instruction text="x &lt;- 1&#10;y &lt;- 2"/>)") << Lines({"S x := 1|y := 2"})
        << QString();
    // An empty text still yields a node, hence the S followed by a space. The empty comment, the
    // colour ffffff and disabled="0" count as defaults and give no warning.
    QTest::newRow("an empty instruction")
        << Nsd(R"(<instruction text="" comment="" color="ffffff" rotated="0" disabled="0"/>)")
        << Lines({"S "}) << QString();
    QTest::newRow("call as subroutine") << Nsd(R"(<call text="&#34;m &lt;- max(a, b)&#34;"/>)")
                                        << Lines({"U m := max(a, b)"}) << QString();
    // The line ends and blanks between the child elements must not turn into nodes.
    QTest::newRow("alternative with qTrue and qFalse as J and N")
        << Nsd(R"(<alternative text="&#34;x &gt; 0&#34;">
                    <qTrue><instruction text="&#34;OUTPUT 1&#34;"/></qTrue>
                    <qFalse><instruction text="&#34;OUTPUT 2&#34;"/><instruction text="&#34;OUTPUT 3&#34;"/></qFalse>
                  </alternative>)")
        << Lines({"I x > 0", "  J", "    S Ausgabe 1", "  N", "    S Ausgabe 2", "    S Ausgabe 3"})
        << QString();
    // Keywords are removed from both ends, so "wenn x = 1 dann" leaves "x = 1". Empty sides still
    // show as J and N.
    QTest::newRow("alternative with the file's own keywords around the condition")
        << Nsd(R"(<alternative text="&#34;wenn x = 1 dann&#34;"><qTrue/><qFalse/></alternative>)",
               R"(preAlt="wenn" postAlt="dann")")
        << Lines({"I x = 1", "  J", "  N"}) << QString();
    // The first string is the selector and the following ones are labels, matched to the qCase
    // elements by position. The comma in "2, 3" lies inside a quoted string and so does not start
    // another label.
    QTest::newRow("case: selector, one label per branch, default as sonst")
        << Nsd(R"(<case text="&#34;note&#34;,&#34;1&#34;,&#34;2, 3&#34;,&#34;default&#34;">
                    <qCase><instruction text="&#34;OUTPUT &#34;&#34;gut&#34;&#34;&#34;"/></qCase>
                    <qCase><instruction text="&#34;OUTPUT &#34;&#34;mittel&#34;&#34;&#34;"/></qCase>
                    <qCase><instruction text="&#34;OUTPUT &#34;&#34;?&#34;&#34;&#34;"/></qCase>
                  </case>)")
        << Lines({"C note", "  B 1", "    S Ausgabe \"gut\"", "  B 2, 3",
                  "    S Ausgabe \"mittel\"", "  B sonst", "    S Ausgabe \"?\""})
        << QString();
    // The list has two labels and two qCase elements, but the label % with nothing under it drops
    // its branch, leaving B 1 alone.
    QTest::newRow("case whose last label is % and empty has no sonst")
        << Nsd(R"(<case text="&#34;k&#34;,&#34;1&#34;,&#34;%&#34;">
                    <qCase><instruction text="&#34;x &lt;- 1&#34;"/></qCase><qCase/>
                  </case>)")
        << Lines({"C k", "  B 1", "    S x := 1"}) << QString();
    // The file's keyword is removed and the diagram's own put in front: "while i < 3" becomes
    // "solange i < 3".
    QTest::newRow("while without its keyword")
        << Nsd(R"(<while text="&#34;while i &lt; 3&#34;"><qWhile><instruction text="&#34;i &lt;- i + 1&#34;"/></qWhile></while>)")
        << Lines({"W solange i < 3", "  S i := i + 1"}) << QString();
    // The trailing "tue" is removed as well, while "solange" is taken off and put back only once.
    QTest::newRow("while with the file's own keywords")
        << Nsd(R"(<while text="&#34;solange x &gt; 0 tue&#34;"><qWhile/></while>)",
               R"(preWhile="solange" postWhile="tue")")
        << Lines({"W solange x > 0"}) << QString();
    QTest::newRow("repeat with its exit condition")
        << Nsd(R"(<repeat text="&#34;until i &gt;= 10&#34;"><qRepeat><instruction text="&#34;i &lt;- i + 2&#34;"/></qRepeat></repeat>)")
        << Lines({"R bis i >= 10", "  S i := i + 2"}) << QString();
    QTest::newRow("repeat with the file's own keyword")
        << Nsd(R"(<repeat text="&#34;bis fertig&#34;"><qRepeat/></repeat>)", R"(preRepeat="bis")")
        << Lines({"R bis fertig"}) << QString();
    // A step of 1 is left out of the loop text.
    QTest::newRow("for counting up")
        << Nsd(R"(<for text="&#34;for i &lt;- 1 to n&#34;" counterVar="i" startValue="1" endValue="n" stepConst="1" style="COUNTER"><qFor><instruction text="&#34;OUTPUT i&#34;"/></qFor></for>)")
        << Lines({"W für i := 1 bis n", "  S Ausgabe i"}) << QString();
    QTest::newRow("for with a negative step")
        << Nsd(R"(<for text="&#34;for k &lt;- 10 to 1 by -2&#34;" counterVar="k" startValue="10" endValue="1" stepConst="-2" style="COUNTER"><qFor/></for>)")
        << Lines({"W für k := 10 bis 1 Schritt -2"}) << QString();
    // The three keywords cut the text into start, end and step: "j := 0", "4" and "2". The counter
    // may be assigned with := as well as with the arrow, and no counter attributes are needed.
    QTest::newRow("for with the file's own keywords")
        << Nsd(R"(<for text="&#34;von j := 0 hoch 4 je 2&#34;"><qFor/></for>)",
               R"(preFor="von" postFor="hoch" stepFor="je")")
        << Lines({"W für j := 0 bis 4 Schritt 2"}) << QString();
    // The text holds no counter, so startValue, endValue and counterVar supply the loop. The end
    // value is an expression and is taken over unchanged.
    QTest::newRow("for whose text does not read takes its counter attributes")
        << Nsd(R"(<for text="&#34;alle Zeilen&#34;" counterVar="z" startValue="0" endValue="len - 1" stepConst="1" style="FREETEXT"><qFor/></for>)")
        << Lines({"W für z := 0 bis len - 1"}) << QString();
    // With neither a readable text nor counter attributes, the loop and its text are kept without
    // "für", and the warning quotes the text so that it can be found in the file.
    QTest::newRow("for without any reading keeps its text and says so")
        << Nsd(R"(<for text="&#34;jeden Tag&#34;"><qFor/></for>)") << Lines({"W jeden Tag"})
        << QStringLiteral("Zeile 4: Zählschleife »jeden Tag« nicht erkannt");
    QTest::newRow("for over an array")
        << Nsd(R"(<for text="&#34;foreach x in werte&#34;" counterVar="x" style="TRAVERSAL"><qFor><instruction text="&#34;s &lt;- s + x&#34;"/></qFor></for>)")
        << Lines({"W für jedes x in werte", "  S s := s + x"}) << QString();
    // The commas and braces of the literal belong to the expression after "in" and stay as they
    // are.
    QTest::newRow("for over an array literal")
        << Nsd(R"(<for text="&#34;foreach x in {1, 2, 3}&#34;"><qFor/></for>)")
        << Lines({"W für jedes x in {1, 2, 3}"}) << QString();
    // The element's own text is empty; the condition "wahr" comes from the kind of element.
    QTest::newRow("forever as solange wahr")
        << Nsd(R"(<forever text=""><qForever><instruction text="&#34;INPUT x&#34;"/></qForever></forever>)")
        << Lines({"W solange wahr", "  S Eingabe x"}) << QString();
    QTest::newRow("jump as a statement holding its text")
        << Nsd(R"(<repeat text="&#34;until false&#34;"><qRepeat><jump text="&#34;leave&#34;"/></qRepeat></repeat>)")
        << Lines({"R bis false", "  S leave"})
        << QStringLiteral("Zeile 4: Sprung »leave« als Anweisung");
    // The branches lose their nesting: their three instructions stand in file order on the level
    // where the parallel element was.
    QTest::newRow("parallel: its branches one after the other")
        << Nsd(R"(<parallel text="">
                    <qPara>
                      <qTerminal><instruction text="&#34;a &lt;- 1&#34;"/></qTerminal>
                      <qTerminal><instruction text="&#34;b &lt;- 2&#34;"/><instruction text="&#34;c &lt;- 3&#34;"/></qTerminal>
                    </qPara>
                  </parallel>)")
        << Lines({"S a := 1", "S b := 2", "S c := 3"})
        << QStringLiteral("Zeile 4: parallele Zweige nacheinander");
    // The parts are laid out in file order on one level. The text of the try element becomes a
    // statement of its own between the body and the handler, and nothing marks where a part
    // begins.
    QTest::newRow("try: its body, its text, its handler, its final part")
        << Nsd(R"(<try text="&#34;fehler&#34;">
                    <qTry><instruction text="&#34;x &lt;- 1 / 0&#34;"/></qTry>
                    <qCatch><instruction text="&#34;OUTPUT fehler&#34;"/></qCatch>
                    <qFinally><instruction text="&#34;OUTPUT 0&#34;"/></qFinally>
                  </try>)")
        << Lines({"S x := 1 / 0", "S fehler", "S Ausgabe fehler", "S Ausgabe 0"})
        << QStringLiteral("Zeile 4: Ausnahmebehandlung als Folge");
    // The text stays "while x" rather than becoming "solange x", since the node is now a statement
    // and no loop. The instruction inside is not taken over but counted in the warning.
    QTest::newRow("a disabled element becomes a statement holding its text")
        << Nsd(R"(<while text="&#34;while x&#34;" disabled="1"><qWhile><instruction text="&#34;x &lt;- x - 1&#34;"/></qWhile></while>)")
        << Lines({"S while x"})
        << QStringLiteral(
               "Zeile 4: deaktiviertes Element »while« als Anweisung mit seinem Text "
               "übernommen, ohne die 1 Elemente darin");
    QTest::newRow("comments and colours are named with their lines")
        << Nsd("<instruction text=\"&#34;a &lt;- 1&#34;\" comment=\"&#34;Start&#34;\" "
               "color=\"ffffff\"/>\n"
               "<instruction text=\"&#34;b &lt;- 2&#34;\" comment=\"\" color=\"80ff80\"/>\n"
               "<instruction text=\"&#34;c &lt;- 3&#34;\" comment=\"&#34;Ende&#34;\" "
               "color=\"ff8080\"/>")
        << Lines({"S a := 1", "S b := 2", "S c := 3"})
        << QStringLiteral(
               "Zeilen 4 und 6: Kommentare werden nicht übernommen\n"
               "Zeilen 5 und 6: Farben werden nicht übernommen");
    // A character with a readable substitute gets it, as ≤ becomes the two characters <=; the
    // smiley has none and becomes a question mark. Both are named in one warning, whether they
    // came as UTF-8 or as a character reference.
    QTest::newRow("characters beyond the code page are replaced and named")
        << Nsd("<instruction text=\"&#34;OUTPUT &#34;&#34;\xE2\x98\xBA &#8804; "
               "3&#34;&#34;&#34;\"/>")
        << Lines({"S Ausgabe \"? <= 3\""})
        << QStringLiteral(
               "Zeile 4: Zeichen außerhalb der Codepage 1252 ersetzt: »☺« durch »?«, "
               "»≤« durch »<=«");
    QTest::newRow("an unknown element with a text is kept as a statement")
        << Nsd(R"(<exit text="&#34;stop&#34;"/>)") << Lines({"S stop"})
        << QStringLiteral("Zeile 4: unbekanntes Element »exit«");
    // Both sides of the alternative hold a further structure, which checks that the level returns
    // correctly after the inner elements. The last qCase is empty but labelled "default", so it
    // stays as B sonst, unlike an empty branch labelled %.
    QTest::newRow("nesting of every structure")
        << Nsd(R"(<for text="&#34;for i &lt;- 1 to 3&#34;"><qFor>
                    <alternative text="&#34;i mod 2 = 0&#34;"><qTrue>
                      <while text="&#34;while j &lt; i&#34;"><qWhile><call text="&#34;tick(j)&#34;"/></qWhile></while>
                    </qTrue><qFalse>
                      <case text="&#34;i&#34;,&#34;1&#34;,&#34;default&#34;"><qCase><repeat text="&#34;until true&#34;"><qRepeat/></repeat></qCase><qCase/></case>
                    </qFalse></alternative>
                  </qFor></for>)")
        << Lines({"W für i := 1 bis 3", "  I i mod 2 = 0", "    J", "      W solange j < i",
                  "        U tick(j)", "    N", "      C i", "        B 1", "          R bis true",
                  "        B sonst"})
        << QString();
}

void TestNsdReader::filesOpenAsTheirDiagrams() {
    QFETCH(QByteArray, file);
    QFETCH(QString, outline);
    QFETCH(QString, warning);
    QString error;
    // The refusal message is shown if the read fails; the lines below dereference the result, so
    // this check must come first.
    const std::optional<NsdImport> read = NsdReader::Read(file, error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(Outline(read->tree.block), outline);
    // Without an expected warning the list must be empty. With one it is enough that the joined
    // text contains it, so a row can name a part of a message or two messages divided by a line
    // end.
    const QString warnings = read->warnings.join(u'\n');
    if (warning.isEmpty())
        QCOMPARE(warnings, QString());
    else
        QVERIFY2(warnings.contains(warning), qPrintable(warnings));
}

void TestNsdReader::titleIsTheRootsText_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("title");
    // The title keeps the parameter list, and the file needs no XML declaration.
    QTest::newRow("a routine with its parameters")
        << QByteArray(R"(<root text="&#34;fak(n)&#34;" type="sub"><children/></root>)")
        << QStringLiteral("fak(n)");
    // F6 and DF are ö and ß in Latin-1, so the title comes out right only if the declared encoding
    // is followed. The literal is broken after DF because the following e would otherwise be read
    // as another hex digit of the escape.
    QTest::newRow("a program with an umlaut, declared in Latin-1")
        << QByteArray(
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root text=\"&#34;Gr\xF6\xDF"
               "e&#34;\"><children/></root>")
        << QStringLiteral("Größe");
    // The two strings are joined with a space: "sortiere(a," and "n)" give "sortiere(a, n)".
    QTest::newRow("a title of two lines is one line")
        << QByteArray(R"(<root text="&#34;sortiere(a,&#34;,&#34;n)&#34;"><children/></root>)")
        << QStringLiteral("sortiere(a, n)");
    // Elements are recognised by their local name, whatever prefix the file binds.
    QTest::newRow("a namespace prefix on every name")
        << QByteArray(
               R"(<nsd:root xmlns:nsd="urn:x" text="&#34;P&#34;"><nsd:children/></nsd:root>)")
        << QStringLiteral("P");
}

void TestNsdReader::titleIsTheRootsText() {
    QFETCH(QByteArray, file);
    QFETCH(QString, title);
    QCOMPARE(ReadOk(file).tree.Title(), title);
}

void TestNsdReader::damagedOrForeignXmlIsRefusedWithItsLine_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    const QString prefix = QStringLiteral("Die Datei ist keine lesbare NSD-Datei: ");
    QTest::newRow("an element not closed")
        << QByteArray(
               "<root text=\"\">\n<children>\n<instruction text=\"a\">\n</children>\n</root>\n")
        << prefix + QStringLiteral("das XML ist beschädigt, Zeile 4");
    QTest::newRow("the file ends inside the XML")
        << QByteArray("<root text=\"\">\n<children>\n<instruction text=\"a\"/>\n")
        << prefix + QStringLiteral("die Datei endet mitten im XML, Zeile 4");
    QTest::newRow("an empty file")
        << QByteArray() << prefix + QStringLiteral("die Datei ist leer, Zeile 1");
    // This XML is well-formed, so it is the root's name that refuses it, with the line on which
    // that element stands.
    QTest::newRow("another XML file")
        << QByteArray("<?xml version=\"1.0\"?>\n<svg width=\"10\"/>\n")
        << prefix + QStringLiteral("das äußerste Element heißt »svg«, nicht »root«, Zeile 2");
    QTest::newRow("not XML at all") << QByteArray("VODO-V01\x01\x02")
                                    << prefix + QStringLiteral("das XML ist beschädigt, Zeile 1");
    // Names such as ouml are accepted, but the HTML names must not open the door to unknown ones;
    // these remain an XML error.
    QTest::newRow("an entity that neither the file nor HTML names")
        << QByteArray("<root text=\"&#34;&nichtda;&#34;\"><children/></root>")
        << prefix + QStringLiteral("das XML ist beschädigt, Zeile 1");
    QTest::newRow("rubbish after the root")
        << QByteArray("<root text=\"\"><children/></root>\n<root/>")
        << prefix + QStringLiteral("das XML ist beschädigt, Zeile 2");
    // Each round opens two elements, so with the root and its children the nesting reaches 2 *
    // MaxDepth + 2. Nothing is closed again, so the limit has to stop the reading before the end
    // of the data is reached, or the message would be the one for a truncated file.
    QByteArray deep = "<root text=\"\"><children>";
    for (int i = 0; i < NsdReader::MaxDepth; ++i) deep += "<while text=\"x\"><qWhile>";
    QTest::newRow("elements nested too deeply")
        << deep << prefix + QStringLiteral("die Elemente sind zu tief verschachtelt, Zeile 1");
}

void TestNsdReader::damagedOrForeignXmlIsRefusedWithItsLine() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QString error;
    // The message is compared in full, so its wording and its line number are both part of what
    // the rows fix.
    QVERIFY(!NsdReader::Read(file, error));
    QCOMPARE(error, message);
}

void TestNsdReader::externalEntitiesAreNeverRead() {
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("geheim.txt"));
    {
        // The file is closed at the end of this inner scope, which puts its content on disk before
        // the reader runs.
        QFile f(secret);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("GEHEIM");
    }
    // The entity is declared in the document type and used in the content of the instruction,
    // because XML forbids references to external entities inside attribute values.
    const QByteArray file = "<?xml version=\"1.0\"?>\n<!DOCTYPE root [<!ENTITY e SYSTEM \"file://" +
                            secret.toUtf8() +
                            "\">]>\n<root text=\"&#34;T&#34;\"><children>"
                            "<instruction text=\"&#34;OUTPUT x&#34;\">&e;</instruction>"
                            "</children></root>\n";
    QString error;
    const std::optional<NsdImport> read = NsdReader::Read(file, error);
    // Whether the reference is refused or left empty, the file's content never shows.
    if (read) {
        QCOMPARE(Outline(read->tree.block), QStringLiteral("S Ausgabe x"));
        QVERIFY(!read->warnings.join(u' ').contains(QStringLiteral("GEHEIM")));
    } else {
        QVERIFY(!error.contains(QStringLiteral("GEHEIM")));
    }
}

void TestNsdReader::longTextsAreSplitOrCutAndReported() {
    // Three lines of 100 bytes: two fit one statement (202 bytes with the line end), the third
    // starts the next. A single line of 300 bytes is split after a space within the limit.
    const QByteArray hundred(96, 'a');
    // The 96 letters and the five characters of " := 1" make 101 bytes. Two lines with their line
    // end of two bytes take 204, and a third would bring the text to 307, over the limit of 255.
    const QByteArray line = "&#34;" + hundred + " := 1&#34;";
    QByteArray longLine = "&#34;OUTPUT ";
    // Translated, the line has 8 bytes for "Ausgabe " and 300 for the thirty words, 308 in all.
    // The first 24 words end at byte 248 with their space; a 25th would pass 255, so the remaining
    // six go to the next node.
    for (int i = 0; i < 30; ++i) longLine += "wort12345 ";
    longLine += "&#34;";
    const QByteArray file =
        Nsd(("<instruction text=\"" + line + "," + line + "," + line +
             "\"/>\n<instruction text=\"" + longLine + "\"/>\n<while text=\"&#34;while " +
             QByteArray(300, 'b') + "&#34;\"><qWhile/></while>")
                .constData());
    const NsdImport read = ReadOk(file);
    const NodeList& block = read.tree.block;
    // Two nodes come from the first instruction, two from the second and one from the loop.
    QCOMPARE(block.size(), size_t(5));
    QCOMPARE(block[0]->text, QByteArray(hundred + " := 1\r\n" + hundred + " := 1"));
    QCOMPARE(block[1]->text, QByteArray(hundred + " := 1"));
    for (const auto& n : block) QVERIFY(n->text.size() <= 255);
    QVERIFY(block[2]->text.startsWith("Ausgabe wort12345 "));
    // The space at the break is dropped, so neither part ends or begins with it.
    QVERIFY(block[2]->text.endsWith("wort12345"));
    QVERIFY(block[3]->text.startsWith("wort12345 "));
    QCOMPARE(block[4]->kind, NodeKind::WhileLoop);
    // A loop's condition cannot be spread over two nodes, so it is cut: the 8 bytes of "solange "
    // and 247 of the 300 letters make exactly 255.
    QCOMPARE(block[4]->text, QByteArray("solange " + QByteArray(247, 'b')));
    // The warnings follow the order of the file, and a split text is told apart from a shortened
    // one.
    QCOMPARE(read.warnings,
             QStringList({QStringLiteral("Zeile 4: Text über 255 Bytes auf 2 Elemente verteilt"),
                          QStringLiteral("Zeile 5: Text über 255 Bytes auf 2 Elemente verteilt"),
                          QStringLiteral("Zeile 6: Text über 255 Bytes gekürzt")}));
}

void TestNsdReader::writtenDiagramsReadBackWithTheirKindsAndNesting() {
    DiagramTree tree;
    tree.SetTitle(QStringLiteral("zähle(n)"));
    // The semicolon between the two assignments becomes a line end on the way back, while the one
    // inside the quoted text must stay.
    tree.block.push_back(
        MakeNode(NodeKind::Statement, QStringLiteral("Eingabe n\r\ns := 0; z := \"a;b\"")));
    auto count = MakeNode(NodeKind::WhileLoop, QStringLiteral("für i := n bis 1 Schritt -1"));
    // The word "wenn" and the question mark are dressing that is gone after reading; "und nicht"
    // returns as "and not".
    auto branch =
        MakeNode(NodeKind::TwoWayBranch, QStringLiteral("wenn i mod 2 = 0 und nicht fertig?"));
    branch->yes.push_back(MakeNode(NodeKind::Subroutine, QStringLiteral("s := plus(s, i)")));
    auto cases = MakeNode(NodeKind::MultiWayBranch, QStringLiteral("i"));
    auto other = MakeNode(NodeKind::CaseBranch, QStringLiteral("sonst"));
    // The word "und" inside the quotes is text and must survive, whereas the bare "wahr" beside it
    // returns as "true".
    other->body.push_back(MakeNode(NodeKind::Statement, QStringLiteral("Ausgabe \"und\", wahr")));
    cases->branches.push_back(std::move(other));
    auto one = MakeNode(NodeKind::CaseBranch, QStringLiteral("1, 3"));
    // The file's repeat holds an exit condition, so this condition for going on returns negated,
    // as "bis not (s < 10)".
    auto repeat = MakeNode(NodeKind::RepeatLoop, QStringLiteral("solange s < 10"));
    repeat->body.push_back(MakeNode(NodeKind::Statement, QStringLiteral("s := s + 1")));
    one->body.push_back(std::move(repeat));
    cases->branches.push_back(std::move(one));
    branch->no.push_back(std::move(cases));
    // A node is filled before it is moved into its parent, since its local variable must not be
    // used after the move.
    count->body.push_back(std::move(branch));
    tree.block.push_back(std::move(count));
    auto each = MakeNode(NodeKind::WhileLoop, QStringLiteral("für jedes x in {1, 2}"));
    each->body.push_back(MakeNode(NodeKind::RepeatLoop, QStringLiteral("bis wahr")));
    tree.block.push_back(std::move(each));
    tree.block.push_back(MakeNode(NodeKind::WhileLoop, QStringLiteral("solange wahr")));
    // A loop with a bare condition comes back with "solange" in front, so the second writing of
    // such a diagram differs from the first.
    tree.block.push_back(MakeNode(NodeKind::WhileLoop, QStringLiteral("x > 0")));
    tree.block.push_back(MakeNode(NodeKind::Statement, QStringLiteral("zurück s")));

    const NsdImport read = ReadOk(NsdWriter::Write(tree));
    // An NSD file from the writer must not give the reader a reason to warn.
    QCOMPARE(read.warnings, QStringList());
    QCOMPARE(read.tree.Title(), QStringLiteral("zähle(n)"));
    // The sonst branch moves to the end, where the file keeps it; the texts come back in the
    // language's forms.
    QCOMPARE(Outline(read.tree.block),
             Lines({"S Eingabe n|s := 0|z := \"a;b\"", "W für i := n bis 1 Schritt -1",
                    "  I i mod 2 = 0 and not fertig", "    J", "      U s := plus(s, i)", "    N",
                    "      C i", "        B 1, 3", "          R bis not (s < 10)",
                    "            S s := s + 1", "        B sonst",
                    "          S Ausgabe \"und\", true", "W für jedes x in {1, 2}", "  R bis true",
                    "W solange wahr", "W solange x > 0", "S return s"}));
}

QTEST_GUILESS_MAIN(TestNsdReader)
#include "tst_nsdreader.moc"
