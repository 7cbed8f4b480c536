// Builds the main window's ribbon: its tabs, groups and items with their captions, tags,
// images and initial states, the quick-access toolbar and the application menu.
#pragma once

namespace Platform {
class Ribbon;
}

namespace Kolvetra {

// The 20 entries of the zoom list; an entry's position is the zoom level it selects.
extern const char *const YakinlikAdlari[20];

void SeritKur(Platform::Ribbon *serit);

} // namespace Kolvetra
