// The main window's side of the settings file, the recent files and the shell's small
// dialogs (colours, user name, About box).

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include "documents/documentwindow.h"
#include "documents/widgets/colorsdialog.h"
#include "documents/widgets/prompter.h"
#include "documents/widgets/windowplacement.h"
#include "shell/aboutbox.h"
#include "shell/codeviewdock.h"
#include "shell/mainwindow.h"
#include "shell/profilefile.h"
#include "shell/recentfiles.h"
#include "shell/toolbox.h"
#include "shell/userdialog.h"
#include "shell/username.h"

namespace kp {

namespace {

const QString kSettingsFileName = QStringLiteral("VODO.INI");
const QString kDesktop = QStringLiteral("Desktop");
const QString kColors = QStringLiteral("Colors");
const QString kToolBox = QStringLiteral("Vodo-ToolBox");
const QString kUserInfo = QStringLiteral("BenutzerInfo");
const QString kProgramCode = QStringLiteral("Programmcode");
const QString kHistory = QStringLiteral("History");
const QString kCodeViewShown = QStringLiteral("Sichtbar");

const QString kPosX = QStringLiteral("POSX");
const QString kPosY = QStringLiteral("POSY");
const QString kHeight = QStringLiteral("HEIGHT");
const QString kWidth = QStringLiteral("WIDTH");
const QString kVisible = QStringLiteral("VISIBLE");
const QString kMaximized = QStringLiteral("MAXIMIZED");

/// How much of the main window stays on the screen at the least: a grip of its title bar.
constexpr QSize kTitleBarGrip(100, 30);

/// The areas of the screens that windows may take.
QList<QRect> AvailableAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
    return areas;
}

// The colour keys in the order they are read and written, with their fields.
struct ColorKey {
    const char* key;
    ColorValue DiagramSettings::*field;
};
constexpr ColorKey kColorKeys[] = {
    {"Text", &DiagramSettings::Text},
    {"Hintergrund", &DiagramSettings::Hintergrund},
    {"Titelrahmen", &DiagramSettings::Titelrahmen},
    {"Stift", &DiagramSettings::Stift},
    {"SelStift", &DiagramSettings::SelStift},
    {"SelHintergrund", &DiagramSettings::SelHintergrund},
};

}  // namespace

QString TMainForm::SettingsDirectory;

QString TMainForm::UserSettingsDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

void TMainForm::BuildShellCommands() {
    history_ = new THistoryList(this);
    aboutBox_ = new TAboutBox(this);
    connect(basisfarben_, &QAction::triggered, this, [this] { BasisfarbenClick(); });
    connect(clearHistory_, &QAction::triggered, this, [this] { ClearHistoryClick(); });
    connect(benutzerItem_, &QAction::triggered, this, [this] { BenutzerItemClick(); });
    connect(info1_, &QAction::triggered, this, [this] { ShowAboutBox(); });
    for (QAction* item : {basisfarben_, clearHistory_, benutzerItem_, info1_})
        item->setEnabled(true);
}

void TMainForm::ReadSettings() {
    const bool keepsFile = !SettingsDirectory.isEmpty();
    const ProfileFile file(SettingsDirectory, kSettingsFileName);

    if (keepsFile) history_->Load(file, kHistory);
    history_->Attach(datei1_);
    history_->OnOpen = [this](QObject*, const QString& name) { OpenDocument(name); };

    defaultColors_ = TColorsDlg::BuiltInDefaults();
    if (!keepsFile) {
        // Without a settings file the window keeps the defaults, and the tool box waits to be
        // shown.
        move(50, 50);
        resize(600, 400);
        return;
    }

    // Saved bounds that lie off the screen (another screen, a damaged file) are brought back
    // so far that the title bar can be grabbed.
    const StoredBounds saved{
        file.ReadInteger(kDesktop, kPosX, 50), file.ReadInteger(kDesktop, kPosY, 50),
        file.ReadInteger(kDesktop, kWidth, 600), file.ReadInteger(kDesktop, kHeight, 400)};
    const QRect area = AreaOf(saved, AvailableAreas());
    const QRect placed = area.isEmpty() ? QRect(int(saved.left), int(saved.top), 600, 400)
                                        : ReachableBounds(saved, area, kTitleBarGrip);
    move(placed.topLeft());
    resize(placed.size());
    if (file.ReadBool(kDesktop, kMaximized, false))
        setWindowState(windowState() | Qt::WindowMaximized);

    for (const ColorKey& c : kColorKeys)
        defaultColors_.*c.field =
            file.ReadInteger(kColors, QString::fromLatin1(c.key), defaultColors_.*c.field);
    defaultColors_.Transparent =
        file.ReadBool(kColors, QStringLiteral("Transparent"), defaultColors_.Transparent);

    // The default place depends on where the window now stands and how big it is; each
    // saved coordinate replaces its own.
    if (QLayout* l = layout()) l->activate();
    const qint32 none = std::numeric_limits<qint32>::min();
    const qint32 savedX = file.ReadInteger(kToolBox, kPosX, none);
    const qint32 savedY = file.ReadInteger(kToolBox, kPosY, none);
    if (savedX != none) savedToolBoxX_ = savedX;
    if (savedY != none) savedToolBoxY_ = savedY;
    PlaceToolBox();
    showToolBox_ = file.ReadBool(kToolBox, kVisible, true);
    if (isVisible()) ShowToolBoxOnce();

    SetUserName(file.ReadString(kUserInfo, QStringLiteral("Benutzer"), QString()));
    startUpDlg_ = file.ReadBool(kUserInfo, QStringLiteral("StartUpDlg"), true);
    codeExportFormat_ = file.ReadString(kProgramCode, QStringLiteral("Export"), QString());
    codeViewFormat_ = file.ReadString(kProgramCode, QStringLiteral("Ansicht"), QString());
    if (!file.ReadString(kProgramCode, kCodeViewShown, QString()).isEmpty())
        codeViewShown_ = file.ReadBool(kProgramCode, kCodeViewShown, false);
}

bool TMainForm::WriteSettings() {
    if (SettingsDirectory.isEmpty()) return true;
    ProfileFile file(SettingsDirectory, kSettingsFileName);
    // The code view as the user left it (a dock hidden with the window is not hidden itself).
    if (const CodeViewDock* codeView = CodeViewDock::Of(*this))
        codeViewShown_ = !codeView->isHidden();
    // A window that is minimised or maximised is remembered with its normal bounds.
    const QRect normal = (isMinimized() || isMaximized()) ? normalGeometry() : geometry();
    const QPoint framePos = normal.topLeft() - (geometry().topLeft() - pos());
    bool ok = file.WriteInteger(kDesktop, kPosX, framePos.x()) &&
              file.WriteInteger(kDesktop, kPosY, framePos.y()) &&
              file.WriteInteger(kDesktop, kHeight, normal.height()) &&
              file.WriteInteger(kDesktop, kWidth, normal.width()) &&
              file.WriteBool(kDesktop, kMaximized, isMaximized());
    for (const ColorKey& c : kColorKeys)
        ok = ok && file.WriteInteger(kColors, QString::fromLatin1(c.key), defaultColors_.*c.field);
    ok = ok && file.WriteBool(kColors, QStringLiteral("Transparent"), defaultColors_.Transparent) &&
         file.WriteInteger(kToolBox, kPosX, toolBox_->x()) &&
         file.WriteInteger(kToolBox, kPosY, toolBox_->y()) &&
         file.WriteBool(kToolBox, kVisible, ToolBoxVisibleAtEnd()) &&
         file.WriteString(kUserInfo, QStringLiteral("Benutzer"), UserName()) &&
         file.WriteBool(kUserInfo, QStringLiteral("StartUpDlg"), startUpDlg_) &&
         (codeExportFormat_.isEmpty() ||
          file.WriteString(kProgramCode, QStringLiteral("Export"), codeExportFormat_)) &&
         (codeViewFormat_.isEmpty() ||
          file.WriteString(kProgramCode, QStringLiteral("Ansicht"), codeViewFormat_)) &&
         (!codeViewShown_ || file.WriteBool(kProgramCode, kCodeViewShown, *codeViewShown_)) &&
         history_->Save(file, kHistory) && file.Save();
    if (ok) return true;
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), file.ErrorText() + QLatin1Char('.'),
                    QMessageBox::Ok, this);
    Ask().Run(box);
    return false;
}

void TMainForm::ShowToolBoxOnce() {
    if (!showToolBox_) return;
    showToolBox_ = false;
    // A tool window of the main window: the window system keeps it above the main window.
    toolBox_->winId();
    if (QWindow* box = toolBox_->windowHandle()) box->setTransientParent(windowHandle());
    toolBox_->show();
}

void TMainForm::PlaceToolBox() {
    PlaceToolBoxAtDefault();
    if (savedToolBoxX_ || savedToolBoxY_) toolBox_->KeepAtDefaultPlaceIn(nullptr);
    const StoredBounds saved{savedToolBoxX_.value_or(toolBox_->x()),
                             savedToolBoxY_.value_or(toolBox_->y()), toolBox_->width(),
                             toolBox_->height()};
    const QRect area = AreaOf(saved, AvailableAreas());
    toolBox_->move(area.isEmpty() ? QPoint(int(saved.left), int(saved.top))
                                  : ReachableBounds(saved, area).topLeft());
}

bool TMainForm::ToolBoxVisibleAtEnd() const {
    return toolBoxShownAtClose_.value_or(toolBox_->isVisible());
}

void TMainForm::FinishStart() {
    // Only now that the window stands on the screen is its client area where it shows.
    if (!savedToolBoxX_ || !savedToolBoxY_) PlaceToolBox();
    if (startUpDlg_) BenutzerItemClick();
    if (history_->Count() == 0) ShowAboutBox();
}

void TMainForm::BasisfarbenClick() {
    TColorsDlg dialog(this, Ask());
    dialog.Current = defaultColors_;
    dialog.CBSetGlobal->hide();
    if (Ask().Run(dialog) == QDialog::Accepted)
        Perform(this, SGM_NOTIFYMAIN, NotifyMain::NewDefaults, dialog.Current);
}

void TMainForm::ClearHistoryClick() {
    history_->Clear();
}

void TMainForm::BenutzerItemClick() {
    QString name = UserName();
    bool ask = startUpDlg_;
    RunUserDialog(Ask(), this, name, ask);
    startUpDlg_ = ask;
    SetUserName(name);
}

void TMainForm::ShowAboutBox() {
    aboutBox_->VVersion->setText(QStringLiteral("97.05"));
    aboutBox_->VDate->setText(QStringLiteral("22.3.98"));
    Ask().Run(*aboutBox_);
}

}  // namespace kp
