#pragma once
// What every page unit works through: the command engine, the control table, the control model,
// the main window's state, the dispatcher and the reloader, the camera identity, the message sink
// and the windows the pages open, with the page operations written once for all pages (query,
// request, set, send-and-wait, reread, refresh, commit, enabling and showing lists of ids).
// Non-owning: the session (PageSession) owns everything it names.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "binding/ControlDispatcher.h"
#include "binding/ControlModel.h"
#include "binding/Core.h"
#include "binding/MainWindowState.h"
#include "layouts/ControlIds.h"
#include "platform/ApplicationShellPort.h"
#include "platform/LutEditorPort.h"
#include "platform/MessageSink.h"
#include "platform/TerminalWindowPort.h"
#include "transport/Timeouts.h"

namespace zz {

class SettingsReloader;

// A group of control ids, as the units name them (constexpr arrays or std::arrays).
using Ids = std::span<const int>;

// True when id is one of ids.
inline bool Has(Ids ids, int id) {
    for (int each : ids) {
        if (each == id) return true;
    }
    return false;
}

class PageContext {
public:
    static constexpr int kQueryTimeoutMs = timeouts::kRequestMs;
    static constexpr int kWriteTimeoutMs = timeouts::kRequestMs;
    // Set lines that the pages build themselves wait this long for "COMPLETE".
    static constexpr int kPageSetTimeoutMs = 1000;

    // The LUT editor windows start as a recording stand-in; the desktop tool passes its real
    // editor with SetLutEditor.
    explicit PageContext(Core& core);
    PageContext(const PageContext&) = delete;
    PageContext& operator=(const PageContext&) = delete;

    // The model, state, dispatcher and reloader the pages work on. The dispatcher and the
    // reloader need the page hooks first, so the owner binds them once all exist.
    void Bind(ControlModel& model, MainWindowState& state, ControlDispatcher& dispatcher,
              SettingsReloader& reloader);
    bool IsBound() const { return dispatcher_ != nullptr; }

    void SetLutEditor(LutEditorPort& editor) { lutEditor_ = &editor; }
    // The main window starts as a recording stand-in; the desktop tool passes itself.
    void SetShell(ApplicationShellPort& shell) { shell_ = &shell; }
    // The terminal window starts as a recording stand-in; the desktop tool passes its own.
    void SetTerminalWindow(TerminalWindowPort& terminal) { terminal_ = &terminal; }

    // ---- What the pages reach ------------------------------------------------------------
    Core& GetCore() { return core_; }
    Command& Engine() { return core_.command; }
    ControlTable& Table() { return core_.table; }
    CameraIdentity& Identity() { return core_.identity; }
    MessageSink& Sink() { return core_.Sink(); }
    ControlModel& Model() { return *model_; }
    MainWindowState& State() { return *state_; }
    ControlDispatcher& Dispatcher() { return *dispatcher_; }
    SettingsReloader& Reloader() { return *reloader_; }
    LutEditorPort& LutEditor() { return *lutEditor_; }
    ApplicationShellPort& Shell() { return *shell_; }
    TerminalWindowPort& TerminalWindow() { return *terminal_; }

    // ---- Camera operations (each reports its own failures through the engine) -------------
    // query: the value of the command named by mnemonic.
    bool Query(std::string_view mnemonic, int& value, int timeoutMs = kQueryTimeoutMs);
    // query the command of a control and store the answer in its binding (not shown).
    bool QueryInto(int ctrlId, int timeoutMs = kQueryTimeoutMs);
    // request: a ready-made request line ("PE?\r\n"); the reply's first value.
    bool Request(const std::string& line, int& value, int timeoutMs = kQueryTimeoutMs);
    // set: the command named by mnemonic to value, waiting for "COMPLETE".
    bool Set(std::string_view mnemonic, int value, int timeoutMs);
    // set with a ready-made argument text ("12,300").
    bool SetText(std::string_view mnemonic, const std::string& text, int timeoutMs);
    // send-and-wait: a ready-made set line, then "COMPLETE".
    bool SendAndWait(const std::string& line, int timeoutMs = kPageSetTimeoutMs);
    // send-and-wait the set line "MN=value" built with "%s=%d%s".
    bool SendSetLine(std::string_view mnemonic, int value, int timeoutMs = kPageSetTimeoutMs);

    // ---- The generic path's operations ----------------------------------------------------
    // reread: query the control's command, store and show the answer.
    void Reread(int ctrlId);
    void Reread(Ids ids);
    void Reread(std::initializer_list<int> ids);
    // refresh: show every binding whose value differs from the value last sent.
    void Refresh();
    void RefreshAll();
    // Write every changed binding and read each back (2500 ms).
    void Flush();
    // Mark every binding sent (CommitAll).
    void MarkAllSent();
    // commit: flush, then mark all sent.
    void Commit();
    // commit of one control: store value, flush, mark all sent.
    void Commit(int ctrlId, int value);

    // ---- Bindings and controls ------------------------------------------------------------
    int Stored(int ctrlId);             // the binding's value (dataValue)
    void Store(int ctrlId, int value);  // into the binding only
    int Value(int ctrlId);              // the control's value as the table stores it
    void Show(int ctrlId, int value);   // a table value in the control
    void StoreAndShow(int ctrlId, int value);
    // Selected index of a list, -1 when none or no such list.
    int Selection(int listId) const;
    // Text of the selected entry; "" when none.
    std::string SelectedText(int listId) const;
    void Select(int listId, int index);
    // Item code of entry index of a list; 0 when there is no such entry.
    int ItemCode(int listId, int index) const;
    int EditNumber(int ctrlId) const;
    void SetText(int ctrlId, const std::string& text);
    void SetSpinRange(int spinnerId, int minValue, int maxValue);
    void Enable(int ctrlId, bool enable);
    void Enable(Ids ids, bool enable);
    void Enable(std::initializer_list<int> ids, bool enable);
    void ShowControl(int ctrlId, bool visible);
    void ShowControls(Ids ids, bool visible);
    bool IsEnabled(int ctrlId) const;

    // ---- List contents --------------------------------------------------------------------
    // The list holds an entry with this text, compared without regard to case.
    bool HasEntry(int listId, std::string_view text) const;
    // Inserts text at position unless an entry with that text (any case) is there already.
    void InsertEntryIfMissing(int listId, int position, const std::string& text);
    // Removes every entry with that text (any case).
    void RemoveEntries(int listId, std::string_view text);

    // ---- Shared state ---------------------------------------------------------------------
    bool IndividualGainOn() { return dispatcher_->IndividualGainOn(); }
    // Binding factor (1 or 2) shown by a binning list.
    int BinningFactor(int listId) const { return dispatcher_->BinningFactor(listId); }
    int IdentifiedModel() const { return core_.identity.Model(); }
    int SensorWidth() const { return core_.identity.SensorWidth(); }
    int SensorHeight() const { return core_.identity.SensorHeight(); }

    // ---- Reload pieces the pages rerun ----------------------------------------------------
    void ApplySpinRanges();
    void ApplySequencerSpinRanges();
    void RefillCameraLinkLists();

    // ---- Messages -------------------------------------------------------------------------
    void Message(const std::string& text, const std::string& caption, MsgIcon icon);
    // A Yes/No question; true for Yes.
    bool Ask(const std::string& text, const std::string& caption);

private:
    Core& core_;
    ControlModel* model_ = nullptr;
    MainWindowState* state_ = nullptr;
    ControlDispatcher* dispatcher_ = nullptr;
    SettingsReloader* reloader_ = nullptr;
    RecordingLutEditorPort lutStandIn_;
    LutEditorPort* lutEditor_ = &lutStandIn_;
    RecordingApplicationShellPort shellStandIn_;
    ApplicationShellPort* shell_ = &shellStandIn_;
    RecordingTerminalWindowPort terminalStandIn_;
    TerminalWindowPort* terminal_ = &terminalStandIn_;
};

}  // namespace zz
