/*
 * Lays out the controls of one group box on a QGridLayout and registers each widget with the
 * ModelViewBinder. The constructor first scans the specs to fix the table shape: the column names
 * in first-seen order, whether the columns sit side by side, the last grid column, and whether the
 * edits are digit-wide. Add then takes each control. A spinner joins its buddy edit's cell and a
 * same-row edit joins the previous edit's row; any other control gets a cell from Place and its
 * widget from AddWidget. The header row is inserted lazily, before the first control that has a
 * column.
 */
#include "gui/GroupBoxGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "gui/ModelViewBinder.h"
#include "gui/SpinArrows.h"
#include "gui/ZzComboBox.h"
#include "gui/ZzLineEdit.h"

namespace zz {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A field of an a.b.c row: one digit wide, so the row reads as one number.
void MakeDigitWide(QWidget* edit) {
    edit->setMinimumWidth(32);
    edit->setMaximumWidth(48);
}

ZzLineEdit* MakeEdit(const ControlSpec& c, QWidget* parent) {
    auto* edit = new ZzLineEdit(c.id, parent);
    edit->SetSpinnerId(c.buddy);
    edit->setReadOnly(c.readOnly);
    return edit;
}

QLabel* MakeLabel(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(Q(text), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

}  // namespace

GroupBoxGrid::GroupBoxGrid(QWidget* box, QGridLayout* grid, ModelViewBinder& binder,
                           const std::vector<const ControlSpec*>& controls)
    : box_(box), grid_(grid), binder_(binder) {
    // For each row label, collects the columns it appears in; spinners and controls without a
    // column take no part.
    std::map<std::string, std::vector<std::string>> columnsOfRow;
    for (const ControlSpec* c : controls) {
        if (c->column.empty() || c->cls == ControlClass::Spinner) continue;
        if (std::find(columns_.begin(), columns_.end(), c->column) == columns_.end())
            columns_.push_back(c->column);
        auto& used = columnsOfRow[c->label];
        if (std::find(used.begin(), used.end(), c->column) == used.end()) used.push_back(c->column);
    }
    const int columnCount = static_cast<int>(columns_.size());
    // Side by side means each column has its own label cells. It is chosen when there are two or
    // more columns and no label appears in more than one of them. Example: Gain in column A and
    // Gain in column B give Gain two columns, so the grid becomes a shared-label table instead.
    sideBySide_ = columnCount > 1;
    for (const auto& [label, used] : columnsOfRow)
        if (used.size() > 1) sideBySide_ = false;
    // Example: two side-by-side columns use grid columns 0 to 3, so lastColumn_ is 3. Two
    // shared-label columns give 2, with the label at 0 and the fields at 1 and 2. No columns at
    // all gives 1.
    lastColumn_ = sideBySide_ ? 2 * columnCount - 1 : std::max(1, columnCount);
    columnRows_.assign(columns_.size(), 0);
    // One same-row control anywhere in the box makes every edit of the box digit-wide.
    digitRow_ = std::any_of(controls.begin(), controls.end(),
                            [](const ControlSpec* c) { return c->sameRow; });
}

void GroupBoxGrid::Add(const ControlSpec& c) {
    // A spinner beside its edit shares the edit's cell.
    if (c.cls == ControlClass::Spinner && editCells_.count(c.buddy)) {
        auto* arrows = new SpinArrows(c.id, box_);
        editCells_[c.buddy]->addWidget(arrows);
        binder_.AddSpinner(arrows);
        return;
    }
    // Needs an earlier edit in this box; the first same-row edit is placed like any other control.
    if (c.sameRow && c.cls == ControlClass::Edit && lastEditRow_ != nullptr) {
        AddToLastEditRow(c);
        return;
    }
    AddWidget(c, Place(c));
}

void GroupBoxGrid::AddToLastEditRow(const ControlSpec& c) {
    // Into the row of the field before it, ahead of that row's trailing stretch.
    QWidget* field = lastEditRow_->parentWidget();
    QLabel* separator = MakeLabel(c.label, field);
    ZzLineEdit* edit = MakeEdit(c, field);
    MakeDigitWide(edit);
    const int count = lastEditRow_->count();
    // Example: a plain row holds the edit and its stretch, so count is 2 and at is 1. The
    // separator and the new edit go to 1 and 2, and the stretch stays last. A table edit has no
    // stretch, so both are appended.
    const int at = count > 0 && lastEditRow_->itemAt(count - 1)->spacerItem() ? count - 1 : count;
    lastEditRow_->insertWidget(at, separator);
    lastEditRow_->insertWidget(at + 1, edit);
    // Recorded so that a spinner naming this edit as its buddy also lands in this row.
    editCells_[c.id] = lastEditRow_;
    binder_.AttachLabel(c.id, separator);
    binder_.AddEdit(edit);
}

GroupBoxGrid::Cell GroupBoxGrid::Place(const ControlSpec& c) {
    if (!c.column.empty()) return PlaceInTable(c);
    // Outside the table a control takes the next row, starting in column 1 and spanning
    // lastColumn_ columns.
    return {nextRow_++, 1, lastColumn_};
}

GroupBoxGrid::Cell GroupBoxGrid::PlaceInTable(const ControlSpec& c) {
    if (!headerDone_) AddHeader();
    const int ci =
        static_cast<int>(std::find(columns_.begin(), columns_.end(), c.column) - columns_.begin());
    Cell cell;
    if (sideBySide_) {
        // Each column counts its own rows from just below the header. nextRow_ follows the tallest
        // column, so controls placed after the table go beneath it.
        cell.row = columnRows_[ci]++;
        nextRow_ = std::max(nextRow_, columnRows_[ci]);
        cell.col = 2 * ci + 1;
        // The label sits in column 2*ci and the field in 2*ci+1; push buttons get no label cell.
        if (c.cls != ControlClass::PushButton) AddRowLabel(c, cell.row, 2 * ci);
        return cell;
    }
    // Rows are keyed by label text, so controls with the same label in different columns share one
    // row, with the label drawn once in column 0. Controls with an empty label likewise share one
    // row.
    auto found = tableRows_.find(c.label);
    if (found == tableRows_.end()) {
        cell.row = nextRow_++;
        tableRows_[c.label] = cell.row;
        if (!c.label.empty()) {
            QLabel* label = MakeLabel(c.label, box_);
            grid_->addWidget(label, cell.row, 0);
            if (c.labelId != 0) binder_.AddLabel(c.labelId, label);
        }
    } else {
        cell.row = found->second;
        QLayoutItem* item = grid_->itemAtPosition(cell.row, 0);
        auto* existing = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        // A second labelled control of the row: its label id names the same text.
        if (c.labelId != 0 && existing) binder_.AddLabel(c.labelId, existing);
    }
    cell.col = 1 + ci;
    return cell;
}

void GroupBoxGrid::AddHeader() {
    for (size_t i = 0; i < columns_.size(); ++i) {
        const int at = static_cast<int>(i);
        auto* header = new QLabel(Q(columns_[i]), box_);
        QFont f = header->font();
        f.setBold(true);
        header->setFont(f);
        if (sideBySide_) {
            // Side by side, each header spans its column's label cell and field cell.
            grid_->addWidget(header, nextRow_, 2 * at, 1, 2);
        } else {
            header->setAlignment(Qt::AlignCenter);
            grid_->addWidget(header, nextRow_, 1 + at);
        }
    }
    headerDone_ = true;
    ++nextRow_;
    // Each column's row counter starts on the row under the header.
    std::fill(columnRows_.begin(), columnRows_.end(), nextRow_);
}

void GroupBoxGrid::AddRowLabel(const ControlSpec& c, int row, int column) {
    if (c.label.empty()) return;
    QLabel* label = MakeLabel(c.label, box_);
    grid_->addWidget(label, row, column);
    // With a label id the label is registered as a control of its own; otherwise it is attached to
    // the control it belongs to.
    if (c.labelId != 0)
        binder_.AddLabel(c.labelId, label);
    else
        binder_.AttachLabel(c.id, label);
}

void GroupBoxGrid::AddWidget(const ControlSpec& c, Cell cell) {
    const bool inTable = !c.column.empty();
    int row = cell.row;
    const int col = cell.col;
    const int span = cell.span;
    const QString tip = inTable ? Q(c.label + " / " + c.column) : QString();
    switch (c.cls) {
        case ControlClass::Edit: {
            // The edit sits in its own horizontal layout, so a buddy spinner or same-row edits can
            // be added beside it later.
            auto* field = new QWidget(box_);
            auto* h = new QHBoxLayout(field);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(1);
            ZzLineEdit* edit = MakeEdit(c, field);
            edit->setMinimumWidth(inTable ? 56 : 84);
            edit->setMaximumWidth(inTable ? 96 : 130);
            edit->setToolTip(tip);
            h->addWidget(edit);
            // Outside a table the stretch keeps the edit at the left of its span, at its own width
            // limits.
            if (!inTable) h->addStretch(1);
            editCells_[c.id] = h;
            lastEditRow_ = h;
            if (digitRow_) MakeDigitWide(edit);
            grid_->addWidget(field, row, col, 1, span, Qt::AlignLeft);
            if (!inTable) AddRowLabel(c, row, 0);
            binder_.AddEdit(edit);
            break;
        }
        case ControlClass::Spinner: {
            auto* arrows = new SpinArrows(c.id, box_);
            grid_->addWidget(arrows, row, col, 1, 1, Qt::AlignLeft);
            binder_.AddSpinner(arrows);
            break;
        }
        case ControlClass::List: {
            auto* list = new ZzComboBox(c.id, box_);
            list->setToolTip(tip);
            grid_->addWidget(list, row, col, 1, span, Qt::AlignLeft);
            if (!inTable) AddRowLabel(c, row, 0);
            binder_.AddList(list);
            break;
        }
        case ControlClass::CheckBox:
        case ControlClass::Radio: {
            QAbstractButton* b;
            if (c.cls == ControlClass::CheckBox)
                b = new QCheckBox(inTable ? QString() : Q(c.label), box_);
            else
                b = new QRadioButton(inTable ? QString() : Q(c.label), box_);
            b->setObjectName(QStringLiteral("ctrl%1").arg(c.id));
            b->setToolTip(tip);
            // In a table the button has no text, since the row label and the header name it, and
            // the tooltip reads label / column. Outside a table it carries its own text and spans
            // the full width from column 0.
            if (inTable)
                grid_->addWidget(b, row, col, 1, 1, Qt::AlignCenter);
            else
                grid_->addWidget(b, row, 0, 1, lastColumn_ + 1);
            binder_.AddButton(c.id, b, c.cls, !inTable);
            break;
        }
        case ControlClass::PushButton: {
            auto* b = new QPushButton(Q(c.label), box_);
            b->setObjectName(QStringLiteral("ctrl%1").arg(c.id));
            b->setAutoDefault(false);
            if (inTable)
                grid_->addWidget(b, row, col, 1, 1);
            else
                grid_->addWidget(b, row, 0, 1, lastColumn_ + 1, Qt::AlignLeft);
            binder_.AddButton(c.id, b, c.cls, true);
            break;
        }
        case ControlClass::Text: {
            auto* text = new QLabel(box_);
            text->setObjectName(QStringLiteral("ctrl%1").arg(c.id));
            text->setFrameShape(QFrame::StyledPanel);
            text->setFrameShadow(QFrame::Sunken);
            text->setMinimumWidth(84);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid_->addWidget(text, row, col, 1, span);
            if (!inTable) AddRowLabel(c, row, 0);
            binder_.AddText(c.id, text);
            break;
        }
        case ControlClass::ListBox: {
            auto* listBox = new QListWidget(box_);
            listBox->setObjectName(QStringLiteral("ctrl%1").arg(c.id));
            listBox->setSelectionMode(QAbstractItemView::NoSelection);
            listBox->setMinimumHeight(80);
            if (!c.label.empty()) {
                grid_->addWidget(MakeLabel(c.label, box_), row, 0, 1, lastColumn_ + 1);
                // A labelled list box uses two rows: the label on the given row and the list on a
                // newly taken row below it.
                row = nextRow_++;
            }
            grid_->addWidget(listBox, row, 0, 1, lastColumn_ + 1);
            binder_.AddListBox(c.id, listBox);
            break;
        }
        case ControlClass::Label: {
            QLabel* label = MakeLabel(c.label, box_);
            label->setObjectName(QStringLiteral("ctrl%1").arg(c.id));
            label->setWordWrap(true);
            // Label controls span every grid column and wrap their text.
            grid_->addWidget(label, row, 0, 1, lastColumn_ + 1);
            binder_.AddLabel(c.id, label);
            break;
        }
        default: break;
    }
}

}  // namespace zz
