// A server on loopback that takes connections and never says a word: a client's login waits on it
// until the server goes, which it does by itself after the time it was given (so that a client
// that does not give up itself still ends).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class SilentServer {
public:
    explicit SilentServer(std::chrono::milliseconds lifetime)
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket_, 16);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The connections wait in the queue, taken by the system and never read.
        closer_ = std::thread([this, lifetime] {
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, lifetime, [this] { return closing_; });
            ::close(socket_);
        });
    }
    ~SilentServer() { Close(); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int Port() const { return port_; }
    // Goes now: the waiting logins are refused.
    void Close()
    {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        if (closer_.joinable()) closer_.join();
    }

private:
    int socket_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool closing_ = false;
    std::thread closer_;
};
