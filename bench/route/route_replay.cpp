// Writes the route the CPU figures play (route.h) as a replay file, and prints
// the seconds it plays. Usage: bench_route_replay ROUTE.frrp
#include <cstdio>
#include <fstream>

#include "bench/route/route.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ROUTE.frrp\n", argv[0]);
        return 2;
    }
    const Replay route = routeReplay();
    if (route.tickCount == 0) {
        std::fprintf(stderr, "the route's fixture could not be played\n");
        return 1;
    }
    const std::vector<std::uint8_t> bytes = packReplay(route);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%u\n", route.tickCount / 50);
    return 0;
}
