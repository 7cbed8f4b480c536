// Test helper shared by the suites that reach external servers: the servers of a suite,
// started on first use and stopped when the suite ends, and the catcher of the error
// dialogs that would otherwise wait for a person.
#pragma once

#include "tests/store/Sunucular.h"

#include "platform/ui/TaskDialog.h"

#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

// Register one per test executable:
//   SunucuOrtami *sunucular = static_cast<SunucuOrtami *>(
//       ::testing::AddGlobalTestEnvironment(new SunucuOrtami));
class SunucuOrtami : public ::testing::Environment
{
public:
    // "PostgreSQL", "MySQL" (MariaDB) or any other name for Firebird.
    TestSunucusu *al(const std::string &ad)
    {
        auto it = m_sunucular.find(ad);
        if (it != m_sunucular.end())
            return it->second.get();
        std::unique_ptr<TestSunucusu> s;
        if (ad == "PostgreSQL")
            s = std::make_unique<PostgresSunucusu>();
        else if (ad == "MySQL")
            s = std::make_unique<MariaDbSunucusu>();
        else
            s = std::make_unique<FirebirdSunucusu>();
        s->baslat();
        return m_sunucular.emplace(ad, std::move(s)).first->second.get();
    }
    void TearDown() override
    {
        for (auto &[ad, s] : m_sunucular)
            s->durdur();
        m_sunucular.clear();
    }

private:
    std::map<std::string, std::unique_ptr<TestSunucusu>> m_sunucular;
};

// Captures the error dialogs instead of waiting for a person.
struct DiyalogYakalayici
{
    DiyalogYakalayici()
    {
        Kolvetra::Ui::TaskDialog::setAnswerer([this](Kolvetra::Ui::TaskDialog &d) {
            talimatlar << d.instruction();
            icerikler << d.content();
            d.okButton()->click();
        });
    }
    ~DiyalogYakalayici() { Kolvetra::Ui::TaskDialog::setAnswerer({}); }
    QString hepsi() const { return (talimatlar + icerikler).join(u'\n'); }
    QStringList talimatlar;
    QStringList icerikler;
};
