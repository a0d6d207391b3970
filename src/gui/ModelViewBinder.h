#pragma once
// Keeps the page widgets and the control model in step: every model change reaches its widgets
// (with their signals blocked, so a change made by the logic never comes back as a user event),
// and every user action goes through the one front door for user actions (UserActions), which
// turns it into a dispatcher event or refuses it. A refused action leaves the widget showing
// the model's state again.
#include <QObject>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "binding/ControlModel.h"
#include "binding/UserActions.h"

class QLabel;
class QWidget;

namespace zz {

class ZzLineEdit;
class ZzComboBox;
class SpinArrows;

class ModelViewBinder : public QObject {
    Q_OBJECT
public:
    ModelViewBinder(ControlModel& model, UserActions& actions, QObject* parent = nullptr);
    ~ModelViewBinder() override;

    // Registering a widget connects its user actions and shows the model's state in it.
    void AddEdit(ZzLineEdit* edit);
    void AddSpinner(SpinArrows* arrows);
    void AddList(ZzComboBox* list);
    void AddButton(int ctrlId, QWidget* button, ControlClass cls, bool showCaption);
    void AddText(int ctrlId, QLabel* text);
    void AddListBox(int ctrlId, QWidget* listBox);
    // A label the logic addresses by its own id.
    void AddLabel(int labelId, QLabel* label);
    // A label without an id of its own: it is shown and enabled together with its control.
    void AttachLabel(int ctrlId, QLabel* label);

    // The first widget registered for the id, or nullptr.
    QWidget* Widget(int ctrlId) const;
    ControlModel& Model() { return model_; }

    // Where each control's tooltip comes from (label, command, range and unit); set before the
    // widgets are registered.
    void SetTooltipSource(std::function<std::string(int)> source) { tooltips_ = std::move(source); }

    // Applies the model's whole state again (after building, or for a test).
    void ApplyAll();

    // The user actions, also used by the keyboard rules.
    // Enter in the field.
    void CommitEdit(int ctrlId);
    // The focus left the field: sends only what the user changed.
    void LeaveEdit(int ctrlId);
    void Step(int spinnerId, int delta);

private:
    struct Entry {
        QWidget* widget;
        ControlClass cls;
        bool showCaption;
    };
    void Register(int ctrlId, QWidget* widget, ControlClass cls, bool showCaption = true);
    void Apply(int ctrlId, ControlChange what);
    void ApplyTo(const Entry& entry, const ControlState& state, ControlChange what);
    void ApplyAllAspects(int ctrlId);
    // After an action: a refused one shows the model's state in the widget again.
    void Settle(int ctrlId, bool done);
    void ApplyTooltip(int ctrlId);
    std::function<std::string(int)> tooltips_;

    ControlModel& model_;
    UserActions& actions_;
    int token_ = 0;
    std::unordered_map<int, std::vector<Entry>> widgets_;
    std::unordered_map<int, std::vector<QLabel*>> attachedLabels_;
};

}  // namespace zz
