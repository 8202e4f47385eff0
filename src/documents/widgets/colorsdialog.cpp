/*
 * Lets the user edit a set of diagram colours by double-clicking the parts of a small model
 * diagram. The event filter maps the part that was hit to a field of Current, EditColor asks the
 * prompter for a new value, and RefreshModel recolours the model from Current. SetTransparentBox
 * keeps the check box in step with the flag and ends in that same refresh. The result stays in
 * Current; no diagram is touched here.
 */
#include "documents/widgets/colorsdialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "documents/widgets/menuaction.h"
#include "documents/widgets/prompter.h"

namespace kp {

namespace {

QFont ModelFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}

/// A panel with a one-pixel border, filled with its own colour.
QFrame* BorderedPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    panel->setAutoFillBackground(true);
    return panel;
}

/// Places `child` at a position given inside the border of its parent panel.
void PlaceInside(QWidget* child, int x, int y, int w, int h) {
    // Qt counts a child's position from its parent's outer edge, so 0, 0 inside a one-pixel border
    // becomes 1, 1. The size is taken as given.
    const auto* frame = qobject_cast<const QFrame*>(child->parentWidget());
    const int border = frame ? frame->frameWidth() : 0;
    child->setGeometry(x + border, y + border, w, h);
}

// Works on a copy of the widget's palette and changes one role, so roles set earlier stay as they
// were.
void SetRole(QWidget* w, QPalette::ColorRole role, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

QLabel* ModelLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* DialogButton(QWidget* parent, const QString& caption, int y) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(160, y, 77, 27);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

void ColorLineStrip::SetLineColor(const QColor& color) {
    line_ = color;
    update();
}

void ColorLineStrip::paintEvent(QPaintEvent*) {
    // The background is the block's: the strip has none of its own.
    QPainter painter(this);
    // In a strip 9 pixels high, row 4 leaves four rows above and below: a thin line with a larger
    // area to double-click.
    painter.fillRect(QRect(0, 4, width(), 1), line_);
}

TColorsDlg::TColorsDlg(QWidget* owner, Prompter& prompter) : QDialog(owner), prompter_(prompter) {
    setWindowTitle(QStringLiteral("Struktogramm-Farben"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(244, 179);

    Bevel = new QFrame(this);
    Bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Bevel->setLineWidth(1);
    Bevel->setGeometry(6, 6, 129, 121);

    Base = BorderedPanel(this);
    Base->setGeometry(8, 8, 125, 117);
    Base->setFont(ModelFont());
    SetHint(Base, QStringLiteral("Titelrahmenfarbe|Titelrahmenfarbe einstellen"));

    Titel = ModelLabel(Base, QStringLiteral(" Titel"));
    PlaceInside(Titel, 0, 0, 123, 21);
    SetHint(Titel, QStringLiteral("Textfarbe|Textfarbe einstellen"));

    SeqPanel = BorderedPanel(Base);
    // Base is 125 wide and this panel ends at 17 + 109 = 126, so its right border is clipped and
    // the block seems to run on.
    PlaceInside(SeqPanel, 16, 20, 109, 41);
    Sequenz1 = ModelLabel(SeqPanel, QStringLiteral(" Sequenz"));
    // Needs the panel's final size, so it follows PlaceInside. The label fills the panel and
    // receives the double-clicks meant for the background; LinePanel, created later, lies above it
    // and takes its own.
    Sequenz1->setGeometry(SeqPanel->contentsRect());
    SetHint(Sequenz1, QStringLiteral("Hintergrundfarbe|Hintergrundfarbe einstellen"));
    LinePanel = new ColorLineStrip(SeqPanel);
    PlaceInside(LinePanel, 0, 16, 109, 9);
    SetHint(LinePanel, QStringLiteral("Linienfarbe|Linienfarbe einstellen"));

    SelSequenz = BorderedPanel(Base);
    // Top row 61 is also the last row of SeqPanel (21 + 41 - 1), so both blocks share one border
    // line.
    PlaceInside(SelSequenz, 16, 60, 111, 37);
    SelSequenz->setFont(ModelFont());
    SetHint(SelSequenz,
            QStringLiteral("Selektierte Hintergrundfarbe|Selektierte Hintergrundfarbe einstellen"));
    SelText = ModelLabel(SelSequenz, QStringLiteral(" 'Selected'"));
    PlaceInside(SelText, 0, 0, 109, 16);
    SetHint(SelText,
            QStringLiteral("Selektierte Vordergrundfarbe|Selektierte Vordergrundfarbe einstellen"));

    CBTransparent = new QCheckBox(QStringLiteral("Transparent"), this);
    CBTransparent->move(8, 128);
    CBTransparent->adjustSize();
    CBTransparent->setChecked(true);
    CBSetGlobal = new QCheckBox(QStringLiteral("Set Global"), this);
    CBSetGlobal->move(8, 152);
    CBSetGlobal->adjustSize();

    OKBtn = DialogButton(this, QStringLiteral("OK"), 8);
    OKBtn->setDefault(true);
    CancelBtn = DialogButton(this, QStringLiteral("Abbruch"), 40);
    DefaultBtn = DialogButton(this, QStringLiteral("Default"), 72);
    // Neither the button nor the dialog has a help topic, so it does nothing.
    HelpBtn = DialogButton(this, QStringLiteral("&Hilfe"), 104);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DefaultBtn, &QPushButton::clicked, this, [this] { DefaultBtnClick(); });
    connect(CBTransparent, &QCheckBox::clicked, this, [this] { CBTransparentClick(); });

    for (QWidget* part :
         std::initializer_list<QWidget*>{Base, Titel, Sequenz1, LinePanel, SelSequenz, SelText})
        part->installEventFilter(this);

    Current = Default = BuiltInDefaults();
    RefreshModel();
}

bool TColorsDlg::SetGlobal() const {
    return CBSetGlobal->isChecked();
}

void TColorsDlg::RefreshModel() {
    SetRole(Base, QPalette::Window, ResolveColor(Current.Titelrahmen));
    LinePanel->SetLineColor(ResolveColor(Current.Stift));
    SetRole(Titel, QPalette::WindowText, ResolveColor(Current.Text));
    SetRole(SeqPanel, QPalette::Window, ResolveColor(Current.Hintergrund));
    SetRole(SelSequenz, QPalette::Window, ResolveColor(Current.SelHintergrund));
    SetRole(SelText, QPalette::WindowText, ResolveColor(Current.SelStift));
    // Sequenz1 gets no palette of its own and inherits its text colour from this panel.
    SetRole(SeqPanel, QPalette::WindowText, ResolveColor(Current.Text));
    // Must come last, as it overrides two fills set above. Only palettes change: Current keeps
    // both colours, and they show again once the box is unticked.
    if (Current.Transparent) {
        SetRole(Base, QPalette::Window, palette().color(QPalette::Window));
        SetRole(SeqPanel, QPalette::Window, ResolveColor(clWhite));
    }
}

void TColorsDlg::SetTransparentBox(bool checked) {
    CBTransparent->setChecked(checked);
    // setChecked does not emit clicked, so the handler is called directly to update Current and
    // the model.
    CBTransparentClick();
}

void TColorsDlg::CBTransparentClick() {
    Current.Transparent = CBTransparent->isChecked();
    RefreshModel();
}

void TColorsDlg::EditColor(ColorValue& field, bool endsTransparency) {
    // The prompter works on a copy, so a cancelled choice leaves the field as it was.
    ColorValue color = field;
    if (prompter_.ChooseColor(this, color)) field = color;
    // A fill of its own is no transparent look, whether or not another colour was chosen.
    if (endsTransparency) Current.Transparent = false;
    // Needed even when the flag is unchanged, since this call also redraws the model with the new
    // colour.
    SetTransparentBox(Current.Transparent);
}

void TColorsDlg::BaseDblClick() {
    EditColor(Current.Titelrahmen, true);
}
void TColorsDlg::TitelDblClick() {
    EditColor(Current.Text, false);
}
void TColorsDlg::Sequenz1DblClick() {
    EditColor(Current.Hintergrund, true);
}
void TColorsDlg::LinePanelDblClick() {
    EditColor(Current.Stift, false);
}
void TColorsDlg::SelSequenzDblClick() {
    // Transparency replaces only the two unselected fills, so this colour shows either way and the
    // flag can stay.
    EditColor(Current.SelHintergrund, false);
}
void TColorsDlg::SelTextDblClick() {
    EditColor(Current.SelStift, false);
}

void TColorsDlg::DefaultBtnClick() {
    Current = Default;
    SetTransparentBox(Current.Transparent);
}

void TColorsDlg::FormShow() {
    // Brings the box and model into line with whatever Current holds when the dialog is shown.
    SetTransparentBox(Current.Transparent);
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TColorsDlg::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

bool TColorsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick) return QDialog::eventFilter(watched, event);
    if (watched == Base)
        BaseDblClick();
    else if (watched == Titel)
        TitelDblClick();
    else if (watched == Sequenz1)
        Sequenz1DblClick();
    else if (watched == LinePanel)
        LinePanelDblClick();
    else if (watched == SelSequenz)
        SelSequenzDblClick();
    else if (watched == SelText)
        SelTextDblClick();
    else
        return QDialog::eventFilter(watched, event);
    // Stops the event here. A label ignores mouse events, so Qt would pass a double-click on Titel
    // up to Base, and a second prompt would open for the frame colour.
    return true;
}

}  // namespace kp
