// Times what opening an .nsd file costs: the reader on files of 2,000 and 20,000 elements (and
// the writer beside it), and opening the file in the main window as a user does (reading,
// building the elements, laying out, the first paint), each figure the best of a few runs.
// Run it by hand (offscreen or on an X server):
//   QT_QPA_PLATFORM=offscreen ./build-release/bench_nsd [elements ...]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "codegen/nsdwriter.h"
#include "codeimport/nsdreader.h"
#include "documents/diagramview.h"
#include "documents/documentwindow.h"
#include "documents/internalclipboard.h"
#include "elements/classregistry.h"
#include "platform/postqueue.h"
#include "shell/mainwindow.h"

using namespace kp;

namespace {

/// Fills `block` with `n` elements as a teacher's big diagram holds them: statements of two
/// lines, every tenth a counting loop and every twenty-fifth a two-way branch holding a few more,
/// down to a depth of four. Returns the elements made.
int Fill(NodeList& block, int n, int depth) {
    int made = 0;
    while (made < n) {
        if (depth < 4 && made % 25 == 24 && n - made > 4) {
            auto branch = MakeNode(NodeKind::TwoWayBranch, QStringLiteral("x mod 3 = 0"));
            made += 1;
            const int inner = std::min(6, n - made);
            made += Fill(branch->yes, inner / 2, depth + 1);
            made += Fill(branch->no, inner - inner / 2, depth + 1);
            block.push_back(std::move(branch));
        } else if (depth < 4 && made % 10 == 9) {
            auto loop = MakeNode(NodeKind::WhileLoop, QStringLiteral("für i := 1 bis 10"));
            made += 1 + Fill(loop->body, std::min(8, n - made - 1), depth + 1);
            block.push_back(std::move(loop));
        } else {
            block.push_back(MakeNode(NodeKind::Statement,
                                     QStringLiteral("x := x + 1\r\nAusgabe \"eine Zeile\", x")));
            ++made;
        }
    }
    return made;
}

template <class Run>
double BestMs(int times, Run run) {
    double best = -1;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

/// Opens the file in the main window until its first paint; returns the milliseconds, or -1.
double OpenInWindow(TMainForm& main, const QString& file) {
    QElapsedTimer t;
    t.start();
    TMDIChild* doc = main.OpenDocument(file);
    if (!doc) return -1;
    FlushPostQueue();
    QApplication::processEvents();
    doc->View()->viewport()->repaint();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    doc->SetModified(false);
    doc->Frame()->close();
    FlushPostQueue();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    RegisterStandardElements();
    TSTGRCLIPBOARD clipboard;
    TMainForm main;
    main.resize(1280, 1024);
    main.show();
    QApplication::setActiveWindow(&main);
    if (!QTest::qWaitForWindowExposed(&main))
        std::fprintf(stderr, "the main window is not shown\n");
    QTemporaryDir dir;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (std::atoi(argv[i]) > 0) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {2000, 20000};

    std::printf("%-24s %8s %9s %9s %12s\n", ".nsd file", "KB", "read ms", "write ms", "open ms");
    for (int n : sizes) {
        DiagramTree tree;
        Fill(tree.block, n, 0);
        QByteArray file;
        const double writeMs = BestMs(5, [&] { file = NsdWriter::Write(tree); });
        QString error;
        std::optional<NsdImport> read;
        const double readMs = BestMs(5, [&] { read = NsdReader::Read(file, error); });
        if (!read) {
            std::printf("%d elements: %s\n", n, qPrintable(error));
            return 1;
        }
        const QString path = dir.filePath(QStringLiteral("plan.nsd"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) return 1;
        out.close();
        double openMs = -1;
        for (int i = 0; i < 3; ++i) {
            const double ms = OpenInWindow(main, path);
            if (ms >= 0 && (openMs < 0 || ms < openMs)) openMs = ms;
        }
        std::printf(
            "%-24s %8.0f %9.1f %9.1f %12.1f%s\n", qPrintable(QStringLiteral("%1 elements").arg(n)),
            double(file.size()) / 1024, readMs, writeMs, openMs,
            n == 20000
                ? (openMs >= 0 && openMs < 1000 ? "  met (under 1000)" : "  MISSED (under 1000)")
                : "");
    }
    std::printf(
        "open: the file opened in the main window until its first paint; target: a "
        "20,000-element file in under a second\n");
    return 0;
}
