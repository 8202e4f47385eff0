#include <QFile>
#include <QMenu>
#include <QTest>

#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "elements/diagramroot.h"
#include "shell/mainwindow.h"
#include "support/mainwindowfixture.h"

using namespace kp;
using namespace kp::test;

namespace {

void WriteText(const QString& path, const char* text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QAction* ImportItem(MainWindowFixture& f) {
    for (QAction* a : f.Main().Datei1->actions())
        if (a->text() == QStringLiteral("&Import aus Programmcode...")) return a;
    return nullptr;
}

}  // namespace

/// "Datei › Import aus Programmcode...": a document per diagram, each named as the command
/// line names its file and not saved; what the import could not take over in a message box.
class TestCodeImportWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensADocumentPerDiagram() {
        MainWindowFixture f;
        const QString source = f.Path("rechne.py");
        WriteText(source,
                  "def doppelt(x):\n"
                  "    return 2 * x\n"
                  "\n"
                  "n = int(input())\n"
                  "print(doppelt(n))\n");
        f.ask.openSourceName = source;
        QAction* item = ImportItem(f);
        QVERIFY(item);
        item->trigger();
        QCOMPARE(f.ask.Asked(QStringLiteral("open source")).size(), 1);
        QCOMPARE(f.ask.Asked(QStringLiteral("message")).size(), 0);
        const QList<TMDIChild*> docs = f.Main().Documents();
        QCOMPARE(docs.size(), 2);
        QStringList names, titles;
        for (TMDIChild* d : docs) {
            names << d->FileName();
            titles << d->Root()->ToTree().Title();
            QVERIFY(d->Modified());
            QVERIFY(!QFile::exists(d->FileName()));
        }
        names.sort();
        titles.sort();
        QCOMPARE(names, (QStringList{f.Path("doppelt.stg"), f.Path("rechne.stg")}));
        QCOMPARE(titles, (QStringList{QStringLiteral("doppelt(x)"), QStringLiteral("rechne")}));
        // The item is in every document's File menu too.
        QVERIFY(docs.front()->Commands().Datei1()->actions().contains(item));
    }

    void warningsAndErrorsAreShown() {
        MainWindowFixture f;
        const QString source = f.Path("teil.js");
        WriteText(source, "let x = 1;\nfor (const k in o) f(k);\n");
        f.ask.openSourceName = source;
        ImportItem(f)->trigger();
        QCOMPARE(f.Main().Documents().size(), 1);
        const auto messages = f.ask.Asked(QStringLiteral("message"));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.front().text.contains(QStringLiteral("Zeile 2: ")),
                 qPrintable(messages.front().text));

        const QString broken = f.Path("kaputt.c");
        WriteText(broken, "int main() {\n  x = 1\n  y = 2;\n}\n");
        f.ask.openSourceName = broken;
        ImportItem(f)->trigger();
        QCOMPARE(f.Main().Documents().size(), 1);
        const auto errors = f.ask.Asked(QStringLiteral("message"));
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors.back().text.contains(QStringLiteral("kaputt.c: Zeile 2, Spalte")),
                 qPrintable(errors.back().text));

        // Cancelled: nothing happens.
        f.ask.openSourceName.clear();
        ImportItem(f)->trigger();
        QCOMPARE(f.Main().Documents().size(), 1);
        QCOMPARE(f.ask.Asked(QStringLiteral("message")).size(), 2);
    }
};

QTEST_MAIN(TestCodeImportWindow)
#include "tst_codeimportwindow.moc"
