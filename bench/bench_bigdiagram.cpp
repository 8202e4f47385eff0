// Times the work a big diagram costs: building, laying out, drawing, painting on screen,
// writing and reading it through the file encoding, and the undo history (recording a text
// edit, undo and redo with their layout and repaint, the history's memory after 1,000 text
// edits). Run it by hand:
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

#include "documents/documenthistory.h"
#include "documents/hostpanel.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "elements/statements.h"
#include "fileformat/documentfile.h"
#include "fileformat/documentrecord.h"
#include "fileformat/valuereader.h"
#include "fileformat/valuewriter.h"
#include "platform/paintersurface.h"
#include "platform/postqueue.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

// Fills `block` with `n` elements: statements, and every tenth a loop holding a few more.
int Fill(OT_STGRGRP* block, int n, int depth) {
    int made = 0;
    while (made < n) {
        if (depth < 4 && made % 10 == 9) {
            auto* loop = new OT_STGRWHILE(block, 0, 0, 100, 20);
            block->AppendChild(loop);
            made += 1 + Fill(loop->Body, std::min(8, n - made), depth + 1);
        } else {
            auto* s = new OT_STGRSEQ(block, 0, 0, 100, 20);
            s->TextWindow->SetText(QByteArrayLiteral("x := x + 1; eine Anweisung mit Text"));
            block->AppendChild(s);
            ++made;
        }
    }
    return made;
}

double Ms(QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

/// The diagram as a document's history sees it: font and panel placement, then the root.
struct HistoryDiagram : DocumentHistory::Subject {
    HistoryDiagram(OT_EXPANEL* p, OT_STGRBASE* r, QGraphicsView* v) : panel(p), root(r), view(v) {}
    void WriteHead(ValueWriter& writer) override {
        FontRecord::Of(panel->Font(), panel->FontColor()).Write(writer);
        RecordRect{panel->Left(), panel->Top(), panel->InnerWidth(), panel->InnerHeight()}.Write(
            writer);
    }
    void ReadHead(ValueReader& reader) override {
        FontRecord font;
        font.Read(reader);
        QFont f = panel->Font();
        font.ApplyTo(f);
        panel->SetFont(f, font.color);
        // As written: a diagram may be taller than a file's reader would take.
        const int left = reader.GetInteger();
        const int top = reader.GetInteger();
        const int width = reader.GetInteger();
        const int height = reader.GetInteger();
        panel->SetBounds(left, top, panel->Width(), panel->Height());
        panel->SetInnerWidth(width);
        panel->SetInnerHeight(height);
    }
    OT_STGRBASE* DiagramRoot() const override { return root; }
    void Restored() override { root->LayoutRoot(); }
    OT_EXPANEL* panel;
    OT_STGRBASE* root;
    QGraphicsView* view;
};

void Statements(OT_STGRGRP* block, QList<OT_STGRSEQ*>& out) {
    for (OT_STGRELEM* e = block->First(); e; e = e->Next) {
        if (auto* s = dynamic_cast<OT_STGRSEQ*>(e)) out.append(s);
        if (auto* loop = dynamic_cast<OT_STGRLOOP*>(e)) Statements(loop->Body, out);
    }
}

/// Text edits spread over the diagram: recording each, undoing and redoing them with the
/// layout and a repaint of the view, and the history's bytes after 1,000 of them.
void BenchHistory(OT_EXPANEL* panel, OT_STGRBASE* root, QGraphicsView* view) {
    HistoryDiagram diagram(panel, root, view);
    DocumentHistory history(diagram);
    history.Reset();
    QList<OT_STGRSEQ*> statements;
    Statements(root->Block, statements);
    constexpr int kEdits = 1000;
    constexpr int kTimed = 50;
    double record = 0;
    QElapsedTimer t;
    for (int i = 0; i < kEdits; ++i) {
        OT_STGRSEQ* s = statements[qsizetype(i) * 7919 % statements.size()];
        s->TextWindow->SetText(QByteArray("y := ") + QByteArray::number(i));
        root->LayoutRoot();
        history.NoteChange();
        t.restart();
        history.Settle();
        record += Ms(t);
    }
    FlushPostQueue();
    std::printf("history: record a text edit: %.3f ms (mean of %d)\n", record / kEdits, kEdits);
    const qint64 steps = history.StepBytes();
    std::printf(
        "history: memory after %d text edits: %.2f MB (%.0f bytes per step, %.2f MB for "
        "the last state and its map)\n",
        kEdits, history.MemoryBytes() / 1e6, double(steps) / kEdits,
        (history.MemoryBytes() - steps) / 1e6);
    double undo = 0;
    double redo = 0;
    double slowest = 0;
    for (int i = 0; i < kTimed; ++i) {
        t.restart();
        history.Undo();
        view->viewport()->repaint();
        const double ms = Ms(t);
        undo += ms;
        slowest = std::max(slowest, ms);
    }
    for (int i = 0; i < kTimed; ++i) {
        t.restart();
        history.Redo();
        view->viewport()->repaint();
        const double ms = Ms(t);
        redo += ms;
        slowest = std::max(slowest, ms);
    }
    std::printf(
        "history: undo with layout and repaint: %.2f ms, redo: %.2f ms (means of %d; "
        "slowest %.2f ms; whole rebuilds %d)\n",
        undo / kTimed, redo / kTimed, kTimed, slowest, history.FullRebuilds());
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
    const int made = Fill(root->Block, n, 0);
    Perform(root, SGM_REATTACH);
    std::printf("build %d elements: %.1f ms\n", made, Ms(t));

    t.restart();
    root->LayoutRoot();
    std::printf("first layout: %.1f ms (diagram %d x %d)\n", Ms(t), root->Width(), root->Height());
    t.restart();
    root->LayoutRoot();
    std::printf("second layout: %.1f ms\n", Ms(t));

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
        view.viewport()->repaint();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + 400);
    }
    std::printf("10 screen repaints while scrolling: %.1f ms\n", Ms(t));

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    t.restart();
    {
        ValueWriter w(&buffer);
        root->WriteData(w, 32767);
    }
    std::printf("write %lld bytes: %.1f ms\n", buffer.size(), Ms(t));
    buffer.seek(0);
    auto* panel2 = new OT_EXPANEL(nullptr);
    scene.addItem(panel2);
    auto* root2 = new OT_STGRBASE(panel2);
    panel2->HostControl(root2);
    t.restart();
    {
        ValueReader r(&buffer);
        root2->ReadData(r, 32767);
    }
    root2->LayoutRoot();
    std::printf("read and lay out again: %.1f ms\n", Ms(t));

    BenchHistory(panel, root, &view);

    // A file of this diagram, for trying the editor on it: ./kastenplaner /tmp/big.stg
    if (argc > 2) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (file.open(QIODevice::WriteOnly)) {
            ValueWriter w(&file);
            w.PutString(CurrentFormatTag());
            DocumentRecord record;
            record.window = RecordRect{0, 0, 600, 400};
            record.panel = RecordRect{10, 10, root->Width(), root->Height()};
            record.Write(w);
            root->WriteData(w, FormatVersions::Current);
        }
    }
    return 0;
}
