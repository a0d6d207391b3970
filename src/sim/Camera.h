#pragma once
// A simulated camera of every supported model: takes one received request line, gives its reply
// lines. Deterministic; faults and a transcript on demand. Thread-safe: the front ends call it from
// their own threads while tests set faults and read the transcript.
//
// Protocol (mnemonics case-insensitive, blanks ignored, replies upper-case, each ended "\r\n"):
//   MN?            -> MN=value              MN=v        -> COMPLETE (v clamped into the limits)
//   LUTR?i         -> LUTR=value            LUTR=i,v    -> COMPLETE   (also LUTG, LUTB)
//   BMPXWR?i       -> BMPXWR=value          BMPXWR=i,p  -> COMPLETE   (BMPX/BMPY W R/G/B)
//   SQW5?          -> SQW5=value            SQW5=1024   -> COMPLETE   (any SQ field, entry 1..128)
//   LUTSR? / LUTSR=v: successive entries 0..31 of the gamma table, wrapping; any other request
//   in between starts again at entry 0.
//   Errors: "ERR Unknown command", "ERR Syntax error", "ERR Bad parameter", "ERR Read only",
//   "ERR Locked" (ID without ULCK), "ERR Wrong unlock number".
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/Fault.h"
#include "sim/FaultInjector.h"
#include "sim/TranscriptLog.h"

namespace zz::sim {

class Camera {
public:
    static constexpr int32_t kDefaultUnlockNumber = 1515870810;
    static constexpr int32_t kDefaultSupportedRates = 255;

    // "QR-880X-SLK", "QR-240X-HSLK", "QR-460X-HSLK" for 0..2; "QR-999X-TEST" for 3.
    static std::string DefaultModelName(int model);
    // The model a name stands for: 0..2 for the supported names (and the model-1 variant
    // "QRIR-240X-HSLK-1"), 3 for any other name.
    static int ModelOfName(const std::string& name);

    // model 0..3 selects "QR-880X-SLK", "QR-240X-HSLK", "QR-460X-HSLK" or an unsupported name.
    explicit Camera(int model = 0);
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // line: one request without its line end (a trailing CR is tolerated).
    // Returns the reply lines, each ended by "\r\n" (empty for silence). Ignores the timing
    // directives of Exchange (delay, hang-up): in-process hosts that honour them use Exchange.
    std::vector<std::string> HandleLine(const std::string& line);
    // The same, with the timing directives of the faults for the front end to carry out.
    Reply Exchange(const std::string& line);
    // Carries out one request as the protocol does, but without faults and transcript, and
    // returns its reply text without line end ("" when there is none). For test set-up.
    std::string Evaluate(const std::string& line);

    void SetModelName(const std::string& name);
    std::string ModelName() const;
    int Model() const;
    int SensorWidth() const;
    int SensorHeight() const;

    // Current value of an integer command ("GA", "SQW5", "BNUMR", "TMP0"); nullopt for an
    // unknown mnemonic, a text command or an indexed table command.
    std::optional<int32_t> Value(const std::string& mnemonic) const;
    // Current text of VN, MD, UD, DV, ID, MD00, FPVN; nullopt for others.
    std::optional<std::string> Text(const std::string& mnemonic) const;

    // Configured values.
    void SetUnlockNumber(int32_t number);  // ULCK value that allows one ID write
    int32_t UnlockNumber() const;
    void SetSupportedRates(int32_t mask);              // SBDRT
    void SetXmlVersion(int32_t version);               // XMLVR
    void SetFirmwareVersion(const std::string& text);  // VN
    void SetFpgaVersion(const std::string& text);      // FPVN
    void SetTemperature(int32_t raw);                  // TMP0, in 1/128 degree Celsius

    // Back to the power-on state (as CRS00): the settings of area 0, status and counters cleared.
    void PowerOn();
    // Flash areas (user sets 0..3) and the identifiers ID, UD, DV, as a text file. Save writes a
    // temporary file and renames it. Load replaces the flash and powers the camera on; on failure
    // nothing changes and error says why.
    bool SaveState(const std::string& path, std::string& error) const;
    bool LoadState(const std::string& path, std::string& error);
    // Called (outside the camera's lock, on the caller's thread) after a request changed the
    // flash: SA, SA00, UD, DV, ID. Must not be changed while front ends run.
    void SetFlashChangedHandler(std::function<void()> handler);

    // Fault injection; a mnemonic of "" or "*" applies to every request. A fault replaces an
    // earlier one of the same kind and mnemonic.
    void SetFault(const Fault& fault);
    void ClearFault(FaultKind kind, const std::string& mnemonic);
    void ClearFaults();
    std::vector<Fault> Faults() const;

    // Serial line speed the front ends pace every byte at (10 bit times per byte); 0 = no pacing.
    void SetBaudPace(int baud);
    int BaudPace() const;

    std::vector<TranscriptLine> Transcript() const;
    // One line per entry: "Rx: GA?" / "Tx: GA=100", with "[    12 ms] " in front when withTimes.
    std::string TranscriptText(bool withTimes) const;
    void ClearTranscript();
    // Received request lines only, in order (the usual test oracle).
    std::vector<std::string> ReceivedLines() const;
    // Receives every transcript line as it is recorded (under the camera's lock: the sink must
    // not call back into the camera).
    void SetTranscriptSink(std::function<void(const TranscriptLine&)> sink);
    // The transcript keeps at most this many lines (oldest dropped); default 200000.
    void SetTranscriptLimit(size_t lines);

private:
    struct State;
    mutable std::mutex mutex_;
    std::unique_ptr<State> state_;
};

}  // namespace zz::sim
