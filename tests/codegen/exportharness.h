/*
 * Turns generated source text into verdicts: the programs are written to a temporary directory,
 * built there, then run with their input. BuildAndRun chooses the commands per language and hands
 * them to RunAll, which keeps a few processes going and reports back by index. That index ties a
 * process to its entry in the program list, so the command lists must keep the order of the
 * programs. Builds have to finish before the runs start, because the runs use the files the builds
 * leave in the directory.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "codegen/codegenerator.h"

/// Builds exported programs with the commands the export promises and runs them: many
/// programs at once, a few processes in parallel, so a language's table costs a few seconds.
namespace kp::harness {

using codegen::CodeLanguage;

/// One program to build and run.
struct Program {
    QString name;     ///< the file's base name (Java's class)
    QString code;     ///< what the export wrote
    QString input;    ///< standard input
    QString output;   ///< what it must print
    QString built;    ///< filled in: the compiler's complaints
    QString printed;  ///< filled in: standard output, then standard error if any
    bool ok = false;  ///< filled in: built without a warning and ran to its end
};

// A command line kept as separate parts, so file names with spaces need no shell quoting.
struct Command {
    QString program;
    QStringList arguments;
};

// Falls back to the bare name when the search path has no such executable, so the result is never
// empty for a name that isn't.
inline QString Tool(const QString& name) {
    const QString path = QStandardPaths::findExecutable(name);
    return path.isEmpty() ? name : path;
}

/// Runs commands, up to `parallel` at a time; `done(i, process)` is called for each.
inline void RunAll(const std::vector<Command>& commands, const QString& directory,
                   const std::vector<QString>& inputs,
                   const std::function<void(size_t, QProcess&)>& done, int parallel = 4) {
    // Index of the next command to start; everything below it is running or already reported.
    size_t next = 0;
    std::vector<std::pair<size_t, std::unique_ptr<QProcess>>> running;
    // Refills the free places, then waits and collects. With six commands and four places, 0 to 3
    // start at once and 4 starts only after one of them has been erased.
    while (next < commands.size() || !running.empty()) {
        while (next < commands.size() && int(running.size()) < parallel) {
            auto p = std::make_unique<QProcess>();
            p->setWorkingDirectory(directory);
            p->start(commands[next].program, commands[next].arguments);
            // The input list may be shorter than the commands; the builds pass an empty one and
            // get no input.
            if (next < inputs.size()) p->write(inputs[next].toUtf8());
            // Ends standard input after the text, so a program that reads on sees end of file
            // instead of waiting.
            p->closeWriteChannel();
            running.emplace_back(next, std::move(p));
            ++next;
        }
        // Blocks on the oldest process, which avoids a busy loop while nothing has ended.
        running.front().second->waitForFinished(120000);
        for (auto it = running.begin(); it != running.end();) {
            if (it->second->state() == QProcess::NotRunning) {
                // The callback must read the output now, since erasing the entry destroys the
                // process. Calls come in the order of finishing, hence the index.
                done(it->first, *it->second);
                it = running.erase(it);
            } else {
                ++it;
            }
        }
    }
}

/// Writes, builds and runs `programs` in `l`; each gets `built`, `printed` and `ok`.
inline void BuildAndRun(CodeLanguage l, std::vector<Program>& programs) {
    // Deletes the directory with its sources and executables when this function returns, so it has
    // to outlive both RunAll calls.
    QTemporaryDir dir;
    // A failed QVERIFY returns from this function at once; the programs then keep `ok` false.
    QVERIFY(dir.isValid());
    const QString d = dir.path();
    for (const Program& p : programs) {
        // The file closes at the end of each round, which flushes the source before a compiler
        // opens it.
        QFile f(QDir(d).filePath(p.name + QLatin1Char('.') + codegen::Extension(l)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(p.code.toUtf8());
    }
    // Starts out true, so languages without a build step go straight to their run.
    std::vector<bool> built(programs.size(), true);
    auto complaints = [&](size_t i, QProcess& p, bool warningsFail) {
        const QString said =
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        // Compiler output is kept even for a successful build.
        programs[i].built += said;
        bool warned = p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0;
        // Needed where the compiler ends with code 0 in spite of warnings; the other builds turn
        // warnings into errors by an option.
        if (warningsFail && said.contains(QStringLiteral("Warning:"))) warned = true;
        if (warned) built[i] = false;
    };
    std::vector<Command> builds;
    const auto file = [&](const Program& p) -> QString {
        return p.name + QLatin1Char('.') + codegen::Extension(l);
    };
    switch (l) {
        case CodeLanguage::Java: {
            // One compiler run for every class.
            Command c{
                Tool(QStringLiteral("javac")),
                {QStringLiteral("-encoding"), QStringLiteral("UTF-8"), QStringLiteral("-Xlint:all"),
                 QStringLiteral("-Werror"), QStringLiteral("-d"), QStringLiteral("classes")}};
            for (const Program& p : programs) c.arguments << file(p);
            QProcess javac;
            javac.setWorkingDirectory(d);
            javac.start(c.program, c.arguments);
            javac.waitForFinished(300000);
            const QString said =
                QString::fromUtf8(javac.readAllStandardOutput() + javac.readAllStandardError());
            // Warnings also end up here, because -Werror gives them a failing exit code.
            if (javac.exitCode() != 0 || javac.exitStatus() != QProcess::NormalExit) {
                // Which file failed is told by the compiler's message.
                for (size_t i = 0; i < programs.size(); ++i)
                    if (said.contains(file(programs[i])) || said.isEmpty()) {
                        // Only programs whose file name occurs in the message are marked; with an
                        // empty message nothing can be told apart, so all are.
                        built[i] = false;
                        programs[i].built = said;
                    }
                // A failure that names no source file, such as a bad option, is charged to every
                // program rather than lost.
                bool any = false;
                for (bool b : built) any = any || !b;
                if (!any)
                    for (size_t i = 0; i < programs.size(); ++i)
                        built[i] = false, programs[i].built = said;
            }
            break;
        }
        case CodeLanguage::C:
            // The -lm follows the source file because the linker may pass over a library listed
            // before the code that needs it.
            for (const Program& p : programs)
                builds.push_back({Tool(QStringLiteral("gcc")),
                                  {QStringLiteral("-std=c11"), QStringLiteral("-Wall"),
                                   QStringLiteral("-Wextra"), QStringLiteral("-Werror"), file(p),
                                   QStringLiteral("-lm"), QStringLiteral("-o"), p.name}});
            break;
        case CodeLanguage::Cpp:
            for (const Program& p : programs)
                builds.push_back({Tool(QStringLiteral("g++")),
                                  {QStringLiteral("-std=c++17"), QStringLiteral("-Wall"),
                                   QStringLiteral("-Wextra"), QStringLiteral("-Werror"), file(p),
                                   QStringLiteral("-o"), p.name}});
            break;
        case CodeLanguage::CSharp:
            for (const Program& p : programs)
                builds.push_back(
                    {Tool(QStringLiteral("mcs")),
                     {QStringLiteral("-warnaserror+"),
                      QString(QStringLiteral("-out:") + p.name + QStringLiteral(".exe")),
                      file(p)}});
            break;
        case CodeLanguage::Pascal:
            // No output option is given: the run step expects the executable under the program's
            // base name.
            for (const Program& p : programs)
                builds.push_back({Tool(QStringLiteral("fpc")), {QStringLiteral("-vw"), file(p)}});
            break;
        // Python and JavaScript have nothing to build, so `builds` stays empty and RunAll returns
        // at once.
        default:
            break;
    }
    RunAll(builds, d, {},
           [&](size_t i, QProcess& p) { complaints(i, p, l == CodeLanguage::Pascal); });

    std::vector<Command> runs;
    std::vector<QString> inputs;
    // A run is queued even for a program whose build failed, so that commands, inputs and programs
    // share one index.
    for (const Program& p : programs) {
        inputs.push_back(p.input);
        switch (l) {
            case CodeLanguage::Python:
                // Python's warnings become exceptions, which fail the run as a compiler warning
                // fails a build.
                runs.push_back({Tool(QStringLiteral("python3")),
                                {QStringLiteral("-W"), QStringLiteral("error"), file(p)}});
                break;
            case CodeLanguage::JavaScript:
                runs.push_back({Tool(QStringLiteral("node")), {file(p)}});
                break;
            case CodeLanguage::Java:
                runs.push_back({Tool(QStringLiteral("java")),
                                {QStringLiteral("-cp"), QStringLiteral("classes"), p.name}});
                break;
            case CodeLanguage::CSharp:
                runs.push_back(
                    {Tool(QStringLiteral("mono")), {QString(p.name + QStringLiteral(".exe"))}});
                break;
            default:
                // The full path is needed, since a bare name would be looked up in the search path
                // and not in the temporary directory.
                runs.push_back({QDir(d).filePath(p.name), {}});
                break;
        }
    }
    RunAll(runs, d, inputs, [&](size_t i, QProcess& p) {
        // Drops the result of a run without a good build; `printed` stays empty and `ok` false.
        if (!built[i]) return;
        programs[i].printed = QString::fromUtf8(p.readAllStandardOutput());
        const QString errors = QString::fromUtf8(p.readAllStandardError());
        // Text on standard error fails the program even when it exits with 0.
        programs[i].ok =
            p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && errors.isEmpty();
        if (!errors.isEmpty()) programs[i].printed += QStringLiteral("\n[stderr] ") + errors;
    });
}

}  // namespace kp::harness
