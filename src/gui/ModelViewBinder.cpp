/*
 * Connects each registered widget to the ControlModel and to UserActions. The constructor
 * subscribes Apply to model changes, so each change reaches every widget and attached label kept
 * under the control's id, and several widgets may share one id. User signals go to UserActions;
 * when an action is refused, and for checkboxes and radios always, Settle reapplies every aspect
 * from the model, undoing what the widget changed on its own. Destroyed widgets and labels drop
 * out of the maps through their destroyed signals.
 */
#include "gui/ModelViewBinder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

#include "gui/SpinArrows.h"
#include "gui/ZzComboBox.h"
#include "gui/ZzLineEdit.h"

namespace zz {

ModelViewBinder::ModelViewBinder(ControlModel& model, UserActions& actions, QObject* parent)
    : QObject(parent), model_(model), actions_(actions) {
    // The token returned here is what the destructor passes to Unsubscribe.
    token_ = model_.Subscribe([this](int id, ControlChange what) { Apply(id, what); });
}

ModelViewBinder::~ModelViewBinder() { model_.Unsubscribe(token_); }

void ModelViewBinder::Register(int ctrlId, QWidget* widget, ControlClass cls, bool showCaption) {
    widgets_[ctrlId].push_back(Entry{widget, cls, showCaption});
    // Only the matching entry is erased, so other widgets of the same id stay bound; the id's
    // vector stays in the map even when empty, so Widget also checks for an empty list.
    connect(widget, &QObject::destroyed, this, [this, ctrlId, widget] {
        auto it = widgets_.find(ctrlId);
        if (it == widgets_.end()) return;
        std::erase_if(it->second, [widget](const Entry& e) { return e.widget == widget; });
    });
    // A widget registered before its control exists in the model shows nothing yet until ApplyAll
    // or a later change for that id. Labels never get tooltips.
    if (model_.Exists(ctrlId)) {
        ApplyAllAspects(ctrlId);
        if (cls != ControlClass::Label) ApplyTooltip(ctrlId);
    }
}

void ModelViewBinder::ApplyTooltip(int ctrlId) {
    // Nothing happens until SetTooltipSource has been called; a tooltip is replaced only where its
    // text differs.
    if (!tooltips_) return;
    auto it = widgets_.find(ctrlId);
    if (it == widgets_.end()) return;
    const QString tip = QString::fromStdString(tooltips_(ctrlId));
    for (const Entry& entry : it->second)
        if (entry.cls != ControlClass::Label && entry.widget->toolTip() != tip)
            entry.widget->setToolTip(tip);
}

void ModelViewBinder::AddEdit(ZzLineEdit* edit) {
    const int id = edit->CtrlId();
    // textEdited comes from the user's typing only, not from setText in ApplyTo, so model updates
    // never loop back into Edit; a refused edit gets the model's text back through Settle.
    connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        std::string refused;
        Settle(id, actions_.Edit(id, text.toStdString(), refused));
    });
    connect(edit, &ZzLineEdit::FocusLeft, this, [this](int ctrlId) { LeaveEdit(ctrlId); });
    // Up or down in the field steps the spinner named as its buddy; a field without a buddy
    // ignores the request.
    connect(edit, &ZzLineEdit::StepRequested, this, [this](int ctrlId, int delta) {
        const ControlState* state = model_.Find(ctrlId);
        if (state && state->buddy != 0) Step(state->buddy, delta);
    });
    Register(id, edit, ControlClass::Edit);
}

void ModelViewBinder::AddSpinner(SpinArrows* arrows) {
    connect(arrows, &SpinArrows::Stepped, this,
            [this](int ctrlId, int delta) { Step(ctrlId, delta); });
    Register(arrows->CtrlId(), arrows, ControlClass::Spinner);
}

void ModelViewBinder::AddList(ZzComboBox* list) {
    const int id = list->CtrlId();
    // activated comes from the user only; a selection made by the logic stays silent.
    connect(list, qOverload<int>(&QComboBox::activated), this, [this, id](int index) {
        std::string refused;
        Settle(id, actions_.ChooseIndex(id, index, refused));
    });
    connect(list, &ZzComboBox::DropDownChanged, this,
            [this](int ctrlId, bool open) { model_.SetDropDownOpen(ctrlId, open); });
    Register(id, list, ControlClass::List);
}

void ModelViewBinder::AddButton(int ctrlId, QWidget* button, ControlClass cls, bool showCaption) {
    if (auto* b = qobject_cast<QAbstractButton*>(button)) {
        // The model keeps check states and radio groups: the widget's own toggle is undone and
        // the front door's click, applied to the model, shows the outcome.
        if (cls == ControlClass::Radio) b->setAutoExclusive(false);
        connect(b, &QAbstractButton::clicked, this, [this, ctrlId, cls] {
            std::string refused;
            const bool done = actions_.Click(ctrlId, refused);
            // Checkboxes and radios have already toggled themselves on the click, so their model
            // state is shown again even after a successful click; a push button is restored only
            // when the click was refused. Widgets that are not a QAbstractButton are registered
            // without any click handling.
            if (cls == ControlClass::CheckBox || cls == ControlClass::Radio || !done)
                Settle(ctrlId, false);
        });
    }
    Register(ctrlId, button, cls, showCaption);
}

void ModelViewBinder::AddText(int ctrlId, QLabel* text) {
    Register(ctrlId, text, ControlClass::Text);
}

void ModelViewBinder::AddListBox(int ctrlId, QWidget* listBox) {
    Register(ctrlId, listBox, ControlClass::ListBox);
}

void ModelViewBinder::AddLabel(int labelId, QLabel* label) {
    Register(labelId, label, ControlClass::Label, false);
}

void ModelViewBinder::AttachLabel(int ctrlId, QLabel* label) {
    attachedLabels_[ctrlId].push_back(label);
    connect(label, &QObject::destroyed, this, [this, ctrlId, label] {
        auto it = attachedLabels_.find(ctrlId);
        if (it != attachedLabels_.end()) std::erase(it->second, label);
    });
    // The label takes the control's current enabled and visible state at once; later Enabled and
    // Visible changes reach it through Apply.
    if (const ControlState* state = model_.Find(ctrlId)) {
        label->setEnabled(state->enabled);
        label->setVisible(state->visible);
    }
}

QWidget* ModelViewBinder::Widget(int ctrlId) const {
    auto it = widgets_.find(ctrlId);
    return it == widgets_.end() || it->second.empty() ? nullptr : it->second.front().widget;
}

void ModelViewBinder::ApplyAll() {
    for (const auto& [id, entries] : widgets_) {
        (void)entries;
        if (model_.Exists(id)) ApplyAllAspects(id);
    }
}

void ModelViewBinder::ApplyAllAspects(int ctrlId) {
    // Entries comes before Selection, so a list's index is set against its refilled items.
    for (ControlChange what :
         {ControlChange::Entries, ControlChange::Text, ControlChange::Range,
          ControlChange::Position, ControlChange::Selection, ControlChange::Checked,
          ControlChange::Enabled, ControlChange::Visible})
        Apply(ctrlId, what);
}

void ModelViewBinder::Apply(int ctrlId, ControlChange what) {
    const ControlState* state = model_.Find(ctrlId);
    if (!state) return;
    auto it = widgets_.find(ctrlId);
    if (it != widgets_.end()) {
        // Copy: applying may not add widgets, but keep the loop safe against it anyway.
        const std::vector<Entry> entries = it->second;
        for (const Entry& entry : entries) ApplyTo(entry, *state, what);
    }
    // A spinner's enabled state also depends on its field (see ApplyTo), so enabling or disabling
    // an edit reapplies Enabled to its buddy.
    if (what == ControlChange::Enabled && state->cls == ControlClass::Edit && state->buddy != 0)
        Apply(state->buddy, ControlChange::Enabled);
    if (what == ControlChange::Enabled || what == ControlChange::Visible) {
        auto labels = attachedLabels_.find(ctrlId);
        if (labels != attachedLabels_.end()) {
            for (QLabel* label : labels->second) {
                if (what == ControlChange::Enabled)
                    label->setEnabled(state->enabled);
                else
                    label->setVisible(state->visible);
            }
        }
    }
}

void ModelViewBinder::ApplyTo(const Entry& entry, const ControlState& state, ControlChange what) {
    QWidget* w = entry.widget;
    // With signals blocked, setText, setCurrentIndex and setChecked raise no user action.
    const QSignalBlocker blocker(w);
    switch (what) {
        case ControlChange::Enabled:
            if (entry.cls == ControlClass::Spinner) {
                // The arrows step their field: they are live only while the field is too.
                const ControlState* field = model_.Find(state.buddy);
                // A buddy missing from the model leaves the arrows enabled; only a disabled field
                // turns them off.
                w->setEnabled(state.enabled && (field == nullptr || field->enabled));
                return;
            }
            w->setEnabled(state.enabled);
            return;
        case ControlChange::Visible: w->setVisible(state.visible); return;
        default: break;
    }
    const QString text = QString::fromStdString(state.text);
    switch (entry.cls) {
        case ControlClass::Edit:
            if (what == ControlChange::Text) {
                auto* edit = static_cast<QLineEdit*>(w);
                if (edit->text() != text) edit->setText(text);
                // A read-only field shows a camera text whole ("BaudRateMax 921600").
                if (edit->isReadOnly()) {
                    // The width only grows: a text 200 pixels wide gives wanted 216, which raises
                    // a maximum of 150 and a minimum of 100 both to 216; a shorter text later
                    // leaves it at 216.
                    const int wanted = edit->fontMetrics().horizontalAdvance(text) + 16;
                    if (wanted > edit->maximumWidth()) edit->setMaximumWidth(wanted);
                    if (wanted > edit->minimumWidth()) edit->setMinimumWidth(wanted);
                }
            }
            break;
        case ControlClass::Spinner:
            // The range of the field and its arrows is part of both tooltips.
            if (what == ControlChange::Range) {
                ApplyTooltip(state.id);
                if (state.buddy != 0) ApplyTooltip(state.buddy);
            }
            break;
        case ControlClass::List: {
            auto* list = static_cast<QComboBox*>(w);
            if (what == ControlChange::Entries) {
                // Entries rebuilds the items and sets the model's selection on the new list; a
                // Selection change alone moves the index only when it differs.
                list->clear();
                for (const ListEntry& e : state.entries)
                    list->addItem(QString::fromStdString(e.text), e.itemData);
                list->setCurrentIndex(state.selection);
            } else if (what == ControlChange::Selection) {
                if (list->currentIndex() != state.selection) list->setCurrentIndex(state.selection);
            }
            break;
        }
        case ControlClass::CheckBox:
        case ControlClass::Radio: {
            auto* b = static_cast<QAbstractButton*>(w);
            if (what == ControlChange::Checked)
                b->setChecked(state.checked);
            else if (what == ControlChange::Text && entry.showCaption && !state.text.empty())
                b->setText(text);
            break;
        }
        case ControlClass::PushButton:
            if (what == ControlChange::Text && !state.text.empty())
                static_cast<QAbstractButton*>(w)->setText(text);
            break;
        case ControlClass::Text:
        case ControlClass::Label:
            // A Label keeps its text when the model's text is empty, while a Text control is
            // cleared by it.
            if (what == ControlChange::Text &&
                !(entry.cls == ControlClass::Label && state.text.empty()))
                static_cast<QLabel*>(w)->setText(text);
            break;
        case ControlClass::ListBox:
            if (what == ControlChange::Entries) {
                auto* box = static_cast<QListWidget*>(w);
                box->clear();
                for (const ListEntry& e : state.entries)
                    box->addItem(QString::fromStdString(e.text));
            }
            break;
        default: break;
    }
}

void ModelViewBinder::Settle(int ctrlId, bool done) {
    // Only a refused action, done false, reapplies every aspect; after a successful one the widget
    // is left as it is.
    if (!done) ApplyAllAspects(ctrlId);
}

void ModelViewBinder::CommitEdit(int ctrlId) {
    std::string refused;
    // The refused text and the result are dropped, so Enter, leaving a field and stepping never
    // call Settle.
    actions_.Commit(ctrlId, refused);
}

void ModelViewBinder::LeaveEdit(int ctrlId) {
    std::string refused;
    actions_.Leave(ctrlId, refused);
}

void ModelViewBinder::Step(int spinnerId, int delta) {
    std::string refused;
    actions_.Step(spinnerId, delta, refused);
}

}  // namespace zz
