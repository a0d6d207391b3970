#pragma once
// Keeps the page widgets and the control model in step: every model change reaches its widgets
// (with their signals blocked, so a change made by the logic never comes back as a user event),
// and every user action becomes a dispatcher event.
#include <QObject>
#include <functional>
#include <unordered_map>
#include <vector>

#include "binding/ControlDispatcher.h"
#include "binding/ControlModel.h"

class QLabel;
class QWidget;

namespace zz {

class ZzLineEdit;
class ZzComboBox;
class SpinArrows;

class ModelViewBinder : public QObject {
    Q_OBJECT
public:
    using EventHandler = std::function<void(const ControlEvent&)>;

    explicit ModelViewBinder(ControlModel& model, QObject* parent = nullptr);
    ~ModelViewBinder() override;

    // Where user actions go (the dispatcher); nothing is sent while unset.
    void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }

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

    // Applies the model's whole state again (after building, or for a test).
    void ApplyAll();

    // The spinner's position for a step: its edit's text when that is a whole number inside the
    // range (what the user typed and has not committed yet), else the position it holds.
    int StepPosition(int spinnerId) const;

    // The user actions, also used by the keyboard rules.
    void CommitEdit(int ctrlId);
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
    void Send(const ControlEvent& event);
    void ClickRadio(int ctrlId);

    ControlModel& model_;
    int token_ = 0;
    EventHandler handler_;
    std::unordered_map<int, std::vector<Entry>> widgets_;
    std::unordered_map<int, std::vector<QLabel*>> attachedLabels_;
    int committing_ = 0;  // the edit whose commit is running (a box it shows takes the focus)
};

}  // namespace zz
