#include "gui/CTabSheetDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <map>

#include "gui/ModelViewBinder.h"
#include "gui/SpinArrows.h"
#include "gui/ZzComboBox.h"
#include "gui/ZzLineEdit.h"

namespace zz {

namespace {

constexpr int kColumnSpacing = 8;
constexpr int kBoxSpacing = 6;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Best split of heights into `columns` consecutive runs: the tallest run as low as possible.
std::vector<int> SplitIntoColumns(const std::vector<int>& heights, int columns) {
    const int n = static_cast<int>(heights.size());
    columns = std::clamp(columns, 1, std::max(1, n));
    std::vector<int> prefix(n + 1, 0);
    for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + heights[i] + kBoxSpacing;
    // best[k][i]: lowest tallest run when the first i boxes fill k columns; cut[k][i]: start of the
    // last run.
    std::vector<std::vector<int>> best(columns + 1, std::vector<int>(n + 1, INT_MAX));
    std::vector<std::vector<int>> cut(columns + 1, std::vector<int>(n + 1, 0));
    best[0][0] = 0;
    for (int k = 1; k <= columns; ++k)
        for (int i = 1; i <= n; ++i)
            for (int j = k - 1; j < i; ++j) {
                if (best[k - 1][j] == INT_MAX) continue;
                const int value = std::max(best[k - 1][j], prefix[i] - prefix[j]);
                if (value < best[k][i]) {
                    best[k][i] = value;
                    cut[k][i] = j;
                }
            }
    // Column of each box.
    std::vector<int> column(n, 0);
    int i = n;
    for (int k = columns; k >= 1 && i > 0; --k) {
        const int j = cut[k][i];
        for (int b = j; b < i; ++b) column[b] = k - 1;
        i = j;
    }
    return column;
}

QLabel* MakeLabel(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(Q(text), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

}  // namespace

CTabSheetDialog::CTabSheetDialog(const PageSpec& spec, int index, ModelViewBinder& binder,
                                 QWidget* parent)
    : QWidget(parent),
      dialogId_(spec.dialogId),
      index_(index),
      factoryOnly_(spec.factoryOnly),
      caption_(Q(spec.caption)),
      binder_(binder) {
    setObjectName(QStringLiteral("page%1").arg(spec.dialogId));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // A click on an empty part of the page leaves the focus where it was, as in a dialog.
    scroll_->setFocusPolicy(Qt::NoFocus);
    content_ = new QWidget(scroll_);
    content_->setObjectName(QStringLiteral("content"));
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(kColumnSpacing);
    scroll_->setWidget(content_);
    outer->addWidget(scroll_);

    // Consecutive controls of one group make one box, in template order.
    std::vector<std::pair<std::string, std::vector<const ControlSpec*>>> groups;
    for (const ControlSpec& c : spec.controls) {
        if (c.cls == ControlClass::Tab || c.cls == ControlClass::Bitmap) continue;
        if (groups.empty() || groups.back().first != c.group) groups.push_back({c.group, {}});
        groups.back().second.push_back(&c);
    }
    for (const auto& [caption, controls] : groups) {
        QWidget* box = BuildGroup(caption, controls);
        // A group whose every control the template hides is factory work the tool never
        // offers: its widgets exist for the bindings, but no empty titled frame is shown.
        const bool allHidden = std::all_of(controls.begin(), controls.end(),
                                           [](const ControlSpec* c) { return c->hidden; });
        if (allHidden) {
            box->hide();  // stays a child of the page, outside every column
        } else {
            boxes_.push_back(box);
        }
    }
    Reflow(1340, 600);
}

QWidget* CTabSheetDialog::BuildGroup(const std::string& caption,
                                     const std::vector<const ControlSpec*>& controls) {
    QWidget* box;
    if (caption.empty()) {
        box = new QWidget(content_);
    } else {
        auto* group = new QGroupBox(Q(caption), content_);
        box = group;
    }
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    if (caption.empty()) grid->setContentsMargins(4, 4, 4, 4);

    // Columns of a table group, in order of first use. Where the columns share their row names
    // (a grid of areas, a colour matrix) the rows are keyed by name; where every column has rows
    // of its own (exposure times beside gains) the columns stand side by side as small lists.
    std::vector<std::string> columns;
    std::map<std::string, std::vector<std::string>> columnsOfRow;
    for (const ControlSpec* c : controls) {
        if (c->column.empty() || c->cls == ControlClass::Spinner) continue;
        if (std::find(columns.begin(), columns.end(), c->column) == columns.end())
            columns.push_back(c->column);
        auto& used = columnsOfRow[c->label];
        if (std::find(used.begin(), used.end(), c->column) == used.end()) used.push_back(c->column);
    }
    const int columnCount = static_cast<int>(columns.size());
    bool sideBySide = columnCount > 1;
    for (const auto& [label, used] : columnsOfRow)
        if (used.size() > 1) sideBySide = false;
    // Grid columns after the label column that a row of its own spans.
    const int lastColumn = sideBySide ? 2 * columnCount - 1 : std::max(1, columnCount);
    auto columnIndex = [&](const std::string& column) {
        return static_cast<int>(std::find(columns.begin(), columns.end(), column) -
                                columns.begin());
    };
    std::map<std::string, int> tableRows;
    std::vector<int> columnRows(columns.size(), 0);
    bool headerDone = false;
    int nextRow = 0;

    // Ids present on this box, so a spinner finds the edit it sits beside.
    std::map<int, QHBoxLayout*> editCells;

    auto labelFor = [&](const ControlSpec& c, int row) {
        if (c.label.empty()) return;
        QLabel* label = MakeLabel(c.label, box);
        grid->addWidget(label, row, 0);
        if (c.labelId != 0)
            binder_.AddLabel(c.labelId, label);
        else
            binder_.AttachLabel(c.id, label);
    };

    for (const ControlSpec* cp : controls) {
        const ControlSpec& c = *cp;
        const bool inTable = !c.column.empty();
        int row = 0;
        int col = 1;
        int span = lastColumn;
        if (c.cls == ControlClass::Spinner && editCells.count(c.buddy)) {
            auto* arrows = new SpinArrows(c.id, box);
            editCells[c.buddy]->addWidget(arrows);
            binder_.AddSpinner(arrows);
            continue;
        }
        if (inTable) {
            if (!headerDone) {
                for (int i = 0; i < columnCount; ++i) {
                    auto* header = new QLabel(Q(columns[i]), box);
                    QFont f = header->font();
                    f.setBold(true);
                    header->setFont(f);
                    if (sideBySide) {
                        grid->addWidget(header, nextRow, 2 * i, 1, 2);
                    } else {
                        header->setAlignment(Qt::AlignCenter);
                        grid->addWidget(header, nextRow, 1 + i);
                    }
                }
                headerDone = true;
                ++nextRow;
                std::fill(columnRows.begin(), columnRows.end(), nextRow);
            }
            const int ci = columnIndex(c.column);
            span = 1;
            if (sideBySide) {
                row = columnRows[ci]++;
                nextRow = std::max(nextRow, columnRows[ci]);
                col = 2 * ci + 1;
                if (!c.label.empty() && c.cls != ControlClass::PushButton) {
                    QLabel* label = MakeLabel(c.label, box);
                    grid->addWidget(label, row, 2 * ci);
                    if (c.labelId != 0)
                        binder_.AddLabel(c.labelId, label);
                    else
                        binder_.AttachLabel(c.id, label);
                }
            } else {
                auto found = tableRows.find(c.label);
                if (found == tableRows.end()) {
                    row = nextRow++;
                    tableRows[c.label] = row;
                    if (!c.label.empty()) {
                        QLabel* label = MakeLabel(c.label, box);
                        grid->addWidget(label, row, 0);
                        if (c.labelId != 0) binder_.AddLabel(c.labelId, label);
                    }
                } else {
                    row = found->second;
                    QLayoutItem* item = grid->itemAtPosition(row, 0);
                    auto* existing = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
                    // A second labelled control of the row: its label id names the same text.
                    if (c.labelId != 0 && existing) binder_.AddLabel(c.labelId, existing);
                }
                col = 1 + ci;
            }
        } else {
            row = nextRow++;
        }

        const QString tip = inTable ? Q(c.label + " / " + c.column) : QString();
        switch (c.cls) {
            case ControlClass::Edit: {
                auto* cell = new QWidget(box);
                auto* h = new QHBoxLayout(cell);
                h->setContentsMargins(0, 0, 0, 0);
                h->setSpacing(1);
                auto* edit = new ZzLineEdit(c.id, cell);
                edit->SetSpinnerId(c.buddy);
                edit->setReadOnly(c.readOnly);
                edit->setMinimumWidth(inTable ? 56 : 84);
                edit->setMaximumWidth(inTable ? 96 : 130);
                edit->setToolTip(tip);
                h->addWidget(edit);
                if (!inTable) h->addStretch(1);
                editCells[c.id] = h;
                grid->addWidget(cell, row, col, 1, span, Qt::AlignLeft);
                if (!inTable) labelFor(c, row);
                binder_.AddEdit(edit);
                break;
            }
            case ControlClass::Spinner: {
                auto* arrows = new SpinArrows(c.id, box);
                grid->addWidget(arrows, row, col, 1, 1, Qt::AlignLeft);
                binder_.AddSpinner(arrows);
                break;
            }
            case ControlClass::List: {
                auto* list = new ZzComboBox(c.id, box);
                list->setToolTip(tip);
                grid->addWidget(list, row, col, 1, span, Qt::AlignLeft);
                if (!inTable) labelFor(c, row);
                binder_.AddList(list);
                break;
            }
            case ControlClass::CheckBox:
            case ControlClass::Radio: {
                QAbstractButton* b;
                if (c.cls == ControlClass::CheckBox)
                    b = new QCheckBox(inTable ? QString() : Q(c.label), box);
                else
                    b = new QRadioButton(inTable ? QString() : Q(c.label), box);
                b->setObjectName(QStringLiteral("ctrl%1").arg(c.id));
                b->setToolTip(tip);
                if (inTable)
                    grid->addWidget(b, row, col, 1, 1, Qt::AlignCenter);
                else
                    grid->addWidget(b, row, 0, 1, lastColumn + 1);
                binder_.AddButton(c.id, b, c.cls, !inTable);
                break;
            }
            case ControlClass::PushButton: {
                auto* b = new QPushButton(Q(c.label), box);
                b->setObjectName(QStringLiteral("ctrl%1").arg(c.id));
                b->setAutoDefault(false);
                if (inTable)
                    grid->addWidget(b, row, col, 1, 1);
                else
                    grid->addWidget(b, row, 0, 1, lastColumn + 1, Qt::AlignLeft);
                binder_.AddButton(c.id, b, c.cls, true);
                break;
            }
            case ControlClass::Text: {
                auto* text = new QLabel(box);
                text->setObjectName(QStringLiteral("ctrl%1").arg(c.id));
                text->setFrameShape(QFrame::StyledPanel);
                text->setFrameShadow(QFrame::Sunken);
                text->setMinimumWidth(84);
                text->setTextInteractionFlags(Qt::TextSelectableByMouse);
                grid->addWidget(text, row, col, 1, span);
                if (!inTable) labelFor(c, row);
                binder_.AddText(c.id, text);
                break;
            }
            case ControlClass::ListBox: {
                auto* listBox = new QListWidget(box);
                listBox->setObjectName(QStringLiteral("ctrl%1").arg(c.id));
                listBox->setSelectionMode(QAbstractItemView::NoSelection);
                listBox->setMinimumHeight(80);
                if (!c.label.empty()) {
                    grid->addWidget(MakeLabel(c.label, box), row, 0, 1, lastColumn + 1);
                    row = nextRow++;
                }
                grid->addWidget(listBox, row, 0, 1, lastColumn + 1);
                binder_.AddListBox(c.id, listBox);
                break;
            }
            case ControlClass::Label: {
                QLabel* label = MakeLabel(c.label, box);
                label->setObjectName(QStringLiteral("ctrl%1").arg(c.id));
                label->setWordWrap(true);
                grid->addWidget(label, row, 0, 1, lastColumn + 1);
                binder_.AddLabel(c.id, label);
                break;
            }
            default: break;
        }
    }
    grid->setColumnStretch(lastColumn + 1, 1);
    return box;
}

void CTabSheetDialog::Reflow(int availableWidth, int availableHeight) {
    if (boxes_.empty()) return;
    std::vector<int> heights, widths;
    for (QWidget* b : boxes_) {
        const QSize hint = b->sizeHint();
        heights.push_back(hint.height());
        widths.push_back(hint.width());
    }
    const int n = static_cast<int>(boxes_.size());
    int chosen = 0;
    std::vector<int> chosenSplit;
    std::vector<int> widestFitting;
    int widestColumns = 1;
    for (int c = 1; c <= std::min(n, 5); ++c) {
        std::vector<int> split = SplitIntoColumns(heights, c);
        std::vector<int> colWidth(c, 0), colHeight(c, 0);
        for (int i = 0; i < n; ++i) {
            colWidth[split[i]] = std::max(colWidth[split[i]], widths[i]);
            colHeight[split[i]] += heights[i] + kBoxSpacing;
        }
        int totalWidth = 16;
        for (int w : colWidth) totalWidth += w + kColumnSpacing;
        const int tallest = *std::max_element(colHeight.begin(), colHeight.end()) + 16;
        if (totalWidth > availableWidth && c > 1) break;
        widestFitting = split;
        widestColumns = c;
        if (tallest <= availableHeight) {
            chosen = c;
            chosenSplit = split;
            break;
        }
    }
    if (chosen == 0) {
        chosen = widestColumns;
        chosenSplit = widestFitting;
    }
    if (chosen == columns_) return;
    columns_ = chosen;

    auto* row = static_cast<QHBoxLayout*>(content_->layout());
    // Take the boxes out of the old columns, then drop the old columns.
    for (QWidget* b : boxes_) b->setParent(content_);
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    std::vector<QVBoxLayout*> columnLayouts;
    for (int c = 0; c < chosen; ++c) {
        auto* column = new QWidget(content_);
        auto* v = new QVBoxLayout(column);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(kBoxSpacing);
        row->addWidget(column, 0, Qt::AlignTop);
        columnLayouts.push_back(v);
    }
    row->addStretch(1);
    for (int i = 0; i < n; ++i) {
        columnLayouts[chosenSplit[i]]->addWidget(boxes_[i]);
        boxes_[i]->show();
    }
    for (QVBoxLayout* v : columnLayouts) v->addStretch(1);
}

void CTabSheetDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Reflow(event->size().width(), event->size().height());
}

}  // namespace zz
