/*
 * Turns the program's argument list into a CliOptions record, and provides the small parsers that
 * this relies on. ParseCommandLine walks the arguments once. A recognised global option, with its
 * value taken after '=' or from the next argument, goes to ApplyOption, which checks it and writes
 * its field. The first other argument becomes the verb, and later ones become its arguments.
 * ParseInt underlies every numeric check, while ParseModeName, ParseModelName and IsCameraBaudRate
 * decide which mode, model and rate texts are accepted. A failure stops parsing at once with a
 * one-line message in error, and fields set by earlier options stay as they are.
 */
#include "cli/CliOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "command/CameraModels.h"

namespace zz::cli {

namespace {

// Upper-cases ASCII letters only, so mode and model names match in any case; bytes outside
// 'a'..'z' pass through unchanged.
std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Options that take a value ("--port X" or "--port=X").
bool TakesValue(const std::string& name) {
    // --simulate is not listed, so its value is optional and only read in the '--simulate=X' form;
    // '--simulate 2' leaves '2' to become the verb or a verb argument.
    return name == "--port" || name == "--mode" || name == "--index" || name == "--baud" ||
           name == "--timeout" || name == "--transcript" || name == "--settings" ||
           name == "--ports";
}

// These options are recognised before and after the verb; any other dash argument is an error
// before the verb and a verb option after it.
bool IsGlobalOption(const std::string& name) {
    return TakesValue(name) || name == "--simulate" || name == "--help" || name == "-h" ||
           name == "--version" || name == "--json";
}

// Applies one recognised option to o. ParseCommandLine always supplies a value for every
// TakesValue option, so those branches read *value unchecked. Flags ignore value, because a flag
// given with '=' is refused before this call. Returns false with error set when a value is
// refused.
bool ApplyOption(const std::string& name, const std::optional<std::string>& value, CliOptions& o,
                 std::string& error) {
    int number = 0;
    if (name == "--help" || name == "-h") {
        o.help = true;
    } else if (name == "--version") {
        o.version = true;
    } else if (name == "--json") {
        o.json = true;
    } else if (name == "--ports") {
        // An empty value can only come from '--ports=' or from an empty next argument.
        if (value->empty()) {
            error = "--ports needs a file with one port a line";
            return false;
        }
        o.portsFile = *value;
    } else if (name == "--simulate") {
        // A bare --simulate, with no '=', simulates model 0.
        if (!value) {
            o.simulateModel = 0;
        } else {
            int model = 0;
            // A number must lie in 0..3: '--simulate=2' sets model 2, while '--simulate=7' is
            // refused.
            if (ParseInt(*value, model)) {
                if (model < 0 || model > 3) {
                    error = "--simulate takes a model number 0..3 or a model name, not '" + *value +
                            "'";
                    return false;
                }
                o.simulateModel = model;
            } else {
                // Any name: a name that is not a supported one simulates an unsupported model.
                if (value->empty() || value->find_first_of(" \t\r\n") != std::string::npos) {
                    error = "--simulate takes a model number 0..3 or a model name";
                    return false;
                }
                // A recognised name maps to its model, and any other name maps to 3; e.g.
                // '--simulate=abc' gives model 3 and simulateName 'ABC'.
                o.simulateModel = ParseModelName(*value) >= 0 ? ParseModelName(*value) : 3;
                // The name is stored upper-cased, whether or not it was recognised.
                o.simulateName = Upper(*value);
            }
        }
    } else if (name == "--port") {
        if (value->empty()) {
            error = "--port needs a port name such as COM1 or a device path";
            return false;
        }
        // port holds only the last --port, while ports keeps each one, so repeating --port makes
        // ManyPorts true.
        o.port = *value;
        o.ports.push_back(*value);
    } else if (name == "--mode") {
        // Accepts com, cl2000, cl2001, cl11 and net in any case; anything else is refused with the
        // list of valid modes.
        int mode = ParseModeName(*value);
        if (mode < 0) {
            error = "--mode is one of com, cl2000, cl2001, cl11, net, not '" + *value + "'";
            return false;
        }
        o.mode = mode;
    } else if (name == "--index") {
        // Any non-negative integer is taken here; whether the index exists in the mode is not
        // checked.
        if (!ParseInt(*value, number) || number < 0) {
            error = "--index needs a port index 0 or more, not '" + *value + "'";
            return false;
        }
        o.index = number;
    } else if (name == "--baud") {
        // Only the five rates of IsCameraBaudRate pass; e.g. '--baud 4800' is refused.
        if (!ParseInt(*value, number) || !IsCameraBaudRate(number)) {
            error = "--baud is one of 9600, 19200, 38400, 57600, 115200, not '" + *value + "'";
            return false;
        }
        o.baud = number;
    } else if (name == "--timeout") {
        // Zero and negative time-outs are refused; the value is in milliseconds.
        if (!ParseInt(*value, number) || number <= 0) {
            error = "--timeout needs a time in milliseconds, not '" + *value + "'";
            return false;
        }
        o.timeoutMs = number;
    } else if (name == "--transcript") {
        // Paths are stored as given, without any check that the file exists.
        o.transcriptPath = *value;
    } else if (name == "--settings") {
        o.settingsPath = *value;
    }
    // A name that no branch matches counts as success; ParseCommandLine only passes names that
    // IsGlobalOption accepts.
    return true;
}

}  // namespace

// Case-insensitive: maps com, cl2000, cl2001, cl11 and net to 0..4 in that order, and anything
// else to -1.
int ParseModeName(const std::string& text) {
    const std::string t = Upper(text);
    if (t == "COM") return 0;
    if (t == "CL2000") return 1;
    if (t == "CL2001") return 2;
    if (t == "CL11") return 3;
    if (t == "NET") return 4;
    return -1;
}

// Inverse of ParseModeName for 0..4, giving lower-case names; any other value yields '?'.
const char* ModeName(int mode) {
    switch (mode) {
        case 0: return "com";
        case 1: return "cl2000";
        case 2: return "cl2001";
        case 3: return "cl11";
        case 4: return "net";
        default: return "?";
    }
}

int ParseModelName(const std::string& text) {
    int number = 0;
    // A decimal number counts only within 0..3, so '5' gives -1 rather than going to the name
    // lookup.
    if (ParseInt(text, number)) return number >= 0 && number <= 3 ? number : -1;
    const CameraModel model = CameraModels::OfName(Upper(text));
    // Names are looked up upper-cased; an unsupported result is reported as -1, so callers can
    // tell unknown names from known ones.
    return model != kModelUnsupported ? model : -1;
}

bool IsCameraBaudRate(int rate) {
    for (int known : {9600, 19200, 38400, 57600, 115200}) {
        if (rate == known) return true;
    }
    return false;
}

// Base-10 parse through strtol that must consume the whole text; on failure value is left
// untouched. E.g. '42' and '-7' pass, while '42x', ' 42' and '99999999999' fail.
bool ParseInt(const std::string& text, int& value) {
    // Without this check, strtol would consume nothing and stop at the terminator, and '' would be
    // accepted as 0.
    if (text.empty()) return false;
    const char* begin = text.c_str();
    // strtol would skip a leading blank or tab, so these are refused explicitly to keep the text
    // whole.
    if (*begin == ' ' || *begin == '\t') return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    // errno catches overflow of long, and the INT_MIN/INT_MAX test catches values that fit a long
    // but not an int.
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// Single pass over the arguments that writes straight into o; on the first error it returns false
// with what has been parsed so far still in o.
bool ParseCommandLine(const std::vector<std::string>& argv, CliOptions& o, std::string& error) {
    bool optionsEnded = false;
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::string& arg = argv[i];
        // Only the first '--' ends option parsing; a later '--' is taken as the verb or a verb
        // argument.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone '-' has size 1 and is not treated as an option, so it can serve as the verb or an
        // argument.
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // '--port=COM3' splits into the name '--port' and the value 'COM3'; without '=', the
            // whole argument is the name.
            const size_t eq = arg.find('=');
            const std::string name = arg.substr(0, eq);
            if (IsGlobalOption(name)) {
                std::optional<std::string> value;
                if (eq != std::string::npos) {
                    // --simulate is the one option outside TakesValue that still accepts an '='
                    // value.
                    if (!TakesValue(name) && name != "--simulate") {
                        error = name + " takes no value";
                        return false;
                    }
                    value = arg.substr(eq + 1);
                } else if (TakesValue(name)) {
                    if (i + 1 >= argv.size()) {
                        error = name + " needs a value";
                        return false;
                    }
                    // The next argument is always consumed, even if it starts with '-'; e.g.
                    // '--port -x' sets port to '-x'.
                    value = argv[++i];
                }
                if (!ApplyOption(name, value, o, error)) return false;
                continue;
            }
            // Before the verb, an unknown dash argument is an error; after it, control falls
            // through and the argument joins args.
            if (o.verb.empty()) {
                error = "unknown option '" + arg + "'";
                return false;
            }
            // A verb's own option.
        }
        // The first non-option argument is the verb, and everything after it, including '--', goes
        // to args in order.
        if (o.verb.empty()) {
            o.verb = arg;
        } else {
            o.args.push_back(arg);
        }
    }
    return true;
}

}  // namespace zz::cli
