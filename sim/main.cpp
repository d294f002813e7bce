// lumora: the device host. It starts the embedded devserver, points the app at it, boots the app
// on a simulated device and runs the commands of a script, of --tour or of a terminal.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/SupportingFiles/QVMain.h"
#include "platform/ads/AdServerSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/ProcessFolder.h"
#include "platform/foundation/RunAheadClock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/render/UIRenderer.h"
#include "services/devserver/DevServer.h"
#include "services/devserver/Fixtures.h"
#include "shared/SessionManagers/QVContentSessionManager.h"
#include "sim/CommandRunner.h"
#include "sim/HostCast.h"
#include "sim/HostCommands.h"
#include "sim/HostOrientation.h"
#include "sim/HostSignIn.h"
#include "sim/Tour.h"
#include "sim/ViewerServer.h"

namespace lumora::sim {

namespace {

constexpr const char* kTemporaryFolderPrefix = "lumora";

// What the app makes in a data folder is the user's alone, but a folder given keeps its mode.
void warnWhenOthersCanRead(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (error || !std::filesystem::is_directory(status)) {
        return;
    }
    using std::filesystem::perms;
    const auto permissions = status.permissions();
    if ((permissions & (perms::group_read | perms::others_read)) != perms::none) {
        std::fprintf(stderr,
                     "lumora: warning: others can read the data folder %s (mode %03o); "
                     "chmod 700 it to keep it to yourself\n",
                     folder.c_str(), static_cast<unsigned>(permissions & perms::all));
    }
}

// A data folder of its own for a run without --data: a fresh installation, removed at exit
// (a run ended by kill -9 leaves its folder: the next run removes it).
class RunDataFolder {
  public:
    explicit RunDataFolder(const std::filesystem::path& given) {
        ProcessFolder::removeAbandoned(kTemporaryFolderPrefix);
        if (!given.empty()) {
            warnWhenOthersCanRead(given);
            // A new folder is made private; one already there keeps its mode.
            if (!DataFolder::makePrivateFolder(given)) {
                throw std::runtime_error("cannot make the data folder " + given.string());
            }
            DataFolder::setRoot(given);
            return;
        }
        temporary_ = ProcessFolder::make(kTemporaryFolderPrefix);
        if (temporary_) {
            DataFolder::setRoot(*temporary_);
        }
    }
    ~RunDataFolder() {
        if (temporary_) {
            std::error_code ignored;
            std::filesystem::remove_all(*temporary_, ignored);
        }
    }
    RunDataFolder(const RunDataFolder&) = delete;
    RunDataFolder& operator=(const RunDataFolder&) = delete;

  private:
    std::optional<std::filesystem::path> temporary_;
};

// Ctrl-C and SIGTERM end a run as `quit` would, so the run's temporary folders (the session
// token is in one) go and the servers close. A signal before the commands start ends the run
// as soon as they do.
class QuitSignals {
  public:
    QuitSignals() {
        if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
            return;
        }
        writeEnd_ = pipe_[1];
        struct sigaction action = {};
        action.sa_handler = [](int) {
            const char byte = 'q';
            [[maybe_unused]] const auto ignored = write(writeEnd_, &byte, 1);
        };
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        watch_ = RunLoop::main().watchDescriptor(pipe_[0], POLLIN, [this](short) {
            char bytes[16];
            while (read(pipe_[0], bytes, sizeof bytes) > 0) {
            }
            received_ = true;
            _quitIfAsked();
        });
    }
    // From now on a signal stops `runner`; one that came before stops it once the loop runs.
    void stopWhenAsked(CommandRunner& runner) {
        runner_ = &runner;
        RunLoop::main().post([this] { _quitIfAsked(); });
    }
    ~QuitSignals() {
        watch_.cancel();
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        if (writeEnd_ >= 0) {
            close(pipe_[0]);
            close(pipe_[1]);
            writeEnd_ = -1;
        }
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

  private:
    void _quitIfAsked() {
        if (!received_ || !runner_) {
            return;
        }
        std::printf("\nlumora: quitting\n");
        std::fflush(stdout);
        runner_->stop();
    }

    static inline int writeEnd_ = -1;
    int pipe_[2] = {-1, -1};
    Cancellation watch_;
    CommandRunner* runner_ = nullptr;
    bool received_ = false;
};

void addScript(CommandRunner& runner, const HostOptions& options) {
    if (options.tour) {
        for (const auto& line : tourScript()) {
            runner.add(line);
        }
        return;
    }
    std::FILE* file = std::fopen(options.script->c_str(), "r");
    if (!file) {
        throw std::runtime_error("cannot read the script " + options.script->string());
    }
    std::string line;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\n') {
            runner.add(std::move(line));
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    if (!line.empty()) {
        runner.add(std::move(line));
    }
    std::fclose(file);
}

// The devserver's "now" is the app's, so the live guide and the watch dates keep in step with a
// clock that runs ahead.
std::function<std::chrono::system_clock::time_point()> serverNow(
    std::shared_ptr<const Clock> clock) {
    return [clock = std::move(clock)] {
        return std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<double>(clock->now())));
    };
}

int run(const HostOptions& options, int argc, char** argv) {
    QuitSignals quitSignals;
    RunDataFolder dataFolder(options.dataFolder);
    DeviceProfile::install(options.device);
    UIRenderer::install();
    const auto fastClock = options.fastClock ? std::make_shared<RunAheadClock>() : nullptr;
    const std::shared_ptr<Clock> clock =
        fastClock ? std::shared_ptr<Clock>(fastClock) : std::make_shared<SystemClock>();
    Clock::install(clock);

    lumora::devserver::DevServerOptions serverOptions;
    serverOptions.now = serverNow(clock);
    serverOptions.sampleUsers = true;
    serverOptions.minimumBuildNumber = options.minimumBuild;
    serverOptions.geoblocked = options.geoblocked;
    // The service's side of a kept installation: accounts, sessions and watch positions.
    if (!options.dataFolder.empty()) {
        serverOptions.dataFolder = options.dataFolder / "devserver";
    }
    auto server = lumora::devserver::DevServer::start(serverOptions);
    if (!QVContentSessionManager::configure(server->baseURL(), server->certificatePEM())) {
        std::fprintf(stderr, "lumora: the devserver's URL %s is not usable\n",
                     server->baseURL().c_str());
        return EXIT_FAILURE;
    }
    const std::string identityDomain = "127.0.0.1:" + std::to_string(server->port());
    AdServerSettings::configure("https://" + identityDomain);
    setenv("LUMORA_IDENTITY_API_DOMAIN", identityDomain.c_str(), 1);
    // Payloads the push service sends reach the app on its own loop.
    server->push().setReceiver([](const nlohmann::json& payload) {
        RunLoop::main().post(
            [payload] { UIApplication::sharedApplication().receiveRemoteNotification(payload); });
    });
    std::printf("lumora: %s (%.0f x %.0f points), content service %s\n", options.deviceName.c_str(),
                options.device.screenSize.width, options.device.screenSize.height,
                server->baseURL().c_str());

    if (options.signedInEmail) {
        if (const auto failure = signInSampleUser(
                *options.signedInEmail, lumora::devserver::Fixtures::defaultDirectory())) {
            std::fprintf(stderr, "lumora: --signed-in %s: %s\n", options.signedInEmail->c_str(),
                         failure->c_str());
            return EXIT_FAILURE;
        }
        std::printf("lumora: signed in as %s\n", options.signedInEmail->c_str());
    }

    if (options.offline) {
        NetworkReachabilityManager::sharedManager().setReachable(false);
    }
    installCastReceiver(*server);
    installHostSocialNetwork();

    HostSession session{options, *server, fastClock.get()};
    CommandRunner runner(session, [] { RunLoop::main().stop(); });
    if (options.script || options.tour) {
        addScript(runner, options);
    } else {
        // Without a script: show where the app gets to first.
        runner.add("idle");
        runner.add("tree");
        if (options.screenshotsFolderGiven) {
            runner.add("screenshot first-screen.png");
        }
    }
    const bool terminal = isatty(STDIN_FILENO) != 0;
    std::optional<ScreenFeed> feed;
    std::optional<ViewerServer> viewer;
    if (options.servePort) {
        // The run goes on for the page; lines piped in still run.
        feed.emplace();
        viewer.emplace(*options.servePort, ViewerServer::defaultPageFolder(), runner, *feed);
        runner.keepOpen();
        feed->start();
        std::printf("lumora: the viewer page is at %s (open it in a browser; Ctrl-C quits)\n",
                    viewer->address().c_str());
        std::fflush(stdout);
        runner.readStandardInput(terminal);
    } else if (terminal && !options.quitWhenDone) {
        runner.readStandardInput(true);
    }
    // The launch has shown the first screen by the first turn: it may keep the device upright.
    bool landscapeRefused = false;
    if (options.landscape) {
        RunLoop::main().post([&runner, &landscapeRefused] {
            if (const auto refusal = landscapeRefusal()) {
                std::fprintf(stderr, "lumora: --landscape: %s\n", refusal->c_str());
                landscapeRefused = true;
                runner.stop();
            }
        });
    }
    quitSignals.stopWhenAsked(runner);
    runner.start();
    QVMain(argc, argv, options.launchOptions());
    if (viewer) {
        viewer->stop();
    }

    UIApplication::sharedApplication().terminate();
    // The app's objects go while what they observe is still there, and kept-alive connections
    // close before the server stops. So do the tasks still waiting on the loop: a request's
    // continuation may hold a data manager, which must not outlive the notification centre.
    UIApplication::resetSharedApplication();
    SharedInstanceRegistry::resetAll();
    HTTPClient::resetShared();
    RunLoop::main().reset();
    server->push().setReceiver({});
    server->stop();
    return runner.failureCount() == 0 && !landscapeRefused ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

}  // namespace lumora::sim

int main(int argc, char** argv) {
    using namespace lumora::sim;
    auto parsed = HostOptions::parse(argc, argv);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "lumora: %s\n%s", problem->c_str(), HostOptions::usage());
        return EXIT_FAILURE;
    }
    try {
        return run(std::get<HostOptions>(parsed), argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumora: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
