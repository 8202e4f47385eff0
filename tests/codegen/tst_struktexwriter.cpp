/*
 * Checks the LaTeX that StruktexWriter makes of a diagram, first as text and then as typeset by
 * pdflatex and read back by pdftotext. Most tests share the diagram of EveryKind and look for
 * commands, escaped texts, sizes or the element that each line belongs to. The typesetting tests
 * write their files into a temporary directory, run both tools there and search the extracted text
 * with all whitespace removed. They need pdflatex and pdftotext on the machine.
 */
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "codegen/struktexwriter.h"

using namespace kp;
using namespace kp::codegen;

namespace {

std::unique_ptr<DiagramNode> Node(NodeKind kind, const char* text) {
    return MakeNode(kind, QString::fromUtf8(text));
}

/// A diagram with every element kind, nested, and texts full of LaTeX's special characters.
DiagramTree EveryKind() {
    // The order of the blocks is part of the tests: eachLineNamesItsElement takes the while loop
    // from d.block[2], the two-way branch from d.block[4] and the multi-way branch from
    // d.block[5]. New elements belong at the end.
    DiagramTree d;
    d.SetTitle(QString::fromUtf8("Größe_1 & 50 % [Test]"));
    d.block.push_back(Node(NodeKind::Statement, "x := 1\r\nAusgabe \"Preis: 5 €\""));
    d.block.push_back(Node(NodeKind::Subroutine, "zeige(a_b, {1, 2})"));
    auto loop = Node(NodeKind::WhileLoop, "solange x < 10 && y > 2");
    loop->body.push_back(Node(NodeKind::Statement, "x <- x + 1 -- 2"));
    d.block.push_back(std::move(loop));
    auto repeat = Node(NodeKind::RepeatLoop, "bis x >= 20 | ~q");
    repeat->body.push_back(Node(NodeKind::Statement, "x := x * 2 ^ #3 $ \\"));
    d.block.push_back(std::move(repeat));
    auto branch = Node(NodeKind::TwoWayBranch, "x mod 2 = 0?");
    // Expected in the LaTeX as the two column widths {30}{70}.
    branch->splitRatio = 0.3;
    branch->yes.push_back(Node(NodeKind::Statement, "Ausgabe „gerade“"));
    d.block.push_back(std::move(branch));
    auto multi = Node(NodeKind::MultiWayBranch, "Wochentag");
    // The default case is stored first on purpose: the tests expect it written last, as
    // \switch[r], and its line still mapped to branches[0].
    multi->branches.push_back(Node(NodeKind::CaseBranch, "sonst"));
    multi->branches.back()->body.push_back(Node(NodeKind::Statement, "Ausgabe 'Äpfel'"));
    multi->branches.push_back(Node(NodeKind::CaseBranch, "1, 2"));
    multi->branches.back()->body.push_back(Node(NodeKind::Statement, "Ausgabe \"Öl,,üß\""));
    multi->branches.push_back(Node(NodeKind::CaseBranch, "3"));
    d.block.push_back(std::move(multi));
    return d;
}

/// Every text line of a block, in order.
void CollectLines(const NodeList& list, QStringList& out) {
    for (const auto& n : list) {
        for (const QString& line : n->Text().split(QStringLiteral("\r\n"))) out << line;
        for (const NodeList* b : n->Blocks()) CollectLines(*b, out);
        // The label of a case branch is added whole, without splitting it at line ends, before the
        // lines of its body.
        for (const auto& b : n->branches) {
            out << b->Text();
            CollectLines(b->body, out);
        }
    }
}

QString WithoutSpace(QString s) {
    // Makes a comparison independent of where LaTeX breaks lines and how pdftotext spaces them: "x
    // := 1" becomes "x:=1" on both sides.
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

/// Runs pdflatex on `tex` in `dir` and returns the PDF's text as pdftotext reads it; a failed
/// run fails the test with LaTeX's log.
QString Typeset(const QTemporaryDir& dir, const QString& name) {
    QProcess latex;
    latex.setWorkingDirectory(dir.path());
    // nonstopmode keeps LaTeX from waiting for an answer at an error, and halt-on-error ends the
    // run at the first one with a nonzero exit code, which is tested below.
    latex.start(QStringLiteral("pdflatex"),
                {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
                 name + QStringLiteral(".tex")});
    // A run that fails or takes longer than 60 seconds only logs the last 3000 characters of
    // LaTeX's output here. The test itself fails because its caller does not accept the empty
    // string returned.
    if (!latex.waitForFinished(60000) || latex.exitCode() != 0) {
        qWarning().noquote() << QString::fromUtf8(latex.readAllStandardOutput()).right(3000);
        return QString();
    }
    QProcess text;
    text.setWorkingDirectory(dir.path());
    // The last argument "-" sends the text to standard output instead of a file, where it is read
    // below.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                             name + QStringLiteral(".pdf"), QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

void Write(const QTemporaryDir& dir, const QString& name, const QString& text) {
    // The file is closed, and its buffer written out, when f goes out of scope, so it is complete
    // before Typeset starts pdflatex on it.
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

}  // namespace

/// What a diagram looks like in LaTeX: escaped texts, struktex's commands, sizes in mm that
/// LaTeX accepts, and the typeset result showing every text as written.
class TestStruktexWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escapesEverySpecialCharacter_data();
    void escapesEverySpecialCharacter();
    void writesEachKindWithItsCommand();
    void sizesArePositiveWhateverTheCallerSays_data();
    void sizesArePositiveWhateverTheCallerSays();
    void documentTypesetsEveryTextAsWritten_data();
    void documentTypesetsEveryTextAsWritten();
    void fragmentIsInputIntoADocument();
    void eachLineNamesItsElement_data();
    void eachLineNamesItsElement();
};

void TestStruktexWriter::escapesEverySpecialCharacter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    auto row = [](const char* name, const char* text, const char* escaped) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(escaped);
    };
    row("plain", "x := y + 1", "x := y + 1");
    row("hash dollar percent", "#$%", "\\#\\$\\%");
    row("ampersand underscore", "a&b_c", "a\\&b\\_c");
    row("braces", "{1}", "\\{1\\}");
    // The empty group after a command ends its name. Without it a letter that follows would be
    // read as part of the name, and a space that follows would be swallowed.
    row("tilde caret backslash", "~^\\", "\\textasciitilde{}\\textasciicircum{}\\textbackslash{}");
    row("less greater bar", "<>|", "\\textless{}\\textgreater{}\\textbar{}");
    // In the usual text fonts LaTeX joins two hyphens into one dash; the empty groups between them
    // keep both visible.
    row("dash ligature", "a--b", "a-{}-{}b");
    // With T1 fonts two commas in a row would become a low opening quote, so they are separated in
    // the same way as hyphens.
    row("low quote ligature", ",,", ",{},{}");
    row("quotes", "\"a\" 'b'",
        "\\textquotedbl{}a\\textquotedbl{} \\textquotesingle{}b\\textquotesingle{}");
    row("euro", "5 €", "5 \\texteuro{}");
    row("umlauts stay", "äöüÄÖÜß „“", "äöüÄÖÜß „“");
    row("tab is a space", "a\tb", "a b");
}

void TestStruktexWriter::escapesEverySpecialCharacter() {
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(StruktexWriter::Escape(text), escaped);
}

void TestStruktexWriter::writesEachKindWithItsCommand() {
    const QString tex = StruktexWriter::Fragment(EveryKind());
    QVERIFY(tex.startsWith(QStringLiteral("\\begin{struktogramm}(")));
    // The title stands in braces inside the optional argument, so the "]" of "[Test]" does not end
    // that argument early.
    QVERIFY(tex.contains(QString::fromUtf8("[{Größe\\_1 \\& 50 \\% [Test]}]")));
    QVERIFY(tex.contains(QStringLiteral("\\assign[")));
    // The CR LF inside a text becomes LaTeX's line break, a double backslash, followed by a space.
    QVERIFY(tex.contains(QStringLiteral("x := 1\\\\ Ausgabe")));
    QVERIFY(tex.contains(QStringLiteral("\\sub[")));
    QVERIFY(tex.contains(QStringLiteral("\\whileend")));
    QVERIFY(tex.contains(QStringLiteral("\\untilend")));
    // The split of 0.3 and the labels of the screen.
    QVERIFY(tex.contains(QStringLiteral("]{30}{70}{x mod 2 = 0?}{J}{N}")));
    QVERIFY(tex.contains(QStringLiteral("\\change")));
    // Three branches; the default one moves to the right.
    QVERIFY(tex.contains(QStringLiteral("]{4}{3}{Wochentag}{1,{} 2}")));
    // The first case has no \switch of its own: its label "1, 2" is already an argument of the
    // command that opens the branch. The others each start with one.
    QVERIFY(tex.contains(QStringLiteral("\\switch{3}")));
    QVERIFY(tex.contains(QStringLiteral("\\switch[r]{sonst}")));
    QVERIFY(tex.indexOf(QStringLiteral("\\switch{3}")) < tex.indexOf(QStringLiteral("[r]{sonst}")));
    QVERIFY(tex.trimmed().endsWith(QStringLiteral("\\end{struktogramm}")));
    QVERIFY(!StruktexWriter::Fragment(EveryKind()).contains(QStringLiteral("documentclass")));
}

void TestStruktexWriter::sizesArePositiveWhateverTheCallerSays_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("empty");
    QTest::newRow("estimated") << 0 << 0 << false;
    QTest::newRow("given") << 120 << 9 << false;
    // Callers may pass sizes that are zero or negative; the LaTeX must contain positive numbers
    // all the same.
    QTest::newRow("negative given") << -14 << -3 << false;
    QTest::newRow("empty diagram") << 0 << 0 << true;
}

void TestStruktexWriter::sizesArePositiveWhateverTheCallerSays() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, empty);
    DiagramTree d = empty ? DiagramTree() : EveryKind();
    TexSizes sizes;
    sizes.width = width;
    // A std::function rather than auto, because the lambda has to call itself by name.
    std::function<void(const NodeList&)> all = [&](const NodeList& list) {
        for (const auto& n : list) {
            // Heights are keyed by the node's address, so they must be collected from the very
            // diagram that is passed to Fragment, not from a clone.
            sizes.heights.insert(n.get(), height);
            for (const NodeList* b : std::as_const(*n).Blocks()) all(*b);
            all(n->branches);
        }
    };
    all(d.block);
    const QString tex = StruktexWriter::Fragment(d, sizes);
    // The pattern accepts a minus sign so that a negative size is found and then fails the check,
    // instead of not matching at all.
    const QRegularExpression picture(QStringLiteral("struktogramm\\}\\((-?\\d+),(-?\\d+)\\)"));
    const auto m = picture.match(tex);
    QVERIFY(m.hasMatch());
    QVERIFY(m.captured(1).toInt() > 0);
    QVERIFY(m.captured(2).toInt() > 0);
    // A positive width is taken over exactly, while a given height is only a lower bound, checked
    // below.
    if (width > 0) QCOMPARE(m.captured(1).toInt(), width);
    // Finds the commands that carry a height, such as \assign[9]. \switch[r] is passed over, since
    // its bracket holds no number.
    auto it = QRegularExpression(QStringLiteral("\\\\[a-z]+\\[(-?\\d+)\\]")).globalMatch(tex);
    int heights = 0;
    while (it.hasNext()) {
        const int h = it.next().captured(1).toInt();
        QVERIFY2(h > 0, qPrintable(tex));
        // An element may come out taller than the 9 asked for, but not lower.
        if (height > 0) QVERIFY(h >= height);
        ++heights;
    }
    // Guards the loop above against passing because it found nothing: a filled diagram must yield
    // at least one height, and an empty one none.
    QCOMPARE(heights > 0, !empty);
}

void TestStruktexWriter::documentTypesetsEveryTextAsWritten_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    auto row = [](const char* name, const char* title, const QString& text) {
        QTest::newRow(name) << QString::fromUtf8(title) << text;
    };
    row("specials", "Summe_2 & #3", QString::fromUtf8("s := a_1 # $ % & {b} ~ ^ \\ < > | --x"));
    row("umlauts euro quotes", "Größe", QString::fromUtf8("Ausgabe „Füße“ 5 € ‚x‘ ÄÖÜäöüß"));
    row("several lines", "Zeilen", QStringLiteral("a := 1\r\nb := 2\r\nAusgabe a, b"));
    // 255 bytes of words that do not fit one line: broken between words, never hyphenated.
    QString longText;
    while (longText.size() < 250) longText += QStringLiteral("Silbentrennung ");
    // "Silbentrennung " has 15 characters, so the loop stops after 17 repetitions at exactly 255;
    // trimming the last space leaves 254.
    row("255 bytes", "Lang", longText.left(255).trimmed());
    row("code page characters", "Zeichen", QString::fromUtf8("… † ‡ ‰ • ™ Š š Œ œ Ž ž Ÿ – —"));
}

void TestStruktexWriter::documentTypesetsEveryTextAsWritten() {
    QFETCH(QString, title);
    QFETCH(QString, text);
    // A missing pdflatex fails the test instead of skipping it, so the typesetting cannot go
    // unchecked unnoticed.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty(),
             "pdflatex is missing: scripts/setup.sh installs TeX Live");
    DiagramTree d = EveryKind();
    d.SetTitle(title);
    // The row's text goes in front of the blocks of EveryKind, so each row also checks all the
    // other texts again.
    d.block.insert(d.block.begin(), MakeNode(NodeKind::Statement, text));
    QTemporaryDir dir;
    Write(dir, QStringLiteral("d.tex"), StruktexWriter::Document(d));
    const QString shown = WithoutSpace(Typeset(dir, QStringLiteral("d")));
    QVERIFY(!shown.isEmpty());
    QStringList lines;
    // Splits texts at their line ends, so the lines of a text are looked for one by one; the title
    // is no node and is added separately.
    CollectLines(d.block, lines);
    lines << d.Title();
    // pdftotext reads the columns of a branch in an order of its own: each text is found, and
    // the lines of one element follow each other.
    for (QString line : lines) {
        // The fonts have no glyph of their own for the ellipsis: LaTeX sets three points.
        line.replace(QChar(0x2026), QStringLiteral("..."));
        QVERIFY2(shown.contains(WithoutSpace(line)),
                 qPrintable(line + QStringLiteral(" in ") + shown));
    }
}

// Typesets the fragment inside a document that loads only fontenc, lmodern and struktex, so the
// test fails if the fragment needs another package. The words before and after the \input show
// that the document continues past it.
void TestStruktexWriter::fragmentIsInputIntoADocument() {
    QTemporaryDir dir;
    Write(dir, QStringLiteral("plan.tex"), StruktexWriter::Fragment(EveryKind()));
    Write(
        dir, QStringLiteral("main.tex"),
        QStringLiteral("\\documentclass{article}\n\\usepackage[T1]{fontenc}\n"
                       "\\usepackage{lmodern}\n\\usepackage[german]{struktex}\n"
                       "\\begin{document}\nVorher\n\n\\input{plan}\n\nNachher\n\\end{document}\n"));
    const QString shown = WithoutSpace(Typeset(dir, QStringLiteral("main")));
    QVERIFY(shown.startsWith(QStringLiteral("Vorher")));
    QVERIFY(shown.contains(QStringLiteral("Wochentag")));
    QVERIFY(shown.contains(QStringLiteral("Nachher")));
}

QTEST_GUILESS_MAIN(TestStruktexWriter)
void TestStruktexWriter::eachLineNamesItsElement_data() {
    QTest::addColumn<bool>("fragment");
    QTest::newRow("document") << false;
    QTest::newRow("fragment") << true;
}

void TestStruktexWriter::eachLineNamesItsElement() {
    QFETCH(bool, fragment);
    const DiagramTree d = EveryKind();
    // Receives one entry for each line written, in order: the element the line belongs to, or
    // null.
    std::vector<const DiagramNode*> map;
    const QString tex =
        fragment ? StruktexWriter::Fragment(d, {}, &map) : StruktexWriter::Document(d, {}, &map);
    QStringList lines = tex.split(QLatin1Char('\n'));
    // The text ends with a newline, so the split leaves an empty last piece that has no entry in
    // the map.
    lines.removeLast();
    QCOMPARE(qsizetype(map.size()), lines.size());
    // Finds the first line that contains the piece. A piece must therefore be chosen so that its
    // first occurrence is the line meant: "x := 1" also has to come before any other text
    // containing it.
    auto lineOf = [&](const char* piece) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(QLatin1String(piece))) return size_t(i);
        return map.size();
    };
    const DiagramNode& loop = *d.block[2];
    const DiagramNode& multi = *d.block[5];
    // Each line belongs to the innermost element it is written for; the file's own to none.
    QCOMPARE(map[lineOf("\\begin{struktogramm}")], nullptr);
    QCOMPARE(map[lineOf("\\end{struktogramm}")], nullptr);
    QCOMPARE(map[lineOf("x := 1")], d.block[0].get());
    QCOMPARE(map[lineOf("\\while[")], &loop);
    QCOMPARE(map[lineOf("x + 1")], loop.body[0].get());
    // The closing line belongs to the loop again, after the lines of its body.
    QCOMPARE(map[lineOf("\\whileend")], &loop);
    QCOMPARE(map[lineOf("\\change")], d.block[4].get());
    // The opening line also carries the label of the first case, yet it belongs to the multi-way
    // branch as a whole.
    QCOMPARE(map[lineOf("\\case[")], &multi);
    // Indices follow the order stored in the diagram, not the order written: the case "3" is
    // branches[2], and "sonst", written last, is branches[0].
    QCOMPARE(map[lineOf("\\switch{3}")], multi.branches[2].get());
    QCOMPARE(map[lineOf("\\switch[r]{sonst}")], multi.branches[0].get());
    // "Äpfel" is searched without its first letter, because the piece is compared as Latin-1 while
    // the source text is UTF-8.
    QCOMPARE(map[lineOf("pfel")], multi.branches[0]->body[0].get());
    QCOMPARE(map[lineOf("\\caseend")], &multi);
}

#include "tst_struktexwriter.moc"
