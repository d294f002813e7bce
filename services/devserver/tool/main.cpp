// lumora-devserver: the content service stand-in on its own, until SIGINT or SIGTERM.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "services/devserver/DevServer.h"

namespace lumora::devserver {
namespace {

void printUsage() {
    std::cerr << "usage: lumora-devserver [--port N] [--cert-out FILE] [--fixtures DIR] "
                 "[--workers N] [--data DIR]\n"
                 "  --port N        listen on 127.0.0.1 port N (default: a free port)\n"
                 "  --cert-out FILE write the run's trust anchor (PEM) to FILE\n"
                 "  --fixtures DIR  serve the sample data of DIR\n"
                 "  --workers N     serve up to N connections at once (default: 64)\n"
                 "  --data DIR      keep accounts, sessions, mails and watch history in DIR\n";
}

// A whole number from `lowest` to `highest`, and nothing else.
template <class Number>
bool parseNumber(const std::string& text, Number lowest, Number highest, Number& number) {
    // std::stoll throws on text with no number or a value beyond long long; both count as a bad
    // value.
    try {
        std::size_t used = 0;
        const long long parsed = std::stoll(text, &used);
        // used must reach the end, so "80x" fails, while stoll's leading white space and sign are
        // accepted, so " +80" passes; "--workers 0" fails the lower bound of 1.
        if (used != text.size() || parsed < static_cast<long long>(lowest) ||
            parsed > static_cast<long long>(highest)) {
            return false;
        }
        number = static_cast<Number>(parsed);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Each option takes the next argument as its value; an unknown option, a missing value or a number
// out of range prints usage and exits with failure, while --help or -h exits with success.
int run(int argc, char** argv) {
    DevServerOptions options;
    // People sign in against it with the sample users.
    options.sampleUsers = true;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // Guards reading argv[index + 1] when the option is the last argument.
        const bool hasValue = index + 1 < argc;
        if (argument == "--port" && hasValue &&
            parseNumber(argv[index + 1], 0, 65535, options.port)) {
            ++index;
        } else if (argument == "--workers" && hasValue &&
                   parseNumber<std::size_t>(argv[index + 1], 1, 1024, options.workerThreads)) {
            ++index;
        } else if (argument == "--cert-out" && hasValue) {
            options.certificatePath = argv[++index];
        } else if (argument == "--fixtures" && hasValue) {
            options.fixturesDirectory = argv[++index];
        } else if (argument == "--data" && hasValue) {
            options.dataFolder = argv[++index];
        } else {
            printUsage();
            return argument == "--help" || argument == "-h" ? EXIT_SUCCESS : EXIT_FAILURE;
        }
    }

    // The server's threads inherit the blocked signals, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to come before DevServer::start, since only threads created after this call inherit the
    // mask.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<DevServer> server;
    try {
        // Only DevServerError is caught here; any other exception leaves run.
        server = DevServer::start(options);
    } catch (const DevServerError& error) {
        std::cerr << "lumora-devserver: " << error.what() << "\n";
        return EXIT_FAILURE;
    }
    std::cout << "base URL: " << server->baseURL() << "\n"
              << "certificate: " << server->certificatePath().string() << std::endl;

    int received = 0;
    // Blocks until one of the two blocked signals arrives; received tells which.
    sigwait(&stopSignals, &received);
    std::cout << "stopping (" << (received == SIGINT ? "SIGINT" : "SIGTERM") << ")" << std::endl;
    server->stop();
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace lumora::devserver

int main(int argc, char** argv) {
    return lumora::devserver::run(argc, argv);
}
