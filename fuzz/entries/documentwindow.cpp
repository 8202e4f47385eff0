#include <QCoreApplication>
#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPointer>

#include "documents/documentcommands.h"
#include "documents/documentowner.h"
#include "documents/documentwindow.h"
#include "documents/widgets/prompter.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "entries/entrypoints.h"
#include "entries/faults.h"
#include "entries/scratchfolder.h"
#include "platform/paintersurface.h"
#include "platform/postqueue.h"

namespace kp::fuzz {

namespace {

/// Answers as a user who converts old files and cancels every dialog; takes note of every
/// message shown.
class NotingPrompter final : public Prompter {
public:
    QStringList shown;

    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon icon, const QString&,
                                        const QString& text,
                                        QMessageBox::StandardButtons) override {
        if (icon == QMessageBox::Question) return QMessageBox::Yes;
        shown << text;
        return QMessageBox::Ok;
    }
    QString OpenDiagramName(QWidget*) override { return QString(); }
    bool SaveDiagramAs(OT_SAVEDLG&) override { return false; }
    bool SaveMetafileAs(QWidget*, QString&) override { return false; }
    bool SavePictureAs(QWidget*, const PictureDialog&, QString&, int&) override { return false; }
    bool ChooseFont(QWidget*, QFont&, ColorValue&) override { return false; }
    bool ChooseHeaderFont(QWidget*, QFont&, ColorValue&) override { return false; }
    bool ChooseColor(QWidget*, ColorValue&) override { return false; }
    bool Print(QPrinter&, QWidget*, bool&, int, const QString&) override { return false; }
    void PreviewPrint(QPrinter&, QWidget*, bool&,
                      const std::function<void(QPrinter&, bool)>&) override {}
    bool SetUpPrinter(QPrinter&, QWidget*) override { return false; }
    int Run(QDialog&) override { return 0; }
    bool PlaceOnClipboard(QMimeData*) override { return false; }
    QDateTime Now() override { return QDateTime(QDate(2026, 1, 2), QTime(3, 4)); }
};

/// The owner of the windows: the main window's part in opening and closing.
class OwnerWindow final : public QWidget, public MessageReceiver, public DocumentOwner {
public:
    OwnerWindow() : fileItems_(this) {}
    NotingPrompter ask;

    void WndProc(Message&) override {}
    QObject* ReceiverObject() override { return this; }
    const ProgramFileItems& SharedFileItems() const override { return fileItems_; }
    Prompter& Ask() const override { return const_cast<NotingPrompter&>(ask); }

private:
    ProgramFileItems fileItems_;
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Delivers what the event loop would between two user actions: the elements' posted
/// messages, Qt's own queued work and the deletions.
void Settle() {
    FlushPostQueue();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// Opens `path` in a new window and paints it.
TMDIChild* Open(QWidget& owner, const QString& path, int number) {
    auto* window = new TMDIChild(&owner, path, number, nullptr, DiagramSettings());
    window->PlaceInArea();
    Settle();
    // The scene as the view paints it (the view lays the roots out first), and the diagram
    // drawn as printing and export draw it; both scaled down into a small picture.
    LayoutRootsOf(window->Scene());
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        window->Scene()->render(&painter, QRectF(image.rect()));
    }
    {
        QPainter painter(&image);
        PainterSurface surface(&painter, image.rect());
        window->Root()->DrawTo(surface, QPoint(0, 0));
    }
    return window;
}

/// Closes the window as "S&chließen" does; false when it stayed open.
bool Close(TMDIChild* window) {
    QPointer<QWidget> frame = window->Frame();
    const bool closed = frame && frame->close();
    Settle();
    delete frame.data();
    Settle();
    return closed;
}

}  // namespace

QString CheckDocumentWindow(const QByteArray& input) {
    RegisterStandardElements();
    const QString path = ScratchFolder() + QStringLiteral("/INPUT.STG");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size()) return QString();
    }
    OwnerWindow owner;
    QStringList& shown = owner.ask.shown;
    QString fault;
    TMDIChild* window = Open(owner, path, 1);
    const bool clean = shown.isEmpty();
    window->FileSaveItemClick();
    if (clean && !shown.isEmpty())
        fault = QStringLiteral("saving an opened file shows \"%1\"").arg(shown.join(u' '));
    if (!Close(window) && fault.isEmpty())
        fault = QStringLiteral("the saved window does not close");

    // What opened without a message and was saved opens again without one and saves the same.
    if (clean && fault.isEmpty()) {
        const QByteArray saved = ReadAll(path);
        TMDIChild* again = Open(owner, path, 2);
        if (!shown.isEmpty()) {
            fault = QStringLiteral("the saved file opens with \"%1\"").arg(shown.join(u' '));
        } else {
            again->FileSaveItemClick();
            fault = DifferenceBetween(saved, ReadAll(path), QStringLiteral("saved again"));
        }
        if (!Close(again) && fault.isEmpty())
            fault = QStringLiteral("the reopened window does not close");
    }
    return fault;
}

}  // namespace kp::fuzz
