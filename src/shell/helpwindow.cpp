#include "shell/helpwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "widgets/glyphs.h"

namespace kp {

namespace {

struct Topic {
    int context;
    const char* title;
    const char* body;  // UTF-8 HTML
};

// clang-format off
const Topic kTopics[] = {
    {1, "Mit Struktogrammen arbeiten",
     "<p>Ein Struktogramm zeigt den Ablauf einer Prozedur als verschachtelte Kästen. "
     "Jedes Dokumentfenster enthält ein Struktogramm; oben steht sein Titel "
     "(für ein neues Struktogramm \"Procedure\"), links und unten der Rahmen.</p>"
     "<p><b>Neu</b> im Menü <i>Datei</i> eröffnet ein leeres Struktogramm. "
     "Ein Klick auf ein Element wählt es aus, ein Klick mit gedrückter Strg-Taste "
     "nimmt weitere Elemente dazu. Ein Klick auf den Hintergrund oder die Taste Esc "
     "hebt die Auswahl auf.</p>"
     "<p>Texte ändern Sie mit einem Doppelklick, mit Strg+E oder indem Sie einfach "
     "lostippen, während der Mauszeiger über dem Text steht.</p>"},
    {2, "Elemente einfügen",
     "<p>Wählen Sie im Menü <i>VoDo-Element</i> oder in der Element-Toolbox die Art "
     "des Elements. Solange der Einfügemodus gilt, zeigt eine Markierung, wohin das "
     "Element käme: ein Streifen oben fügt davor ein, ein Streifen unten danach, ein "
     "invertierter leerer Block fügt hinein. Ein Klick fügt das Element ein.</p>"},
    {3, "Ausschneiden, Kopieren und Einfügen",
     "<p>Ausgewählte Elemente lassen sich löschen (Entf), ausschneiden (Strg+X) und "
     "kopieren (Strg+C). <i>Cut &amp; Add</i> und <i>Copy &amp; Add</i> hängen sie an den "
     "bisherigen Inhalt des internen Clipboards an. <i>Einfügen</i> (Strg+V) startet den "
     "Einfügemodus für den Inhalt des Clipboards; die Anzeige rechts in der Statuszeile "
     "zeigt, was darin liegt.</p>"},
    {4, "Größe und Lage des Struktogramms",
     "<p>Ziehen Sie den oberen Rand des Rahmens, um das Struktogramm zu verschieben, den "
     "rechten oder unteren Rand oder die Ecke unten rechts, um seine Größe zu ändern. "
     "<i>Minimale Grösse</i> (Alt+F5) bringt es auf die kleinste Größe, die es braucht; "
     "<i>Neu Zeichnen</i> (F5) ordnet es neu an.</p>"
     "<p>Bild auf und Bild ab blättern um eine halbe Fensterhöhe, Pos1 und Ende springen "
     "an den Anfang und ans Ende, Umsch+Strg+Pos1 holt das Struktogramm in die linke obere "
     "Ecke zurück. Die Pfeiltasten rollen in kleinen Schritten, mit Strg um ein halbes "
     "Fenster.</p>"},
    {5, "Schriften und Farben",
     "<p><i>Schrift Struktogramm ...</i> im Menü <i>Optionen</i> und die Liste der "
     "Schriftarten in der Symbolleiste ändern die Schrift des aktiven Struktogramms. "
     "<i>Schrift ...</i> ohne offenes Struktogramm legt die Schrift für neue Struktogramme "
     "fest.</p>"},
    {6, "Fenster anordnen",
     "<p>Das Menü <i>Fenster</i> ordnet die Struktogramme überlappend oder nebeneinander an, "
     "verkleinert alle und wechselt mit F6 und Umsch+F6 zwischen ihnen. Der Knopf zum "
     "Vergrößern eines Fensters füllt die freie Fläche des Hauptfensters; ein zweiter Klick "
     "stellt die frühere Größe wieder her.</p>"},
};
// clang-format on

const Topic* FindTopic(int context) {
    for (const Topic& t : kTopics)
        if (t.context == context) return &t;
    return nullptr;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Ovra Kastenplaner – Hilfe"));
    setWindowIcon(GlyphIcon(Glyph::Program));
    resize(640, 420);

    auto* searchLabel = new QLabel(QStringLiteral("&Suchen:"), this);
    search_ = new QLineEdit(this);
    search_->setClearButtonEnabled(true);
    searchLabel->setBuddy(search_);
    list_ = new QListWidget(this);
    text_ = new QTextBrowser(this);
    text_->setOpenLinks(false);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(search_);
    leftLayout->addLayout(searchRow);
    leftLayout->addWidget(list_);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(text_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 420});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    connect(search_, &QLineEdit::textChanged, this, [this](const QString& key) { Filter(key); });
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) ShowTopic(item->data(Qt::UserRole).toInt());
    });
    Filter(QString());
}

void HelpWindow::Filter(const QString& key) {
    const QSignalBlocker block(list_);
    list_->clear();
    for (const Topic& t : kTopics) {
        const QString title = QString::fromUtf8(t.title);
        QTextDocument plain;
        plain.setHtml(QString::fromUtf8(t.body));
        const bool found = key.isEmpty() || title.contains(key, Qt::CaseInsensitive) ||
                           plain.toPlainText().contains(key, Qt::CaseInsensitive);
        if (!found) continue;
        auto* item = new QListWidgetItem(title, list_);
        item->setData(Qt::UserRole, t.context);
        if (t.context == current_) list_->setCurrentItem(item);
    }
}

QStringList HelpWindow::ListedTopics() const {
    QStringList titles;
    for (int i = 0; i < list_->count(); ++i) titles << list_->item(i)->text();
    return titles;
}

void HelpWindow::ShowContents() {
    search_->clear();
    ShowTopic(kTopics[0].context);
    show();
    raise();
    activateWindow();
    list_->setFocus();
}

void HelpWindow::ShowSearch(const QString& key) {
    search_->setText(key);
    Filter(key);
    show();
    raise();
    activateWindow();
    search_->setFocus();
}

void HelpWindow::ShowTopic(int context) {
    const Topic* t = FindTopic(context);
    if (!t) t = &kTopics[0];
    current_ = t->context;
    text_->setHtml(QStringLiteral("<h2>%1</h2>%2")
                       .arg(QString::fromUtf8(t->title), QString::fromUtf8(t->body)));
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->data(Qt::UserRole).toInt() == current_) {
            const QSignalBlocker block(list_);
            list_->setCurrentRow(i);
        }
    show();
    raise();
}

}  // namespace kp
