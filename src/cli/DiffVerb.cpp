// The diff verb: what the camera holds (the rows save would write) against a set-up file, or
// one set-up file against another, row by row.
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "binding/ControlTable.h"
#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "cli/ReadAllPass.h"
#include "command/CommandTable.h"
#include "layouts/Inventory.h"
#include "setupfile/CameraSetupFile.h"
#include "setupfile/SetupFileText.h"

namespace zz::cli {

namespace {

std::string Trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    return text.substr(b, e - b);
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The first table row a set-up file can hold for a mnemonic, or -1: lines that are no
// parameter row (MD00, DV, LUT streams, unknown names) are not compared.
int FileRowOf(const std::string& mnemonic) {
    const int cmdId = CommandTable::FindByMnemonic(mnemonic);
    if (cmdId < 0) return -1;
    const std::vector<ControlBinding>& rows = ControlTable::BuiltinRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].cmdId == cmdId && rows[i].masterFile != 0) return static_cast<int>(i);
    }
    return -1;
}

// The label a user knows the row by on its page: group, label and column where there are
// ("Black Level / All"; a label alone is often just "All").
std::string RowLabel(int rowIndex) {
    const ControlSpec* spec = FindControlSpec(ControlTable::BuiltinRows()[rowIndex].ctrlId);
    if (spec == nullptr) return "";
    std::string label;
    for (const std::string* part : {&spec->group, &spec->label, &spec->column}) {
        if (!part->empty()) label += (label.empty() ? "" : " / ") + *part;
    }
    return label;
}

// One side of the comparison: mnemonic -> the value its last line gives (the value a load
// leaves in the camera), kept by table row.
struct Side {
    std::string name;
    std::map<int, std::pair<std::string, std::string>> rows;  // row -> (mnemonic, value)
};

// The rows save selects: factory rows only with --factory and never in shipping data.
void AddLines(Side& side, const std::vector<std::string>& lines, bool shipping, bool factory) {
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string mnemonic = Upper(Trim(line.substr(0, eq)));
        const int row = FileRowOf(mnemonic);
        if (row < 0) continue;
        if (ControlTable::BuiltinRows()[row].paramClass == kClassFactory && (shipping || !factory))
            continue;
        side.rows[row] = {mnemonic, Trim(line.substr(eq + 1))};
    }
}

bool SameValue(const std::string& a, const std::string& b) {
    int x = 0, y = 0;
    if (ParseInt(a, x) && ParseInt(b, y)) return x == y;
    return a == b;
}

int ReadFileSide(CliContext& ctx, const std::string& path, bool shipping, bool factory,
                 Side& side) {
    std::vector<std::string> lines;
    std::string reason;
    if (SetupFileText::ReadPath(path, lines, reason) != SetupFileText::Outcome::kOk) {
        ctx.Error("cannot read " + path + ": " + reason);
        return kExitUsage;
    }
    side.name = path;
    AddLines(side, lines, shipping, factory);
    return kExitOk;
}

// The camera's rows as save reads them.
int ReadCameraSide(CliContext& ctx, bool shipping, bool factory, Side& side) {
    ReadAllPass pass(ctx, factory);
    if (int rc = pass.RunForSetupFile(shipping, "nothing compared"); rc != kExitOk) return rc;
    CameraSetupFile file(pass.Session());
    side.name = "camera";
    // Factory rows were read only with --factory; the file side gets the same selection.
    AddLines(side, file.DataLines(shipping), shipping, factory);
    return kExitOk;
}

int RunDiff(CliContext& ctx, const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool shipping = false;
    bool factory = false;
    for (const std::string& arg : args) {
        if (arg == "--shipping") {
            shipping = true;
        } else if (arg == "--factory") {
            factory = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return ctx.Usage("diff takes --shipping and --factory, not '" + arg + "'");
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty() || files.size() > 2) {
        return ctx.Usage("diff takes one file (against the camera) or two files");
    }
    if (files.size() == 2 && ctx.Fleet() != nullptr) {
        return ctx.Usage("diff of two files needs no camera; give no --port list");
    }

    Side left, right;
    // The file first: a file that cannot be read should not cost a pass over the camera.
    if (int rc = ReadFileSide(ctx, files.back(), shipping, factory, right); rc != kExitOk)
        return rc;
    const int rc = files.size() == 2 ? ReadFileSide(ctx, files[0], shipping, factory, left)
                                     : ReadCameraSide(ctx, shipping, factory, left);
    if (rc != kExitOk) return rc;

    std::vector<int> rows;
    for (const auto& [row, entry] : left.rows) rows.push_back(row);
    for (const auto& [row, entry] : right.rows) {
        if (!left.rows.count(row)) rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());

    nlohmann::json differences = nlohmann::json::array();
    int differing = 0;
    for (const int row : rows) {
        const auto l = left.rows.find(row);
        const auto r = right.rows.find(row);
        const bool inLeft = l != left.rows.end();
        const bool inRight = r != right.rows.end();
        if (inLeft && inRight && SameValue(l->second.second, r->second.second)) continue;
        ++differing;
        const std::string& mnemonic = inLeft ? l->second.first : r->second.first;
        const std::string label = RowLabel(row);
        if (ctx.Json()) {
            differences.push_back({{"mnemonic", mnemonic},
                                   {"label", label},
                                   {"left", inLeft ? nlohmann::json(l->second.second) : nullptr},
                                   {"right", inRight ? nlohmann::json(r->second.second) : nullptr}});
            continue;
        }
        ctx.Out() << mnemonic << " (" << label << "): ";
        if (inLeft && inRight) {
            ctx.Out() << left.name << " has " << l->second.second << ", " << right.name << " has "
                      << r->second.second << '\n';
        } else if (inLeft) {
            ctx.Out() << "only " << left.name << " has it (" << l->second.second << ")\n";
        } else {
            ctx.Out() << "only " << right.name << " has it (" << r->second.second << ")\n";
        }
    }
    ctx.Out().flush();
    if (ctx.Json()) {
        nlohmann::json& doc = ctx.Doc();
        doc["left"] = left.name;
        doc["right"] = right.name;
        doc["compared"] = rows.size();
        doc["same"] = differing == 0;
        doc["differences"] = differences;
    }
    if (differing > 0) ctx.SetOutcome("different");
    return differing == 0 ? kExitOk : kExitFailed;
}

const VerbRegistrar kDiff(
    {"diff", "diff [FILE_A] FILE [--shipping] [--factory]",
     "compare the camera (or FILE_A) with a .cam file",
     "With one FILE: reads the camera as save does (the same rows, read the same way) and\n"
     "compares them with FILE. With two files: compares FILE_A with FILE; no camera is used.\n"
     "Prints one line per differing row, in control-table order:\n"
     "  MNEMONIC (Label): camera has X, FILE has Y\n"
     "  MNEMONIC (Label): only FILE has it (Y)\n"
     "A row's value is the one its last line gives (the value a load leaves). Lines that are\n"
     "no parameter row (MD00, DV, LUT streams, unknown names) are not compared. --shipping\n"
     "and --factory select the rows as save does: factory rows only with --factory, never\n"
     "with --shipping. Exit status 0 when the two are the same, 1 when they differ (or the\n"
     "camera did not answer), 2 for a usage error or a file that cannot be read. With --json:\n"
     "{\"left\", \"right\" (\"camera\" or the file names), \"compared\", \"same\",\n"
     "\"differences\": [{\"mnemonic\", \"label\", \"left\", \"right\" (null when only the other\n"
     "side has the row)}]}.\n",
     RunDiff, 82});

}  // namespace

}  // namespace zz::cli
