#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kp {

/// "Infos": the program's name, version and date. It lives as long as the program and is
/// shown modally again and again. A double click on the date shows the internal clipboard's
/// window.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* owner);

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* VersionCaption = nullptr;  ///< "Version : "
    QLabel* VVersion = nullptr;
    QLabel* VDate = nullptr;
    QPushButton* OKButton = nullptr;

    /// Shows the internal clipboard's window and brings the box back to the front.
    void VDateDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FitLabels();
};

}  // namespace kp
