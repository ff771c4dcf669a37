// The competition service: receives the game's scores, keeps the members and
// shows the leaderboards. Commands for the operator:
//
//   frosto_service                      serve (also: frosto_service serve)
//   frosto_service winners day N        the winner of day N (1-14) of the daily competition
//   frosto_service winners week N       the winner of week N (1-4) of the weekly competition
//   frosto_service winners bonus        the members who recruited the most
//   frosto_service suspects             the forms kept off the leaderboards, and why
//   frosto_service fingerprint FILE...  FINGERPRINT:BYTES of game builds, for FROSTO_RELEASED_BUILDS
//   frosto_service --help               the commands and the settings
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "service/operating/operator_commands.h"
#include "service/operating/service_assembly.h"
#include "service/storage/storage.h"

using namespace service;

namespace {

int serve(const ServiceSettings& settings, Storage& storage, const Competition& competition) {
    const PasswordHasher hasher(settings.hashCost);
    // A reader of the log that leaves must not end the service: writes to it fail instead.
    std::signal(SIGPIPE, SIG_IGN);
    // The signals that end the service, and SIGHUP that reopens its log (after the log
    // was moved aside), are taken by a watcher thread, not by whatever thread they hit.
    sigset_t watchedSignals;
    sigemptyset(&watchedSignals);
    sigaddset(&watchedSignals, SIGINT);
    sigaddset(&watchedSignals, SIGTERM);
    sigaddset(&watchedSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &watchedSignals, nullptr);

    ServiceAssembly server(settings, storage, hasher, competition);
    const int port = server.bind();
    if (port < 0) {
        std::fprintf(stderr, "frosto_service: cannot listen on %s:%u\n", settings.listenHost.c_str(),
                     settings.listenPort);
        return 1;
    }
    const int metricsPort = server.bindMetrics();
    if (metricsPort < 0) {
        std::fprintf(stderr, "frosto_service: cannot listen on %s:%u for the metrics\n",
                     settings.metricsHost.c_str(), settings.metricsPort);
        return 1;
    }
    std::printf("frosto_service: listening on http://%s\n", server.address().c_str());
    if (metricsPort > 0)
        std::printf("frosto_service: metrics on http://%s:%d/metrics\n", settings.metricsHost.c_str(),
                    metricsPort);
    std::fflush(stdout);
    std::thread watcher([&] {
        int signal = SIGHUP;
        while (signal == SIGHUP) {
            sigwait(&watchedSignals, &signal);
            if (signal == SIGHUP) server.reopenLog();
        }
        server.stop();
    });
    const bool served = server.serve();
    // Wakes the watcher when serving ended by itself.
    pthread_kill(watcher.native_handle(), SIGTERM);
    watcher.join();
    return served ? 0 : 1;
}

int printHelp() {
    std::printf("%s\nSettings, read from the environment once at start-up:\n\n%s", operatorUsage(),
                serviceSettingsTable().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments == std::vector<std::string>{"--help"}) return printHelp();
    std::string error;
    const auto settings = readServiceSettingsFromEnvironment(error);
    if (!settings) {
        std::fprintf(stderr, "frosto_service: %s\n", error.c_str());
        return 2;
    }
    try {
        if (!arguments.empty() && arguments[0] == "fingerprint") return printFingerprints(arguments);
        const auto storage = openStorage(settings->database);
        const Competition competition(competitionStartDay(*settings, *storage), settings->competitionPeriods);
        if (arguments.empty() || arguments == std::vector<std::string>{"serve"})
            return serve(*settings, *storage, competition);
        return runOperatorCommand(arguments, *storage, competition);
    } catch (const std::exception& problem) {
        std::fprintf(stderr, "frosto_service: %s\n", problem.what());
        return 1;
    }
}
