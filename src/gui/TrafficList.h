#pragma once
// The list view of a traffic log (the terminal's lines, the communication dialog's messages).
// Every line is stored at once, so the list always reads back complete, but the view learns of
// new and dropped lines in one batch per event-loop turn: an append costs the same whether the
// list holds ten lines or thirty thousand, and a hidden list is never laid out or scrolled.
#include <QListView>
#include <QStringList>
#include <QTimer>

namespace zz {

class TrafficList : public QListView {
    Q_OBJECT
public:
    explicit TrafficList(QWidget* parent = nullptr);

    // The newest line; the view follows it unless the user has scrolled back.
    void Append(const QString& line);
    // Drops the oldest line (a bounded log keeps the newest).
    void DropOldest();
    void Clear();

    int Count() const;
    QString Line(int index) const;
    QStringList Lines() const;

    // Shows what is stored now instead of at the next event-loop turn.
    void Flush();

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Model;

    Model* model_;
    QTimer flushTimer_;
    bool follow_ = true;  // the view stays at the newest line
};

}  // namespace zz
