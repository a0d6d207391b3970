/*
 * Gives pages one object through which they reach the camera, the binding layer and the window's
 * control model. Camera operations go to core_.command, finding commands by mnemonic in
 * CommandTable or by control in core_.table; stored values live in core_.table, displayed values
 * go through the dispatcher, and selection, text, enable and visibility state through the model.
 * Bind must run before any method that uses the model, dispatcher or reloader, because those
 * pointers are set only there; camera operations need only the Core given at construction.
 */
#include "pages/PageContext.h"

#include <cctype>

#include "binding/SettingsReloader.h"
#include "command/CommandTable.h"
#include "command/CommandText.h"

namespace zz {

namespace {

// Equal length and equal bytes ignoring case: "Auto" equals "AUTO", "Auto " does not.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Only core_ is set here; the model, state, dispatcher and reloader pointers wait for Bind.
PageContext::PageContext(Core& core) : core_(core) {}

void PageContext::Bind(ControlModel& model, MainWindowState& state, ControlDispatcher& dispatcher,
                       SettingsReloader& reloader) {
    model_ = &model;
    state_ = &state;
    dispatcher_ = &dispatcher;
    reloader_ = &reloader;
}

// ---- Camera operations --------------------------------------------------------------------

bool PageContext::Query(std::string_view mnemonic, int& value, int timeoutMs) {
    // value is written only on success, so a caller's starting value, such as the 0 InputOutput
    // uses, survives a timeout.
    int32_t reply = 0;
    if (!core_.command.QueryValue(CommandTable::FindByMnemonic(mnemonic), timeoutMs, reply)) {
        return false;
    }
    value = reply;
    return true;
}

bool PageContext::QueryInto(int ctrlId, int timeoutMs) {
    // A control with no command gives a negative id and fails without talking to the camera.
    const int cmdId = core_.table.ToCmdId(ctrlId);
    if (cmdId < 0) return false;
    int32_t reply = 0;
    if (!core_.command.QueryValue(cmdId, timeoutMs, reply)) return false;
    // The reply reaches only the stored value, not the display; a page shows it through Show,
    // Refresh or Reread.
    core_.table.SetDataValue(ctrlId, reply);
    return true;
}

bool PageContext::Request(const std::string& line, int& value, int timeoutMs) {
    int32_t reply = 0;
    if (!core_.command.QueryText(line, timeoutMs, true, reply)) return false;
    value = reply;
    return true;
}

bool PageContext::Set(std::string_view mnemonic, int value, int timeoutMs) {
    return core_.command.SetValue(CommandTable::FindByMnemonic(mnemonic), value, timeoutMs);
}

bool PageContext::SetText(std::string_view mnemonic, const std::string& text, int timeoutMs) {
    return core_.command.SetText(CommandTable::FindByMnemonic(mnemonic), text, timeoutMs);
}

bool PageContext::SendAndWait(const std::string& line, int timeoutMs) {
    // A line that fails to send is not waited for; success needs both the send and completion
    // within timeoutMs.
    if (!core_.command.SendLine(line)) return false;
    return core_.command.WaitComplete(timeoutMs);
}

bool PageContext::SendSetLine(std::string_view mnemonic, int value, int timeoutMs) {
    return SendAndWait(SetLine(std::string(mnemonic), value), timeoutMs);
}

// ---- The generic path's operations ---------------------------------------------------------

void PageContext::Reread(int ctrlId) { dispatcher_->ReadControl(ctrlId); }

void PageContext::Reread(Ids ids) {
    for (int id : ids) Reread(id);
}

void PageContext::Reread(std::initializer_list<int> ids) {
    for (int id : ids) Reread(id);
}

void PageContext::Refresh() { dispatcher_->RefreshChanged(); }

void PageContext::RefreshAll() { dispatcher_->RefreshAll(); }

// Pending changes are written with the fixed kWriteTimeoutMs, not a caller's timeout.
void PageContext::Flush() { dispatcher_->FlushChanges(kWriteTimeoutMs); }

// Commits every table entry, so values the camera already has do not look like changes to the next
// flush.
void PageContext::MarkAllSent() { core_.table.CommitAll(); }

void PageContext::Commit() {
    // Flushing comes first so pending changes go to the camera before every entry is marked sent.
    Flush();
    MarkAllSent();
}

void PageContext::Commit(int ctrlId, int value) {
    // The value joins any other pending changes in the same flush.
    Store(ctrlId, value);
    Commit();
}

// ---- Bindings and controls -----------------------------------------------------------------

int PageContext::Stored(int ctrlId) { return core_.table.GetDataValue(ctrlId); }

void PageContext::Store(int ctrlId, int value) { core_.table.SetDataValue(ctrlId, value); }

int PageContext::Value(int ctrlId) { return dispatcher_->GetControlValue(ctrlId); }

void PageContext::Show(int ctrlId, int value) { dispatcher_->SetControlValue(ctrlId, value); }

void PageContext::StoreAndShow(int ctrlId, int value) {
    // Stored first, then shown, so both the table and the control hold the same value.
    Store(ctrlId, value);
    Show(ctrlId, value);
}

int PageContext::Selection(int listId) const {
    const ControlState* list = model_->Find(listId);
    // An unknown list reports -1, the same as a list with nothing selected.
    return list != nullptr ? list->selection : -1;
}

std::string PageContext::SelectedText(int listId) const {
    const ControlState* list = model_->Find(listId);
    // An unknown list, no selection and a selection past the entries all give an empty string.
    if (list == nullptr || list->selection < 0 ||
        list->selection >= static_cast<int>(list->entries.size())) {
        return {};
    }
    return list->entries[list->selection].text;
}

void PageContext::Select(int listId, int index) { model_->SetSelection(listId, index); }

int PageContext::ItemCode(int listId, int index) const {
    const ControlState* list = model_->Find(listId);
    // An unknown list or an index outside the entries returns 0.
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->entries.size())) return 0;
    return list->entries[index].itemData;
}

int PageContext::EditNumber(int ctrlId) const { return dispatcher_->EditNumber(ctrlId); }

void PageContext::SetText(int ctrlId, const std::string& text) { model_->SetText(ctrlId, text); }

void PageContext::SetSpinRange(int spinnerId, int minValue, int maxValue) {
    model_->SetRange(spinnerId, minValue, maxValue);
}

void PageContext::Enable(int ctrlId, bool enable) { model_->SetEnabled(ctrlId, enable); }

void PageContext::Enable(Ids ids, bool enable) {
    for (int id : ids) Enable(id, enable);
}

void PageContext::Enable(std::initializer_list<int> ids, bool enable) {
    for (int id : ids) Enable(id, enable);
}

void PageContext::ShowControl(int ctrlId, bool visible) { model_->SetVisible(ctrlId, visible); }

void PageContext::ShowControls(Ids ids, bool visible) {
    for (int id : ids) ShowControl(id, visible);
}

bool PageContext::IsEnabled(int ctrlId) const {
    const ControlState* control = model_->Find(ctrlId);
    return control != nullptr && control->enabled;
}

// ---- List contents -------------------------------------------------------------------------

bool PageContext::HasEntry(int listId, std::string_view text) const {
    const ControlState* list = model_->Find(listId);
    if (list == nullptr) return false;
    for (const ListEntry& entry : list->entries) {
        if (SameText(entry.text, text)) return true;
    }
    return false;
}

void PageContext::InsertEntryIfMissing(int listId, int position, const std::string& text) {
    // The check ignores case, so "auto" is not inserted when "Auto" is already there.
    if (!HasEntry(listId, text)) model_->InsertEntry(listId, position, text);
}

void PageContext::RemoveEntries(int listId, std::string_view text) {
    const ControlState* list = model_->Find(listId);
    if (list == nullptr) return;
    // Walking from the end keeps the indexes still to visit valid as entries are removed: with A,
    // x, X and text "x", index 2 goes first, then index 1.
    for (int i = static_cast<int>(list->entries.size()) - 1; i >= 0; --i) {
        if (SameText(list->entries[i].text, text)) model_->RemoveEntry(listId, i);
    }
}

// ---- Reload pieces -------------------------------------------------------------------------

void PageContext::ApplySpinRanges() { reloader_->ApplySpinRanges(); }

void PageContext::ApplySequencerSpinRanges() { reloader_->ApplySequencerSpinRanges(); }

void PageContext::RefillCameraLinkLists() { reloader_->RefillCameraLinkLists(); }

// ---- Messages ------------------------------------------------------------------------------

void PageContext::Message(const std::string& text, const std::string& caption, MsgIcon icon) {
    core_.Sink().Show(text, caption, icon);
}

bool PageContext::Ask(const std::string& text, const std::string& caption) {
    // Only a Yes answer returns true; any other answer returns false.
    return core_.Sink().Show(text, caption, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

}  // namespace zz
