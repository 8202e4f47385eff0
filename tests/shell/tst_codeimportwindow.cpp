/*
 * Triggers the import and paste actions of a real main window and checks the documents that
 * result. The fixture's ask object supplies the answers to the program's questions and records
 * each question and message, so a test sets its answers before triggering and counts the records
 * afterwards. Pasted content is compared as outline text of the document's tree, after
 * FlushPostQueue() has run the calls still waiting.
 */
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

#include "codeimport/diagramoutline.h"
#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "elements/block.h"
#include "elements/diagramroot.h"
#include "platform/postqueue.h"
#include "shell/mainwindow.h"
#include "support/mainwindowfixture.h"

using namespace kp;
using namespace kp::test;

namespace {

// The file is closed when f goes out of scope, so its content is on disk before the import reads
// it. A failed QVERIFY leaves only this helper, not the test that called it.
void WriteText(const QString& path, const char* text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Finds the item by its full caption, mnemonic sign included, so a changed caption must be changed
// here too. Gives nullptr when no entry matches.
QAction* ImportItem(MainWindowFixture& f) {
    for (QAction* a : f.Main().Datei1()->actions())
        if (a->text() == QStringLiteral("&Import aus Programmcode...")) return a;
    return nullptr;
}

}  // namespace

/// "Datei › Import aus Programmcode...": a document per diagram, each named as the command
/// line names its file and not saved; what the import could not take over in a message box.
/// "Bearbeiten › Code einfügen": the clipboard's code as elements after the selection, one
/// step of the history.
class TestCodeImportWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensADocumentPerDiagram() {
        MainWindowFixture f;
        const QString source = f.Path("rechne.py");
        // One function and the code outside it make two diagrams: the function's is named after
        // it, the main one after the source file.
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
            // The name is only a proposal beside the source file: nothing has been written yet,
            // and the document counts as modified.
            QVERIFY(!QFile::exists(d->FileName()));
        }
        // Sorted, so that the order in which the windows were opened does not matter.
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
        // The missing semicolon after x = 1 makes the import fail, so the count of documents stays
        // at the one from the warning case.
        WriteText(broken, "int main() {\n  x = 1\n  y = 2;\n}\n");
        f.ask.openSourceName = broken;
        ImportItem(f)->trigger();
        QCOMPARE(f.Main().Documents().size(), 1);
        const auto errors = f.ask.Asked(QStringLiteral("message"));
        // The records add up over the whole test: the first is the earlier warning, and back() is
        // this error.
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors.back().text.contains(QStringLiteral("kaputt.c: Zeile 2, Spalte")),
                 qPrintable(errors.back().text));

        // Cancelled: nothing happens.
        f.ask.openSourceName.clear();
        ImportItem(f)->trigger();
        QCOMPARE(f.Main().Documents().size(), 1);
        QCOMPARE(f.ask.Asked(QStringLiteral("message")).size(), 2);
    }

    void pastesCodeAsOneStep_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("language");  // the answer when asked, -1: not asked
        QTest::addColumn<QString>("outline");
        // The end of range(n) is exclusive, so the loop runs to n - 1. The Java loop below
        // includes its end, i <= 3, and runs to 3.
        QTest::newRow("python, guessed")
            << QStringLiteral("n = int(input())\nfor i in range(n):\n    print(i)\n") << -1
            << QStringLiteral("# Procedure\nA Eingabe n\nW für i := 0 bis n - 1\n  A Ausgabe i");
        QTest::newRow("java statements alone")
            << QStringLiteral(
                   "int s = 0;\nfor (int i = 1; i <= 3; i++) s += i;\nSystem.out.println(s);\n")
            << -1
            << QStringLiteral(
                   "# Procedure\nA s := 0\nW für i := 1 bis 3\n  A s := s + i\nA Ausgabe s");
        // Answer 2 to the language question selects C. The remainder sign becomes mod, and x-- is
        // written out as an assignment.
        QTest::newRow("no marks: asked, C")
            << QStringLiteral("x = y % 2;\nwhile (x) { x--; }\n") << 2
            << QStringLiteral("# Procedure\nA x := y mod 2\nW solange x\n  A x := x - 1");
    }
    void pastesCodeAsOneStep() {
        QFETCH(QString, code);
        QFETCH(int, language);
        QFETCH(QString, outline);
        MainWindowFixture f;
        f.Main().FileNewItem()->trigger();
        TMDIChild* doc = f.Main().ActiveDocument();
        QVERIFY(doc);
        // Runs whatever creating the document has posted, so that none of it mixes with the paste.
        FlushPostQueue();
        QGuiApplication::clipboard()->setText(code);
        f.ask.sourceLanguage = language;
        doc->Commands().PasteCodeItem()->trigger();
        FlushPostQueue();
        QCOMPARE(f.ask.Asked(QStringLiteral("language")).size(), language < 0 ? 0 : 1);
        const auto messages = f.ask.Asked(QStringLiteral("message"));
        // The message expression may be evaluated even when the check passes, and front() must not
        // be called on an empty list, hence the condition.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.isEmpty() ? QString() : messages.front().text));
        QCOMPARE(Outline(doc->Root()->ToTree()), outline);
        // A single undo has to remove everything that was pasted, nested elements included, and
        // leave the outline of an empty diagram.
        doc->Commands().UndoItem()->trigger();
        FlushPostQueue();
        QCOMPARE(Outline(doc->Root()->ToTree()), QStringLiteral("# Procedure"));
    }

    void pasteGoesAfterTheSelection() {
        MainWindowFixture f;
        TMDIChild* doc = f.NewDocumentWithStatements({"erste", "zweite"});
        // The keyboard's element: the first statement.
        doc->Root()->ReselectAfterChange = doc->Root()->Block->First();
        doc->Root()->RestoreKeyboardSelection();
        QGuiApplication::clipboard()->setText(QStringLiteral("print(1)\nprint(2)\n"));
        f.ask.sourceLanguage = 0;  // too little to tell the language by
        doc->Commands().PasteCodeItem()->trigger();
        FlushPostQueue();
        // Both pasted elements stand between the old ones in the order of the code, so the second
        // was inserted after the first and not directly after the selection.
        QCOMPARE(Outline(doc->Root()->ToTree()),
                 QStringLiteral("# Procedure\nA erste\nA Ausgabe 1\nA Ausgabe 2\nA zweite"));
    }

    void pasteOfBrokenCodeChangesNothing() {
        MainWindowFixture f;
        f.Main().FileNewItem()->trigger();
        TMDIChild* doc = f.Main().ActiveDocument();
        // The second line has an unclosed parenthesis. The first line is sound by itself, yet
        // nothing of it may reach the diagram.
        QGuiApplication::clipboard()->setText(QStringLiteral("if x == 1:\n    print((1)\n"));
        doc->Commands().PasteCodeItem()->trigger();
        FlushPostQueue();
        const auto errors = f.ask.Asked(QStringLiteral("message"));
        QCOMPARE(errors.size(), 1);
        // Clipboard code has no file name, so the message begins with the language instead.
        QVERIFY2(errors.front().text.startsWith(QStringLiteral("Python: Zeile ")),
                 qPrintable(errors.front().text));
        QCOMPARE(Outline(doc->Root()->ToTree()), QStringLiteral("# Procedure"));
    }
};

QTEST_MAIN(TestCodeImportWindow)
#include "tst_codeimportwindow.moc"
