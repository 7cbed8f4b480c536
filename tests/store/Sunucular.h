// Test helper: private PostgreSQL, MariaDB and Firebird servers in scratch folders on free
// loopback ports, started once per suite and stopped afterwards. A server whose package is
// not installed gives a skip reason; one that is installed but does not start is a failure.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QProcess;

struct SunucuBilgisi
{
    int port = 0;
    QString kullanici;
    QString sifre;
    QString veritabani;
};

class TestSunucusu
{
public:
    virtual ~TestSunucusu();
    // Starts the server; false with hata set when it cannot, with atlamaNedeni set (and
    // hata empty) when its package is not installed.
    virtual bool baslat() = 0;
    virtual void durdur() = 0;

    SunucuBilgisi bilgi;
    QString hata;
    QString atlamaNedeni;

protected:
    // Runs a program to its end (as user when given and running as root); false and hata set
    // when it fails.
    bool calistir(const QString &program, const QStringList &args, const QString &user = {},
                  const QByteArray &input = {}, int timeoutMs = 60000);
    static int bosPort();
    static bool portAcik(int port, int timeoutMs);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_surec;
};

class PostgresSunucusu : public TestSunucusu
{
public:
    ~PostgresSunucusu() override { durdur(); }
    bool baslat() override;
    void durdur() override;

private:
    QString m_bin;
    QString m_data;
    QString m_user;
};

class MariaDbSunucusu : public TestSunucusu
{
public:
    ~MariaDbSunucusu() override { durdur(); }
    bool baslat() override;
    void durdur() override;
};

class FirebirdSunucusu : public TestSunucusu
{
public:
    ~FirebirdSunucusu() override { durdur(); }
    bool baslat() override;
    void durdur() override;
};
