/*
 * Compares two ways of running the same small program: built and run by the tools of its language,
 * and imported as diagrams that the interpreter runs. AddRows supplies pairs of source file and
 * input, and Check handles one pair, taking the real program's output as the expected one. Built
 * programs stay in a temporary directory and their commands in a cache, so one object should serve
 * all rows of a test. Helpers report a failure to QTest and return an empty value, which callers
 * must check for.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "codeimport/codeimporter.h"
#include "language/interpreter.h"

namespace kp::test {

/// The teaching programs: each source (tests/codeimport/programs/<language>/) is imported and
/// its diagrams run by the interpreter; the source itself is built and run with its own
/// compiler or interpreter; both must print the same for the same input.
class TeachingPrograms {
public:
    TeachingPrograms(SourceLanguage language, const char* folder, const char* extension)
        : mLanguage(language),
          mFolder(QString::fromLatin1(folder)),
          mExtension(QString::fromLatin1(extension)) {}

    /// The rows of this language's test.
    void AddRows() const { AddRows(mFolder, mExtension); }

    /// One row: the source built and run, the imported diagrams run, the outputs compared.
    void Check() {
        QFETCH(QString, file);
        QFETCH(QString, input);
        const QString expected = RunSource(mLanguage, file, input);
        // A failure reported inside a helper does not leave this function, so it is asked for
        // after each helper and the row ends here.
        if (QTest::currentTestFailed()) return;
        // A program that prints nothing would make the comparison meaningless.
        QVERIFY(!expected.isEmpty());
        const QString actual = RunImported(mLanguage, file, input);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(actual, expected);
    }

    /// The rows every language shares: program (the file's base name in lower case), input.
    static void AddRows(const QString& folder, const QString& extension) {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("input");
        // The inputs aim at the edges: summe 0 skips its loop, noten 6 reaches the default, fib 0
        // and 1 do not recurse, and fakultaet 12 gives 479001600, the largest factorial that fits
        // into 32 bits.
        const struct {
            const char* program;
            const char* input;
        } rows[] = {
            {"summe", "5"},     {"summe", "0"},     {"ggt", "12\n18"},   {"ggt", "7\n5"},
            {"fakultaet", "5"}, {"fakultaet", "1"}, {"fakultaet", "12"}, {"noten", "1"},
            {"noten", "2"},     {"noten", "3"},     {"noten", "4"},      {"noten", "5"},
            {"noten", "6"},     {"fib", "0"},       {"fib", "1"},        {"fib", "10"},
            {"mix", "5"},       {"mix", "20"},
        };
        const QDir dir(
            QFileInfo(QFINDTESTDATA(QStringLiteral("programs/") + folder)).absoluteFilePath());
        for (const auto& r : rows) {
            QString name = QString::fromLatin1(r.program);
            // Java wants a file named after its class.
            if (extension == u"java") name[0] = name[0].toUpper();
            const QString file = dir.filePath(name + u'.' + extension);
            const QString input = QString::fromLatin1(r.input);
            QTest::addRow("%s %s", r.program, qPrintable(QString(input).replace(u'\n', u' ')))
                << file << input;
        }
    }

    /// What the imported diagrams print for the input; fails the test on a warning or error.
    static QString RunImported(SourceLanguage language, const QString& file, const QString& input) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            QTest::qFail(qPrintable(QStringLiteral("missing ") + file), __FILE__, __LINE__);
            return {};
        }
        const ImportResult result = ImportCode(f.readAll(), language, QFileInfo(file).baseName());
        QStringList problems;
        if (result.error) problems << result.error->ToString();
        for (const ImportMessage& w : result.warnings) problems << w.ToString();
        // Warnings fail the row just as errors do, and the first diagram must be the main program,
        // because that is the one run below.
        if (!problems.isEmpty() || result.diagrams.empty() || !result.diagrams.front().isMain) {
            QTest::qFail(qPrintable(problems.join(u'\n')), __FILE__, __LINE__);
            return {};
        }
        // Every diagram goes into the library before the run, so that the main program can call
        // the others. The addresses returned by Add are kept to start the first one.
        lang::RoutineLibrary library;
        std::vector<const lang::RoutineLibrary::Routine*> routines;
        for (const ImportedDiagram& d : result.diagrams)
            routines.push_back(
                &library.Add(std::make_shared<const DiagramTree>(d.diagram.Clone())));
        Host host(input.split(u'\n'));
        lang::Interpreter interpreter(library, host);
        lang::RunOutcome outcome;
        lang::Interpreter::RunWithDeepStack([&] { outcome = interpreter.Run(*routines.front()); });
        // A run that did not end adds its report to the output in angle brackets, so the
        // comparison in Check fails and shows the reason.
        if (!outcome.Ended()) host.output += QStringLiteral("<") + outcome.Report() + u'>';
        return host.output;
    }

    /// What the source prints for the input, built and run by the language's own tools.
    QString RunSource(SourceLanguage language, const QString& file, const QString& input) {
        // Each source is built once and its command reused: fakultaet has three inputs but is
        // compiled only for the first.
        QStringList command = mBuilt.value(file);
        if (command.isEmpty()) {
            command = Build(language, file);
            if (command.isEmpty()) return {};
            mBuilt.insert(file, command);
        }
        QProcess p;
        p.start(command.front(), command.mid(1));
        // The rows leave out the last newline; it is added so that a program reading whole lines
        // gets a complete last one.
        p.write((input + u'\n').toUtf8());
        // Closing the channel gives the program an end of input, so one that reads further does
        // not wait until the timeout.
        p.closeWriteChannel();
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            QTest::qFail(qPrintable(QStringLiteral("the program failed: ") +
                                    QString::fromUtf8(p.readAllStandardError())),
                         __FILE__, __LINE__);
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    // Feeds the interpreter the input lines in order and collects what it prints; once the lines
    // are used up, reading yields no value.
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

    // Runs a compiler and waits up to two minutes. The exit status is tested besides the exit
    // code, since the code means nothing after a crash.
    static bool Tool(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            QTest::qFail(
                qPrintable(program + QStringLiteral(" failed: ") +
                           QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput())),
                __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    // Returns the command that runs the program, with its arguments after it. Python and
    // JavaScript run straight from the source; the other languages are compiled into the temporary
    // directory first. An empty list means the build failed and Tool has already reported it.
    QStringList Build(SourceLanguage language, const QString& file) {
        const QString out = mDir.filePath(QFileInfo(file).baseName());
        switch (language) {
            case SourceLanguage::Python:
                return {QStringLiteral("python3"), file};
            case SourceLanguage::JavaScript:
                // The option -r loads stdin-prompt.cjs, which lies beside the sources, before the
                // program itself.
                return {QStringLiteral("node"), QStringLiteral("-r"),
                        QFileInfo(file).dir().filePath(QStringLiteral("stdin-prompt.cjs")), file};
            case SourceLanguage::C:
                if (!Tool(QStringLiteral("gcc"), {QStringLiteral("-o"), out, file})) return {};
                return {out};
            case SourceLanguage::Cpp:
                if (!Tool(QStringLiteral("g++"), {QStringLiteral("-o"), out, file})) return {};
                return {out};
            case SourceLanguage::Java:
                if (!Tool(QStringLiteral("javac"), {QStringLiteral("-d"), mDir.path(), file}))
                    return {};
                // Java is given a class name, not a path; it equals the base name because AddRows
                // capitalises the first letter of Java files.
                return {QStringLiteral("java"), QStringLiteral("-cp"), mDir.path(),
                        QFileInfo(file).baseName()};
            case SourceLanguage::CSharp:
                if (!Tool(QStringLiteral("mcs"),
                          {QStringLiteral("-out:") + out + QStringLiteral(".exe"), file}))
                    return {};
                return {QStringLiteral("mono"), out + QStringLiteral(".exe")};
        }
        return {};
    }

    SourceLanguage mLanguage;
    QString mFolder;
    QString mExtension;
    // Holds the compiled programs and is deleted with this object, so the cached commands are
    // valid only as long as it lives.
    QTemporaryDir mDir;
    // From the path of a source to the command that Build returned for it; failed builds are not
    // stored.
    QHash<QString, QStringList> mBuilt;
};

}  // namespace kp::test
