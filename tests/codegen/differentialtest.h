/*
 * Uses the interpreter's output as the expected text for the compiled export of the same diagrams.
 * RandomDiagrams grows the routines recursively from one generator, and DifferentialDiagrams puts
 * the main diagram before them and the routine h after them. CheckDifferential interprets first,
 * then generates, builds and runs the code and compares the lines. The main diagram must stay
 * first, because the front routine is the one started. A test program gets its test class from
 * KP_DIFFERENTIAL_TEST.
 */
#pragma once

#include <QRandomGenerator>
#include <QTest>

#include "exportharness.h"
#include "language/interpreter.h"

/// Random diagrams run by the interpreter and by the program a language exports: the same
/// lines. The diagrams are routines of one main program, so one compiler run covers them all;
/// each language is a test program of its own, so that the languages build in parallel.
namespace kp::harness {

/// Random diagrams of whole numbers: arithmetic with div and mod, comparisons, bounded nested
/// loops, multi-way branches on small numbers and a routine call. Every one ends, and no
/// divisor is 0.
class RandomDiagrams {
public:
    // The draws come from this one generator in sequence, so adding or removing a draw changes the
    // diagrams that follow.
    explicit RandomDiagrams(quint32 seed) : random_(seed) {}

    DiagramTree Make(int index) {
        DiagramTree d;
        d.SetTitle(QStringLiteral("fall%1").arg(index));
        // One statement node with three lines. The start values are -5 to 4 for a, 0 to 9 for b
        // and 1 to 10 for c, so no variable is read before it is set.
        d.block.push_back(
            MakeNode(NodeKind::Statement, QStringLiteral("a := %1\r\nb := %2\r\nc := %3")
                                              .arg(Small() - 5)
                                              .arg(Small())
                                              .arg(Small() + 1)));
        d.block = Append(std::move(d.block), Statements(2, 0));
        // Shows the final state and gives each diagram at least one output line, which the line
        // count in CheckDifferential relies on.
        d.block.push_back(
            MakeNode(NodeKind::Statement, QStringLiteral("Ausgabe a, \" \", b, \" \", c")));
        return d;
    }

private:
    int Small() { return int(random_.bounded(10)); }
    QString Var() { return QString(QLatin1Char("abc"[random_.bounded(3)])); }

    QString Expr(int depth) {
        // Depth 0 forces a leaf, so the recursion ends; above that, one draw in three makes a
        // leaf. A number leaf lies between -9 and 9.
        if (depth == 0 || random_.bounded(3) == 0)
            return random_.bounded(2) ? Var() : QString::number(int(random_.bounded(19)) - 9);
        const QString x = Expr(depth - 1), y = Expr(depth - 1);
        switch (random_.bounded(6)) {
            case 0:
                return QStringLiteral("(%1 + %2)").arg(x, y);
            case 1:
                return QStringLiteral("(%1 - %2)").arg(x, y);
            case 2:
                return QStringLiteral("(%1 * %2)").arg(x, y);
            case 3:
                // The divisor is at least 1 here and at least 2 for mod below. For a right side of
                // -3 they are 4 and 5, for 0 they are 1 and 2.
                return QStringLiteral("(%1 div (abs(%2) + 1))").arg(x, y);
            case 4:
                return QStringLiteral("(%1 mod (abs(%2) + 2))").arg(x, y);
            default:
                return QStringLiteral("h(%1)").arg(x);
        }
    }
    /// A comparison of a variable with a number or a variable (itself too), now and then of
    /// two numbers: none may draw a compiler's warning.
    QString Condition() {
        static const char* ops[] = {"<", "<=", ">", ">=", "=", "<>"};
        QString left = Var();
        // One left side in eight becomes a number, and half of the right sides are variables, so
        // 1/8 * 1/2 = 1/16 of the comparisons have two numbers.
        if (random_.bounded(8) == 0) left = QString::number(int(random_.bounded(19)) - 9);
        QString right = QString::number(int(random_.bounded(19)) - 9);
        if (random_.bounded(2)) right = Var();
        QString c =
            QStringLiteral("%1 %2 %3").arg(left, QLatin1String(ops[random_.bounded(6)]), right);
        if (random_.bounded(4) == 0) c = QStringLiteral("%1 und nicht (c > 3)").arg(c);
        return c;
    }
    /// An assignment kept small, so that no product overflows.
    QString Assign() { return QStringLiteral("%1 := %2 mod 1000").arg(Var(), Expr(2)); }

    static NodeList Append(NodeList a, NodeList b) {
        for (auto& n : b) a.push_back(std::move(n));
        return a;
    }

    NodeList Statements(int count, int depth) {
        NodeList out;
        for (int i = 0; i < count; ++i) {
            // From depth 2 on there are just assignments, which ends the recursion. Above that,
            // draws 0 and 6 both fall to the default, so two in seven are assignments.
            const int kind = depth >= 2 ? 0 : int(random_.bounded(7));
            switch (kind) {
                case 1: {
                    // The depth is part of the counter's name, so a nested loop uses i1 inside i0.
                    // The start is 0 to 2 and the end 0 to 3; a start above the end, such as 2 bis
                    // 0, tries the loop that has nothing to count.
                    auto loop = MakeNode(NodeKind::WhileLoop, QStringLiteral("für i%1 := %2 bis %3")
                                                                  .arg(depth)
                                                                  .arg(Small() % 3)
                                                                  .arg(Small() % 4));
                    loop->body = Statements(2, depth + 1);
                    out.push_back(std::move(loop));
                    break;
                }
                case 2: {
                    auto branch = MakeNode(NodeKind::TwoWayBranch, Condition());
                    branch->yes = Statements(1, depth + 1);
                    // Half of the branches have no statements on the other side.
                    if (random_.bounded(2)) branch->no = Statements(1, depth + 1);
                    out.push_back(std::move(branch));
                    break;
                }
                case 3: {
                    // The selector is 0 to 3, and the cases cover 0, 1 and 2. A 3 goes to "sonst"
                    // or, when that branch is left out, matches nothing.
                    auto multi = MakeNode(NodeKind::MultiWayBranch,
                                          QStringLiteral("abs(%1) mod 4").arg(Var()));
                    auto b1 = MakeNode(NodeKind::CaseBranch, QStringLiteral("0, 1"));
                    b1->body = Statements(1, depth + 1);
                    auto b2 = MakeNode(NodeKind::CaseBranch, QStringLiteral("2"));
                    b2->body = Statements(1, depth + 1);
                    multi->branches.push_back(std::move(b1));
                    multi->branches.push_back(std::move(b2));
                    if (random_.bounded(2)) {
                        auto b3 = MakeNode(NodeKind::CaseBranch, QStringLiteral("sonst"));
                        b3->body = Statements(1, depth + 1);
                        multi->branches.push_back(std::move(b3));
                    }
                    out.push_back(std::move(multi));
                    break;
                }
                case 4: {
                    // A counter bounds the loop, whatever the body does.
                    const QString k = QStringLiteral("k%1").arg(depth);
                    // Set to 0 before the loop, because a later loop at the same depth uses the
                    // same name again.
                    out.push_back(MakeNode(NodeKind::Statement, k + QStringLiteral(" := 0")));
                    // The limit is 1 to 3. With "bis k0 >= 2" the body runs twice, as the counter
                    // goes up at the end of each pass.
                    auto repeat =
                        MakeNode(NodeKind::RepeatLoop,
                                 QStringLiteral("bis %1 >= %2").arg(k).arg(Small() % 3 + 1));
                    repeat->body = Statements(1, depth + 1);
                    repeat->body.push_back(
                        MakeNode(NodeKind::Statement, QStringLiteral("%1 := %1 + 1").arg(k)));
                    out.push_back(std::move(repeat));
                    break;
                }
                case 5:
                    // The condition is printed as a value, so the exported program must also write
                    // truth values as the interpreter does.
                    out.push_back(MakeNode(
                        NodeKind::Statement,
                        QStringLiteral("Ausgabe %1, \" \", %2").arg(Expr(2), Condition())));
                    break;
                default:
                    out.push_back(MakeNode(NodeKind::Statement, Assign()));
            }
        }
        return out;
    }

    QRandomGenerator random_;
};

// Gathers the output in one string. Its input is at an end from the start, which is enough because
// the generated diagrams read nothing.
class Collect final : public lang::RunHost {
public:
    QString output;
    std::optional<QString> ReadLine(const QString&) override { return std::nullopt; }
    void Write(const QString& text) override { output += text; }
};

/// The main program calling every random diagram, the diagrams and their routine.
inline std::vector<std::shared_ptr<DiagramTree>> DifferentialDiagrams() {
    constexpr int kDiagrams = 300;
    // The fixed seed makes a failure repeatable: the next run of the same test program builds the
    // same diagrams.
    RandomDiagrams random(20261225);
    std::vector<std::shared_ptr<DiagramTree>> out;
    auto main = std::make_shared<DiagramTree>();
    main->SetTitle(QStringLiteral("Zufall"));
    for (int i = 0; i < kDiagrams; ++i)
        main->block.push_back(MakeNode(NodeKind::Subroutine, QStringLiteral("fall%1()").arg(i)));
    out.push_back(main);
    for (int i = 0; i < kDiagrams; ++i)
        out.push_back(std::make_shared<DiagramTree>(random.Make(i)));
    auto h = std::make_shared<DiagramTree>();
    h->SetTitle(QStringLiteral("h(p)"));
    // The remainder keeps the result below 97 in size. For p = 40 it is 121 mod 97 = 24.
    h->block.push_back(MakeNode(NodeKind::Statement, QStringLiteral("zurück (p * 3 + 1) mod 97")));
    out.push_back(h);
    return out;
}

// The checks return from this function at the first failure, so code that failed to generate is
// not built.
inline void CheckDifferential(CodeLanguage language) {
    const auto diagrams = DifferentialDiagrams();
    lang::RoutineLibrary library;
    for (const auto& d : diagrams) library.Add(d);
    Collect host;
    lang::Interpreter interpreter(library, host);
    lang::RunOutcome outcome;
    // The lambda fills the local outcome by reference, which is read right after the call.
    lang::Interpreter::RunWithDeepStack(
        [&] { outcome = interpreter.Run(*library.Routines().front()); });
    QVERIFY2(outcome.Ended(), qPrintable(outcome.Report()));
    const QString expected = host.output;
    // Of the 302 diagrams, the main one and h print nothing themselves, so at least 300 lines are
    // due. This keeps a nearly empty output from counting as agreement.
    QVERIFY(expected.count(QLatin1Char('\n')) >= qsizetype(diagrams.size()) - 2);

    // The generator gets plain pointers; diagrams keeps the trees alive until the end of the
    // function.
    std::vector<const DiagramTree*> pointers;
    for (const auto& d : diagrams) pointers.push_back(d.get());
    codegen::CodeRequest request;
    request.language = language;
    request.programName = QStringLiteral("Zufall");
    const codegen::CodeResult r = codegen::GenerateCode(pointers, request);
    QStringList findings;
    for (const auto& f : r.findings) findings << f.Describe();
    QVERIFY2(r.ok, qPrintable(findings.join(QStringLiteral("; "))));
    std::vector<Program> programs{
        {QStringLiteral("Zufall"), r.code, QString(), expected, {}, {}, false}};
    // Fills in the results of the entries: ok, built and printed are read from the same vector
    // afterwards.
    BuildAndRun(language, programs);
    const Program& p = programs.front();
    // Long texts are cut to the first 3000 characters of built and the last 2000 of printed.
    QVERIFY2(p.ok, qPrintable(p.built.left(3000) + p.printed.right(2000)));
    const QStringList got = p.printed.split(QLatin1Char('\n'));
    const QStringList want = expected.split(QLatin1Char('\n'));
    // Goes line by line first, so a failure names the first line that differs. The sizes are
    // compared afterwards, which catches lines that are missing or extra at the end.
    for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
        QVERIFY2(got[i] == want[i],
                 qPrintable(
                     QStringLiteral("line %1: %2 instead of %3").arg(i + 1).arg(got[i], want[i])));
    QCOMPARE(got.size(), want.size());
}

}  // namespace kp::harness

// Expands to the test class alone. The test program that uses it still needs its own QTEST_MAIN
// and the include of its moc file, since the class holds Q_OBJECT.
#define KP_DIFFERENTIAL_TEST(Class, language)                \
    class Class : public QObject {                           \
        Q_OBJECT                                             \
    private Q_SLOTS:                                         \
        void randomDiagramsPrintWhatTheInterpreterPrints() { \
            kp::harness::CheckDifferential(language);        \
        }                                                    \
    };
