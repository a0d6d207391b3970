#pragma once
// One tab page: its controls laid out from the page inventory in group boxes, each box a grid of
// label and control (or a small table where the page gives its controls columns), the boxes
// flowed into columns and the whole page scrollable.
#include <QWidget>

#include "layouts/Inventory.h"

class QScrollArea;

namespace zz {

class ModelViewBinder;

class CTabSheetDialog : public QWidget {
    Q_OBJECT
public:
    // index: position in the main window's page list.
    CTabSheetDialog(const PageSpec& spec, int index, ModelViewBinder& binder,
                    QWidget* parent = nullptr);

    int DialogId() const { return dialogId_; }
    int Index() const { return index_; }
    bool FactoryOnly() const { return factoryOnly_; }
    const QString& Caption() const { return caption_; }
    QScrollArea* ScrollArea() const { return scroll_; }

    // Re-flows the group boxes for the given width (the page's visible width).
    void Reflow(int availableWidth, int availableHeight);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* BuildGroup(const std::string& caption,
                        const std::vector<const ControlSpec*>& controls);

    int dialogId_;
    int index_;
    bool factoryOnly_;
    QString caption_;
    ModelViewBinder& binder_;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    std::vector<QWidget*> boxes_;
    int columns_ = 0;
};

}  // namespace zz
