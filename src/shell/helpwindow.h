#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace kp {

/// The program's help: a window with the list of topics, a search over their texts and the
/// text of the chosen topic.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    /// Shows the list of all topics and the first one.
    void ShowContents();
    /// Shows the search, filled with `key`, and the topics it finds.
    void ShowSearch(const QString& key);
    /// Shows the topic with that context number (1: working with diagrams).
    void ShowTopic(int context);

    int CurrentTopic() const { return current_; }
    /// The titles of the topics the list shows now.
    QStringList ListedTopics() const;

private:
    void Filter(const QString& key);

    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
    QTextBrowser* text_ = nullptr;
    int current_ = 0;
};

}  // namespace kp
