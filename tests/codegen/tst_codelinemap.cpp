#include <QTest>

#include "codegen/codegenerator.h"
#include "codegen/codelinemap.h"
#include "language/diagrambuilder.h"

using namespace kp;
using namespace kp::build;
using kp::codegen::CodeLanguage;

Q_DECLARE_METATYPE(kp::codegen::CodeLanguage)

namespace {

/// The node found by its text, depth first.
const DiagramNode* Find(const NodeList& list, const QString& text) {
    for (const auto& n : list) {
        if (n->Text() == text) return n.get();
        for (const NodeList* b : std::as_const(*n).Blocks())
            if (const DiagramNode* f = Find(*b, text)) return f;
        for (const auto& b : n->branches)
            if (b->Text() == text)
                return b.get();
            else if (const DiagramNode* f = Find(b->body, text))
                return f;
    }
    return nullptr;
}

}  // namespace

/// The lines of a generated program traced back to the elements that wrote them, in every
/// language, for the strict program and for its skeleton.
class TestCodeLineMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyElementFindsItsLines_data() {
        QTest::addColumn<CodeLanguage>("language");
        QTest::addColumn<bool>("skeleton");
        const std::pair<const char*, CodeLanguage> languages[] = {
            {"Python", CodeLanguage::Python},
            {"Java", CodeLanguage::Java},
            {"C", CodeLanguage::C},
            {"C++", CodeLanguage::Cpp},
            {"C#", CodeLanguage::CSharp},
            {"Pascal", CodeLanguage::Pascal},
            {"JavaScript", CodeLanguage::JavaScript}};
        for (const auto& [name, language] : languages) {
            QTest::newRow(qPrintable(QStringLiteral("%1 strict").arg(QLatin1String(name))))
                << language << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 skeleton").arg(QLatin1String(name))))
                << language << true;
        }
    }
    void everyElementFindsItsLines() {
        QFETCH(CodeLanguage, language);
        QFETCH(bool, skeleton);
        // Two statements of the same text, a loop around a branch, a case, and a routine
        // whose statement reads like one of the main program's.
        const auto main = Diagram(
            "haupt",
            Block(S("Eingabe n"), S("k := 0"),
                  While("solange n > 0", Block(If("n mod 2 = 0", Block(S("k := k + quadrat(n)")),
                                                  Block(S("Ausgabe n"))),
                                               S("n := n - 1"))),
                  Case("k", Block(Branch("1, 2", Block(S("Ausgabe \"klein\""))),
                                  Branch("sonst", Block(S("Ausgabe \"gross\""))))),
                  S("k := 0")));
        const auto routine = Diagram("quadrat(x)", Block(S("zurück x * x")));
        const std::vector<const DiagramTree*> diagrams{main.get(), routine.get()};
        codegen::CodeRequest request;
        request.language = language;
        request.skeleton = skeleton;
        const codegen::CodeResult plain = codegen::GenerateCode(diagrams, request);
        request.withLines = true;
        const codegen::CodeResult result = codegen::GenerateCode(diagrams, request);
        QVERIFY(result.ok);
        // Recording the lines does not change the program.
        QCOMPARE(result.code, plain.code);
        const auto& map = result.lines;
        QStringList lines = result.code.split(QLatin1Char('\n'));
        if (lines.back().isEmpty()) lines.removeLast();
        QCOMPARE(qsizetype(map.size()), lines.size());

        // The last line that holds a piece of code (the helpers come first), and the node it
        // is traced to.
        auto nodeOfLine = [&](const QString& piece) -> const DiagramNode* {
            for (qsizetype i = lines.size() - 1; i >= 0; --i)
                if (lines[i].contains(piece) && !lines[i].trimmed().startsWith(QLatin1Char('/')) &&
                    !lines[i].trimmed().startsWith(QLatin1Char('#')))
                    return map[size_t(i)];
            return nullptr;
        };
        const DiagramNode* loop = Find(main->block, QStringLiteral("solange n > 0"));
        const DiagramNode* branch = Find(main->block, QStringLiteral("n mod 2 = 0"));
        const DiagramNode* decrement = Find(main->block, QStringLiteral("n := n - 1"));
        const DiagramNode* cases = Find(main->block, QStringLiteral("k"));
        QVERIFY(loop && branch && decrement && cases);
        QCOMPARE(nodeOfLine(QStringLiteral("n - 1")), decrement);
        QCOMPARE(nodeOfLine(QStringLiteral("klein")),
                 Find(main->block, QStringLiteral("Ausgabe \"klein\"")));
        QCOMPARE(nodeOfLine(QStringLiteral("gross")),
                 Find(main->block, QStringLiteral("Ausgabe \"gross\"")));
        QCOMPARE(nodeOfLine(QStringLiteral("x * x")), routine->block.front().get());
        // The second "k := 0" is the last element: the last line assigning 0 to k.
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            if (!lines[i].contains(QLatin1Char('0')) || !lines[i].contains(QLatin1Char('k')) ||
                lines[i].contains(QLatin1Char('+')) || !map[size_t(i)])
                continue;
            QCOMPARE(map[size_t(i)], main->block.back().get());
            break;
        }
        // A loop's lines reach over its body: the branch and the decrement are among them,
        // and its own head.
        const std::vector<int> loopLines = codegen::CodeLineMap::LinesOf(map, *loop);
        const std::vector<int> branchLines = codegen::CodeLineMap::LinesOf(map, *branch);
        QVERIFY(!branchLines.empty());
        for (int l : branchLines)
            QVERIFY(std::find(loopLines.begin(), loopLines.end(), l) != loopLines.end());
        QVERIFY(std::any_of(loopLines.begin(), loopLines.end(), [&](int l) {
            return map[size_t(l)] == loop && lines[l].contains(QLatin1Char('n')) &&
                   lines[l].contains(QLatin1Char('0'));
        }));
        QVERIFY(!codegen::CodeLineMap::LinesOf(map, *cases).empty());
        // Every element of the main diagram has a line.
        std::function<void(const NodeList&)> walk = [&](const NodeList& list) {
            for (const auto& n : list) {
                QVERIFY2(!codegen::CodeLineMap::LinesOf(map, *n).empty(), qPrintable(n->Text()));
                for (const NodeList* b : std::as_const(*n).Blocks()) walk(*b);
            }
        };
        walk(main->block);
    }
};

QTEST_GUILESS_MAIN(TestCodeLineMap)
#include "tst_codelinemap.moc"
