/*
 * Starts the seed request, then polls for its reply; false from offerDealtSeed ends the polling,
 * whether or not a seed was taken.
 */
#include "online/dealt_seed.h"

#include <string>

#include "online/settings.h"
#include "platform/platform.h"
#include "protocol/seed_ticket.h"
#include "world/world.h"

void askForDealtSeed() {
    platform::startSeedRequest(settings().serviceHost, settings().servicePort, SeedTicketPath);
}

bool offerDealtSeed(World& world) {
    // Checked before the reply is taken, so a late one stays unread.
    if (!world.seedStillOpen()) return false;
    std::string reply;
    if (!platform::takeSeedReply(reply)) return true;
    // Anything but a ticket is no seed: the game plays on its own.
    SeedTicket ticket;
    if (!parseSeedTicket(reply, ticket)) {
        platform::debugText("the service's answer for a seed is no ticket: the game plays on its own");
    } else if (world.takeDealtSeed(ticket.seed, reply)) {
        // With tickCount 0 the line says "before tick 1".
        const std::string line =
            "the seed the service dealt came before tick " + std::to_string(world.replay.tickCount + 1);
        platform::debugText(line.c_str());
    }
    return false;
}
