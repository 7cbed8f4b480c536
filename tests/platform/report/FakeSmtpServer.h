// A small SMTP server on loopback for the mail export tests: it accepts one session at a
// time in its own thread, records the commands and the message it receives, and can be
// told to refuse, to drop the connection, to stay silent or to answer garbage.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <thread>

class FakeSmtpServer
{
public:
    // Garbage answers every line with text that is no SMTP reply.
    enum Mode { Accept, RefuseRecipient, RefuseLogin, DropAfterGreeting, Silent, Garbage };
    // OfferStartTls advertises STARTTLS and switches to TLS on it; ImplicitTls speaks TLS
    // from the first byte (smtps). Both need a certificate and key in PEM files.
    enum Tls { NoTls, OfferStartTls, ImplicitTls };

    explicit FakeSmtpServer(Mode mode = Accept, Tls tls = NoTls, const QString &certFile = {},
                            const QString &keyFile = {});
    // Advertises SMTPUTF8 (addresses in UTF-8) in the EHLO reply; set before connecting.
    void setOfferSmtpUtf8(bool offer) { fOfferSmtpUtf8 = offer; }
    // True once a TLS handshake with the client succeeded.
    bool tlsUsed() const { return fTlsUsed; }
    ~FakeSmtpServer();

    int port() const { return fPort; }
    // Commands received, one per line, in order (the message itself is in message()).
    QList<QByteArray> commands() const;
    // Everything received between DATA and the final dot.
    QByteArray message() const;
    // Everything received on the connection, byte for byte.
    QByteArray transcript() const;

private:
    void serve();
    void session(int fd);

    Mode fMode;
    Tls fTls;
    void *fSslContext = nullptr;
    std::atomic<bool> fTlsUsed{false};
    std::atomic<bool> fOfferSmtpUtf8{false};
    int fListen = -1;
    int fPort = 0;
    std::atomic<bool> fStop{false};
    std::thread fThread;
    mutable QMutex fMutex;
    QList<QByteArray> fCommands;
    QByteArray fMessage;
    QByteArray fTranscript;
};
