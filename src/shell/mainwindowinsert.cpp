// The main window's side of the insert modes: the items of "VoDo-&Element", the tool box and
// the application-wide mode with its cursor.

#include <QAction>
#include <QToolButton>
#include <array>

#include "documents/internalclipboard.h"
#include "shell/documentarea.h"
#include "shell/insertmode.h"
#include "shell/mainwindow.h"
#include "shell/toolbox.h"

namespace kp {

namespace {

// The items of "VoDo-&Element" in their menu order, with the mode each one chooses.
std::array<std::pair<QAction*, int>, 7> ElementItems(const TMainForm& w) {
    return {{{w.InsertSequenz(), InsertMode::Sequence},
             {w.InsertSubroutine(), InsertMode::Subroutine},
             {w.InsertWhileLoop(), InsertMode::WhileLoop},
             {w.InsertRepeatLoop(), InsertMode::RepeatLoop},
             {w.InsertIfVerzweigung(), InsertMode::IfBranch},
             {w.InsertCaseVerzweigung(), InsertMode::MultiWayBranch},
             {w.InsertTagGroup(), InsertMode::CaseBranch}}};
}

}  // namespace

void TMainForm::BuildInsertModes() {
    toolBox_ = new TToolForm(this);
    for (const auto& [item, mode] : ElementItems(*this))
        connect(item, &QAction::triggered, this, [this, mode = mode] { ChooseElementMode(mode); });
    connect(elementToolbox_, &QAction::triggered, this, [this] { ElementToolboxClick(); });
}

void TMainForm::CheckElementItem(int mode) {
    for (const auto& [item, itemMode] : ElementItems(*this)) item->setChecked(itemMode == mode);
}

void TMainForm::ChooseElementMode(int mode) {
    const QByteArray className = ClassForMode(mode);
    if (className.isEmpty()) return;
    // Every choice makes a fresh element, also of the kind already pending.
    if (TSTGRCLIPBOARD* clipboard = Clipboard()) clipboard->SetInsertTemplate(className);
    CheckElementItem(mode);
    toolBox_->SetButtonForMode(mode);
    SetInsertMode(mode);
    SendToAllDocuments(SGM_STARTINSERT);
}

void TMainForm::StartPasteMode() {
    // The template stays as it is: in the paste mode the clipboard hands out its copy/paste
    // list instead.
    SetInsertMode(InsertMode::Paste);
    CheckElementItem(InsertMode::None);
    toolBox_->SetButtonForMode(InsertMode::None);
    SendToAllDocuments(SGM_STARTINSERT);
}

void TMainForm::EndInsertMode() {
    SetInsertMode(InsertMode::None);
    CheckElementItem(InsertMode::None);
    toolBox_->SetButtonForMode(InsertMode::None);
    SendToAllDocuments(SGM_ENDINSERT);
}

void TMainForm::ToolSelected(int kind) {
    if (kind == ElementKind::None)
        EndInsertMode();
    else if (const int mode = ModeForKind(kind); mode != InsertMode::None)
        ChooseElementMode(mode);
}

void TMainForm::ElementToolboxClick() {
    toolBox_->setVisible(!toolBox_->isVisible());
    elementToolbox_->setChecked(toolBox_->isVisible());
}

void TMainForm::PlaceToolBoxAtDefault() {
    // Inside the document area, below the menu and speed bars and whatever else stands above
    // it, so that the tool box covers none of their buttons.
    toolBox_->KeepAtDefaultPlaceIn(area_);
}

}  // namespace kp
