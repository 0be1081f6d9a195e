#pragma once
// The daytime protocol (RFC 867) client the game clock polls, and the reading
// of its answer. Everything here runs on the clock's worker thread (or on the
// main thread in tests) and touches no engine state.
#include <chrono>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "engine/text/datetime.h"

// What one request gave.
struct DaytimeReply {
    bool connected = false;  // a connection was made, whatever happened after
    bool ok = false;         // the whole answer was read and the server closed the stream
    bool stopped = false;    // the stop request ended the attempt: neither an answer nor an error
    std::string text;        // the answer, when ok
    std::string error;       // why not, for the log
};

// Injectable so tests can answer without a network.
class DaytimeClient {
public:
    virtual ~DaytimeClient() = default;
    // Blocks until the answer, an error, a timeout or `stop`; a stop request
    // must end the call at once, also in the middle of a connect or read.
    virtual DaytimeReply Fetch(const std::string& host, int port, std::stop_token stop) = 0;
};

// TCP on non-blocking sockets, every wait a poll() that also watches a pipe
// the stop request writes to.
class TcpDaytimeClient : public DaytimeClient {
public:
    struct Options {
        std::chrono::milliseconds lookupTimeout{5000};
        std::chrono::milliseconds connectTimeout{5000};
        // For the whole answer, counted from the connection: a server that
        // trickles bytes cannot hold the worker either.
        std::chrono::milliseconds readTimeout{5000};
        // A daytime answer is one short line; anything longer is not one.
        std::size_t maxAnswerBytes = 256;
    };
    TcpDaytimeClient() = default;
    explicit TcpDaytimeClient(Options options) : m_options(options) {}

    DaytimeReply Fetch(const std::string& host, int port, std::stop_token stop) override;

private:
    Options m_options;
};

inline constexpr int kDaytimePort = 13;

// "host" or "host:port" ("[v6]:port" for IPv6 literals; a bare IPv6 literal
// takes the default port). False for an empty host or a port outside 1-65535.
bool ParseDaytimeHost(std::string_view entry, std::string& host, int& port);

// The 17 characters after the answer's first space as "yy-MM-dd HH:mm:ss",
// UTC, yy read as 2000 + yy. Nothing (and the reason in `error`) for an
// answer without a space, too short, or not a valid date and time; the
// reason quotes the answer with control bytes as '?' and bytes that are no
// UTF-8 as U+FFFD, so it can go into a log line as it is.
std::optional<engine::DateTime> ParseDaytimeAnswer(std::string_view answer, std::string* error = nullptr);
