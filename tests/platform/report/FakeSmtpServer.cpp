// Blocking sockets keep the fake server independent of the event loop that the code under
// test may or may not run.
#include "tests/platform/report/FakeSmtpServer.h"

#include <QMutexLocker>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// The TLS context is made only when some form of TLS is asked for, and every session shares it.
FakeSmtpServer::FakeSmtpServer(Mode mode, Tls tls, const QString &certFile, const QString &keyFile)
    : fMode(mode)
    , fTls(tls)
{
    if (tls != NoTls) {
        SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_chain_file(ctx, certFile.toLocal8Bit().constData());
        SSL_CTX_use_PrivateKey_file(ctx, keyFile.toLocal8Bit().constData(), SSL_FILETYPE_PEM);
        fSslContext = ctx;
    }
    // Listens on loopback only; port 0 lets the system choose a free port, which getsockname then
    // reads back into fPort.
    fListen = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fListen, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::listen(fListen, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fListen, reinterpret_cast<sockaddr *>(&addr), &len);
    fPort = ntohs(addr.sin_port);
    // The thread starts last, after fListen and fPort are set, because serve() uses them at once.
    fThread = std::thread([this] { serve(); });
}

FakeSmtpServer::~FakeSmtpServer()
{
    // Set first, so that serve() and any readLine in a session notice it within one 100 ms poll.
    fStop = true;
    ::shutdown(fListen, SHUT_RDWR);
    ::close(fListen);
    // Waits for a running session to end before the TLS context it may use is freed.
    fThread.join();
    if (fSslContext)
        SSL_CTX_free(static_cast<SSL_CTX *>(fSslContext));
}

QList<QByteArray> FakeSmtpServer::commands() const
{
    // The serving thread writes these members under the same mutex, so each getter returns a copy
    // taken under the lock.
    QMutexLocker lock(&fMutex);
    return fCommands;
}

QByteArray FakeSmtpServer::message() const
{
    QMutexLocker lock(&fMutex);
    return fMessage;
}

QByteArray FakeSmtpServer::transcript() const
{
    QMutexLocker lock(&fMutex);
    return fTranscript;
}

void FakeSmtpServer::serve()
{
    // Sessions run one after another: a second client waits in the listen backlog until the
    // current session returns.
    while (!fStop) {
        pollfd p{fListen, POLLIN, 0};
        // The 100 ms timeout keeps fStop checked even when no client connects.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept(fListen, nullptr, nullptr);
        if (fd < 0)
            continue;
        session(fd);
        ::close(fd);
    }
}

void FakeSmtpServer::session(int fd)
{
    QByteArray buffer;
    SSL *ssl = nullptr;
    // Wraps the socket and completes the handshake. On failure ssl stays set, so SslFree still
    // frees it.
    auto startTls = [&] {
        ssl = SSL_new(static_cast<SSL_CTX *>(fSslContext));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1)
            return false;
        fTlsUsed = true;
        return true;
    };
    // Frees whatever SSL object exists on every way out of session(); it holds a reference, so it
    // also sees an ssl made after it was built.
    struct SslFree
    {
        SSL *&ssl;
        ~SslFree()
        {
            if (ssl) {
                SSL_shutdown(ssl);
                SSL_free(ssl);
            }
        }
    } sslFree{ssl};
    // The result of the write is ignored.
    auto say = [&](const QByteArray &line) {
        if (ssl)
            SSL_write(ssl, line.constData(), int(line.size()));
        else
            (void)!::write(fd, line.constData(), line.size());
    };
    // Reads one CRLF-terminated line; false when the peer closed or the server stops.
    auto readLine = [&](QByteArray &line) {
        for (;;) {
            // A complete line already in the buffer is returned before anything more is read.
            const qsizetype end = buffer.indexOf("\r\n");
            if (end >= 0) {
                line = buffer.left(end);
                buffer.remove(0, end + 2);
                return true;
            }
            pollfd p{fd, POLLIN, 0};
            if (fStop)
                return false;
            // TLS may hold decrypted bytes that a poll on the socket cannot see, so SSL_pending is
            // checked first.
            if (!(ssl && SSL_pending(ssl) > 0) && ::poll(&p, 1, 100) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n
                = ssl ? SSL_read(ssl, chunk, sizeof chunk) : ::read(fd, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            buffer.append(chunk, n);
            QMutexLocker lock(&fMutex);
            // Bytes are recorded as read; under TLS these are the decrypted bytes.
            fTranscript.append(chunk, n);
        }
    };
    // Never greets; it only reads and discards lines until the client closes or the server stops.
    if (fMode == Silent) {
        QByteArray ignored;
        while (readLine(ignored)) {
        }
        return;
    }
    if (fMode == Garbage) {
        QByteArray ignored;
        // The garbage line goes out once at once and then once after each line received.
        do
            say("<html>bu bir e-posta sunucusu degil</html>\r\n");
        while (readLine(ignored));
        return;
    }
    // Under implicit TLS the handshake comes before the greeting; if it fails, the session ends
    // without a word.
    if (fTls == ImplicitTls && !startTls())
        return;
    say("220 kolvetra-test ESMTP\r\n");
    if (fMode == DropAfterGreeting)
        return;
    QByteArray line;
    while (readLine(line)) {
        {
            QMutexLocker lock(&fMutex);
            fCommands.append(line);
        }
        // Only the first four letters are compared, so STARTTLS, whose first four are "STAR", is
        // matched against the whole line below.
        const QByteArray verb = line.left(4).toUpper();
        if (verb == "EHLO") {
            // SMTPUTF8 goes before the SIZE line because the last line of a multi-line reply is
            // the one that uses a space.
            const QByteArray utf8 = fOfferSmtpUtf8 ? "250-SMTPUTF8\r\n" : "";
            // Before the switch to TLS only STARTTLS is offered; AUTH is offered once TLS is on or
            // when STARTTLS is not in use.
            if (fTls == OfferStartTls && !ssl)
                say("250-kolvetra-test\r\n250-STARTTLS\r\n" + utf8 + "250 SIZE 10000000\r\n");
            else
                say("250-kolvetra-test\r\n250-AUTH PLAIN LOGIN\r\n" + utf8
                    + "250 SIZE 10000000\r\n");
        } else if (line.toUpper() == "STARTTLS" && fTls == OfferStartTls && !ssl) {
            say("220 2.0.0 Ready to start TLS\r\n");
            // Drops any plaintext sent after STARTTLS so it is not read as commands inside TLS.
            buffer.clear();
            if (!startTls())
                return;
        } else if (verb == "HELO") {
            say("250 kolvetra-test\r\n");
        } else if (verb == "AUTH") {
            // "AUTH PLAIN" without credentials gets an empty 334 challenge, and the client's
            // answer is recorded as a command too.
            if (line.split(' ').size() < 3) {
                say("334 \r\n");
                QByteArray response;
                if (!readLine(response))
                    return;
                QMutexLocker lock(&fMutex);
                fCommands.append(response);
            }
            say(fMode == RefuseLogin ? "535 5.7.8 Authentication credentials invalid\r\n"
                                     : "235 2.7.0 Authentication successful\r\n");
        } else if (verb == "MAIL") {
            say("250 2.1.0 Ok\r\n");
        } else if (verb == "RCPT") {
            say(fMode == RefuseRecipient ? "550 5.1.1 Mailbox unavailable\r\n"
                                         : "250 2.1.5 Ok\r\n");
        } else if (verb == "DATA") {
            say("354 End data with <CR><LF>.<CR><LF>\r\n");
            QByteArray data;
            QByteArray l;
            // Lines are kept as received up to the line holding a single dot.
            while (readLine(l) && l != ".")
                data += l + "\r\n";
            {
                QMutexLocker lock(&fMutex);
                // Each DATA replaces the last message, so message() holds the most recent one.
                fMessage = data;
            }
            say("250 2.0.0 Ok: queued\r\n");
        } else if (verb == "QUIT") {
            say("221 2.0.0 Bye\r\n");
            return;
        } else {
            say("502 5.5.2 Error: command not recognized\r\n");
        }
    }
}
