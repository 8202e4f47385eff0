/*
 * Shows the help topics, which are HTML files built into the program as resources. Topics reads
 * them once and keeps the table that the rest works on; Filter fills the list with the topics
 * matching the search key, and ShowTopic displays one and marks its row. The number in current_
 * ties both together, so a refilled list finds its mark again. List signals are blocked while the
 * code itself alters the list; ShowTopic then follows only from a choice made by the user.
 */
#include "shell/helpwindow.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "documents/widgets/glyphs.h"

namespace kp {

namespace {

// The topics are the files of the help folder (`src/shell/help/NN-name.html`), in the order of
// their numbers: NN is the topic's context number, the <title> its title, the rest its text.
struct Topic {
    int context;
    QString title;
    QString body;  // HTML
};

// Filled on the first call and constant afterwards, so pointers and references to its entries stay
// valid.
const QList<Topic>& Topics() {
    static const QList<Topic> topics = [] {
        QList<Topic> list;
        QDir dir(QStringLiteral(":/help"));
        // Sorting by name matches the order of the numbers only while they have the same number of
        // digits: 10 would come before 2, but after 02.
        const QStringList files =
            dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
        for (const QString& name : files) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(file.readAll());
            // The dot does not match a line break, so the title has to stand on one line. A file
            // without such a title is listed under its file name, with its whole text as the body.
            static const QRegularExpression titleTag(QStringLiteral("<title>(.*)</title>\\s*"));
            const QRegularExpressionMatch m = titleTag.match(text);
            Topic t;
            // The part before the first hyphen: 01 gives 1, and a part that is not a number gives
            // 0.
            t.context = name.section(QLatin1Char('-'), 0, 0).toInt();
            t.title = m.hasMatch() ? m.captured(1) : name;
            t.body =
                m.hasMatch() ? QString(text).remove(m.capturedStart(), m.capturedLength()) : text;
            list << t;
        }
        return list;
    }();
    return topics;
}

const Topic* FindTopic(int context) {
    for (const Topic& t : Topics())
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
    // A click on a link must not replace the topic with another page.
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
    // The list is as wide as its longest title, so that none is cut short.
    int widest = 0;
    for (const Topic& t : Topics())
        widest = std::max(widest, list_->fontMetrics().horizontalAdvance(t.title));
    // Besides the text: the frame on both sides, a vertical scroll bar and 16 pixels to spare.
    const int listWidth = widest + 2 * list_->frameWidth() +
                          list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    list_->setMinimumWidth(listWidth);
    // Leaves the text at least 420 pixels: a list of 300 widens the window from 640 to 720, while
    // one of 200 leaves it at 640.
    resize(std::max(width(), listWidth + 420), height());
    splitter->setSizes({listWidth, width() - listWidth});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    connect(search_, &QLineEdit::textChanged, this, [this](const QString& key) { Filter(key); });
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) ShowTopic(item->data(Qt::UserRole).toInt());
    });
    Filter(QString());
}

void HelpWindow::Filter(const QString& key) {
    // Without this, clearing the list or marking a row could call ShowTopic, which changes the
    // text and brings the window up.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const Topic& t : Topics()) {
        const QString& title = t.title;
        // The search runs over the text without its markup, so the key table does not find a topic
        // merely for containing a table tag.
        QTextDocument plain;
        plain.setHtml(t.body);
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
    // Clearing a filled field runs Filter through textChanged, so the first topic has a row again
    // before ShowTopic marks it.
    search_->clear();
    if (!Topics().isEmpty()) ShowTopic(Topics().first().context);
    show();
    raise();
    activateWindow();
    list_->setFocus();
}

void HelpWindow::ShowSearch(const QString& key) {
    search_->setText(key);
    // setText sends no signal when the key is already in the field, hence the direct call.
    Filter(key);
    show();
    raise();
    activateWindow();
    search_->setFocus();
}

void HelpWindow::ShowTopic(int context) {
    const Topic* t = FindTopic(context);
    // An unknown number falls back to the first topic. Without topics the method returns before
    // the window is shown.
    if (!t && !Topics().isEmpty()) t = &Topics().first();
    if (!t) return;
    current_ = t->context;
    // Both arguments go into one arg call, so a %1 or %2 inside a title or body stays ordinary
    // text.
    text_->setHtml(QStringLiteral("<h2>%1</h2>%2").arg(t->title, t->body));
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->data(Qt::UserRole).toInt() == current_) {
            const QSignalBlocker block(list_);
            list_->setCurrentRow(i);
        }
    show();
    raise();
}

}  // namespace kp
