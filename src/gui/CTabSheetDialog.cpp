/*
 * Builds one tab page from a PageSpec. Runs of consecutive controls with the same group become
 * boxes, each a grid filled by GroupBoxGrid through the binder. Reflow then spreads the visible
 * boxes over one to five top-aligned columns inside a scroll area. Reflow runs once in the
 * constructor with a default 1340 by 600 size and again on each resize. It rebuilds the columns
 * only when the column count changes.
 */
#include "gui/CTabSheetDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "gui/GroupBoxGrid.h"
#include "gui/ModelViewBinder.h"

namespace zz {

namespace {

constexpr int kColumnSpacing = 8;
constexpr int kBoxSpacing = 6;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Best split of heights into `columns` consecutive runs: the tallest run as low as possible.
std::vector<int> SplitIntoColumns(const std::vector<int>& heights, int columns) {
    const int n = static_cast<int>(heights.size());
    // Clamping keeps at least one column and never more columns than boxes; with no boxes it
    // yields one column.
    columns = std::clamp(columns, 1, std::max(1, n));
    std::vector<int> prefix(n + 1, 0);
    // Each prefix entry adds a box's height plus its spacing, so a run from box j up to box i is
    // prefix[i] - prefix[j] tall.
    for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + heights[i] + kBoxSpacing;
    // best[k][i]: lowest tallest run when the first i boxes fill k columns; cut[k][i]: start of the
    // last run.
    std::vector<std::vector<int>> best(columns + 1, std::vector<int>(n + 1, INT_MAX));
    std::vector<std::vector<int>> cut(columns + 1, std::vector<int>(n + 1, 0));
    best[0][0] = 0;
    // Example: heights {100, 50, 50} in 2 columns give prefix {0, 106, 162, 218}. Cutting at j=1
    // costs max(106, 112) = 112, and at j=2 costs max(162, 56) = 162. So box 0 goes alone and
    // boxes 1 and 2 share the second column.
    for (int k = 1; k <= columns; ++k)
        for (int i = 1; i <= n; ++i)
            for (int j = k - 1; j < i; ++j) {
                // j starts at k - 1 and unreachable states are skipped, so every earlier column
                // holds at least one box.
                if (best[k - 1][j] == INT_MAX) continue;
                const int value = std::max(best[k - 1][j], prefix[i] - prefix[j]);
                // The strict comparison keeps the earliest cut on ties.
                if (value < best[k][i]) {
                    best[k][i] = value;
                    cut[k][i] = j;
                }
            }
    // Column of each box.
    std::vector<int> column(n, 0);
    int i = n;
    // Walking the cuts back from the last column assigns every box, because columns never exceeds
    // n after the clamp.
    for (int k = columns; k >= 1 && i > 0; --k) {
        const int j = cut[k][i];
        for (int b = j; b < i; ++b) column[b] = k - 1;
        i = j;
    }
    return column;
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
    // content_ holds a row layout whose items are the column widgets that Reflow builds.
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
        // Tab and Bitmap controls get no box. Only adjacent controls merge, so a group name that
        // appears twice apart gives two boxes.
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
        const auto& disabled = spec.disabledGroups;
        // Disabled groups are matched by caption; the whole box is disabled with everything in it.
        if (std::find(disabled.begin(), disabled.end(), caption) != disabled.end())
            box->setEnabled(false);
        // Hidden boxes never enter boxes_, so Reflow neither measures nor places them.
        if (allHidden) {
            box->hide();  // stays a child of the page, outside every column
        } else {
            boxes_.push_back(box);
        }
    }
    // This first flow uses a fixed size, because the page has none yet; resizeEvent redoes it with
    // the real one.
    Reflow(1340, 600);
}

QWidget* CTabSheetDialog::BuildGroup(const std::string& caption,
                                     const std::vector<const ControlSpec*>& controls) {
    QWidget* box;
    // A group without a caption gets a plain widget with small margins instead of a titled frame.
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

    GroupBoxGrid cells(box, grid, binder_, controls);
    for (const ControlSpec* c : controls) cells.Add(*c);
    // The column GroupBoxGrid names takes all the spare width of the box.
    grid->setColumnStretch(cells.StretchColumn(), 1);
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
    // This tries 1 to min(n, 5) columns and takes the fewest whose tallest column fits the height.
    // It stops once the page gets too wide. If no count fits the height, it falls back to the
    // widest count that still fits the width.
    for (int c = 1; c <= std::min(n, 5); ++c) {
        std::vector<int> split = SplitIntoColumns(heights, c);
        std::vector<int> colWidth(c, 0), colHeight(c, 0);
        for (int i = 0; i < n; ++i) {
            colWidth[split[i]] = std::max(colWidth[split[i]], widths[i]);
            colHeight[split[i]] += heights[i] + kBoxSpacing;
        }
        // The 16 covers the row's 8-pixel margins on each side; each column also adds one column
        // spacing.
        int totalWidth = 16;
        for (int w : colWidth) totalWidth += w + kColumnSpacing;
        const int tallest = *std::max_element(colHeight.begin(), colHeight.end()) + 16;
        // The c > 1 test means one column is always accepted, even when it is wider than the page.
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
    // Only the count is compared: the same count keeps the existing columns and the split made
    // when that count was chosen.
    if (chosen == columns_) return;
    columns_ = chosen;

    auto* row = static_cast<QHBoxLayout*>(content_->layout());
    // Take the boxes out of the old columns, then drop the old columns.
    for (QWidget* b : boxes_) b->setParent(content_);
    while (QLayoutItem* item = row->takeAt(0)) {
        // Stretch items have no widget, so deleting nullptr is harmless there.
        delete item->widget();
        delete item;
    }
    std::vector<QVBoxLayout*> columnLayouts;
    for (int c = 0; c < chosen; ++c) {
        auto* column = new QWidget(content_);
        auto* v = new QVBoxLayout(column);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(kBoxSpacing);
        // Top alignment keeps each column as tall as its boxes rather than the full row.
        row->addWidget(column, 0, Qt::AlignTop);
        columnLayouts.push_back(v);
    }
    row->addStretch(1);
    for (int i = 0; i < n; ++i) {
        columnLayouts[chosenSplit[i]]->addWidget(boxes_[i]);
        // Reparenting a widget hides it, so each box must be shown again.
        boxes_[i]->show();
    }
    // The trailing stretch packs the boxes to the top of their column.
    for (QVBoxLayout* v : columnLayouts) v->addStretch(1);
}

void CTabSheetDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Reflow(event->size().width(), event->size().height());
}

}  // namespace zz
