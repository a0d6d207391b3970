#pragma once
// The grid of one group box of a tab page: a row of label and control each, or, where the page
// gives its controls columns, a small table with a header row. Each control's widget is made
// here and handed to the binder.
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "layouts/Inventory.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace zz {

class ModelViewBinder;

class GroupBoxGrid {
public:
    GroupBoxGrid(QWidget* box, QGridLayout* grid, ModelViewBinder& binder,
                 const std::vector<const ControlSpec*>& controls);
    // In the layout's order.
    void Add(const ControlSpec& c);
    // The first grid column after the controls (it takes the spare width).
    int StretchColumn() const { return lastColumn_ + 1; }

private:
    struct Cell {
        int row = 0;
        int col = 1;
        int span = 1;
    };

    // Where the control goes; table headers and table labels are laid as a side effect.
    Cell Place(const ControlSpec& c);
    Cell PlaceInTable(const ControlSpec& c);
    void AddHeader();
    void AddWidget(const ControlSpec& c, Cell cell);
    // The label in front of a control of its own row.
    void AddRowLabel(const ControlSpec& c, int row, int column);

    QWidget* box_;
    QGridLayout* grid_;
    ModelViewBinder& binder_;
    // Columns of a table group, in order of first use. Where the columns share their row names
    // (a grid of areas, a colour matrix) the rows are keyed by name; where every column has rows
    // of its own (exposure times beside gains) the columns stand side by side as small lists.
    std::vector<std::string> columns_;
    bool sideBySide_ = false;
    // Grid columns after the label column that a row of its own spans.
    int lastColumn_ = 1;
    std::map<std::string, int> tableRows_;
    std::vector<int> columnRows_;
    bool headerDone_ = false;
    int nextRow_ = 0;
    // Edits present on this box, so a spinner finds the edit it sits beside.
    std::map<int, QHBoxLayout*> editCells_;
};

}  // namespace zz
