// Opening a big diagram gives the same diagram every time, however often the loading progress
// lets the program handle its events while the file is read.

#include <functional>

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "core/diagramcodec.h"
#include "documents/diagramview.h"
#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "documents/loadingprogress.h"
#include "elements/block.h"
#include "elements/diagramroot.h"
#include "platform/messages.h"
#include "platform/paintersurface.h"
#include "shell/mainwindow.h"
#include "support/bytes.h"
#include "support/mainwindowfixture.h"
#include "texts/textwindow.h"

using namespace kp;
using kp::test::ReadAll;
using kp::test::WriteAll;

namespace {

/// `n` statements, every seventh a while loop holding two more.
NodeList Statements(int n, const QString& text) {
    NodeList out;
    for (int i = 0; i < n; ++i) {
        if (i % 7 == 6) {
            auto loop = MakeNode(NodeKind::WhileLoop, QStringLiteral("solange %1").arg(i));
            loop->barWidth = 20 + i % 5;
            loop->body.push_back(MakeNode(NodeKind::Statement, text));
            loop->body.push_back(MakeNode(NodeKind::Subroutine, text));
            out.push_back(std::move(loop));
        } else {
            out.push_back(MakeNode(NodeKind::Statement, QStringLiteral("%1 %2").arg(text).arg(i)));
        }
    }
    return out;
}

/// A big diagram: a two-way branch at the top whose sides are long and of different length,
/// a multi-way branch under it, and a long tail.
DiagramDocument BigDocument(int n) {
    DiagramDocument doc;
    doc.record.window = RecordRect{10, 10, 500, 400};
    doc.record.font = FontRecord{"Arial", -13, 0, 0, 0};
    doc.record.panel = RecordRect{10, 10, 300, 200};
    doc.tree.title = "Gross";
    auto branch = MakeNode(NodeKind::TwoWayBranch, QStringLiteral("links oder rechts?"));
    // Words too wide to break: the sides' narrowest widths differ much from the split.
    branch->yes = Statements(n / 4, QStringLiteral("Linksseitigeszuweisungsergebnis := links"));
    branch->no = Statements(n / 8, QStringLiteral("r"));
    branch->no.push_back(
        MakeNode(NodeKind::Statement, QStringLiteral("Rechtsseitigerabschlussbericht")));
    doc.tree.block.push_back(std::move(branch));
    auto choice = MakeNode(NodeKind::MultiWayBranch, QStringLiteral("Art"));
    choice->branches.clear();
    for (int b = 0; b < 4; ++b) {
        auto tag = MakeNode(NodeKind::CaseBranch, QStringLiteral("Fall %1").arg(b));
        tag->body = Statements(n / 32 * (b + 1), QStringLiteral("fall"));
        choice->branches.push_back(std::move(tag));
    }
    doc.tree.block.push_back(std::move(choice));
    NodeList tail = Statements(n / 2, QStringLiteral("danach"));
    for (auto& node : tail) doc.tree.block.push_back(std::move(node));
    return doc;
}

/// The top of the diagram as it is drawn, and its size.
QImage Picture(TMDIChild* doc) {
    OT_STGRBASE* root = doc->Root();
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterSurface surface(&painter, image.rect());
    root->DrawTo(surface, QPoint(0, 0));
    painter.end();
    image.setText(QStringLiteral("size"),
                  QStringLiteral("%1x%2").arg(root->Width()).arg(root->Height()));
    return image;
}

/// Every control beneath `item`, depth first, one line each: its class, indented by its depth,
/// and what `describe` says of it.
QString Controls(QGraphicsItem* item, const std::function<QString(const ControlItem*)>& describe,
                 int depth = 0) {
    QString out;
    for (QGraphicsItem* child : item->childItems()) {
        const ControlItem* c = ControlItem::Of(child);
        if (!c) continue;
        out += QString(depth * 2, QLatin1Char(' ')) +
               QString::fromLatin1(c->metaObject()->className()) + QLatin1Char(' ') + describe(c) +
               QLatin1Char('\n');
        out += Controls(child, describe, depth + 1);
    }
    return out;
}

/// Every control beneath `item` with its place and size: the layout as a text.
QString Layout(QGraphicsItem* item) {
    return Controls(item, [](const ControlItem* c) {
        return QStringLiteral("%1,%2 %3x%4")
            .arg(c->Left())
            .arg(c->Top())
            .arg(c->Width())
            .arg(c->Height());
    });
}

/// `element` as it is drawn, alone.
QImage ElementPicture(OT_STGROBJ* element) {
    QImage image(element->Width() + 2, element->Height() + 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterSurface surface(&painter, image.rect());
    element->DrawTo(surface, QPoint(1 - element->Left(), 1 - element->Top()));
    painter.end();
    return image;
}

/// A diagram of one element of `kind` whose text is `text`, in a panel `width` wide.
DiagramDocument OneElement(NodeKind kind, const QByteArray& text, int width) {
    DiagramDocument doc;
    doc.record.window = RecordRect{10, 10, 500, 400};
    doc.record.font = FontRecord{"Arial", -13, 0, 0, 0};
    doc.record.panel = RecordRect{10, 10, width, 100};
    auto node = MakeNode(kind, QString());
    node->text = text;
    if (kind == NodeKind::WhileLoop || kind == NodeKind::RepeatLoop)
        node->body.push_back(MakeNode(NodeKind::Statement, QStringLiteral("x := 1")));
    doc.tree.block.push_back(std::move(node));
    doc.tree.block.push_back(MakeNode(NodeKind::Statement, QStringLiteral("danach")));
    return doc;
}

/// Every control beneath `item` with the colours, font colour and pen and brush it shows.
QString Colours(QGraphicsItem* item) {
    return Controls(item, [](const ControlItem* c) {
        return QStringLiteral("colour %1%2 font %3%4 pen %5 brush %6/%7")
            .arg(c->Color())
            .arg(c->ParentColor() ? QStringLiteral(" (parent's)") : QString())
            .arg(c->FontColor())
            .arg(c->ParentFont() ? QStringLiteral(" (parent's)") : QString())
            .arg(c->CanvasPen().color)
            .arg(int(c->CanvasBrush().style))
            .arg(c->CanvasBrush().color);
    });
}

/// One element of every kind, a loop and a two-way branch holding more, and a multi-way
/// branch of three branches, one of them empty.
DiagramDocument EveryKind() {
    DiagramDocument doc;
    doc.record.window = RecordRect{10, 10, 600, 500};
    doc.record.font = FontRecord{"Arial", -13, 0, 0, 0};
    doc.record.panel = RecordRect{10, 10, 420, 300};
    doc.tree.title = "Farben";
    doc.tree.block.push_back(MakeNode(NodeKind::Statement, QStringLiteral("x := 1")));
    doc.tree.block.push_back(MakeNode(NodeKind::Subroutine, QStringLiteral("Teil")));
    auto loop = MakeNode(NodeKind::WhileLoop, QStringLiteral("solange x < 9"));
    auto branch = MakeNode(NodeKind::TwoWayBranch, QStringLiteral("x gerade?"));
    branch->yes.push_back(MakeNode(NodeKind::Statement, QStringLiteral("y := x")));
    auto repeat = MakeNode(NodeKind::RepeatLoop, QStringLiteral("bis y = 0"));
    repeat->body.push_back(MakeNode(NodeKind::Statement, QStringLiteral("y := y - 1")));
    branch->no.push_back(std::move(repeat));
    loop->body.push_back(std::move(branch));
    doc.tree.block.push_back(std::move(loop));
    auto choice = MakeNode(NodeKind::MultiWayBranch, QStringLiteral("x"));
    choice->branches.clear();
    for (int b = 0; b < 3; ++b) {
        auto tag = MakeNode(NodeKind::CaseBranch, QStringLiteral("%1").arg(b));
        if (b < 2)
            tag->body.push_back(MakeNode(NodeKind::Statement, QStringLiteral("z := %1").arg(b)));
        choice->branches.push_back(std::move(tag));
    }
    doc.tree.block.push_back(std::move(choice));
    return doc;
}

}  // namespace

class TestDocumentLoading : public QObject {
    Q_OBJECT

    int showAfter_ = 0;
    int eventsEvery_ = 0;

private Q_SLOTS:
    void init() {
        showAfter_ = LoadingProgress::ShowAfterMs;
        eventsEvery_ = LoadingProgress::EventsEveryMs;
    }
    void cleanup() {
        LoadingProgress::ShowAfterMs = showAfter_;
        LoadingProgress::EventsEveryMs = eventsEvery_;
    }

    void bigDiagramOpensTheSameEveryTime() {
        test::MainWindowFixture f;
        const DiagramDocument original = BigDocument(8000);
        const QString path = f.Path("GROSS.STG");
        QVERIFY(WriteAll(path, DiagramCodec::Bytes(original)));
        const QByteArray file = ReadAll(path);
        // The first opening reads without the progress; every later one shows it at once and
        // lets the program handle its events at every piece read.
        QByteArray firstSaved;
        QImage firstPicture;
        for (int run = 0; run < 4; ++run) {
            LoadingProgress::ShowAfterMs = run == 0 ? 1000000 : 0;
            LoadingProgress::EventsEveryMs = run == 0 ? 1000000 : 0;
            if (run > 0) {
                // Each opening in a main window of its own, so the window stands in one place.
                f.Close();
                f.Open();
            }
            QVERIFY(WriteAll(path, file));
            TMDIChild* doc = f.Main().OpenDocument(path);
            QVERIFY(doc);
            QVERIFY(f.ask.MessageTexts().isEmpty());
            QVERIFY(!doc->Modified());
            QApplication::processEvents();
            doc->Root()->LayoutRoot();
            const QImage picture = Picture(doc);
            doc->Commands().FileSaveItem()->trigger();
            const QByteArray saved = ReadAll(path);
            if (run == 0) {
                firstSaved = saved;
                firstPicture = picture;
                continue;
            }
            QVERIFY2(saved == firstSaved, qPrintable(QStringLiteral("run %1").arg(run)));
            QCOMPARE(picture.text(QStringLiteral("size")),
                     firstPicture.text(QStringLiteral("size")));
            QVERIFY(picture == firstPicture);
        }
    }

    // The look a file keeps reaches every element as it is read: each shows the colours a
    // recolouring of the whole diagram with the same settings gives it, on the screen too.
    void storedLookReachesEveryElement_data() {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("pen");
        QTest::addColumn<int>("frame");
        QTest::newRow("transparent, coloured lines")
            << true << Rgb(250, 240, 200) << Rgb(0, 0, 160) << Rgb(10, 200, 10);
        QTest::newRow("coloured blocks")
            << false << Rgb(250, 240, 200) << clBlack << Rgb(10, 200, 10);
        QTest::newRow("coloured blocks and lines")
            << false << Rgb(200, 230, 250) << Rgb(160, 0, 0) << clBtnFace;
    }
    void storedLookReachesEveryElement() {
        QFETCH(bool, transparent);
        QFETCH(int, background);
        QFETCH(int, pen);
        QFETCH(int, frame);
        test::MainWindowFixture f;
        DiagramDocument document = EveryKind();
        document.settingsRead = true;
        document.settings.Transparent = transparent;
        document.settings.Hintergrund = background;
        document.settings.Stift = pen;
        document.settings.Titelrahmen = frame;
        const QString path = f.Path("FARBEN.STG");
        QVERIFY(WriteAll(path, DiagramCodec::Bytes(document)));
        TMDIChild* doc = f.Main().OpenDocument(path);
        QVERIFY(doc);
        doc->SetClientSize(500, 400);
        QApplication::processEvents();
        doc->Root()->LayoutRoot();
        QCOMPARE(doc->Root()->Settings.Stift, ColorValue(pen));
        const QString opened = Colours(doc->Root());
        const QImage openedPicture = Picture(doc);
        const QImage openedScreen = doc->View()->viewport()->grab().toImage();

        // The whole diagram recoloured with the settings it has.
        doc->Root()->ApplySettings(doc->Root()->Settings);
        QApplication::processEvents();
        QCOMPARE(opened, Colours(doc->Root()));
        QVERIFY(openedPicture == Picture(doc));
        QVERIFY(openedScreen == doc->View()->viewport()->grab().toImage());
    }

    // A text read from a file is broken into lines at the width the diagram gives it, as the
    // same text is when it is edited there: the opened diagram and the edited one look alike.
    void textOpenedAtItsWidthBreaksAsOneEditedThere_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("width");
        const QByteArray longText = "Ergebnis := Summe der ersten Werte geteilt durch ihre Anzahl";
        const QByteArray lines = "erste Zeile\r\nzweite Zeile, die laenger ist\r\ndritte";
        const QByteArray tabbed = "a\tb\tc := verschoben um drei Tabulatoren";
        const QByteArray unbreakable = "Linksseitigeszuweisungsergebnis";
        const struct {
            const char* name;
            NodeKind kind;
        } kinds[] = {{"statement", NodeKind::Statement},
                     {"subroutine", NodeKind::Subroutine},
                     {"while loop", NodeKind::WhileLoop},
                     {"repeat loop", NodeKind::RepeatLoop},
                     {"two-way branch", NodeKind::TwoWayBranch},
                     {"multi-way branch", NodeKind::MultiWayBranch}};
        for (const auto& k : kinds) {
            const int kind = int(k.kind);
            QTest::addRow("%s, short", k.name) << kind << QByteArray("i := i + 1") << 200;
            QTest::addRow("%s, long, narrow", k.name) << kind << longText << 120;
            QTest::addRow("%s, long, wide", k.name) << kind << longText << 400;
            QTest::addRow("%s, lines", k.name) << kind << lines << 130;
            QTest::addRow("%s, tabs", k.name) << kind << tabbed << 150;
            QTest::addRow("%s, unbreakable", k.name) << kind << unbreakable << 60;
        }
    }
    void textOpenedAtItsWidthBreaksAsOneEditedThere() {
        QFETCH(int, kind);
        QFETCH(QByteArray, text);
        QFETCH(int, width);
        test::MainWindowFixture f;
        const QString openedPath = f.Path("OFFEN.STG");
        const QString editedPath = f.Path("EDIERT.STG");
        QVERIFY(WriteAll(openedPath, DiagramCodec::Bytes(OneElement(NodeKind(kind), text, width))));
        QVERIFY(WriteAll(editedPath, DiagramCodec::Bytes(OneElement(NodeKind(kind), "x", width))));

        TMDIChild* opened = f.Main().OpenDocument(openedPath);
        QVERIFY(opened);
        QApplication::processEvents();
        opened->Root()->LayoutRoot();

        TMDIChild* edited = f.Main().OpenDocument(editedPath);
        QVERIFY(edited);
        QApplication::processEvents();
        edited->Root()->LayoutRoot();
        OT_STGRELEM* element = edited->Root()->Block->First();
        QVERIFY(element && element->TextWindow);
        // What a confirmed edit of the text does: the new text, then the layout.
        element->TextWindow->SetText(text);
        Perform(element, SGM_NOTIFYDOC, NotifyDoc::Modified);
        QApplication::processEvents();
        edited->Root()->LayoutRoot();

        // The element, its text and what it holds; the diagram around it may keep the height
        // it had before the edit.
        OT_STGRELEM* read = opened->Root()->Block->First();
        QCOMPARE(read->TextWindow->GetText(), text);
        QCOMPARE(QSize(read->Width(), read->Height()), QSize(element->Width(), element->Height()));
        QCOMPARE(Layout(read), Layout(element));
        QVERIFY(ElementPicture(read) == ElementPicture(element));
    }
};

QTEST_MAIN(TestDocumentLoading)
#include "tst_documentloading.moc"
