#include "core/program_info.h"

#ifndef XEB_PROGRAM_TITLE
#error "the build defines XEB_PROGRAM_TITLE"
#endif
#ifndef XEB_SUPPORT_PHONE
#error "the build defines XEB_SUPPORT_PHONE"
#endif

namespace program {

QString title()
{
    return QStringLiteral(XEB_PROGRAM_TITLE);
}

QString supportPhone()
{
    // The build passes the number as UTF-8 text.
    return QString::fromUtf8(XEB_SUPPORT_PHONE);
}

} // namespace program
