#include "gui/TrafficList.h"

#include <QAbstractListModel>
#include <QScrollBar>
#include <algorithm>
#include <deque>

namespace zz {

// Rows 0..shown_-1 are what the view knows; the lines after them and the dropped_ lines at the
// front are changes it learns of at the next Flush.
class TrafficList::Model : public QAbstractListModel {
public:
    explicit Model(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(shown_);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(shown_))
            return {};
        return lines_[static_cast<size_t>(index.row())];
    }

    void Append(const QString& line) { lines_.push_back(line); }
    void DropOldest() {
        if (dropped_ < lines_.size()) ++dropped_;
    }
    void Clear() {
        beginResetModel();
        lines_.clear();
        shown_ = 0;
        dropped_ = 0;
        endResetModel();
    }
    bool Pending() const { return dropped_ > 0 || lines_.size() > shown_; }
    void Flush() {
        const size_t dropShown = std::min(dropped_, shown_);
        if (dropShown > 0) {
            beginRemoveRows({}, 0, static_cast<int>(dropShown) - 1);
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<ptrdiff_t>(dropShown));
            shown_ -= dropShown;
            dropped_ -= dropShown;
            endRemoveRows();
        }
        // Lines that came and went between two turns: the view never saw them.
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<ptrdiff_t>(dropped_));
        dropped_ = 0;
        if (lines_.size() > shown_) {
            beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(lines_.size()) - 1);
            shown_ = lines_.size();
            endInsertRows();
        }
    }

    int Count() const { return static_cast<int>(lines_.size() - dropped_); }
    QString Line(int index) const {
        if (index < 0 || index >= Count()) return {};
        return lines_[dropped_ + static_cast<size_t>(index)];
    }

private:
    std::deque<QString> lines_;
    size_t shown_ = 0;
    size_t dropped_ = 0;
};

TrafficList::TrafficList(QWidget* parent) : QListView(parent), model_(new Model(this)) {
    setModel(model_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(0);
    connect(&flushTimer_, &QTimer::timeout, this, &TrafficList::Flush);
}

void TrafficList::Append(const QString& line) {
    model_->Append(line);
    if (!flushTimer_.isActive()) flushTimer_.start();
}

void TrafficList::DropOldest() {
    model_->DropOldest();
    if (!flushTimer_.isActive()) flushTimer_.start();
}

void TrafficList::Clear() {
    flushTimer_.stop();
    model_->Clear();
    follow_ = true;
}

int TrafficList::Count() const { return model_->Count(); }

QString TrafficList::Line(int index) const { return model_->Line(index); }

QStringList TrafficList::Lines() const {
    QStringList lines;
    const int count = Count();
    lines.reserve(count);
    for (int i = 0; i < count; ++i) lines << Line(i);
    return lines;
}

void TrafficList::Flush() {
    flushTimer_.stop();
    if (!model_->Pending()) return;
    // Only a shown list has a scroll position worth reading; a hidden one keeps what it had.
    const bool shown = isVisible();
    if (shown) {
        const QScrollBar* bar = verticalScrollBar();
        follow_ = bar->value() >= bar->maximum();
    }
    model_->Flush();
    if (shown && follow_) scrollToBottom();
}

void TrafficList::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    Flush();
    if (follow_) scrollToBottom();
}

}  // namespace zz
