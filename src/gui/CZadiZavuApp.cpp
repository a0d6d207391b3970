/*
 * Turns the command line into AppOptions, answers --help and --version, and otherwise builds the
 * application, picks the settings file, starts an optional simulated camera, then builds Core, the
 * main window and its companions and runs the event loop until the window closes. The nested scope
 * in Run ends the window and its companions before Core, and Core before the simulated port it
 * talks to.
 */
#include "gui/CZadiZavuApp.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStringList>
#include <QTabBar>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "binding/Core.h"
#include "command/CameraModels.h"
#include "gui/AppResources.h"
#include "gui/CCommunicationDialog.h"
#include "gui/CZadiZavuDlg.h"
#include "gui/CameraFileActions.h"
#include "gui/QtEventPump.h"
#include "gui/QtMessageSink.h"
#include "gui/ScreenshotTaker.h"
#include "settings/SettingsStore.h"
#include "sim/SimulatedPort.h"

namespace zz {

// A number is accepted only as 0..3: "7" gives nullopt and is never tried as a name; any other
// text is upper-cased and looked up as a model name, so "qr-240x-hslk" matches.
std::optional<int> CZadiZavuApp::ParseModel(const QString& text) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok) return number >= 0 && number <= 3 ? std::optional<int>(number) : std::nullopt;
    const CameraModel model = CameraModels::OfName(text.toUpper().toStdString());
    if (model != kModelUnsupported) return model;
    // kModelUnsupported is also the lookup's "not found" answer, so the word itself is matched
    // here and mapped to 3.
    if (text.compare(QStringLiteral("unsupported"), Qt::CaseInsensitive) == 0) return 3;
    return std::nullopt;
}

// --help wins when both flags are set; either way the exit code is 0.
int CZadiZavuApp::PrintInfo(const AppOptions& options) {
    if (options.help)
        std::fputs(qPrintable(Usage()), stdout);
    else
        std::printf("zadizavu %s\n", ZADIZAVU_VERSION);
    return 0;
}

QString CZadiZavuApp::Usage() {
    return QStringLiteral(
        "Usage: zadizavu [--simulate[=MODEL]] [--settings FILE]\n"
        "\n"
        "  --simulate[=MODEL]  start a simulated camera and connect to it; MODEL is 0..3 or\n"
        "                      QR-880X-SLK (default), QR-240X-HSLK, QR-460X-HSLK, unsupported.\n"
        "                      Uses a throwaway settings file unless --settings names one.\n"
        "  --settings FILE     read and write the tool's settings in FILE\n"
        "  --help              show this text\n"
        "  --version           show the version\n");
}

// Arguments are read in order and the loop stops at the first error, leaving the rest unread. The
// value helper takes "--settings=FILE" or "--settings FILE", the latter consuming the next
// argument; a trailing "--settings" sets "--settings needs a value" but still counts as matched,
// so it is not also reported as unknown.
AppOptions CZadiZavuApp::ParseArguments(const QStringList& arguments) {
    AppOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto value = [&](const QString& name, QString& out) {
            if (a.startsWith(name + QLatin1Char('='))) {
                out = a.mid(name.size() + 1);
                return true;
            }
            if (a == name) {
                if (i + 1 >= arguments.size()) {
                    options.error = name + QStringLiteral(" needs a value");
                    return true;
                }
                out = arguments[++i];
                return true;
            }
            return false;
        };
        // Plain --simulate keeps simulatedModel at 0.
        if (a == QStringLiteral("--simulate")) {
            options.simulate = true;
        } else if (a.startsWith(QStringLiteral("--simulate="))) {
            options.simulate = true;
            // 11 is the length of "--simulate=", so "--simulate=2" passes "2".
            const std::optional<int> model = ParseModel(a.mid(11));
            if (!model)
                options.error = QStringLiteral("unknown camera model: ") + a.mid(11);
            else
                options.simulatedModel = *model;
        } else if (value(QStringLiteral("--settings"), options.settingsFile)) {
        } else if (value(QStringLiteral("--screenshot-dir"), options.screenshotDir)) {
        } else if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            options.help = true;
        } else if (a == QStringLiteral("--version")) {
            options.version = true;
        } else {
            options.error = QStringLiteral("unknown argument: ") + a;
        }
        if (!options.error.isEmpty()) break;
    }
    return options;
}

int CZadiZavuApp::RunMainWindow(CZadiZavuDlg& window, const std::function<void()>& started) {
    bool closed = false;
    const QMetaObject::Connection seen =
        QObject::connect(&window, &CZadiZavuDlg::Closed, qApp, [&closed] { closed = true; });
    // Queued: the loop ends after the close has finished.
    const QMetaObject::Connection quit = QObject::connect(
        &window, &CZadiZavuDlg::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    window.InitDialog();
    if (started) started();
    // A close during InitDialog has already emitted Closed and set closed, so the loop is skipped
    // and the run ends with 0.
    const int result = closed ? 0 : QApplication::exec();
    // Both connections go before returning: closed is a local the first lambda refers to, and a
    // later Closed must not quit the application either.
    QObject::disconnect(seen);
    QObject::disconnect(quit);
    return result;
}

int CZadiZavuApp::Run(int argc, char** argv) {
    // --help and --version need no display: answer them before the application object, which
    // aborts without one. (A Qt option such as -platform before them leaves them to the parse
    // below, after Qt has taken its own options.)
    {
        QStringList raw;
        for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
        const AppOptions early = ParseArguments(raw);
        // Only a clean parse answers early; an error falls through to be reported by the second
        // parse, after Qt has removed its own options.
        if (early.error.isEmpty() && (early.help || early.version)) return PrintInfo(early);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zadizavu"));
    QApplication::setApplicationVersion(QStringLiteral(ZADIZAVU_VERSION));
    EnsureResources();
    QApplication::setWindowIcon(ApplicationIcon());

    QStringList arguments = QApplication::arguments();
    // The first entry is the program name.
    arguments.removeFirst();
    const AppOptions options = ParseArguments(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "zadizavu: %s\n\n%s", qPrintable(options.error), qPrintable(Usage()));
        // A command line that cannot be used ends with exit code 2 after the usage text.
        return 2;
    }
    if (options.help || options.version) return PrintInfo(options);

    // A simulated session must not touch the user's stored port: it runs on settings of its
    // own, held in memory (no file, so nothing is left behind however the run ends).
    std::filesystem::path settingsPath;
    SettingsStore::Writes settingsWrites = SettingsStore::Writes::kImmediate;
    // An explicit settings file wins even when simulating; simulating without one gives an empty
    // path with writes off, and a normal run uses the per-user default path.
    if (!options.settingsFile.isEmpty()) {
        settingsPath = options.settingsFile.toStdString();
    } else if (options.simulate) {
        settingsWrites = SettingsStore::Writes::kNever;
    } else {
        settingsPath = SettingsStore::DefaultPath();
    }

    QtMessageSink sink(QStringLiteral("QR-880X-SLK Control Tool"));
    QtEventPump pump;
    // The simulated camera outlives the channel that talks to it.
    std::unique_ptr<sim::SimulatedPort> simulated;
    if (options.simulate) {
        simulated = std::make_unique<sim::SimulatedPort>(options.simulatedModel);
        // An empty device path means the simulated camera did not start; the run ends with 1
        // before any Core exists.
        if (simulated->DevicePath().empty()) {
            std::fprintf(stderr, "zadizavu: the simulated camera could not be started\n");
            return 1;
        }
    }
    int result = 0;
    {
        Core core(settingsPath, sink, pump, settingsWrites);
        if (simulated) {
            // The channel is pointed at the simulated device and limited to the COM mode.
            core.channel.SetDeviceOverride(simulated->DevicePath());
            core.channel.SetModeOnly(kModeCom);
        }
        CZadiZavuDlg window(core);
        sink.SetDefaultOwner(&window);
        // File > Open and File > Save as: camera set-up files (goes before the window does).
        CameraFileActions cameraFiles(window);
        // The communication dialog takes over from the stand-in (crash fallback to the COM port,
        // shown at start-up, message list on the channel's traffic); it goes before the window.
        CCommunicationDialog communication(window, &cameraFiles);
        window.SetCommunicationDialog(&communication);
        if (const QScreen* screen = QApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // The window is at most 1300 by 720 and shrinks to fit the screen's free area; for a
            // 1280 by 800 area it becomes 1264 by 720.
            window.resize(std::min(1300, area.width() - 16), std::min(720, area.height() - 48));
        }
        std::unique_ptr<ScreenshotTaker> shots;
        // The callback runs after InitDialog and only with --screenshot-dir; the taker starts 300
        // ms into the event loop.
        result = RunMainWindow(window, [&] {
            if (options.screenshotDir.isEmpty()) return;
            shots = std::make_unique<ScreenshotTaker>(window, options.screenshotDir);
            QTimer::singleShot(300, shots.get(), &ScreenshotTaker::Run);
        });
        // A screenshot run that failed turns the exit code into 1 even when the window closed
        // normally.
        if (shots && !shots->Succeeded()) result = 1;
    }
    return result;
}

}  // namespace zz
