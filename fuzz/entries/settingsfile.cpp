#include <QFile>
#include <QMenu>
#include <limits>

#include "core/diagramsettings.h"
#include "entries/entrypoints.h"
#include "entries/scratchfolder.h"
#include "shell/profilefile.h"
#include "shell/recentfiles.h"
#include "shell/username.h"

namespace kp::fuzz {

namespace {

const QString kDesktop = QStringLiteral("Desktop");
const QString kColors = QStringLiteral("Colors");
const QString kToolBox = QStringLiteral("Vodo-ToolBox");
const QString kUserInfo = QStringLiteral("BenutzerInfo");
const QString kHistory = QStringLiteral("History");

/// What the main window takes from the settings file at start.
struct StartSettings {
    qint32 x = 0, y = 0, height = 0, width = 0;
    DiagramSettings colors;
    qint32 toolBoxX = 0, toolBoxY = 0;
    bool toolBoxVisible = true;
    QString userName;
    bool askUserName = true;
    QStringList recentFiles;

    friend bool operator==(const StartSettings&, const StartSettings&) = default;
};

/// A text as it reads back from the settings file: a line break inside would start a line of
/// its own and becomes a blank, and blanks at the ends of a value are not part of it.
QString AsWritten(QString text) {
    return text.replace(u'\r', u' ').replace(u'\n', u' ').trimmed();
}

/// The values in which `b` differs from `a`, for the report of a broken round trip.
QString Differences(const StartSettings& a, const StartSettings& b) {
    QStringList out;
    auto number = [&](const char* name, qint64 x, qint64 y) {
        if (x != y) out << QStringLiteral("%1 %2 / %3").arg(QLatin1String(name)).arg(x).arg(y);
    };
    number("POSX", a.x, b.x);
    number("POSY", a.y, b.y);
    number("HEIGHT", a.height, b.height);
    number("WIDTH", a.width, b.width);
    number("Text", a.colors.Text, b.colors.Text);
    number("Hintergrund", a.colors.Hintergrund, b.colors.Hintergrund);
    number("Titelrahmen", a.colors.Titelrahmen, b.colors.Titelrahmen);
    number("Stift", a.colors.Stift, b.colors.Stift);
    number("SelStift", a.colors.SelStift, b.colors.SelStift);
    number("SelHintergrund", a.colors.SelHintergrund, b.colors.SelHintergrund);
    number("Transparent", a.colors.Transparent, b.colors.Transparent);
    number("Vodo-ToolBox POSX", a.toolBoxX, b.toolBoxX);
    number("Vodo-ToolBox POSY", a.toolBoxY, b.toolBoxY);
    number("VISIBLE", a.toolBoxVisible, b.toolBoxVisible);
    number("StartUpDlg", a.askUserName, b.askUserName);
    if (a.userName != b.userName)
        out << QStringLiteral("Benutzer \"%1\" / \"%2\"").arg(a.userName, b.userName);
    if (a.recentFiles != b.recentFiles)
        out << QStringLiteral("History \"%1\" / \"%2\"")
                   .arg(a.recentFiles.join(u'|'), b.recentFiles.join(u'|'));
    return out.join(QStringLiteral("; "));
}

/// Reads the keys in the order and with the defaults of the main window's start.
StartSettings Read(const ProfileFile& file, THistoryList& history) {
    history.Load(file, kHistory);
    StartSettings s;
    s.x = file.ReadInteger(kDesktop, QStringLiteral("POSX"), 50);
    s.y = file.ReadInteger(kDesktop, QStringLiteral("POSY"), 50);
    s.height = file.ReadInteger(kDesktop, QStringLiteral("HEIGHT"), 400);
    s.width = file.ReadInteger(kDesktop, QStringLiteral("WIDTH"), 600);
    DiagramSettings& c = s.colors;
    c.Text = file.ReadInteger(kColors, QStringLiteral("Text"), c.Text);
    c.Hintergrund = file.ReadInteger(kColors, QStringLiteral("Hintergrund"), c.Hintergrund);
    c.Titelrahmen = file.ReadInteger(kColors, QStringLiteral("Titelrahmen"), c.Titelrahmen);
    c.Stift = file.ReadInteger(kColors, QStringLiteral("Stift"), c.Stift);
    c.SelStift = file.ReadInteger(kColors, QStringLiteral("SelStift"), c.SelStift);
    c.SelHintergrund =
        file.ReadInteger(kColors, QStringLiteral("SelHintergrund"), c.SelHintergrund);
    c.Transparent = file.ReadBool(kColors, QStringLiteral("Transparent"), c.Transparent);
    const qint32 none = std::numeric_limits<qint32>::min();
    s.toolBoxX = file.ReadInteger(kToolBox, QStringLiteral("POSX"), none);
    s.toolBoxY = file.ReadInteger(kToolBox, QStringLiteral("POSY"), none);
    s.toolBoxVisible = file.ReadBool(kToolBox, QStringLiteral("VISIBLE"), true);
    SetUserName(file.ReadString(kUserInfo, QStringLiteral("Benutzer"), QString()));
    s.userName = UserName();
    s.askUserName = file.ReadBool(kUserInfo, QStringLiteral("StartUpDlg"), true);
    s.recentFiles = history.Entries();
    return s;
}

/// Writes them back in the order of the main window's end; false when a write failed.
bool Write(ProfileFile& file, const StartSettings& s, const THistoryList& history) {
    const DiagramSettings& c = s.colors;
    return file.WriteInteger(kDesktop, QStringLiteral("POSX"), s.x) &&
           file.WriteInteger(kDesktop, QStringLiteral("POSY"), s.y) &&
           file.WriteInteger(kDesktop, QStringLiteral("HEIGHT"), s.height) &&
           file.WriteInteger(kDesktop, QStringLiteral("WIDTH"), s.width) &&
           file.WriteInteger(kColors, QStringLiteral("Text"), c.Text) &&
           file.WriteInteger(kColors, QStringLiteral("Hintergrund"), c.Hintergrund) &&
           file.WriteInteger(kColors, QStringLiteral("Titelrahmen"), c.Titelrahmen) &&
           file.WriteInteger(kColors, QStringLiteral("Stift"), c.Stift) &&
           file.WriteInteger(kColors, QStringLiteral("SelStift"), c.SelStift) &&
           file.WriteInteger(kColors, QStringLiteral("SelHintergrund"), c.SelHintergrund) &&
           file.WriteBool(kColors, QStringLiteral("Transparent"), c.Transparent) &&
           file.WriteInteger(kToolBox, QStringLiteral("POSX"), s.toolBoxX) &&
           file.WriteInteger(kToolBox, QStringLiteral("POSY"), s.toolBoxY) &&
           file.WriteBool(kToolBox, QStringLiteral("VISIBLE"), s.toolBoxVisible) &&
           file.WriteString(kUserInfo, QStringLiteral("Benutzer"), s.userName) &&
           file.WriteBool(kUserInfo, QStringLiteral("StartUpDlg"), s.askUserName) &&
           history.Save(file, kHistory);
}

}  // namespace

QString CheckSettingsFile(const QByteArray& input) {
    const QString folder = ScratchFolder();
    const QString name = QStringLiteral("VODO.INI");
    {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size()) return QString();
    }
    // The recent files show in a menu, as in the main window's file menu.
    static QMenu* menu = new QMenu;
    THistoryList history;
    history.Attach(menu);
    ProfileFile file(folder, name);
    const StartSettings read = Read(file, history);
    if (!Write(file, read, history)) return QStringLiteral("the settings cannot be written back");
    THistoryList again;
    const StartSettings reread = Read(file, again);
    // Texts go back as written, but for what the file cannot keep: line breaks inside them and
    // blanks at their ends (a name cut to its first 40 characters may end in one).
    StartSettings expected = read;
    expected.userName = AsWritten(read.userName);
    for (QString& name : expected.recentFiles) name = AsWritten(name);
    if (reread == expected) return QString();
    return QStringLiteral("the settings written back read differently: %1")
        .arg(Differences(expected, reread));
}

}  // namespace kp::fuzz
