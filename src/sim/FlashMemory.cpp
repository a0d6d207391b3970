/*
 * Keeps the user sets and identifiers that outlive a power cycle, and converts them to and from a
 * line-based state file. StateText writes the header, three TEXT lines, then for each stored area
 * an AREA line with its settings as a difference from defaults, and finally END. ApplyStateText
 * reads that form into local copies and commits them only when every line is understood and END
 * was reached, so a bad file changes nothing.
 */
#include "sim/FlashMemory.h"

#include <istream>
#include <sstream>

#include "sim/RequestText.h"

namespace zz::sim {

namespace {

constexpr const char* kStateHeader = "ZADIZAVU-SIM-STATE 1";

}  // namespace

void FlashMemory::Store(int area, const CameraSettings& settings) {
    areas_[area] = settings;
    // Set even when the stored settings equal the old ones.
    changed = true;
}

std::string FlashMemory::StateText(const CameraSettings& defaults) const {
    std::ostringstream out;
    out << kStateHeader << '\n';
    out << "TEXT ID " << cameraId << '\n';
    out << "TEXT UD " << userId << '\n';
    out << "TEXT DV " << deviceVersion << '\n';
    for (int a = 0; a < kUserSetAreas; ++a) {
        if (!areas_[a]) continue;
        out << "AREA " << a << '\n';
        // Empty areas are left out; on reading they stay empty, since unmentioned areas are not
        // loaded.
        areas_[a]->WriteDiff(out, defaults);
    }
    out << "END\n";
    return out.str();
}

bool FlashMemory::ApplyStateText(std::istream& in, const CameraSettings& defaults,
                                 std::string& error) {
    std::string line;
    if (!std::getline(in, line) || StripLineEnd(line) != kStateHeader) {
        error = "not a zadizavu-sim state file (first line is not \"" + std::string(kStateHeader) +
                "\")";
        return false;
    }
    // Starting from the current identifiers means a file without a TEXT line keeps them.
    std::string id = cameraId, ud = userId, dv = deviceVersion;
    std::array<std::optional<CameraSettings>, kUserSetAreas> loaded;
    int area = -1;
    int number = 1;
    bool ended = false;
    while (std::getline(in, line)) {
        ++number;
        line = StripLineEnd(line);
        if (line.empty() || line[0] == '#') continue;
        bool ok = true;
        if (line == "END") {
            ended = true;
            break;
        } else if (line.rfind("TEXT ", 0) == 0) {
            const std::string rest = line.substr(5);
            const std::string key = rest.substr(0, rest.find(' '));
            // "TEXT UD" with nothing after it gives an empty value; "TEXT ID ZZ 1" keeps "ZZ 1"
            // whole.
            const std::string value =
                rest.size() > key.size() ? rest.substr(key.size() + 1) : std::string();
            if (key == "ID") {
                id = value;
            } else if (key == "UD") {
                ud = value;
            } else if (key == "DV") {
                dv = value;
            } else {
                ok = false;
            }
        } else if (line.rfind("AREA ", 0) == 0) {
            int32_t a = -1;
            ok = ParseInt(line.substr(5), a) && a >= 0 && a < kUserSetAreas;
            if (ok) {
                area = a;
                // Each area starts from defaults, so only differing lines need follow; a repeated
                // AREA n starts that area over.
                loaded[a] = defaults;
            }
        } else {
            // A settings line before any AREA line fails.
            ok = area >= 0 && loaded[area]->ApplyLine(line);
        }
        if (!ok) {
            error = "line " + std::to_string(number) + " not understood: " + line;
            return false;
        }
    }
    if (!ended) {
        error = "the file ends without its END line (truncated?)";
        return false;
    }
    cameraId = id;
    userId = ud;
    deviceVersion = dv;
    // The areas are replaced whole, so any area the file does not name becomes empty.
    areas_ = loaded;
    return true;
}

}  // namespace zz::sim
