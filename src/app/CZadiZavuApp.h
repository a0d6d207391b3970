#pragma once
// The application: reads the command line, builds the process-wide objects, runs the main
// window until the user leaves and lets everything store its settings on the way out.
#include <QString>
#include <optional>
#include <string>

namespace zz {

struct AppOptions {
    bool simulate = false;
    int simulatedModel = 0;      // 0..3 as the simulated camera counts them
    QString settingsFile;        // empty: the per-user file (or a throwaway one when simulating)
    QString screenshotDir;       // hidden: grab every tab after start-up and leave
    bool help = false;
    bool version = false;
    QString error;               // set when the command line cannot be used
};

class CZadiZavuApp {
public:
    // Arguments after the program name.
    static AppOptions ParseArguments(const QStringList& arguments);
    // "0".."3" or a model name; nullopt when neither.
    static std::optional<int> ParseModel(const QString& text);
    static QString Usage();

    int Run(int argc, char** argv);
};

}  // namespace zz
