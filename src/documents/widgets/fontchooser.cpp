/*
 * Asks for a font and a colour in one modal dialog, by embedding Qt's font chooser as an ordinary
 * child widget above a colour list and an OK/Cancel pair. The chooser's captions are exchanged for
 * German ones, and the list is filled from a fixed table, one swatch to an entry. The choice stays
 * in the widgets until the dialog is accepted; only then are the caller's font and colour written.
 */
#include "documents/widgets/fontchooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kp {

namespace {

struct NamedColor {
    const char* name;
    ColorValue value;
};

// The basic colours a font may take, in the order of the usual colour list.
const NamedColor kColors[] = {
    {"Schwarz", Rgb(0, 0, 0)},       {"Kastanienbraun", Rgb(128, 0, 0)},
    {"Grün", Rgb(0, 128, 0)},        {"Olivgrün", Rgb(128, 128, 0)},
    {"Marineblau", Rgb(0, 0, 128)},  {"Violett", Rgb(128, 0, 128)},
    {"Blaugrün", Rgb(0, 128, 128)},  {"Grau", Rgb(128, 128, 128)},
    {"Silber", Rgb(192, 192, 192)},  {"Rot", Rgb(255, 0, 0)},
    {"Hellgrün", Rgb(0, 255, 0)},    {"Gelb", Rgb(255, 255, 0)},
    {"Blau", Rgb(0, 0, 255)},        {"Fuchsia", Rgb(255, 0, 255)},
    {"Aquamarin", Rgb(0, 255, 255)}, {"Weiß", Rgb(255, 255, 255)},
};

// The font dialog's own captions, as this program says them.
void GermanCaptions(QWidget* dialog) {
    static const QList<QPair<QString, QString>> kCaptions = {
        {QStringLiteral("&Font"), QStringLiteral("Schrift&art")},
        {QStringLiteral("Font st&yle"), QStringLiteral("Schrift&schnitt")},
        {QStringLiteral("&Size"), QStringLiteral("&Größe")},
        {QStringLiteral("Effects"), QStringLiteral("Effekte")},
        {QStringLiteral("Stri&keout"), QStringLiteral("&Durchgestrichen")},
        {QStringLiteral("&Underline"), QStringLiteral("&Unterstrichen")},
        {QStringLiteral("Wr&iting System"), QStringLiteral("S&kript")},
        {QStringLiteral("Sample"), QStringLiteral("Beispiel")},
    };
    // A caption matches only as a whole, mnemonic ampersand included; a text that is not in the
    // table comes back unchanged.
    auto german = [](const QString& text) {
        for (const auto& [english, translated] : kCaptions)
            if (text == english) return translated;
        return text;
    };
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    for (QLabel* l : labels) l->setText(german(l->text()));
    const QList<QGroupBox*> boxes = dialog->findChildren<QGroupBox*>();
    for (QGroupBox* b : boxes) b->setTitle(german(b->title()));
    const QList<QCheckBox*> checks = dialog->findChildren<QCheckBox*>();
    for (QCheckBox* c : checks) c->setText(german(c->text()));
}

QIcon Swatch(const QColor& c) {
    QPixmap p(16, 12);
    p.fill(c);
    QPainter g(&p);
    g.setPen(Qt::black);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its given size, so 15 by
    // 11 frames the 16 by 12 picture up to its last column and row.
    g.drawRect(0, 0, 15, 11);
    return QIcon(p);
}

}  // namespace

bool ChooseFontAndColor(QWidget* parent, QFont& font, ColorValue& color) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Schriftart"));
    auto* fonts = new QFontDialog(font, &dialog);
    // A QDialog is a window by default; as a plain widget it can take its place in the layout
    // below.
    fonts->setWindowFlags(Qt::Widget);
    // Only Qt's own dialog consists of widgets that can be embedded and whose captions
    // GermanCaptions finds; its buttons give way to those of the outer dialog.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A family the system lacks shows as its substitute; untouched, the font stays as it was.
    const QFont shownAtStart = fonts->currentFont();
    GermanCaptions(fonts);
    // The embedded chooser is a dialog of its own that Esc would close alone, leaving an empty
    // frame behind: Esc cancels the whole dialog.
    QObject::connect(fonts, &QDialog::rejected, &dialog, &QDialog::reject);

    auto* colors = new QComboBox(&dialog);
    int current = -1;
    for (const NamedColor& c : kColors) {
        colors->addItem(Swatch(ResolveColor(c.value)), QString::fromUtf8(c.name), c.value);
        // Both sides are compared as resolved colours, so a `color` that merely resolves to black
        // still selects "Schwarz".
        if (c.value == ToColorValue(ResolveColor(color))) current = colors->count() - 1;
    }
    if (current < 0) {
        // A colour outside the list stays choosable as it is.
        colors->addItem(Swatch(ResolveColor(color)), QStringLiteral("Benutzerdefiniert"), color);
        // The table fills the indices 0 to 15, so the added entry gets 16. It carries `color`
        // unresolved, and OK hands the same value back.
        current = colors->count() - 1;
    }
    colors->setCurrentIndex(current);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* colorRow = new QFormLayout;
    // The row's label becomes the list's buddy, so Alt+F moves the focus to the colours.
    colorRow->addRow(QStringLiteral("&Farbe:"), colors);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);

    // Cancel, Esc and closing the window all leave here, with `font` and `color` untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    if (fonts->currentFont() != shownAtStart) font = fonts->currentFont();
    color = colors->currentData().toInt();
    return true;
}

}  // namespace kp
