/*
 * Checks reading, changing and saving INI text through ProfileFile, mostly by comparing the bytes
 * left on disk. A test puts text on disk with the fixture's Write, reads or changes it through
 * ini.file, calls Save and looks at Contents. Write has to come before the first access, because
 * the reader loads the file once and then answers from what it holds. Changes reach the disk at
 * Save, so a comparison made earlier sees the old bytes. Where the disk itself has to be read
 * again, a second ProfileFile is opened on the same folder.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "shell/profilefile.h"
#include "support/inifixture.h"

using namespace kp;
using kp::test::IniFixture;

namespace {}  // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestProfileFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void integerForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // Has to equal the default that integerForms passes to ReadInteger. No row holds a text
        // worth 7, so getting 7 back means the text was refused.
        const int def = 7;
        QTest::newRow("negative decimal") << "-16" << -16;
        QTest::newRow("plus sign") << "+5" << 5;
        QTest::newRow("blanks around") << "  42 " << 42;
        QTest::newRow("0x hex") << "0xFF" << 255;
        QTest::newRow("0X hex") << "0X1f" << 31;
        QTest::newRow("dollar hex") << "$FF" << 255;
        QTest::newRow("dollar small letters") << "$ff" << 255;
        // Hex digits give the 32-bit pattern, not a magnitude: 0xFFFFFFF0 is 4294967280, and less
        // 4294967296 that is -16.
        QTest::newRow("hex of the top bit is negative") << "$FFFFFFF0" << -16;
        // One bit too many is refused as a whole; keeping the low 32 bits would give 0.
        QTest::newRow("hex beyond 32 bits") << "0x100000000" << def;
        // Decimal does not wrap as hex does: 2147483648 is one more than a qint32 can hold, so the
        // default comes back.
        QTest::newRow("decimal beyond 32 bits") << "2147483648" << def;
        // Written as a difference because 2147483648 alone does not fit an int, and the minus sign
        // is applied only after the literal has its type.
        QTest::newRow("smallest decimal") << "-2147483648" << int(-2147483647 - 1);
        // A sign goes with decimal digits only, whether it stands before the hex prefix or after
        // it.
        QTest::newRow("sign before hex") << "-0x10" << def;
        QTest::newRow("sign after dollar") << "$-1" << def;
        QTest::newRow("0x without digits") << "0x" << def;
        QTest::newRow("dollar without digits") << "$" << def;
        // The whole text has to be a number; the leading 12 is not taken on its own.
        QTest::newRow("trailing letters") << "12abc" << def;
        QTest::newRow("fraction") << "1.5" << def;
        QTest::newRow("word") << "yes" << def;
        QTest::newRow("empty") << "" << def;
        QTest::newRow("blank inside") << "1 2" << def;
    }
    void integerForms() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        IniFixture ini;
        ini.Write("[Colors]\nStift=" + text.toUtf8() + "\n");
        QCOMPARE(ini.file.ReadInteger(QStringLiteral("Colors"), QStringLiteral("Stift"), 7),
                 expected);
    }

    void booleans_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("expected");
        // The same text runs with both defaults, so a fixed answer of true or false for a word
        // could not pass both rows.
        QTest::newRow("yes is no number: default true")
            << QByteArray("VISIBLE=yes") << true << true;
        QTest::newRow("yes is no number: default false")
            << QByteArray("VISIBLE=yes") << false << false;
        // A number counts as true when it is not 0. In the rows with a number the default is the
        // opposite of the expected result, so falling back to it would show.
        QTest::newRow("2 is true") << QByteArray("VISIBLE=2") << false << true;
        QTest::newRow("-1 is true") << QByteArray("VISIBLE=-1") << false << true;
        QTest::newRow("0 is false") << QByteArray("VISIBLE=0") << true << false;
        QTest::newRow("hex 0 is false") << QByteArray("VISIBLE=$0") << true << false;
        // OTHER=0 would read as false, so the expected true also proves that no other key's value
        // is taken.
        QTest::newRow("missing key") << QByteArray("OTHER=0") << true << true;
    }
    void booleans() {
        QFETCH(QByteArray, line);
        QFETCH(bool, def);
        QFETCH(bool, expected);
        IniFixture ini;
        ini.Write("[Vodo-ToolBox]\n" + line + "\n");
        QCOMPARE(ini.file.ReadBool(QStringLiteral("Vodo-ToolBox"), QStringLiteral("VISIBLE"), def),
                 expected);
    }

    void hexColourIsWrittenBackAsDecimal_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("0x") << QByteArray("Stift=0xFF");
        QTest::newRow("dollar") << QByteArray("Stift=$FF");
    }
    void hexColourIsWrittenBackAsDecimal() {
        QFETCH(QByteArray, line);
        IniFixture ini;
        ini.Write("[Colors]\n" + line + "\nTitelrahmen=-16\n");
        const QString colors = QStringLiteral("Colors");
        // The default 0 differs from both expected numbers, so a text that failed to parse cannot
        // slip through.
        const qint32 stift = ini.file.ReadInteger(colors, QStringLiteral("Stift"), 0);
        const qint32 frame = ini.file.ReadInteger(colors, QStringLiteral("Titelrahmen"), 0);
        QCOMPARE(stift, 255);
        QCOMPARE(frame, -16);
        // The number is the one just read, yet its line still has to change: 0xFF or $FF becomes
        // 255, so both rows end in the same file.
        QVERIFY(ini.file.WriteInteger(colors, QStringLiteral("Stift"), stift));
        QVERIFY(ini.file.WriteInteger(colors, QStringLiteral("Titelrahmen"), frame));
        QVERIFY(ini.file.Save());
        QCOMPARE(ini.Contents(), QByteArray("[Colors]\nStift=255\nTitelrahmen=-16\n"));
    }

    void namesMatchWithoutCase() {
        IniFixture ini;
        ini.Write("[desktop]\nwidth=800\n[DESKTOP]\nWIDTH=1\n");
        // The first section of the name counts.
        QCOMPARE(ini.file.ReadInteger(QStringLiteral("Desktop"), QStringLiteral("WIDTH"), 600),
                 800);
        // The key is found without regard to case, but its line takes the caller's spelling:
        // width=800 becomes Width=900. The section header keeps its own spelling, and the second
        // section is not touched.
        QVERIFY(ini.file.WriteInteger(QStringLiteral("DeskTop"), QStringLiteral("Width"), 900));
        QVERIFY(ini.file.Save());
        QCOMPARE(ini.Contents(), QByteArray("[desktop]\nWidth=900\n[DESKTOP]\nWIDTH=1\n"));
    }

    void missingFileSectionOrKeyGiveTheDefault() {
        IniFixture ini;
        // Nothing has been written for this fixture, so there is no file; reading then gives the
        // default instead of failing.
        QCOMPARE(ini.file.ReadInteger(QStringLiteral("Desktop"), QStringLiteral("POSX"), 50), 50);
        QCOMPARE(ini.file.ReadString(QStringLiteral("BenutzerInfo"), QStringLiteral("Benutzer"),
                                     QStringLiteral("x")),
                 QStringLiteral("x"));
        // The file is read once: each content gets a reader of its own.
        IniFixture one;
        one.Write("[Desktop]\nWIDTH=800\n");
        QCOMPARE(one.file.ReadInteger(QStringLiteral("Desktop"), QStringLiteral("HEIGHT"), 400),
                 400);
        // WIDTH exists, but under Desktop. Asking for it in a section that is not there must give
        // 3, not 800.
        QCOMPARE(one.file.ReadInteger(QStringLiteral("Colors"), QStringLiteral("WIDTH"), 3), 3);
        // A key of another section is not this section's.
        IniFixture two;
        // Desktop has no lines of its own here, so the search for WIDTH has to stop at the
        // [Colors] header.
        two.Write("[Desktop]\n[Colors]\nWIDTH=800\n");
        QCOMPARE(two.file.ReadInteger(QStringLiteral("Desktop"), QStringLiteral("WIDTH"), 600),
                 600);
        QCOMPARE(two.file.ReadInteger(QStringLiteral("Colors"), QStringLiteral("WIDTH"), 600), 800);
    }

    void aWriteChangesOnlyItsKey() {
        IniFixture ini;
        ini.Write(
            "; written by hand\n"
            "[Desktop]\n"
            "POSX=10\n"
            "  WIDTH = 300  \n"
            "garbage line\n"
            "\n"
            "[Fremd]\n"
            "Key=Value with = sign\n");
        // A changed line is written anew as key=value, so the blanks around the name and the value
        // go: "  WIDTH = 300  " becomes "WIDTH=640".
        QVERIFY(ini.file.WriteInteger(QStringLiteral("Desktop"), QStringLiteral("WIDTH"), 640));
        // A new key goes after the last line of its section that is not blank, here the garbage
        // line, so the blank line before [Fremd] still parts the two sections.
        QVERIFY(ini.file.WriteInteger(QStringLiteral("Desktop"), QStringLiteral("HEIGHT"), 480));
        // A section that does not exist yet is added at the end of the file, with a blank line
        // before it.
        QVERIFY(ini.file.WriteString(QStringLiteral("History"), QStringLiteral("History0"),
                                     QStringLiteral("/tmp/a.stg")));
        QVERIFY(ini.file.Save());
        QCOMPARE(ini.Contents(), QByteArray("; written by hand\n"
                                            "[Desktop]\n"
                                            "POSX=10\n"
                                            "WIDTH=640\n"
                                            "garbage line\n"
                                            "HEIGHT=480\n"
                                            "\n"
                                            "[Fremd]\n"
                                            "Key=Value with = sign\n"
                                            "\n"
                                            "[History]\n"
                                            "History0=/tmp/a.stg\n"));
        // The line is split at its first "="; later ones belong to the value.
        QCOMPARE(ini.file.ReadString(QStringLiteral("Fremd"), QStringLiteral("key"), QString()),
                 QStringLiteral("Value with = sign"));
    }

    void windowsLineEndingsAndOldCodePageAreRead() {
        IniFixture ini;
        // The byte fc is ü in code page 1252 and cannot occur in valid UTF-8, which tells the two
        // encodings apart. A hex escape runs on through all hex digits after it; here the r and
        // the l end it, but a name with a letter from a to f in that place would need a split
        // literal.
        ini.Write("[BenutzerInfo]\r\nBenutzer=J\xfcrg M\xfcller\r\nStartUpDlg=0\r\n");
        const QString section = QStringLiteral("BenutzerInfo");
        QCOMPARE(ini.file.ReadString(section, QStringLiteral("Benutzer"), QString()),
                 QStringLiteral("Jürg Müller"));
        QCOMPARE(ini.file.ReadBool(section, QStringLiteral("StartUpDlg"), true), false);
        // What the program writes keeps the file's code page and line ends, and the name
        // survives.
        QVERIFY(ini.file.WriteBool(section, QStringLiteral("StartUpDlg"), true));
        QVERIFY(ini.file.Save());
        // True is stored as 1. The name must still be single fc bytes, and the changed line must
        // still end in \r\n.
        QCOMPARE(ini.Contents(),
                 QByteArray("[BenutzerInfo]\r\nBenutzer=J\xfcrg M\xfcller\r\nStartUpDlg=1\r\n"));
        QCOMPARE(ini.file.ReadString(section, QStringLiteral("Benutzer"), QString()),
                 QStringLiteral("Jürg Müller"));
    }

    // Lines the program does not know keep their bytes: code page, line ends, blanks and all.
    // What the program writes follows the file's code page and line ends.
    void unknownLinesKeepTheirBytes_data() {
        // The test makes the same three writes for all rows, so each "before" needs POSX worth 1
        // under Desktop, and neither a key NEW nor a section Neu.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The fc bytes mark the file as code page 1252, so the new ä is written as the single byte
        // e4.
        QTest::newRow("code page 1252, Windows line ends")
            << QByteArray(
                   "; Kommentar f\xfcr alle\r\n[Desktop]\r\nPOSX=1\r\n[Fremd]\r\n"
                   "Name=M\xfcller\r\n")
            << QByteArray(
                   "; Kommentar f\xfcr alle\r\n[Desktop]\r\nPOSX=2\r\nNEW=3\r\n[Fremd]\r\n"
                   "Name=M\xfcller\r\n\r\n[Neu]\r\nK=Wert \xe4\r\n");
        // The mark must stay in front of the file and must not hide the header that follows it on
        // the same line. The new ä takes two bytes, c3 a4.
        QTest::newRow("UTF-8 with byte order mark")
            << QByteArray("\xEF\xBB\xBF[Fremd]\nName=M\xc3\xbcller\n[Desktop]\nPOSX=1\n")
            << QByteArray(
                   "\xEF\xBB\xBF[Fremd]\nName=M\xc3\xbcller\n[Desktop]\nPOSX=2\nNEW=3\n\n"
                   "[Neu]\nK=Wert \xc3\xa4\n");
        // The last line gets a line end before anything is added, or the new text would run on
        // behind x=1. With plain ASCII content the new ä is written as UTF-8.
        QTest::newRow("no line end at the end")
            << QByteArray("[Desktop]\nPOSX=1\n[Fremd]\nx=1")
            << QByteArray("[Desktop]\nPOSX=2\nNEW=3\n[Fremd]\nx=1\n\n[Neu]\nK=Wert \xc3\xa4\n");
        // The rewritten POSX line keeps its own \n, while added lines, the blank one included, end
        // in \r\n like the first line of the file.
        QTest::newRow("mixed line ends")
            << QByteArray("[Desktop]\r\nPOSX=1\n[Fremd]\na=1\r\n")
            << QByteArray(
                   "[Desktop]\r\nPOSX=2\nNEW=3\r\n[Fremd]\na=1\r\n\r\n[Neu]\r\n"
                   "K=Wert \xc3\xa4\r\n");
        // An indented header still opens its section and keeps its blanks. The posx line is found
        // in spite of the tab and the case, and is written anew as POSX=2.
        QTest::newRow("odd lines")
            << QByteArray("garbage\n  [Desktop]  \n\tposx = 1 \nno key line\n\n[Fremd]\nk=v\n")
            << QByteArray(
                   "garbage\n  [Desktop]  \nPOSX=2\nno key line\nNEW=3\n\n[Fremd]\nk=v\n\n"
                   "[Neu]\nK=Wert \xc3\xa4\n");
    }
    void unknownLinesKeepTheirBytes() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        IniFixture ini;
        ini.Write(before);
        const QString desktop = QStringLiteral("Desktop");
        // Shows that the old value was found; otherwise the next write would add a second POSX
        // line instead of changing this one.
        QCOMPARE(ini.file.ReadInteger(desktop, QStringLiteral("POSX"), 0), 1);
        QVERIFY(ini.file.WriteInteger(desktop, QStringLiteral("POSX"), 2));
        QVERIFY(ini.file.WriteInteger(desktop, QStringLiteral("NEW"), 3));
        QVERIFY(ini.file.WriteString(QStringLiteral("Neu"), QStringLiteral("K"),
                                     QStringLiteral("Wert ä")));
        QVERIFY(ini.file.Save());
        QCOMPARE(ini.Contents(), after);
        // Read back, the texts are the same in either encoding.
        ProfileFile again(ini.dir.path(), QStringLiteral("VODO.INI"));
        // Read through a new ProfileFile because ini.file would answer from what it holds and
        // prove nothing about the bytes on disk.
        QCOMPARE(again.ReadString(QStringLiteral("Neu"), QStringLiteral("K"), QString()),
                 QStringLiteral("Wert ä"));
        QCOMPARE(again.ReadInteger(desktop, QStringLiteral("NEW"), 0), 3);
    }

    // A value that code page 1252 cannot hold is not lost: the file becomes UTF-8, every text
    // of it kept.
    void valueBeyondTheCodePageTurnsTheFileIntoUtf8() {
        IniFixture ini;
        ini.Write("[Fremd]\r\nName=M\xfcller\r\n[BenutzerInfo]\r\nBenutzer=J\xfcrg\r\n");
        // Code page 1252 has ó but not Ł, ł or Ż.
        const QString user = QStringLiteral("Łukasz Żółw");
        QVERIFY(
            ini.file.WriteString(QStringLiteral("BenutzerInfo"), QStringLiteral("Benutzer"), user));
        QVERIFY(ini.file.Save());
        // The untouched Name line is converted too: its fc becomes c3 bc, since one file cannot
        // mix the two encodings. The line ends stay \r\n, and no byte order mark is put in front,
        // so the reader below has to recognise UTF-8 without one.
        QCOMPARE(ini.Contents(), QStringLiteral("[Fremd]\r\nName=Müller\r\n[BenutzerInfo]\r\n"
                                                "Benutzer=Łukasz Żółw\r\n")
                                     .toUtf8());
        ProfileFile again(ini.dir.path(), QStringLiteral("VODO.INI"));
        QCOMPARE(again.ReadString(QStringLiteral("Fremd"), QStringLiteral("Name"), QString()),
                 QStringLiteral("Müller"));
        QCOMPARE(
            again.ReadString(QStringLiteral("BenutzerInfo"), QStringLiteral("Benutzer"), QString()),
            user);
    }

    // The file is read once, however many keys are read, and written once, by Save.
    void readOnceWrittenOnce() {
        IniFixture ini;
        ini.Write("[Desktop]\nPOSX=10\nPOSY=20\n");
        QCOMPARE(ini.file.ReadInteger(QStringLiteral("Desktop"), QStringLiteral("POSX"), 0), 10);
        // Changes the disk behind the reader, which has already loaded 10 and 20.
        ini.Write("[Desktop]\nPOSX=11\nPOSY=21\n");
        QCOMPARE(ini.file.ReadInteger(QStringLiteral("Desktop"), QStringLiteral("POSY"), 0), 20);
        QVERIFY(ini.file.WriteInteger(QStringLiteral("Desktop"), QStringLiteral("POSX"), 5));
        QVERIFY(ini.file.WriteInteger(QStringLiteral("Colors"), QStringLiteral("Text"), 0));
        // Two changes are pending, but the disk still shows what the second Write put there.
        QCOMPARE(ini.Contents(), QByteArray("[Desktop]\nPOSX=11\nPOSY=21\n"));
        QVERIFY(ini.file.Save());
        // Save writes the whole held content, not just the changed keys. POSY goes back to 20, and
        // the 21 written from outside is lost.
        QCOMPARE(ini.Contents(), QByteArray("[Desktop]\nPOSX=5\nPOSY=20\n\n[Colors]\nText=0\n"));

        // Without a change nothing is written, and a missing file is not made.
        IniFixture none;
        QCOMPARE(none.file.ReadInteger(QStringLiteral("Desktop"), QStringLiteral("POSX"), 7), 7);
        // Erasing a section that is not there succeeds but must not count as a change, or the Save
        // below would make a file.
        QVERIFY(none.file.EraseSection(QStringLiteral("History")));
        QVERIFY(none.file.Save());
        QVERIFY(!QFileInfo::exists(none.file.Path()));
    }

    void textsAreCutTo255Characters() {
        IniFixture ini;
        const QString longText = QString(300, QLatin1Char('x'));
        QVERIFY(ini.file.WriteString(QStringLiteral("S"), QStringLiteral("K"), longText));
        // The cut shows without a Save: of 300 characters, 255 come back.
        QCOMPARE(ini.file.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()),
                 QString(255, QLatin1Char('x')));
    }

    void lineBreaksInAValueCannotMakeLinesOfTheirOwn() {
        IniFixture ini;
        // As lines of their own, these pieces would make a Desktop section with a WIDTH key.
        QVERIFY(ini.file.WriteString(QStringLiteral("History"), QStringLiteral("History0"),
                                     QStringLiteral("/tmp/a\n[Desktop]\r\nWIDTH=1.stg")));
        QCOMPARE(ini.file.ReadInteger(QStringLiteral("Desktop"), QStringLiteral("WIDTH"), 600),
                 600);
        // Each break character becomes one blank: \n gives one, \r\n gives two, hence the double
        // blank before WIDTH.
        QCOMPARE(ini.file.ReadString(QStringLiteral("History"), QStringLiteral("History0"), {}),
                 QStringLiteral("/tmp/a [Desktop]  WIDTH=1.stg"));
    }

    void eraseSectionKeepsTheOthers() {
        IniFixture ini;
        ini.Write(
            "[Desktop]\nPOSX=1\n\n[History]\nHistory0=a\nHistory1=b\n\n[history]\nX=1\n"
            "[Colors]\nText=0\n");
        // Reading takes the first section of a name, but erasing takes every one that matches
        // without case, here [History] and [history]. The blank line after each goes too, while
        // the one before [History] belongs to Desktop and stays.
        QVERIFY(ini.file.EraseSection(QStringLiteral("HISTORY")));
        QVERIFY(ini.file.Save());
        QCOMPARE(ini.Contents(), QByteArray("[Desktop]\nPOSX=1\n\n[Colors]\nText=0\n"));
        QVERIFY(ini.file.EraseSection(QStringLiteral("History")));  // nothing left to erase
    }

    void failedWritesAreReportedAndKeepTheFile() {
        IniFixture ini;
        // The folder cannot be made: a file stands in its place.
        const QString blocked = ini.dir.filePath(QStringLiteral("blocked"));
        {
            // The inner block closes the file before its path is used as a folder.
            QFile f(blocked);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        ProfileFile nowhere(blocked + QStringLiteral("/sub"), QStringLiteral("VODO.INI"));
        // The write succeeds because it changes only the held content; the missing file counts as
        // empty. The folder is first needed in Save, which is where the failure shows.
        QVERIFY(nowhere.WriteInteger(QStringLiteral("Desktop"), QStringLiteral("POSX"), 1));
        QVERIFY(!nowhere.Save());
        QCOMPARE(nowhere.ErrorText(), QStringLiteral("Kann nicht nach VODO.INI schreiben"));

        // A settings file that cannot be read is not replaced by one holding a single key.
        QVERIFY(QDir(ini.dir.path()).mkdir(QStringLiteral("VODO.INI")));
        // The first access to ini.file, so the load happens here and fails. A change accepted now
        // would rest on empty content, and a later Save could replace settings that were never
        // read.
        QVERIFY(!ini.file.WriteInteger(QStringLiteral("Desktop"), QStringLiteral("POSX"), 1));
        QVERIFY(!ini.file.EraseSection(QStringLiteral("Desktop")));
        QVERIFY(!ini.file.Save());
        QVERIFY(QFileInfo(ini.file.Path()).isDir());
    }

    void missingFolderIsMadeOnTheFirstWrite() {
        QTemporaryDir dir;
        // filePath only joins names, so both config and the folder in it are still to be made.
        ProfileFile file(dir.filePath(QStringLiteral("config/Kastenplaner")),
                         QStringLiteral("VODO.INI"));
        QVERIFY(
            file.WriteBool(QStringLiteral("BenutzerInfo"), QStringLiteral("StartUpDlg"), false));
        QVERIFY(file.Save());
        QVERIFY(QFileInfo::exists(file.Path()));
        // The default is true, so false can only be the stored value.
        QCOMPARE(file.ReadBool(QStringLiteral("BenutzerInfo"), QStringLiteral("StartUpDlg"), true),
                 false);
    }
};

// Reading and writing files needs no GUI, so a QCoreApplication is enough. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
