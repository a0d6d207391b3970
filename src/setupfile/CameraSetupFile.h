#pragma once
// Camera set-up files (.cam): the control table's values as "MNEMONIC=value" lines, written as all
// data or as the shipping data, and loaded back line by line into the camera and the table.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "binding/PassContext.h"
#include "transport/Timeouts.h"

namespace zz {

class BindingSession;

class CameraSetupFile : private PassParts {
public:
    static constexpr const char* kProgressText = "Now, reading camera setting file.";
    // What a stopped load or save leaves behind.
    static constexpr const char* kLinesNotSentText = "The lines after it were not sent.";
    static constexpr const char* kNotSavedText = "Nothing was saved.";
    static constexpr const char* kOpenErrorText = "\nCouldn't open this file";
    static constexpr const char* kOpenErrorCaption = "File Open Error";
    static constexpr const char* kWriteErrorText = "\nCouldn't write this file";
    static constexpr const char* kWriteErrorCaption = "File Write Error";
    static constexpr int kSetTimeoutMs = timeouts::kRequestMs;
    static constexpr int kModelTextTimeoutMs = 1000;
    static constexpr int kLutTimeoutMs = 1000;
    static constexpr int kLinkFormatWaitMs = 20;

    explicit CameraSetupFile(const PassContext& pass);
    explicit CameraSetupFile(BindingSession& session);

    // Each shows its own failure message and gives false; true once the file is in place.
    // The file is written beside its target and renamed over it, so a failed write leaves any
    // earlier file as it was.
    bool WriteAllData(const std::string& path);
    bool WriteShippingData(const std::string& path);
    bool LoadCameraFile(const std::string& path);
    // The load's steps after the file has been read (LoadCameraFile reads it with
    // SetupFileText); always true.
    bool LoadLines(const std::vector<std::string>& lines);

    // A line whose write the camera refused or did not answer, or whose value was refused
    // before anything was sent.
    struct FailedLine {
        int lineNumber = 0;  // from 1
        std::string text;    // the line as it stands in the file
        std::string reason;  // the engine's words ("refused: ERR Bad parameter", ...) or the
                             // load's own ("not a whole number")
        bool refused = false;  // refused by the load: nothing was sent for it
    };
    // What the last load did.
    struct LoadSummary {
        int lines = 0;         // lines read
        int setupLines = 0;    // assignments of known commands (the file's set-up lines)
        int applied = 0;       // table rows written to the camera and stored
        int sent = 0;          // writes sent (rows, model name, version text, LUT entries)
        int accepted = 0;      // of those, the ones the camera completed
        int failedWrites = 0;  // sent - accepted
        int refusedLines = 0;  // values that are no number for their command: nothing sent
        std::vector<FailedLine> failures;  // failed writes and refused lines, in file order
    };
    static constexpr const char* kNotWholeNumber = "not a whole number";
    static constexpr const char* kOutOfRange = "out of range";
    static constexpr const char* kNotTwoNumbers = "not two whole numbers";
    static constexpr const char* kControlCharacter = "holds a control character";
    static constexpr const char* kRefusedLinesText = "These lines were not sent:";
    static constexpr const char* kRefusedLinesCaption = "Load Error";
    const LoadSummary& LastLoad() const { return lastLoad_; }
    // The assignments of known commands among lines: what a load could set up.
    static int CountSetupLines(const std::vector<std::string>& lines);
    // Lines the last successful write put into the file.
    int LastWriteLineCount() const { return lastWriteLines_; }

    // Told about every table row the load applies: control id, command id, value, write result.
    using AppliedObserver = std::function<void(int ctrlId, int cmdId, int value, bool written)>;
    void SetAppliedObserver(AppliedObserver observer) { observer_ = std::move(observer); }
    // Told before each line is applied: its index from 0, the line count and the line.
    using LineObserver = std::function<void(int index, int count, const std::string& line)>;
    void SetLineObserver(LineObserver observer) { lineObserver_ = std::move(observer); }
    // One time-out for every request of a load instead of the usual ones (the CLI's
    // --timeout); 0 goes back to the usual ones.
    void SetRequestTimeoutMs(int ms) { requestTimeoutMs_ = ms; }
    // The pause around a Camera Link format change (tests shorten it).
    void SetLinkFormatWaitMs(int ms) { linkFormatWaitMs_ = ms; }

    // The "MNEMONIC=value" lines of the file, in file order, without line ends.
    std::vector<std::string> DataLines(bool shipping);
    // The file writes this table row (the shipping or the all-data rules). A row the attached
    // model lacks is never written: loading it would only be refused or switch a feature the
    // model does not have.
    bool WritesRow(int rowIndex, bool shipping);

    // Reads from the camera every row the file writes that a reload does not read, so that the
    // file holds the camera's values and not the table's defaults; the table takes each answer.
    // Returns the mnemonics that went unanswered (nothing should be written then).
    std::vector<std::string> ReadRowsNotReloaded(bool shipping, int timeoutMs = kSetTimeoutMs);
    // Save as: with the camera online, ReadRowsNotReloaded, showing the unanswered rows and
    // giving false when there are any; offline the table is all there is, and true.
    bool ReadBeforeSaving(bool shipping);
    static constexpr const char* kUnreadText = " parameters could not be read from the camera:";
    static constexpr const char* kUnreadCaption = "File Write Error";

private:
    bool Write(const std::string& path, bool shipping);
    void ApplyLine(const std::string& line, int lineNumber);
    void NoteFailedWrite(const std::string& line, int lineNumber);
    void NoteRefusedLine(const std::string& line, int lineNumber, const char* reason);
    // Sends one write of the load and counts it.
    bool Send(bool written, const std::string& line, int lineNumber);
    int TimeoutMs(int usual) const { return requestTimeoutMs_ > 0 ? requestTimeoutMs_ : usual; }
    void Wait(int ms);

    AppliedObserver observer_;
    LineObserver lineObserver_;
    int requestTimeoutMs_ = 0;
    LoadSummary lastLoad_;
    int lastWriteLines_ = 0;
    int linkFormatWaitMs_ = kLinkFormatWaitMs;
};

}  // namespace zz
