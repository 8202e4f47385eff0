#include "shell/toolbox.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "documents/widgets/menuaction.h"
#include "platform/colorvalue.h"
#include "platform/messages.h"
#include "shell/elementpictures.h"
#include "shell/insertmode.h"

namespace kp {

namespace {

constexpr int kButtonSize = 29;
constexpr int kTitleHeight = 12;
constexpr char kHintProperty[] = "kpHint";

// The title strip in the colours of an active caption bar; it hands its mouse to the box.
class TitlePanel final : public QWidget {
public:
    explicit TitlePanel(TToolForm* box) : QWidget(box), box_(box) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(9);
        f.setBold(true);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ResolveColor(SystemColor(SysColor::ActiveCaption)));
        p.setPen(ResolveColor(SystemColor(SysColor::CaptionText)));
        p.setFont(font());
        p.drawText(rect().adjusted(kTitleHeight, 0, 0, 0), Qt::AlignCenter, QStringLiteral("Vodo"));
    }
    void mousePressEvent(QMouseEvent* e) override {
        box_->TitelPanelMouseDown(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        box_->TitelPanelMouseMove(e->position().toPoint(), e->buttons());
    }
    void mouseReleaseEvent(QMouseEvent* e) override { box_->TitelPanelMouseUp(e->buttons()); }

private:
    TToolForm* box_;
};

QIcon CloseGlyph() {
    QPixmap pm(8, 8);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 0));
    p.drawLine(1, 1, 6, 6);
    p.drawLine(1, 6, 6, 1);
    p.drawLine(2, 1, 6, 5);
    p.drawLine(1, 5, 5, 1);
    return QIcon(pm);
}

// The glyph of "Disable Insert": the plain pointer of the select mode.
QPixmap PointerGlyph() {
    QPixmap pm(21, 21);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(6, 2), QPoint(6, 16), QPoint(9, 13), QPoint(12, 19),
                            QPoint(14, 18), QPoint(11, 12), QPoint(15, 12)}));
    return pm;
}

QPixmap ElementGlyph(int kind) {
    QPixmap pm(21, 21);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    DrawElementPicture(p, QRect(1, 2, 19, 17), kind, false);
    return pm;
}

}  // namespace

TToolForm::TToolForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), owner_(owner) {
    setObjectName(QStringLiteral("ToolForm"));
    setWindowTitle(QStringLiteral("ToolForm"));
    // The caption is never shown; assistive technology names the window in German.
    setAccessibleName(QStringLiteral("Element-Toolbox"));
    setFixedSize(63, 132);
    setFocusPolicy(Qt::StrongFocus);

    TitelPanel = new TitlePanel(this);
    TitelPanel->setGeometry(1, 1, width() - 2, kTitleHeight);
    SpeedButton1 = new QToolButton(TitelPanel);
    SpeedButton1->setGeometry(0, 0, kTitleHeight, kTitleHeight);
    SpeedButton1->setIcon(CloseGlyph());
    SpeedButton1->setIconSize(QSize(8, 8));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    // It has no hint; a screen reader still names it.
    SpeedButton1->setAccessibleName(QStringLiteral("Toolbox schließen"));
    connect(SpeedButton1, &QToolButton::clicked, this, &QWidget::hide);

    buttonPanel_ = new QWidget(this);
    buttonPanel_->setGeometry(2, 2 + kTitleHeight, 2 * kButtonSize, 4 * kButtonSize);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);

    SeqBtn = MakeButton(ElementKind::Statement, 0, 0, QStringLiteral("Insert Sequenz"));
    SubBtn = MakeButton(ElementKind::Subroutine, 1, 0, QStringLiteral("Insert Subroutine"));
    WhileBtn = MakeButton(ElementKind::WhileLoop, 0, 1,
                          QStringLiteral("Insert While-Loop|Schlaufe mit Vorabfrage einfügen"));
    RepeatBtn = MakeButton(ElementKind::RepeatLoop, 1, 1,
                           QStringLiteral("Insert Repeat-Loop|Schlaufe mit Endabfrage einfügen"));
    IfBtn = MakeButton(ElementKind::IfBranch, 0, 2, QStringLiteral("Insert Einfachverzweigung"));
    CaseBtn =
        MakeButton(ElementKind::MultiWayBranch, 1, 2, QStringLiteral("Insert Mehrfachverzweigung"));
    SelectBtn = MakeButton(ElementKind::None, 0, 3, QStringLiteral("Disable Insert"));
    TagBtn =
        MakeButton(ElementKind::CaseBranch, 1, 3,
                   QStringLiteral("Insert Case-Zweig|Zweig einer Mehrfachverzweigung einfügen"));
    SelectBtn->setChecked(true);
}

void TToolForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A click into the main window lets some window managers raise it over its tool
    // windows: the tool box comes back on top after every press there. The press may land
    // in any window of the main window's, so the whole program's events are watched.
    QCoreApplication::instance()->removeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
}

bool TToolForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::WindowActivate &&
        type != QEvent::Move && type != QEvent::Resize)
        return QWidget::eventFilter(watched, event);
    auto* window = qobject_cast<QWindow*>(watched);
    QWindow* main = owner_ ? owner_->windowHandle() : nullptr;
    if (!window || !main) return QWidget::eventFilter(watched, event);
    while (window->parent()) window = window->parent();
    if (window != main) return QWidget::eventFilter(watched, event);
    if (type == QEvent::Move || type == QEvent::Resize) {
        // The window manager's frame moves the main window once it is shown: a box at its
        // default place follows, so that it keeps clear of the bars.
        if (defaultArea_)
            QTimer::singleShot(0, this, [this] {
                if (defaultArea_)
                    MoveToDefaultPlace(
                        QRect(defaultArea_->mapToGlobal(QPoint(0, 0)), defaultArea_->size()));
            });
    } else if (isVisible()) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) raise();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void TToolForm::KeepAtDefaultPlaceIn(QWidget* area) {
    defaultArea_ = area;
    if (area) MoveToDefaultPlace(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
}

QToolButton* TToolForm::MakeButton(int kind, int column, int row, const QString& hint) {
    auto* b = new QToolButton(buttonPanel_);
    b->setGeometry(column * kButtonSize, row * kButtonSize, kButtonSize, kButtonSize);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(21, 21));
    b->setIcon(QIcon(kind == ElementKind::None ? PointerGlyph() : ElementGlyph(kind)));
    b->setProperty(kHintProperty, hint);
    SetHint(b, hint);
    group_->addButton(b, kind);
    if (kind != ElementKind::None) elementButtons_.append(b);
    connect(b, &QToolButton::clicked, this, [this, kind] { ButtonClick(kind); });
    return b;
}

QString TToolForm::HintOf(const QWidget* control) {
    return control ? control->property(kHintProperty).toString() : QString();
}

void TToolForm::ButtonClick(int kind) {
    Perform(AsReceiver(owner_), SGM_TOOLSELECTED, quint16(kind), qint32(0));
}

QToolButton* TToolForm::DownButton() const {
    return static_cast<QToolButton*>(group_->checkedButton());
}

int TToolForm::KindOf(const QToolButton* button) const {
    return group_->id(const_cast<QToolButton*>(button));
}

void TToolForm::SetButtonForMode(int mode) {
    const int kind = mode == InsertMode::None ? ElementKind::None : KindForMode(mode);
    if (mode != InsertMode::None && kind == ElementKind::None) return;
    if (QAbstractButton* b = group_->button(kind)) b->setChecked(true);
}

void TToolForm::EnableElementButtons(bool flag) {
    for (QToolButton* b : std::as_const(elementButtons_)) b->setEnabled(flag);
}

void TToolForm::MoveToDefaultPlace(const QRect& area) {
    move(area.left() + area.width() - width(), area.top());
}

void TToolForm::TitelPanelMouseDown(QPoint p) {
    // Placed by the user, the box stays where it is put.
    defaultArea_ = nullptr;
    // The pointer is never confined to a rectangle outside a drag inside a diagram, so there
    // is no confinement to lift here.
    KeptPoint = p;
    dragging_ = true;
}

void TToolForm::TitelPanelMouseMove(QPoint p, Qt::MouseButtons buttons) {
    if (!dragging_ || !(buttons & Qt::LeftButton)) return;
    move(x() + p.x() - KeptPoint.x(), y() + p.y() - KeptPoint.y());
}

void TToolForm::TitelPanelMouseUp(Qt::MouseButtons buttons) {
    if (!(buttons & Qt::LeftButton)) dragging_ = false;
}

bool TToolForm::event(QEvent* e) {
    // The long hints belong in the main window's status line; as a window of its own the box
    // would keep them.
    if (e->type() == QEvent::StatusTip && owner_) {
        QCoreApplication::sendEvent(owner_, e);
        return true;
    }
    return QWidget::event(e);
}

void TToolForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        SelectBtn->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TToolForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ResolveColor(clBtnFace));
    // The lowered bevel of the panel that fills the box.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(ResolveColor(SystemColor(SysColor::ButtonShadow)));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(ResolveColor(SystemColor(SysColor::ButtonHighlight)));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace kp
