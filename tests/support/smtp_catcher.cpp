// A mail relay for the tests: listens on a free loopback port, prints it, and
// writes every mail it is given into the folder named on its command line as
// mail-1.txt, mail-2.txt, ... and its RCPT TO lines as mail-1.rcpt, ... It speaks
// just enough SMTP for libcurl. A second
// argument makes it a faulty relay: "silent" takes connections and never speaks,
// "busy=N" turns the first N connections away with a temporary failure.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool sendLine(int connection, const std::string& line) {
    const std::string text = line + "\r\n";
    return write(connection, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// One line without its line end, or false when the client has gone.
bool readLine(int connection, std::string& pending, std::string& line) {
    for (;;) {
        const std::size_t end = pending.find("\r\n");
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 2);
            return true;
        }
        char buffer[4096];
        const ssize_t got = read(connection, buffer, sizeof buffer);
        if (got <= 0 || pending.size() > 1000000) return false;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

void serve(int connection, const std::string& folder, int& mails) {
    std::string pending;
    std::string line;
    std::string recipients;  // the RCPT TO lines of the mail under way, kept beside it as mail-N.rcpt
    sendLine(connection, "220 catcher");
    while (readLine(connection, pending, line)) {
        const std::string verb = line.substr(0, 4);
        if (verb == "RCPT") {
            recipients += line + "\n";
            sendLine(connection, "250 ok");
        } else if (verb == "EHLO" || verb == "HELO") {
            sendLine(connection, "250 catcher");
        } else if (verb == "DATA") {
            sendLine(connection, "354 go on");
            std::string mail;
            while (readLine(connection, pending, line) && line != ".") mail += line + "\n";
            // Whole or not at all, for a reader that looks while it is written.
            const std::string name = folder + "/mail-" + std::to_string(++mails);
            std::ofstream(name + ".rcpt") << recipients;
            recipients.clear();
            std::ofstream(name + ".part") << mail;
            std::rename((name + ".part").c_str(), (name + ".txt").c_str());
            sendLine(connection, "250 kept");
        } else if (verb == "QUIT") {
            sendLine(connection, "221 bye");
            return;
        } else {
            sendLine(connection, "250 ok");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 2;
    const std::string fault = argc == 3 ? argv[2] : "";
    int busy = fault.starts_with("busy=") ? std::stoi(fault.substr(5)) : 0;
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 8) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 1;
    std::printf("listening on 127.0.0.1:%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    int mails = 0;
    for (;;) {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0) continue;
        if (fault == "silent") continue;  // held open, never answered
        if (busy > 0) {
            --busy;
            sendLine(connection, "421 busy, try later");
        } else {
            serve(connection, argv[1], mails);
        }
        close(connection);
    }
}
