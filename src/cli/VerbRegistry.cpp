#include <algorithm>
#include <cstring>

#include "cli/CliVerb.h"

namespace zz::cli {

namespace {

// Filled by the VerbRegistrar objects of the verb files before main runs. Created on first use
// so that registration does not depend on the order in which those files are initialised; the
// overview sorts the list, so the registration order never shows.
std::vector<CliVerb>& Verbs() {
    static std::vector<CliVerb> verbs;
    return verbs;
}

}  // namespace

void VerbRegistry::Add(const CliVerb& verb) { Verbs().push_back(verb); }

const CliVerb* VerbRegistry::Find(const std::string& name) {
    for (const CliVerb& verb : Verbs()) {
        if (name == verb.name) return &verb;
    }
    return nullptr;
}

std::vector<CliVerb> VerbRegistry::All() {
    std::vector<CliVerb> verbs = Verbs();
    std::stable_sort(verbs.begin(), verbs.end(), [](const CliVerb& a, const CliVerb& b) {
        if (a.order != b.order) return a.order < b.order;
        return std::strcmp(a.name, b.name) < 0;
    });
    return verbs;
}

}  // namespace zz::cli
