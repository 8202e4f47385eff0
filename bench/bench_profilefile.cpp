// Times reading and writing the settings file as the program start and end do, with a big
// file of lines the program does not know. Run it by hand:
//   ./build-release/bench_profilefile [megabytes]
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "shell/profilefile.h"

using namespace kp;

namespace {

// Pairs of section and key, gone through by both the reading and the writing pass. Of these, the
// generated file holds only POSX and POSY of Desktop.
const char* const kKeys[][2] = {
    {"Desktop", "POSX"},
    {"Desktop", "POSY"},
    {"Desktop", "HEIGHT"},
    {"Desktop", "WIDTH"},
    {"Desktop", "MAXIMIZED"},
    {"Colors", "Text"},
    {"Colors", "Hintergrund"},
    {"Colors", "Titelrahmen"},
    {"Colors", "Stift"},
    {"Colors", "SelStift"},
    {"Colors", "SelHintergrund"},
    {"Colors", "Transparent"},
    {"Vodo-ToolBox", "POSX"},
    {"Vodo-ToolBox", "POSY"},
    {"Vodo-ToolBox", "VISIBLE"},
    {"BenutzerInfo", "Benutzer"},
    {"BenutzerInfo", "StartUpDlg"},
};

// Linux gives ru_maxrss in kilobytes. It is the highest value since the process started and never
// falls, so it also covers the making of the test file.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // An argument that is no number gives 0, and the file then holds just its few fixed lines.
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VODO.INI"));
    {
        // The block closes the file, and so flushes it, before its size is read and the timing
        // starts.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write("[Desktop]\r\nPOSX=10\r\nPOSY=20\r\n\r\n[Fremd]\r\n");
        // The last three letters are single bytes above 0x7F, which are not valid UTF-8.
        const QByteArray line = "Eintrag=ein Wert, den das Programm nicht kennt \xe4\xf6\xfc\r\n";
        const qint64 lines = megabytes * 1024 * 1024 / line.size();
        QByteArray chunk;
        for (int i = 0; i < 1000; ++i) chunk += line;
        // Whole chunks of 1,000 lines are written and the rest is dropped: 100 MB at 52 bytes a
        // line are 2,016,492 lines, so 2,016 chunks, and the size printed below rounds down to 99
        // MB.
        for (qint64 i = 0; i < lines / 1000; ++i) file.write(chunk);
        // This section stands behind all the filler lines and holds only the first of the ten
        // History keys read below.
        file.write("[History]\r\nHistory0=/tmp/a.stg\r\n");
    }
    std::printf("file: %lld MB\n", QFile(path).size() / (1024 * 1024));

    QElapsedTimer timer;
    timer.start();
    {
        // Constructed and destroyed within the timed block, so both count towards the start
        // figure.
        const ProfileFile file(dir.path(), QStringLiteral("VODO.INI"));
        for (const auto& k : kKeys)
            file.ReadString(QString::fromLatin1(k[0]), QString::fromLatin1(k[1]), QString());
        for (int i = 0; i < 10; ++i)
            file.ReadString(QStringLiteral("History"), QStringLiteral("History%1").arg(i),
                            QString());
    }
    std::printf("start (every key read): %lld ms\n", timer.elapsed());

    timer.restart();
    {
        ProfileFile file(dir.path(), QStringLiteral("VODO.INI"));
        for (const auto& k : kKeys)
            file.WriteInteger(QString::fromLatin1(k[0]), QString::fromLatin1(k[1]), 1);
        // Erased before the ten entries are written, so that no old one is left among them.
        file.EraseSection(QStringLiteral("History"));
        for (int i = 0; i < 10; ++i)
            file.WriteString(QStringLiteral("History"), QStringLiteral("History%1").arg(i),
                             QStringLiteral("/tmp/plan%1.stg").arg(i));
        // One save after all the changes, within the timed part.
        if (!file.Save()) std::printf("save failed\n");
    }
    std::printf("end (every key written, one save): %lld ms\n", timer.elapsed());
    std::printf("peak memory: %ld MB\n", PeakKilobytes() / 1024);
    return 0;
}
