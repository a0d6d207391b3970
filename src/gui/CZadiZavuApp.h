#pragma once
// The application: reads the command line, builds the process-wide objects, runs the main
// window until the user leaves and lets everything store its settings on the way out.
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace zz {

class CZadiZavuDlg;

struct AppOptions {
    bool simulate = false;
    int simulatedModel = 0;  // 0..3 as the simulated camera counts them
    QString settingsFile;    // empty: the per-user file (or a throwaway one when simulating)
    QString screenshotDir;   // hidden: grab every tab after start-up and leave
    bool help = false;
    bool version = false;
    QString error;  // set when the command line cannot be used
};

class CZadiZavuApp {
public:
    // Arguments after the program name.
    static AppOptions ParseArguments(const QStringList& arguments);
    // "0".."3" or a model name; nullopt when neither.
    static std::optional<int> ParseModel(const QString& text);
    static QString Usage();
    // --help or --version: prints the text and gives the exit code.
    static int PrintInfo(const AppOptions& options);

    int Run(int argc, char** argv);

    // Initialises the window and runs the event loop until the window closes. A window closed
    // while it was still starting up (during the first read) ends the run at once: the event
    // loop would never hear of it. started runs after the initialisation, before the loop.
    static int RunMainWindow(CZadiZavuDlg& window, const std::function<void()>& started = {});
};

}  // namespace zz
