// Times the exports of big diagrams: SVG, PDF (printed pages and one page of the diagram's
// size) and PNG, each from the laid-out diagram to the finished file, for diagrams of a few
// sizes, so that the growth shows; each the best of three runs. Run it by hand:
//   ./build-release/bench_export [statements ...]      (default: 2000 20000)
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QTemporaryDir>
#include <cstdio>

#include "documents/hostpanel.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/statements.h"
#include "output/diagrampicture.h"
#include "output/export.h"
#include "output/printing.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

// Reading the timer does not stop it, so a second call on the same timer gives a later, larger
// figure; 1,500,000 ns come back as 1.5.
double Ms(QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

// QFileInfo reports size 0 for a file that does not exist, so an export that left nothing behind
// shows 0 KiB.
double FileKb(const QString& path) {
    return QFileInfo(path).size() / 1024.0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    RegisterStandardElements();
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) sizes << std::atoi(argv[i]);
    if (sizes.isEmpty()) sizes = {2000, 20000};
    QTemporaryDir dir;
    const DrawingTools tools{Pen{PenStyle::Solid, clBlack, 1}, Brush{BrushStyle::Solid, clBtnFace},
                             QFont(QStringLiteral("Arial"), 10)};
    const PageTexts texts = TextsOfPage(QStringLiteral("/tmp/gross.stg"), QStringLiteral("Ute"),
                                        QDateTime::currentDateTime());

    std::printf("%-12s %-22s %10s %10s %12s\n", "statements", "export", "ms", "ms/1000",
                "file KiB");
    for (int n : sizes) {
        QGraphicsScene scene;
        // The scene owns the panel from addItem on and deletes it at the end of this size's pass,
        // so the next size starts with an empty scene.
        auto* panel = new OT_EXPANEL(nullptr);
        scene.addItem(panel);
        auto* root = new OT_STGRBASE(panel);
        panel->HostControl(root);
        for (int i = 0; i < n; ++i) {
            auto* s = new OT_STGRSEQ(root->Block, 0, 0, 100, 20);
            s->TextWindow->SetText(QByteArrayLiteral("Schritt ") + QByteArray::number(i));
            root->Block->AppendChild(s);
        }
        // Sent once, after the whole list is appended and before the layout. Building and laying
        // out come before any timer starts, so no row counts them.
        Perform(root, SGM_REATTACH);
        root->LayoutRoot();
        // Built once per size and shared by the SVG, PDF and PNG rows; its construction is in none
        // of their times.
        const DiagramPicture picture(*root, tools, 96);

        // `run` writes the file it is given and returns an error text, empty on success. The
        // second figure is the time per 1,000 statements: 500 ms for 20,000 statements gives 25.0.
        // If it stays equal from size to size, the export grows linearly.
        auto row = [&](const char* what, const QString& file, const auto& run) {
            // The best of three runs: the machine's other work only ever adds time.
            double ms = 0;
            QString error;
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer t;
                t.start();
                error = run(file);
                // The first run sets the value, since the initial 0 would win every comparison.
                ms = i == 0 ? Ms(t) : std::min(ms, Ms(t));
            }
            std::printf("%-12d %-22s %10.1f %10.1f %12.0f%s\n", n, what, ms, ms * 1000.0 / n,
                        FileKb(file), error.isEmpty() ? "" : "  (failed)");
        };
        // The size starts each name and the suffixes keep the two PDFs and the two PNGs apart, so
        // no row overwrites another's file. The directory is removed when `dir` goes out of scope.
        const QString base = dir.filePath(QString::number(n));
        row("SVG", base + QStringLiteral(".svg"),
            [&](const QString& f) { return picture.WriteSvg(f); });
        row("PDF, printed pages", base + QStringLiteral("-seiten.pdf"), [&](const QString& f) {
            return picture.WritePdfPages(f, DiagramPicture::DefaultPageLayout(), texts,
                                         QFont(QStringLiteral("Arial"), 10));
        });
        row("PDF, one page", base + QStringLiteral(".pdf"),
            [&](const QString& f) { return picture.WritePdfPage(f); });
        row("PNG 100 %", base + QStringLiteral(".png"),
            [&](const QString& f) { return picture.WritePng(f, 100, false); });
        row("PNG 200 %, transparent", base + QStringLiteral("-200.png"),
            [&](const QString& f) { return picture.WritePng(f, 200, true); });
        // Unlike the rows above, this one does not use `picture`: each run draws the diagram anew
        // into a fresh metafile, so the drawing is part of the time. The tools are handed over
        // before the drawing starts.
        row("WMF", base + QStringLiteral(".wmf"), [&](const QString& f) {
            OT_WMF wmf(root->Width(), root->Height(), 96);
            wmf.TakeOverTools(tools);
            root->DrawTo(wmf.Surface(), QPoint(0, 0));
            return wmf.WriteToFile(f);
        });
        std::printf("%-12d %-22s %d x %d pixels\n", n, "diagram", root->Width(), root->Height());
    }
    return 0;
}
