// The application object: a QApplication whose event delivery is guarded by the general
// error handler, so an exception thrown by any event handler or slot called directly by an
// event is shown and the application goes on.
#pragma once

#include <QApplication>

namespace Platform {

class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace Platform
