/*
 * Builds a small fixed-size dialog whose parts are placed by pixel, and prepares it anew each time
 * it is shown. The version and date labels are created empty and public, to be given their texts
 * before showing. showEvent then fits them, centres the box and focuses the button. Double clicks
 * on the date arrive through an event filter, which hands them to VDateDblClick.
 */
#include "shell/aboutbox.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "documents/internalclipboard.h"
#include "documents/widgets/glyphs.h"

namespace kp {

namespace {

// Place of the date label in Panel1's coordinates, used at construction and again at each fitting.
constexpr int kDateLeft = 307;
constexpr int kDateTop = 160;

// Sizes are in pixels, not points, so that the text keeps its proportion to the fixed layout. The
// style hint guides the choice of a substitute where the family is not installed.
QFont Times(int pixels) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixels);
    return font;
}

QFont VersionFont() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Infos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(351, 234);

    // A lowered outer and a raised inner bevel.
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 8, 337, 181);
    auto* inner = new QFrame(Panel1);
    inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    inner->setLineWidth(1);
    inner->setGeometry(1, 1, 335, 179);
    // This frame covers nearly the whole panel. It is created before the labels, so they are
    // stacked above it, and it lets mouse events through.
    inner->setAttribute(Qt::WA_TransparentForMouseEvents);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(8, 8, 41, 41);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(GlyphIcon(Glyph::Program).pixmap(QSize(64, 64)));

    ProductName = new QLabel(QStringLiteral("Ovra - Kastenplaner"), Panel1);
    QFont name = Times(19);
    name.setBold(true);
    name.setItalic(true);
    name.setUnderline(true);
    ProductName->setFont(name);
    QPalette blue = ProductName->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    ProductName->setPalette(blue);
    ProductName->move(72, 8);
    ProductName->adjustSize();

    VersionCaption = new QLabel(QStringLiteral("Version : "), Panel1);
    VersionCaption->setFont(VersionFont());
    VersionCaption->move(72, 32);
    VersionCaption->adjustSize();
    VVersion = new QLabel(Panel1);
    VVersion->setFont(VersionFont());
    VVersion->move(128, 32);

    VDate = new QLabel(Panel1);
    QFont date = Times(13);
    date.setItalic(true);
    VDate->setFont(date);
    VDate->setAlignment(Qt::AlignRight | Qt::AlignTop);
    VDate->setAttribute(Qt::WA_TranslucentBackground);
    VDate->move(kDateLeft, kDateTop);
    VDate->installEventFilter(this);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(139, 198, 77, 27);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::FitLabels() {
    // The texts are set before each showing; the labels grow with them. A date too wide
    // for its place moves left so that it still ends inside the panel's bevel.
    VVersion->adjustSize();
    VDate->adjustSize();
    // With the panel 337 wide and a frame of 1, this is 334. A date 40 wide moves to 294, while
    // one 20 wide could start at 314 and so stays at 307. The width is only right after
    // adjustSize.
    const int right = Panel1->width() - 2 * Panel1->frameWidth() - 1;
    VDate->move(std::min(kDateLeft, right - VDate->width()), kDateTop);
}

void TAboutBox::VDateDblClick() {
    // Without a clipboard window only the box itself comes forward. The box is raised last so that
    // it ends up above the window just shown.
    if (TSTGRCLIPBOARD* clipboard = Clipboard()) {
        clipboard->show();
        clipboard->raise();
    }
    raise();
    activateWindow();
}

void TAboutBox::showEvent(QShowEvent* event) {
    FitLabels();
    // Every showing centres the box again, wherever the user had moved it. The available geometry
    // leaves out areas such as the taskbar.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    // The box is reused, so the focus is put back on the button each time.
    OKButton->setFocus();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == VDate && event->type() == QEvent::MouseButtonDblClick) {
        VDateDblClick();
        // Returning true ends the double click here; the label does not see it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace kp
