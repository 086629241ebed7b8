/*
 * Opens a TCP connection to a loopback port with send and receive time limits, writes raw bytes
 * and reads HTTP responses back. Received bytes collect in buffer_. Whatever follows one response
 * stays there for the next readResponse, so interim and later responses are read in turn. A failed
 * socket or connect leaves fd_ at -1, which connected() reports.
 */
#include "tests/sandbox/support/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fmt/format.h>

namespace sandbox_test {

RawConnection::RawConnection(int port, double limitSeconds) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    const auto whole = static_cast<time_t>(limitSeconds);
    // Splits the limit into seconds and microseconds: 2.5 gives {2, 500000}.
    timeval limit{whole, static_cast<suseconds_t>((limitSeconds - static_cast<double>(whole)) * 1e6)};
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On failure the socket is closed here and fd_ becomes -1, so the destructor does not close it
    // again.
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE.
        // The loop resends whatever a partial send left.
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

RawResponse RawConnection::readResponse() {
    RawResponse response;
    // Returns false on end of stream, on an error or when the receive time limit passes.
    auto fill = [&] {
        char chunk[4096];
        ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    };
    std::size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
        // With no complete head, status stays 0 and the partial bytes stay buffered.
        if (!fill()) return response;
    }
    response.head = buffer_.substr(0, end + 2);
    buffer_.erase(0, end + 4);
    // Nine is the length of "HTTP/1.1 ", so "HTTP/1.1 100 Continue" gives 100. Any other start
    // leaves status at 0.
    if (response.head.rfind("HTTP/1.1 ", 0) == 0) response.status = std::atoi(response.head.c_str() + 9);
    std::size_t length = 0;
    // Only these two spellings count, and a later match overwrites an earlier one. With neither,
    // the length is 0 and the body is empty; chunked bodies are not decoded.
    for (const char* name : {"\r\nContent-Length: ", "\r\ncontent-length: "}) {
        auto at = response.head.find(name);
        if (at != std::string::npos) {
            length = std::strtoul(response.head.c_str() + at + std::string_view(name).size(), nullptr, 10);
        }
    }
    while (buffer_.size() < length) {
        if (!fill()) break;
    }
    response.body = buffer_.substr(0, length);
    // The min covers a body cut short by a close or a timeout.
    buffer_.erase(0, std::min(length, buffer_.size()));
    return response;
}

bool RawConnection::closedByPeer() {
    char chunk[4096];
    for (;;) {
        // Discards data until end of stream or an error. A reset counts as closed; a timeout
        // counts as still open.
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n == 0) return true;
        if (n < 0) return errno == ECONNRESET;
    }
}

std::string chunked(std::string_view body, std::size_t chunkSize) {
    std::string out;
    // A 100000-byte body in 65536-byte chunks gives the size lines "10000" and "86a0". An empty
    // body gives only the final zero chunk.
    for (std::size_t at = 0; at < body.size(); at += chunkSize) {
        const auto part = body.substr(at, chunkSize);
        out += fmt::format("{:x}\r\n", part.size());
        out += part;
        out += "\r\n";
    }
    out += "0\r\n\r\n";
    return out;
}

}  // namespace sandbox_test
