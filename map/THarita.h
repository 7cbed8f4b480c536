// The application's map: the map component with the application's identification line,
// loading its page from the embedded map service's gateway page by default.
#pragma once

#include "map/TGoMaps.h"

class THarita : public TGoMaps
{
    Q_OBJECT
public:
    explicit THarita(QWidget *parent = nullptr, TScriptHost *host = nullptr,
                     TCreateMode mode = RunTime);

    QString Copyright() const override;
    // "Uydu" and "Karma" need an imagery source in the settings (a local tile package or
    // an online tile service); without one the type is refused and a task dialog says how
    // to set one.
    bool AcceptMapType(TMapType type) override;

    // The hint of a map-type button: its caption, or for "Arsa" without elevation data
    // (and without a source of its own) that it shows the "Çizgisel" picture.
    static QString MapTypeHint(TMapType type);

    // The gateway page "harita.html" of the embedded map service (started on first use).
    static QString GatewayAddress();
};
