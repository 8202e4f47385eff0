/*
 * Runs each sample through the interpreter and compares what it prints with the output recorded
 * for that sample. A data row carries only the sample's index, and the test fetches the table
 * again to reach its diagrams. These are cloned into a routine library, the first routine is run
 * against a host that feeds the sample's input line by line, and the run must have ended before
 * its output is compared.
 */
#include <QTest>

#include "language/interpreter.h"
#include "samplediagrams.h"

using namespace kp;

namespace {

class Lines final : public lang::RunHost {
public:
    explicit Lines(const QString& input) : input_(input.split(QLatin1Char('\n'))) {
        // A newline at the end of the input leaves an empty last piece that is no line to read:
        // "3\n4\n" splits into "3", "4" and "" and keeps two.
        if (input_.size() > 0 && input_.last().isEmpty()) input_.removeLast();
    }
    QString output;
    std::optional<QString> ReadLine(const QString&) override {
        if (input_.isEmpty()) return std::nullopt;
        return input_.takeFirst();
    }
    void Write(const QString& text) override { output += text; }

private:
    QStringList input_;
};

}  // namespace

/// The sample diagrams every export is measured against print, run by the interpreter, what
/// their table says: the table is the interpreter's meaning, not a guess of it.
class TestSampleDiagrams : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void interpreterPrintsTheTablesOutput_data() {
        QTest::addColumn<int>("index");
        const auto samples = samples::Samples();
        for (size_t i = 0; i < samples.size(); ++i)
            QTest::newRow(qPrintable(samples[i].name)) << int(i);
    }
    void interpreterPrintsTheTablesOutput() {
        QFETCH(int, index);
        const samples::Sample sample = std::move(samples::Samples()[size_t(index)]);
        lang::RoutineLibrary library;
        for (const DiagramTree& d : sample.diagrams)
            library.Add(std::make_shared<DiagramTree>(d.Clone()));
        Lines host(sample.input);
        lang::Interpreter interpreter(library, host);
        lang::RunOutcome outcome;
        lang::Interpreter::RunWithDeepStack(
            [&] { outcome = interpreter.Run(*library.Routines().front()); });
        QVERIFY2(outcome.Ended(), qPrintable(outcome.Report()));
        QCOMPARE(host.output, sample.output);
    }
};

QTEST_GUILESS_MAIN(TestSampleDiagrams)
#include "tst_samplediagrams.moc"
