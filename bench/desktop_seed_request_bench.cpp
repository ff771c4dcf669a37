// A new game's seed request on the desktop backend, against a server on the
// loopback that answers with a ticket: how long from the request to the reply
// the game can take, at once and with 300 ms of delay added by the server, and
// what a game tick costs while a request is out (the server silent) beside one
// with none out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "online/dealt_seed.h"
#include "platform/platform.h"
#include "protocol/seed_ticket.h"
#include "tests/support/score_server.h"
#include "world/world.h"

namespace {

const std::string Ticket = "t1.4711.1767225600." + std::string(64, 'a');

// Milliseconds from the start of a request until takeSeedReply hands over the
// reply, looking for it every millisecond as no game would (the game looks twice
// a frame): the exchange itself, to the millisecond.
void BM_RequestToReply(benchmark::State& state) {
    support::ScoreServer server;
    server.setReply(Ticket);
    server.setDelay(static_cast<int>(state.range(0)));
    double worstMs = 0;
    double sumMs = 0;
    int answered = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        platform::startSeedRequest("127.0.0.1", server.port(), SeedTicketPath);
        std::string reply;
        while (!platform::takeSeedReply(reply) &&
               std::chrono::steady_clock::now() - start <
                   std::chrono::milliseconds(platform::SeedRequestTimeoutMs))
            platform::sleepMilliseconds(1);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        answered += reply == Ticket ? 1 : 0;
        worstMs = std::max(worstMs, ms);
        sumMs += ms;
    }
    state.counters["answered"] = answered;
    state.counters["mean_ms"] = sumMs / static_cast<double>(state.iterations());
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_RequestToReply)->Arg(0)->Arg(300)->Iterations(20)->Unit(benchmark::kMillisecond);

// One tick of a new game with the dealt seed looked for first, as the game does,
// while a request to a silent server is out (1) or none was made (0).
void BM_TickWhileTheRequestIsOut(benchmark::State& state) {
    support::ScoreServer server;
    server.setSilent(true);
    auto world = std::make_unique<World>();
    if (state.range(0) == 1) platform::startSeedRequest("127.0.0.1", server.port(), SeedTicketPath);
    for (auto _ : state) {
        // Always before the first draw, so that every tick looks.
        if (!world->seedStillOpen()) {
            state.PauseTiming();
            world.reset();  // two Worlds never live at once
            world = std::make_unique<World>();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(offerDealtSeed(*world));
        world->tick();
    }
}
BENCHMARK(BM_TickWhileTheRequestIsOut)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
