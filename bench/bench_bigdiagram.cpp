// Times the work a big diagram costs: building, laying out, drawing, painting on screen, and
// writing and reading it through the file encoding. Run it by hand:
//   ./build-release/bench_bigdiagram [statements [file.stg to write]]
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <cstdio>

#include "bigdiagram.h"
#include "core/diagramcodec.h"
#include "core/documentfile.h"
#include "core/documentrecord.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "documents/hostpanel.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "elements/statements.h"
#include "platform/paintersurface.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

// Builds one nested diagram in a graphics scene and sends it through each stage in turn, printing
// a time after each. The order matters: the image and the optional file take their size from the
// laid-out diagram, and the second diagram is read from the bytes the first one wrote. One timer
// serves all stages; Ms reads it without restarting it, so a figure covers whatever runs between a
// restart and its printf.
double Ms(QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    RegisterStandardElements();
    const int n = argc > 1 ? std::atoi(argv[1]) : 5000;

    QGraphicsScene scene;
    auto* panel = new OT_EXPANEL(nullptr);
    scene.addItem(panel);
    auto* root = new OT_STGRBASE(panel);
    panel->HostControl(root);

    QElapsedTimer t;
    t.start();
    const int made = bench::BuildNested(root, n);
    // Counts towards the build figure, since the timer is read only after it.
    Perform(root, SGM_REATTACH);
    std::printf("build %d elements: %.1f ms\n", made, Ms(t));

    t.restart();
    root->LayoutRoot();
    std::printf("first layout: %.1f ms (diagram %d x %d)\n", Ms(t), root->Width(), root->Height());
    // Nothing changes between the two calls, so this figure is the cost of laying out a diagram
    // that is already laid out.
    t.restart();
    root->LayoutRoot();
    std::printf("second layout: %.1f ms\n", Ms(t));

    // The cap bounds the memory: RGB32 takes 4 bytes a pixel, so 1,000 x 20,000 pixels are 80 MB.
    // What lies below the cap is outside the rectangle given to the surface.
    QImage image(root->Width(), std::min(root->Height(), 20000), QImage::Format_RGB32);
    image.fill(Qt::white);
    t.restart();
    {
        QPainter p(&image);
        PainterSurface s(&p, image.rect());
        root->DrawTo(s, QPoint(0, 0));
    }
    std::printf("DrawTo onto an image: %.1f ms\n", Ms(t));

    QGraphicsView view(&scene);
    view.resize(1000, 800);
    view.show();
    QApplication::processEvents();
    t.restart();
    for (int i = 0; i < 10; ++i) {
        // repaint() paints at once, where several update() calls could merge into one paint.
        view.viewport()->repaint();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + 400);
    }
    std::printf("10 screen repaints while scrolling: %.1f ms\n", Ms(t));

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    t.restart();
    {
        ValueWriter w(&buffer);
        w.PutEncoded(ElementRecord::WriteWhole(root));
    }
    std::printf("write %lld bytes: %.1f ms\n", buffer.size(), Ms(t));
    // Writing left the position at the end, and the reader has to begin at the first byte.
    buffer.seek(0);
    auto* panel2 = new OT_EXPANEL(nullptr);
    scene.addItem(panel2);
    auto* root2 = new OT_STGRBASE(panel2);
    panel2->HostControl(root2);
    t.restart();
    {
        ValueReader r(&buffer);
        DiagramDocument document;
        DiagramCodec::ReadRoot(r, FormatVersions::Current, document);
        root2->FromTree(document.tree);
        root2->HoldReadWidths();
    }
    // Runs before the time is read, so the figure holds this layout and the release of the reader
    // and the document too.
    root2->LayoutRoot();
    std::printf("read and lay out again: %.1f ms\n", Ms(t));

    // A file of this diagram, for trying the editor on it: ./kastenplaner /tmp/big.stg
    if (argc > 2) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (file.open(QIODevice::WriteOnly)) {
            ValueWriter w(&file);
            // The tag and the record go before the diagram; the buffer above held the encoded
            // diagram alone.
            w.PutString(CurrentFormatTag());
            DocumentRecord record;
            record.window = RecordRect{0, 0, 600, 400};
            record.panel = RecordRect{10, 10, root->Width(), root->Height()};
            record.Write(w);
            w.PutEncoded(ElementRecord::WriteWhole(root));
        }
    }
    return 0;
}
