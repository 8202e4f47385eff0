/*
 * Takes each sample diagram through GenerateCode and back through ImportCode and compares the
 * result with the sample. The rows are the product of the language table and the samples. The
 * structure is compared first, as a Shape in which differences that the code cannot express are
 * evened out; then the imported diagrams are run by the interpreter and their output is held
 * against the sample's. No import warning is tolerated on the way.
 */
#include <QTest>

#include "codegen/codegenerator.h"
#include "codegen/samplediagrams.h"
#include "codeimport/codeimporter.h"
#include "codeimport/nodeoutline.h"
#include "language/interpreter.h"

using namespace kp;

Q_DECLARE_METATYPE(kp::SourceLanguage)

namespace {

// Ties the enum of the import to that of the export for one language, with the name used in the
// row titles.
struct Language {
    SourceLanguage source;
    codegen::CodeLanguage code;
    const char* name;
};

// A language added here gets a row for each sample.
const Language kLanguages[] = {
    {SourceLanguage::Python, codegen::CodeLanguage::Python, "python"},
    {SourceLanguage::Java, codegen::CodeLanguage::Java, "java"},
    {SourceLanguage::C, codegen::CodeLanguage::C, "c"},
    {SourceLanguage::Cpp, codegen::CodeLanguage::Cpp, "cpp"},
    {SourceLanguage::CSharp, codegen::CodeLanguage::CSharp, "csharp"},
    {SourceLanguage::JavaScript, codegen::CodeLanguage::JavaScript, "javascript"},
};

const Language& LanguageOf(SourceLanguage l) {
    for (const Language& language : kLanguages)
        if (language.source == l) return language;
    // Not reached by the rows, which take their languages from the same table.
    return kLanguages[0];
}

/// The kinds and the nesting of a diagram, a run of statements counted as one: an element of
/// several lines is several statements in the code and comes back as one element each. A call
/// element that assigns the result is an assignment in the code, so it counts as a statement.
QString Shape(const NodeList& nodes) {
    QStringList out;
    for (const QString& line : test::Outline(nodes).split(u'\n', Qt::SkipEmptyParts)) {
        // The first capital is the letter for the kind; what stands before it is the indentation,
        // which is kept so that the nesting is compared too.
        const qsizetype at = line.indexOf(QRegularExpression(QStringLiteral("[A-Z]")));
        QString kind = line.left(at + 1);
        // Has to happen before the merging below, so that a call with a result joins the
        // statements next to it: "U c := f(x)" after "S a := 1" leaves a single "S".
        if (kind.endsWith(u'U') && line.contains(QStringLiteral(":="))) kind.back() = u'S';
        // Only statements of the same depth are merged, as the indentation is part of the compared
        // text. Two loops in a row stay two entries.
        if (out.isEmpty() || kind != out.back() || !kind.endsWith(u'S')) out << kind;
    }
    return out.join(u'\n');
}

/// The case branches with "sonst" last, where the code has its default.
void DefaultLast(NodeList& nodes) {
    for (auto& n : nodes) {
        // The partition is stable, so the other branches keep their order, which the comparison
        // relies on.
        std::stable_partition(n->branches.begin(), n->branches.end(),
                              [](const auto& b) { return b->Text() != u"sonst"; });
        for (NodeList* b : n->Blocks()) DefaultLast(*b);
        for (auto& b : n->branches) DefaultLast(b->body);
    }
}

/// The routine's name in a title `name(params)`.
QString NameOf(const QString& title) {
    // A title without a bracket is returned whole, because left() with -1 gives the entire string.
    return title.left(title.indexOf(u'(')).trimmed();
}

// Plays the user of a running program: hands out the prepared input lines one by one, ignores the
// prompt, and collects what is written. Once the lines are used up it reports the end of the
// input.
class Host final : public lang::RunHost {
public:
    explicit Host(QStringList lines) : mLines(std::move(lines)) {}
    std::optional<QString> ReadLine(const QString&) override {
        if (mLines.isEmpty()) return std::nullopt;
        return mLines.takeFirst();
    }
    void Write(const QString& text) override { output += text; }
    QString output;

private:
    QStringList mLines;
};

// Runs the first diagram, so the result must hold at least one. All the diagrams are added to the
// library before the start, so that calls between them can be resolved. The trees are cloned,
// which leaves the result untouched.
QString Run(const ImportResult& result, const QString& input) {
    lang::RoutineLibrary library;
    std::vector<const lang::RoutineLibrary::Routine*> routines;
    for (const ImportedDiagram& d : result.diagrams)
        routines.push_back(&library.Add(std::make_shared<const DiagramTree>(d.diagram.Clone())));
    QStringList lines = input.split(u'\n');
    // Splitting "3\n4\n" gives a third, empty line, which a program could read as input.
    if (input.endsWith(u'\n')) lines.removeLast();
    Host host(lines);
    lang::Interpreter interpreter(library, host);
    lang::RunOutcome outcome;
    // The outcome is filled in by reference and read right after, so the call has to return only
    // when the run is over.
    lang::Interpreter::RunWithDeepStack([&] { outcome = interpreter.Run(*routines.front()); });
    // An abnormal end becomes part of the output, so the comparison shows its report.
    if (!outcome.Ended()) host.output += QStringLiteral("<") + outcome.Report() + u'>';
    return host.output;
}

QString Outlines(const ImportResult& result) {
    QStringList out;
    for (const ImportedDiagram& d : result.diagrams)
        out << QStringLiteral("# ") + d.diagram.Title() + u'\n' + test::Outline(d.diagram.block);
    return out.join(u'\n');
}

}  // namespace

/// Every sample diagram exported by the code export and read back by the code import: the same
/// elements in the same nesting, the same titles, and it prints what the sample prints.
class TestExportRoundTrip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The column holds only the index of a sample. The test builds the samples anew and picks by
    // that index, so Samples() must give the same order each time.
    void sampleBackFromCode_data() {
        QTest::addColumn<SourceLanguage>("language");
        QTest::addColumn<int>("sample");
        const std::vector<samples::Sample> all = samples::Samples();
        for (const Language& l : kLanguages) {
            for (size_t i = 0; i < all.size(); ++i) {
                QTest::addRow("%s %s", l.name, qPrintable(all[i].name)) << l.source << int(i);
            }
        }
    }

    void sampleBackFromCode() {
        QFETCH(SourceLanguage, language);
        QFETCH(int, sample);
        // Moved out of a temporary list, so the test owns the sample and may reorder its branches
        // later.
        samples::Sample s = std::move(samples::Samples()[size_t(sample)]);
        std::vector<const DiagramTree*> diagrams;
        // These pointers refer into s.diagrams, which must not grow or shrink before the code is
        // generated.
        for (const DiagramTree& d : s.diagrams) diagrams.push_back(&d);
        codegen::CodeRequest request;
        request.language = LanguageOf(language).code;
        request.programName = s.name;
        const codegen::CodeResult code = codegen::GenerateCode(diagrams, request);
        QVERIFY(code.ok);

        const ImportResult back = ImportCode(code.code.toUtf8(), language, s.name);
        // The check macros return from the slot on failure, so the dump hangs on a guard that runs
        // on each way out. It uses the code and the result and has to be declared after both.
        const auto context = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "---- code:\n"
                                     << code.code << "\n---- imported:\n"
                                     << Outlines(back);
        });
        QVERIFY2(!back.error, qPrintable(back.error ? back.error->ToString() : QString()));
        QStringList warnings;
        for (const ImportMessage& w : back.warnings) warnings << w.ToString();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));

        QCOMPARE(int(back.diagrams.size()), int(s.diagrams.size()));
        // Done only after the export, which thus sees the branches in their own order. The
        // imported side is not touched.
        for (DiagramTree& d : s.diagrams) DefaultLast(d.block);
        QVERIFY(back.diagrams.front().isMain);
        // The expected failure applies to the very next check, so nothing may be put between the
        // two. Continue lets the routines and the run still be tested.
        if (language == SourceLanguage::Java && s.name == u"Fallauswahl")
            QEXPECT_FAIL("",
                         "Java's switch takes no long: a multi-way branch of one case is an if "
                         "in the code and comes back as a two-way branch",
                         Continue);
        QCOMPARE(Shape(back.diagrams.front().diagram.block), Shape(s.diagrams.front().block));
        for (size_t i = 1; i < s.diagrams.size(); ++i) {
            const QString title = s.diagrams[i].Title();
            // Routines are looked up by name, so their order in the code does not matter; the full
            // title with its parameters is compared afterwards.
            const auto found = std::find_if(
                back.diagrams.begin(), back.diagrams.end(),
                [&](const ImportedDiagram& d) { return !d.isMain && d.name == NameOf(title); });
            QVERIFY2(found != back.diagrams.end(), qPrintable(title));
            QCOMPARE(found->diagram.Title(), title);
            QCOMPARE(Shape(found->diagram.block), Shape(s.diagrams[i].block));
        }

        // The sample's stored output is the measure, so this also catches changes inside
        // expressions, which Shape does not look at.
        QCOMPARE(Run(back, s.input), s.output);
    }
};

// The interpreter and both converters run here without a QGuiApplication.
QTEST_GUILESS_MAIN(TestExportRoundTrip)
#include "tst_exportroundtrip.moc"
