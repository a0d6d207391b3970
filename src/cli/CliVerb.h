#pragma once
// The verbs of zadizavu-cli. A verb lives in its own .cpp file in src/cli and registers itself
// with a file-scope VerbRegistrar:
//
//   namespace {
//   int RunFoo(zz::cli::CliContext& ctx, const std::vector<std::string>& args) { ... }
//   const zz::cli::VerbRegistrar kFoo({"foo", "foo ARG...", "one-line summary",
//                                      "longer help text\n", RunFoo, 200});
//   }
//
// The CMake glob picks the file up; nothing else needs editing.
#include <string>
#include <vector>

namespace zz::cli {

class CliContext;

// Exit status of the program.
enum ExitCode : int {
    kExitOk = 0,
    kExitFailed = 1,  // the camera refused or did not answer
    kExitUsage = 2,   // bad command line
    kExitPort = 3,    // the port could not be opened
};

struct CliVerb {
    const char* name;      // "get"
    const char* synopsis;  // "get MNEMONIC..."
    const char* summary;   // one line for the overview
    const char* help;      // full text for "help VERB" / "VERB --help", may span lines
    // args: everything after the verb that is not a global option.
    int (*run)(CliContext& ctx, const std::vector<std::string>& args);
    int order = 100;  // place in the overview (smaller first, then by name)
};

class VerbRegistry {
public:
    static void Add(const CliVerb& verb);
    static const CliVerb* Find(const std::string& name);
    // In overview order.
    static std::vector<CliVerb> All();
};

struct VerbRegistrar {
    explicit VerbRegistrar(const CliVerb& verb) { VerbRegistry::Add(verb); }
};

}  // namespace zz::cli
