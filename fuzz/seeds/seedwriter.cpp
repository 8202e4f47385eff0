// Writes the seed corpora of the fuzzers into a folder: small real files of every element kind
// and format version, written by the program's own writer, and old-format files built from the
// old record layouts; element records as the clipboard carries them; settings files.
//
//     fuzz_seeds FOLDER     (writes FOLDER/diagramfile, documentwindow, clipboardrecord,
//                            settingsfile and nsdfile)

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <functional>

#include "codegen/nsdwriter.h"
#include "core/diagramcodec.h"
#include "core/valuewriter.h"
#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/elementrecord.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/twowaybranch.h"
#include "entries/barediagram.h"
#include "entries/entrypoints.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

// Looks the class up by its name, so RegisterStandardElements has to run first, and the result is
// used without a test: only registered names belong here. The new element goes to the end of the
// block, so calls add elements from top to bottom. An empty text is not set, which leaves the
// element with whatever text its creation gave it.
OT_STGRELEM* Add(OT_STGRGRP* block, const char* className, const QByteArray& text = {}) {
    OT_STGRELEM* e = CreateElementByName(className, block, 0, 0, 100, 20);
    if (!text.isEmpty()) e->TextWindow->SetText(text);
    block->AppendChild(e);
    return e;
}

/// The diagrams of the seeds, each filling a root's top block.
const std::vector<std::pair<const char*, std::function<void(OT_STGRGRP*)>>>& Diagrams() {
    // Built once, on the first call. The entries are functions and not finished elements, so each
    // caller fills a diagram of its own from them.
    static const std::vector<std::pair<const char*, std::function<void(OT_STGRGRP*)>>> all = {
        {"empty", [](OT_STGRGRP*) {}},
        {"statement", [](OT_STGRGRP* b) { Add(b, "OT_STGRSEQ", "x := 1"); }},
        {"subroutine", [](OT_STGRGRP* b) { Add(b, "OT_STGRSUB", "Sortiere(Liste)"); }},
        {"while",
         [](OT_STGRGRP* b) {
             // The cast is unchecked: it relies on the class name in the call naming a loop class.
             // The same holds for the casts in the entries below.
             auto* loop = static_cast<OT_STGRLOOP*>(Add(b, "OT_STGRWHILE", "i < 10"));
             loop->BarWidth = 30;
             Add(loop->Body, "OT_STGRSEQ", "i := i + 1");
         }},
        {"repeat",
         [](OT_STGRGRP* b) {
             auto* loop = static_cast<OT_STGRLOOP*>(Add(b, "OT_STGRREPEAT", "bis fertig"));
             Add(loop->Body, "OT_STGRSUB", "Lies");
         }},
        {"if",
         [](OT_STGRGRP* b) {
             auto* branch = static_cast<OT_STGRIF*>(Add(b, "OT_STGRIF", "a > b"));
             branch->SplitRatio = 0.25;
             Add(branch->LeftBranch, "OT_STGRSEQ", "max := a");
             Add(branch->RightBranch, "OT_STGRSEQ", "max := b");
         }},
        {"case",
         [](OT_STGRGRP* b) {
             auto* branch = static_cast<OT_STGRCASE*>(Add(b, "OT_STGRCASE", "Note"));
             const QList<OT_STGRTAG*> tags = branch->Branches();
             const char* labels[] = {"1", "2", "sonst"};
             // Stops at whichever ends first, the branches a new element comes with or the three
             // labels, so no branch is added here and the labels array is not overrun.
             for (int i = 0; i < tags.size() && i < 3; ++i) {
                 tags[i]->TextWindow->SetText(labels[i]);
                 Add(tags[i]->Body, "OT_STGRSEQ", "Lob");
             }
         }},
        {"nested",
         [](OT_STGRGRP* b) {
             // The letters b and e are written as \x62\x65 because a hex escape takes in every hex
             // digit after it: "\xFCbe" would be one escape that is too large. The n after \xC4 is
             // no hex digit and ends that escape by itself.
             Add(b, "OT_STGRSEQ", "\xC4nderung \xFC\x62\x65rall");  // code page 1252
             // From here on several elements get no text, which covers the texts set at creation,
             // at four levels of nesting: while, if, case, repeat.
             auto* loop = static_cast<OT_STGRLOOP*>(Add(b, "OT_STGRWHILE"));
             auto* branch = static_cast<OT_STGRIF*>(Add(loop->Body, "OT_STGRIF"));
             auto* cases = static_cast<OT_STGRCASE*>(Add(branch->LeftBranch, "OT_STGRCASE"));
             auto* inner =
                 static_cast<OT_STGRLOOP*>(Add(cases->Branches().first()->Body, "OT_STGRREPEAT"));
             Add(inner->Body, "OT_STGRSUB");
             // 300 characters, so the length of this text does not fit into a single byte.
             Add(branch->RightBranch, "OT_STGRSEQ", QByteArray(300, 'l'));
         }},
    };
    return all;
}

// True only when the file opened and took all the bytes. An existing file is replaced, but a
// missing folder is not created, which is why main makes the folders first.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// Records of the old format, as its files hold them.
struct Old {
    QByteArray bytes;
    // Appends the low 16 bits of a number, low byte first: 1010 is 0x03F2 and becomes F2 03. Like
    // the other methods it returns the object, so a record can be written as one chain in the
    // order of its bytes.
    Old& Word(int v) {
        bytes.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return *this;
    }
    Old& Zeros(int n) {
        bytes.append(QByteArray(n, '\0'));
        return *this;
    }
    Old& Raw(const QByteArray& b) {
        bytes.append(b);
        return *this;
    }
    // The length goes in front as a word and there is no end mark: "Lies" becomes 04 00 and four
    // letters. A text has to stay below 65536 bytes for its length to fit.
    Old& Text(const QByteArray& t) { return Word(int(t.size())).Raw(t); }
    // 39 bytes plus the text: two for the code, 35 zeros, two for the length.
    Old& TextWindow(int code, const QByteArray& t) { return Word(code).Zeros(35).Text(t); }
    Old& Handle(int position) { return Word(1101).Zeros(35).Word(position); }
    // The elements come as finished records and are copied in unchanged, so nested diagrams are
    // built from the inside out. The count in front has to match them. An empty block still takes
    // 2 + 5 + 2 + 28 = 37 bytes.
    Old& Block(const QList<QByteArray>& elements) {
        Word(1003).Zeros(5).Word(int(elements.size()));
        for (const QByteArray& e : elements) Raw(e);
        return Zeros(28);
    }
};

// The code alone tells the kinds apart: the subroutine seed passes 1004 and keeps the same layout.
// The bytes are copied into the return value before the temporary record goes away.
QByteArray OldStatement(const QByteArray& text, int code = 1002) {
    return Old().Word(code).Zeros(9).Zeros(35).Text(text).Zeros(30).bytes;
}
// Serves both loops, 1005 for the while seed and 1006 for the repeat seed. The condition stands
// before the body in both.
QByteArray OldLoop(int code, const QByteArray& cond, const QList<QByteArray>& body) {
    return Old()
        .Word(code)
        .Zeros(7)
        .TextWindow(1201, cond)
        .Handle(24)
        .Block(body)
        .Zeros(28)
        .Word(25)
        .Zeros(6)
        .bytes;
}
// Both blocks are written even when one has no elements, as in the old-if seed, whose second block
// is just the 37 bytes of an empty one. The order is fixed, yes before no.
QByteArray OldIf(const QByteArray& cond, const QList<QByteArray>& yes,
                 const QList<QByteArray>& no) {
    // 0.5 as a 48-bit real
    return Old()
        .Word(1007)
        .Zeros(7)
        .TextWindow(1202, cond)
        .Word(40)
        .Handle(50)
        .Block(yes)
        .Block(no)
        .Zeros(28)
        .Raw(QByteArray::fromHex("800000000000"))
        .Zeros(8)
        .bytes;
}
// The count word is one more than the number of branches that follow: the old-case seed has two
// branches and writes 3. The branches are labelled "1", "2" and so on in their order, and one
// without elements still gets its empty block.
QByteArray OldCase(const QByteArray& head, const QList<QList<QByteArray>>& branches) {
    Old o;
    o.Word(1008).Zeros(5).Word(int(branches.size()) + 1);
    o.TextWindow(1202, head).Word(60);
    int n = 1;
    for (const QList<QByteArray>& body : branches) {
        o.Word(1009).Zeros(7).TextWindow(1203, QByteArray::number(n++)).Word(5).Block(body);
        o.Zeros(28).Zeros(4);
    }
    return o.Zeros(28).Zeros(4).bytes;
}
// The top record: title window, handle and block of elements, then a tail of fixed fields. The
// font name comes last and, unlike the texts before it, has no length in front but a zero byte
// behind it.
QByteArray OldFile(const QList<QByteArray>& elements, const QByteArray& face = "Arial") {
    Old o;
    o.Word(1010).Zeros(7);
    o.TextWindow(1201, "Procedure").Handle(20).Block(elements);
    o.Text("unused").Zeros(12).Word(300 + 8).Word(200 + 27).Zeros(8).Word(20).Zeros(6);
    // -13 goes out as 0xFFF3, bytes F3 FF. The three raw bytes need their explicit length, since a
    // plain C string would end at the first zero.
    o.Word(-13 & 0xFFFF).Zeros(6).Word(700).Raw(QByteArray("\x01\x00\x00", 3)).Zeros(5);
    return o.Raw(face).Raw(QByteArray(1, '\0')).bytes;
}

void WriteDiagramSeeds(const QString& folder) {
    // Each diagram is built and laid out once, then saved three times with different arguments to
    // Save, so the three files hold the same elements. The diagram lives for one pass of the loop.
    for (const auto& [name, build] : Diagrams()) {
        fuzz::BareDiagram diagram;
        build(diagram.Root()->Block);
        diagram.Root()->LayoutRoot();
        const QString stem = folder + u'/' + QString::fromLatin1(name);
        WriteFile(stem + QStringLiteral("-v01.stg"), diagram.Save(false, 0));
        WriteFile(stem + QStringLiteral("-v00.stg"), diagram.Save(true, 0));
        WriteFile(stem + QStringLiteral("-v02.stg"), diagram.Save(true, 2));
    }
    // Plain bytes, so the same record can be put into several files and twice into one body.
    const QByteArray statement = OldStatement("Anweisung");
    const QList<std::pair<const char*, QByteArray>> old = {
        {"old-marker-only", Old().Word(1010).bytes},
        {"old-empty", OldFile({})},
        {"old-statement", OldFile({statement})},
        {"old-subroutine", OldFile({OldStatement("Aufruf", 1004)})},
        {"old-while", OldFile({OldLoop(1005, "solange", {statement})})},
        {"old-repeat", OldFile({OldLoop(1006, "bis", {statement, statement})})},
        {"old-if", OldFile({OldIf("Bedingung", {statement}, {})})},
        {"old-case", OldFile({OldCase("Wahl", {{statement}, {}})})},
        {"old-nested",
         OldFile({OldLoop(1005, "a", {OldIf("b", {OldCase("c", {{statement}})}, {statement})}),
                  statement},
                 QByteArray(32, 'F'))},
    };
    for (const auto& [name, bytes] : old)
        WriteFile(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".stg"), bytes);
}

// Puts a single element into a buffer in memory, by way of its node. When there is no node for the
// element, nothing is written and the result is empty.
QByteArray RecordOf(OT_STGRELEM* element) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (const auto node = ElementRecord::NodeOf(element)) {
        ValueWriter writer(&buffer);
        DiagramCodec::WriteElement(writer, *node);
    }
    return buffer.data();
}

void WriteClipboardSeeds(const QString& folder) {
    for (const auto& [name, build] : Diagrams()) {
        fuzz::BareDiagram diagram;
        build(diagram.Root()->Block);
        // Only the elements directly in the top block get a file, so the empty diagram yields
        // none. The class name keeps the two elements of "nested" apart; two of one class in a
        // diagram would share a file name.
        for (OT_STGRELEM* e : diagram.Root()->Block->Children()) {
            WriteFile(folder + u'/' + QString::fromLatin1(name) + u'-' +
                          QString::fromLatin1(e->ClassName()),
                      RecordOf(e));
            // A branch is no child of the top block, so it is fetched through its case element.
            // Just the diagram "case" has one at the top, so one such file comes out.
            if (auto* cases = qobject_cast<OT_STGRCASE*>(e))
                WriteFile(folder + u'/' + QString::fromLatin1(name) + QStringLiteral("-branch"),
                          RecordOf(cases->Branches().first()));
        }
    }
}

void WriteSettingsSeeds(const QString& folder) {
    // Beside a complete file there are variants: lower-case names, CRLF line ends, hex notations,
    // the smallest 32-bit number and one above the largest signed one, bytes outside ASCII, a key
    // before the first section, and no content at all.
    const QList<std::pair<const char*, QByteArray>> files = {
        {"full",
         "[Desktop]\nPOSX=50\nPOSY=60\nHEIGHT=400\nWIDTH=600\n\n[Colors]\nText=0\n"
         "Hintergrund=16777215\nTitelrahmen=-16\nStift=0\nSelStift=16776960\n"
         "SelHintergrund=16711935\nTransparent=1\n\n[Vodo-ToolBox]\nPOSX=700\n"
         "POSY=80\nVISIBLE=1\n\n[BenutzerInfo]\nBenutzer=Erika Mustermann\n"
         "StartUpDlg=0\n\n[History]\nHistory0=/home/erika/PLAN.STG\n"
         "History1=/home/erika/A&B.stg\n"},
        {"numbers",
         "[colors]\r\nstift=0xFF\r\nText=$ff00\r\nTitelrahmen=-2147483648\r\n"
         "Hintergrund=4294967295\r\ntransparent=yes\r\n"},
        {"cp1252",
         "; Kommentar\nfremd=1\n[BenutzerInfo]\nBenutzer=J\xFCrgen M\xFCller\n"
         "[History]\nHistory9=C:\\VODO\\\xC4NDERN.STG\n[Unbekannt]\nx=y\n"},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : files)
        WriteFile(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".ini"), bytes);
}

/// Diagrams written as .nsd files by the program's writer, and hand-written files with what
/// the writer never makes (the file's own keywords, jump, parallel, try, entities).
void WriteNsdSeeds(const QString& folder) {
    // Built from nodes directly, without elements or layout. A child is filled before it is moved
    // into its parent, because the local pointer is empty after the move.
    DiagramTree tree;
    tree.SetTitle(QStringLiteral("summe(n)"));
    tree.block.push_back(MakeNode(NodeKind::Statement, QStringLiteral("Eingabe n\r\ns := 0")));
    // This loop, the one over a set and the endless one below share one kind; just the wording of
    // the text tells them apart.
    auto loop = MakeNode(NodeKind::WhileLoop, QStringLiteral("f\u00FCr i := n bis 1 Schritt -1"));
    auto branch = MakeNode(NodeKind::TwoWayBranch, QStringLiteral("i mod 2 = 0"));
    branch->yes.push_back(MakeNode(NodeKind::Subroutine, QStringLiteral("s := plus(s, i)")));
    auto cases = MakeNode(NodeKind::MultiWayBranch, QStringLiteral("i"));
    cases->branches.push_back(MakeNode(NodeKind::CaseBranch, QStringLiteral("1, 2")));
    cases->branches.push_back(MakeNode(NodeKind::CaseBranch, QStringLiteral("sonst")));
    // The body goes to the branch added last, "sonst"; the branch "1, 2" stays empty.
    cases->branches.back()->body.push_back(
        MakeNode(NodeKind::RepeatLoop, QStringLiteral("solange s < 3")));
    branch->no.push_back(std::move(cases));
    loop->body.push_back(std::move(branch));
    tree.block.push_back(std::move(loop));
    tree.block.push_back(
        MakeNode(NodeKind::WhileLoop, QStringLiteral("f\u00FCr jedes x in {1, 2}")));
    tree.block.push_back(MakeNode(NodeKind::WhileLoop, QStringLiteral("solange wahr")));
    tree.block.push_back(
        MakeNode(NodeKind::Statement, QStringLiteral("Ausgabe \"\u00C4\u20AC\", s")));
    WriteFile(folder + QStringLiteral("/written.nsd"), NsdWriter::Write(tree));
    WriteFile(folder + QStringLiteral("/empty.nsd"), NsdWriter::Write(DiagramTree()));

    // &#34; is a double quote, so the first instruction reads "LIES n","DRUCKE n": quoted lines
    // with a comma between them. A quote inside a line is doubled, as around the word in the last
    // instruction. The names ouml, szlig and euro are not among the five entities XML itself
    // defines.
    const QList<std::pair<const char*, QByteArray>> files = {
        {"keywords",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root text=\"&#34;P&#34;\" "
         "preWhile=\"solange\" preFor=\"von\" postFor=\"hoch\" stepFor=\"je\" "
         "input=\"LIES\" output=\"DRUCKE\"><children>"
         "<instruction text=\"&#34;LIES n&#34;,&#34;DRUCKE n&#34;\"/>"
         "<while text=\"&#34;solange n &gt; 0&#34;\"><qWhile/></while>"
         "<for text=\"&#34;von i := 1 hoch 9 je 2&#34;\"><qFor/></for>"
         "</children></root>\n"},
        {"others",
         "<root text=\"&#34;Q&#34;\"><children>"
         "<jump text=\"&#34;leave&#34;\"/>"
         "<parallel text=\"\"><qPara><qTerminal><instruction text=\"&#34;a &lt;- 1&#34;\"/>"
         "</qTerminal><qTerminal/></qPara></parallel>"
         "<try text=\"&#34;e&#34;\"><qTry/><qCatch><call text=\"&#34;f()&#34;\"/></qCatch>"
         "<qFinally/></try>"
         "<forever><qForever/></forever>"
         "<instruction text=\"&#34;OUTPUT &#34;&#34;Gr&ouml;&szlig;e &euro;&#34;&#34;&#34;\" "
         "comment=\"&#34;c&#34;\" color=\"80ff80\" disabled=\"1\"/>"
         "</children></root>\n"},
    };
    for (const auto& [name, bytes] : files)
        WriteFile(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".nsd"), bytes);
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before everything else so that the application object exists when the diagrams are
    // built; it also lets the program run without a display.
    fuzz::EnsureApplication();
    if (argc != 2) {
        QTextStream(stderr) << "Aufruf: fuzz_seeds ORDNER\n";
        return 2;
    }
    // Has to come before the diagram and clipboard seeds, since Add creates its elements by class
    // name.
    RegisterStandardElements();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Makes the target folder as well when it is missing; folders that exist are left as they are.
    for (const char* sub :
         {"diagramfile", "documentwindow", "clipboardrecord", "settingsfile", "nsdfile"})
        out.mkpath(QString::fromLatin1(sub));
    WriteDiagramSeeds(out.filePath(QStringLiteral("diagramfile")));
    // The same set again: both folders get files of the same names.
    WriteDiagramSeeds(out.filePath(QStringLiteral("documentwindow")));
    WriteClipboardSeeds(out.filePath(QStringLiteral("clipboardrecord")));
    WriteSettingsSeeds(out.filePath(QStringLiteral("settingsfile")));
    WriteNsdSeeds(out.filePath(QStringLiteral("nsdfile")));
    return 0;
}
