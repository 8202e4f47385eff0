// Times a diagram run as a program against python3 running the same loop, in one run:
//   s := 0;  für i := 1 bis N:  s <- s + i mod 7;  Ausgabe s
// once with `kastenplaner --run` (the whole program: start, reading the file, the run), once
// in this process through the interpreter alone, and once as the same loop written for
// python3; each the best of three. Then it times single steps in the window's debugger on a
// diagram of 2,000 statements (from the key to the shown pause: variables, mark, scroll).
// Run it by hand from the release build:
//   ./build-release/bench_run [N]      (default: 3000000)
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "documents/documentwindow.h"
#include "documents/internalclipboard.h"
#include "documents/widgets/colorsdialog.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "language/interpreter.h"
#include "platform/postqueue.h"
#include "shell/mainwindow.h"
#include "shell/rundebugger.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

struct Timed {
    double ms = 0;
    QString output;
    bool ok = false;
};

/// The best of three runs of a program: the machine's other work only ever adds time.
Timed BestOfThree(const QString& program, const QStringList& arguments) {
    Timed best;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(program, arguments);
        p.closeWriteChannel();
        const bool finished = p.waitForFinished(600000);
        const double ms = t.nsecsElapsed() / 1e6;
        if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
        if (i == 0 || ms < best.ms) best.ms = ms;
        best.output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        best.ok = true;
    }
    return best;
}

class NoInput final : public lang::RunHost {
public:
    std::optional<QString> ReadLine(const QString&) override { return std::nullopt; }
    void Write(const QString& text) override { output += text; }
    QString output;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    RegisterStandardElements();
    TSTGRCLIPBOARD clipboard;
    const qint64 n = argc > 1 ? QByteArray(argv[1]).toLongLong() : 3000000;
    QTemporaryDir dir;

    // The diagram, saved as the editor saves it.
    const QByteArray loopText = "f\xFCr i := 1 bis " + QByteArray::number(n);  // code page 1252
    const QString file = dir.filePath(QStringLiteral("zaehlen.stg"));
    DiagramTree tree;
    {
        TMDIChild document(nullptr, QString(), 1, nullptr, TColorsDlg::BuiltInDefaults());
        OT_STGRGRP* top = document.Root()->Block;
        auto add = [](OT_STGRGRP* block, const char* className, const QByteArray& text) {
            OT_STGRELEM* e = CreateElementByName(className, block, 0, 0, 100, 20);
            e->TextWindow->SetText(text);
            block->AppendChild(e);
            return e;
        };
        document.Root()->TextWindow->SetText("zaehlen");
        add(top, "OT_STGRSEQ", "s := 0");
        auto* loop = static_cast<OT_STGRLOOP*>(add(top, "OT_STGRWHILE", loopText));
        add(loop->Body, "OT_STGRSEQ", "s <- s + i mod 7");
        add(top, "OT_STGRSEQ", "Ausgabe s");
        Perform(top, SGM_REATTACH, 0, 0);
        document.Root()->LayoutRoot();
        if (!document.WriteVodoFile(file).isEmpty()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        document.SetModified(false);
        FlushPostQueue();
    }
    tree.SetTitle(QStringLiteral("zaehlen"));
    tree.block.push_back(MakeNode(NodeKind::Statement, QStringLiteral("s := 0")));
    auto loop = std::make_unique<DiagramNode>(NodeKind::WhileLoop, loopText);
    loop->body.push_back(MakeNode(NodeKind::Statement, QStringLiteral("s <- s + i mod 7")));
    tree.block.push_back(std::move(loop));
    tree.block.push_back(MakeNode(NodeKind::Statement, QStringLiteral("Ausgabe s")));

    const QString script = QStringLiteral(
                               "s = 0\n"
                               "for i in range(1, %1 + 1):\n"
                               "    s = s + i % 7\n"
                               "print(s)\n")
                               .arg(n);

    const Timed ours =
        BestOfThree(QCoreApplication::applicationDirPath() + QStringLiteral("/kastenplaner"),
                    {QStringLiteral("--run"), file});
    const Timed python = BestOfThree(QStringLiteral("python3"), {QStringLiteral("-c"), script});

    // The interpreter alone, without starting a program and reading the file.
    double inside = 0;
    QString insideOutput;
    for (int i = 0; i < 3; ++i) {
        lang::RoutineLibrary library;
        const auto& main = library.Add(std::make_shared<DiagramTree>(tree.Clone()));
        NoInput host;
        lang::Interpreter interpreter(library, host);
        QElapsedTimer t;
        t.start();
        const lang::RunOutcome outcome = interpreter.Run(main);
        const double ms = t.nsecsElapsed() / 1e6;
        if (!outcome.Ended()) {
            std::fprintf(stderr, "%s\n", qPrintable(outcome.Report()));
            return 1;
        }
        if (i == 0 || ms < inside) inside = ms;
        insideOutput = host.output.trimmed();
    }

    std::printf("counting loop of %lld iterations of s <- s + i mod 7, best of three\n",
                static_cast<long long>(n));
    std::printf("%-34s %10s  %s\n", "run", "ms", "output");
    std::printf("%-34s %10.1f  %s\n", "kastenplaner --run (whole program)", ours.ms,
                ours.ok ? qPrintable(ours.output) : "(failed)");
    std::printf("%-34s %10.1f  %s\n", "the interpreter alone", inside, qPrintable(insideOutput));
    std::printf("%-34s %10.1f  %s\n", "python3", python.ms,
                python.ok ? qPrintable(python.output) : "(failed or missing)");
    if (ours.ok && python.ok) {
        std::printf("kastenplaner --run takes %.2f times python3's time (target: at most 1)%s\n",
                    ours.ms / python.ms, ours.output == python.output ? "" : "; OUTPUTS DIFFER");
    }

    // Stepping in the window: 2,000 statements, each step from the key to the shown pause.
    constexpr int kStatements = 2000;
    constexpr int kSteps = 200;
    double perStep = 0;
    {
        TMainForm window;
        window.resize(1280, 1024);
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowExposed(&window);
        RunDebugger* debugger = RunDebugger::AttachTo(window);
        TMDIChild* document = window.OpenDocument(QString());
        OT_STGRGRP* top = document->Root()->Block;
        for (int i = 0; i < kStatements; ++i) {
            OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", top, 0, 0, 100, 20);
            e->TextWindow->SetText(i == 0 ? QByteArray("x := 0") : QByteArray("x := x + 1"));
            top->AppendChild(e);
        }
        Perform(top, SGM_REATTACH, 0, 0);
        document->Root()->LayoutRoot();
        FlushPostQueue();
        QApplication::processEvents();
        auto step = [&] {
            debugger->StepItem->trigger();
            while (!debugger->IsPaused() && debugger->IsRunning())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        };
        step();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kSteps; ++i) step();
        perStep = t.nsecsElapsed() / 1e6 / kSteps;
        debugger->AbortItem->trigger();
        document->SetModified(false);
        document->Frame()->close();
        FlushPostQueue();
    }
    std::printf("a step in the window at %d statements: %.2f ms (target: under 5 ms)\n",
                kStatements, perStep);
    return ours.ok && python.ok && ours.output == python.output ? 0 : 1;
}
