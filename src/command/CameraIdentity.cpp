#include "command/CameraIdentity.h"

#include "command/CommandTable.h"

namespace zz {

namespace {

// The name as the model table spells it: blanks gone, upper case.
std::string Normalised(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == ' ' || c == '\t') continue;
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return out;
}

}  // namespace

bool CameraIdentity::IdentifyModel(int timeoutMs) {
    std::string name;
    if (!command_.QueryStringValue(CommandTable::kMD, timeoutMs, name)) return false;

    // Identified on the normalised form, so "qr-240x-hslk" is model 1; kept and shown as sent.
    const std::string key = Normalised(name);
    const int model = CameraModels::OfName(key);
    // The same unsupported camera identified again (the reload right after connecting, a
    // Reload) has been named once already: a second box would say nothing new.
    const bool toldAlready = model_ == kModelUnsupported && modelName_ == name && identified_;
    // In place before the message: other windows stay usable while it is open.
    model_ = model;
    modelName_ = name;
    identified_ = true;
    if (model == kModelUnsupported && !toldAlready) {
        sink_.Show("Unsupported model: \"" + name + "\"", "", MsgIcon::Warning);
    }
    return true;
}

}  // namespace zz
