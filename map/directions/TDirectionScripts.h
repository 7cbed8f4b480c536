// The statements a direction writes into the page: the route query, the creation and
// reload script with its listeners and request, the status query and the restyle.
#pragma once

#include <QString>
#include <QStringList>

class TDirection;

// The entries of `routes` with tags dropped, empty ones skipped, joined by " to: ".
// `usable` receives the number of entries taken.
QString RouteQuery(const QStringList &routes, int *usable = nullptr);
// Whether the script of `addMode` carries the load request (two usable points, and add
// mode 1, or add mode 2 with the direction shown).
bool DirectionRequests(const TDirection &direction, int addMode);
// The creation (or, with `reload`, the re-request) script of a direction.
QString DirectionScript(const TDirection &direction, bool declare, bool reload, int addMode,
                        const QString &baseCountryCode);
// Asks the page for the direction's status as a number (reported with item 'map').
QString DirectionStatusQuery(const QString &name);
// Restyles the drawn route line.
QString DirectionStyleScript(const TDirection &direction);
