// A loopback HTTP server on a thread of its own, for tests of clients that block while
// they wait: every request gets the same canned answer (or none at all when silent), and
// the request lines are kept for the test to read.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <mutex>
#include <thread>

class FakeHttpServer
{
public:
    // answer: the whole HTTP response; empty = accept and never answer.
    explicit FakeHttpServer(QByteArray answer);
    ~FakeHttpServer();

    QUrl url() const;
    QStringList requests() const;

    static QByteArray response(int status, const QByteArray &body);

private:
    void run();
    int fSocket = -1;
    quint16 fPort = 0;
    QByteArray fAnswer;
    std::atomic<bool> fStop{false};
    mutable std::mutex fMutex;
    QStringList fRequests;
    std::thread fThread;
};
