// The wizard's string table: every page text by number, and the product names.
#ifndef UPDATER_PAGE_TEXTS_H
#define UPDATER_PAGE_TEXTS_H

#include <QString>

#include <cstdint>

namespace romwright {

// The text with this number, exactly as the pages show it.
QString pageText(int id);

// Display name of a product: "VELQ" for 1, "KYVO II" for 0 and for any other
// value (before a product is chosen).
QString ProductTitle(int16_t product);

} // namespace romwright

#endif
