#pragma once
// A simulated camera of every supported model: takes one received request line, gives its reply
// lines. Deterministic; faults and a transcript on demand. Thread-safe: the front ends call it from
// their own threads while tests set faults and read the transcript.
#include <cstdint>
#include <string>
#include <vector>

namespace zz::sim {

struct TranscriptLine {
    int64_t ms;       // milliseconds since the camera was created
    bool received;    // true: request from the tool; false: line sent by the camera
    std::string text; // without CR / LF
};

class Camera {
public:
    // model 0..3 selects "QR-880X-SLK", "QR-240X-HSLK", "QR-460X-HSLK" or an unsupported name.
    explicit Camera(int model = 0);
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // line: one request without its line end (a trailing CR is tolerated).
    // Returns the reply lines, each ended by "\r\n" (empty for silence).
    std::vector<std::string> HandleLine(const std::string& line);

    void SetModelName(const std::string& name);
    std::string ModelName() const;

    std::vector<TranscriptLine> Transcript() const;
    void ClearTranscript();
    // Received request lines only, in order (the usual test oracle).
    std::vector<std::string> ReceivedLines() const;

    // Fault injection; a mnemonic of "" or "*" applies to every request. See Camera.cpp.
    // ... (defined by the simulated-camera implementation)

private:
    struct State;
    State* state_;
};

}  // namespace zz::sim
