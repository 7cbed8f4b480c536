// POSIX sockets keep the fake independent of any event loop of the thread under test.
#include "FakeHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

FakeHttpServer::FakeHttpServer(QByteArray answer)
    : fAnswer(std::move(answer))
{
    // No address is set, so sin_port stays 0 and the kernel picks a free port, which getsockname
    // then reads back.
    fSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fSocket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(fSocket, 8);
    socklen_t length = sizeof address;
    ::getsockname(fSocket, reinterpret_cast<sockaddr *>(&address), &length);
    fPort = ntohs(address.sin_port);
    // The thread starts last, once the socket listens and fPort is known.
    fThread = std::thread([this] { run(); });
}

// run checks fStop between polls of at most 50 ms, so join waits about that long, or longer while
// a request is still being read; the listening socket is closed only after run has stopped polling
// it.
FakeHttpServer::~FakeHttpServer()
{
    fStop = true;
    fThread.join();
    ::close(fSocket);
}

QUrl FakeHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(fPort));
}

QStringList FakeHttpServer::requests() const
{
    // fRequests is appended to by the server thread.
    std::lock_guard lock(fMutex);
    return fRequests;
}

QByteArray FakeHttpServer::response(int status, const QByteArray &body)
{
    // Content-Length and Connection: close let the client read exactly the body and then see the
    // end.
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n"
           + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
           + body;
}

void FakeHttpServer::run()
{
    // In silent mode these clients stay open until run ends, so a caller sees neither an answer
    // nor a close.
    std::vector<int> held;
    while (!fStop) {
        pollfd p{fSocket, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept(fSocket, nullptr, nullptr);
        if (client < 0)
            continue;
        QByteArray request;
        char buffer[4096];
        // Reads only up to the end of the headers; a request body is not read.
        while (!request.contains("\r\n\r\n")) {
            pollfd c{client, POLLIN, 0};
            if (::poll(&c, 1, 2000) <= 0)
                break;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, n);
        }
        {
            std::lock_guard lock(fMutex);
            // Only the request line is kept; without any CRLF, indexOf gives -1 and left keeps the
            // whole buffer.
            fRequests << QString::fromUtf8(request.left(request.indexOf("\r\n")));
        }
        // An empty answer means silent mode.
        if (fAnswer.isEmpty()) {
            held.push_back(client);
            continue;
        }
        ::send(client, fAnswer.constData(), size_t(fAnswer.size()), MSG_NOSIGNAL);
        ::close(client);
    }
    for (int c : held)
        ::close(c);
}
