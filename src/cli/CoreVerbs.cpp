// The basic verbs: ports, identify, get, set, send, table.
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "command/CommandTable.h"
#include "command/SentText.h"
#include "transport/SerialChannel.h"
#include "transport/Timeouts.h"

namespace zz::cli {

namespace {

constexpr int kRequestTimeoutMs = timeouts::kRequestMs;  // the usual time-out of queries and writes
constexpr int kIdentifyTimeoutMs = timeouts::kIdentifyMs;  // the model query's own time-out
// Default wait for reply lines in send, used unless --timeout is given.
constexpr int kSendTimeoutMs = 1000;

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Strips only blanks and tabs at both ends; other whitespace stays.
std::string Trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    return text.substr(b, e - b);
}

// "ga", "GA" or "GA?" -> the command id, or -1.
int ResolveMnemonic(const std::string& text, std::string& mnemonic) {
    mnemonic = Upper(Trim(text));
    if (!mnemonic.empty() && mnemonic.back() == '?') mnemonic.pop_back();
    if (mnemonic.empty() || !SentText::Problem(mnemonic).empty()) return -1;
    return CommandTable::FindByMnemonic(mnemonic);
}

// One integer, or integers joined by commas (commands that take two numbers).
bool IsIntegerList(const std::string& text, bool& single) {
    int count = 0;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // When no comma is left, npos - start is huge, but substr clamps the length, so the part
        // runs to the end of the text.
        const std::string part = Trim(text.substr(start, comma - start));
        int value = 0;
        // Every part must be an integer, so '10,' fails on its empty last part and ',5' fails on
        // its empty first part.
        if (!ParseInt(part, value)) return false;
        ++count;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // single is written only on success; '10, 20' gives true with single false, and '7' gives
    // single true.
    single = count == 1;
    return true;
}

// Decimal values are formatted with the command table's own number of decimals; types other than
// text and decimal print intValue.
std::string ValueText(const CommandValue& value, int commandId) {
    switch (value.valueType) {
        case kValueText: return value.textValue;
        case kValueDecimal:
            return FormatDecimalValue(value.realValue, CommandTable::Entry(commandId).decimals);
        default: return std::to_string(value.intValue);
    }
}

// ---------------------------------------------------------------------------------------------

int RunPorts(CliContext& ctx, const std::vector<std::string>& args) {
    if (!args.empty()) return ctx.Usage("ports takes no arguments");
    if (int rc = ctx.Prepare(); rc != kExitOk) return rc;
    SerialChannel& channel = ctx.GetCore().channel;
    const int mode = ctx.Options().mode.value_or(channel.Mode());
    // The --mode override is applied to the channel before PortCount, so it decides which ports
    // are counted and named.
    channel.SetModeOnly(mode);
    const int count = channel.PortCount();
    if (count == 0 && mode == kModeNetwork) {
        ctx.Error("no network port is set (--port rfc2217://HOST:PORT or tcp://HOST:PORT)");
    } else if (count == 0) {
        ctx.Error(std::string("no ports found in mode ") + ModeName(mode) +
                  " (Camera Link libraries are looked for in " +
                  ctx.GetCore().settings.CameraLinkFolder() + ")");
    }
    for (int i = 0; i < count; ++i) {
        ctx.Out() << channel.PortName(i);
        // Only com mode has a device column, and '-' stands in when a name has no device.
        if (mode == kModeCom) {
            const std::string device = channel.PortDevice(i);
            ctx.Out() << ' ' << (device.empty() ? "-" : device);
        }
        ctx.Out() << '\n';
    }
    return kExitOk;
}

int RunIdentify(CliContext& ctx, const std::vector<std::string>& args) {
    if (!args.empty()) return ctx.Usage("identify takes no arguments");
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    CameraIdentity& identity = ctx.GetCore().identity;
    const int timeoutMs = ctx.TimeoutMs(kIdentifyTimeoutMs);
    // The message count taken before the query lets a failure add its own message only when the
    // query reported none, so one failure is not reported twice.
    const int messages = ctx.Sink().Count();
    if (!identity.IdentifyModel(timeoutMs)) {
        // A lost line gets its own message ahead of the generic MD? failure text.
        if (ctx.GetCore().command.LineDown()) {
            ctx.LineDownError();
        } else if (ctx.Sink().Count() == messages) {
            ctx.Error("MD?: " + ctx.GetCore().command.LastFailure());
        }
        return kExitFailed;
    }
    if (ctx.Json()) {
        nlohmann::json& doc = ctx.Doc();
        doc["modelName"] = identity.ModelName();
        doc["model"] = identity.Model();
        doc["sensorWidth"] = identity.SensorWidth();
        doc["sensorHeight"] = identity.SensorHeight();
        return kExitOk;
    }
    ctx.Out() << identity.ModelName() << '\n'
              << "model " << identity.Model() << '\n'
              << identity.SensorWidth() << " x " << identity.SensorHeight() << '\n';
    return kExitOk;
}

// Every mnemonic is resolved before connecting, so a typo fails as a usage error without touching
// the camera.
int RunGet(CliContext& ctx, const std::vector<std::string>& args) {
    if (args.empty()) return ctx.Usage("get needs at least one mnemonic, e.g. 'get GA'");
    std::vector<std::pair<int, std::string>> queries;
    for (const std::string& arg : args) {
        std::string mnemonic;
        const int id = ResolveMnemonic(arg, mnemonic);
        if (id < 0) return ctx.Usage("unknown mnemonic '" + arg + "' (see 'zadizavu-cli table')");
        queries.emplace_back(id, mnemonic);
    }
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    Command& command = ctx.GetCore().command;
    const int timeoutMs = ctx.TimeoutMs(kRequestTimeoutMs);
    for (const auto& [id, mnemonic] : queries) {
        CommandValue value;
        const int messages = ctx.Sink().Count();
        // Stops at the first failed query; values already printed stay on the output.
        if (!command.QueryReply(id, timeoutMs, value)) {
            return ctx.RequestFailed(mnemonic + "?", messages);
        }
        if (ctx.Json()) {
            // Values are keyed by mnemonic, so asking for the same mnemonic twice leaves only the
            // last value in the JSON.
            nlohmann::json& slot = ctx.Doc()["values"][mnemonic];
            switch (value.valueType) {
                case kValueText: slot = value.textValue; break;
                case kValueDecimal: slot = value.realValue; break;
                default: slot = value.intValue; break;
            }
            continue;
        }
        ctx.Out() << mnemonic << '=' << ValueText(value, id) << '\n';
        // Flushing after each line keeps earlier values visible on the output even if a later
        // query fails or waits out its time-out.
        ctx.Out().flush();
    }
    return kExitOk;
}

// One validated MNEMONIC=VALUE pair; asInteger is true only for a single integer on a command that
// is not a text command.
struct Assignment {
    int id;
    std::string mnemonic;
    std::string value;
    bool asInteger;
};

// Parses and checks every assignment before connecting, then sends them in order and stops at the
// first refusal.
int RunSet(CliContext& ctx, const std::vector<std::string>& args) {
    if (args.empty()) return ctx.Usage("set needs at least one MNEMONIC=VALUE, e.g. 'set GA=100'");
    std::vector<Assignment> sets;
    for (const std::string& arg : args) {
        const size_t eq = arg.find('=');
        if (eq == std::string::npos) return ctx.Usage("'" + arg + "' is not MNEMONIC=VALUE");
        Assignment a;
        a.id = ResolveMnemonic(arg.substr(0, eq), a.mnemonic);
        if (a.id < 0) {
            return ctx.Usage("unknown mnemonic '" + arg.substr(0, eq) +
                             "' (see 'zadizavu-cli table')");
        }
        // Blanks around the value are trimmed; text values keep their inner blanks.
        a.value = Trim(arg.substr(eq + 1));
        // Nothing that could end the request early, start another or overrun the line.
        if (const std::string problem = SentText::LineProblem(a.mnemonic, a.value);
            !problem.empty()) {
            return ctx.Usage("the value of " + a.mnemonic + " " + problem);
        }
        a.asInteger = false;
        // A command that is not a text command must take an integer or a comma-separated list; a
        // list is later sent as text because asInteger stays false.
        if (CommandTable::Entry(a.id).valueType != kValueText) {
            bool single = false;
            if (!IsIntegerList(a.value, single)) {
                return ctx.Usage(a.mnemonic + " takes an integer value, not '" + a.value + "'");
            }
            a.asInteger = single;
        }
        sets.push_back(a);
    }
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    Command& command = ctx.GetCore().command;
    const int timeoutMs = ctx.TimeoutMs(kRequestTimeoutMs);
    for (size_t i = 0; i < sets.size(); ++i) {
        const Assignment& a = sets[i];
        const int messages = ctx.Sink().Count();
        int number = 0;
        // e.g. 'GA=100' goes through SetValue with 100, while a two-number value such as '1,2'
        // goes through SetText unchanged.
        const bool ok = a.asInteger && ParseInt(a.value, number)
                            ? command.SetValue(a.id, number, timeoutMs)
                            : command.SetText(a.id, a.value, timeoutMs);
        if (!ok) {
            ctx.RequestFailed(a.mnemonic + "=" + a.value, messages);
            // Names each assignment after the failed one; e.g. when the first of three fails, the
            // other two are listed as not sent.
            if (i + 1 < sets.size()) {
                std::string rest;
                for (size_t j = i + 1; j < sets.size(); ++j) {
                    rest += " " + sets[j].mnemonic + "=" + sets[j].value;
                }
                ctx.Error("not sent:" + rest);
            }
            return kExitFailed;
        }
    }
    return kExitOk;
}

// Joins the arguments with single blanks and checks the result with SentText::Problem and against
// kMaxLine, all before connecting.
int RunSend(CliContext& ctx, const std::vector<std::string>& args) {
    if (args.empty()) return ctx.Usage("send needs the line to send, e.g. 'send GA?'");
    std::string line;
    for (const std::string& arg : args) line += (line.empty() ? "" : " ") + arg;
    if (const std::string problem = SentText::Problem(line); !problem.empty()) {
        return ctx.Usage("the line " + problem);
    }
    // The limit applies to the line without the CR LF that is appended when it is sent.
    if (line.size() > SentText::kMaxLine) {
        return ctx.Usage("the line is " + std::to_string(line.size()) + " characters long; at most " +
                         std::to_string(SentText::kMaxLine) + " fit in one line to the camera");
    }
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;

    Command& command = ctx.GetCore().command;
    SerialChannel& channel = ctx.GetCore().channel;
    const int timeoutMs = ctx.TimeoutMs(kSendTimeoutMs);
    // A request that cannot begin is reported as a lost line.
    if (!command.BeginRequest()) {
        ctx.LineDownError();
        return kExitFailed;
    }
    command.SendLine(line + "\r\n");
    // A single deadline, counted from the moment of sending, bounds the whole collection however
    // many lines arrive.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int received = 0;
    for (;;) {
        // Drains every complete line that has arrived before waiting again, so a burst of replies
        // is printed at once.
        while (command.PollLine(true)) {
            ctx.Out() << command.TakeLine() << '\n';
            ctx.Out().flush();
            ++received;
        }
        // Rounding up means a remaining fraction of a millisecond still waits 1 ms instead of
        // ending early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // A hang-up returns at once; nothing more can come.
        if (!channel.WaitForData(static_cast<int>(left.count())) && !channel.IsOpen()) break;
    }
    // Any received line counts as success; with none, a closed channel is reported as a lost line
    // and an open one as a time-out.
    if (received == 0) {
        if (!channel.IsOpen()) {
            ctx.LineDownError();
            return kExitFailed;
        }
        ctx.Error("no reply within " + std::to_string(timeoutMs) + " ms");
        return kExitFailed;
    }
    return kExitOk;
}

// Lists every id from 0 to kSize - 1 without connecting; an id with an empty mnemonic counts as
// unassigned and prints '-' for both mnemonic and type.
int RunTable(CliContext& ctx, const std::vector<std::string>& args) {
    if (!args.empty()) return ctx.Usage("table takes no arguments");
    for (int id = 0; id < CommandTable::kSize; ++id) {
        const CommandEntry& e = CommandTable::Entry(id);
        const bool assigned = e.mnemonic[0] != '\0';
        const char* type = !assigned                      ? "-"
                           : e.valueType == kValueText    ? "text"
                           : e.valueType == kValueDecimal ? "decimal"
                                                          : "integer";
        ctx.Out() << id << ' ' << (assigned ? e.mnemonic : "-") << ' ' << type << '\n';
    }
    return kExitOk;
}

// Orders 10 to 60 put these verbs first in the overview, ahead of controls at 80 and the default
// of 100.
const VerbRegistrar kPorts(
    {"ports", "ports", "list the ports of the communication mode",
     "Lists the ports of the communication mode (--mode, else the stored\n"
     "mode), one per line; the first line is --index 0.\n"
     "  com:     the name and the device behind it, e.g. 'COM1 /dev/ttyUSB0'\n"
     "           ('-' when no device stands behind the name)\n"
     "  cl2000, cl2001, cl11: the entry of the Camera Link library list\n"
     "  net:     the stored network port (host:port, rfc2217://… or tcp://…)\n",
     RunPorts, 10});

const VerbRegistrar kIdentify({"identify", "identify", "print the camera model and sensor size",
                               "Asks the camera for its model name (MD?, time-out 1000 ms unless\n"
                               "--timeout) and prints three lines:\n"
                               "  the model name as the camera gave it, e.g. QR-240X-HSLK\n"
                               "  'model N' with N 0..2, or 3 for an unsupported model\n"
                               "  the sensor size as 'WIDTH x HEIGHT', e.g. 1456 x 1088\n"
                               "An unsupported model is reported on standard error; the exit\n"
                               "status is still 0 because the camera answered. With --json:\n"
                               "{\"modelName\", \"model\", \"sensorWidth\", \"sensorHeight\"}.\n",
                               RunIdentify, 20});

const VerbRegistrar kGet({"get", "get MNEMONIC...", "read values from the camera",
                          "Queries each MNEMONIC (case does not matter, a trailing '?' is\n"
                          "allowed) and prints one 'MNEMONIC=value' line each, in order; text\n"
                          "commands (VN, MD, UD, DV, ID, MD00, FPVN) print their text as the\n"
                          "camera sent it (letter case, blanks and commas kept).\n"
                          "Time-out 2500 ms per query unless --timeout. Stops at the first\n"
                          "query without a valid answer (exit status 1): a reply for another\n"
                          "command, an error text, or a number command's reply without a digit.\n"
                          "With --json: {\"values\": {MNEMONIC: number or text}}.\n",
                          RunGet, 30});

const VerbRegistrar kSet({"set", "set MNEMONIC=VALUE...", "write values to the camera",
                          "Sends each assignment in order and waits for the camera's COMPLETE.\n"
                          "Integer commands take an integer (or integers joined by commas);\n"
                          "text commands take the text as given. Stops at the first refusal\n"
                          "and prints the camera's text on standard error (exit status 1).\n"
                          "Time-out 2500 ms per assignment unless --timeout. Prints nothing on\n"
                          "success.\n",
                          RunSet, 40});

const VerbRegistrar kSend({"send", "send LINE", "send a raw line and print what comes back",
                           "Sends LINE as typed (several arguments are joined by blanks), ended\n"
                           "by CR LF, then prints every line the camera sends within the\n"
                           "time-out (1000 ms unless --timeout), one per line, as received.\n"
                           "Exit status 1 when nothing came back.\n",
                           RunSend, 50});

const VerbRegistrar kTable({"table", "table", "print the command table",
                            "Prints all 662 command ids, one line each: 'ID MNEMONIC TYPE' with\n"
                            "TYPE integer, decimal or text. An unassigned id prints '-' for both\n"
                            "mnemonic and type, e.g. '397 - -'. Needs no camera.\n",
                            RunTable, 60});

}  // namespace

}  // namespace zz::cli
